#include "RouterTestChip.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <stdexcept>

using namespace routertest;
using orvo::config_toolkit::fitter::router::acceptsResource;
using orvo::config_toolkit::fitter::router::findReachablePorts;
using orvo::config_toolkit::fitter::router::findRoute;
using orvo::config_toolkit::fitter::router::KvReachablePortCosts;
using orvo::config_toolkit::fitter::router::KvRoutingSearch;

namespace {

// Node costs by node name; nodes not listed cost nothing.
struct RoutingSearchCosts
{
    std::map<QString, double> byName;
    double operator()(KvRoutingNode *node) const
    {
        const auto found = byName.find(node->name);
        return found == byName.end() ? 0.0 : found->second;
    }
};

bool routingSearchAcceptAll(KvRoutingNode *) { return true; }

using RoutingSearchChildren = std::map<std::string, std::vector<std::string>>;

// The tree as node name -> child names, for comparisons.
RoutingSearchChildren routingSearchChildren(const KvRoutingTree &tree)
{
    RoutingSearchChildren out;
    for (const auto &entry : tree.nodeChildren) {
        auto &names = out[entry.first->name.toStdString()];
        for (const KvRoutingNode *child : entry.second)
            names.push_back(child->name.toStdString());
    }
    return out;
}

// --- Flow and reachability --------------------------------------------------------

// src.o and dst.i share wire a; a physical one-way mux M carries a to c,
// where far.i sits. src.x, dst.x and q.i share wire io, which a physical
// switch joins to io2 with far.x.
struct RoutingSearchFlowChip
{
    Chip chip;
    KvFitChipPort *srcOut, *srcIo, *dstIn, *dstIo, *farIn, *farIo, *qIn;
    KvRoutingGraph *graph;

    RoutingSearchFlowChip()
    {
        const auto src = chip.block("src", { { "o", kOut }, { "x", kInOut } });
        srcOut = src[0];
        srcIo = src[1];
        const auto dst = chip.block("dst", { { "i", kIn }, { "x", kInOut } });
        dstIn = dst[0];
        dstIo = dst[1];
        const auto far = chip.block("far", { { "i", kIn }, { "x", kInOut } });
        farIn = far[0];
        farIo = far[1];
        qIn = chip.block("q", kIn);
        KvFitChipWire *a = chip.wire("a[0]", { srcOut, dstIn });
        KvFitChipWire *c = chip.wire("c[0]", { farIn });
        chip.top.mux("M", true, true, { a }, { c });
        KvFitChipWire *io = chip.wire("io[0]", { srcIo, dstIo, qIn });
        KvFitChipWire *io2 = chip.wire("io2[0]", { farIo });
        chip.top.connect("sw", true, io, io2);
        graph = &chip.build();
    }
};

TEST(RoutingSearchTest, SignalsFlowFromTheStartPortsDirection)
{
    RoutingSearchFlowChip f;
    // Downstream from an output: the inputs it drives, one physical mux to far.i.
    EXPECT_EQ(findReachablePorts(*f.graph, f.srcOut, QString()),
              (KvReachablePortCosts { { f.dstIn, 0 }, { f.farIn, 1 } }));
    // Upstream from an input: its drivers only, not the other input on the wire.
    EXPECT_EQ(findReachablePorts(*f.graph, f.farIn, QString()),
              (KvReachablePortCosts { { f.srcOut, 1 } }));
    EXPECT_EQ(findReachablePorts(*f.graph, f.dstIn, QString()),
              (KvReachablePortCosts { { f.srcOut, 0 } }));
    // Both ways from an in-out port, and only in-out ports count.
    EXPECT_EQ(findReachablePorts(*f.graph, f.srcIo, QString()),
              (KvReachablePortCosts { { f.dstIo, 0 }, { f.farIo, 1 } }));
    // A filter text keeps the chip's own resources and what matches it.
    EXPECT_EQ(findReachablePorts(*f.graph, f.srcOut, QStringLiteral("^far")),
              (KvReachablePortCosts { { f.farIn, 1 } }));
    EXPECT_TRUE(findReachablePorts(*f.graph, f.srcOut, QStringLiteral("nothing")).empty());

    KvFitChipPort stray(KvFitChipLocation("zz[0]"), "p", 0, "p", 1, kOut, true);
    EXPECT_THROW(findReachablePorts(*f.graph, &stray, QString()), std::out_of_range);
}

TEST(RoutingSearchTest, RouteFromAnInputRunsTowardsItsDriver)
{
    RoutingSearchFlowChip f;
    const KvRoutingTree tree =
        findRoute(*f.graph, f.chip.node(f.farIn), kIn, { f.chip.node(f.srcOut) },
                  routingSearchAcceptAll, RoutingSearchCosts());
    ASSERT_EQ(tree.source, f.chip.node(f.farIn));
    EXPECT_EQ(routingSearchChildren(tree),
              (RoutingSearchChildren { { "p:.far[0].i[0]", { "w:chip.c[0]" } },
                                       { "w:chip.c[0]", { "m:chip.M" } },
                                       { "m:chip.M", { "w:chip.a[0]" } },
                                       { "w:chip.a[0]", { "p:.src[0].o[0]" } },
                                       { "p:.src[0].o[0]", {} } }));
    EXPECT_EQ(treeFaults(*f.graph, tree, kIn), "");
    // The same tree over the resources.
    ASSERT_EQ(tree.resourceChildren.size(), tree.nodeChildren.size());
    EXPECT_EQ(tree.resourceChildren.at(f.farIn).size(), 1u);
    EXPECT_EQ(tree.resourceChildren.at(f.farIn).front()->fullName(), "chip[0].c[0]");
    EXPECT_EQ(tree.resourceChildren.at(f.srcOut).size(), 0u);

    // A driver cannot be reached from another driver.
    const KvRoutingTree none =
        findRoute(*f.graph, f.chip.node(f.srcOut), kOut, { f.chip.node(f.srcIo) },
                  routingSearchAcceptAll, RoutingSearchCosts());
    EXPECT_EQ(none.source, nullptr);
    EXPECT_TRUE(none.nodeChildren.empty());
    EXPECT_TRUE(none.resourceChildren.empty());
}

// --- Groups, costs, availability --------------------------------------------------

// g1 and g3 form one group through the connection switch j; a detour leaves
// the group over the physical switch s1 to h and comes back over s2.
struct RoutingSearchGroupChip
{
    Chip chip;
    KvFitChipPort *src, *onH, *onG3;
    KvFitChipSwitch *joint;
    KvRoutingGraph *graph;

