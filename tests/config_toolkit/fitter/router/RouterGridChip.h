#pragma once

// Grid chips for the router's tests and its benchmark (bench/router_bench.cpp
// includes this header too): W x H tiles of routing tracks joined by physical
// switches and one-way muxes, a block of output and input ports in every tile,
// and two-terminal nets a few tiles long. The generator lays out one route
// per net itself, every resource used by one net at most, so each instance is
// known to be routable. Also here: a checker of route tables that knows only
// the graph and the rules a result must meet, the routes' base cost, and a
// plain Dijkstra search for the congestion-free lower bound and a sequential
// baseline.
//
// A tile (x, y), element chip[0].tile[y * W + x]:
//   wires h[k], v[k] (k < tracks): the tile's horizontal and vertical tracks;
//   switch turn[k] joins h[k] and v[k];
//   block blk[0] with ports o[p] (OUTPUT) and i[p] (INPUT), p < pins;
//   wire ow[p] carries o[p]; switches oh<p>[k], ov<p>[k] join it to h[k], v[k];
//   wire iw[p] feeds i[p]; the one-way mux im[p] selects it from any h[k] or
//   v[k] of the tile.
// Between tiles (in the chip's own element):
//   switch east<t>[k] joins h[k] of tile t with h[k] of its right neighbour;
//   one-way muxes up<t>[k] and down<t>[k] drive v[k] of the tile above or
//   below from v[k] or v[(k + 1) mod tracks] of tile t.
// Every switch and mux is physical with capacity 1; a port merges with its
// wire, nothing else merges. A shortest route is an L: out of the block onto
// one track, along one axis, one turn, along the other, into the input mux;
// the laid-out routes are such Ls, so they reach the lower bound exactly.

#include "RouterTestChip.h"

#include "config_toolkit/fitter/router/KvRouter.h"
#include "config_toolkit/fitter/router/KvRoutingNet.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace routertest {

using orvo::config_toolkit::fitter::KvRoutingNet;
using orvo::config_toolkit::fitter::KvRoutingNetGroup;

struct GridSpec
{
    int width = 4;
    int height = 4;
    int tracks = 4;
    int pins = 4;
    // Nets asked for; fewer when the tracks fill up first.
    int nets = 16;
    // Largest distance between source and sink tile along each axis.
    int reach = 3;
    unsigned seed = 1;
};

struct GridTile
{
    std::vector<KvFitChipWire *> h, v, ow, iw;
    std::vector<KvFitChipPort *> out, in;
    std::vector<std::vector<KvFitChipSwitch *>> oh, ov;
    std::vector<KvFitChipSwitch *> turn;
    std::vector<KvFitChipMux *> im;
    // Towards the right neighbour, the tile above, the tile below; empty at
    // the grid's edge.
    std::vector<KvFitChipSwitch *> east;
    std::vector<KvFitChipMux *> up, down;
};

class GridChip
{
public:
    explicit GridChip(const GridSpec &spec) : m_spec(spec)
    {
        build();
        layOutNets();
    }
    GridChip(const GridChip &) = delete;
    GridChip &operator=(const GridChip &) = delete;

    const GridSpec &spec() const { return m_spec; }
    // The chip model the graph was built from.
    const KvChipElementSpec &root() const { return *m_root; }
    KvRoutingGraph &graph() { return *m_graph; }
    const KvRoutingGraph &graph() const { return *m_graph; }
    // One net per group, in the order they were laid out.
    const std::vector<KvRoutingNetGroup> &groups() const { return m_groups; }
    const KvRoutingNet &net(size_t index) const { return m_groups.at(index).front(); }
    size_t netCount() const { return m_groups.size(); }
    // The laid-out route of a net: its source port, the resources in signal
    // order, its sink port.
    const std::vector<const KvFitChipRoutingResource *> &knownPath(size_t index) const
    {
        return m_paths.at(index);
    }
    const GridTile &tile(int x, int y) const { return m_tiles.at(size_t(y * m_spec.width + x)); }

    // Locks the net's laid-out route: everything between its two ports
    // becomes a required resource.
    void lockKnownPath(size_t index)
    {
        const auto &path = m_paths.at(index);
        m_groups.at(index).front().requiredResources =
            std::unordered_set<const KvFitChipRoutingResource *>(path.begin() + 1, path.end() - 1);
    }

    // The laid-out routes as a route table over this chip's groups.
    router::KvRouteTable knownRoutes() const
    {
        router::KvRouteTable routes;
        for (size_t i = 0; i < m_groups.size(); ++i)
            routes[&m_groups[i].front()] = pathTree(m_paths[i]);
        return routes;
    }

