// A pin package comes from the device-support library's pins file: whatever
// its layout, extent, names, positions, pads and fixed functions, the
// package diagram is made or refused without a crash, and what is made
// writes as JSON.
#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/schematic/KvPinPackageSchematicGenerator.h"
#include "config_toolkit/schematic/KvSchematicJson.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

using namespace orvo::config_toolkit;

namespace {

// Decodes the input front to back. Once it is used up, byte() returns 0, so every later choice
// takes its zero branch and decoding never reads past the end.
struct FuzzBytes
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    int byte() { return at < size ? data[at++] : 0; }
    // Joins four bytes, high byte first, into a 32-bit pattern and copies its bits into an int.
    // Any value can come out this way without signed overflow; bytes 80 00 00 00, for instance,
    // give the most negative int.
    int number()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | uint32_t(byte());
        int result;
        std::memcpy(&result, &value, sizeof result);
        return result;
    }
    // Small values most of the time, any int now and then.
    int smallOrAny() { return byte() % 8 == 0 ? number() : byte() % 20 - 2; }
    // The length is 0 to 23 and is cut short at the end of the input. The bytes need not be valid
    // UTF-8, so the package gets whatever Qt makes of them.
    QString text()
    {
        const int length = byte() % 24;
        std::string bytes;
        for (int i = 0; i < length && at < size; ++i)
            bytes.push_back(char(byte()));
        return QString::fromUtf8(bytes.data(), int(bytes.size()));
    }
};

// Checks only that the text parses; what kind of JSON document it is does not matter here.
void expectJson(const std::string &text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBytes in { data, size };
    zuv_arch::KvHwPinPackage record;
    // The flag bits are used as follows. The low three give the layout, bit 3 fixes the name, bit
    // 4 adds the full module set and bit 5 leaves out the port-name function.
    const int flags = in.byte();
    // Flags 0 gives layout -1 and flags 7 gives 6, so values outside the known layouts also reach
    // the generator.
    record.layout = flags % 8 - 1;
    // Each call to byte() takes a fresh byte. In one case out of four the coordinate is any int;
    // otherwise it is 0 to 39.
    record.x = in.byte() % 4 == 0 ? in.number() : in.byte() % 40;
    record.y = in.byte() % 4 == 0 ? in.number() : in.byte() % 40;
    record.name = (flags & 8) ? QStringLiteral("QZN7TVE3XR") : in.text();
    // Adds 136 pins (58 + 38 + 16 + 12 + 12), named A1 to D12, before any pins from the input.
    if (flags & 16) {
        // The full module set, so that the rings can be filled and then
        // upset by the pins that follow.
        for (const auto &group : { std::pair<char, int> { 'A', 58 }, { 'B', 38 }, { 'C', 16 },
                                   { 'E', 12 }, { 'D', 12 } })
            for (int i = 1; i <= group.second; ++i) {
                zuv_arch::KvHwPackagePin pin;
                pin.position = QLatin1Char(group.first) + QString::number(i);
                pin.name = pin.position;
                pin.label = pin.position;
                // These pins name pad0 to pad3, but the map only holds pad0 up to padCount - 1, so
                // some of these pads may be missing.
                pin.pads = { QStringLiteral("pad%1").arg(i % 4) };
                record.pins.push_back(pin);
            }
    }

    devicedb::KvPinPackage::Pads pads;
    // From 0 to 5 pads, named pad0 and up by their index.
    const int padCount = in.byte() % 6;
    for (int i = 0; i < padCount; ++i) {
        zuv_arch::KvHwPad pad;
        pad.name = QStringLiteral("pad%1").arg(i);
        pad.type = in.smallOrAny();
        // In one case out of three the pad has no port (-1).
        pad.port = in.byte() % 3 == 0 ? -1 : in.smallOrAny();
        pad.portPin = in.smallOrAny();
        const int functions = in.byte() % 3;
        for (int f = 0; f < functions; ++f) {
            zuv_arch::KvHwPadFunction function;
            function.location.block = in.text();
            function.location.inst = in.smallOrAny();
            function.location.signal = in.text();
            function.location.wire = in.smallOrAny();
            function.location.connectionIndex = in.smallOrAny();
            pad.functions.push_back(function);
        }
        pads[pad.name] = pad;
    }
    // Each turn reads at least one byte, so the loop ends. The 400-pin cap counts the 136 preset
    // pins as well.
    while (in.at < in.size && record.pins.size() < 400) {
        zuv_arch::KvHwPackagePin pin;
        pin.position = in.text();
        pin.name = in.text();
        // The label equals the position, as pins_fuzz.cpp's dump requires of every pin that is
        // read.
        pin.label = pin.position;
        const int padNames = in.byte() % 4;
        for (int p = 0; p < padNames; ++p)
            pin.pads.push_back(QStringLiteral("pad%1").arg(in.byte() % 8));
        record.pins.push_back(pin);
    }

    // The package gets the address of record, which lives until the end of this function.
    const devicedb::KvPinPackage package(&record, pads);
    // When flag bit 5 is set, the generator gets an empty function.
    std::function<std::string(int, int)> portName;
    if (!(flags & 32))
        portName = [](int port, int pin) {
            return "p" + std::to_string(port) + "[" + std::to_string(pin) + "]";
        };
    const auto generator = schematic::createPinPackageSchematicGenerator(
        "DEV", package, portName, [](int port) { return std::to_string(port); });
    // A null generator means the package was refused, and there is nothing left to check.
    if (!generator)
        return 0;
    // Input bits choose the components whose first resource counts as used. Once the input is used
    // up, byte() gives 0 and none are chosen.
    std::unordered_set<std::string> used;
    for (const schematic::KvSchematicComponent &component :
         generator->schematicData().components)
        if (!component.resources.empty() && (in.byte() & 1))
            used.insert(component.resources.front());
    // Styles are checked twice: once with nothing used and once with the chosen set.
    for (const auto &names : { std::unordered_set<std::string>(), used }) {
        const auto shapeStyles = generator->shapeStyles(names);
        // Every listed shape has a style of the table.
        if (shapeStyles.size() != generator->schematicData().shapeIds.size())
            abort();
        const schematic::KvSchematicData data(generator->schematicData(), generator->styles(),
                                              shapeStyles);
        expectJson(schematic::schematicToJson(data));
        expectJson(schematic::schematicStylesToJson(data));
    }
    return 0;
}
