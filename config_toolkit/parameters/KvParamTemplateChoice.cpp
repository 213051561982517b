/*
 * Holds a choice template's selection mode and entry list and creates a plain choice parameter
 * from it.
 */
#include "KvParamTemplateChoice.h"

#include "KvParamChoice.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// The entries are moved in, so the caller's vector is left in a moved-from state.
KvParamTemplateChoice::KvParamTemplateChoice(const QString &id, const QString &name,
                                             const QString &group, const QString &desc,
                                             const QString &defaultValue, const QString &visible,
                                             const QString &editable, const QString &inSummary,
                                             bool multiSelect,
                                             std::vector<KvParamChoiceEntry> &&entries)
    : KvParamTemplate(id, name, group, desc, defaultValue, visible, editable, inSummary),
      m_multiSelect(multiSelect), m_entries(std::move(entries))
{ }

// The block and signal templates derive from this class and override it to make their own
// parameter kinds.
std::unique_ptr<KvParam> KvParamTemplateChoice::createParam() const
{
    return std::make_unique<KvParamChoice>(*this);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
