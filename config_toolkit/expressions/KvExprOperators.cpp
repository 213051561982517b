/*
 * Implements the language's operators on KvExprItem operands. The arithmetic, bitwise, comparison
 * and min/max operators first try a fast path: readNumber turns each operand into a Number when it
 * holds its kind's own Qt type or a plain decimal text, the result kind is picked from the two
 * Numbers, and the value is computed directly. Any other operand takes the general path, which
 * asks the items for arithmeticKind or extremumKind and reads them with the throwing readers. Each
 * result is built unchecked from the left operand's type manager. Signed wrapping is done in
 * unsigned arithmetic, and integer division by zero yields a float through divideWithRemainder.
 */
#include "KvExprOperators.h"

#include "KvExprException.h"
#include "KvExprInline.h"
#include "KvExprType.h"
#include "KvExprTypeMgr.h"

#include <QObject>

#include <cmath>
#include <limits>

namespace orvo {
namespace config_toolkit {
namespace expressions {

namespace {

// Signed results that wrap are computed in unsigned arithmetic, where
// overflow is defined, and the bits are read back as signed.
inline qint64 asSigned(quint64 v) { return static_cast<qint64>(v); }

// The reverse reading: for example -1 becomes 2^64-1. This lets negation and the signed +, - and *
// wrap without signed overflow.
inline quint64 asUnsigned(qint64 v) { return static_cast<quint64>(v); }

// Dereferences the item's type, so an item must have a type. Results are typed from the left
// operand's manager even when the right operand comes from another one.
const KvExprTypeMgr &mgrOf(const KvExprItem &item) { return *item.type()->typeMgr(); }

// These four helpers skip the acceptance check because each value is the built-in type's own Qt
// type. The left item only supplies the manager.
KvExprItem makeFloat(const KvExprItem &left, double v)
{
    return KvExprItem(mgrOf(left).floatType(), v, KvExprItem::Unchecked());
}

KvExprItem makeInt64(const KvExprItem &left, qint64 v)
{
    return KvExprItem(mgrOf(left).int64Type(), v, KvExprItem::Unchecked());
}

KvExprItem makeUint64(const KvExprItem &left, quint64 v)
{
    return KvExprItem(mgrOf(left).uint64Type(), v, KvExprItem::Unchecked());
}

KvExprItem makeBool(const KvExprItem &left, bool v)
{
    return KvExprItem(mgrOf(left).boolType(), v, KvExprItem::Unchecked());
}

// An operand that carries its number directly: a FLOAT, INT64 or UINT64 item
// holding its kind's own Qt type, or a STRING item holding a plain decimal
// text (readPlainDecimal), which is how parameter values mostly arrive. For
// two such operands the operators below classify and read each operand once,
// with the results that arithmeticKind, extremumKind and the operand readers
// give; any other operand takes the general path, which converts.
struct Number
{
    // It is FLOAT, INT64, UINT64 or STRING, and it picks the live union member. STRING uses i,
    // like INT64.
    KvExprKind kind; // the item's kind
    union {
        double f; // FLOAT
        qint64 i; // INT64, and the value of a STRING's text
        quint64 u; // UINT64
    };

    // Large integers round. For example, the UINT64 value 2^63+1 becomes the double 2^63.
    double asFloat() const
    {
        switch (kind) {
        case FLOAT:
            return f;
        case UINT64:
            return double(u);
        default:
            return double(i);
        }
    }

    // A UINT64 keeps its bits, so 2^64-1 reads as -1. FLOAT goes through floatToInt64.
    qint64 asInt64() const
    {
        switch (kind) {
        case FLOAT:
            return floatToInt64(f);
        case UINT64:
            return static_cast<qint64>(u);
        default:
            return i;
        }
    }

