// A die's trigger layout comes from the device-support library: whatever it
// holds, reading it gives the groups or a positioned failure, never a crash.
// The same bytes packed into a data-file container read the same.
#include "config_toolkit/zuv_arch/KvTriggersReader.h"

#include "KvFuzzDataFile.h"
#include "tests/common/KvLocationText.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::zuv_arch;

namespace {

QString dump(const KvHwTriggerTerminal &t)
{
    const KvHwLocationName &s = t.signalAttributes;
    if (s.block.isEmpty() || s.signal.isEmpty() || int(t.triggerOn) < 0 || int(t.triggerOn) > 2)
        abort();
    return QStringLiteral("%1:%2:%3:%4")
        .arg(t.number)
        .arg(kvtest::locationText(s))
        .arg(int(t.triggerOn))
        .arg(t.define);
}

// The whole layout as text, and a check of what every layout must hold.
QString dump(const KvHwTriggers &layout)
{
    QStringList out;
    for (const auto &g : layout.groups) {
        if (int(g.type) < 0 || int(g.type) > 2)
            abort();
        out << QStringLiteral("%1 %2[%3]").arg(int(g.type)).arg(g.name).arg(g.number);
        for (const auto &input : g.inputs)
            out << dump(input);
        for (const auto &targets : g.outputs) {
            out << QStringLiteral("output");
            for (const auto &target : targets) {
                if (target.number != targets.front().number)
                    abort();
                out << dump(target);
            }
        }
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("triggers.kvdata"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::readPlainAndPacked(data, size, devicedb::readTriggers,
                               [](const auto &record) { return dump(record); });
    return 0;
}
