/*
 * Turns a Choice template into a KvConstraintChoice for one device and target location. Every
 * option is first checked with checkSplice against the location. Then literal options are copied
 * and marked ones are evaluated as strings. The values, in option order, go to the constraint
 * together with the template's failure message.
 */
#include "KvParamConstraintTemplateChoice.h"

#include "KvConstraintChoice.h"
#include "KvParam.h"

namespace orvo {
namespace config_toolkit {
namespace validation {

KvParamConstraintTemplateChoice::KvParamConstraintTemplateChoice(const QString &paramId,
                                                                 std::optional<int> severity,
                                                                 const QString &reason,
                                                                 const QString &valid,
                                                                 std::vector<QString> options)
    : KvParamConstraintTemplate(paramId, severity, reason, valid), m_options(std::move(options))
{ }

KvParamConstraintTemplateChoice::~KvParamConstraintTemplateChoice() = default;

KvResultOrError<std::unique_ptr<KvConstraintBase>>
KvParamConstraintTemplateChoice::instantiate(const QString &deviceId, const QString &targetLocation,
                                             const parameters::KvExprCallback &eval) const
{
    // The splice check covers all options before any of them is evaluated, and the first refusal
    // is returned at once.
    for (const QString &option : m_options) {
        const KvError refused = checkSplice(targetLocation, { &option });
        if (refused.isError())
            return refused;
    }
    std::vector<QString> values;
    values.reserve(m_options.size());
    std::optional<KvError> failed;
    for (const QString &option : m_options) {
        if (!parameters::hasExpressionMark(option)) {
            values.push_back(option);
            continue;
        }
        const expressions::KvExprItem item =
            evaluateAt(option, targetLocation, expressions::KvExprKind::STRING, eval);
        // The loop does not stop on a failure: a later failing option overwrites failed, and the
        // error message is taken from the failed item's value.
        if (item.isError())
            failed = KvError(-1, item.value().toString());
        else
            values.push_back(item.value().toString());
    }
    if (failed)
        return *failed;
    return std::unique_ptr<KvConstraintBase>(std::make_unique<KvConstraintChoice>(
        deviceId, targetLocation, paramId(), severity(),
        failureMessageFor(deviceId, targetLocation, eval), values));
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
