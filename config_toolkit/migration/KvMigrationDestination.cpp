/*
 * Evaluates a destination's condition, message and parameter mappings against a migration context
 * with the expression evaluator. isValid and evaluateMessage each pass a single text.
 * evaluateParameters substitutes every mapping's id and value and builds the resulting map.
 */
#include "KvMigrationDestination.h"

#include "KvMigrationEvalContext.h"

#include "config_toolkit/expressions/KvExprEval.h"

namespace orvo {
namespace config_toolkit {
namespace migration {

using expressions::KvExprEval;

KvResultOrError<bool> KvMigrationDestination::isValid(KvMigrationEvalContext &context) const
{
    return KvExprEval::evaluateCondition(context, valid);
}

KvResultOrError<QString>
KvMigrationDestination::evaluateMessage(KvMigrationEvalContext &context) const
{
    return KvExprEval::substituteExpressions(context, message);
}

KvResultOrError<QHash<QString, QString>>
KvMigrationDestination::evaluateParameters(KvMigrationEvalContext &context) const
{
    QHash<QString, QString> result;
    // The walk follows QHash iteration order, not document order, so which failure is reported and
    // which of two colliding ids wins follow that order.
    for (auto it = mappings.constBegin(); it != mappings.constEnd(); ++it) {
        const KvResultOrError<QString> param = KvExprEval::substituteExpressions(context, it.key());
        if (!param.hasValue())
            return param.error();
        const KvResultOrError<QString> value =
            KvExprEval::substituteExpressions(context, it.value());
        if (!value.hasValue())
            return value.error();
        // The first value entered for a substituted id stays.
        if (!result.contains(param.value()))
            result.insert(param.value(), value.value());
    }
    return result;
}

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
