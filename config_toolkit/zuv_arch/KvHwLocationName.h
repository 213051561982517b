#pragma once

#include <QString>

class QXmlStreamAttributes;
class QXmlStreamReader;

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// One signal of one hardware block, as the device-data files name it with
// the attributes "block", "inst", "signal", "wire" and "connectionIndex".
struct KvHwLocationName
{
    QString block;
    int inst = 0;
    QString signal;
    int wire = 0;
    int connectionIndex = -1;

    KvHwLocationName() = default;
    KvHwLocationName(const QString &block, int inst, const QString &signal, int wire,
                     int connectionIndex = -1);

    // "block[inst].signal[wire]", as pin tooltips show it.
    QString toString() const;
    // toString(), then ":connectionIndex" when there is a connection index.
    QString toStringWithPin() const;
};

// Field by field: block, inst, signal, wire, connectionIndex.
bool operator<(const KvHwLocationName &a, const KvHwLocationName &b);
bool operator==(const KvHwLocationName &a, const KvHwLocationName &b);
inline bool operator!=(const KvHwLocationName &a, const KvHwLocationName &b) { return !(a == b); }

// The 64-bit combining step over the seed and the five fields, truncated to
// 32 bits. The step is written out here rather than taken from Boost, whose
// hash_combine changed between versions: hashes must not move with it.
uint qHash(const KvHwLocationName &name, uint seed = 0);

} // namespace zuv_arch

namespace devicedb {

// The signal attributes of the reader's current element (`attributes` are
// that element's). An empty block or signal, an inst or wire that is not a
// decimal number, or a present connectionIndex that is not one raises
// "Expected signal attributes" on the reader; the record is returned either
// way. The caller skips the element's content.
zuv_arch::KvHwLocationName readSignalAttributes(QXmlStreamReader &reader,
                                                const QXmlStreamAttributes &attributes);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
