// The graph as the search reads it (nodes by number, edges in compressed
// rows) against the graph's own maps, and the search tables the graph lends
// from one search to the next.

#include "RouterGridChip.h"

#include "config_toolkit/fitter/router/KvRoutingSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

using namespace routertest;
using router::kNoNode;
using router::KvNodeIndex;
using router::KvRoutingSearch;

namespace {

using LayoutEdges = std::vector<std::tuple<const KvRoutingNode *, const KvRoutingNode *, bool>>;

LayoutEdges layoutEdgesOfLists(const std::vector<const router::KvRoutingEdgeList *> &lists)
{
    LayoutEdges out;
    for (const router::KvRoutingEdgeList *list : lists) {
        for (const KvRoutingEdge *edge : *list)
            out.emplace_back(edge->first, edge->second, edge->directed);
    }
    return out;
}

LayoutEdges layoutEdgesOfRanges(const KvRoutingGraph &graph,
                                const router::KvRoutingNeighbourRanges &ranges)
{
    LayoutEdges out;
    for (const router::KvRoutingEdgeRange &range : ranges) {
        for (const router::KvRoutingRowEdge &edge : range)
            out.emplace_back(graph.node(edge.first), graph.node(edge.second), edge.directed);
    }
    return out;
}

// Every node, after every predecessor it can have (and none): the rows give
// the edges neighbours() gives, in its order; numbers, representatives and
// flags agree with the nodes and the graph's sets.
void expectLayoutMatchesMaps(const KvRoutingGraph &graph)
{
    ASSERT_TRUE(graph.isLaidOut());
    for (KvNodeIndex i = 0; i < graph.nodes.size(); ++i) {
        const KvRoutingNode *node = graph.nodes[i].get();
        ASSERT_EQ(node->index, i);
        ASSERT_EQ(graph.node(i), node);
        EXPECT_EQ(graph.node(graph.representativeOf(i)), node->representative);
        EXPECT_EQ(graph.isTwoWayMux(i), graph.twoWayMuxes.count(node) == 1);
        EXPECT_EQ(graph.isAvailable(i), node->isAvailable());
        std::vector<const KvRoutingNode *> predecessors { nullptr };
        for (const auto *map : { &graph.fixedEdges, &graph.muxInputEdges, &graph.muxOutputEdges }) {
            for (const KvRoutingEdge *edge : graph.edgesOf(*map, node))
                predecessors.push_back(edge->first == node ? edge->second : edge->first);
        }
        for (const KvRoutingNode *predecessor : predecessors) {
            EXPECT_EQ(layoutEdgesOfRanges(
                          graph, graph.adjacency(i, predecessor ? predecessor->index : kNoNode)),
                      layoutEdgesOfLists(graph.neighbours(node, predecessor)))
                << node->name.toStdString() << " after "
                << (predecessor ? predecessor->name.toStdString() : "none");
        }
    }
}

// Two-way muxes of several inputs and outputs, a one-way mux, merged fixed
// junctions and a reserved switch.
TEST(RoutingLayoutTest, RowsGiveTheEdgesOfTheClassMapsInNeighboursOrder)
{
    Chip chip;
    KvFitChipPort *src = chip.block("src", kOut);
    KvFitChipPort *t1 = chip.block("t1", kIn);
    KvFitChipPort *t2 = chip.block("t2", kInOut);
    KvFitChipWire *w0 = chip.wire("w0[0]", { src });
    KvFitChipWire *a = chip.wire("a[0]");
    KvFitChipWire *b = chip.wire("b[0]");
    KvFitChipWire *c = chip.wire("c[0]", { t1 });
    KvFitChipWire *d = chip.wire("d[0]", { t2 });
    KvFitChipWire *e = chip.wire("e[0]");
    chip.top.connect("sa", true, w0, a);
    chip.top.connect("joint", false, b, e);
    KvFitChipSwitch *reserved = chip.top.connect("sd", true, w0, d);
    chip.top.mux("M", true, false, { a, b }, { c, d });
    chip.top.mux("N", true, false, { e }, { a, c, d });
    chip.top.mux("one", true, true, { c, e }, { b });
    KvRoutingGraph &graph = chip.build();
    graph.disableResource(reserved);
    expectLayoutMatchesMaps(graph);
}

TEST(RoutingLayoutTest, GridChipRowsMatchTheClassMaps)
{
    GridSpec spec;
    spec.width = 3;
    spec.height = 3;
    spec.tracks = 2;
    spec.pins = 2;
    spec.nets = 4;
    const GridChip chip(spec);
    expectLayoutMatchesMaps(chip.graph());
}

TEST(RoutingLayoutTest, ASearchNeedsTheGraphLaidOutByTheMerge)
{
    Chip chip;
    KvFitChipPort *src = chip.block("src", kOut);
    chip.wire("w[0]", { src });
    chip.root = chip.top.build();
    KvRoutingGraph graph(chip.root->name);
    graph.buildHierarchy(*chip.root);
    EXPECT_FALSE(graph.isLaidOut());
    KvRoutingNode *start = graph.findNode(src);
    EXPECT_THROW(KvRoutingSearch search(graph, start, kOut, nullptr, nullptr), std::logic_error);
    graph.mergeConnectedResources();
    ASSERT_TRUE(graph.isLaidOut());
    const KvRoutingTree tree = router::findRoute(
        graph, start, kOut, { start }, [](KvRoutingNode *) { return true; },
        [](KvRoutingNode *) { return 1.0; });
    EXPECT_EQ(tree.source, start);
}

// Two ways from src to its targets through the two-way mux M, which the
// first target reached pins; another driver reaches M from its other input.
struct RoutingLayoutMuxChip
{
    RoutingLayoutMuxChip()
    {
        KvFitChipWire *w0 = chip.wire("w0[0]", { src });
        KvFitChipWire *a = chip.wire("a[0]");
        KvFitChipWire *b = chip.wire("b[0]", { other });
        KvFitChipWire *c = chip.wire("c[0]", { t1 });
        KvFitChipWire *d = chip.wire("d[0]", { t2 });
        chip.top.connect("sa", true, w0, a);
        chip.top.connect("sd", true, w0, d);
        chip.top.mux("M", true, false, { a, b }, { c, d });
        chip.build();
    }

