#pragma once

#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilder.h"

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
}
namespace config_hw {

// The chip a device design starts from. These are operations of the
// per-device design, taking what the design holds; it calls createFitChip
// once, from its constructor.

// A chip model without blocks or routing resources: root "empty", index 0.
std::unique_ptr<fitter::fitlib::KvResourceHierarchy> makeEmptyResourceHierarchy();

// The chip of a device whose chip cannot be built: the empty model and
// empty lookup tables, but the device's real wounded resources, so that the
// design still knows what the device lacks.
fitter::fitlib::fitchipbuilder::KvFitChipBuildResult
makeEmptyFitChip(const devicedb::KvDcDevice &device);

// The device's chip from its die view and device data. A device without a
// readable nabro die view gets the empty chip without a word; a chip the
// builder refuses (KvFitChipBuilderException) gets the empty chip and one
// info-log line, so the design still opens. Any other exception leaves.
fitter::fitlib::fitchipbuilder::KvFitChipBuildResult
createFitChip(const devicedb::KvDcDevice &device);

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
