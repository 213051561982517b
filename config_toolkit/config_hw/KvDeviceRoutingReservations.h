#pragma once

#include <QString>

#include <map>
#include <set>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
class KvFitChipRoutingResource;
class KvResourceHierarchy;
} // namespace fitlib
namespace router {
class KvRoutingGraph;
}
} // namespace fitter
namespace config_hw {

class IKvLockedResourcesManager;

// Who keeps a routing resource and why: {owner, reason}, ordered by owner,
// then reason.
using KvRoutingReservation = std::pair<QString, QString>;
// The routing resources a device design keeps out of the router's reach,
// by the reservation that owns them. Only reservations with an owner are
// recorded.
using KvRoutingReservations =
    std::map<KvRoutingReservation, std::set<const fitter::fitlib::KvFitChipRoutingResource *>>;

// The device design's step after building its routing graph: every routing
// resource the board reserves for the device (through the manager, which
// may be null) is looked up in the hierarchy the graph was built from; the
// graph nodes standing for it are made unavailable and, under an owned
// reservation, recorded in the result. An entry that names nothing in the
// device only leaves a debug line. A resource of the hierarchy without a
// graph node throws std::out_of_range.
KvRoutingReservations
applyReservedRoutingResources(const QString &deviceId, const IKvLockedResourcesManager *manager,
                              const fitter::fitlib::KvResourceHierarchy &hierarchy,
                              fitter::router::KvRoutingGraph &graph);

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
