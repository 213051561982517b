/*
 * Stores the identity a constraint carries and gives the base answers that the kinds override.
 */
#include "KvConstraintBase.h"

namespace orvo {
namespace config_toolkit {
namespace validation {

KvConstraintBase::KvConstraintBase(const QString &deviceId, const QString &targetLocation,
                                   const QString &paramId, std::optional<int> severity,
                                   const QString &failureMessage)
    : m_deviceId(deviceId), m_paramId(paramId), m_targetLocation(targetLocation),
      m_severity(severity), m_failureMessage(failureMessage)
{ }

KvConstraintBase::~KvConstraintBase() = default;

// A plain base is reported unsatisfiable, suggests an empty text and is never satisfied, whatever
// values are passed.
bool KvConstraintBase::isSatisfiable() const { return false; }

QString KvConstraintBase::suggestedValue() const { return QString(); }

bool KvConstraintBase::isSatisfied(const std::map<QString, QString> &) const { return false; }

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
