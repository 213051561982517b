#pragma once

#include <QString>

#include <map>
#include <optional>

namespace orvo {
namespace config_toolkit {
namespace validation {

// A constraint that one personality's parameter imposes on a parameter of
// the personality at a target block of the same device. Parameters hand
// constraints out and never look inside; the design validator checks them.
// Kept beside the parameters (their templates hold constraint templates by
// value). The base restricts nothing and accepts nothing; the kinds
// (KvConstraintChoice, KvConstraintRange) say what they allow. Never changes
// after construction.
class KvConstraintBase
{
public:
    KvConstraintBase(const QString &deviceId, const QString &targetLocation, const QString &paramId,
                     std::optional<int> severity, const QString &failureMessage);
    virtual bool isSatisfiable() const;
    virtual QString suggestedValue() const;
    virtual bool isSatisfied(const std::map<QString, QString> &values) const;
    virtual ~KvConstraintBase();

    QString deviceId() const { return m_deviceId; }
    QString paramId() const { return m_paramId; }
    QString targetLocation() const { return m_targetLocation; }
    std::optional<int> severity() const { return m_severity; }
    QString failureMessage() const { return m_failureMessage; }

private:
    QString m_deviceId;
    QString m_paramId;
    QString m_targetLocation;
    std::optional<int> m_severity;
    QString m_failureMessage;
};

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
