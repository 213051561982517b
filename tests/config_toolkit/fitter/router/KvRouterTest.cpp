/*
 * Checks the router on small hand-built chips. Capacity is counted per net group. Overuse and
 * unroutable errors carry exact messages, with sorted resources and ordered nets. A contested mux
 * grows dearer over passes until a detour wins, and a later pass keeps a tree that is clear of
 * overuse. A locked resource is taken however busy it is, and a net's display name picks the
 * shallowest, then smallest, port. All runs share the same three weights, and many tests end by
 * checking that no node keeps users, history or a raised cost.
 */
#include "RouterTestChip.h"

#include "config_toolkit/fitter/router/KvRouter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace routertest;
using orvo::config_toolkit::fitter::KvRoutingNet;
using orvo::config_toolkit::fitter::KvRoutingNetGroup;
using router::KvPortNaming;
using router::KvRouteTable;
using router::KvRoutingResult;

namespace {

// History weight: each unit of a node's history adds 0.23 to its cost, so history 2p adds 0.46p in
// the negotiation example below.
constexpr double kRouterTestHistoryWeight = 0.23;
// Present-use factor in the first pass it applies: a mux of base 50 shared with another group
// costs 50 x (1 + 0.8) = 90.
constexpr double kRouterTestFirstPresent = 0.8;
// Growth of the present-use factor in each later pass: 0.8, then 0.88, then 0.968.
constexpr double kRouterTestGrowth = 1.1;

// A net named after its source port, with no required resources unless some are given.
KvRoutingNet
routerTestNet(const KvFitChipPort *source, const std::vector<const KvFitChipPort *> &sinks,
              const std::unordered_set<const KvFitChipRoutingResource *> &required = {})
{
    KvRoutingNet net;
    net.name = source->name();
    net.source = source;
    net.sinks = sinks;
    net.requiredResources = required;
    return net;
}

// The angle brackets set names that came through the naming function apart from a driving source's
// own name.
const KvPortNaming routerTestNaming = [](const KvFitChipPort *port) {
    return QStringLiteral("<") + port->name() + QStringLiteral(">");
};

// Runs routeNets with the shared weights, for 200 passes unless a test caps them.
KvRoutingResult routerTestRun(KvRoutingGraph &graph, const std::vector<KvRoutingNetGroup> &groups,
                              int maxPasses = 200, const KvPortNaming &naming = routerTestNaming)
{
    return router::routeNets(graph, groups, naming, kRouterTestHistoryWeight,
                             kRouterTestFirstPresent, kRouterTestGrowth, maxPasses);
}

// Empty when no node keeps usage, history or a changed cost.
std::string routerTestLeftovers(const KvRoutingGraph &graph)
{
    std::string out;
    for (const auto &node : graph.nodes) {
        // Collects the offending node names, separated by spaces, so a failing check shows which
        // nodes kept state.
        if (!node->users.empty() || node->history != 0 || node->currentCost != node->baseCost)
            out += node->name.toStdString() + " ";
    }
    return out;
}

bool routerTestUses(const KvRoutingTree &tree, const KvRoutingNode *node)
{
    // nodeChildren is keyed by non-const node pointers, so the const node is cast only to look it
    // up.
    return tree.nodeChildren.count(const_cast<KvRoutingNode *>(node)) != 0;
}

// Two drivers a, b and two receivers c, d; the directional mux m is the only
// way from a to c and from b to d.
struct RouterTestCrossing
{
    // Both nets must pass through m, so m's capacity decides whether two groups fit.
    explicit RouterTestCrossing(int capacity)
    {
        a = chip.block("a", kOut);
        b = chip.block("b", kOut);
        c = chip.block("c", kIn);
        d = chip.block("d", kIn);
        KvFitChipWire *la = chip.wire("la[0]", { a });
        KvFitChipWire *lb = chip.wire("lb[0]", { b });
        KvFitChipWire *rc = chip.wire("rc[0]", { c });
        KvFitChipWire *rd = chip.wire("rd[0]", { d });
        m = chip.top.mux("m", true, true, { la, lb }, { rc, rd }, capacity);
        chip.build();
    }
    Chip chip;
    KvFitChipPort *a, *b, *c, *d;
    KvFitChipMux *m;
};

// --- Sharing and overuse -------------------------------------------------------------

struct RouterSharingCase
{
    // Capacity of the mux m.
    int capacity;
    // Both nets go in one group instead of one group each.
    bool oneGroup;
    // b's net comes before a's.
    bool bFirst;
    const char *error; // empty: success
};

class RouterSharingTest : public ::testing::TestWithParam<RouterSharingCase>
{
};

TEST_P(RouterSharingTest, CapacityCountsGroupsNotNets)
{
    const RouterSharingCase c = GetParam();
    RouterTestCrossing x(c.capacity);
    const KvRoutingNet netA = routerTestNet(x.a, { x.c });
    const KvRoutingNet netB = routerTestNet(x.b, { x.d });
    std::vector<KvRoutingNetGroup> groups;
    // Group and net order follow bFirst, and the expected message depends on that order.
    if (c.oneGroup)
        groups = { c.bFirst ? KvRoutingNetGroup { netB, netA } : KvRoutingNetGroup { netA, netB } };
    else if (c.bFirst)
        groups = { { netB }, { netA } };
    else
        groups = { { netA }, { netB } };

    const KvRoutingResult result = routerTestRun(*x.chip.graph, groups);

    // A non-empty error text means the run must fail with exactly that message.
    if (*c.error) {
        EXPECT_EQ(result.error.code, -1);
        EXPECT_EQ(result.error.message().toStdString(), c.error);
    } else {
        EXPECT_EQ(result.error, orvo::config_toolkit::KvError::success());
    }
    // Routes come back in both outcomes, each through the mux.
    ASSERT_EQ(result.routes.size(), 2u);
    // Routes are keyed by each net's address inside groups, so lookups use the nets held there.
    for (const KvRoutingNetGroup &group : groups) {
        for (const KvRoutingNet &net : group) {
            const KvRoutingTree &tree = result.routes.at(&net);
            EXPECT_EQ(tree.source, x.chip.node(net.source));
            EXPECT_TRUE(routerTestUses(tree, x.chip.node(x.m)));
            EXPECT_TRUE(routerTestUses(tree, x.chip.node(net.sinks.front())));
        }
    }
    EXPECT_EQ(routerTestLeftovers(*x.chip.graph), "");
}

// One group on capacity 1 succeeds because the group counts once, and capacity 2 fits two groups.
// Two groups on capacity 1 overuse m, with the nets listed in group order.
INSTANTIATE_TEST_SUITE_P(
    Groups, RouterSharingTest,
    ::testing::Values(
        RouterSharingCase { 1, true, false, "" }, RouterSharingCase { 2, false, false, "" },
        RouterSharingCase { 1, false, false,
                            "Resources 'm' are overused between nets 'a[0].p[0], b[0].p[0]'" },
        // Nets are listed in the order of their groups.
        RouterSharingCase { 1, false, true,
                            "Resources 'm' are overused between nets 'b[0].p[0], a[0].p[0]'" }));

// Both nets must use Zm, w and am, so all three stay overused; the message lists them by
// identifier, not by plain name or creation order.
TEST(RouterTest, OveruseMessageSortsResourcesByIdentifierAndRepeats)
{
    Chip chip;
    KvFitChipPort *a = chip.block("a", kOut);
    KvFitChipPort *b = chip.block("b", kOut);
    KvFitChipPort *c = chip.block("c", kIn);
    KvFitChipPort *d = chip.block("d", kIn);
    KvFitChipWire *la = chip.wire("la[0]", { a });
    KvFitChipWire *lb = chip.wire("lb[0]", { b });
    KvFitChipWire *w = chip.wire("w[0]");
    KvFitChipWire *rc = chip.wire("rc[0]", { c });
    KvFitChipWire *rd = chip.wire("rd[0]", { d });
    chip.top.mux("Zm", true, true, { la, lb }, { w });
    chip.top.mux("am", true, true, { w }, { rc, rd });
    KvRoutingGraph &graph = chip.build();
    const std::vector<KvRoutingNetGroup> groups { { routerTestNet(b, { d }) },
                                                  { routerTestNet(a, { c }) } };

    // Identifiers chip0_am < chip0_w0 < chip0_zm, whatever the plain names'
    // or the creation order.
    const QString expected =
        "Resources 'am, w[0], Zm' are overused between nets 'b[0].p[0], a[0].p[0]'";
    // Three runs on the one graph give the same message, so each run starts from the state the
    // last one reset.
    for (int run = 0; run < 3; ++run) {
        // No detour exists, so three passes suffice and more would change nothing.
        const KvRoutingResult result = routerTestRun(graph, groups, 3);
        EXPECT_EQ(result.error.message(), expected);
        EXPECT_EQ(routerTestLeftovers(graph), "");
    }
}

// --- Negotiation over passes ------------------------------------------------------

// a reaches c through m1 (50) or through m2, x and m4 (101); b reaches d
// through m1 only. In pass p, a's rip-up leaves m1 with b's group and the
// history 2p, so a sees m1 at (50 + 0.46p)(1 + f(p)), f = 0, 0, 0.8, 0.88,
// 0.968: 50.46, 91.66, 96.59 in passes 1-3, 102.02 in pass 4, where a moves.
struct RouterNegotiationCase
{
    // The pass limit, and whether a ends on the detour.
    int maxPasses;
    bool settled;
};

class RouterNegotiationTest : public ::testing::TestWithParam<RouterNegotiationCase>
{
};

// a starts on m1 beside b, and the pass limit decides whether m1's growing cost has pushed a onto
// m2, x and m4.
TEST_P(RouterNegotiationTest, ContestedMuxGrowsDearerUntilTheDetourWins)
{
    const RouterNegotiationCase c = GetParam();
    Chip chip;
    KvFitChipPort *a = chip.block("a", kOut);
    KvFitChipPort *b = chip.block("b", kOut);
    KvFitChipPort *pc = chip.block("c", kIn);
    KvFitChipPort *d = chip.block("d", kIn);
    KvFitChipWire *la = chip.wire("la[0]", { a });
    KvFitChipWire *lb = chip.wire("lb[0]", { b });
    KvFitChipWire *rc = chip.wire("rc[0]", { pc });
    KvFitChipWire *rd = chip.wire("rd[0]", { d });
    KvFitChipWire *x = chip.wire("x[0]");
    KvFitChipMux *m1 = chip.top.mux("m1", true, true, { la, lb }, { rc, rd });
    KvFitChipMux *m2 = chip.top.mux("m2", true, true, { la }, { x });
    KvFitChipMux *m4 = chip.top.mux("m4", true, true, { x }, { rc });
    KvRoutingGraph &graph = chip.build();
    const std::vector<KvRoutingNetGroup> groups { { routerTestNet(a, { pc }) },
                                                  { routerTestNet(b, { d }) } };

    const KvRoutingResult result = routerTestRun(graph, groups, c.maxPasses);

    const KvRoutingTree &treeA = result.routes.at(&groups[0][0]);
    const KvRoutingTree &treeB = result.routes.at(&groups[1][0]);
    // m1 is b's only path, so b keeps it in every case.
    EXPECT_TRUE(routerTestUses(treeB, chip.node(m1)));
    if (c.settled) {
        EXPECT_EQ(result.error, orvo::config_toolkit::KvError::success());
        // Settled: a has left m1 for the detour costing 101.
        EXPECT_FALSE(routerTestUses(treeA, chip.node(m1)));
        EXPECT_TRUE(routerTestUses(treeA, chip.node(m2)));
        EXPECT_TRUE(routerTestUses(treeA, chip.node(x)));
        EXPECT_TRUE(routerTestUses(treeA, chip.node(m4)));
    } else {
        EXPECT_EQ(result.error.code, -1);
        EXPECT_EQ(result.error.message(),
                  "Resources 'm1' are overused between nets 'a[0].p[0], b[0].p[0]'");
        // Unsettled: a is still on m1 when the passes run out, so m1 carries both groups.
        EXPECT_TRUE(routerTestUses(treeA, chip.node(m1)));
    }
    EXPECT_EQ(routerTestLeftovers(graph), "");
}

// With a limit of 1 or 4 passes the run ends before a moves; 5 and 200 both settle.
INSTANTIATE_TEST_SUITE_P(Passes, RouterNegotiationTest,
                         ::testing::Values(RouterNegotiationCase { 1, false },
                                           RouterNegotiationCase { 4, false },
                                           RouterNegotiationCase { 5, true },
                                           RouterNegotiationCase { 200, true }));

// --- One net in a later pass ------------------------------------------------------

// a reaches c through either of two parallel muxes.
struct RouterTestParallel
{
    // Two muxes with the same input and output wires, so the search may take either one.
    RouterTestParallel()
    {
        a = chip.block("a", kOut);
        c = chip.block("c", kIn);
        KvFitChipWire *la = chip.wire("la[0]", { a });
        KvFitChipWire *rc = chip.wire("rc[0]", { c });
        m1 = chip.top.mux("m1", true, true, { la }, { rc });
        m2 = chip.top.mux("m2", true, true, { la }, { rc });
        chip.build();
    }
    Chip chip;
    KvFitChipPort *a, *c;
    KvFitChipMux *m1, *m2;
};

// Calls routeNet directly, first as pass 0 with present factor 0, then as pass 1 with 0.8, to see
// when an existing tree is kept.
TEST(RouterTest, LaterPassKeepsATreeClearOfOveruseAndReroutesOneThatIsNot)
{
    RouterTestParallel p;
    KvRoutingGraph &graph = *p.chip.graph;
    const KvRoutingNetGroup group { routerTestNet(p.a, { p.c }) };
    const KvRoutingNetGroup other;
    KvRouteTable routes;
    ASSERT_TRUE(router::routeNet(graph, group[0], group, 0, 0.23, 0.0, routes));
    KvRoutingNode *first = p.chip.node(p.m1);
    KvRoutingNode *second = p.chip.node(p.m2);
    // The test does not fix which mux the first search takes, so first and second are named after
    // it.
    if (!routerTestUses(routes.at(&group[0]), first))
        std::swap(first, second);
    ASSERT_TRUE(routerTestUses(routes.at(&group[0]), first));
    // Routing the net registers its group once on the mux it uses.
    EXPECT_EQ(first->userCount(), 1);

    // Clear of overuse: the very tree stays and the usage is not touched.
    const auto before = routes.at(&group[0]).nodeChildren;
    // Making the unused mux free means any reroute would move there, so an unchanged tree shows
    // that no rip-up happened.
    second->currentCost = 0.0;
    ASSERT_TRUE(router::routeNet(graph, group[0], group, 1, 0.23, 0.8, routes));
    EXPECT_EQ(routes.at(&group[0]).nodeChildren, before);
    EXPECT_EQ(first->users, (std::map<router::KvNetGroupId, int> { { &group, 1 } }));
    // Restored so that the next step sees both muxes at base cost.
    second->currentCost = second->baseCost;

    // Another group on the same mux: ripped up, the mux now costs
    // 50 x (1 + 0.8), so the other mux is taken.
    first->addUser(&other);
    ASSERT_TRUE(router::routeNet(graph, group[0], group, 1, 0.23, 0.8, routes));
    EXPECT_FALSE(routerTestUses(routes.at(&group[0]), first));
    EXPECT_TRUE(routerTestUses(routes.at(&group[0]), second));
    // After the rip-up, only the other group stays on first.
    EXPECT_EQ(first->users, (std::map<router::KvNetGroupId, int> { { &other, 1 } }));
    EXPECT_DOUBLE_EQ(first->cost(), 90.0);
    EXPECT_EQ(second->users, (std::map<router::KvNetGroupId, int> { { &group, 1 } }));
}

TEST(RouterTest, RequiredResourceCostsATenthHoweverBusy)
{
    // Runs once without m2 locked and once with it locked, each time on a fresh chip.
    for (const bool required : { false, true }) {
        SCOPED_TRACE(required);
        RouterTestParallel p;
        KvRoutingNode *busy = p.chip.node(p.m2);
        // Each int's address is a different group id, which gives m2 three users.
        const int fakeGroups[3] = {};
        for (const int &group : fakeGroups)
            busy->addUser(&group);
        busy->history = 4000;
        // History 4000 alone adds 0.23 x 4000 = 920 to the base 50, giving 970 before the present
        // term for three users multiplies it.
        busy->updateCost(0.23, 0.8);
        ASSERT_GT(busy->cost(), 1000.0);
        KvRoutingNet net = routerTestNet(p.a, { p.c });
        if (required)
            net.requiredResources = { p.m2 };

        // searchNet routes this one net once, outside any pass.
        const KvRoutingTree tree = router::searchNet(*p.chip.graph, net);

        ASSERT_EQ(tree.source, p.chip.node(p.a));
        // Locked through m2, the sink is reached through it, not beside it.
        EXPECT_EQ(routerTestUses(tree, busy), required);
        // Unlocked, the net takes the cheap m1 and avoids the busy m2.
        EXPECT_EQ(routerTestUses(tree, p.chip.node(p.m1)), !required);
    }
}

// --- Failures and reset ------------------------------------------------------------

TEST(RouterTest, NoGroupsOrNoPassesSucceedWithoutRoutes)
{
    // With no groups, the run succeeds with no routes whether passes are 0 or 200.
    RouterTestCrossing x(1);
    for (const int passes : { 0, 200 }) {
        const KvRoutingResult empty = routerTestRun(*x.chip.graph, {}, passes);
        EXPECT_EQ(empty.error, orvo::config_toolkit::KvError::success());
        EXPECT_TRUE(empty.routes.empty());
    }
    // With zero passes, even a routable net gets no route, and the run still reports success.
    const KvRoutingResult none =
        routerTestRun(*x.chip.graph, { { routerTestNet(x.a, { x.c }) } }, 0);
    EXPECT_EQ(none.error, orvo::config_toolkit::KvError::success());
    EXPECT_TRUE(none.routes.empty());
}

TEST(RouterTest, UnreachableNetEndsTheRunWithTheRoutesSoFar)
{
    Chip chip;
    KvFitChipPort *a = chip.block("a", kOut);
    KvFitChipPort *c = chip.block("c", kIn);
    KvFitChipPort *e = chip.block("e", kIn);
    KvFitChipPort *f = chip.block("f", kOut);
    KvFitChipPort *g = chip.block("g", kInOut);
    // f shares a's wire, but e's wire has no switch or mux, and g's in-out port sits alone on rg,
    // so only a's net can be routed.
    KvFitChipWire *la = chip.wire("la[0]", { a, f });
    KvFitChipWire *rc = chip.wire("rc[0]", { c });
    chip.wire("re[0]", { e });
    chip.wire("rg[0]", { g });
    chip.top.mux("m", true, true, { la }, { rc });
    KvRoutingGraph &graph = chip.build();
    const std::vector<KvRoutingNetGroup> groups { { routerTestNet(a, { c }) },
                                                  { routerTestNet(f, { e }) },
                                                  { routerTestNet(g, { e }) } };

    const KvRoutingResult result = routerTestRun(graph, groups);
    EXPECT_EQ(result.error.code, -1);
    // f drives, so it is named by itself; routing stops at f's net, with only a's route returned
    // and g's group not reported.
    EXPECT_EQ(result.error.message(), "Cannot route net 'f[0].p[0]'");
    ASSERT_EQ(result.routes.size(), 1u);
    EXPECT_EQ(result.routes.count(&groups[0][0]), 1u);
    EXPECT_EQ(routerTestLeftovers(graph), "");

    // A source that does not drive is named by the naming function.
    const std::vector<KvRoutingNetGroup> inOut { { routerTestNet(a, { c }) },
                                                 { routerTestNet(g, { e }) } };
    const KvRoutingResult named = routerTestRun(graph, inOut);
    // g does not drive, so the name comes from the naming function: e[0] and g[0] each have one
    // part, and e's port name is the smaller.
    EXPECT_EQ(named.error.message(), "Cannot route net '<e[0].p[0]>'");
    EXPECT_EQ(routerTestLeftovers(graph), "");

    // Without a naming function the message cannot be made; the graph is
    // clean all the same.
    EXPECT_THROW(routerTestRun(graph, inOut, 200, KvPortNaming()), std::bad_function_call);
    EXPECT_EQ(routerTestLeftovers(graph), "");
}

TEST(RouterTest, PortOutsideTheGraphThrowsAndLeavesTheGraphClean)
{
    RouterTestCrossing x(1);
    // A port on block zz, which the chip never built; a's valid net sits in the first group, ahead
    // of it.
    const KvFitChipPort stray(KvFitChipLocation(QStringLiteral("zz[0]")), QStringLiteral("p"), 0,
                              QStringLiteral("p"), 1, kIn, true);
    const std::vector<KvRoutingNetGroup> groups { { routerTestNet(x.a, { x.c }) },
                                                  { routerTestNet(x.b, { &stray }) } };
    EXPECT_THROW(routerTestRun(*x.chip.graph, groups), std::out_of_range);
    EXPECT_EQ(routerTestLeftovers(*x.chip.graph), "");
}

// --- Display names -----------------------------------------------------------------

struct RouterDisplayCase
{
    // Direction of the source port; the sinks are always inputs.
    int sourceDirection;
    const char *source;
    std::vector<const char *> sinks;
    const char *expected;
};

class RouterDisplayNameTest : public ::testing::TestWithParam<RouterDisplayCase>
{
};

TEST_P(RouterDisplayNameTest, PicksTheShallowestThenSmallestPort)
{
    const RouterDisplayCase c = GetParam();
    // Display names tell equal locations apart: the n-th port shows "#n".
    std::vector<std::unique_ptr<KvFitChipPort>> ports;
    auto make = [&ports](const char *block, int direction) {
        // ports.size() is read before the push, so the source shows #0 and the sinks #1, #2 and so
        // on, in order.
        ports.push_back(std::make_unique<KvFitChipPort>(
            KvFitChipLocation(QString::fromUtf8(block)), QStringLiteral("p"), 0,
            QStringLiteral("#%1").arg(ports.size()), 1, direction, true));
        return ports.back().get();
    };
    KvRoutingNet net;
    net.source = make(c.source, c.sourceDirection);
    for (const char *sink : c.sinks)
        net.sinks.push_back(make(sink, kIn));
    // Shows both name and display name, so the expectation can tell apart ports with equal names.
    const KvPortNaming naming = [](const KvFitChipPort *port) {
        return port->name() + QStringLiteral(" ") + port->displayName();
    };
    EXPECT_EQ(router::netDisplayName(naming, net).toStdString(), c.expected);
}

// Worked picks. Beside source x[0].y[0], z[0] (#2) wins as the only sink with a single part. Among
// the one-part ports m[0], k[0] and a[0], the smaller name a[0] (#3) wins. Source m[0] beats q[0]
// by name. When parts and names are equal, the earlier port stays: the source #0, or the first
// sink #1.
INSTANTIATE_TEST_SUITE_P(
    Picks, RouterDisplayNameTest,
    ::testing::Values(
        // A driving source is named by itself, unasked.
        RouterDisplayCase { kOut, "x[0].y[0]", { "a[0]" }, "x[0].y[0].p[0]" },
        RouterDisplayCase {
            kInOut, "x[0].y[0]", { "s[0].t[0]", "z[0]", "a[0].b[0]" }, "z[0].p[0] #2" },
        RouterDisplayCase { kInOut, "m[0]", { "k[0]", "c[0].x[0]", "a[0]" }, "a[0].p[0] #3" },
        RouterDisplayCase { kIn, "m[0]", { "q[0]", "n[0].o[0]" }, "m[0].p[0] #0" },
        // Equal parts and names: the earlier stays.
        RouterDisplayCase { kInOut, "m[0]", { "m[0]", "b[0].c[0]" }, "m[0].p[0] #0" },
        RouterDisplayCase { kIn, "a[0].b[0]", { "m[0]", "m[0]" }, "m[0].p[0] #1" }));

} // namespace
