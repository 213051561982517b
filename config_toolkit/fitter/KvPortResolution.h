#pragma once

#include "IKvFitterConnectivity.h"

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"
#include "config_toolkit/fitter/router/KvRoutingNet.h"
#include "config_toolkit/parameters/KvParamOption.h"

#include <QString>

#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
class KvResourceHierarchy;
}

// A device's switches and wires under their resource identifier.
using KvResourceNameIndex =
    std::unordered_map<QString, std::vector<const fitlib::KvFitChipRoutingResource *>,
                       parameters::KvQStringHash>;
// How many net groups lock each resource.
using KvResourceUseCounts = std::unordered_map<const fitlib::KvFitChipRoutingResource *, int>;
using KvRoutingNetGroups = std::vector<KvRoutingNetGroup>;

// The router's input for one device: one group per net with a driver and a
// sink, then one group per mux selection. Adds to the use counts the
// resources each group locks; a terminal without a chip port fails with
// "Could not find port for %1".
KvResultOrError<KvRoutingNetGroups>
buildRoutingRequests(const fitlib::KvResourceHierarchy &hierarchy,
                     const IKvFitterConnectivity &connectivity,
                     const KvResourceNameIndex &nameIndex, KvResourceUseCounts &useCounts);

// The first OUTPUT port, else the first IN_OUT port, else null.
const fitlib::KvFitChipPort *findNetSource(const std::vector<const fitlib::KvFitChipPort *> &ports);

// The distinct non-empty "allowedIp" texts of the sinks and the source.
std::unordered_set<QString, parameters::KvQStringHash>
collectAllowedIpPatterns(const fitlib::KvFitChipPort *source,
                         const std::vector<const fitlib::KvFitChipPort *> &sinks,
                         const IKvFitterConnectivity &connectivity);

// The switches (with their two wires) and wires of the terminals' locked
// route, looked up by name; empty when there is no locked route.
std::unordered_set<const fitlib::KvFitChipRoutingResource *>
lockedRouteResources(const std::set<fitlib::KvFitChipLocation> &terminals,
                     const IKvFitterConnectivity &connectivity,
                     const KvResourceNameIndex &nameIndex);

} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
