#pragma once

#include "KvRoutingNode.h"

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

using KvRoutingEdgeList = std::vector<KvRoutingEdge *>;
using KvRoutingEdgeMap = std::unordered_map<const KvRoutingNode *, KvRoutingEdgeList>;

// The router's graph of one chip model: a node per routing resource, the
// connections between them in three classes (fixed connections and
// directional muxes; inputs of two-way muxes; outputs of two-way muxes), and
// the groups of resources joined without any configurable element, each
// standing behind one representative node. Built once per chip; afterwards
// only the nodes' usage and cost change.
class KvRoutingGraph
{
public:
    // An empty graph of that chip name.
    explicit KvRoutingGraph(const QString &name = QString());
    // The graph of the chip whose root element this is. A connection to a
    // resource that has no node throws std::out_of_range.
    explicit KvRoutingGraph(const fitlib::KvChipElementSpec &root);
    KvRoutingGraph(const KvRoutingGraph &) = delete;
    KvRoutingGraph &operator=(const KvRoutingGraph &) = delete;

    // Adds the element's resources and connections, its children's first.
    void buildHierarchy(const fitlib::KvChipElementSpec &element);
    // Gives every node the representative of its fixed-connected group.
    void mergeConnectedResources();

    // The node of a resource; std::out_of_range for a resource without one.
    KvRoutingNode *findNode(const fitlib::KvFitChipRoutingResource *resource) const;
    // Marks the resource's node as not to be used by any route;
    // std::out_of_range for a resource without a node.
    void disableResource(const fitlib::KvFitChipRoutingResource *resource);

    // The edge lists on which a path that came to the node from the
    // predecessor may go on: its fixed edges, then for a two-way mux the
    // side opposite to the one it was entered by, for any other node its
    // two-way mux input and output edges.
    std::vector<const KvRoutingEdgeList *> neighbours(const KvRoutingNode *node,
                                                      const KvRoutingNode *predecessor) const;

    // Resets every node's usage and cost, in creation order.
    void reset();

    const KvRoutingEdgeList &edgesOf(const KvRoutingEdgeMap &map, const KvRoutingNode *node) const;

    QString name;
    std::vector<std::unique_ptr<KvRoutingNode>> nodes;
    std::vector<std::unique_ptr<KvRoutingEdge>> edges;
    std::unordered_map<const fitlib::KvFitChipRoutingResource *, KvRoutingNode *> nodeOf;
    KvRoutingEdgeMap fixedEdges;
    KvRoutingEdgeMap muxInputEdges;
    KvRoutingEdgeMap muxOutputEdges;
    std::unordered_set<const KvRoutingNode *> twoWayMuxes;
    std::unordered_set<const fitlib::KvFitChipPort *> terminalPorts;

private:
    KvRoutingNode *addNode(const QString &name, const fitlib::KvFitChipRoutingResource *resource,
                           double baseCost, int capacity);
    // kind: 0 b -> a, 1 a -> b, 2 both ways (the values of KvFitDirection,
    // so a port's direction connects it to its wire); any other kind adds
    // nothing.
    void addEdge(KvRoutingNode *a, KvRoutingNode *b, int kind, KvRoutingEdgeMap &edgeClass);

    const KvRoutingEdgeList m_noEdges;
};

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
