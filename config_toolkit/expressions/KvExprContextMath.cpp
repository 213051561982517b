/*
 * Supplies the constants PI and E and the numeric functions to evaluation. lookupIdentifier
 * answers the two constant names. callFunction answers the one-argument math functions, pow, min,
 * max and toHex. Both return nullopt for any other name, which lets the caller ask another
 * context. findUnary resolves a one-argument name to a function pointer before any argument is
 * read, and arguments are converted to FLOAT, or to UINT64 for toHex, before use.
 */
#include "KvExprContextMath.h"

#include "KvExprException.h"
#include "KvExprInline.h"
#include "KvExprOperators.h"
#include "KvExprTypeMgr.h"

#include <QObject>

#include <cmath>

namespace orvo {
namespace config_toolkit {
namespace expressions {

namespace {

using UnaryMath = double (*)(double);

// The one-argument functions, found by comparing the name inline: every call
// of every cached expression asks the built-in contexts, mostly for names
// they do not own.
UnaryMath findUnary(const QString &name)
{
    // Switching on the length first means most names this context does not own fail on one integer
    // test before any character is read; for example "toLower" (7 units) goes straight to default.
    switch (name.size()) {
    case 3:
        if (inl::equalsAscii(name, "abs"))
            return [](double x) { return std::fabs(x); };
        if (inl::equalsAscii(name, "exp"))
            return [](double x) { return std::exp(x); };
        if (inl::equalsAscii(name, "log"))
            return [](double x) { return std::log(x); };
        break;
    case 4:
        if (inl::equalsAscii(name, "sqrt"))
            return [](double x) { return std::sqrt(x); };
        if (inl::equalsAscii(name, "ceil"))
            return [](double x) { return std::ceil(x); };
        break;
    case 5:
        if (inl::equalsAscii(name, "floor"))
            return [](double x) { return std::floor(x); };
        if (inl::equalsAscii(name, "log10"))
            return [](double x) { return std::log10(x); };
        break;
    default:
        break;
    }
    // A null pointer tells callFunction that the name is not a one-argument function here, so it
    // goes on to test pow, min, max and toHex.
    return nullptr;
}

// "0x" and the upper-case hexadecimal digits of the value, no leading zeros:
// the text of QLatin1String("0x") + QString::number(value, 16).toUpper(),
// made in one allocation.
QString hexText(uint value)
{
    // Room for "0x" plus two hexadecimal digits per byte of uint, filled from the end backwards,
    // so no reversal is needed.
    char digits[2 + 2 * sizeof(uint)];
    int start = int(sizeof digits);
    // The do-while writes at least one digit, so 0 gives "0x0". For 255 it writes 'F' twice and
    // then "x" and "0", giving "0xFF".
    do {
        digits[--start] = "0123456789ABCDEF"[value & 0xf];
        value >>= 4;
    } while (value);
    digits[--start] = 'x';
    digits[--start] = '0';
    return QString::fromLatin1(digits + start, int(sizeof digits) - start);
}

} // namespace

std::optional<KvExprItem> KvExprContextMath::lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                                              const QString &name)
{
    if (inl::equalsAscii(name, "PI"))
        return KvExprItem(typeMgr.floatType(), 3.141592653589793, KvExprItem::Unchecked());
    if (inl::equalsAscii(name, "E"))
        return KvExprItem(typeMgr.floatType(), 2.718281828459045, KvExprItem::Unchecked());
    return std::nullopt;
}

std::optional<KvExprItem> KvExprContextMath::callFunction(const KvExprTypeMgr &typeMgr,
                                                          const QString &name,
                                                          const std::vector<KvExprItem> &args)
{
    // The name is matched before the count is checked, so a known name with the wrong number of
    // arguments throws instead of returning nullopt.
    if (const UnaryMath unary = findUnary(name)) {
        checkArgumentCount(name, args, 1);
        const KvExprItem x = convertArgument(args[0], typeMgr.floatType());
        return KvExprItem(typeMgr.floatType(), unary(x.value().toDouble()),
                          KvExprItem::Unchecked());
    }
    if (inl::equalsAscii(name, "pow")) {
        checkArgumentCount(name, args, 2);
        const KvExprItem x = convertArgument(args[0], typeMgr.floatType());
        const KvExprItem y = convertArgument(args[1], typeMgr.floatType());
        // Unlike the other results, this one is built without Unchecked, so the float type's
        // accepts test runs on the pow result (see the KvExprItem constructor).
        return KvExprItem(typeMgr.floatType(),
                          std::pow(x.value().toDouble(), y.value().toDouble()));
    }
    const bool isMin = inl::equalsAscii(name, "min");
    if (isMin || inl::equalsAscii(name, "max")) {
        // min and max use their own message rather than checkArgumentCount, and they pass the
        // arguments unconverted, leaving the result kind to opMin and opMax.
        if (args.size() != 2)
            throw KvExprException(QObject::tr("Function \"%1\" requires 2 arguments").arg(name));
        return isMin ? opMin(args[0], args[1]) : opMax(args[0], args[1]);
    }
    if (inl::equalsAscii(name, "toHex")) {
        checkArgumentCount(name, args, 1);
        const KvExprItem x = convertArgument(args[0], typeMgr.uint64Type());
        // Only the low 32 bits are written (as QVariant::toUInt keeps them).
        return KvExprItem(typeMgr.stringType(),
                          hexText(uint(x.value().toULongLong() & 0xffffffffu)),
                          KvExprItem::Unchecked());
    }
    return std::nullopt;
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
