// A die's analog-mux bus file comes from the device-support library: whatever
// it holds, reading it gives a bus or a positioned failure, never a crash.
// The same bytes packed into a data-file container read the same.
#include "config_toolkit/zuv_arch/KvAmuxBusReader.h"

#include "KvFuzzDataFile.h"
#include "tests/common/KvLocationText.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

namespace {

// The whole bus as text, and a check of what every bus read must hold:
// complete signal attributes on every connection.
QString dump(const zuv_arch::KvHwAmuxBus &bus)
{
    QStringList out;
    for (const auto &segment : bus.segments) {
        out << segment.name << QString::number(int(segment.bus)) << segment.define;
        for (const auto &pad : segment.pads)
            out << QStringLiteral("%1=%2").arg(pad.first).arg(pad.second);
        for (const auto &c : segment.connections) {
            if (c.second.block.isEmpty() || c.second.signal.isEmpty())
                abort();
            out << QStringLiteral("%1=%2").arg(c.first, kvtest::locationText(c.second));
        }
    }
    for (const auto &s : bus.switches) {
        out << QString::number(s.number) << s.registerName << s.leftA << s.leftAMask << s.leftB
            << s.leftBMask << s.rightA << s.rightAMask << s.rightB << s.rightBMask;
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("amuxbus.kvdata"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::readPlainAndPacked(data, size, devicedb::readAmuxBus,
                               [](const auto &record) { return dump(record); });
    return 0;
}
