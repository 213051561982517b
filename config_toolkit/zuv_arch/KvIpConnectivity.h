#pragma once

#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace zuv_orvo {

// The routing resources of one version of one IP block, as written in its
// connectivity file. Names, widths, counts and expressions stay texts: they
// may hold expression marks and block-instance markers ("$idx", "$inst")
// that the chip builder substitutes and evaluates later.

struct KvIpRegister
{
    QString name;
    QString mask;
    fitter::fitlib::KvFitRegisterControl control = fitter::fitlib::KvFitRegisterControl::FIRMWARE;
};

struct KvIpPort
{
    QString name;
    QString displayName;
    QString width;
    fitter::fitlib::KvFitDirection direction = fitter::fitlib::KvFitDirection::INPUT;
    fitter::fitlib::KvFitSignalType type = fitter::fitlib::KvFitSignalType::ANALOG;
    bool routable = false;
};

struct KvIpWire
{
    QString name;
    QString width;
};

struct KvIpMuxInput
{
    QString name;
    QString count;
    QString wire;
    QString value;
};

struct KvIpMuxOutput
{
    QString name;
    QString count;
    QString wire;
    QString register_; // "register" is a keyword
    QString shift;
    QString mask;
    QString define;
    QString generateCode;
};

struct KvIpMux
{
    QString name;
    QString count;
    QString capacity;
    fitter::fitlib::KvFitSignalType type = fitter::fitlib::KvFitSignalType::ANALOG;
    bool bidirectional = false;
    bool physical = true;
    std::vector<KvIpMuxInput> inputs;
    std::vector<KvIpMuxOutput> outputs;
};

struct KvIpSwitch
{
    QString name;
    QString inputWire;
    QString outputWire;
    fitter::fitlib::KvFitSignalType type = fitter::fitlib::KvFitSignalType::ANALOG;
    std::vector<KvIpRegister> registers;
};

struct KvIpTerm
{
    QString name;
    QString displayName;
    QString wire;
    fitter::fitlib::KvFitDirection direction = fitter::fitlib::KvFitDirection::INPUT;
    fitter::fitlib::KvFitSignalType type = fitter::fitlib::KvFitSignalType::ANALOG;
};

struct KvIpBlock
{
    QString type;
    QString displayName;
    QString displayPath;
    QString count;
    std::vector<KvIpTerm> terms;
    QStringList dependentBlocks; // the "type" of each dependent block
};

struct KvIpInclude
{
    QString refName;
    int refVer = 0;
    bool subBlock = false;
    QString count;
    // wire → (ref_port, valid); a later connection of the same wire replaces
    // the earlier one.
    QHash<QString, QPair<QString, QString>> connections;
};

// Found by the device database under (juxName, juxVersion). Lists keep file
// order and may repeat entries. Filled once by devicedb::readIpConnectivity
// and shared read-only.
struct KvIpConnectivity
{
    QString type;
    QString displayName;
    QString displayPath;
    QString juxName;
    int juxVersion = 0;
    std::vector<KvIpRegister> registers; // those directly under the root
    std::vector<KvIpPort> ports;
    std::vector<KvIpWire> wires;
    std::vector<KvIpMux> muxes;
    std::vector<KvIpSwitch> switches;
    std::vector<KvIpBlock> blocks;
    std::vector<KvIpInclude> includes;
};

} // namespace zuv_orvo
} // namespace config_toolkit
} // namespace orvo
