#include "KvRoutingSearch.h"

#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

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

double KvSettledCosts::at(const KvRoutingNode *node) const
{
    const KvNodeIndex index = m_search.indexOf(node);
    const KvRoutingSearchTables::Slot &slot = m_search.m_tables->byNode[index];
    if (slot.settled != m_search.m_tables->searchGeneration())
        throw std::out_of_range("Routing node was not settled by the search");
    return slot.settledCost;
}

KvRoutingSearch::KvRoutingSearch(const KvRoutingGraph &graph_, KvRoutingNode *source_,
                                 int sourceDirection_, KvRoutingNodeFilter filter_,
                                 KvRoutingNodeCost cost_)
    : graph(graph_), source(source_), sourceDirection(sourceDirection_), filter(std::move(filter_)),
      cost(std::move(cost_))
{
    if (!graph.isLaidOut())
        throw std::logic_error("Routing graph searched before its groups were merged");
    m_source = indexOf(source);
    ++m_counters.searches;
    m_tables = graph.takeSearchTables();
    m_tables->beginSearch(graph.nodes.size());
    heap.swap(m_tables->heap);
    start();
}

KvRoutingSearch::~KvRoutingSearch()
{
    heap.clear();
    heap.swap(m_tables->heap);
    graph.giveBackSearchTables(std::move(m_tables));
}

KvNodeIndex KvRoutingSearch::indexOf(const KvRoutingNode *node) const
{
    if (!node || node->index >= graph.nodes.size() || graph.node(node->index) != node)
        throw std::out_of_range("Routing node is not in the searched graph");
    return node->index;
}

void KvRoutingSearch::start()
{
    push({ 0.0, source, m_source, kNoNode, KvRoutingSearchTables::kRootContext, sourceDirection });
    KvRoutingSearchTables &tables = *m_tables;
    tables.contexts[KvRoutingSearchTables::kRootContext].visitedSet =
        KvRoutingSearchTables::kRootSet;
    tables.addToSet(KvRoutingSearchTables::kRootSet, m_source);
    tables.addMember(KvRoutingSearchTables::kRootContext, m_source,
                     graph.representativeOf(m_source));
}

void KvRoutingSearch::push(const KvSearchEntry &entry)
{
    ++m_counters.pushes;
    heap.push_back(entry);
    std::push_heap(heap.begin(), heap.end(), routingSearchCostGreater);
}

bool KvRoutingSearch::allowed(KvNodeIndex from, std::uint32_t context, KvNodeIndex next) const
{
    if (!graph.isAvailable(next))
        return false;
    const KvRoutingSearchTables &tables = *m_tables;
    // Contexts along a chain often share one visited set: each is asked once.
    std::uint32_t asked = KvRoutingSearchTables::kNoSet;
    for (std::uint32_t x = context;; x = tables.contexts[x].parent) {
        const std::uint32_t set = tables.contexts[x].visitedSet;
        if (set != asked && set != KvRoutingSearchTables::kNoSet && tables.inSet(set, next))
            return false;
        asked = set;
        if (x == KvRoutingSearchTables::kRootContext)
            break;
    }
    // A path may move inside a merged group but never come back to one it
    // has left: the innermost context that knows the group decides. A
    // context's members of a group are nodes of that group only.
    const KvNodeIndex group = graph.representativeOf(next);
    for (std::uint32_t x = context;; x = tables.contexts[x].parent) {
        if (tables.groupCount(x, group) != 0) {
            if (graph.representativeOf(from) != group || !tables.isMember(x, from))
                return false;
            break;
        }
        if (x == KvRoutingSearchTables::kRootContext)
            break;
    }
    if (!filter(graph.node(next)))
        return false;
    if (tables.byNode[from].pinned == tables.searchGeneration())
        return graph.node(next) == pinnedMuxes.at(graph.node(from)).second;
    if (tables.byNode[next].pinned == tables.searchGeneration())
        return graph.node(from) == pinnedMuxes.at(graph.node(next)).first;
    return true;
}

std::uint32_t KvRoutingSearch::contextFor(std::uint32_t context, KvNodeIndex from, KvNodeIndex next)
{
    if (!graph.isTwoWayMux(next))
        return context;
    const KvRoutingEdgeRange inputs = graph.muxInputRow(next);
    bool enteredByInput = false;
    for (const KvRoutingRowEdge &edge : inputs) {
        if (edge.first == from || edge.second == from) {
            enteredByInput = true;
            break;
        }
    }
    const std::size_t sideEdges = enteredByInput ? inputs.size() : graph.muxOutputRow(next).size();
    KvRoutingSearchTables &tables = *m_tables;
    const std::uint32_t child = tables.child(context, enteredByInput, next);
    if (tables.contexts[child].visitedSet != KvRoutingSearchTables::kNoSet)
        return child;
    // Through a single-edge side the mux offers no choice of its own, so the
    // context goes on with its parent's visited nodes, not a copy of them.
    std::uint32_t set = tables.newSet();
    if (sideEdges < 2) {
        set = tables.contexts[context].visitedSet;
        if (set == KvRoutingSearchTables::kNoSet)
            throw std::out_of_range("Routing search context has no visited set");
    }
    tables.contexts[child].visitedSet = set;
    return child;
}

