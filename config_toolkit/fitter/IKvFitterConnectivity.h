#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/projmgmt/KvDesignFileNetlistData.h"

#include <QString>

#include <set>
#include <unordered_set>

namespace orvo {
namespace config_toolkit {
namespace fitter {

// What port resolution reads of a device's design connectivity: the nets and
// mux selections over the design file's Netlist records, the "allowedIp"
// text of a terminal's parameter and the locked route of a set of terminals.
// The design connectivity implements it above the fitter.
class IKvFitterConnectivity
{
public:
    virtual ~IKvFitterConnectivity() = default;

    // The distinct nets; each holds its terminal locations in ascending order.
    virtual std::unordered_set<const projmgmt::KvDesignFileNetData *> nets() const = 0;
    // The distinct mux selections: common ports and arms in ascending order.
    virtual std::unordered_set<const projmgmt::KvDesignFileMuxData *> muxSelections() const = 0;
    // The "allowedIp" text of the signal or mux parameter owning the
    // terminal (by its location text); empty when unknown or unset.
    virtual QString allowedIpOf(const QString &terminal) const = 0;
    // The locked route of the terminals (the mux arm's when they name one,
    // else the net's of the first terminal known), or null. Its switches are
    // `switches`, its wires the `names` kept with the route.
    virtual const projmgmt::KvDesignFileLockedRouteData *
    lockedRouteFor(const std::set<fitlib::KvFitChipLocation> &terminals) const = 0;
};

} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
