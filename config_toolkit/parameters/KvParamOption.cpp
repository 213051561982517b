/*
 * Keeps an option set's table and order list in step: add inserts into both only for a value not
 * yet present, so order never lists a value twice; lookups match the exact value text.
 */
#include "KvParamOption.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

bool KvParamOptions::add(const KvParamOption &option)
{
    if (!table.emplace(option.value, option).second)
        return false;
    order.push_back(option.value);
    return true;
}

const KvParamOption *KvParamOptions::find(const QString &value) const
{
    const auto found = table.find(value);
    return found == table.end() ? nullptr : &found->second;
}

QString optionDisplayText(const QString &value, const KvParamOptions &options)
{
    const KvParamOption *option = options.find(value);
    return option ? option->displayName : value;
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
