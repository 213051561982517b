#pragma once

#include "KvExprItem.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {

class KvExprType;

// The operations of the language. Each returns a new item typed
// by the left operand's type manager, or throws KvExprException.
KvExprItem opAdd(const KvExprItem &left, const KvExprItem &right);
KvExprItem opSubtract(const KvExprItem &left, const KvExprItem &right);
KvExprItem opMultiply(const KvExprItem &left, const KvExprItem &right);
KvExprItem opDivide(const KvExprItem &left, const KvExprItem &right);
KvExprItem opModulo(const KvExprItem &left, const KvExprItem &right);
KvExprItem opNegate(const KvExprItem &operand);

KvExprItem opBitAnd(const KvExprItem &left, const KvExprItem &right);
KvExprItem opBitOr(const KvExprItem &left, const KvExprItem &right);
KvExprItem opBitXor(const KvExprItem &left, const KvExprItem &right);
KvExprItem opBitNot(const KvExprItem &operand);
KvExprItem opShiftLeft(const KvExprItem &left, const KvExprItem &right);
KvExprItem opShiftRight(const KvExprItem &left, const KvExprItem &right);

KvExprItem opLogicalAnd(const KvExprItem &left, const KvExprItem &right);
KvExprItem opLogicalOr(const KvExprItem &left, const KvExprItem &right);
KvExprItem opLogicalNot(const KvExprItem &operand);

KvExprItem opEqual(const KvExprItem &left, const KvExprItem &right);
KvExprItem opNotEqual(const KvExprItem &left, const KvExprItem &right);
KvExprItem opLess(const KvExprItem &left, const KvExprItem &right);
KvExprItem opGreater(const KvExprItem &left, const KvExprItem &right);
KvExprItem opLessEqual(const KvExprItem &left, const KvExprItem &right);
KvExprItem opGreaterEqual(const KvExprItem &left, const KvExprItem &right);

KvExprItem opStrEqual(const KvExprItem &left, const KvExprItem &right);
KvExprItem opStrNotEqual(const KvExprItem &left, const KvExprItem &right);
KvExprItem opStrLess(const KvExprItem &left, const KvExprItem &right);
KvExprItem opStrGreater(const KvExprItem &left, const KvExprItem &right);
KvExprItem opStrLessEqual(const KvExprItem &left, const KvExprItem &right);
KvExprItem opStrGreaterEqual(const KvExprItem &left, const KvExprItem &right);

KvExprItem opConcat(const KvExprItem &left, const KvExprItem &right);
KvExprItem opMin(const KvExprItem &left, const KvExprItem &right);
KvExprItem opMax(const KvExprItem &left, const KvExprItem &right);

std::pair<double, double> divideWithRemainder(double a, double b);

KvExprItem compareNumbers(const QString &name, const KvExprItem &left, const KvExprItem &right,
                          const std::function<bool(double, double)> &floatCompare,
                          const std::function<bool(qint64, qint64)> &int64Compare,
                          const std::function<bool(quint64, quint64)> &uint64Compare);

// The argument check of built-in functions.
std::vector<KvExprItem> convertArguments(const QString &name, const std::vector<KvExprItem> &args,
                                         const std::vector<const KvExprType *> &expectedTypes);
// Its two steps, for functions of a fixed arity that check their arguments
// without building vectors: the count (throws KvExprException), then each
// argument in order (the conversion's message is thrown for a failure).
void checkArgumentCount(const QString &name, const std::vector<KvExprItem> &args,
                        std::size_t expected);
KvExprItem convertArgument(const KvExprItem &arg, const KvExprType *expectedType);

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
