#pragma once

#include "IKvConnectivityGenContributor.h"

#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"
#include "config_toolkit/fitter/router/KvRoutingNet.h"

#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// One routed net's tree, checked and laid out in the order every generator
// walks it: depth first from the root, the resources one feeds by full name
// (ties keep the tree's own order). The route tables are hash maps; walking
// them in this fixed order is what makes the generated text the same from
// run to run wherever the first resource met or the last one wins shows.
class KvRouteTreeWalk
{
public:
    struct Step
    {
        const fitter::fitlib::KvFitChipRoutingResource *resource;
        // The step of the resource that feeds this one; -1 for the root.
        int parent;
        // 0 for the root.
        int depth;
        // The resources this one feeds, as the tree lists them.
        const std::vector<const fitter::fitlib::KvFitChipRoutingResource *> *children;
    };

    // Throws KvConnectivityGenException naming the net when the tree is no
    // tree: not exactly one root, a resource without an entry of its own, a
    // resource reached twice or not at all, a null resource.
    KvRouteTreeWalk(const fitter::KvRoutingNet &net, const KvRouteResourceTree &tree);

    const fitter::KvRoutingNet &net() const { return *m_net; }
    // Parents come before their children; a resource's subtree is the run of
    // steps after it that are deeper than it.
    const std::vector<Step> &steps() const { return m_steps; }

    // The device's nets in name order. A null net, a net without a source
    // port, without any other port or with a null one throws
    // KvConnectivityGenException: every generator relies on both ends.
    static std::vector<std::pair<const fitter::KvRoutingNet *, const KvRouteResourceTree *>>
    orderedNets(const KvDeviceRoutes &routes);
    // orderedNets, each net's tree walked.
    static std::vector<KvRouteTreeWalk> walkAll(const KvDeviceRoutes &routes);

private:
    const fitter::KvRoutingNet *m_net;
    std::vector<Step> m_steps;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
