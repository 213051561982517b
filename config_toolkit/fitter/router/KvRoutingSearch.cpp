#include "KvRoutingSearch.h"

#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

using fitlib::KvFitChipPort;
using fitlib::KvFitChipRoutingResource;
using fitlib::KvFitDirection;

namespace {

// Min-heap on cost through the standard heap algorithms: among equal costs
// their own order decides, which keeps routes reproducible.
bool routingSearchCostGreater(const KvSearchEntry &a, const KvSearchEntry &b)
{
    return a.cost > b.cost;
}

bool routingSearchCompatible(KvFitDirection start, KvFitDirection found)
{
    return (start == KvFitDirection::INPUT && found == KvFitDirection::OUTPUT)
        || (start == KvFitDirection::OUTPUT && found == KvFitDirection::INPUT)
        || (start == KvFitDirection::IN_OUT && found == KvFitDirection::IN_OUT);
}

} // namespace

KvSearchContext *KvSearchContext::child(KvSearchContext *parent, bool enteredByInput,
                                        KvRoutingNode *mux)
{
    auto &children = enteredByInput ? parent->inputChildren : parent->otherChildren;
    std::unique_ptr<KvSearchContext> &slot = children[mux];
    if (!slot) {
        slot = std::make_unique<KvSearchContext>();
        slot->enteredByInput = enteredByInput;
        slot->mux = mux;
        slot->parent = parent;
    }
    return slot.get();
}

KvRoutingSearch::KvRoutingSearch(const KvRoutingGraph &graph_, KvRoutingNode *source_,
                                 int sourceDirection_, KvRoutingNodeFilter filter_,
                                 KvRoutingNodeCost cost_)
    : graph(graph_), source(source_), sourceDirection(sourceDirection_), filter(std::move(filter_)),
      cost(std::move(cost_))
{
    ++m_counters.searches;
    start();
}

void KvRoutingSearch::start()
{
    push({ source, nullptr, sourceDirection, &root, 0.0 });
    visited[&root] = std::make_shared<std::unordered_set<const KvRoutingNode *>>(
        std::unordered_set<const KvRoutingNode *> { source });
    groupMembers[&root][source->representative] = { source };
}

void KvRoutingSearch::push(const KvSearchEntry &entry)
{
    ++m_counters.pushes;
    heap.push_back(entry);
    std::push_heap(heap.begin(), heap.end(), routingSearchCostGreater);
}

bool KvRoutingSearch::allowed(const KvRoutingNode *from, const KvSearchContext *context,
                              KvRoutingNode *next) const
{
    if (!next->isAvailable())
        return false;
    for (const KvSearchContext *x = context; x; x = x->parent) {
        const auto set = visited.find(x);
        if (set != visited.end() && set->second->count(next))
            return false;
    }
    // A path may move inside a merged group but never come back to one it
    // has left: the innermost context that knows the group decides.
    for (const KvSearchContext *x = context; x; x = x->parent) {
        const auto groups = groupMembers.find(x);
        if (groups == groupMembers.end())
            continue;
        const auto members = groups->second.find(next->representative);
        if (members == groups->second.end())
            continue;
        if (!members->second.count(from))
            return false;
        break;
    }
    if (!filter(next))
        return false;
    const auto fromPin = pinnedMuxes.find(from);
    if (fromPin != pinnedMuxes.end())
        return next == fromPin->second.second;
    const auto nextPin = pinnedMuxes.find(next);
    if (nextPin != pinnedMuxes.end())
        return from == nextPin->second.first;
    return true;
}

KvSearchContext *KvRoutingSearch::contextFor(KvSearchContext *context, const KvRoutingNode *from,
                                             KvRoutingNode *next)
{
    if (!graph.twoWayMuxes.count(next))
        return context;
    const KvRoutingEdgeList &inputs = graph.edgesOf(graph.muxInputEdges, next);
    bool enteredByInput = false;
    for (const KvRoutingEdge *edge : inputs) {
        if (edge->first == from || edge->second == from) {
            enteredByInput = true;
            break;
        }
    }
    const size_t sideEdges =
        enteredByInput ? inputs.size() : graph.edgesOf(graph.muxOutputEdges, next).size();
    KvSearchContext *child = KvSearchContext::child(context, enteredByInput, next);
    if (visited.count(child))
        return child;
    // Through a single-edge side the mux offers no choice of its own, so the
    // context goes on with its parent's visited nodes, not a copy of them.
    visited[child] = sideEdges < 2 ? visited.at(context)
                                   : std::make_shared<std::unordered_set<const KvRoutingNode *>>();
    return child;
}

KvRoutingNode *KvRoutingSearch::popExpand()
{
    ++m_counters.pops;
    std::pop_heap(heap.begin(), heap.end(), routingSearchCostGreater);
    const KvSearchEntry entry = heap.back();
    heap.pop_back();
    KvRoutingNode *const c = entry.node;
    settledContext[c] = entry.context;
    settledCost[c] = entry.cost;
    predecessors[entry.context][c] = entry.predecessor;

    for (const KvRoutingEdgeList *list : graph.neighbours(c, entry.predecessor)) {
        for (const KvRoutingEdge *edge : *list) {
            KvRoutingNode *next = nullptr;
            int direction = entry.direction;
            if (!edge->directed) {
                next = edge->first == c ? edge->second : edge->first;
            } else if (entry.direction == 0) {
                if (edge->first != c)
                    next = edge->first;
            } else if (entry.direction == 1) {
                if (edge->second != c)
                    next = edge->second;
            } else if (edge->first == c) {
                next = edge->second;
                direction = 1;
            } else {
                next = edge->first;
                direction = 0;
            }
            if (!next || !allowed(c, entry.context, next))
                continue;
            KvSearchContext *y = contextFor(entry.context, c, next);
            std::unordered_set<const KvRoutingNode *> &seen = *visited.at(y);
            // A two-way mux enters its own context at most once per run: a
            // second entry from another node would rewrite the mux's
            // predecessor under the paths already grown beyond it.
            if (graph.twoWayMuxes.count(next) && seen.count(next))
                continue;
            seen.insert(next);
            std::unordered_set<const KvRoutingNode *> &members =
                groupMembers[y][next->representative];
            members.insert(next);
            const double charge = members.size() == 1 ? cost(next) : 0.0;
            push({ next, c, direction, y, entry.cost + charge });
        }
    }
    return c;
}

