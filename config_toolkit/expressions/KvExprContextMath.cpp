#include "KvExprContextMath.h"

#include "KvExprException.h"
#include "KvExprOperators.h"
#include "KvExprTypeMgr.h"

#include <QObject>

#include <cmath>

namespace orvo {
namespace config_toolkit {
namespace expressions {

namespace {

using UnaryMath = double (*)(double);

struct UnaryEntry
{
    QLatin1String name;
    UnaryMath function;
};

// The one-argument functions. A small constant table, searched in order: the
// names are short and differ early, which beats hashing the name on every call.
const UnaryEntry *findUnary(const QString &name)
{
    static const UnaryEntry table[] = {
        { QLatin1String("sqrt"), [](double x) { return std::sqrt(x); } },
        { QLatin1String("ceil"), [](double x) { return std::ceil(x); } },
        { QLatin1String("floor"), [](double x) { return std::floor(x); } },
        { QLatin1String("abs"), [](double x) { return std::fabs(x); } },
        { QLatin1String("exp"), [](double x) { return std::exp(x); } },
        { QLatin1String("log"), [](double x) { return std::log(x); } },
        { QLatin1String("log10"), [](double x) { return std::log10(x); } },
    };
    for (const UnaryEntry &entry : table) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

} // namespace

std::optional<KvExprItem> KvExprContextMath::lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                                              const QString &name)
{
    if (name == QLatin1String("PI"))
        return KvExprItem(typeMgr.floatType(), 3.141592653589793, KvExprItem::Unchecked());
    if (name == QLatin1String("E"))
        return KvExprItem(typeMgr.floatType(), 2.718281828459045, KvExprItem::Unchecked());
    return std::nullopt;
}

std::optional<KvExprItem> KvExprContextMath::callFunction(const KvExprTypeMgr &typeMgr,
                                                          const QString &name,
                                                          const std::vector<KvExprItem> &args)
{
    if (const UnaryEntry *unary = findUnary(name)) {
        const auto converted = convertArguments(name, args, { typeMgr.floatType() });
        return KvExprItem(typeMgr.floatType(), unary->function(converted[0].value().toDouble()),
                          KvExprItem::Unchecked());
    }
    if (name == QLatin1String("pow")) {
        const auto converted =
            convertArguments(name, args, { typeMgr.floatType(), typeMgr.floatType() });
        return KvExprItem(
            typeMgr.floatType(),
            std::pow(converted[0].value().toDouble(), converted[1].value().toDouble()));
    }
    if (name == QLatin1String("min") || name == QLatin1String("max")) {
        if (args.size() != 2)
            throw KvExprException(QObject::tr("Function \"%1\" requires 2 arguments").arg(name));
        return name == QLatin1String("min") ? opMin(args[0], args[1]) : opMax(args[0], args[1]);
    }
    if (name == QLatin1String("toHex")) {
        const auto converted = convertArguments(name, args, { typeMgr.uint64Type() });
        // Only the low 32 bits are written (as QVariant::toUInt keeps them).
        const uint low = uint(converted[0].value().toULongLong() & 0xffffffffu);
        // "0x%1" filled by concatenation: the same text without parsing the
        // pattern on every call.
        return KvExprItem(typeMgr.stringType(),
                          QLatin1String("0x") + QString::number(low, 16).toUpper(),
                          KvExprItem::Unchecked());
    }
    return std::nullopt;
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
