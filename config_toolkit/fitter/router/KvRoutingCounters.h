#pragma once

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

// How much work the router and its path search did on this thread, for the
// benchmark and for profiling: the figures that must not change when the
// search's insides do. Each step costs one increment; nothing reads them on
// the routing path.
struct KvRoutingCounters
{
    // Searches started (one per KvRoutingSearch).
    long long searches = 0;
    // Entries popped and expanded.
    long long pops = 0;
    // Entries pushed, the starts and restarts included.
    long long pushes = 0;
    // Passes of routeNets over the nets.
    long long passes = 0;

    // The counters of the calling thread.
    static KvRoutingCounters &current()
    {
        static thread_local KvRoutingCounters counters;
        return counters;
    }
};

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
