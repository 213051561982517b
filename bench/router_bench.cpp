// The negotiated-congestion router on generated grid chips (the tests' grid
// generator, tests/config_toolkit/fitter/router/RouterGridChip.h) of 1x, 4x
// and 16x the tiles, with the nets scaled alike: 8 x 8, 16 x 16 and 32 x 32
// tiles of 4 tracks and 4 block pins, one two-terminal net per tile reaching
// up to 3 tiles along each axis. The generator lays out one legal route per
// net, so every instance is routable.
//
// Time: routeNets on the three sizes interleaved in rounds (1x, 4x, 16x,
// 1x, ...); the median of the per-round ratios of the time per net at 4x and
// at 16x against 1x (goal: 16x within 1.5x of 1x).
// Work: searches, pops and passes of one routeNets run (the router's own
// counters), which a faster search must leave exactly as they are; the
// allocations made inside popExpand per pop once the search tables have
// warmed up (pass 0 warms them; counted by replacing the global operator
// new); and the time to build the routing graph from the chip model.
// Quality: the total base cost of the router's legal result over the
// congestion-free lower bound (each net's plain Dijkstra shortest path alone
// on the empty chip, each merged group charged once; goal: at most 1.25),
// next to a sequential shortest-path baseline: each net once in order,
// around the resources of the nets before it, no rip-up; its unrouted nets
// and the cost of its routed nets over their lower bound.
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "tests/config_toolkit/fitter/router/RouterGridChip.h"

#include "config_toolkit/fitter/router/KvRouter.h"
#include "config_toolkit/fitter/router/KvRoutingCounters.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace routertest;

