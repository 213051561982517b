#pragma once

#include "KvParamTemplate.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A number between a minimum and a maximum, snapped to a resolution; the
// three texts are numbers or expressions.
class KvParamTemplateRange : public KvParamTemplate
{
public:
    KvParamTemplateRange(const QString &id, const QString &name, const QString &group,
                         const QString &desc, const QString &defaultValue, const QString &visible,
                         const QString &editable, const QString &inSummary, const QString &min,
                         const QString &max, const QString &resolution);
    std::unique_ptr<KvParam> createParam() const override;

    const QString &min() const { return m_min; }
    const QString &max() const { return m_max; }
    const QString &resolution() const { return m_resolution; }

private:
    QString m_min;
    QString m_max;
    QString m_resolution;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
