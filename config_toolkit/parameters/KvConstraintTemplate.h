#pragma once

#include "KvConstraintBase.h"
#include "KvExprCallback.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace validation {

enum class KvConstraintType { REQUIRE = 0, DENY = 1, ACCEPT = 2 };

// The template of a constraint of a signal or block parameter: which target
// blocks it is about (a regular expression over location texts, or an
// expression giving one), when it applies, and what it asks of the
// personality there. Stand-in: the constrained parameters are named by id
// only, and each yields a plain constraint; the value rules come with the
// validator. Built once, then read only; held by value in the templates.
class KvConstraintTemplate
{
public:
    KvConstraintTemplate(KvConstraintType type, const QString &targetLocation, const QString &valid,
                         const QStringList &paramIds = QStringList());

    KvConstraintType type() const { return m_type; }
    const QString &targetLocation() const { return m_targetLocation; }
    const QString &valid() const { return m_valid; }

    bool isValid(const parameters::KvExprCallback &eval) const;
    std::optional<QRegularExpression>
    resolveTargetPattern(const parameters::KvExprCallback &eval) const;
    // The type and the pattern of the targets, when the template applies.
    std::optional<std::pair<KvConstraintType, QRegularExpression>>
    targetLocationPattern(const parameters::KvExprCallback &eval) const;
    // The constraints imposed on the block at the target location: none when
    // the template does not apply or the target is not one of its targets.
    std::vector<std::unique_ptr<KvConstraintBase>>
    instantiate(const QString &deviceId, const QString &targetLocation,
                const parameters::KvExprCallback &eval) const;

private:
    KvConstraintType m_type;
    QString m_targetLocation;
    QString m_valid;
    QStringList m_paramIds;
    std::optional<bool> m_literalValid;
    std::optional<QRegularExpression> m_targetPattern;
};

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