KvRoutingNode *KvRoutingSearch::popExpand()
{
    ++m_counters.pops;
    std::pop_heap(heap.begin(), heap.end(), routingSearchCostGreater);
    const KvSearchEntry entry = heap.back();
    heap.pop_back();
    const KvNodeIndex c = entry.nodeIndex;
    KvRoutingSearchTables &tables = *m_tables;
    KvRoutingSearchTables::Slot &settled = tables.byNode[c];
    settled.settled = tables.searchGeneration();
    settled.settledContext = entry.context;
    settled.settledCost = entry.cost;
    tables.setPredecessor(entry.context, c, entry.predecessor);

    for (const KvRoutingEdgeRange &range : graph.adjacency(c, entry.predecessor)) {
        for (const KvRoutingRowEdge &edge : range) {
            KvNodeIndex next = kNoNode;
            int direction = entry.direction;
            if (!edge.directed) {
                next = edge.first == c ? edge.second : edge.first;
            } else if (entry.direction == 0) {
                if (edge.first != c)
                    next = edge.first;
            } else if (entry.direction == 1) {
                if (edge.second != c)
                    next = edge.second;
            } else if (edge.first == c) {
                next = edge.second;
                direction = 1;
            } else {
                next = edge.first;
                direction = 0;
            }
            if (next == kNoNode || !allowed(c, entry.context, next))
                continue;
            const std::uint32_t y = contextFor(entry.context, c, next);
            const std::uint32_t set = tables.contexts[y].visitedSet;
            // A two-way mux enters its own context at most once per run: a
            // second entry from another node would rewrite the mux's
            // predecessor under the paths already grown beyond it.
            if (graph.isTwoWayMux(next) && tables.inSet(set, next))
                continue;
            tables.addToSet(set, next);
            const std::uint32_t members = tables.addMember(y, next, graph.representativeOf(next));
            KvRoutingNode *nextNode = graph.node(next);
            const double charge = members == 1 ? cost(nextNode) : 0.0;
            push({ entry.cost + charge, nextNode, next, c, y, direction });
        }
    }
    return entry.node;
}

std::vector<KvRoutingNode *> KvRoutingSearch::path(KvRoutingNode *target) const
{
    const KvRoutingSearchTables &tables = *m_tables;
    KvNodeIndex node = indexOf(target);
    if (tables.byNode[node].settled != tables.searchGeneration())
        throw std::out_of_range("Routing node was not settled by the search");
    std::uint32_t context = tables.byNode[node].settledContext;
    if (!tables.contexts[context].hasPredecessors)
        throw std::out_of_range("Routing search context has no predecessors");
    std::vector<KvRoutingNode *> result;
    // Every node of a path is settled in its own context once per run, so a
    // path is never longer than the graph; a longer one would be a loop.
    const size_t limit = graph.nodes.size() + 1;
    for (;;) {
        if (node == kNoNode)
            throw std::logic_error("Routing path does not lead back to its source");
        result.push_back(graph.node(node));
        if (node == m_source)
            return result;
        if (result.size() > limit)
            throw std::logic_error("Routing path does not lead back to its source");
        KvNodeIndex predecessor = kNoNode;
        if (!tables.predecessorOf(context, node, predecessor))
            throw std::out_of_range("Routing node has no predecessor in its context");
        if (graph.isTwoWayMux(node)) {
            if (context == KvRoutingSearchTables::kRootContext)
                throw std::out_of_range("Routing path leaves the root context");
            context = tables.contexts[context].parent;
            if (!tables.contexts[context].hasPredecessors)
                throw std::out_of_range("Routing search context has no predecessors");
        }
        node = predecessor;
    }
}

std::vector<KvRoutingNode *> KvRoutingSearch::targetReached(KvRoutingNode *target)
{
    std::vector<KvRoutingNode *> nodes = path(target);
    bool pinned = false;
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
        const KvNodeIndex mux = nodes[i]->index;
        if (!graph.isTwoWayMux(mux))
            continue;
        pinnedMuxes[nodes[i]] = { nodes[i + 1], nodes[i - 1] };
        m_tables->byNode[mux].pinned = m_tables->searchGeneration();
        pinned = true;
    }
    if (pinned) {
        heap.clear();
        m_tables->forgetVisits();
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
    if (patterns.empty() || !node->resource)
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
