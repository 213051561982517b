/*
 * Expression context with one function, getDeviceAttr(name). A fixed alias table maps the names
 * that expressions use to attribute keys of the device record. Only aliased names are accepted:
 * any other name is an error, even one the record itself holds as a key. A known name with no
 * record, or with no such attribute, yields an empty string, not an error. No identifiers are
 * answered.
 */
#include "KvExprContextMpnCharacteristics.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>
#include <QHash>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

using expressions::KvExprItem;
using expressions::KvExprTypeMgr;

namespace {

// All messages of this context share the "KvExprContextMpnCharacteristics" translation group.
QString trMpnContext(const char *text)
{
    return QCoreApplication::translate("KvExprContextMpnCharacteristics", text);
}

// The names expressions use, to the attribute that holds the value. Only
// these are offered: the attribute table holds much that templates must
// not come to depend on.
const QHash<QString, QString> &attributeAliases()
{
    // A function-local static: the table is built once, on first use, and then shared by every
    // context.
    static const QHash<QString, QString> aliases {
        { QStringLiteral("CPU_MAX_MHZ"), QStringLiteral("Speed_MHz") },
        { QStringLiteral("POWER_MODES"), QStringLiteral("Power_Modes") },
    };
    return aliases;
}

} // namespace

KvExprContextMpnCharacteristics::KvExprContextMpnCharacteristics(const QString &deviceId,
                                                                 const QString &mpn,
                                                                 const devicedb::KvDcDevice *device)
    : m_deviceId(deviceId), m_mpn(mpn), m_device(device)
{ }

KvExprContextMpnCharacteristics::~KvExprContextMpnCharacteristics() = default;

std::optional<KvExprItem> KvExprContextMpnCharacteristics::lookupIdentifier(const KvExprTypeMgr &,
                                                                            const QString &)
{
    return std::nullopt;
}

std::optional<KvExprItem>
KvExprContextMpnCharacteristics::callFunction(const KvExprTypeMgr &typeMgr, const QString &name,
                                              const std::vector<KvExprItem> &args)
{
    if (name == QLatin1String("getDeviceAttr"))
        return getDeviceAttr(typeMgr, name, args);
    return std::nullopt;
}

KvExprItem KvExprContextMpnCharacteristics::getDeviceAttr(const KvExprTypeMgr &typeMgr,
                                                          const QString &name,
                                                          const std::vector<KvExprItem> &args) const
{
    // Exactly one argument is allowed; any other count gives an error that states the count.
    if (args.size() != 1)
        return typeMgr.makeError(trMpnContext("%1: Expected 1 argument but got %2")
                                     .arg(name, QString::number(args.size())));
    const KvExprItem text = args[0].asString();
    if (text.isError())
        return text;
    const QString key = text.value().toString();
    // The lookup uses the expression name, not the attribute key: "CPU_MAX_MHZ" reads "Speed_MHz",
    // while "Speed_MHz" itself is rejected.
    const auto alias = attributeAliases().constFind(key);
    if (alias == attributeAliases().constEnd())
        return typeMgr.makeError(trMpnContext("%1: Attribute not found: %2").arg(name, key));
    QString value;
    // A null record, or a missing attribute, leaves value empty.
    if (m_device) {
        const auto found = m_device->attributes.find(alias.value());
        if (found != m_device->attributes.end())
            value = found->second;
    }
    // The result is always string-typed, even when the attribute holds a number such as a speed.
    return KvExprItem(typeMgr.stringType(), QVariant(value), KvExprItem::Unchecked());
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