    RoutingSearchGroupChip()
    {
        src = chip.block("src", kOut);
        onH = chip.block("th", kIn);
        onG3 = chip.block("tg", kIn);
        KvFitChipWire *g1 = chip.wire("g1[0]", { src });
        KvFitChipWire *h = chip.wire("h[0]", { onH });
        KvFitChipWire *g3 = chip.wire("g3[0]", { onG3 });
        joint = chip.top.connect("j", false, g1, g3);
        chip.top.connect("s1", true, g1, h);
        chip.top.connect("s2", true, h, g3);
        graph = &chip.build();
    }
    KvRoutingTree route(KvFitChipPort *target)
    {
        return findRoute(*graph, chip.node(src), kOut, { chip.node(target) },
                         routingSearchAcceptAll, RoutingSearchCosts());
    }
};

TEST(RoutingSearchTest, AGroupLeftIsNeverEnteredAgain)
{
    RoutingSearchGroupChip f;
    ASSERT_EQ(f.chip.node(f.onG3)->representative, f.chip.node(f.src)->representative);
    EXPECT_EQ(routingSearchChildren(f.route(f.onG3)),
              (RoutingSearchChildren { { "p:.src[0].p[0]", { "w:chip.g1[0]" } },
                                       { "w:chip.g1[0]", { "s:chip.j" } },
                                       { "s:chip.j", { "w:chip.g3[0]" } },
                                       { "w:chip.g3[0]", { "p:.tg[0].p[0]" } },
                                       { "p:.tg[0].p[0]", {} } }));

    // With the connection switch reserved the only way left goes out over
    // s1 and back into the group over s2: refused.
    f.graph->disableResource(f.joint);
    EXPECT_EQ(f.route(f.onG3).source, nullptr);
    EXPECT_EQ(findReachablePorts(*f.graph, f.src, QString()),
              (KvReachablePortCosts { { f.onH, 1 } }));
    // What lies outside the group is still reached over s1.
    EXPECT_EQ(f.route(f.onH).source, f.chip.node(f.src));
}

TEST(RoutingSearchTest, ADisabledNodeIsNeverEntered)
{
    RoutingSearchGroupChip f;
    f.graph->disableResource(f.onH);
    EXPECT_EQ(f.route(f.onH).source, nullptr);
    EXPECT_EQ(findReachablePorts(*f.graph, f.src, QString()),
              (KvReachablePortCosts { { f.onG3, 0 } }));
    // Reset leaves the reservation in place.
    f.graph->reset();
    EXPECT_EQ(f.route(f.onH).source, nullptr);
}

TEST(RoutingSearchTest, ANodeKeepsTheCostOfItsFirstPush)
{
    // x is pushed from sx at 1 + 5 = 6 before the way over sb, sc (-10) and
    // sy is settled; that way would bring it at -3 but x is already taken.
    Chip chip;
    KvFitChipPort *src = chip.block("src", kOut);
    KvFitChipWire *w0 = chip.wire("w0[0]", { src });
    KvFitChipWire *a = chip.wire("a[0]");
    KvFitChipWire *b = chip.wire("b[0]");
    KvFitChipWire *c = chip.wire("c[0]");
    KvFitChipWire *x = chip.wire("x[0]");
    chip.top.connect("sa", true, w0, a);
    chip.top.connect("sb", true, w0, b);
    chip.top.connect("sc", true, b, c);
    chip.top.connect("sx", true, a, x);
    chip.top.connect("sy", true, c, x);
    KvRoutingGraph &graph = chip.build();
    RoutingSearchCosts costs;
    costs.byName = {
        { "s:chip.sa", 1 }, { "s:chip.sb", 2 }, { "s:chip.sc", -10 }, { "w:chip.x[0]", 5 }
    };

    KvRoutingSearch search(graph, chip.node(src), kOut, routingSearchAcceptAll, costs);
    while (!search.isEmpty())
        search.popExpand();
    EXPECT_EQ(search.settledCost.at(chip.node(x)), 6.0);
    EXPECT_EQ(search.settledCost.at(chip.node(c)), -8.0);
    EXPECT_EQ(nodeNames(search.path(chip.node(x))),
              "w:chip.x[0] s:chip.sx w:chip.a[0] s:chip.sa w:chip.w0[0] p:.src[0].p[0]");
}

TEST(RoutingSearchTest, EqualCostsPopInTheStandardHeapOrder)
{
    // Four switches of equal cost, pushed s1..s4: the heap hands them out
    // as s1, s3, s2, s4 (the last entry moves up and the right child is
    // taken when costs tie). Their far wires are filtered out.
    Chip chip;
    KvFitChipWire *hub = chip.wire("hub[0]");
    for (int i = 1; i <= 4; ++i)
        chip.top.connect(QStringLiteral("s%1").arg(i), true, hub,
                         chip.wire(QStringLiteral("x%1[0]").arg(i)));
    KvRoutingGraph &graph = chip.build();
    const auto noFarWires = [](KvRoutingNode *node) { return !node->name.startsWith("w:chip.x"); };
    KvRoutingSearch search(graph, chip.node(hub), kOut, noFarWires, RoutingSearchCosts());
    std::vector<KvRoutingNode *> order;
    while (!search.isEmpty())
        order.push_back(search.popExpand());
    EXPECT_EQ(nodeNames(order), "w:chip.hub[0] s:chip.s1 s:chip.s3 s:chip.s2 s:chip.s4");
}

// --- Targets -----------------------------------------------------------------------

// src -> w0 -(s, physical)- w1 -> t
struct RoutingSearchChainChip
{
    Chip chip;
    KvFitChipPort *src, *t;
    KvRoutingGraph *graph;

