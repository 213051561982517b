#pragma once

#include "KvRoutingCounters.h"
#include "KvRoutingGraph.h"
#include "KvRoutingNode.h"
#include "KvRoutingSearchTables.h"

#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

// A route: every node of the tree with its children towards the targets
// (leaves have an empty list), and the same tree over the resources. A
// failed search has a null source and nothing else.
struct KvRoutingTree
{
    KvRoutingNode *source = nullptr;
    std::unordered_map<KvRoutingNode *, std::vector<KvRoutingNode *>> nodeChildren;
    std::unordered_map<const fitlib::KvFitChipRoutingResource *,
                       std::vector<const fitlib::KvFitChipRoutingResource *>>
        resourceChildren;
};

using KvRoutingNodeFilter = std::function<bool(KvRoutingNode *)>;
using KvRoutingNodeCost = std::function<double(KvRoutingNode *)>;
using KvReachablePortCosts = std::unordered_map<const fitlib::KvFitChipPort *, int>;

class KvRoutingSearch;

// The cost at which each node was last popped in a search.
class KvSettledCosts
{
public:
    explicit KvSettledCosts(const KvRoutingSearch &search) : m_search(search) { }
    // std::out_of_range for a node not popped in this search.
    double at(const KvRoutingNode *node) const;

private:
    const KvRoutingSearch &m_search;
};

// A best-first search by accumulated cost from one node. Signals follow the
// edge directions, a merged group is entered at most once along a path, a
// two-way mux is passed from one side to the other, and once a target has
// been reached through a two-way mux every later branch must pass that mux
// the same way. The graph is only read; the cost function is asked while
// the search runs, so costs must not change meanwhile.
//
// Each two-way mux entered opens a search context of its own; contexts,
// visited sets, group members, predecessors and what each pop settled are
// kept by node number in tables the graph lends to one search at a time
// (see KvRoutingSearchTables). The graph must have been laid out by
// mergeConnectedResources; std::logic_error otherwise.
class KvRoutingSearch
{
public:
    // Pushes the start.
    KvRoutingSearch(const KvRoutingGraph &graph, KvRoutingNode *source, int sourceDirection,
                    KvRoutingNodeFilter filter, KvRoutingNodeCost cost);
    KvRoutingSearch(const KvRoutingSearch &) = delete;
    KvRoutingSearch &operator=(const KvRoutingSearch &) = delete;
    ~KvRoutingSearch();

    bool isEmpty() const { return heap.empty(); }
    // Pops the cheapest entry, settles its node and pushes what may follow
    // it; returns the node. The heap must not be empty.
    KvRoutingNode *popExpand();
    // The node's path back to the source as settled by its latest pop;
    // std::out_of_range for a node never popped.
    std::vector<KvRoutingNode *> path(KvRoutingNode *target) const;
    // Pins every two-way mux inside the target's path to the way the path
    // passes it and, when there is one, starts the search over. Returns the
    // path.
    std::vector<KvRoutingNode *> targetReached(KvRoutingNode *target);

    const KvRoutingGraph &graph;
    KvRoutingNode *source;
    int sourceDirection;
    KvRoutingNodeFilter filter;
    KvRoutingNodeCost cost;
    KvSettledCosts settledCost { *this };
    // Mux -> (node on the source side, node on the target side).
    std::unordered_map<const KvRoutingNode *,
                       std::pair<const KvRoutingNode *, const KvRoutingNode *>>
        pinnedMuxes;
    // Min-heap by cost; its storage comes with the tables.
    std::vector<KvSearchEntry> heap;

private:
    friend class KvSettledCosts;

    KvRoutingCounters &m_counters = KvRoutingCounters::current();
    std::unique_ptr<KvRoutingSearchTables> m_tables;
    KvNodeIndex m_source;

    KvNodeIndex indexOf(const KvRoutingNode *node) const;
    void start();
    void push(const KvSearchEntry &entry);
    bool allowed(KvNodeIndex from, std::uint32_t context, KvNodeIndex next) const;
    std::uint32_t contextFor(std::uint32_t context, KvNodeIndex from, KvNodeIndex next);
};

// The tree that joins the source to every target (duplicates allowed), or a
// tree with a null source when some target cannot be reached.
KvRoutingTree findRoute(const KvRoutingGraph &graph, KvRoutingNode *source, int sourceDirection,
                        const std::vector<KvRoutingNode *> &targets,
                        const KvRoutingNodeFilter &filter, const KvRoutingNodeCost &cost);

// The node filter of the router and the port search: resources of the chip's
// own element and resources without a location always pass; the others when
// every pattern matches their full name.
bool acceptsResource(const KvRoutingGraph &graph, const std::vector<QRegularExpression> &patterns,
                     const KvRoutingNode *node);

// The terminal ports a port can reach with a signal of the matching
// direction, each with the number of physical muxes and switches on its
// cheapest path; the filter text, when not empty, is a pattern every other
// resource passed must match. std::out_of_range for a port without a node.
KvReachablePortCosts findReachablePorts(const KvRoutingGraph &graph,
                                        const fitlib::KvFitChipPort *port,
                                        const QString &filterText);

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
