#pragma once

#include "KvRoutingGraph.h"
#include "KvRoutingNet.h"
#include "KvRoutingSearch.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"

#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

// At most one tree per net, keyed by the net's address in the caller's groups.
using KvRouteTable = std::unordered_map<const KvRoutingNet *, KvRoutingTree>;
// Names a port for messages.
using KvPortNaming = std::function<QString(const fitlib::KvFitChipPort *)>;

struct KvRoutingResult
{
    KvError error = KvError::success();
    KvRouteTable routes;
};

// Routes every net of the groups over the graph by negotiated congestion:
// all nets as if alone first, then, pass after pass, nets that touch an
// overused resource are ripped up and searched again while contested
// resources grow dearer with their present use and their overuse history.
// Fails with the first net that cannot be reached, or with the overuse left
// after maxPasses passes; the routes found are returned either way. The
// graph's usage, costs and history are reset before the call returns or
// throws. std::out_of_range for a port or required resource without a node.
KvRoutingResult routeNets(KvRoutingGraph &graph, const std::vector<KvRoutingNetGroup> &groups,
                          const KvPortNaming &naming, double historyWeight,
                          double firstPresentFactor, double presentGrowth, int maxPasses);

// One net in one pass: from pass 1 on a tree clear of overuse stays;
// otherwise the old tree is ripped up and a new one searched and committed.
// False when the net cannot be reached (the old tree is gone then).
bool routeNet(KvRoutingGraph &graph, const KvRoutingNet &net, const KvRoutingNetGroup &group,
              int pass, double historyWeight, double presentFactor, KvRouteTable &routes);
// The cheapest tree from the source through every required resource and sink
// under the present costs; a null source when one cannot be reached.
KvRoutingTree searchNet(const KvRoutingGraph &graph, const KvRoutingNet &net);
void ripUpRoute(const KvRoutingNet &net, const KvRoutingNetGroup &group, KvRouteTable &routes,
                double historyWeight, double presentFactor);
void commitRoute(const KvRoutingTree &tree, const KvRoutingNetGroup &group, double historyWeight,
                 double presentFactor);
bool crossesOveruse(const KvRoutingTree &tree);
// Adds each overused representative's user count to its history, once per
// representative; true when there was one.
bool markOverused(const KvRouteTable &routes);
QString netDisplayName(const KvPortNaming &naming, const KvRoutingNet &net);
// Nets in the groups' order, resources by identifier, so that the text
// repeats exactly from run to run.
QString overuseMessage(const KvPortNaming &naming, const std::vector<KvRoutingNetGroup> &groups,
                       const KvRouteTable &routes);

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