    RoutingSearchChainChip()
    {
        src = chip.block("src", kOut);
        t = chip.block("t", kIn);
        KvFitChipWire *w0 = chip.wire("w0[0]", { src });
        KvFitChipWire *w1 = chip.wire("w1[0]", { t });
        chip.top.connect("s", true, w0, w1);
        graph = &chip.build();
    }
    KvRoutingTree route(const std::vector<KvFitChipPort *> &targets)
    {
        std::vector<KvRoutingNode *> nodes;
        for (KvFitChipPort *port : targets)
            nodes.push_back(chip.node(port));
        return findRoute(*graph, chip.node(src), kOut, nodes, routingSearchAcceptAll,
                         RoutingSearchCosts());
    }
};

TEST(RoutingSearchTest, ATargetEqualToTheSourceAddsNoEdge)
{
    RoutingSearchChainChip f;
    const KvRoutingTree alone = f.route({ f.src });
    EXPECT_EQ(alone.source, f.chip.node(f.src));
    EXPECT_EQ(routingSearchChildren(alone), (RoutingSearchChildren { { "p:.src[0].p[0]", {} } }));
    EXPECT_EQ(alone.resourceChildren.size(), 1u);

    const RoutingSearchChildren chain { { "p:.src[0].p[0]", { "w:chip.w0[0]" } },
                                        { "w:chip.w0[0]", { "s:chip.s" } },
                                        { "s:chip.s", { "w:chip.w1[0]" } },
                                        { "w:chip.w1[0]", { "p:.t[0].p[0]" } },
                                        { "p:.t[0].p[0]", {} } };
    EXPECT_EQ(routingSearchChildren(f.route({ f.t, f.src })), chain);
    EXPECT_EQ(routingSearchChildren(f.route({ f.src, f.t })), chain);
    // No targets: nothing to join.
    const KvRoutingTree empty = f.route({});
    EXPECT_EQ(empty.source, f.chip.node(f.src));
    EXPECT_TRUE(empty.nodeChildren.empty());
}

TEST(RoutingSearchTest, ADuplicatedTargetAddsItsPathOnce)
{
    RoutingSearchChainChip f;
    EXPECT_EQ(routingSearchChildren(f.route({ f.t, f.t })),
              routingSearchChildren(f.route({ f.t })));
    EXPECT_EQ(treeFaults(*f.graph, f.route({ f.t, f.t }), kOut), "");
}

// --- Two-way muxes -----------------------------------------------------------------

TEST(RoutingSearchTest, ATwoWayMuxIsPinnedToItsFirstUseAndTheSearchRestarts)
{
    // T1 is reached first through a -> M -> c, which pins M. T2 sits on
    // M's other output d: over M it would cost 2, but M may now only be
    // passed from a to c, so after the restart T2 comes over sd at 10.
    Chip chip;
    KvFitChipPort *src = chip.block("src", kOut);
    KvFitChipPort *t1 = chip.block("t1", kIn);
    KvFitChipPort *t2 = chip.block("t2", kIn);
    KvFitChipWire *w0 = chip.wire("w0[0]", { src });
    KvFitChipWire *a = chip.wire("a[0]");
    KvFitChipWire *b = chip.wire("b[0]");
    KvFitChipWire *c = chip.wire("c[0]", { t1 });
    KvFitChipWire *d = chip.wire("d[0]", { t2 });
    chip.top.connect("sa", true, w0, a);
    chip.top.connect("sd", true, w0, d);
    KvFitChipMux *mux = chip.top.mux("M", true, false, { a, b }, { c, d });
    KvRoutingGraph &graph = chip.build();
    RoutingSearchCosts costs;
    costs.byName = { { "s:chip.sa", 1 }, { "m:chip.M", 1 }, { "s:chip.sd", 10 } };

    const KvRoutingTree tree =
        findRoute(graph, chip.node(src), kOut, { chip.node(t1), chip.node(t2) },
                  routingSearchAcceptAll, costs);
    EXPECT_EQ(routingSearchChildren(tree),
              (RoutingSearchChildren { { "p:.src[0].p[0]", { "w:chip.w0[0]" } },
                                       { "w:chip.w0[0]", { "s:chip.sa", "s:chip.sd" } },
                                       { "s:chip.sa", { "w:chip.a[0]" } },
                                       { "w:chip.a[0]", { "m:chip.M" } },
                                       { "m:chip.M", { "w:chip.c[0]" } },
                                       { "w:chip.c[0]", { "p:.t1[0].p[0]" } },
                                       { "p:.t1[0].p[0]", {} },
                                       { "s:chip.sd", { "w:chip.d[0]" } },
                                       { "w:chip.d[0]", { "p:.t2[0].p[0]" } },
                                       { "p:.t2[0].p[0]", {} } }));
    EXPECT_EQ(treeFaults(graph, tree, kOut), "");

    // The search itself: the pin, and the restart from the source.
    KvRoutingSearch search(graph, chip.node(src), kOut, routingSearchAcceptAll, costs);
    KvRoutingNode *popped = nullptr;
    while ((popped = search.popExpand()) != chip.node(t1))
        ASSERT_FALSE(search.isEmpty());
    search.targetReached(popped);
    ASSERT_EQ(search.pinnedMuxes.size(), 1u);
    const auto pin = search.pinnedMuxes.find(chip.node(mux));
    ASSERT_NE(pin, search.pinnedMuxes.end());
    EXPECT_EQ(pin->second.first, chip.node(a));
    EXPECT_EQ(pin->second.second, chip.node(c));
    ASSERT_EQ(search.heap.size(), 1u);
    EXPECT_EQ(search.heap.front().node, chip.node(src));
    EXPECT_EQ(search.heap.front().cost, 0.0);
}

// Chips drawn at random in which following the search word for word built
// an illegal tree; kept as they were found. All muxes are two-way and all
// muxes and switches physical.
struct RoutingSearchDrawnChip
{
    struct Mux
    {
        const char *name;
        std::vector<int> inputs, outputs;
    };
    struct Switch
    {
        const char *name;
        int a, b;
    };

