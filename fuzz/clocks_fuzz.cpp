// A die's clock layout comes from the device-support library: whatever it
// holds, reading it gives the clock tree or a positioned failure, never a
// crash. The same bytes packed into a data-file container read the same.
#include "config_toolkit/zuv_arch/KvClocksReader.h"

#include "KvFuzzDataFile.h"
#include "tests/common/KvLocationText.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::zuv_arch;

namespace {

QString dump(const KvHwLocationName &s)
{
    if (s.block.isEmpty() || s.signal.isEmpty())
        abort();
    return kvtest::locationText(s);
}

// The whole layout as text, and a check of what every layout must hold.
QString dump(const KvHwClocks &clocks)
{
    QStringList out;
    for (const auto &root : clocks.roots) {
        const KvHwLocationName &key = root.first;
        if (key.block != QLatin1String("vekt") || key.inst != 0 || key.connectionIndex != -1)
            abort();
        out << QStringLiteral("root %1[%2]").arg(key.signal).arg(key.wire);
        for (const auto &connection : root.second)
            out << dump(connection);
    }
    for (const auto &type : clocks.peri.dividers)
        out << QStringLiteral("divider %1 %2 %3")
                   .arg(type.intSize)
                   .arg(type.fractSize)
                   .arg(type.count);
    for (const auto &output : clocks.peri.outputs)
        out << QStringLiteral("output %1 ").arg(output.first) + dump(output.second);
    return out.join(QLatin1Char('|'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("clocks.kvdata"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::readPlainAndPacked(data, size, devicedb::readClocks,
                               [](const auto &record) { return dump(record); });
    return 0;
}