std::vector<KvRoutingNode *> KvRoutingSearch::path(KvRoutingNode *target) const
{
    const KvSearchContext *context = settledContext.at(target);
    const auto *table = &predecessors.at(context);
    std::vector<KvRoutingNode *> result;
    KvRoutingNode *node = target;
    // Every node of a path is settled in its own context once per run, so a
    // path is never longer than the graph; a longer one would be a loop.
    const size_t limit = graph.nodes.size() + 1;
    for (;;) {
        result.push_back(node);
        if (node == source)
            return result;
        if (result.size() > limit || !node)
            throw std::logic_error("Routing path does not lead back to its source");
        KvRoutingNode *predecessor = table->at(node);
        if (graph.twoWayMuxes.count(node)) {
            context = context->parent;
            if (!context)
                throw std::out_of_range("Routing path leaves the root context");
            table = &predecessors.at(context);
        }
        node = predecessor;
    }
}

std::vector<KvRoutingNode *> KvRoutingSearch::targetReached(KvRoutingNode *target)
{
    std::vector<KvRoutingNode *> nodes = path(target);
    bool pinned = false;
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
        if (!graph.twoWayMuxes.count(nodes[i]))
            continue;
        pinnedMuxes[nodes[i]] = { nodes[i + 1], nodes[i - 1] };
        pinned = true;
    }
    if (pinned) {
        heap.clear();
        visited.clear();
        groupMembers.clear();
        start();
    }
    return nodes;
}

KvRoutingTree findRoute(const KvRoutingGraph &graph, KvRoutingNode *source, int sourceDirection,
                        const std::vector<KvRoutingNode *> &targets,
                        const KvRoutingNodeFilter &filter, const KvRoutingNodeCost &cost)
{
    std::unordered_set<const KvRoutingNode *> pending(targets.begin(), targets.end());
    KvRoutingSearch search(graph, source, sourceDirection, filter, cost);
    // Each target's path as it was when the target was reached: a later
    // restart may settle the same nodes again along other ways, and mixing
    // those into an earlier branch could leave a two-way mux with two exits.
    std::unordered_map<const KvRoutingNode *, std::vector<KvRoutingNode *>> paths;
    while (!pending.empty()) {
        if (search.isEmpty())
            return KvRoutingTree();
        KvRoutingNode *node = search.popExpand();
        if (pending.erase(node))
            paths[node] = search.targetReached(node);
    }

    KvRoutingTree tree;
    std::unordered_set<const KvRoutingNode *> inTree;
    for (KvRoutingNode *target : targets) {
        if (inTree.count(target))
            continue;
        const std::vector<KvRoutingNode *> &nodes = paths.at(target);
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            tree.nodeChildren[nodes[i + 1]].push_back(nodes[i]);
            if (!inTree.insert(nodes[i + 1]).second)
                break;
        }
        if (inTree.insert(target).second)
            tree.nodeChildren.emplace(target, std::vector<KvRoutingNode *>());
    }
    for (const auto &entry : tree.nodeChildren) {
        auto &children = tree.resourceChildren[entry.first->resource];
        for (const KvRoutingNode *child : entry.second)
            children.push_back(child->resource);
    }
    tree.source = source;
    return tree;
}

bool acceptsResource(const KvRoutingGraph &graph, const std::vector<QRegularExpression> &patterns,
                     const KvRoutingNode *node)
{
    // Without patterns every resource passes whatever its name, so the name
    // is not read: this runs for every node a search reaches.
    if (!node->resource || patterns.empty())
        return true;
    const QString &text = node->resource->fullName();
    // The chip's own resources (their location begins with the chip name)
    // and resources without a location are never filtered out.
    if (text.startsWith(graph.name) || !text.contains(QLatin1Char('.')))
        return true;
    for (const QRegularExpression &pattern : patterns) {
        if (!pattern.match(text).hasMatch())
            return false;
    }
    return true;
}

KvReachablePortCosts findReachablePorts(const KvRoutingGraph &graph, const KvFitChipPort *port,
                                        const QString &filterText)
{
    KvRoutingNode *start = graph.findNode(port);
    std::vector<QRegularExpression> patterns;
    if (!filterText.isEmpty())
        patterns.emplace_back(filterText);
    const auto filter = [&graph, &patterns](KvRoutingNode *node) {
        return acceptsResource(graph, patterns, node);
    };
    // Cost counts the physical choices a path passes, once per group.
    const auto cost = [](KvRoutingNode *node) {
        return node->resource && node->resource->isPhysical() ? 1.0 : 0.0;
    };

    KvReachablePortCosts result;
    KvRoutingSearch search(graph, start, int(port->direction()), filter, cost);
    search.popExpand();
    while (!search.isEmpty()) {
        KvRoutingNode *node = search.popExpand();
        const auto *found = dynamic_cast<const KvFitChipPort *>(node->resource);
        if (!found || !graph.terminalPorts.count(found)
            || !routingSearchCompatible(port->direction(), found->direction()))
            continue;
        result.emplace(found, int(std::lround(search.settledCost.at(node))));
    }
    return result;
}

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
