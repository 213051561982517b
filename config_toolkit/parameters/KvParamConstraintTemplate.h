#pragma once

#include "KvConstraintBase.h"
#include "KvExprCallback.h"
#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvo {
namespace config_toolkit {
namespace validation {

// What a constraint asks of one parameter of the personality at a target
// block: the parameter's id, how severe a violation is (none: the
// validator's default), the message shown when it is violated and when the
// rule applies. The kinds add the values the parameter may take. Built once
// by the template reader, then read only; owned by the constraint template
// that lists it.
class KvParamConstraintTemplate
{
public:
    KvParamConstraintTemplate(const QString &paramId, std::optional<int> severity,
                              const QString &reason, const QString &valid);
    virtual ~KvParamConstraintTemplate();

    KvParamConstraintTemplate(const KvParamConstraintTemplate &) = delete;
    KvParamConstraintTemplate &operator=(const KvParamConstraintTemplate &) = delete;

    // The constraint on the block at the target location. Stand-in until the
    // validator: a plain constraint carrying id, severity and the literal
    // reason; the value rules come with the validator.
    virtual KvResultOrError<std::unique_ptr<KvConstraintBase>>
    instantiate(const QString &deviceId, const QString &targetLocation,
                const parameters::KvExprCallback &eval) const;

    const QString &paramId() const { return m_paramId; }
    std::optional<int> severity() const { return m_severity; }
    const QString &reason() const { return m_reason; }
    const QString &valid() const { return m_valid; }

private:
    QString m_paramId;
    std::optional<int> m_severity;
    QString m_reason;
    QString m_valid;
};

// The parameter must take one value ("Fixed").
class KvParamConstraintTemplateFixed : public KvParamConstraintTemplate
{
public:
    KvParamConstraintTemplateFixed(const QString &paramId, std::optional<int> severity,
                                   const QString &reason, const QString &valid,
                                   const QString &value);

    const QString &value() const { return m_value; }

private:
    QString m_value;
};

// The parameter must lie in [min, max] ("Range"); preferred is empty when the
// file gives none.
class KvParamConstraintTemplateRange : public KvParamConstraintTemplate
{
public:
    KvParamConstraintTemplateRange(const QString &paramId, std::optional<int> severity,
                                   const QString &reason, const QString &valid, const QString &min,
                                   const QString &max, const QString &preferred);

    const QString &minText() const { return m_min; }
    const QString &maxText() const { return m_max; }
    const QString &preferredText() const { return m_preferred; }

private:
    QString m_min;
    QString m_max;
    QString m_preferred;
};

// The severity a constraint's "severity" text names: none for "DEFAULT",
// else ERROR 0, WARNING 1, INFO 2; any other text counts as an error.
std::optional<int> parseConstraintSeverity(const QString &text);

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
