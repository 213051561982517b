#include "KvParamTemplateString.h"

#include "KvParamString.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

std::unique_ptr<KvParam> KvParamTemplateString::createParam() const
{
    return std::make_unique<KvParamString>(*this);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
