#pragma once

#include "KvConstraintBase.h"

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace validation {

// The parameter's value must be one of a list of texts. A multi-select
// value is one text joined with ";" and is compared whole, never split.
class KvConstraintChoice : public KvConstraintBase
{
public:
    KvConstraintChoice(const QString &deviceId, const QString &targetLocation,
                       const QString &paramId, std::optional<int> severity,
                       const QString &failureMessage, const std::vector<QString> &values);

    bool isSatisfiable() const override;
    QString suggestedValue() const override;
    bool isSatisfied(const std::map<QString, QString> &values) const override;

    const std::vector<QString> &values() const { return m_values; }

private:
    std::vector<QString> m_values;
};

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