// Every allocation of the program goes through these; they are counted
// while g_countAllocations is set.
namespace {
bool g_countAllocations = false;
long long g_allocations = 0;

void *benchAllocate(std::size_t size)
{
    if (g_countAllocations)
        ++g_allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *benchAllocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (g_countAllocations)
        ++g_allocations;
    const std::size_t align = std::size_t(alignment);
    if (void *p = std::aligned_alloc(align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}
} // namespace

void *operator new(std::size_t size) { return benchAllocate(size); }
void *operator new[](std::size_t size) { return benchAllocate(size); }
void *operator new(std::size_t size, std::align_val_t align)
{
    return benchAllocateAligned(size, align);
}
void *operator new[](std::size_t size, std::align_val_t align)
{
    return benchAllocateAligned(size, align);
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kSide = 8;
constexpr int kScales[] = { 1, 4, 16 };
constexpr int kRounds = 5;
constexpr double kTimeGoal = 1.5;
constexpr double kQualityGoal = 1.25;

constexpr double kHistoryWeight = 0.23;
constexpr double kFirstPresentFactor = 0.8;
constexpr double kPresentGrowth = 1.1;
constexpr int kMaxPasses = 200;

// The CPU time per net at 1x of the router before its graph and search
// tables were made compact: median of 5 rounds (618, 310, 559, 575 and 487 ms
// CPU per routeNets of 64 nets), Release, on the shared 8-core machine at a
// load average of 30 to 45, run side by side with the first runs of the
// compact router. A quiet machine gives less for both.
constexpr double kBeforeUsPerNet1x = 8734.0;
constexpr double kSpeedGoal1x = 3.0;
constexpr int kBuildRounds = 3;

GridSpec benchGrid(int scale)
{
    GridSpec grid;
    int side = kSide;
    for (int s = scale; s > 1; s /= 4)
        side *= 2;
    grid.width = side;
    grid.height = side;
    grid.tracks = 4;
    grid.pins = 4;
    grid.nets = side * side;
    grid.reach = 3;
    grid.seed = 2026;
    return grid;
}

GridChip &chipOf(int scale)
{
    static std::map<int, std::unique_ptr<GridChip>> chips;
    std::unique_ptr<GridChip> &chip = chips[scale];
    if (!chip)
        chip = std::make_unique<GridChip>(benchGrid(scale));
    return *chip;
}

const router::KvPortNaming benchNaming = [](const KvFitChipPort *port) { return port->name(); };

router::KvRoutingResult route(GridChip &chip, int maxPasses = kMaxPasses)
{
    return router::routeNets(chip.graph(), chip.groups(), benchNaming, kHistoryWeight,
                             kFirstPresentFactor, kPresentGrowth, maxPasses);
}

int iterations(int scale) { return 16 / scale; }

void BM_RouteGrid(benchmark::State &state)
{
    GridChip &chip = chipOf(int(state.range(0)));
    for (auto _ : state) {
        router::KvRoutingResult result = route(chip);
        benchmark::DoNotOptimize(result.routes.size());
    }
}

struct Quality
{
    size_t nets = 0;
    size_t nodes = 0;
    int passes = 0;
    double lowerBound = 0;
    double routerCost = 0;
    size_t baselineUnrouted = 0;
    double baselineCost = 0;
    // The lower bound of the nets the baseline routed.
    double baselineLowerBound = 0;
    // Searches over all passes (nets ripped up and searched again), the
    // nodes they pushed as the first of their group, the time of one search
    // on average.
    long searches = 0;
    long pushes = 0;
    double secondsPerSearch = 0;
    // One routeNets run, by the router's counters.
    long long routedSearches = 0;
    long long routedPops = 0;
    long long routedPasses = 0;
    // popExpand of the replayed searches from pass 1 on.
    long long warmPops = 0;
    long long warmAllocations = 0;
    // Building the graph from the chip model, median seconds.
    double buildSeconds = 0;
};

// The router's pass loop again through its own steps, counting the nets
// searched (a net is kept from pass 1 on while its tree crosses no overuse)
// and the nodes each search pushes: the same search is run once more with a
// cost function that counts its calls, one per node pushed as the first of
// its group.
// The route table it ends with is returned, to be matched with routeNets'.
router::KvRouteTable countSearches(GridChip &chip, Quality &q)
{
    KvRoutingGraph &graph = chip.graph();
    router::KvRouteTable routes;
    double presentFactor = 0;
    std::chrono::duration<double> searching {};
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        for (const KvRoutingNetGroup &group : chip.groups()) {
            for (const KvRoutingNet &net : group) {
                if (pass > 0 && !router::crossesOveruse(routes.at(&net)))
                    continue;
                ++q.searches;
                router::ripUpRoute(net, group, routes, kHistoryWeight, presentFactor);
                const router::KvRoutingNodeCost counting = [&q](KvRoutingNode *node) {
                    ++q.pushes;
                    return node->representative->cost();
                };
                // findRoute's loop for the grid's nets (one sink, nothing
                // required), with the allocations inside popExpand counted.
                router::KvRoutingSearch search(
                    graph, graph.findNode(net.source), int(net.source->direction()),
                    [&graph, &net](KvRoutingNode *node) {
                        return router::acceptsResource(graph, net.resourcePatterns, node);
                    },
                    counting);
                KvRoutingNode *const sink = graph.findNode(net.sinks.front());
                for (;;) {
                    if (search.isEmpty())
                        std::abort();
                    const long long before = g_allocations;
                    g_countAllocations = pass > 0;
                    KvRoutingNode *node = search.popExpand();
                    g_countAllocations = false;
                    if (pass > 0) {
                        ++q.warmPops;
                        q.warmAllocations += g_allocations - before;
                    }
                    if (node == sink)
                        break;
                }
                const auto start = std::chrono::steady_clock::now();
                router::KvRoutingTree tree = router::searchNet(graph, net);
                searching += std::chrono::steady_clock::now() - start;
                if (!tree.source)
                    std::abort();
                router::commitRoute(routes[&net] = std::move(tree), group, kHistoryWeight,
                                    presentFactor);
            }
        }
        const bool overused = router::markOverused(routes);
        presentFactor = pass == 1 ? kFirstPresentFactor : presentFactor * kPresentGrowth;
        if (!overused) {
            q.passes = pass + 1;
            break;
        }
    }
    graph.reset();
    q.secondsPerSearch = searching.count() / double(q.searches);
    return routes;
}

Quality measureQuality(GridChip &chip)
{
    Quality q;
    KvRoutingGraph &graph = chip.graph();
    q.nets = chip.netCount();
    q.nodes = graph.nodes.size();

    router::KvRoutingCounters &counters = router::KvRoutingCounters::current();
    counters = router::KvRoutingCounters();
    const router::KvRoutingResult result = route(chip);
    q.routedSearches = counters.searches;
    q.routedPops = counters.pops;
    q.routedPasses = counters.passes;
    const std::string faults = gridRoutingFaults(graph, chip.groups(), result.routes);
    if (result.error.code != 0 || !faults.empty()) {
        std::fprintf(stderr, "router result not legal: %s %s\n", qPrintable(result.error.message()),
                     faults.c_str());
        std::exit(1);
    }
    for (const auto &entry : result.routes)
        q.routerCost += gridTreeBaseCost(entry.second);
    const router::KvRouteTable replayed = countSearches(chip, q);
    for (const auto &entry : result.routes) {
        const auto other = replayed.find(entry.first);
        if (other == replayed.end() || other->second.nodeChildren != entry.second.nodeChildren) {
            std::fprintf(stderr, "the counting replay of the pass loop took other routes\n");
            std::exit(1);
        }
    }

    std::vector<double> builds;
    for (int round = 0; round < kBuildRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const KvRoutingGraph rebuilt(chip.root());
        builds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (rebuilt.nodes.size() != graph.nodes.size())
            std::exit(1);
    }
    q.buildSeconds = kvbench::median(builds);

    const GridDijkstra dijkstra(graph);
    std::unordered_set<const KvRoutingNode *> used;
    for (size_t i = 0; i < chip.netCount(); ++i) {
        const KvRoutingNet &net = chip.net(i);
        const KvRoutingNode *source = graph.findNode(net.source);
        const KvRoutingNode *sink = graph.findNode(net.sinks.front());
        const GridShortestPath alone = dijkstra.shortestPath(source, sink);
        q.lowerBound += alone.cost;
        const GridShortestPath around = dijkstra.shortestPath(source, sink, used);
        if (!around.found) {
            ++q.baselineUnrouted;
            continue;
        }
        q.baselineCost += around.cost;
        q.baselineLowerBound += alone.cost;
        for (const KvRoutingNode *node : around.nodes)
            used.insert(node->representative);
    }
    return q;
}

std::string runName(int round, int scale)
{
    return "BM_RouteGrid/round:" + std::to_string(round) + "/" + std::to_string(scale)
        + "/iterations:" + std::to_string(iterations(scale)) + "/real_time";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::map<int, Quality> quality;
    for (const int scale : kScales) {
        GridChip &chip = chipOf(scale);
        if (int(chip.netCount()) != chip.spec().nets) {
            std::fprintf(stderr, "%dx: %zu nets laid out of %d\n", scale, chip.netCount(),
                         chip.spec().nets);
            return 1;
        }
        quality[scale] = measureQuality(chip);
    }

    for (int round = 0; round < kRounds; ++round) {
        for (const int scale : kScales) {
            benchmark::RegisterBenchmark(("BM_RouteGrid/round:" + std::to_string(round)).c_str(),
                                         BM_RouteGrid)
                ->Arg(scale)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations(scale))
                ->UseRealTime();
        }
    }
    kvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::map<int, std::vector<double>> perNet;
    std::map<int, std::vector<double>> growth;
    // The same in CPU time, and per pop.
    std::map<int, std::vector<double>> cpuPerNet;
    std::map<int, std::vector<double>> cpuGrowth;
    std::map<int, std::vector<double>> cpuPerPop;
    std::map<int, std::vector<double>> cpuPerPopGrowth;
    for (int round = 0; round < kRounds; ++round) {
        const double base = reporter.time(runName(round, 1));
        const double cpuBase = reporter.cpuTime(runName(round, 1));
        if (base <= 0 || cpuBase <= 0)
            continue;
        const double basePerNet = base / double(quality[1].nets);
        const double cpuBasePerNet = cpuBase / double(quality[1].nets);
        const double cpuBasePerPop = cpuBase / double(quality[1].routedPops);
        for (const int scale : kScales) {
            const double t = reporter.time(runName(round, scale));
            const double cpu = reporter.cpuTime(runName(round, scale));
            if (t <= 0 || cpu <= 0)
                continue;
            const double tPerNet = t / double(quality[scale].nets);
            perNet[scale].push_back(tPerNet);
            growth[scale].push_back(tPerNet / basePerNet);
            const double cpuNet = cpu / double(quality[scale].nets);
            const double cpuPop = cpu / double(quality[scale].routedPops);
            cpuPerNet[scale].push_back(cpuNet);
            cpuGrowth[scale].push_back(cpuNet / cpuBasePerNet);
            cpuPerPop[scale].push_back(cpuPop);
            cpuPerPopGrowth[scale].push_back(cpuPop / cpuBasePerPop);
        }
    }
    if (perNet[1].empty()) {
        benchmark::Shutdown();
        return 0;
    }

    std::printf("routeNets on grid chips (4 tracks, 4 pins per tile, one net per tile, reach 3), "
                "%d interleaved rounds, medians:\n",
                kRounds);
    std::printf("| size | tiles | nets | nodes | passes | route ms | per net us | per net vs 1x "
                "| searches per net | pushes per search | us per push "
                "| router cost / lower bound | baseline unrouted | baseline cost / lower bound "
                "|\n");
    for (const int scale : kScales) {
        const Quality &q = quality[scale];
        const GridSpec spec = benchGrid(scale);
        const double perNetUs = kvbench::median(perNet[scale]) * 1e6;
        const double pushes = double(q.pushes) / double(q.searches);
        std::printf("| %dx | %d | %zu | %zu | %d | %.1f | %.1f | %.2f | %.2f | %.0f | %.2f | %.3f "
                    "| %zu | %.3f |\n",
                    scale, spec.width * spec.height, q.nets, q.nodes, q.passes,
                    perNetUs * double(q.nets) / 1e3, perNetUs, kvbench::median(growth[scale]),
                    double(q.searches) / double(q.nets), pushes, q.secondsPerSearch * 1e6 / pushes,
                    q.routerCost / q.lowerBound, q.baselineUnrouted,
                    q.baselineLowerBound > 0 ? q.baselineCost / q.baselineLowerBound : 0.0);
    }
    std::printf("work of one routeNets run, popExpand allocations from pass 1 on, graph build:\n");
    std::printf("| size | searches | pops | passes | pops per search | allocations per pop "
                "| graph build ms |\n");
    for (const int scale : kScales) {
        const Quality &q = quality[scale];
        std::printf("| %dx | %lld | %lld | %lld | %.0f | %.3f | %.1f |\n", scale, q.routedSearches,
                    q.routedPops, q.routedPasses,
                    double(q.routedPops) / double(std::max(q.routedSearches, 1LL)),
                    double(q.warmAllocations) / double(std::max(q.warmPops, 1LL)),
                    q.buildSeconds * 1e3);
    }
    std::printf("CPU time (a loaded machine stretches real time, not CPU time), medians:\n");
    std::printf("| size | pops per net | CPU per net us | per net vs 1x | CPU per pop ns "
                "| per pop vs 1x |\n");
    for (const int scale : kScales) {
        const Quality &q = quality[scale];
        std::printf("| %dx | %.0f | %.1f | %.2f | %.0f | %.2f |\n", scale,
                    double(q.routedPops) / double(q.nets), kvbench::median(cpuPerNet[scale]) * 1e6,
                    kvbench::median(cpuGrowth[scale]), kvbench::median(cpuPerPop[scale]) * 1e9,
                    kvbench::median(cpuPerPopGrowth[scale]));
    }
    const double usPerNet1x = kvbench::median(cpuPerNet[1]) * 1e6;
    std::printf("CPU per net at 1x: %.1f us, before the compact graph %.1f us: %.2fx (%s)\n",
                usPerNet1x, kBeforeUsPerNet1x, kBeforeUsPerNet1x / usPerNet1x,
                kBeforeUsPerNet1x / usPerNet1x >= kSpeedGoal1x ? "at least 3x"
                                                               : "BELOW the 3x goal");
    const double at16 = kvbench::median(growth[16]);
    double worstQuality = 0;
    for (const auto &entry : quality)
        worstQuality = std::max(worstQuality, entry.second.routerCost / entry.second.lowerBound);
    std::printf(
        "time per net t(4x)/t(1x) %.2f, t(16x)/t(1x) %.2f (%s); quality at most %.3f (%s)\n",
        kvbench::median(growth[4]), at16, at16 <= kTimeGoal ? "within 1.5x" : "ABOVE the 1.5x goal",
        worstQuality, worstQuality <= kQualityGoal ? "within 1.25" : "ABOVE the 1.25 goal");
    std::printf("CPU per net t(4x)/t(1x) %.2f, t(16x)/t(1x) %.2f; CPU per pop %.2f, %.2f "
                "(pops per net grow %.2fx and %.2fx)\n",
                kvbench::median(cpuGrowth[4]), kvbench::median(cpuGrowth[16]),
                kvbench::median(cpuPerPopGrowth[4]), kvbench::median(cpuPerPopGrowth[16]),
                double(quality[4].routedPops) / double(quality[4].nets)
                    / (double(quality[1].routedPops) / double(quality[1].nets)),
                double(quality[16].routedPops) / double(quality[16].nets)
                    / (double(quality[1].routedPops) / double(quality[1].nets)));
    benchmark::Shutdown();
    return 0;
}
