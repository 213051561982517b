#pragma once

#include "KvFitChipConnectionTable.h"

#include "config_toolkit/devicedb/KvWoundedResources.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
}
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// A device's chip model with the side tables built with it and the index
// of the resources the device lacks.
struct KvFitChipBuildResult
{
    std::unique_ptr<KvResourceHierarchy> chip;
    KvFitChipAnnotations annotations;
    devicedb::KvWoundedResources wounded;
};

// The chip model of the device: one element per IP block instance, then the
// device-level wires, multiplexers and switches of the six connectors (fixed
// function, clocks, interrupts, triggers, digital and analog interconnect,
// in this order), and one connection multiplexer or switch per group of
// wires continuing a device-level wire. Throws KvFitChipBuilderException for
// device data that cannot be loaded or turned into a chip, std::runtime_error
// for a load result without value or error, std::out_of_range for a missing
// table entry and KvFitChipLocationParseException for a malformed location;
// nothing of a failed build survives.
KvFitChipBuildResult buildFitChip(const devicedb::KvDcDevice &device);

// For each (source, group) of the table, in its order: a connection switch
// from the source to the group's wire when the group has one wire, else a
// connection multiplexer from the source to all of them. Both are named
// "ConnectionMux_<source's display text>_<group>" and are not physical.
void createConnectionMuxes(const KvFitChipConnectionTable &connections, KvFitChipMuxList &muxes,
                           KvFitChipSwitchList &switches);

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
