#pragma once

// Pin packages made in code for the package-diagram tests: a package
// record, the die's pads, and the KvPinPackage over them.

#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/schematic/KvPinPackageSchematicGenerator.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace kvtest {

namespace zuv = orvo::config_toolkit::zuv_arch;
namespace ddb = orvo::config_toolkit::devicedb;
namespace sch = orvo::config_toolkit::schematic;

struct PinPackageFixture
{
    zuv::KvHwPinPackage record;
    ddb::KvPinPackage::Pads pads;
    std::unique_ptr<ddb::KvPinPackage> package;

    // A pad named `name` of `type`, optionally on a port pin.
    zuv::KvHwPad &addPad(const QString &name, int type, int port = -1, int portPin = -1)
    {
        zuv::KvHwPad pad;
        pad.name = name;
        pad.type = type;
        pad.port = port;
        pad.portPin = portPin;
        pads[name] = pad;
        return pads[name];
    }

    void addPin(const QString &position, const QString &name, std::vector<QString> padNames)
    {
        zuv::KvHwPackagePin pin;
        pin.position = position;
        pin.name = name;
        pin.label = position;
        pin.pads = std::move(padNames);
        record.pins.push_back(pin);
    }

    const ddb::KvPinPackage &build()
    {
        package = std::make_unique<ddb::KvPinPackage>(&record, pads);
        return *package;
    }
};

inline std::string testPortName(int port, int portPin)
{
    return "ioss[0].port_" + std::to_string(port) + "_pin[" + std::to_string(portPin) + "]";
}

inline std::string testPortNumberName(int port) { return "port" + std::to_string(port); }

inline std::unique_ptr<sch::KvPinPackageSchematicGenerator>
makePackageDiagram(const ddb::KvPinPackage &package, const std::string &device = "DEV")
{
    return sch::createPinPackageSchematicGenerator(device, package, testPortName,
                                                   testPortNumberName);
}

// The 16-pin four-sided package: x = y = 4, pins "1" to "16" named P0[0]
// and on. Pads of every kind (types 0 to 13 on pins 1 to 14), pin 15 with
// two pads of port pin (1, 2), pin 16 without pads. Pad types 5 and up sit
// on port 0, pin 1 carries fixed functions with and without a connection
// index.
inline void fillSixteenPins(PinPackageFixture &fixture, int layout)
{
    fixture.record.name = QStringLiteral("QFN16");
    fixture.record.layout = layout;
    fixture.record.x = 4;
    fixture.record.y = 4;
    for (int i = 1; i <= 14; ++i) {
        const int type = i - 1;
        const QString pad = QStringLiteral("PAD%1").arg(i);
        zuv::KvHwPad &added = fixture.addPad(pad, type, type >= 5 ? 0 : -1, type >= 5 ? i : -1);
        if (i == 1) {
            zuv::KvHwPadFunction plain;
            plain.location = zuv::KvHwLocationName(QStringLiteral("B"), 0, QStringLiteral("S"), 3);
            zuv::KvHwPadFunction connected;
            connected.location =
                zuv::KvHwLocationName(QStringLiteral("tcpwm"), 2, QStringLiteral("line"), 1, 0);
            added.functions = { plain, connected };
        }
        fixture.addPin(QString::number(i), QStringLiteral("P0[%1]").arg(i), { pad });
    }
    fixture.addPad(QStringLiteral("P1A"), 5, 1, 2);
    fixture.addPad(QStringLiteral("P1B"), 5, 1, 2);
    fixture.addPin(QStringLiteral("15"), QStringLiteral("P1[2]"),
                   { QStringLiteral("P1A"), QStringLiteral("P1B") });
    fixture.addPin(QStringLiteral("16"), QStringLiteral("NC"), {});
}