    Chip chip;
    KvFitChipPort *src = nullptr;
    std::vector<KvFitChipPort *> targets;
    KvRoutingGraph *graph = nullptr;

    RoutingSearchDrawnChip(int wireCount, const std::vector<int> &targetWires,
                           const std::vector<Mux> &muxes, const std::vector<Switch> &switches)
    {
        src = chip.block("src", kOut);
        for (size_t i = 0; i < targetWires.size(); ++i)
            targets.push_back(chip.block(QStringLiteral("t%1").arg(i), kIn));
        std::vector<KvFitChipWire *> wires;
        for (int i = 0; i < wireCount; ++i)
            wires.push_back(chip.wire(QStringLiteral("w%1[0]").arg(i)));
        chip.top.attach(wires[0], src);
        for (size_t i = 0; i < targetWires.size(); ++i)
            chip.top.attach(wires[size_t(targetWires[i])], targets[i]);
        for (const Mux &mux : muxes) {
            std::vector<KvFitChipWire *> inputs, outputs;
            for (int i : mux.inputs)
                inputs.push_back(wires[size_t(i)]);
            for (int i : mux.outputs)
                outputs.push_back(wires[size_t(i)]);
            chip.top.mux(mux.name, true, false, inputs, outputs);
        }
        for (const Switch &sw : switches)
            chip.top.connect(sw.name, true, wires[size_t(sw.a)], wires[size_t(sw.b)]);
        graph = &chip.build();
    }

