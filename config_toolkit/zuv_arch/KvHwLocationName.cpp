#include "KvHwLocationName.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <cstdint>
#include <tuple>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

namespace {

void combine(std::uint64_t &h, std::uint64_t k)
{
    const std::uint64_t m = 0xc6a4a7935bd1e995ULL;
    k *= m;
    k ^= k >> 47;
    k *= m;
    h ^= k;
    h *= m;
    h += 0xe6546b64ULL;
}

// Signed fields enter sign-extended, as the combining function receives them.
std::uint64_t widened(int value) { return std::uint64_t(std::int64_t(value)); }

} // namespace

KvHwLocationName::KvHwLocationName(const QString &block, int inst, const QString &signal, int wire,
                                   int connectionIndex)
    : block(block), inst(inst), signal(signal), wire(wire), connectionIndex(connectionIndex)
{ }

bool operator<(const KvHwLocationName &a, const KvHwLocationName &b)
{
    return std::tie(a.block, a.inst, a.signal, a.wire, a.connectionIndex)
        < std::tie(b.block, b.inst, b.signal, b.wire, b.connectionIndex);
}

bool operator==(const KvHwLocationName &a, const KvHwLocationName &b)
{
    return a.block == b.block && a.inst == b.inst && a.signal == b.signal && a.wire == b.wire
        && a.connectionIndex == b.connectionIndex;
}

uint qHash(const KvHwLocationName &name, uint seed)
{
    std::uint64_t h = 0;
    combine(h, std::uint64_t(seed));
    combine(h, std::uint64_t(::qHash(name.block, 0)));
    combine(h, widened(name.inst));
    combine(h, std::uint64_t(::qHash(name.signal, 0)));
    combine(h, widened(name.wire));
    combine(h, widened(name.connectionIndex));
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
    if (!indexText.isEmpty())
        connectionIndex = indexText.toInt(&indexOk, 10);
    bool wireOk = false;
    const int wire = attributes.value(QLatin1String("wire")).toInt(&wireOk, 10);
    const QString signal = attributes.value(QLatin1String("signal")).toString();
    bool instOk = false;
    const int inst = attributes.value(QLatin1String("inst")).toInt(&instOk, 10);
    const QString block = attributes.value(QLatin1String("block")).toString();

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
