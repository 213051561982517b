#include "KvParamConstraintTemplate.h"

namespace orvo {
namespace config_toolkit {
namespace validation {

KvParamConstraintTemplate::KvParamConstraintTemplate(const QString &paramId,
                                                     std::optional<int> severity,
                                                     const QString &reason, const QString &valid)
    : m_paramId(paramId), m_severity(severity), m_reason(reason), m_valid(valid)
{ }

KvParamConstraintTemplate::~KvParamConstraintTemplate() = default;

KvResultOrError<std::unique_ptr<KvConstraintBase>>
KvParamConstraintTemplate::instantiate(const QString &deviceId, const QString &targetLocation,
                                       const parameters::KvExprCallback &) const
{
    return std::make_unique<KvConstraintBase>(deviceId, targetLocation, m_paramId, m_severity,
                                              m_reason);
}

KvParamConstraintTemplateFixed::KvParamConstraintTemplateFixed(const QString &paramId,
                                                               std::optional<int> severity,
                                                               const QString &reason,
                                                               const QString &valid,
                                                               const QString &value)
    : KvParamConstraintTemplate(paramId, severity, reason, valid), m_value(value)
{ }

KvParamConstraintTemplateRange::KvParamConstraintTemplateRange(
    const QString &paramId, std::optional<int> severity, const QString &reason,
    const QString &valid, const QString &min, const QString &max, const QString &preferred)
    : KvParamConstraintTemplate(paramId, severity, reason, valid), m_min(min), m_max(max),
      m_preferred(preferred)
{ }

std::optional<int> parseConstraintSeverity(const QString &text)
{
    if (text == QLatin1String("DEFAULT"))
        return std::nullopt;
    if (text == QLatin1String("WARNING"))
        return 1;
    if (text == QLatin1String("INFO"))
        return 2;
    return 0;
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