    // An INT64 or a text keeps its bits, so -1 reads as 2^64-1.
    quint64 asUint64() const
    {
        switch (kind) {
        case FLOAT:
            return floatToUint64(f);
        case UINT64:
            return u;
        default:
            return static_cast<quint64>(i);
        }
    }
};

// The text branch of readNumber, kept out of line so that the number
// branches stay small enough to inline.
Q_NEVER_INLINE bool readNumberText(const QVariant &value, Number *n)
{
    // If the text is not a plain decimal, kind stays unset and the caller falls back to the
    // general path.
    if (!inl::plainDecimal(*static_cast<const QString *>(inl::storedData(value)), &n->i))
        return false;
    n->kind = STRING;
    return true;
}

// Succeeds only when the stored Qt type is the kind's own. For example, an INT64 item whose
// variant holds an int returns false. BOOL, ENUM and ERROR items always return false.
inline bool readNumber(const KvExprItem &item, Number *n)
{
    const QVariant &value = item.value();
    const int stored = inl::storedType(value);
    switch (item.kind()) {
    case FLOAT:
        if (stored != QMetaType::Double)
            return false;
        n->f = *static_cast<const double *>(inl::storedData(value));
        n->kind = FLOAT;
        return true;
    case INT64:
        if (stored != QMetaType::LongLong)
            return false;
        n->i = *static_cast<const qlonglong *>(inl::storedData(value));
        n->kind = INT64;
        return true;
    case UINT64:
        if (stored != QMetaType::ULongLong)
            return false;
        n->u = *static_cast<const qulonglong *>(inl::storedData(value));
        n->kind = UINT64;
        return true;
    case STRING:
        // The stored type is checked before the data is read as a QString, and && keeps that
        // order.
        return stored == QMetaType::QString && readNumberText(value, n);
    default:
        return false;
    }
}

// KvExprItem::arithmeticKind of two Numbers: a plain decimal text is never a
// float text.
KvExprKind arithmeticKind(const Number &l, const Number &r)
{
    // Any FLOAT wins, and two UINT64 values stay unsigned. Every other mix is signed. For example,
    // UINT64 5 + text "3" computes as INT64 8.
    if (l.kind == FLOAT || r.kind == FLOAT)
        return FLOAT;
    if (l.kind == UINT64 && r.kind == UINT64)
        return UINT64;
    return INT64;
}

// KvExprItem::extremumKind of two Numbers.
KvExprKind extremumKind(const Number &l, const Number &r)
{
    // Here only an INT64 operand forces signed reading. Without a FLOAT, every other pair is
    // compared unsigned, including a pair of texts.
    if (l.kind == FLOAT || r.kind == FLOAT)
        return FLOAT;
    if (l.kind == INT64 || r.kind == INT64)
        return INT64;
    return UINT64;
}

// In the fast path, && reads the right operand only after the left one was accepted. In the
// general path the left operand is read first, so the left one's failure is the one thrown. The
// ops build the result item themselves.
template<typename FloatOp, typename Int64Op, typename Uint64Op>
KvExprItem arithmetic(const QString &name, const KvExprItem &left, const KvExprItem &right,
                      FloatOp floatOp, Int64Op int64Op, Uint64Op uint64Op)
{
    Number l, r;
    if (readNumber(left, &l) && readNumber(right, &r)) {
        switch (arithmeticKind(l, r)) {
        case FLOAT:
            return floatOp(l.asFloat(), r.asFloat());
        case UINT64:
            return uint64Op(l.asUint64(), r.asUint64());
        default:
            return int64Op(l.asInt64(), r.asInt64());
        }
    }
    switch (left.arithmeticKind(right)) {
    case FLOAT: {
        const double l = left.readFloat(name);
        const double r = right.readFloat(name);
        return floatOp(l, r);
    }
    case UINT64: {
        const quint64 l = left.readUint64(name);
        const quint64 r = right.readUint64(name);
        return uint64Op(l, r);
    }
    default: {
        const qint64 l = left.readInt64(name);
        const qint64 r = right.readInt64(name);
        return int64Op(l, r);
    }
    }
}

// The message names the operator and both operand types.
void throwNotSupported(const QString &name, const KvExprItem &left, const KvExprItem &right)
{
    throw KvExprException(QObject::tr("Operator %1 not supported for types %2 and %3")
                              .arg(name, left.type()->name(), right.type()->name()));
}

// A FLOAT kind from the fast path falls through to the general path. There the items give the same
// kind and the operator is refused, so bits are never taken from a float.
template<typename Int64Op, typename Uint64Op>
KvExprItem bitwise(const QString &name, const KvExprItem &left, const KvExprItem &right,
                   Int64Op int64Op, Uint64Op uint64Op)
{
    Number ln, rn;
    if (readNumber(left, &ln) && readNumber(right, &rn)) {
        switch (arithmeticKind(ln, rn)) {
        case FLOAT:
            break; // refused below
        case UINT64:
            return makeUint64(left, uint64Op(ln.asUint64(), rn.asUint64()));
        default:
            return makeInt64(left, int64Op(ln.asInt64(), rn.asInt64()));
        }
    }
    // The kind is taken again from the items, because the operands were not both Numbers or the
    // pair was FLOAT.
    const KvExprKind kind = left.arithmeticKind(right);
    if (kind == FLOAT)
        throwNotSupported(name, left, right);
    if (kind == UINT64) {
        const quint64 l = left.readUint64(name);
        const quint64 r = right.readUint64(name);
        return makeUint64(left, uint64Op(l, r));
    }
    const qint64 l = left.readInt64(name);
    const qint64 r = right.readInt64(name);
    return makeInt64(left, int64Op(l, r));
}

// The count is read signed and compared unsigned. A negative count such as -1 becomes 2^64-1 and
// is refused with 64 and above, which keeps n within 0..63. Only the left operand decides
// signedness, and the result keeps the left operand's own type.
template<typename ShiftOp>
KvExprItem shift(const QString &name, const KvExprItem &left, const KvExprItem &right, ShiftOp op)
{
    const qint64 count = right.readInt64(name);
    if (asUnsigned(count) > 63)
        throw KvExprException(QObject::tr("Cannot shift by %1 bits").arg(count));
    const KvExprKind kind = left.arithmeticKind(left);
    if (kind == FLOAT)
        throwNotSupported(name, left, right);
    const unsigned n = static_cast<unsigned>(count);
    // The left operand's own type accepts a 64-bit integer: it is not FLOAT
    // (refused above) nor ERROR (its reading threw), and BOOL, ENUM, INT64,
    // UINT64 and STRING all convert from one.
    if (kind == UINT64)
        return KvExprItem(left.type(), op(left.readUint64(name), n, false),
                          KvExprItem::Unchecked());
    // The signed value is shifted as bits and read back signed. The true flag asks the op for an
    // arithmetic right shift.
    return KvExprItem(left.type(), asSigned(op(asUnsigned(left.readInt64(name)), n, true)),
                      KvExprItem::Unchecked());
}

// Both operands are read as texts (throwing on failure), left first, and cmp decides the result.
KvExprItem strCompare(const QString &name, const KvExprItem &left, const KvExprItem &right,
                      bool (*cmp)(const QString &, const QString &))
{
    const QString l = left.readString(name);
    const QString r = right.readString(name);
    return makeBool(left, cmp(l, r));
}

// The result kind follows extremumKind, not the winner's type. For example, max(INT64 3, UINT64 5)
// gives INT64 5. Only a strict comparison picks r.
template<bool isMax>
KvExprItem extremum(const QString &name, const KvExprItem &left, const KvExprItem &right)
{
    // Ties and NaN keep the left value.
    Number ln, rn;
    if (readNumber(left, &ln) && readNumber(right, &rn)) {
        switch (extremumKind(ln, rn)) {
        case FLOAT: {
            const double r = rn.asFloat(), l = ln.asFloat();
            return makeFloat(left, (isMax ? r > l : r < l) ? r : l);
        }
        case INT64: {
            const qint64 r = rn.asInt64(), l = ln.asInt64();
            return makeInt64(left, (isMax ? r > l : r < l) ? r : l);
        }
        default: {
            const quint64 r = rn.asUint64(), l = ln.asUint64();
            return makeUint64(left, (isMax ? r > l : r < l) ? r : l);
        }
        }
    }
    // Unlike arithmetic, this path reads the right operand before the left one.
    switch (left.extremumKind(right)) {
    case FLOAT: {
        const double r = right.readFloat(name);
        const double l = left.readFloat(name);
        return makeFloat(left, (isMax ? r > l : r < l) ? r : l);
    }
    case INT64: {
        const qint64 r = right.readInt64(name);
        const qint64 l = left.readInt64(name);
        return makeInt64(left, (isMax ? r > l : r < l) ? r : l);
    }
    default: {
        const quint64 r = right.readUint64(name);
        const quint64 l = left.readUint64(name);
        return makeUint64(left, (isMax ? r > l : r < l) ? r : l);
    }
    }
}

} // namespace

// For a nonzero b the result is the quotient and fmod, whose remainder has a's sign: (-7, 2) gives
// (-3.5, -1). A zero b (including -0.0) with a nonzero a gives a signed infinite quotient and a
// +inf remainder, so (-3, 0) gives (-inf, inf). 0/0 gives NaN twice.
std::pair<double, double> divideWithRemainder(double a, double b)
{
    if (b != 0)
        return { a / b, std::fmod(a, b) };
    if (a != 0) {
        const double inf = std::numeric_limits<double>::infinity();
        return { std::signbit(a) ? -inf : inf, inf };
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return { nan, nan };
}

// The signed sum wraps: INT64 max + 1 gives INT64 min.
KvExprItem opAdd(const KvExprItem &left, const KvExprItem &right)
{
    return arithmetic(
        QStringLiteral("+"), left, right,
        [&](double l, double r) { return makeFloat(left, l + r); },
        [&](qint64 l, qint64 r) {
            return makeInt64(left, asSigned(asUnsigned(l) + asUnsigned(r)));
        },
        [&](quint64 l, quint64 r) { return makeUint64(left, l + r); });
}

KvExprItem opSubtract(const KvExprItem &left, const KvExprItem &right)
{
    return arithmetic(
        QStringLiteral("-"), left, right,
        [&](double l, double r) { return makeFloat(left, l - r); },
        [&](qint64 l, qint64 r) {
            return makeInt64(left, asSigned(asUnsigned(l) - asUnsigned(r)));
        },
        [&](quint64 l, quint64 r) { return makeUint64(left, l - r); });
}

KvExprItem opMultiply(const KvExprItem &left, const KvExprItem &right)
{
    return arithmetic(
        QStringLiteral("*"), left, right,
        [&](double l, double r) { return makeFloat(left, l * r); },
        [&](qint64 l, qint64 r) {
            return makeInt64(left, asSigned(asUnsigned(l) * asUnsigned(r)));
        },
        [&](quint64 l, quint64 r) { return makeUint64(left, l * r); });
}

// The integer quotient truncates toward zero: -7 / 2 is -3. A zero divisor changes the result to a
// FLOAT: 7 / 0 is +inf and 0 / 0 is NaN.
KvExprItem opDivide(const KvExprItem &left, const KvExprItem &right)
{
    return arithmetic(
        QStringLiteral("/"), left, right,
        [&](double l, double r) { return makeFloat(left, divideWithRemainder(l, r).first); },
        [&](qint64 l, qint64 r) {
            if (r == 0)
                return makeFloat(left, divideWithRemainder(double(l), 0).first);
            // -2^63 / -1 does not fit: the quotient wraps to -2^63, as the
            // negation does, instead of trapping.
            if (r == -1)
                return makeInt64(left, asSigned(0 - asUnsigned(l)));
            // Here r is neither 0 nor -1, so the division cannot trap.
            return makeInt64(left, l / r);
        },
        [&](quint64 l, quint64 r) {
            if (r == 0)
                return makeFloat(left, divideWithRemainder(double(l), 0).first);
            return makeUint64(left, l / r);
        });
}

// The sign follows the dividend, so -7 % 2 is -1. A zero divisor gives a FLOAT: +inf for a nonzero
// dividend, NaN for 0.
KvExprItem opModulo(const KvExprItem &left, const KvExprItem &right)
{
    return arithmetic(
        QStringLiteral("%"), left, right,
        [&](double l, double r) { return makeFloat(left, divideWithRemainder(l, r).second); },
        [&](qint64 l, qint64 r) {
            if (r == 0)
                return makeFloat(left, divideWithRemainder(double(l), 0).second);
            if (r == -1) // every remainder by -1 is 0; -2^63 % -1 would trap
                return makeInt64(left, 0);
            return makeInt64(left, l % r);
        },
        [&](quint64 l, quint64 r) {
            if (r == 0)
                return makeFloat(left, divideWithRemainder(double(l), 0).second);
            return makeUint64(left, l % r);
        });
}

// The kind comes from the operand paired with itself. The signed negation wraps, so -(-2^63) stays
// -2^63.
KvExprItem opNegate(const KvExprItem &operand)
{
    const QString name = QStringLiteral("-");
    switch (operand.arithmeticKind(operand)) {
    case FLOAT:
        return makeFloat(operand, -operand.readFloat(name));
    case UINT64:
        return makeUint64(operand, 0 - asUnsigned(operand.readInt64(name)));
    default:
        return makeInt64(operand, asSigned(0 - asUnsigned(operand.readInt64(name))));
    }
}

// The result kind follows arithmeticKind. INT64 & UINT64 is computed and typed as INT64.
KvExprItem opBitAnd(const KvExprItem &left, const KvExprItem &right)
{
    return bitwise(
        QStringLiteral("&"), left, right, [](qint64 l, qint64 r) { return l & r; },
        [](quint64 l, quint64 r) { return l & r; });
}

KvExprItem opBitOr(const KvExprItem &left, const KvExprItem &right)
{
    return bitwise(
        QStringLiteral("|"), left, right, [](qint64 l, qint64 r) { return l | r; },
        [](quint64 l, quint64 r) { return l | r; });
}

KvExprItem opBitXor(const KvExprItem &left, const KvExprItem &right)
{
    return bitwise(
        QStringLiteral("^"), left, right, [](qint64 l, qint64 r) { return l ^ r; },
        [](quint64 l, quint64 r) { return l ^ r; });
}

// A FLOAT operand is refused. For integers, ~0 gives -1 as INT64 or 2^64-1 as UINT64.
KvExprItem opBitNot(const KvExprItem &operand)
{
    const QString name = QStringLiteral("~");
    switch (operand.arithmeticKind(operand)) {
    case FLOAT:
        throw KvExprException(
            QObject::tr("Operator %1 not supported for type %2").arg(name, operand.type()->name()));
    case UINT64:
        return makeUint64(operand, ~operand.readUint64(name));
    default:
        return makeInt64(operand, ~operand.readInt64(name));
    }
}

// Bits shifted past bit 63 are lost. For INT64, 1 << 63 gives -2^63.
KvExprItem opShiftLeft(const KvExprItem &left, const KvExprItem &right)
{
    return shift(QStringLiteral("<<"), left, right,
                 [](quint64 v, unsigned n, bool) { return v << n; });
}

// Unsigned values shift logically. For signed values, -8 >> 1 works on 0xFFFFFFFFFFFFFFF8: the
// sign bit is set, so the top bit is filled and the result is -4.
KvExprItem opShiftRight(const KvExprItem &left, const KvExprItem &right)
{
    return shift(QStringLiteral(">>"), left, right, [](quint64 v, unsigned n, bool arithmetic) {
        // Arithmetic shift copies the sign bit in; spelled out on the bits.
        if (arithmetic && (v >> 63) && n > 0)
            return (v >> n) | ~(~quint64(0) >> n);
        return v >> n;
    });
}

// Both operands are always read here, so a right operand that is not a boolean throws even when
// the left one is false.
KvExprItem opLogicalAnd(const KvExprItem &left, const KvExprItem &right)
{
    const QString name = QStringLiteral("&&");
    const bool l = left.readBool(name);
    const bool r = right.readBool(name);
    return makeBool(left, l && r);
}

KvExprItem opLogicalOr(const KvExprItem &left, const KvExprItem &right)
{
    const QString name = QStringLiteral("||");
    const bool l = left.readBool(name);
    const bool r = right.readBool(name);
    return makeBool(left, l || r);
}

KvExprItem opLogicalNot(const KvExprItem &operand)
{
    return makeBool(operand, !operand.readBool(QStringLiteral("!")));
}

// Takes only the general path and calls the comparison through std::function. The right operand is
// read before the left one.
KvExprItem compareNumbers(const QString &name, const KvExprItem &left, const KvExprItem &right,
                          const std::function<bool(double, double)> &floatCompare,
                          const std::function<bool(qint64, qint64)> &int64Compare,
                          const std::function<bool(quint64, quint64)> &uint64Compare)
{
    switch (left.arithmeticKind(right)) {
    case FLOAT: {
        const double r = right.readFloat(name);
        const double l = left.readFloat(name);
        return makeBool(left, floatCompare(l, r));
    }
    case UINT64: {
        const quint64 r = right.readUint64(name);
        const quint64 l = left.readUint64(name);
        return makeBool(left, uint64Compare(l, r));
    }
    default: {
        const qint64 r = right.readInt64(name);
        const qint64 l = left.readInt64(name);
        return makeBool(left, int64Compare(l, r));
    }
    }
}

namespace {

// compareNumbers with the comparison fixed at compile time: the operators
// below run on every comparison of every expression, and building three
// std::function objects per comparison is measurable there.
template<template<typename> class Cmp>
KvExprItem compareWith(const QString &name, const KvExprItem &left, const KvExprItem &right)
{
    // Same fast path as arithmetic. With NaN, == gives false and != gives true. Text "10" against
    // UINT64 9 is compared as INT64 and gives 10 > 9.
    Number l, r;
    if (readNumber(left, &l) && readNumber(right, &r)) {
        switch (arithmeticKind(l, r)) {
        case FLOAT:
            return makeBool(left, Cmp<double>()(l.asFloat(), r.asFloat()));
        case UINT64:
            return makeBool(left, Cmp<quint64>()(l.asUint64(), r.asUint64()));
        default:
            return makeBool(left, Cmp<qint64>()(l.asInt64(), r.asInt64()));
        }
    }
    switch (left.arithmeticKind(right)) {
    case FLOAT: {
        const double r = right.readFloat(name);
        const double l = left.readFloat(name);
        return makeBool(left, Cmp<double>()(l, r));
    }
    case UINT64: {
        const quint64 r = right.readUint64(name);
        const quint64 l = left.readUint64(name);
        return makeBool(left, Cmp<quint64>()(l, r));
    }
    default: {
        const qint64 r = right.readInt64(name);
        const qint64 l = left.readInt64(name);
        return makeBool(left, Cmp<qint64>()(l, r));
    }
    }
}

} // namespace

// Each expansion defines one public operator. The standard comparator template is instantiated for
// double, quint64 and qint64 inside compareWith.
#define KV_EXPR_COMPARISON(function, text, cmp)                                                    \
    KvExprItem function(const KvExprItem &left, const KvExprItem &right)                           \
    {                                                                                              \
        return compareWith<cmp>(QStringLiteral(text), left, right);                                \
    }

// The numeric comparisons convert texts to numbers. The textual eq to ge operators below compare
// the texts themselves.
KV_EXPR_COMPARISON(opEqual, "==", std::equal_to)
KV_EXPR_COMPARISON(opNotEqual, "!=", std::not_equal_to)
KV_EXPR_COMPARISON(opLess, "<", std::less)
KV_EXPR_COMPARISON(opGreater, ">", std::greater)
KV_EXPR_COMPARISON(opLessEqual, "<=", std::less_equal)
KV_EXPR_COMPARISON(opGreaterEqual, ">=", std::greater_equal)

#undef KV_EXPR_COMPARISON

KvExprItem opStrEqual(const KvExprItem &left, const KvExprItem &right)
{
    // QString comparison uses the characters' numeric values, not a locale.
    return strCompare(QStringLiteral("eq"), left, right,
                      [](const QString &l, const QString &r) { return l == r; });
}

KvExprItem opStrNotEqual(const KvExprItem &left, const KvExprItem &right)
{
    return strCompare(QStringLiteral("ne"), left, right,
                      [](const QString &l, const QString &r) { return l != r; });
}

KvExprItem opStrLess(const KvExprItem &left, const KvExprItem &right)
{
    return strCompare(QStringLiteral("lt"), left, right,
                      [](const QString &l, const QString &r) { return l < r; });
}

KvExprItem opStrGreater(const KvExprItem &left, const KvExprItem &right)
{
    // gt, le and ge are built from < alone. For example, le is !(r < l).
    return strCompare(QStringLiteral("gt"), left, right,
                      [](const QString &l, const QString &r) { return r < l; });
}

KvExprItem opStrLessEqual(const KvExprItem &left, const KvExprItem &right)
{
    return strCompare(QStringLiteral("le"), left, right,
                      [](const QString &l, const QString &r) { return !(r < l); });
}

KvExprItem opStrGreaterEqual(const KvExprItem &left, const KvExprItem &right)
{
    return strCompare(QStringLiteral("ge"), left, right,
                      [](const QString &l, const QString &r) { return !(l < r); });
}

// Both operands are read as texts, so numbers concatenate in their text form. The result always
// has the manager's string type.
KvExprItem opConcat(const KvExprItem &left, const KvExprItem &right)
{
    const QString name = QStringLiteral(".");
    const QString l = left.readString(name);
    const QString r = right.readString(name);
    return KvExprItem(mgrOf(left).stringType(), l + r, KvExprItem::Unchecked());
}

// Both min and max share extremum. The template flag picks the comparison direction.
KvExprItem opMin(const KvExprItem &left, const KvExprItem &right)
{
    return extremum<false>(QStringLiteral("min"), left, right);
}

KvExprItem opMax(const KvExprItem &left, const KvExprItem &right)
{
    return extremum<true>(QStringLiteral("max"), left, right);
}

// The exact count is required. The message gives the expected count, the name and the actual
// count.
void checkArgumentCount(const QString &name, const std::vector<KvExprItem> &args,
                        std::size_t expected)
{
    if (args.size() != expected)
        throw KvExprException(
            QObject::tr("Expected %1 arguments for %2 but got %3")
                .arg(QString::number(expected), name, QString::number(args.size())));
}

// Failure is shown by an ERROR item, whose value's text becomes the exception message. Any other
// item is returned as converted.
KvExprItem convertArgument(const KvExprItem &arg, const KvExprType *expectedType)
{
    KvExprItem c = expectedType->convert(arg);
    if (c.isError())
        throw KvExprException(c.value().toString());
    return c;
}

// The count is checked first, so expectedTypes[i] stays in range. Arguments are converted in
// order, and the first failure throws and drops the earlier results.
std::vector<KvExprItem> convertArguments(const QString &name, const std::vector<KvExprItem> &args,
                                         const std::vector<const KvExprType *> &expectedTypes)
{
    checkArgumentCount(name, args, expectedTypes.size());
    std::vector<KvExprItem> converted;
    converted.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        converted.push_back(convertArgument(args[i], expectedTypes[i]));
    return converted;
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
