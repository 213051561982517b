/*
 * Fills the link text of a documentation parameter: copied from the template when literal,
 * otherwise set by a text evaluation registered on the parameter.
 */
#include "KvParamDoc.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamDoc::KvParamDoc(const KvParamTemplateDoc &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent), m_template(&paramTemplate)
{
    const QString &linkText = paramTemplate.linkText();
    if (hasExpressionMark(linkText))
        addEvaluation(textEvaluation(linkText, &m_linkText), false);
    else
        m_linkText = linkText;
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
