#pragma once

#include "KvFitChipLocation.h"
#include "KvFitChipMux.h"
#include "KvFitChipPort.h"
#include "KvFitChipRegister.h"
#include "KvFitChipSwitch.h"
#include "KvFitChipWire.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

struct KvChipElementSpec;

// The bits of each port by port name, bit i at position i.
using KvFitChipPortGroups = std::map<QString, std::vector<std::unique_ptr<KvFitChipPort>>>;
// Fixed connections: a wire of an element and the child ports that sit on it.
using KvFitChipAttachments = std::map<const KvFitChipWire *, std::vector<KvFitChipPort *>>;
using KvChipElementList = std::vector<std::unique_ptr<KvChipElementSpec>>;
using KvFitChipMuxList = std::vector<std::unique_ptr<KvFitChipMux>>;
using KvFitChipSwitchList = std::vector<std::unique_ptr<KvFitChipSwitch>>;
using KvFitChipWireList = std::vector<std::unique_ptr<KvFitChipWire>>;
// Element -> elements it depends on (or that depend on it).
using KvChipElementDependencies = std::map<KvChipElementSpec *, std::vector<KvChipElementSpec *>>;

// One element of the chip model (the device, an IP block instance or one of
// its sub-blocks). It owns its resources and its subtree; the attachments
// only point.
struct KvChipElementSpec
{
    // name and index come from the location's last part; a location without
    // parts throws std::invalid_argument.
    KvChipElementSpec(const KvFitChipLocation &location, const QString &displayName,
                      const QString &displayPath, KvFitChipPortGroups &&ports,
                      KvChipElementList &&children, KvFitChipMuxList &&muxes,
                      KvFitChipSwitchList &&switches, KvFitChipWireList &&wires,
                      KvFitChipAttachments &&attachments,
                      std::vector<KvFitChipRegister> &&registers);
    KvChipElementSpec(const KvChipElementSpec &) = delete;
    KvChipElementSpec &operator=(const KvChipElementSpec &) = delete;

    QString name;
    int index = 0;
    KvFitChipLocation location;
    QString displayName;
    QString displayPath;
    KvFitChipPortGroups ports;
    KvChipElementList children;
    KvFitChipMuxList muxes;
    KvFitChipSwitchList switches;
    KvFitChipWireList wires;
    KvFitChipAttachments attachments;
    std::vector<KvFitChipRegister> registers;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
