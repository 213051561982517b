/*
 * Expression context with one function, getPadDisplayName(port, pin), which asks the device's pin
 * package for a pad's display name. Both arguments are converted to int64 first. A missing pin
 * package gives an error. A port or pin outside the int range gives an empty string. No
 * identifiers are answered.
 */
#include "KvExprContextPinPackage.h"

#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/expressions/KvExprOperators.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>

#include <limits>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

using expressions::KvExprItem;
using expressions::KvExprTypeMgr;

namespace {

// True when the value can be held in an int: 2147483647 passes, while 2147483648 fails.
bool fitsInt(qint64 value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

KvExprContextPinPackage::KvExprContextPinPackage(const devicedb::KvPinPackage *pinPackage)
    : m_pinPackage(pinPackage)
{ }

KvExprContextPinPackage::~KvExprContextPinPackage() = default;

std::optional<KvExprItem> KvExprContextPinPackage::lookupIdentifier(const KvExprTypeMgr &,
                                                                    const QString &)
{
    return std::nullopt;
}

std::optional<KvExprItem> KvExprContextPinPackage::callFunction(const KvExprTypeMgr &typeMgr,
                                                                const QString &name,
                                                                const std::vector<KvExprItem> &args)
{
    // Any other function name is left unanswered.
    if (name != QLatin1String("getPadDisplayName"))
        return std::nullopt;
    const std::vector<KvExprItem> converted =
        expressions::convertArguments(name, args, { typeMgr.int64Type(), typeMgr.int64Type() });
    // The arguments are converted before this check, so a missing pin package is reported only for
    // the function this context offers.
    if (!m_pinPackage)
        return typeMgr.makeError(
            QCoreApplication::translate("KvExprContextPinPackage",
                                        "%1: The device's pin package is not available")
                .arg(name));
    const qint64 port = converted[0].value().toLongLong();
    const qint64 pin = converted[1].value().toLongLong();
    // A number past the int range names no port pin; cut to 32 bits it
    // would name another one.
    QString text;
    // When either value is out of range, text stays empty and the call returns "" rather than an
    // error.
    if (fitsInt(port) && fitsInt(pin))
        text = m_pinPackage->padDisplayName(int(port), int(pin));
    // The result is always string-typed, whether or not a name was found.
    return KvExprItem(typeMgr.stringType(), QVariant(text), KvExprItem::Unchecked());
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
