// A die's digital-interconnect layout comes from the device-support library:
// whatever it holds, reading it gives a layout or a positioned failure, never
// a crash. The same bytes packed into a data-file container read the same.
#include "config_toolkit/zuv_arch/KvWoxLayoutReader.h"

#include "KvFuzzDataFile.h"
#include "tests/common/KvLocationText.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;
using zuv_arch::KvHwWox;

namespace {

// The whole layout as text, and a check of what every layout must hold.
QString dump(const zuv_arch::KvHwZafArray &layout)
{
    QStringList out;
    for (const auto &entry : layout.woxs) {
        if (entry.first != entry.second.number)
            abort();
        out << QString::number(entry.first);
        for (const auto &terminal : entry.second.connections) {
            if (terminal.second.empty() || terminal.first.first < KvHwWox::IN_P
                || terminal.first.first > KvHwWox::PORT_IF)
                abort();
            out << QStringLiteral("%1:%2")
                       .arg(int(terminal.first.first))
                       .arg(terminal.first.second);
            for (const auto &s : terminal.second) {
                if (s.block.isEmpty() || s.signal.isEmpty())
                    abort();
                out << kvtest::locationText(s);
            }
        }
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("woxs.kvdata"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::readPlainAndPacked(data, size, devicedb::readWoxLayout,
                               [](const auto &record) { return dump(record); });
    return 0;
}