    // A chain tree along the resources, first to last.
    KvRoutingTree pathTree(const std::vector<const KvFitChipRoutingResource *> &path) const
    {
        KvRoutingTree tree;
        tree.source = m_graph->findNode(path.front());
        for (size_t i = 0; i < path.size(); ++i) {
            KvRoutingNode *node = m_graph->findNode(path[i]);
            auto &children = tree.nodeChildren[node];
            auto &resources = tree.resourceChildren[path[i]];
            if (i + 1 < path.size()) {
                children.push_back(m_graph->findNode(path[i + 1]));
                resources.push_back(path[i + 1]);
            }
        }
        return tree;
    }

    // A text of the nets and their laid-out routes, for comparing instances.
    std::string describe() const
    {
        std::ostringstream out;
        for (const auto &path : m_paths) {
            for (const KvFitChipRoutingResource *resource : path)
                out << resource->fullName().toStdString() << ' ';
            out << '\n';
        }
        return out.str();
    }

private:
    int tileIndex(int x, int y) const { return y * m_spec.width + x; }

    void build()
    {
        const int w = m_spec.width, h = m_spec.height, tracks = m_spec.tracks, pins = m_spec.pins;
        Element top(QStringLiteral("chip[0]"));
        m_tiles.resize(size_t(w * h));
        for (int index = 0; index < w * h; ++index) {
            GridTile &t = m_tiles[size_t(index)];
            Element tile(QStringLiteral("chip[0].tile[%1]").arg(index));
            Element block(tile.location.text() + QStringLiteral(".blk[0]"));
            for (int p = 0; p < pins; ++p) {
                t.out.push_back(block.port(QStringLiteral("o"), p, kOut));
                t.in.push_back(block.port(QStringLiteral("i"), p, kIn));
            }
            tile.add(std::move(block));
            for (int k = 0; k < tracks; ++k) {
                t.h.push_back(tile.wire(QStringLiteral("h[%1]").arg(k)));
                t.v.push_back(tile.wire(QStringLiteral("v[%1]").arg(k)));
                t.turn.push_back(
                    tile.connect(QStringLiteral("turn[%1]").arg(k), true, t.h.back(), t.v.back()));
            }
            std::vector<KvFitChipWire *> tracksHere = t.h;
            tracksHere.insert(tracksHere.end(), t.v.begin(), t.v.end());
            t.oh.resize(size_t(pins));
            t.ov.resize(size_t(pins));
            for (int p = 0; p < pins; ++p) {
                t.ow.push_back(tile.wire(QStringLiteral("ow[%1]").arg(p)));
                tile.attach(t.ow.back(), t.out[size_t(p)]);
                for (int k = 0; k < tracks; ++k) {
                    t.oh[size_t(p)].push_back(tile.connect(QStringLiteral("oh%1[%2]").arg(p).arg(k),
                                                           true, t.ow.back(), t.h[size_t(k)]));
                    t.ov[size_t(p)].push_back(tile.connect(QStringLiteral("ov%1[%2]").arg(p).arg(k),
                                                           true, t.ow.back(), t.v[size_t(k)]));
                }
                t.iw.push_back(tile.wire(QStringLiteral("iw[%1]").arg(p)));
                tile.attach(t.iw.back(), t.in[size_t(p)]);
                t.im.push_back(tile.mux(QStringLiteral("im[%1]").arg(p), true, true, tracksHere,
                                        { t.iw.back() }));
            }
            top.add(std::move(tile));
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int index = tileIndex(x, y);
                GridTile &t = m_tiles[size_t(index)];
                for (int k = 0; k < tracks; ++k) {
                    std::vector<KvFitChipWire *> inputs { t.v[size_t(k)] };
                    if (tracks > 1)
                        inputs.push_back(t.v[size_t((k + 1) % tracks)]);
                    if (x + 1 < w) {
                        t.east.push_back(top.connect(QStringLiteral("east%1[%2]").arg(index).arg(k),
                                                     true, t.h[size_t(k)],
                                                     m_tiles[size_t(index + 1)].h[size_t(k)]));
                    }
                    if (y + 1 < h) {
                        t.up.push_back(top.mux(QStringLiteral("up%1[%2]").arg(index).arg(k), true,
                                               true, inputs,
                                               { m_tiles[size_t(index + w)].v[size_t(k)] }));
                    }
                    if (y > 0) {
                        t.down.push_back(top.mux(QStringLiteral("down%1[%2]").arg(index).arg(k),
                                                 true, true, inputs,
                                                 { m_tiles[size_t(index - w)].v[size_t(k)] }));
                    }
                }
            }
        }
        m_root = top.build();
        m_graph = std::make_unique<KvRoutingGraph>(*m_root);
    }

    // Horizontal moves on h[k] from (x, y) to column toX, ending on h[k] there.
    void walkX(std::vector<const KvFitChipRoutingResource *> &path, int &x, int y, int toX,
               int k) const
    {
        while (x != toX) {
            const int next = x < toX ? x + 1 : x - 1;
            path.push_back(tile(std::min(x, next), y).east[size_t(k)]);
            path.push_back(tile(next, y).h[size_t(k)]);
            x = next;
        }
    }
    void walkY(std::vector<const KvFitChipRoutingResource *> &path, int x, int &y, int toY,
               int k) const
    {
        while (y != toY) {
            const GridTile &t = tile(x, y);
            path.push_back(y < toY ? t.up[size_t(k)] : t.down[size_t(k)]);
            y = y < toY ? y + 1 : y - 1;
            path.push_back(tile(x, y).v[size_t(k)]);
        }
    }

    // An L from output p of (sx, sy) to input q of (dx, dy) on track k.
    std::vector<const KvFitChipRoutingResource *> lPath(int sx, int sy, int dx, int dy, int p,
                                                        int q, int k, bool horizontalFirst) const
    {
        std::vector<const KvFitChipRoutingResource *> path;
        const GridTile &s = tile(sx, sy);
        path.push_back(s.out[size_t(p)]);
        path.push_back(s.ow[size_t(p)]);
        int x = sx, y = sy;
        if (sx != dx && (horizontalFirst || sy == dy)) {
            path.push_back(s.oh[size_t(p)][size_t(k)]);
            path.push_back(s.h[size_t(k)]);
            walkX(path, x, y, dx, k);
            if (y != dy) {
                path.push_back(tile(x, y).turn[size_t(k)]);
                path.push_back(tile(x, y).v[size_t(k)]);
                walkY(path, x, y, dy, k);
            }
        } else {
            path.push_back(s.ov[size_t(p)][size_t(k)]);
            path.push_back(s.v[size_t(k)]);
            walkY(path, x, y, dy, k);
            if (x != dx) {
                path.push_back(tile(x, y).turn[size_t(k)]);
                path.push_back(tile(x, y).h[size_t(k)]);
                walkX(path, x, y, dx, k);
            }
        }
        const GridTile &d = tile(dx, dy);
        path.push_back(d.im[size_t(q)]);
        path.push_back(d.iw[size_t(q)]);
        path.push_back(d.in[size_t(q)]);
        return path;
    }

    // Random Ls, each kept when none of its resources is taken yet, until
    // the nets asked for are there or the attempts run out.
    void layOutNets()
    {
        std::mt19937 random(m_spec.seed);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        std::unordered_set<const KvFitChipRoutingResource *> taken;
        const int attempts = 50 * m_spec.nets + 100;
        for (int attempt = 0; attempt < attempts && int(m_paths.size()) < m_spec.nets; ++attempt) {
            const int sx = pick(m_spec.width), sy = pick(m_spec.height);
            const int dx = sx + pick(2 * m_spec.reach + 1) - m_spec.reach;
            const int dy = sy + pick(2 * m_spec.reach + 1) - m_spec.reach;
            const int p = pick(m_spec.pins), q = pick(m_spec.pins), k = pick(m_spec.tracks);
            const bool horizontalFirst = pick(2) == 0;
            if (dx < 0 || dy < 0 || dx >= m_spec.width || dy >= m_spec.height
                || (dx == sx && dy == sy))
                continue;
            auto path = lPath(sx, sy, dx, dy, p, q, k, horizontalFirst);
            bool free = true;
            for (const KvFitChipRoutingResource *resource : path)
                free = free && !taken.count(resource);
            if (!free)
                continue;
            taken.insert(path.begin(), path.end());
            KvRoutingNet net;
            net.source = static_cast<const KvFitChipPort *>(path.front());
            net.name = net.source->name();
            net.sinks.push_back(static_cast<const KvFitChipPort *>(path.back()));
            m_groups.push_back({ net });
            m_paths.push_back(std::move(path));
        }
    }

    GridSpec m_spec;
    std::vector<GridTile> m_tiles;
    std::unique_ptr<KvChipElementSpec> m_root;
    std::unique_ptr<KvRoutingGraph> m_graph;
    std::vector<KvRoutingNetGroup> m_groups;
    std::vector<std::vector<const KvFitChipRoutingResource *>> m_paths;
};

