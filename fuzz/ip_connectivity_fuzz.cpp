// An IP block's connectivity file comes from the device-support library:
// whatever it holds, reading it gives the description or a failure (a
// positioned XML error, or one of the description's own messages), never a
// crash. The same bytes packed into a data-file container read the same.
#include "config_toolkit/zuv_arch/KvIpConnectivityReader.h"

#include "KvFuzzDataFile.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::zuv_orvo;

namespace {

// Aborts on a false condition, so libFuzzer records the input as a crash and keeps it.
void check(bool condition)
{
    if (!condition)
        abort();
}

// The accepted integer ranges are 0..1 for signal types, 0..2 for directions and 0..4 for register
// controls; anything outside them fails check in the dumps below.
bool known(fitter::fitlib::KvFitSignalType t) { return int(t) >= 0 && int(t) <= 1; }
bool known(fitter::fitlib::KvFitDirection d) { return int(d) >= 0 && int(d) <= 2; }
bool known(fitter::fitlib::KvFitRegisterControl c) { return int(c) >= 0 && int(c) <= 4; }

// One "r" line per register, with the control written as its integer after it is checked to be in
// range.
QString dump(const KvIpRegister &r)
{
    check(known(r.control));
    return QStringLiteral("r %1,%2,%3").arg(r.name, r.mask).arg(int(r.control));
}

// The whole description as text, and a check of what every description must
// hold: known enum values, and the defaults of empty texts applied.
QString dump(const KvIpConnectivity &ip)
{
    QStringList out;
    // The first entry joins the description's header fields with commas, before the per-item
    // lines.
    out << QStringList { ip.type, ip.displayName, ip.displayPath, ip.juxName,
                         QString::number(ip.juxVersion) }
               .join(QLatin1Char(','));
    for (const auto &r : ip.registers)
        out << dump(r);
    for (const auto &p : ip.ports) {
        // An empty display name is accepted only when the name is empty too, so a named port must
        // come back with its display name filled in.
        check(known(p.type) && known(p.direction)
              && (!p.displayName.isEmpty() || p.name.isEmpty()));
        out << QStringLiteral("p %1,%2,%3,%4,%5,%6")
                   .arg(p.name, p.displayName, p.width)
                   .arg(int(p.direction))
                   .arg(int(p.type))
                   .arg(p.routable);
    }
    for (const auto &w : ip.wires)
        out << QStringLiteral("w %1,%2").arg(w.name, w.width);
    for (const auto &m : ip.muxes) {
        check(known(m.type));
        out << QStringLiteral("m %1,%2,%3,%4,%5,%6")
                   .arg(m.name, m.count, m.capacity)
                   .arg(int(m.type))
                   .arg(m.bidirectional)
                   .arg(m.physical);
        for (const auto &i : m.inputs) {
            // Every mux input must carry a count.
            check(!i.count.isEmpty());
            out << QStringLiteral("i %1,%2,%3,%4").arg(i.name, i.count, i.wire, i.value);
        }
        for (const auto &o : m.outputs) {
            // Outputs must carry both a count and a generateCode text.
            check(!o.count.isEmpty() && !o.generateCode.isEmpty());
            out << QStringList { o.name,  o.count, o.wire,   o.register_,
                                 o.shift, o.mask,  o.define, o.generateCode }
                       .join(QLatin1Char(','));
        }
    }
    for (const auto &s : ip.switches) {
        check(known(s.type));
        out << QStringLiteral("s %1,%2,%3,%4")
                   .arg(s.name, s.inputWire, s.outputWire)
                   .arg(int(s.type));
        for (const auto &r : s.registers)
            out << dump(r);
    }
    for (const auto &b : ip.blocks) {
        out << QStringLiteral("b %1,%2,%3,%4").arg(b.type, b.displayName, b.displayPath, b.count);
        for (const auto &t : b.terms) {
            check(known(t.type) && known(t.direction)
                  && (!t.displayName.isEmpty() || t.name.isEmpty()));
            out << QStringLiteral("t %1,%2,%3,%4,%5")
                       .arg(t.name, t.displayName, t.wire)
                       .arg(int(t.direction))
                       .arg(int(t.type));
        }
        // The dependent blocks are appended as separate entries after the block's terms.
        out << b.dependentBlocks;
    }
    for (const auto &i : ip.includes) {
        out << QStringLiteral("n %1,%2,%3,%4")
                   .arg(i.refName)
                   .arg(i.refVer)
                   .arg(i.subBlock)
                   .arg(i.count);
        // Sorting the wire names fixes the line order, so two reads of the same bytes give the
        // same text whatever order keys() returns.
        QStringList wires = i.connections.keys();
        std::sort(wires.begin(), wires.end());
        for (const auto &w : wires) {
            // Each connection's second text must be non-empty.
            check(!i.connections.value(w).second.isEmpty());
            out << w + QLatin1Char('>') + i.connections.value(w).first + QLatin1Char(',')
                    + i.connections.value(w).second;
        }
    }
    return out.join(QLatin1Char('|'));
}

// XML errors carry the path and a position; the description's own errors
// are one of its messages alone.
QString failure(const KvError &error, const QString &path)
{
    // The leading texts of the messages the description raises itself; such a message carries no
    // path.
    static const char *const own[] = { "Unrecognized element ", "Unsupported version ",
                                       "Unrecognized signal type ", "Unrecognized direction ",
                                       "Unrecognized register control type " };
    // Every failure, XML or the description's own, must use code -1.
    check(error.code == -1);
    const QString message = error.message();
    // An XML failure starts with the path followed by '(' and its position; a container that fails
    // to unpack gives exactly this one message.
    bool ok = message.startsWith(path + QLatin1Char('('))
        || message == path + QStringLiteral(": File failed to decompress.");
    for (const char *prefix : own)
        ok = ok || message.startsWith(QLatin1String(prefix));
    check(ok);
    // Failures become text too, so the plain and packed reads can be compared whether they succeed
    // or fail.
    return QStringLiteral("error ") + message;
}

QString outcome(const QString &path)
{
    const auto r = devicedb::readIpConnectivity(path, false);
    if (!r.hasValue())
        return failure(r.error(), path);
    // A successful read must hold a non-null description.
    check(r.value() != nullptr);
    return dump(*r.value());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("ip_connectivity.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Both the plain bytes and the same bytes packed into a data-file container go through
    // outcome, and per the file's description they must read the same.
    kvfuzz::readPlainAndPacked(data, size, outcome);
    return 0;
}
