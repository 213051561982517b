/*
 * A range constraint checks a parameter read as a number against inclusive bounds and suggests a
 * value within them when it can.
 */
#include "KvConstraintRange.h"

namespace orvo {
namespace config_toolkit {
namespace validation {

KvConstraintRange::KvConstraintRange(const QString &deviceId, const QString &targetLocation,
                                     const QString &paramId, std::optional<int> severity,
                                     const QString &failureMessage, double min, double max,
                                     std::optional<double> preferred)
    : KvConstraintBase(deviceId, targetLocation, paramId, severity, failureMessage), m_min(min),
      m_max(max), m_preferred(preferred)
{ }

// Equal bounds still count: min 2 and max 2 allow exactly 2.
bool KvConstraintRange::isSatisfiable() const { return m_max >= m_min; }

QString KvConstraintRange::suggestedValue() const
{
    // A preferred value outside the bounds is ignored: with [0, 3] and preferred 5 the suggestion
    // is "0"; at six significant digits, min 0.1234567 gives "0.123457".
    const bool preferredFits = m_preferred && m_min <= *m_preferred && *m_preferred <= m_max;
    return QString::number(preferredFits ? *m_preferred : m_min, 'g', 6);
}

bool KvConstraintRange::isSatisfied(const std::map<QString, QString> &values) const
{
    const auto found = values.find(paramId());
    if (found == values.end())
        return false;
    // A text that is no number reads as 0, as the editor stores it.
    const double value = found->second.toDouble();
    return m_min <= value && value <= m_max;
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