// The two-sided package: x = 0, y = 8, pins "1" to "16" named N1 and on,
// without pads.
inline void fillTwoSided(PinPackageFixture &fixture)
{
    fixture.record.name = QStringLiteral("SO16");
    fixture.record.layout = 2;
    fixture.record.x = 0;
    fixture.record.y = 8;
    for (int i = 1; i <= 16; ++i)
        fixture.addPin(QString::number(i), QStringLiteral("N%1").arg(i), {});
}

// The 3 x 2 grid: A1 on a port pad, B3, AA10 beyond the grid, a position
// too short to draw, a three-line name and a row that has no name.
inline void fillGrid(PinPackageFixture &fixture)
{
    fixture.record.name = QStringLiteral("BGA6");
    fixture.record.layout = 4;
    fixture.record.x = 3;
    fixture.record.y = 2;
    fixture.addPad(QStringLiteral("G"), 5, 2, 0);
    fixture.addPin(QStringLiteral("A1"), QStringLiteral("VDD"), { QStringLiteral("G") });
    fixture.addPin(QStringLiteral("B3"), QStringLiteral("P2_0_X"), {});
    fixture.addPin(QStringLiteral("AA10"), QStringLiteral("ABCDEFGHIJ"), {});
    fixture.addPin(QStringLiteral("B"), QStringLiteral("SHORT"), {});
    fixture.addPin(QStringLiteral("A2"), QStringLiteral("ABCD_EFGH_IJKL"), {});
    fixture.addPin(QStringLiteral("ZZ1"), QStringLiteral("_LEADING_XY"), {});
}

// The module's 136 pins, named by their positions: `a`, `b`, `c`, `e` and
// `d` pins of the rings A, B, C, E and the corners.
inline void fillModule(PinPackageFixture &fixture, int a = 58, int b = 38, int c = 16,
                       int e = 12, int d = 12)
{
    fixture.record.name = QStringLiteral("QZN7TVE3XR");
    fixture.record.layout = 5;
    const std::pair<char, int> groups[] = { { 'A', a }, { 'B', b }, { 'C', c }, { 'E', e },
                                            { 'D', d } };
    for (const auto &group : groups)
        for (int i = 1; i <= group.second; ++i) {
            const QString position = QLatin1Char(group.first) + QString::number(i);
            fixture.addPin(position, position, {});
        }
}

// The module set as the golden drawing has it: A1 on a port pad with a
// fixed function, the E pins on power, the pin numbered 2 of each letter
// with a long name.
inline void fillGoldenModule(PinPackageFixture &fixture)
{
    fixture.record.name = QStringLiteral("QZN7TVE3XR");
    fixture.record.layout = 5;
    fixture.addPad(QStringLiteral("V"), 0);
    zuv::KvHwPad &port = fixture.addPad(QStringLiteral("G"), 5, 3, 1);
    zuv::KvHwPadFunction function;
    function.location = zuv::KvHwLocationName(QStringLiteral("scb"), 1, QStringLiteral("tx"), 0);
    port.functions = { function };
    const std::pair<char, int> groups[] = { { 'A', 58 }, { 'B', 38 }, { 'C', 16 }, { 'E', 12 },
                                            { 'D', 12 } };
    for (const auto &group : groups)
        for (int i = 1; i <= group.second; ++i) {
            const QString position = QLatin1Char(group.first) + QString::number(i);
            std::vector<QString> pads;
            if (group.first == 'A' && i == 1)
                pads = { QStringLiteral("G") };
            else if (group.first == 'E')
                pads = { QStringLiteral("V") };
            fixture.addPin(position,
                           i == 2 ? position + QStringLiteral("_LONG_SIGNAL_NAME") : position,
                           pads);
        }
}

template<class Shape>
const Shape &shapeAs(const sch::KvSchematicContent &content, const std::string &id)
{
    const auto found = content.shapes.find(id);
    if (found == content.shapes.end())
        throw std::runtime_error("no shape " + id);
    const Shape *shape = dynamic_cast<const Shape *>(found->second.get());
    if (!shape)
        throw std::runtime_error("shape " + id + " is of another kind");
    return *shape;
}

} // namespace kvtest
