/*
 * Tests the routing graph built from a chip description. It covers how ports, wires, switches and
 * muxes become named nodes with costs and capacities, and which edge class (fixed, mux input, mux
 * output) holds each connection. It also checks how connected resources merge under one
 * representative node, which edge lists neighbours() hands to a search, and how node cost, users
 * and reset behave. Each test assembles a chip through the Chip and Element helpers, calls
 * build(), then reads the graph's public maps and nodes. Parametrised suites keep the
 * port-direction, merge-joint and cost-formula cases in tables.
 */
#include "RouterTestChip.h"

#include <gtest/gtest.h>

#include <limits>

#include <stdexcept>

using namespace routertest;
using orvo::config_toolkit::fitter::router::KvRoutingEdgeList;

namespace {

// --- Edges ------------------------------------------------------------------------

struct RoutingGraphEdgeKindCase
{
    // Direction handed to chip.block; the values 3 and -1 match none of kIn, kOut or kInOut.
    int direction;
    // Whether the build should create any edge at all between the port and its wire.
    bool edge;
    // Whether the port node is expected as edge->first (the driving end) rather than edge->second.
    bool portFirst;
    // Expected directed flag of the single edge; only the inout case expects an undirected edge.
    bool directed;
};

// Empty fixture, needed only to bind RoutingGraphEdgeKindCase as the parameter type.
class RoutingGraphEdgeKindTest : public ::testing::TestWithParam<RoutingGraphEdgeKindCase>
{
};

// One port attached to one wire: the port's direction alone decides whether an edge exists, which
// end comes first and whether it is directed.
TEST_P(RoutingGraphEdgeKindTest, PortDirectionGivesTheEdgeBetweenPortAndWire)
{
    const RoutingGraphEdgeKindCase c = GetParam();
    Chip chip;
    KvFitChipPort *port = chip.block("blk", c.direction);
    // Attaching the port to the wire is what asks the build for a port-wire edge.
    KvFitChipWire *wire = chip.wire("n[0]", { port });
    KvRoutingGraph &graph = chip.build();

    // edgesOf still answers for a node with no entry, giving an empty list rather than throwing,
    // so the wire can be checked here.
    if (!c.edge) {
        EXPECT_TRUE(graph.edges.empty());
        EXPECT_TRUE(graph.edgesOf(graph.fixedEdges, chip.node(wire)).empty());
        return;
    }
    ASSERT_EQ(graph.edges.size(), 1u);
    KvRoutingEdge *edge = graph.edges.front().get();
    // Edge order follows the signal: for kIn the wire drives the port, so the wire is first; for
    // kOut and kInOut the port is first.
    EXPECT_EQ(edge->first, c.portFirst ? chip.node(port) : chip.node(wire));
    EXPECT_EQ(edge->second, c.portFirst ? chip.node(wire) : chip.node(port));
    EXPECT_EQ(edge->directed, c.directed);
    // Listed under both ends, in the fixed class only.
    EXPECT_EQ(graph.edgesOf(graph.fixedEdges, chip.node(port)), KvRoutingEdgeList { edge });
    EXPECT_EQ(graph.edgesOf(graph.fixedEdges, chip.node(wire)), KvRoutingEdgeList { edge });
    // A port-wire edge never lands in the two mux classes.
    EXPECT_TRUE(graph.muxInputEdges.empty());
    EXPECT_TRUE(graph.muxOutputEdges.empty());
}

// Each row lists direction, then whether an edge exists, whether the port is first, and whether
// the edge is directed.
INSTANTIATE_TEST_SUITE_P(Directions, RoutingGraphEdgeKindTest,
                         ::testing::Values(
                             // The wire drives an input port.
                             RoutingGraphEdgeKindCase { kIn, true, false, true },
                             // An output port drives the wire.
                             RoutingGraphEdgeKindCase { kOut, true, true, true },
                             RoutingGraphEdgeKindCase { kInOut, true, true, false },
                             // A direction no kind has joins nothing.
                             RoutingGraphEdgeKindCase { 3, false, false, false },
                             RoutingGraphEdgeKindCase { -1, false, false, false }));

// One chip with a port, four wires, a switch and two muxes, checking node naming and order, base
// costs, capacities and the edge class each connection lands in.
TEST(RoutingGraphTest, ResourcesBecomeNamedNodesWithEdgesInTheirClasses)
{
    Chip chip;
    KvFitChipPort *port = chip.block("blk", kOut);
    KvFitChipWire *a = chip.wire("a[0]", { port });
    KvFitChipWire *b = chip.wire("b[0]");
    KvFitChipWire *c = chip.wire("c[0]");
    KvFitChipWire *d = chip.wire("d[0]");
    // The switch joins c and d; the boolean marks it physical, which keeps it a node of its own
    // when merging.
    KvFitChipSwitch *sw = chip.top.connect("s", true, c, d);
    // mux(name, physical, directional, inputs, outputs, capacity): "dm" is directional with
    // capacity 2, while "tm" below is two-way with capacity 3.
    KvFitChipMux *oneWay = chip.top.mux("dm", true, true, { a }, { b }, 2);
    KvFitChipMux *twoWay = chip.top.mux("tm", true, false, { a, b }, { c, d }, 3);
    KvRoutingGraph &graph = chip.build();

    // The graph takes its name from the top element of the chip.
    EXPECT_EQ(graph.name, "chip");
    // Children first, then wires, switches, muxes.
    std::vector<QString> names;
    for (const auto &node : graph.nodes)
        names.push_back(node->name);
    // The prefix tells the kind: p port, w wire, s switch, m mux, each followed by the resource's
    // full name.
    EXPECT_EQ(names,
              (std::vector<QString> { "p:.blk[0].p[0]", "w:chip.a[0]", "w:chip.b[0]", "w:chip.c[0]",
                                      "w:chip.d[0]", "s:chip.s", "m:chip.dm", "m:chip.tm" }));
    // Wires cost 1 with capacity 1; ports and switches cost 50; a mux keeps the capacity given
    // when it was created.
    EXPECT_EQ(chip.node(a)->baseCost, 1.0);
    EXPECT_EQ(chip.node(a)->capacity, 1);
    EXPECT_EQ(chip.node(port)->baseCost, 50.0);
    EXPECT_EQ(chip.node(sw)->baseCost, 50.0);
    EXPECT_EQ(chip.node(oneWay)->capacity, 2);
    EXPECT_EQ(chip.node(twoWay)->capacity, 3);
    // A fresh node's current cost already equals its base cost of 50, before any updateCost call.
    EXPECT_EQ(chip.node(twoWay)->currentCost, 50.0);

    // Switch: two undirected fixed edges.
    const KvRoutingEdgeList &swEdges = graph.edgesOf(graph.fixedEdges, chip.node(sw));
    // The two switch edges come in the order c, d in which connect() received the wires.
    ASSERT_EQ(swEdges.size(), 2u);
    EXPECT_TRUE(!swEdges[0]->directed && edgeJoins(swEdges[0], chip.node(sw), chip.node(c)));
    EXPECT_TRUE(!swEdges[1]->directed && edgeJoins(swEdges[1], chip.node(sw), chip.node(d)));

    // Directional mux: input -> mux -> output, fixed class.
    const KvRoutingEdgeList &dmEdges = graph.edgesOf(graph.fixedEdges, chip.node(oneWay));
    ASSERT_EQ(dmEdges.size(), 2u);
    EXPECT_EQ(dmEdges[0]->first, chip.node(a));
    EXPECT_EQ(dmEdges[0]->second, chip.node(oneWay));
    EXPECT_TRUE(dmEdges[0]->directed);
    EXPECT_EQ(dmEdges[1]->first, chip.node(oneWay));
    EXPECT_EQ(dmEdges[1]->second, chip.node(b));
    EXPECT_TRUE(dmEdges[1]->directed);

    // Two-way mux: undirected, inputs and outputs in classes of their own.
    EXPECT_TRUE(graph.edgesOf(graph.fixedEdges, chip.node(twoWay)).empty());
    const KvRoutingEdgeList &tmIn = graph.edgesOf(graph.muxInputEdges, chip.node(twoWay));
    const KvRoutingEdgeList &tmOut = graph.edgesOf(graph.muxOutputEdges, chip.node(twoWay));
    ASSERT_EQ(tmIn.size(), 2u);
    ASSERT_EQ(tmOut.size(), 2u);
    EXPECT_TRUE(edgeJoins(tmIn[0], chip.node(twoWay), chip.node(a)) && !tmIn[0]->directed);
    EXPECT_TRUE(edgeJoins(tmIn[1], chip.node(twoWay), chip.node(b)) && !tmIn[1]->directed);
    EXPECT_TRUE(edgeJoins(tmOut[0], chip.node(twoWay), chip.node(c)) && !tmOut[0]->directed);
    EXPECT_TRUE(edgeJoins(tmOut[1], chip.node(twoWay), chip.node(d)) && !tmOut[1]->directed);
    // Each two-way edge is also listed under its wire end, in the same class, so a search reaching
    // a from the wire side finds it.
    EXPECT_EQ(graph.edgesOf(graph.muxInputEdges, chip.node(a)), KvRoutingEdgeList { tmIn[0] });
    EXPECT_EQ(graph.edgesOf(graph.muxOutputEdges, chip.node(d)), KvRoutingEdgeList { tmOut[1] });
    // Only the two-way mux is recorded here; the directional mux "dm" is not.
    EXPECT_EQ(graph.twoWayMuxes, (std::unordered_set<const KvRoutingNode *> { chip.node(twoWay) }));
    // The port sits on a wire of its parent: a terminal of the chip.
    EXPECT_EQ(graph.terminalPorts, (std::unordered_set<const KvFitChipPort *> { port }));
}

// --- Ports of elements with an inside -------------------------------------------

TEST(RoutingGraphTest, PortsJoinTheInnerWireOfTheirNameOnlyWhenItIsAttached)
{
    // A block with an inside: its own wires and a switch sit within the element, so its ports may
    // join inner wires.
    Element blk(QStringLiteral("blk[0]"));
    KvFitChipPort *in = blk.port("p", 0, kIn);
    KvFitChipPort *out = blk.port("q", 0, kOut);
    KvFitChipPort *loose = blk.port("r", 0, kIn); // wire r[0] exists, nothing attaches it
    KvFitChipPort *free = blk.port("t", 0, kOut); // no wire of that name
    KvFitChipWire *p = blk.wire("p[0]");
    KvFitChipWire *q = blk.wire("q[0]");
    blk.wire("r[0]");
    // The inner switch joins p[0] and q[0], which makes both wires attached inside the element.
    blk.connect("s", true, p, q);
    Element top(QStringLiteral("chip[0]"));
    top.add(std::move(blk));
    auto root = top.build();
    // The graph is built directly from the root element, without the Chip helper.
    KvRoutingGraph graph(*root);

    // An input port feeds the attached inner wire of its own name, so it comes first on its single
    // fixed edge.
    const KvRoutingEdgeList &inEdges = graph.edgesOf(graph.fixedEdges, graph.findNode(in));
    ASSERT_EQ(inEdges.size(), 1u);
    EXPECT_EQ(inEdges[0]->first, graph.findNode(in)); // input port feeds the inner wire
    EXPECT_EQ(inEdges[0]->second->name, "w:blk.p[0]");
    const KvRoutingEdgeList &outEdges = graph.edgesOf(graph.fixedEdges, graph.findNode(out));
    ASSERT_EQ(outEdges.size(), 1u);
    EXPECT_EQ(outEdges[0]->first->name, "w:blk.q[0]"); // the inner wire drives the output
    EXPECT_EQ(outEdges[0]->second, graph.findNode(out));
    // Ports with no attached inner wire of their name stay terminals: r because nothing attaches
    // r[0], t because no t[0] exists.
    EXPECT_EQ(graph.terminalPorts, (std::unordered_set<const KvFitChipPort *> { loose, free }));
}

// An element with no inside cannot join any inner wire, so every port becomes a terminal whatever
// its direction, and no edges exist.
TEST(RoutingGraphTest, LeafElementPutsEveryPortAmongTheTerminals)
{
    Chip chip;
    // Creates one block carrying the three named ports and returns those ports.
    const auto bits = chip.block("blk", { { "a", kIn }, { "b", kOut }, { "c", kInOut } });
    KvRoutingGraph &graph = chip.build();
    EXPECT_EQ(graph.terminalPorts,
              (std::unordered_set<const KvFitChipPort *>(bits.begin(), bits.end())));
    EXPECT_TRUE(graph.edges.empty());
}

// Three chips whose connections point at a resource the graph has no node for; each build ends in
// std::out_of_range.
TEST(RoutingGraphTest, ConnectionToAResourceWithoutNodeFailsTheBuild)
{
    {
        // An attached port that belongs to no element.
        KvFitChipPort stray(KvFitChipLocation("x[0]"), "p", 0, "p", 1, kIn, true);
        Element top(QStringLiteral("chip[0]"));
        // The stray port is attached to a chip wire but belongs to no element, so no node exists
        // for it when its edge is made.
        top.attach(top.wire("n[0]"), &stray);
        auto root = top.build();
        // Braces make a temporary graph, so the constructor itself is what must throw.
        EXPECT_THROW(KvRoutingGraph { *root }, std::out_of_range);
    }
    {
        // A port whose name is attached inside its element through a child's
        // wire, while the element has no wire of that name.
        Element sub(QStringLiteral("blk[0].sub[0]"));
        KvFitChipWire *z = sub.wire("z[0]");
        Element blk(QStringLiteral("blk[0]"));
        KvFitChipWire *y = blk.wire("y[0]");
        blk.add(std::move(sub));
        // The mux joins the child's wire z[0] to blk's wire y[0], making z attached inside blk.
        blk.mux("m", true, true, { z }, { y });
        blk.port("z", 0, kIn);
        Element top(QStringLiteral("chip[0]"));
        top.add(std::move(blk));
        auto root = top.build();
        EXPECT_THROW(KvRoutingGraph { *root }, std::out_of_range);
    }
    {
        // A two-way mux output that is no wire of the chip.
        KvFitChipWire elsewhere("e[0]", "x[0]");
        Element top(QStringLiteral("chip[0]"));
        KvFitChipWire *a = top.wire("a[0]");
        // The output wire belongs to no element of the chip, so it has no node when the two-way
        // output edge is made.
        top.mux("m", true, false, { a }, { &elsewhere });
        auto root = top.build();
        EXPECT_THROW(KvRoutingGraph { *root }, std::out_of_range);
    }
}

// --- Merging ----------------------------------------------------------------------

struct RoutingGraphMergeCase
{
    // Also becomes the suffix of the generated test name, through the name generator below.
    const char *label;
    int kind; // 0 switch, 1 directional mux, 2 two-way mux
    // Physical joints stay separate nodes; the other joints are merged with the wires they join.
    bool physical;
};

class RoutingGraphMergeTest : public ::testing::TestWithParam<RoutingGraphMergeCase>
{
};

// Source and destination ports sit on wires a and b, joined by a switch or a mux, and the test
// checks which nodes share a representative.
TEST_P(RoutingGraphMergeTest, OnlyConnectionResourcesJoinTheirWiresIntoOneGroup)
{
    const RoutingGraphMergeCase c = GetParam();
    Chip chip;
    KvFitChipPort *src = chip.block("src", kOut);
    KvFitChipPort *dst = chip.block("dst", kIn);
    KvFitChipWire *a = chip.wire("a[0]", { src });
    KvFitChipWire *b = chip.wire("b[0]", { dst });
    // The cast gives both branches of the conditional a common pointer type, since connect and mux
    // return different types.
    const KvFitChipRoutingResource *joint = c.kind == 0
        ? static_cast<const KvFitChipRoutingResource *>(chip.top.connect("j", c.physical, a, b))
        : chip.top.mux("j", c.physical, c.kind == 1, { a }, { b });
    chip.build();

    KvRoutingNode *wireA = chip.node(a);
    // A port merges with its wire whatever joins the wires.
    EXPECT_EQ(chip.node(src)->representative, wireA);
    EXPECT_EQ(chip.node(dst)->representative, chip.node(b)->representative);
    // A physical joint keeps b and the joint as their own representatives; a joint that is not
    // physical folds b and itself into a's group.
    if (c.physical) {
        EXPECT_EQ(chip.node(b)->representative, chip.node(b));
        EXPECT_EQ(chip.node(joint)->representative, chip.node(joint));
    } else {
        EXPECT_EQ(chip.node(b)->representative, wireA);
        EXPECT_EQ(chip.node(joint)->representative, wireA);
    }
}

INSTANTIATE_TEST_SUITE_P(Joints, RoutingGraphMergeTest,
                         ::testing::Values(RoutingGraphMergeCase { "switch", 0, false },
                                           RoutingGraphMergeCase { "physicalSwitch", 0, true },
                                           RoutingGraphMergeCase { "mux", 1, false },
                                           RoutingGraphMergeCase { "physicalMux", 1, true },
                                           RoutingGraphMergeCase { "twoWayMux", 2, false },
                                           RoutingGraphMergeCase { "physicalTwoWayMux", 2, true }),
                         [](const ::testing::TestParamInfo<RoutingGraphMergeCase> &info) {
                             // Turns each row into a readable test name such as
                             // ".../physicalTwoWayMux".
                             return std::string(info.param.label);
                         });

// Three groups, each checking one step of the representative choice: wire over port, fewer name
// parts, then the smaller name.
TEST(RoutingGraphTest, RepresentativeIsAWireFirstThenFewestPartsThenSmallestName)
{
    // Group 1: port a.b.p[0], wires a.b.w[0] and a.w[1] (created in that
    // order): a.w[1] wins. Group 2: two wires of equal depth, the smaller
    // name wins ("B" sorts before "a"). Group 3: a short port against a
    // longer wire: the wire wins.
    Element b(QStringLiteral("a[0].b[0]"));
    KvFitChipPort *p = b.port("p", 0, kOut);
    KvFitChipPort *shortPort = nullptr;
    Element x(QStringLiteral("x[0]"));
    shortPort = x.port("p", 0, kOut);
    Element a(QStringLiteral("a[0]"));
    a.add(std::move(b));
    a.add(std::move(x));
    // The second argument places the wire under a[0].b[0], giving it more name parts than outer at
    // a[0].w[1].
    KvFitChipWire *inner = a.wire("w[0]", "a[0].b[0]");
    KvFitChipWire *outer = a.wire("w[1]");
    a.attach(inner, p);
    a.connect("j", false, inner, outer);
    // Both wires sit at q[0] with equal depth, so only the name comparison decides between them.
    KvFitChipWire *lower = a.wire("a[0]", "q[0]");
    KvFitChipWire *upper = a.wire("B[0]", "q[0]");
    a.connect("k", false, lower, upper);
    // A deep wire still beats the shallower port, because wire over port is checked before depth.
    KvFitChipWire *deep = a.wire("w[0]", "a[0].c[0].d[0]");
    a.attach(deep, shortPort);
    auto root = a.build();
    KvRoutingGraph graph(*root);

    EXPECT_EQ(graph.findNode(outer)->resource->fullName(), "a[0].w[1]");
    // Every member of group 1, the port included, must point at the same node, outer.
    for (const KvFitChipRoutingResource *member :
         std::initializer_list<const KvFitChipRoutingResource *> { p, inner, outer })
        EXPECT_EQ(graph.findNode(member)->representative, graph.findNode(outer))
            << member->fullName().toStdString();
    EXPECT_EQ(graph.findNode(lower)->representative, graph.findNode(upper));
    EXPECT_EQ(graph.findNode(shortPort)->representative, graph.findNode(deep));
}

// --- Neighbours ---------------------------------------------------------------------

TEST(RoutingGraphTest, NeighboursLeaveATwoWayMuxOnTheSideOppositeItsEntry)
{
    Chip chip;
    KvFitChipWire *a = chip.wire("a[0]");
    KvFitChipWire *b = chip.wire("b[0]");
    KvFitChipWire *c = chip.wire("c[0]");
    KvFitChipWire *lone = chip.wire("z[0]");
    // A two-way mux with inputs a and b and the single output c; the wire z has no connections at
    // all.
    KvFitChipMux *m = chip.top.mux("m", true, false, { a, b }, { c });
    KvRoutingGraph &graph = chip.build();
    KvRoutingNode *mux = chip.node(m);
    // The list addresses are kept because neighbours() hands out pointers to these same lists, and
    // the checks compare identity.
    const KvRoutingEdgeList *fixed = &graph.edgesOf(graph.fixedEdges, mux);
    const KvRoutingEdgeList *inputs = &graph.edgesOf(graph.muxInputEdges, mux);
    const KvRoutingEdgeList *outputs = &graph.edgesOf(graph.muxOutputEdges, mux);

    using Lists = std::vector<const KvRoutingEdgeList *>;
    // Entered from an input, the search may leave only through the outputs; entered from the
    // output, only through the inputs.
    EXPECT_EQ(graph.neighbours(mux, chip.node(b)), (Lists { fixed, outputs }));
    EXPECT_EQ(graph.neighbours(mux, chip.node(c)), (Lists { fixed, inputs }));
    // Not entered by an input (the start of a search): the inputs.
    EXPECT_EQ(graph.neighbours(mux, nullptr), (Lists { fixed, inputs }));

    // Any other node: fixed, then both two-way classes; absent ones empty.
    const auto wireLists = graph.neighbours(chip.node(a), mux);
    ASSERT_EQ(wireLists.size(), 3u);
    EXPECT_TRUE(wireLists[0]->empty());
    EXPECT_EQ(wireLists[1], &graph.edgesOf(graph.muxInputEdges, chip.node(a)));
    EXPECT_EQ(wireLists[1]->size(), 1u);
    EXPECT_TRUE(wireLists[2]->empty());
    // A node with no edges still yields its lists, all empty, rather than an error.
    for (const KvRoutingEdgeList *list : graph.neighbours(chip.node(lone), nullptr))
        EXPECT_TRUE(list->empty());
}

// --- Nodes: cost, users, reset, availability -------------------------------------

struct RoutingNodeCostCase
{
    // Node parameters first; historyWeight and presentFactor are the two arguments passed to
    // updateCost.
    double baseCost;
    int history;
    int capacity;
    // Number of distinct groups that use the node; each is added twice in the test.
    int groups;
    double historyWeight;
    double presentFactor;
    // Cost expected after updateCost; the rows fit (base + history x weight) x (1 + presentFactor
    // x users / capacity).
    double expected;
};

class RoutingNodeCostTest : public ::testing::TestWithParam<RoutingNodeCostCase>
{
};

TEST_P(RoutingNodeCostTest, CostGrowsWithHistoryAndPresentUse)
{
    const RoutingNodeCostCase c = GetParam();
    // A bare node with no resource, enough for cost and user bookkeeping.
    KvRoutingNode node("w:x", nullptr, c.baseCost, c.capacity);
    node.addHistory(c.history);
    // Static storage gives each group a stable, distinct address to use as its identity; the rows
    // need at most three.
    static int groupIds[8];
    for (int i = 0; i < c.groups; ++i) {
        node.addUser(&groupIds[i]);
        node.addUser(&groupIds[i]); // the same group twice counts once
    }
    // The cost changes only here; addHistory and addUser alone leave cost() as it was.
    node.updateCost(c.historyWeight, c.presentFactor);
    EXPECT_DOUBLE_EQ(node.cost(), c.expected);
}

// Rows checking the cost formula, including the capacity-zero edge cases.
INSTANTIATE_TEST_SUITE_P(
    Rows, RoutingNodeCostTest,
    ::testing::Values(
        // Unused and without history: the base cost.
        RoutingNodeCostCase { 50, 0, 1, 0, 0.23, 0.8, 50 },
        // Present factor 0: base + history x weight whatever the users.
        RoutingNodeCostCase { 1, 4, 1, 3, 0.25, 0.0, 2 },
        // (1 + 2 x 0.5) x (1 + 0.8 x 1 / 2)
        RoutingNodeCostCase { 1, 2, 2, 1, 0.5, 0.8, 2.8 },
        // Users over capacity, divided in double precision: 50 x (1 + 1.1 x 2 / 3)
        RoutingNodeCostCase { 50, 0, 3, 2, 0.23, 1.1, 50 * (1 + 2.2 / 3) },
        // Capacity 0 (or below, read as 0) and unused: the base cost, not 0/0.
        RoutingNodeCostCase { 50, 1, 0, 0, 0.5, 0.8, 50.5 },
        RoutingNodeCostCase { 50, 0, -2, 0, 0.23, 0.8, 50 },
        // Used at capacity 0: no finite cost.
        RoutingNodeCostCase { 50, 0, 0, 1, 0.23, 0.8, std::numeric_limits<double>::infinity() }));

TEST(RoutingNodeTest, ANodeWithoutCapacityIsOverusedOnlyOnceUsed)
{
    // A capacity of -1 is stored as 0.
    KvRoutingNode node("m:x", nullptr, 50, -1);
    EXPECT_EQ(node.capacity, 0);
    EXPECT_FALSE(node.isOverused());
    int group = 0;
    node.addUser(&group);
    EXPECT_TRUE(node.isOverused());
}

TEST(RoutingNodeTest, OveruseCountsDistinctGroupsBeyondCapacity)
{
    KvRoutingNode node("w:x", nullptr, 1, 1);
    int first = 0, second = 0;
    node.addUser(&first);
    // Adding the same group twice keeps a count of one distinct user.
    node.addUser(&first);
    EXPECT_EQ(node.userCount(), 1);
    EXPECT_FALSE(node.isOverused());
    node.addUser(&second);
    EXPECT_TRUE(node.isOverused());
    // Removing the second group brings the node back to its capacity of one, so it is no longer
    // overused.
    node.removeUser(&second);
    EXPECT_FALSE(node.isOverused());
    // Removing one of two uses keeps the group; the last use removes it.
    node.removeUser(&first);
    EXPECT_EQ(node.userCount(), 1);
    node.removeUser(&first);
    EXPECT_EQ(node.userCount(), 0);
    // A group that does not use the node leaves the count alone.
    node.removeUser(&second);
    EXPECT_EQ(node.userCount(), 0);
}

TEST(RoutingGraphTest, ResetRestoresEveryNodeButKeepsDisabledOnesDisabled)
{
    Chip chip;
    KvFitChipWire *a = chip.wire("a[0]");
    KvFitChipWire *b = chip.wire("b[0]");
    KvFitChipSwitch *s = chip.top.connect("s", true, a, b);
    KvRoutingGraph &graph = chip.build();
    int group = 0;
    // Every node gets a user, history and a raised cost, so reset has something to undo on each.
    for (const auto &node : graph.nodes) {
        node->addUser(&group);
        node->addHistory(3);
        node->updateCost(1.0, 1.0);
    }
    // The switch is disabled before reset, so the test can show that reset leaves availability
    // alone.
    graph.disableResource(s);
    // Clears users and history on every node and brings each cost back to its base cost.
    graph.reset();
    for (const auto &node : graph.nodes) {
        EXPECT_EQ(node->cost(), node->baseCost) << node->name.toStdString();
        EXPECT_EQ(node->userCount(), 0);
        EXPECT_EQ(node->history, 0);
    }
    EXPECT_FALSE(chip.node(s)->isAvailable());
    EXPECT_TRUE(chip.node(a)->isAvailable());
}

TEST(RoutingGraphTest, LookupsOfAResourceWithoutNodeThrow)
{
    Chip chip;
    chip.wire("a[0]");
    KvRoutingGraph &graph = chip.build();
    // A wire object the graph was not built from; lookups by it find no node.
    KvFitChipWire stranger("a[0]", "chip[0]");
    EXPECT_THROW(graph.findNode(&stranger), std::out_of_range);
    try {
        // disableResource throws the same out_of_range error as findNode for an unknown resource.
        graph.disableResource(&stranger);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range &e) {
        // The message checked is that of the map's at(), so the exception comes straight from the
        // lookup map.
        EXPECT_STREQ(e.what(), "invalid unordered_map<K, T> key");
    }
    // Built from a name alone, a graph starts with no nodes.
    KvRoutingGraph empty(QStringLiteral("chip"));
    EXPECT_TRUE(empty.nodes.empty());
    EXPECT_EQ(empty.name, "chip");
}

} // namespace
