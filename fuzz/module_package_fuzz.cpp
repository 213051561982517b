// A module's package file comes from the device-support library: whatever it
// holds, reading it gives the package, a positioned XML failure or one of
// the file's own messages, never a crash. The same bytes packed into a
// data-file container read the same.
#include "config_toolkit/zuv_arch/KvModulePackageReader.h"

#include "KvFuzzDataFile.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::zuv_arch;
using namespace orvo::config_toolkit::zuv_orvo;

namespace {

QString joined(const std::vector<QString> &texts)
{
    return QStringList(texts.begin(), texts.end()).join(QLatin1Char(','));
}

// The whole package as text in an order of its own (the maps have none),
// and a check of what every package must hold.
QString dump(const KvHwModulePinPackage &m)
{
    if (!KvHwPinPackage::layoutTypeMetaEnum().valueToKey(m.layout))
        abort();
    QStringList out;
    out << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(m.name, m.innerPackage)
               .arg(m.layout)
               .arg(m.x)
               .arg(m.y);
    QStringList positions = m.externalPins.keys();
    positions.sort();
    for (const QString &position : positions) {
        const KvHwModuleExternalPin &pin = m.externalPins.value(position);
        if (pin.position != position || pin.label != position || !pin.pads.empty()
            || !KvHwPad::padTypeMetaEnum().valueToKey(pin.moduleConnection)
            || (!pin.hasModuleConnection && pin.moduleConnection != KvHwPad::GND))
            abort();
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(position, pin.name, joined(pin.innerPins))
                   .arg(pin.hasModuleConnection ? pin.moduleConnection : -1);
    }
    std::vector<KvHwLocationName> keys(m.internalPins.keyBegin(), m.internalPins.keyEnd());
    std::sort(keys.begin(), keys.end());
    for (const KvHwLocationName &s : keys) {
        if (s.block.isEmpty() || s.signal.isEmpty())
            abort();
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(s.block)
                   .arg(s.inst)
                   .arg(s.signal)
                   .arg(s.wire)
                   .arg(s.connectionIndex)
                   .arg(joined(m.internalPins.value(s)));
    }
    return out.join(QLatin1Char('|'));
}

// This reader's own errors stand alone (no path in front); every failure
// has code -1.
QString outcome(const QString &path)
{
    const auto r = devicedb::readModulePackage(path, false);
    if (!r.hasValue()) {
        if (r.error().code != -1)
            abort();
        return QStringLiteral("error ") + r.error().message();
    }
    if (!r.value())
        abort();
    return dump(*r.value());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("module.kvdata"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::readPlainAndPacked(data, size, outcome);
    return 0;
}