// The faults of a route table, empty when it is legal and complete: every
// net has a tree that starts at its source, passes checks of treeFaults,
// and holds every sink and every required resource; no representative is
// used by more groups than its capacity; no route for anything else.
inline std::string gridRoutingFaults(const KvRoutingGraph &graph,
                                     const std::vector<KvRoutingNetGroup> &groups,
                                     const router::KvRouteTable &routes)
{
    std::ostringstream faults;
    std::unordered_map<const KvRoutingNode *, std::set<const KvRoutingNetGroup *>> usersOf;
    size_t nets = 0;
    for (const KvRoutingNetGroup &group : groups) {
        for (const KvRoutingNet &net : group) {
            ++nets;
            const std::string name = net.name.toStdString();
            const auto found = routes.find(&net);
            if (found == routes.end()) {
                faults << name << " has no route; ";
                continue;
            }
            const KvRoutingTree &tree = found->second;
            if (tree.source != graph.findNode(net.source) || !tree.nodeChildren.count(tree.source))
                faults << name << " does not start at its source; ";
            faults << treeFaults(graph, tree, int(net.source->direction()));
            for (const KvFitChipPort *sink : net.sinks) {
                if (!tree.nodeChildren.count(graph.findNode(sink)))
                    faults << name << " misses sink " << sink->name().toStdString() << "; ";
            }
            for (const KvFitChipRoutingResource *resource : net.requiredResources) {
                if (!tree.nodeChildren.count(graph.findNode(resource)))
                    faults << name << " misses locked " << resource->fullName().toStdString()
                           << "; ";
            }
            for (const auto &entry : tree.nodeChildren)
                usersOf[entry.first->representative].insert(&group);
        }
    }
    if (routes.size() != nets)
        faults << routes.size() << " routes for " << nets << " nets; ";
    // In the graph's order, so that the text repeats; node names are not
    // unique across elements, full names of resources are.
    for (const auto &node : graph.nodes) {
        const auto users = usersOf.find(node.get());
        if (users == usersOf.end() || int(users->second.size()) <= node->capacity)
            continue;
        faults << (node->resource ? node->resource->fullName() : node->name).toStdString()
               << " carries " << users->second.size() << " groups, capacity " << node->capacity
               << "; ";
    }
    return faults.str();
}

