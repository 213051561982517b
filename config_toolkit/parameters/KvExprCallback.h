#pragma once

#include "config_toolkit/expressions/KvExprItem.h"
#include "config_toolkit/expressions/KvExprKind.h"

#include <QString>

#include <functional>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// Evaluates one template text to a value of the wanted kind; a failure comes
// back as an ERROR value carrying the message. The personality evaluator
// supplies it, so that parameters never see an expression context.
using KvExprCallback =
    std::function<expressions::KvExprItem(const QString &, expressions::KvExprKind)>;

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