    static double cost(KvRoutingNode *node)
    {
        if (node->name == "s:chip.sd")
            return 10.0;
        return node->name == "s:chip.sa" || node->name == "m:chip.M" ? 1.0 : 0.0;
    }

    // The tree from the port to the targets, as node names.
    std::map<std::string, std::vector<std::string>>
    route(const KvFitChipPort *from, const std::vector<const KvFitChipPort *> &to) const
    {
        std::vector<KvRoutingNode *> targets;
        for (const KvFitChipPort *port : to)
            targets.push_back(chip.node(port));
        const KvRoutingTree tree = router::findRoute(
            *chip.graph, chip.node(from), kOut, targets, [](KvRoutingNode *) { return true; },
            cost);
        std::map<std::string, std::vector<std::string>> out;
        for (const auto &entry : tree.nodeChildren) {
            auto &names = out[entry.first->name.toStdString()];
            for (const KvRoutingNode *child : entry.second)
                names.push_back(child->name.toStdString());
        }
        return out;
    }

    Chip chip;
    KvFitChipPort *src = chip.block("src", kOut);
    KvFitChipPort *t1 = chip.block("t1", kIn);
    KvFitChipPort *t2 = chip.block("t2", kIn);
    KvFitChipPort *other = chip.block("other", kOut);
};

// The tables a search leaves behind (settled nodes, pins, contexts opened by
// two-way muxes, visited nodes) must not reach the next search, nor a
// search that runs while another holds the graph's tables: each answers as
// the first search on a fresh graph does.
TEST(RoutingLayoutTest, SearchTablesCarryNothingFromOneSearchToTheNext)
{
    const RoutingLayoutMuxChip fresh;
    const auto expected = fresh.route(fresh.src, { fresh.t1, fresh.t2 });
    ASSERT_EQ(expected.count("m:chip.M"), 1u);
    ASSERT_EQ(expected.count("p:.t1[0].p[0]") + expected.count("p:.t2[0].p[0]"), 2u);
    const auto otherExpected = fresh.route(fresh.other, { fresh.t2 });
    ASSERT_EQ(otherExpected.count("p:.t2[0].p[0]"), 1u);

    const RoutingLayoutMuxChip used;
    EXPECT_EQ(used.route(used.other, { used.t2 }), otherExpected);
    EXPECT_EQ(used.route(used.src, { used.t1, used.t2 }), expected);
    EXPECT_EQ(used.route(used.other, { used.t2 }), otherExpected);

    KvRoutingSearch holding(
        *used.chip.graph, used.chip.node(used.other), kOut, [](KvRoutingNode *) { return true; },
        RoutingLayoutMuxChip::cost);
    while (!holding.isEmpty())
        holding.popExpand();
    EXPECT_EQ(used.route(used.src, { used.t1, used.t2 }), expected);
    // other -> b (its own group) -> M (1) -> d.
    EXPECT_EQ(holding.settledCost.at(used.chip.node(used.t2)), 1.0);
    // Nothing leads back to src's output against its direction.
    EXPECT_THROW(holding.settledCost.at(used.chip.node(used.src)), std::out_of_range);
}

} // namespace
