// The router on generated grid chips whose nets are known to be routable:
// the generator lays out one legal route per net, so every net must be
// routed, with no resource over its capacity, locked routes kept.

#include "RouterGridChip.h"

#include "config_toolkit/fitter/router/KvRouter.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace routertest;
using router::KvPortNaming;
using router::KvRouteTable;
using router::KvRoutingResult;

namespace {

struct RouterGridCase
{
    GridSpec spec;
    // Every n-th net is locked to its laid-out route; 0 locks none.
    int lockEvery;
    // The nets as if alone collide: one pass leaves overuse, so the result
    // comes from negotiation.
    bool congested;
};

void PrintTo(const RouterGridCase &c, std::ostream *out)
{
    *out << c.spec.width << "x" << c.spec.height << " tracks " << c.spec.tracks << " pins "
         << c.spec.pins << " nets " << c.spec.nets << " seed " << c.spec.seed << " lock every "
         << c.lockEvery;
}

GridSpec routerGridSpec(int width, int height, int nets, unsigned seed, int tracks = 4)
{
    GridSpec spec;
    spec.width = width;
    spec.height = height;
    spec.nets = nets;
    spec.seed = seed;
    spec.tracks = tracks;
    return spec;
}

const KvPortNaming routerGridNaming = [](const KvFitChipPort *port) { return port->name(); };

class RouterGridTest : public ::testing::TestWithParam<RouterGridCase>
{
};

TEST_P(RouterGridTest, KnownRoutingIsLegalAndRouterRoutesEveryNet)
{
    GridChip chip(GetParam().spec);
    // The nets asked for fit: the case is as dense as it claims.
    ASSERT_EQ(int(chip.netCount()), GetParam().spec.nets);
    if (GetParam().lockEvery > 0) {
        for (size_t i = 0; i < chip.netCount(); i += size_t(GetParam().lockEvery))
            chip.lockKnownPath(i);
    }
    KvRoutingGraph &graph = chip.graph();

    // The generator's own routing meets the checker's rules, and each of its
    // routes is as cheap as the net's shortest path alone on the empty chip.
    const KvRouteTable known = chip.knownRoutes();
    EXPECT_EQ(gridRoutingFaults(graph, chip.groups(), known), "");
    const GridDijkstra dijkstra(graph);
    for (size_t i = 0; i < chip.netCount(); ++i) {
        const KvRoutingNet &net = chip.net(i);
        const GridShortestPath alone =
            dijkstra.shortestPath(graph.findNode(net.source), graph.findNode(net.sinks.front()));
        ASSERT_TRUE(alone.found) << net.name.toStdString();
        EXPECT_EQ(gridTreeBaseCost(known.at(&net)), alone.cost) << net.name.toStdString();
    }

    const KvRoutingResult onePass =
        router::routeNets(graph, chip.groups(), routerGridNaming, 0.23, 0.8, 1.1, 1);
    EXPECT_EQ(onePass.error.code != 0, GetParam().congested)
        << onePass.error.message().toStdString();
    const KvRoutingResult result =
        router::routeNets(graph, chip.groups(), routerGridNaming, 0.23, 0.8, 1.1, 200);
    EXPECT_EQ(result.error.code, 0) << result.error.message().toStdString();
    EXPECT_EQ(gridRoutingFaults(graph, chip.groups(), result.routes), "");
    // And it costs what the known routing costs, each net's lower bound.
    double routedCost = 0;
    double knownCost = 0;
    for (const auto &entry : result.routes)
        routedCost += gridTreeBaseCost(entry.second);
    for (const auto &entry : known)
        knownCost += gridTreeBaseCost(entry.second);
    EXPECT_EQ(routedCost, knownCost);
    for (const auto &node : graph.nodes) {
        ASSERT_TRUE(node->users.empty() && node->history == 0
                    && node->currentCost == node->baseCost)
            << node->name.toStdString() << " not reset";
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, RouterGridTest,
                         ::testing::Values(
                             // Sparse on a single track, tall and wide shapes, dense square grids.
                             RouterGridCase { routerGridSpec(3, 3, 4, 1, 1), 0, false },
                             RouterGridCase { routerGridSpec(8, 2, 10, 2, 2), 0, true },
                             RouterGridCase { routerGridSpec(2, 8, 10, 3, 2), 0, true },
                             RouterGridCase { routerGridSpec(5, 5, 25, 4), 0, true },
                             RouterGridCase { routerGridSpec(6, 6, 36, 5), 0, true },
                             RouterGridCase { routerGridSpec(6, 6, 36, 6), 0, true },
                             // Locked routes: the locked nets keep theirs, the others go around;
                             // with every net locked nothing collides.
                             RouterGridCase { routerGridSpec(5, 5, 25, 8), 3, true },
                             RouterGridCase { routerGridSpec(6, 6, 36, 9), 2, true },
                             RouterGridCase { routerGridSpec(8, 8, 64, 10), 1, false }));

TEST(RouterGridGeneratorTest, SameSeedSameChipOtherSeedOtherNets)
{
    const GridChip a(routerGridSpec(5, 5, 20, 11));
    const GridChip b(routerGridSpec(5, 5, 20, 11));
    const GridChip c(routerGridSpec(5, 5, 20, 12));
    EXPECT_EQ(a.describe(), b.describe());
    EXPECT_EQ(a.graph().nodes.size(), b.graph().nodes.size());
    EXPECT_NE(a.describe(), c.describe());
}

// The checker the tests above rely on finds what it is there to find.
TEST(RouterGridGeneratorTest, CheckerReportsWrongSourceMissingSinkLostLockAndOveruse)
{
    GridChip chip(routerGridSpec(4, 4, 6, 13));
    ASSERT_GE(chip.netCount(), 2u);
    chip.lockKnownPath(1);
    const KvRoutingGraph &graph = chip.graph();
    const KvRoutingNet &first = chip.net(0);
    const KvRoutingNet &second = chip.net(1);

    KvRouteTable routes = chip.knownRoutes();
    ASSERT_EQ(gridRoutingFaults(graph, chip.groups(), routes), "");

    // The second net is given the first net's tree: it starts elsewhere,
    // misses the second net's sink and locked route, and every resource of
    // the first route now carries two groups.
    routes[&second] = routes.at(&first);
    const std::string faults = gridRoutingFaults(graph, chip.groups(), routes);
    EXPECT_NE(faults.find(second.name.toStdString() + " does not start at its source"),
              std::string::npos)
        << faults;
    EXPECT_NE(faults.find(second.name.toStdString() + " misses sink "), std::string::npos)
        << faults;
    EXPECT_NE(faults.find(second.name.toStdString() + " misses locked "), std::string::npos)
        << faults;
    EXPECT_NE(faults.find(" carries 2 groups, capacity 1"), std::string::npos) << faults;
    EXPECT_EQ(faults.find(first.name.toStdString()), std::string::npos) << faults;
}

} // namespace
