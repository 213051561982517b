#pragma once

#include "config_toolkit/KvError.h"

#include <QString>

#include <boost/noncopyable.hpp>

namespace orvo {
namespace config_toolkit {
namespace expressions {

// What the evaluator asks of a parameter (KvParam::value). The
// parameters subsystem sits above this library, so the evaluator reaches
// parameters only through this interface, which KvParam implements.
class IKvExprParameter : private boost::noncopyable
{
public:
    virtual ~IKvExprParameter() { }

    // The parameter's current value text (several values joined by ";").
    virtual QString value() const = 0;
};

// The part of a parameter evaluator's record for one parameter that
// KvExprEval::parameterItem reads (config_hw::KvParamEvaluationResultObj
// carries the same two fields in this order).
struct KvExprParamEvaluation
{
    bool evaluated = false;
    KvError result = KvError::success();
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
