/*
 * Holds a custom-tool parameter's path, modal condition and argument list and creates its
 * parameter object.
 */
#include "KvParamTemplateCustom.h"

#include "KvParamCustom.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// Path, modal and each argument stay raw texts here; this constructor evaluates none of their
// expressions and does not check the path.
KvParamTemplateCustom::KvParamTemplateCustom(const QString &id, const QString &name,
                                             const QString &group, const QString &desc,
                                             const QString &defaultValue, const QString &visible,
                                             const QString &editable, const QString &inSummary,
                                             const QString &path, const QString &modal,
                                             std::vector<QString> &&args)
    : KvParamTemplate(id, name, group, desc, defaultValue, visible, editable, inSummary),
      m_path(path), m_modal(modal), m_args(std::move(args))
{ }

// Returns a new parameter on each call; ownership passes to the caller.
std::unique_ptr<KvParam> KvParamTemplateCustom::createParam() const
{
    return std::make_unique<KvParamCustom>(*this);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
