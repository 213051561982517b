#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/expressions/IKvExprParameter.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {

// The evaluator's stored result of evaluating one parameter: state 0 when no
// result is recorded, 1 when evaluated, 2 when the evaluation failed, with
// the error of the evaluation (the shared success value unless it failed).
struct KvParamEvaluationResultObj
{
    KvParamEvaluationResultObj() : state(0), error(KvError::success()) { }
    explicit KvParamEvaluationResultObj(const KvError &result)
        : state(result.code != 0 ? 2 : 1), error(result)
    { }
    KvParamEvaluationResultObj(const KvParamEvaluationResultObj &) = default;
    KvParamEvaluationResultObj &operator=(const KvParamEvaluationResultObj &) = default;

    // What the expression evaluator reads of it: any recorded result, failed
    // or not, counts as evaluated.
    expressions::KvExprParamEvaluation exprEvaluation() const
    {
        expressions::KvExprParamEvaluation evaluation;
        evaluation.evaluated = state != 0;
        evaluation.result = error;
        return evaluation;
    }

    int state;
    KvError error;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
