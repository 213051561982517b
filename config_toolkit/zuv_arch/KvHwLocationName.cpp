/*
 * Gives KvHwLocationName its text forms, ordering, equality and hash, all over the same five
 * fields: block, instance, signal, wire and connection index. Sharing those fields keeps map keys,
 * hash keys and messages consistent. It also reads those fields from an XML element's attributes,
 * raising a reader error when a required one is missing or not a number.
 */
#include "KvHwLocationName.h"

#include "config_toolkit/KvHashCombine.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <tuple>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

KvHwLocationName::KvHwLocationName(const QString &block, int inst, const QString &signal, int wire,
                                   int connectionIndex)
    : block(block), inst(inst), signal(signal), wire(wire), connectionIndex(connectionIndex)
{ }

QString KvHwLocationName::toString() const
{
    // Joined rather than filled in by chained arg(): a block name holding
    // "%2" must not take the instance number.
    return block + QLatin1Char('[') + QString::number(inst) + QLatin1String("].") + signal
        + QLatin1Char('[') + QString::number(wire) + QLatin1Char(']');
}

QString KvHwLocationName::toStringWithPin() const
{
    // -1 means there is no connection index; otherwise an index such as 3 appends ":3".
    if (connectionIndex == -1)
        return toString();
    return toString() + QStringLiteral(":%1").arg(connectionIndex);
}

bool operator<(const KvHwLocationName &a, const KvHwLocationName &b)
{
    // Compares lexicographically over the fields in this order; the first field that differs
    // decides.
    return std::tie(a.block, a.inst, a.signal, a.wire, a.connectionIndex)
        < std::tie(b.block, b.inst, b.signal, b.wire, b.connectionIndex);
}

bool operator==(const KvHwLocationName &a, const KvHwLocationName &b)
{
    // Uses exactly the fields of operator<, so two equal names never order before each other.
    return a.block == b.block && a.inst == b.inst && a.signal == b.signal && a.wire == b.wire
        && a.connectionIndex == b.connectionIndex;
}

uint qHash(const KvHwLocationName &name, uint seed)
{
    std::uint64_t h = 0;
    // The seed and each field are mixed in a fixed order. The fields are the ones operator==
    // compares, so equal names hash equally.
    hashCombine(h, std::uint64_t(seed));
    hashCombine(h, std::uint64_t(::qHash(name.block, 0)));
    hashCombine(h, hashWidened(name.inst));
    hashCombine(h, std::uint64_t(::qHash(name.signal, 0)));
    hashCombine(h, hashWidened(name.wire));
    hashCombine(h, hashWidened(name.connectionIndex));
    // Only the low 32 bits are kept for Qt's uint hash.
    return uint(h & 0xffffffffULL);
}

} // namespace zuv_arch

namespace devicedb {

zuv_arch::KvHwLocationName readSignalAttributes(QXmlStreamReader &reader,
                                                const QXmlStreamAttributes &attributes)
{
    bool indexOk = true;
    int connectionIndex = -1;
    const QStringRef indexText = attributes.value(QLatin1String("connectionIndex"));
    // connectionIndex is optional: when absent or empty it stays -1 and counts as valid; when
    // present it must be a decimal number.
    if (!indexText.isEmpty())
        connectionIndex = indexText.toInt(&indexOk, 10);
    bool wireOk = false;
    const int wire = attributes.value(QLatin1String("wire")).toInt(&wireOk, 10);
    const QString signal = attributes.value(QLatin1String("signal")).toString();
    bool instOk = false;
    const int inst = attributes.value(QLatin1String("inst")).toInt(&instOk, 10);
    const QString block = attributes.value(QLatin1String("block")).toString();

    // Built before the check so the caller always gets a name. A failed number reads as 0:
    // inst="x" gives instance 0 along with the error.
    const zuv_arch::KvHwLocationName name(block, inst, signal, wire, connectionIndex);
    if (block.isEmpty() || !instOk || !wireOk || signal.isEmpty() || !indexOk) {
        reader.raiseError(
            QCoreApplication::translate("KvHwLocationName", "Expected signal attributes"));
    }
    return name;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
