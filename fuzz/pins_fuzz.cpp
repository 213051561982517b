// A die's pins file comes from the device-support library: whatever it
// holds, reading it gives the pads and packages or a positioned failure,
// never a crash. The same bytes packed into a data-file container read the
// same.
#include "config_toolkit/zuv_arch/KvPinsReader.h"

#include "KvFuzzDataFile.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::zuv_arch;

namespace {

bool isKey(const QMetaEnum &metaEnum, int value) { return metaEnum.valueToKey(value) != nullptr; }

QString dump(const KvHwPad &pad)
{
    if (!isKey(KvHwPad::padTypeMetaEnum(), pad.type))
        abort();
    QStringList out;
    out << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(pad.name)
               .arg(pad.number)
               .arg(pad.type)
               .arg(pad.port)
               .arg(pad.portPin)
               .arg(pad.ioSupply);
    for (const auto &f : pad.functions) {
        const KvHwLocationName &l = f.location;
        if (!isKey(KvHwPadFunction::functionTypeMetaEnum(), f.type) || l.block.isEmpty()
            || l.signal.isEmpty())
            abort();
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(f.type)
                   .arg(f.sel)
                   .arg(f.define)
                   .arg(l.block)
                   .arg(l.inst)
                   .arg(l.signal)
                   .arg(l.wire)
                   .arg(l.connectionIndex);
    }
    return out.join(QLatin1Char(';'));
}

QString dump(const KvHwPinPackage &package)
{
    if (!isKey(KvHwPinPackage::layoutTypeMetaEnum(), package.layout))
        abort();
    QStringList out;
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(package.name)
               .arg(package.layout)
               .arg(package.x)
               .arg(package.y);
    for (const auto &pin : package.pins) {
        if (pin.label != pin.position)
            abort();
        out << pin.position << pin.name << QStringList(pin.pads.begin(), pin.pads.end()).join(',');
    }
    return out.join(QLatin1Char(';'));
}

// The whole record as text, and a check of what every record must hold:
// each map entry filed under its own name.
QString dump(const KvHwPins &pins)
{
    QStringList out;
    for (const auto &p : pins.pads) {
        if (p.first != p.second.name)
            abort();
        out << dump(p.second);
    }
    for (const auto &p : pins.packages) {
        if (p.first != p.second.name)
            abort();
        out << dump(p.second);
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("pins.kvdata"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::readPlainAndPacked(data, size, devicedb::readPins,
                               [](const auto &record) { return dump(record); });
    return 0;
}
