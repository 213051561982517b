#pragma once

#include "KvConstraintBase.h"

#include <QString>

#include <optional>

namespace orvo {
namespace config_toolkit {
namespace validation {

// The parameter's value, read as a number, must lie in [min, max]. There is
// no resolution: any number between the bounds will do.
class KvConstraintRange : public KvConstraintBase
{
public:
    KvConstraintRange(const QString &deviceId, const QString &targetLocation,
                      const QString &paramId, std::optional<int> severity,
                      const QString &failureMessage, double min, double max,
                      std::optional<double> preferred);

    bool isSatisfiable() const override;
    QString suggestedValue() const override;
    bool isSatisfied(const std::map<QString, QString> &values) const override;

    double min() const { return m_min; }
    double max() const { return m_max; }
    std::optional<double> preferred() const { return m_preferred; }

private:
    double m_min;
    double m_max;
    std::optional<double> m_preferred;
};

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
