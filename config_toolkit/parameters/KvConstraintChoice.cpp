/*
 * A choice constraint is satisfiable when it lists at least one text, suggests the first listed
 * text, and is met only when the values hold its parameter with exactly one of the listed texts.
 */
#include "KvConstraintChoice.h"

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace validation {

KvConstraintChoice::KvConstraintChoice(const QString &deviceId, const QString &targetLocation,
                                       const QString &paramId, std::optional<int> severity,
                                       const QString &failureMessage,
                                       const std::vector<QString> &values)
    : KvConstraintBase(deviceId, targetLocation, paramId, severity, failureMessage),
      m_values(values)
{ }

bool KvConstraintChoice::isSatisfiable() const { return !m_values.empty(); }

QString KvConstraintChoice::suggestedValue() const
{
    return m_values.empty() ? QString() : m_values.front();
}

bool KvConstraintChoice::isSatisfied(const std::map<QString, QString> &values) const
{
    // A parameter missing from the values fails the constraint rather than passing it; the
    // comparison is exact and case-sensitive.
    const auto found = values.find(paramId());
    if (found == values.end())
        return false;
    return std::find(m_values.begin(), m_values.end(), found->second) != m_values.end();
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
