/*
 * Holds a documentation link's text beside the common texts and creates its parameter object.
 */
#include "KvParamTemplateDoc.h"

#include "KvParamDoc.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// Hard-wires the editable condition to "false", so no caller can make a documentation entry
// editable.
KvParamTemplateDoc::KvParamTemplateDoc(const QString &id, const QString &name, const QString &group,
                                       const QString &desc, const QString &defaultValue,
                                       const QString &visible, const QString &inSummary,
                                       const QString &linkText)
    : KvParamTemplate(id, name, group, desc, defaultValue, visible, QStringLiteral("false"),
                      inSummary),
      m_linkText(linkText)
{ }

std::unique_ptr<KvParam> KvParamTemplateDoc::createParam() const
{
    return std::make_unique<KvParamDoc>(*this);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