// Base cost of a tree: each merged group it touches counted once.
inline double gridTreeBaseCost(const KvRoutingTree &tree)
{
    std::unordered_set<const KvRoutingNode *> seen;
    double cost = 0;
    for (const auto &entry : tree.nodeChildren) {
        if (seen.insert(entry.first->representative).second)
            cost += entry.first->representative->baseCost;
    }
    return cost;
}

// A plain Dijkstra search along the signal from an output port to an input
// port, the base cost of a group charged on entering it (a shortest path
// never leaves a group and comes back), the source's group included. Groups
// in `blocked` are not entered. Ties go to the node made first, so the
// result repeats. The grid has no two-way muxes; only fixed edges are read.
struct GridShortestPath
{
    bool found = false;
    double cost = 0;
    // Source first.
    std::vector<const KvRoutingNode *> nodes;
};

class GridDijkstra
{
public:
    explicit GridDijkstra(const KvRoutingGraph &graph) : m_graph(graph)
    {
        for (size_t i = 0; i < graph.nodes.size(); ++i)
            m_index[graph.nodes[i].get()] = int(i);
    }

    GridShortestPath
    shortestPath(const KvRoutingNode *source, const KvRoutingNode *sink,
                 const std::unordered_set<const KvRoutingNode *> &blocked = {}) const
    {
        using Entry = std::pair<double, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        std::unordered_map<int, double> distance;
        std::unordered_map<int, int> previous;
        std::unordered_set<int> done;
        const int start = m_index.at(source);
        const int goal = m_index.at(sink);
        distance[start] = source->representative->baseCost;
        queue.push({ distance[start], start });
        while (!queue.empty()) {
            const auto [cost, index] = queue.top();
            queue.pop();
            if (!done.insert(index).second)
                continue;
            const KvRoutingNode *node = m_graph.nodes[size_t(index)].get();
            if (index == goal) {
                GridShortestPath result;
                result.found = true;
                result.cost = cost;
                for (int at = goal;; at = previous.at(at)) {
                    result.nodes.insert(result.nodes.begin(), m_graph.nodes[size_t(at)].get());
                    if (at == start)
                        break;
                }
                return result;
            }
            for (const KvRoutingEdge *edge : m_graph.edgesOf(m_graph.fixedEdges, node)) {
                const KvRoutingNode *next = edge->first == node ? edge->second : edge->first;
                if (edge->directed && edge->first != node)
                    continue;
                if (blocked.count(next->representative))
                    continue;
                const double step = next->representative == node->representative
                    ? 0.0
                    : next->representative->baseCost;
                const int nextIndex = m_index.at(next);
                const auto known = distance.find(nextIndex);
                if (known == distance.end() || cost + step < known->second) {
                    distance[nextIndex] = cost + step;
                    previous[nextIndex] = index;
                    queue.push({ cost + step, nextIndex });
                }
            }
        }
        return GridShortestPath();
    }

private:
    const KvRoutingGraph &m_graph;
    std::unordered_map<const KvRoutingNode *, int> m_index;
};

} // namespace routertest
