#include "KvParamCustom.h"

#include "KvParamTemplateCustom.h"

#include "config_toolkit/KvGeneratorUtils.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamCustom::KvParamCustom(const KvParamTemplateCustom &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent)
{
    if (!hasExpressionMark(paramTemplate.path()))
        m_path = paramTemplate.path();
    if (!hasExpressionMark(paramTemplate.modal()))
        m_modal = stringToBool(paramTemplate.modal());
    for (const QString &argument : paramTemplate.arguments())
        m_arguments << (hasExpressionMark(argument) ? QString() : argument);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