    KvRoutingTree route(const RoutingSearchCosts &costs)
    {
        std::vector<KvRoutingNode *> nodes;
        for (KvFitChipPort *port : targets)
            nodes.push_back(chip.node(port));
        return findRoute(*graph, chip.node(src), kOut, nodes, routingSearchAcceptAll, costs);
    }
};

TEST(RoutingSearchTest, ATwoWayMuxEntersItsContextOnlyOnce)
{
    // Entered again from w1 and then from w3, m0 took a predecessor in its
    // context that lay beyond itself: t0's path ran through w3 twice and
    // its tree lost the source.
    RoutingSearchDrawnChip f(5, { 2 }, { { "m0", { 3, 1, 0 }, { 4 } }, { "m1", { 2, 0 }, { 3 } } },
                             { { "s0", 3, 4 }, { "s1", 1, 0 }, { "s2", 3, 1 } });
    RoutingSearchCosts costs;
    costs.byName = { { "p:.t0[0].p[0]", 4 }, { "w:chip.w0[0]", 4 }, { "w:chip.w1[0]", 5 },
                     { "w:chip.w2[0]", 4 },  { "w:chip.w3[0]", 2 }, { "w:chip.w4[0]", 4 },
                     { "s:chip.s0", 2 },     { "s:chip.s1", 5 },    { "s:chip.s2", 1 },
                     { "m:chip.m0", 2 },     { "m:chip.m1", 3 } };
    const KvRoutingTree tree = f.route(costs);
    ASSERT_EQ(tree.source, f.chip.node(f.src));
    ASSERT_TRUE(tree.nodeChildren.count(f.chip.node(f.targets[0])));
    EXPECT_EQ(treeFaults(*f.graph, tree, kOut), "");
}

TEST(RoutingSearchTest, EachTargetKeepsThePathItWasReachedBy)
{
    // Read at the end of the search, t0's path followed the predecessors of
    // the last run, which left m1 with two exits.
    RoutingSearchDrawnChip f(3, { 2, 1 }, { { "m1", { 2, 1 }, { 0 } }, { "m2", { 2, 0 }, { 1 } } },
                             { { "s0", 2, 1 }, { "s1", 2, 1 } });
    RoutingSearchCosts costs;
    costs.byName = { { "p:.t0[0].p[0]", 2 }, { "p:.t1[0].p[0]", 3 }, { "w:chip.w0[0]", 1 },
                     { "w:chip.w1[0]", 2 },  { "w:chip.w2[0]", 4 },  { "s:chip.s0", 3 },
                     { "s:chip.s1", 1 },     { "m:chip.m1", 5 },     { "m:chip.m2", 4 } };
    const KvRoutingTree tree = f.route(costs);
    ASSERT_EQ(tree.source, f.chip.node(f.src));
    for (KvFitChipPort *target : f.targets)
        EXPECT_TRUE(tree.nodeChildren.count(f.chip.node(target)));
    EXPECT_EQ(treeFaults(*f.graph, tree, kOut), "");
}

// --- Node filter ---------------------------------------------------------------------

struct RoutingSearchAcceptCase
{
    const char *label;
    const char *graphName;
    const char *fullName; // null: a node without a resource
    std::vector<const char *> patterns;
    bool accepted;
};

class RoutingSearchAcceptTest : public ::testing::TestWithParam<RoutingSearchAcceptCase>
{
};

TEST_P(RoutingSearchAcceptTest, ChipResourcesPassAndOthersMustMatchEveryPattern)
{
    const RoutingSearchAcceptCase c = GetParam();
    KvRoutingGraph graph { QString::fromUtf8(c.graphName) };
    std::unique_ptr<KvFitChipWire> wire;
    if (c.fullName) {
        const QString text = QString::fromUtf8(c.fullName);
        const int dot = text.lastIndexOf('.');
        wire = std::make_unique<KvFitChipWire>(text.mid(dot + 1),
                                               dot < 0 ? QString() : text.left(dot));
        ASSERT_EQ(wire->fullName(), text);
    }
    KvRoutingNode node("w:x", wire.get(), 1, 1);
    std::vector<QRegularExpression> patterns;
    for (const char *pattern : c.patterns)
        patterns.emplace_back(QString::fromUtf8(pattern));
    EXPECT_EQ(acceptsResource(graph, patterns, &node), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RoutingSearchAcceptTest,
    ::testing::Values(
        RoutingSearchAcceptCase { "noResource", "chip", nullptr, { "zzz" }, true },
        RoutingSearchAcceptCase { "chipPrefix", "chip", "chip[0].w[0]", { "zzz" }, true },
        // The prefix is plain text: a longer name that begins with it passes too.
        RoutingSearchAcceptCase {
            "chipPrefixOfLongerName", "chip", "chipx[0].w[0]", { "zzz" }, true },
        RoutingSearchAcceptCase {
            "prefixIsCaseSensitive", "chip", "Chip[0].w[0]", { "zzz" }, false },
        RoutingSearchAcceptCase { "noLocation", "chip", "w[0]", { "zzz" }, true },
        RoutingSearchAcceptCase { "noPatterns", "chip", "blk[0].w[0]", {}, true },
        RoutingSearchAcceptCase { "unanchoredMatch", "chip", "blk[0].w[0]", { "k\\[0\\]" }, true },
        RoutingSearchAcceptCase {
            "everyPatternMustMatch", "chip", "blk[0].w[0]", { "blk", "zzz" }, false },
        RoutingSearchAcceptCase { "emptyGraphName", "", "blk[0].w[0]", { "zzz" }, true }),
    [](const ::testing::TestParamInfo<RoutingSearchAcceptCase> &info) {
        return std::string(info.param.label);
    });

} // namespace
