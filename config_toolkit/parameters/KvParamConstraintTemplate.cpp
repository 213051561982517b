/*
 * Turns constraint template texts into constraints on one target block. Texts without an
 * expression mark are read once in the constructors; expression texts are evaluated per target
 * through the callback after "REF_LOCATION" is replaced by the target location. Before anything is
 * spliced, checkSplice refuses a location with characters outside the allowed set: instantiate
 * returns that refusal as an error, isValidAt reads it as false and failureMessageFor as an empty
 * reason. The Fixed kind makes a choice constraint with one allowed value; the Range kind makes a
 * range constraint from min, max and an optional preferred number.
 */
#include "KvParamConstraintTemplate.h"

#include "KvConstraintChoice.h"
#include "KvConstraintRange.h"
#include "KvParam.h"
#include "config_toolkit/KvGeneratorUtils.h"

#include <QDebug>

namespace orvo {
namespace config_toolkit {
namespace validation {

using expressions::KvExprItem;
using expressions::KvExprKind;

namespace {

// Built on the first call and shared by every later use.
const QString &refLocationPlaceholder()
{
    static const QString placeholder = QStringLiteral("REF_LOCATION");
    return placeholder;
}

// Only a text that is evaluated has the location spliced in.
bool splicesLocation(const QString &text)
{
    // A literal text containing the placeholder is never evaluated, so it is not spliced and needs
    // no location check.
    return parameters::hasExpressionMark(text) && text.contains(refLocationPlaceholder());
}

// A literal number the conversion does not accept reads as 0.
std::optional<double> literalNumber(const QString &text)
{
    if (parameters::hasExpressionMark(text))
        return std::nullopt;
    return text.toDouble();
}

} // namespace

QString replaceRefLocation(const QString &text, const QString &location)
{
    QString replaced = text;
    // Case-sensitive, so "ref_location" is left as it is; the copy is changed, the caller's text
    // is not.
    return replaced.replace(refLocationPlaceholder(), location, Qt::CaseSensitive);
}

bool isSpliceableLocation(const QString &location)
{
    // Only ASCII is accepted: "IO[3].A" passes, while "a b" or any non-ASCII letter fails; an
    // empty location passes.
    for (const QChar c : location) {
        const ushort u = c.unicode();
        const bool asciiLetterOrDigit =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!asciiLetterOrDigit && u != '_' && u != '.' && u != '[' && u != ']')
            return false;
    }
    return true;
}

KvParamConstraintTemplate::KvParamConstraintTemplate(const QString &paramId,
                                                     std::optional<int> severity,
                                                     const QString &reason, const QString &valid)
    : m_paramId(paramId), m_severity(severity), m_reason(reason), m_valid(valid)
{
    // Literal texts are cached here so that each target reuses them without the callback.
    if (!parameters::hasExpressionMark(m_reason))
        m_literalReason = m_reason;
    if (!parameters::hasExpressionMark(m_valid))
        m_literalValid = stringToBool(m_valid);
}

KvParamConstraintTemplate::~KvParamConstraintTemplate() = default;

KvExprItem KvParamConstraintTemplate::evaluateAt(const QString &text, const QString &targetLocation,
                                                 KvExprKind kind,
                                                 const parameters::KvExprCallback &eval)
{
    return eval(replaceRefLocation(text, targetLocation), kind);
}

KvError KvParamConstraintTemplate::checkSplice(const QString &targetLocation,
                                               std::initializer_list<const QString *> texts) const
{
    if (isSpliceableLocation(targetLocation))
        return KvError::success();
    // The reason and valid texts are always checked; the kinds add their own texts. With an unsafe
    // location but only literal texts the result is still success.
    bool splices = splicesLocation(m_reason) || splicesLocation(m_valid);
    for (const QString *text : texts)
        splices = splices || splicesLocation(*text);
    if (!splices)
        return KvError::success();
    return KvError(-1,
                   QStringLiteral("Refused to place the location '%1' in an expression of the "
                                  "constraint on '%2'.")
                       .arg(targetLocation, m_paramId));
}

bool KvParamConstraintTemplate::isValidAt(const QString &, const QString &targetLocation,
                                          const parameters::KvExprCallback &eval) const
{
    // A literal flag returns before any splice check or evaluation.
    if (m_literalValid)
        return *m_literalValid;
    if (splicesLocation(m_valid) && !isSpliceableLocation(targetLocation)) {
        // Logged rather than returned, because the result is only a flag; the message comes from
        // the same check instantiate uses.
        qDebug().noquote() << checkSplice(targetLocation, {}).message();
        return false;
    }
    const KvExprItem item = evaluateAt(m_valid, targetLocation, KvExprKind::BOOL, eval);
    return !item.isError() && item.value().toBool();
}

QString KvParamConstraintTemplate::failureMessageFor(const QString &, const QString &targetLocation,
                                                     const parameters::KvExprCallback &eval) const
{
    if (m_literalReason)
        return *m_literalReason;
    // A refused location gives an empty reason without logging.
    if (splicesLocation(m_reason) && !isSpliceableLocation(targetLocation))
        return QString();
    const KvExprItem item = evaluateAt(m_reason, targetLocation, KvExprKind::STRING, eval);
    return item.isError() ? QString() : item.value().toString();
}

KvParamConstraintTemplateFixed::KvParamConstraintTemplateFixed(const QString &paramId,
                                                               std::optional<int> severity,
                                                               const QString &reason,
                                                               const QString &valid,
                                                               const QString &value)
    : KvParamConstraintTemplate(paramId, severity, reason, valid), m_value(value)
{
    if (!parameters::hasExpressionMark(m_value))
        m_literalValue = m_value;
}

KvResultOrError<std::unique_ptr<KvConstraintBase>>
KvParamConstraintTemplateFixed::instantiate(const QString &deviceId, const QString &targetLocation,
                                            const parameters::KvExprCallback &eval) const
{
    // The reason and valid texts are checked too, so a reason that would splice refuses the whole
    // constraint even when the value is literal.
    const KvError refused = checkSplice(targetLocation, { &m_value });
    if (refused.isError())
        return refused;
    QString value;
    if (m_literalValue) {
        value = *m_literalValue;
    } else {
        const KvExprItem item = evaluateAt(m_value, targetLocation, KvExprKind::STRING, eval);
        // The failed item's value carries the error text, which becomes the message.
        if (item.isError())
            return KvError(-1, item.value().toString());
        value = item.value().toString();
    }
    // The reason is evaluated last; if that evaluation fails the constraint is still made, with an
    // empty message.
    return std::unique_ptr<KvConstraintBase>(std::make_unique<KvConstraintChoice>(
        deviceId, targetLocation, paramId(), severity(),
        failureMessageFor(deviceId, targetLocation, eval), std::vector<QString> { value }));
}

KvParamConstraintTemplateRange::KvParamConstraintTemplateRange(
    const QString &paramId, std::optional<int> severity, const QString &reason,
    const QString &valid, const QString &min, const QString &max, const QString &preferred)
    : KvParamConstraintTemplate(paramId, severity, reason, valid), m_min(min), m_max(max),
      m_preferred(preferred), m_literalMin(literalNumber(min)), m_literalMax(literalNumber(max))
{
    // An empty preferred text keeps no literal and is never evaluated; otherwise it is a number,
    // or nullopt to be evaluated per target.
    if (!m_preferred.isEmpty())
        m_literalPreferred = literalNumber(m_preferred);
}

KvResultOrError<std::unique_ptr<KvConstraintBase>>
KvParamConstraintTemplateRange::instantiate(const QString &deviceId, const QString &targetLocation,
                                            const parameters::KvExprCallback &eval) const
{
    const KvError refused = checkSplice(targetLocation, { &m_min, &m_max, &m_preferred });
    if (refused.isError())
        return refused;
    // A cached literal is returned as it is; an expression text is spliced and evaluated as FLOAT
    // for this target.
    const auto numberAt = [&](const std::optional<double> &literal,
                              const QString &text) -> KvResultOrError<double> {
        if (literal)
            return *literal;
        const KvExprItem item = evaluateAt(text, targetLocation, KvExprKind::FLOAT, eval);
        if (item.isError())
            return KvError(-1, item.value().toString());
        return item.value().toDouble();
    };
    // In order, stopping at the first failure: a failed min leaves max and
    // preferred unevaluated.
    const KvResultOrError<double> min = numberAt(m_literalMin, m_min);
    if (!min.hasValue())
        return min.error();
    const KvResultOrError<double> max = numberAt(m_literalMax, m_max);
    if (!max.hasValue())
        return max.error();
    std::optional<double> preferred;
    if (!m_preferred.isEmpty()) {
        const KvResultOrError<double> made = numberAt(m_literalPreferred, m_preferred);
        if (!made.hasValue())
            return made.error();
        preferred = made.value();
    }
    return std::unique_ptr<KvConstraintBase>(std::make_unique<KvConstraintRange>(
        deviceId, targetLocation, paramId(), severity(),
        failureMessageFor(deviceId, targetLocation, eval), min.value(), max.value(), preferred));
}

// Comparisons are exact and case-sensitive: "ERROR" gives 0, but so does "warning", because only
// "WARNING" maps to 1.
std::optional<int> parseConstraintSeverity(const QString &text)
{
    if (text == QLatin1String("DEFAULT"))
        return std::nullopt;
    if (text == QLatin1String("WARNING"))
        return 1;
    if (text == QLatin1String("INFO"))
        return 2;
    return 0;
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
