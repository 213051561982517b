// A die's interrupt layout comes from the device-support library: whatever
// it holds, reading it gives the interrupt lines or a positioned failure,
// never a crash. The same bytes packed into a data-file container read the
// same.
#include "config_toolkit/zuv_arch/KvInterruptsReader.h"

#include "KvFuzzDataFile.h"
#include "tests/common/KvLocationText.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::zuv_arch;

namespace {

// The whole layout as text, and a check of what every layout must hold.
QString dump(const KvHwInterrupts &layout)
{
    QStringList out;
    for (const auto &entry : layout.interrupts) {
        const KvHwLocationName &s = entry.second.location;
        if (s.block.isEmpty() || s.signal.isEmpty())
            abort();
        out << QStringLiteral("%1:%2:%3")
                   .arg(entry.first)
                   .arg(kvtest::locationText(s))
                   .arg(entry.second.deepSleep);
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("interrupts.kvdata"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::readPlainAndPacked(data, size, devicedb::readInterrupts,
                               [](const auto &record) { return dump(record); });
    return 0;
}
