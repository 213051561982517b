/*
 * Turns a constraint template's texts into target patterns and constraints for a given evaluation
 * callback. Texts without an expression mark are resolved once at construction; marked ones are
 * evaluated on each call. targetLocationPattern and instantiate both check the validity text first
 * and then resolve the pattern, so a template that is invalid or whose location fails to evaluate
 * yields nothing.
 */
#include "KvConstraintTemplate.h"

#include "KvParam.h"
#include "config_toolkit/KvGeneratorUtils.h"

#include <QDebug>

namespace orvo {
namespace config_toolkit {
namespace validation {

using expressions::KvExprKind;

namespace {

// The whole location text must match: a target pattern never matches a part.
QRegularExpression anchored(const QString &pattern)
{
    // Example: the pattern P1 becomes \AP1\z, which matches "P1" but not "P10".
    return QRegularExpression(QStringLiteral("\\A") + pattern + QStringLiteral("\\z"));
}

} // namespace

KvConstraintTemplate::KvConstraintTemplate(
    KvConstraintType type, const QString &targetLocation, const QString &valid,
    std::vector<std::unique_ptr<KvParamConstraintTemplate>> &&paramTemplates)
    : m_type(type), m_targetLocation(targetLocation), m_valid(valid),
      m_paramTemplates(std::move(paramTemplates))
{
    // Literal texts are parsed here so that isValid and resolveTargetPattern skip the callback; an
    // expression text leaves its optional empty.
    if (!parameters::hasExpressionMark(m_valid))
        m_literalValid = stringToBool(m_valid);
    if (!parameters::hasExpressionMark(m_targetLocation))
        m_targetPattern = anchored(m_targetLocation);
}

bool KvConstraintTemplate::isValid(const parameters::KvExprCallback &eval) const
{
    if (m_literalValid)
        return *m_literalValid;
    const expressions::KvExprItem item = eval(m_valid, KvExprKind::BOOL);
    // A validity expression that fails to evaluate counts as not valid rather than as an error.
    return !item.isError() && item.value().toBool();
}

std::optional<QRegularExpression>
KvConstraintTemplate::resolveTargetPattern(const parameters::KvExprCallback &eval) const
{
    if (m_targetPattern)
        return m_targetPattern;
    const expressions::KvExprItem item = eval(m_targetLocation, KvExprKind::STRING);
    // The failure is only logged; callers get no pattern and treat the template as not applying.
    if (item.isError()) {
        qDebug().noquote() << QStringLiteral("Unable to evaluate constraint location: %1")
                                  .arg(item.value().toString());
        return std::nullopt;
    }
    return anchored(item.value().toString());
}

std::optional<std::pair<KvConstraintType, QRegularExpression>>
KvConstraintTemplate::targetLocationPattern(const parameters::KvExprCallback &eval) const
{
    if (!isValid(eval))
        return std::nullopt;
    std::optional<QRegularExpression> pattern = resolveTargetPattern(eval);
    if (!pattern)
        return std::nullopt;
    return std::make_pair(m_type, std::move(*pattern));
}

std::vector<std::unique_ptr<KvConstraintBase>>
KvConstraintTemplate::instantiate(const QString &deviceId, const QString &targetLocation,
                                  const parameters::KvExprCallback &eval) const
{
    std::vector<std::unique_ptr<KvConstraintBase>> constraints;
    if (!isValid(eval))
        return constraints;
    const std::optional<QRegularExpression> pattern = resolveTargetPattern(eval);
    // A target the pattern does not match gets no constraints, even when the template is valid.
    if (!pattern || !pattern->match(targetLocation).hasMatch())
        return constraints;
    for (const auto &paramTemplate : m_paramTemplates) {
        // Parameter rules keep file order; one not valid at this target is skipped without a log.
        if (!paramTemplate->isValidAt(deviceId, targetLocation, eval))
            continue;
        KvResultOrError<std::unique_ptr<KvConstraintBase>> made =
            paramTemplate->instantiate(deviceId, targetLocation, eval);
        if (!made.hasValue()) {
            qDebug().noquote() << made.error().message();
            continue;
        }
        constraints.push_back(std::move(made.value()));
    }
    return constraints;
}

KvConstraintType parseConstraintType(const QString &text)
{
    if (text == QLatin1String("ACCEPT"))
        return KvConstraintType::ACCEPT;
    if (text == QLatin1String("DENY"))
        return KvConstraintType::DENY;
    return KvConstraintType::REQUIRE;
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
