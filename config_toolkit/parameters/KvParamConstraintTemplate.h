#pragma once

#include "KvConstraintBase.h"
#include "KvExprCallback.h"
#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

namespace orvo {
namespace config_toolkit {
namespace validation {

// What a constraint asks of one parameter of the personality at a target
// block: the parameter's id, how severe a violation is (none: DEFAULT, which
// the constraint check does not report), the message shown when it is
// violated and when the rule applies. The kinds add the values the parameter
// may take. Built once by the template reader, then read only; owned by the
// constraint template that lists it.
//
// Texts holding an expression mark may name the target block with
// "REF_LOCATION". The location comes from the design file and is spliced
// into expression text, whose functions reach as far as running tools, so
// only a location made of letters, digits, "_", ".", "[" and "]" is spliced;
// with any other location a template that would splice imposes nothing.
class KvParamConstraintTemplate
{
public:
    KvParamConstraintTemplate(const QString &paramId, std::optional<int> severity,
                              const QString &reason, const QString &valid);
    virtual ~KvParamConstraintTemplate();

    KvParamConstraintTemplate(const KvParamConstraintTemplate &) = delete;
    KvParamConstraintTemplate &operator=(const KvParamConstraintTemplate &) = delete;

    // The constraint on the block at the target location; a failed
    // evaluation (or a refused location) gives an error with its text.
    virtual KvResultOrError<std::unique_ptr<KvConstraintBase>>
    instantiate(const QString &deviceId, const QString &targetLocation,
                const parameters::KvExprCallback &eval) const = 0;

    // Whether the rule applies at the target; a failed evaluation or a
    // refused location counts as false.
    bool isValidAt(const QString &deviceId, const QString &targetLocation,
                   const parameters::KvExprCallback &eval) const;
    // The reason shown for a violation; empty when its evaluation fails.
    QString failureMessageFor(const QString &deviceId, const QString &targetLocation,
                              const parameters::KvExprCallback &eval) const;

    const QString &paramId() const { return m_paramId; }
    std::optional<int> severity() const { return m_severity; }
    const QString &reason() const { return m_reason; }
    const QString &valid() const { return m_valid; }

protected:
    // Refuses a location that must not be spliced into one of the given
    // texts or into the reason; success when nothing would be spliced or the
    // location is safe.
    KvError checkSplice(const QString &targetLocation,
                        std::initializer_list<const QString *> texts) const;
    // The text with the target spliced in, evaluated to the wanted kind.
    static expressions::KvExprItem evaluateAt(const QString &text, const QString &targetLocation,
                                              expressions::KvExprKind kind,
                                              const parameters::KvExprCallback &eval);

private:
    QString m_paramId;
    std::optional<int> m_severity;
    QString m_reason;
    QString m_valid;
    std::optional<QString> m_literalReason;
    std::optional<bool> m_literalValid;
};

// The parameter must take one value ("Fixed").
class KvParamConstraintTemplateFixed : public KvParamConstraintTemplate
{
public:
    KvParamConstraintTemplateFixed(const QString &paramId, std::optional<int> severity,
                                   const QString &reason, const QString &valid,
                                   const QString &value);

    KvResultOrError<std::unique_ptr<KvConstraintBase>>
    instantiate(const QString &deviceId, const QString &targetLocation,
                const parameters::KvExprCallback &eval) const override;

    const QString &value() const { return m_value; }

private:
    QString m_value;
    std::optional<QString> m_literalValue;
};

// The parameter must lie in [min, max] ("Range"); preferred is empty when the
// file gives none. A literal that is no number reads as 0.
class KvParamConstraintTemplateRange : public KvParamConstraintTemplate
{
public:
    KvParamConstraintTemplateRange(const QString &paramId, std::optional<int> severity,
                                   const QString &reason, const QString &valid, const QString &min,
                                   const QString &max, const QString &preferred);

    KvResultOrError<std::unique_ptr<KvConstraintBase>>
    instantiate(const QString &deviceId, const QString &targetLocation,
                const parameters::KvExprCallback &eval) const override;

    const QString &minText() const { return m_min; }
    const QString &maxText() const { return m_max; }
    const QString &preferredText() const { return m_preferred; }

private:
    QString m_min;
    QString m_max;
    QString m_preferred;
    std::optional<double> m_literalMin;
    std::optional<double> m_literalMax;
    std::optional<double> m_literalPreferred;
};

// The severity a constraint's "severity" text names: none for "DEFAULT",
// else ERROR 0, WARNING 1, INFO 2; any other text counts as an error.
std::optional<int> parseConstraintSeverity(const QString &text);

// A copy of the text with every "REF_LOCATION" replaced by the location.
QString replaceRefLocation(const QString &text, const QString &location);

// Whether a location may be spliced into expression text: only letters,
// digits, "_", ".", "[" and "]".
bool isSpliceableLocation(const QString &location);

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
