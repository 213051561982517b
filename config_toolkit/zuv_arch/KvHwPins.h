#pragma once

#include "KvHwLocationName.h"

#include <QMetaEnum>
#include <QObject>
#include <QString>

#include <map>
#include <ostream>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// A hardware function wired to a pad for good, with the signal it drives.
struct KvHwPadFunction
{
    Q_GADGET
public:
    enum FunctionType { WOX = 0, ANALOG = 1, AUX = 2, HV = 3, GATEIO = 4, PELRA = 5 };
    Q_ENUM(FunctionType)
    static const QMetaEnum &functionTypeMetaEnum();

    int type = WOX;
    int sel = 0;
    QString define;
    KvHwLocationName location; // which signal of which block instance
};

// One pad of a die.
struct KvHwPad
{
    Q_GADGET
public:
    enum PadType {
        PWR = 0,
        GND = 1,
        DEDICATED = 2,
        UNKNOWN = 3,
        SENSEIO = 4,
        GPIO = 5,
        GPIO_HV = 6,
        HSIO = 7,
        OVTIO = 8,
        SIO = 9,
        AUX = 10,
        GPIO_5V = 11,
        GPIO_5V_SMC = 12
    };
    Q_ENUM(PadType)
    static const QMetaEnum &padTypeMetaEnum();

    int number = 0;
    int port = -1; // -1: the pad belongs to no port
    int portPin = -1;
    QString name;
    int type = PWR;
    QString ioSupply;
    std::vector<KvHwPadFunction> functions; // file order
};

// One pin of a package and the pads bonded to it.
struct KvHwPackagePin
{
    QString position;
    QString name; // "P6.3" is kept as "P6[3]"
    QString label; // the position again
    std::vector<QString> pads; // pad names, file order
};

// One package of a die.
struct KvHwPinPackage
{
    Q_GADGET
public:
    enum LayoutType {
        PERIMETER_4_SIDE_OUTER = 0,
        PERIMETER_4_SIDE_INNER = 1,
        PERIMETER_2_SIDE_OUTER = 2,
        PERIMETER_2_SIDE_INNER = 3,
        GRID = 4,
        SPECIAL_CASE = 5
    };
    Q_ENUM(LayoutType)
    static const QMetaEnum &layoutTypeMetaEnum();

    QString name;
    int layout = PERIMETER_4_SIDE_OUTER;
    int x = 0;
    int y = 0;
    std::vector<KvHwPackagePin> pins; // file order
};

// The pads and packages of a die, each keyed by its unique name. Filled once
// by devicedb::readPins and shared read-only.
struct KvHwPins
{
    std::map<QString, KvHwPad> pads;
    std::map<QString, KvHwPinPackage> packages;
};

// A function type written to a stream prints as its key name, or as its
// number when no key has that value.
std::ostream &operator<<(std::ostream &out, KvHwPadFunction::FunctionType type);

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
