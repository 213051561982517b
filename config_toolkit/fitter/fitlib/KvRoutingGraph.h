#pragma once

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// The device's routing graph. Stand-in: opaque; what reads the graph is the
// reachable-port search that the per-device design hands to the connection
// queries, so nothing here looks inside it.
class KvRoutingGraph
{
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
