#pragma once

#include "KvRoutingCounters.h"
#include "KvRoutingGraph.h"
#include "KvRoutingNode.h"

#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

// One branch point of a search: entering a two-way mux opens a context of
// its own, so that what a path does beyond the mux is kept apart from what
// other paths do around it. The root belongs to the search; children are
// owned by their parent and keep their address for the search's life.
struct KvSearchContext
{
    bool enteredByInput = false;
    KvRoutingNode *mux = nullptr;
    KvSearchContext *parent = nullptr;
    std::unordered_map<const KvRoutingNode *, std::unique_ptr<KvSearchContext>> inputChildren;
    std::unordered_map<const KvRoutingNode *, std::unique_ptr<KvSearchContext>> otherChildren;

    // The child of that side and mux, made on first use.
    static KvSearchContext *child(KvSearchContext *parent, bool enteredByInput, KvRoutingNode *mux);
};

// One push of the search. direction: 0 against the signal flow (towards
// drivers), 1 along it, 2 either until the first directed edge decides.
struct KvSearchEntry
{
    KvRoutingNode *node;
    KvRoutingNode *predecessor;
    int direction;
    KvSearchContext *context;
    double cost;
};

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

// A best-first search by accumulated cost from one node. Signals follow the
// edge directions, a merged group is entered at most once along a path, a
// two-way mux is passed from one side to the other, and once a target has
// been reached through a two-way mux every later branch must pass that mux
// the same way. The graph is only read; the cost function is asked while
// the search runs, so costs must not change meanwhile.
class KvRoutingSearch
{
public:
    // Pushes the start.
    KvRoutingSearch(const KvRoutingGraph &graph, KvRoutingNode *source, int sourceDirection,
                    KvRoutingNodeFilter filter, KvRoutingNodeCost cost);
    KvRoutingSearch(const KvRoutingSearch &) = delete;
    KvRoutingSearch &operator=(const KvRoutingSearch &) = delete;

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
    KvSearchContext root;
    KvRoutingNodeFilter filter;
    KvRoutingNodeCost cost;
    std::unordered_map<const KvSearchContext *,
                       std::shared_ptr<std::unordered_set<const KvRoutingNode *>>>
        visited;
    std::unordered_map<const KvSearchContext *,
                       std::unordered_map<KvRoutingNode *, KvRoutingNode *>>
        predecessors;
    std::unordered_map<
        const KvSearchContext *,
        std::unordered_map<const KvRoutingNode *, std::unordered_set<const KvRoutingNode *>>>
        groupMembers;
    std::unordered_map<const KvRoutingNode *, KvSearchContext *> settledContext;
    std::unordered_map<const KvRoutingNode *, double> settledCost;
    // Mux -> (node on the source side, node on the target side).
    std::unordered_map<const KvRoutingNode *,
                       std::pair<const KvRoutingNode *, const KvRoutingNode *>>
        pinnedMuxes;
    std::vector<KvSearchEntry> heap;

private:
    KvRoutingCounters &m_counters = KvRoutingCounters::current();

    void start();
    void push(const KvSearchEntry &entry);
    bool allowed(const KvRoutingNode *from, const KvSearchContext *context,
                 KvRoutingNode *next) const;
    KvSearchContext *contextFor(KvSearchContext *context, const KvRoutingNode *from,
                                KvRoutingNode *next);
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
