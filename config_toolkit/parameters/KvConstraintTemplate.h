#pragma once

#include "KvConstraintBase.h"
#include "KvExprCallback.h"
#include "KvParamConstraintTemplate.h"

#include <QRegularExpression>
#include <QString>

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
// personality there: the constrained parameters with the values they may
// take, in file order. Built once, then read only; held by value in the
// templates.
class KvConstraintTemplate
{
public:
    KvConstraintTemplate(
        KvConstraintType type, const QString &targetLocation, const QString &valid,
        std::vector<std::unique_ptr<KvParamConstraintTemplate>> &&paramTemplates = {});
    // Owns its parameter rules: moved, never copied (declared so that
    // containers move it rather than try a copy).
    KvConstraintTemplate(const KvConstraintTemplate &) = delete;
    KvConstraintTemplate &operator=(const KvConstraintTemplate &) = delete;
    KvConstraintTemplate(KvConstraintTemplate &&) = default;
    KvConstraintTemplate &operator=(KvConstraintTemplate &&) = default;

    KvConstraintType type() const { return m_type; }
    const QString &targetLocation() const { return m_targetLocation; }
    const QString &valid() const { return m_valid; }
    const std::vector<std::unique_ptr<KvParamConstraintTemplate>> &paramTemplates() const
    {
        return m_paramTemplates;
    }

    bool isValid(const parameters::KvExprCallback &eval) const;
    std::optional<QRegularExpression>
    resolveTargetPattern(const parameters::KvExprCallback &eval) const;
    // The type and the pattern of the targets, when the template applies.
    std::optional<std::pair<KvConstraintType, QRegularExpression>>
    targetLocationPattern(const parameters::KvExprCallback &eval) const;
    // The constraints imposed on the block at the target location: none when
    // the template does not apply or the target is not one of its targets.
    // A parameter rule that fails to evaluate is logged and left out.
    std::vector<std::unique_ptr<KvConstraintBase>>
    instantiate(const QString &deviceId, const QString &targetLocation,
                const parameters::KvExprCallback &eval) const;

private:
    KvConstraintType m_type;
    QString m_targetLocation;
    QString m_valid;
    std::vector<std::unique_ptr<KvParamConstraintTemplate>> m_paramTemplates;
    std::optional<bool> m_literalValid;
    std::optional<QRegularExpression> m_targetPattern;
};

// The type a constraint's "type" text names: "ACCEPT", "DENY", and REQUIRE
// for "REQUIRE" and every other text (exact comparison).
KvConstraintType parseConstraintType(const QString &text);

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
