// Connectivity generation scales with the routes: the device's route trees
// are checked and walked once, then the five generators of the device take
// the walks and give their texts (addRoutes, then includes, header lines and
// statements), in time proportional to the routed nets and to the resources
// on them.
//
// Two ratios, each the median over interleaved pairs:
// - per routed net, 1,000 nets against 100 (each net a port, two wires and a
//   switch, a register multiplexer, a trigger multiplexer and an
//   interconnect pin on its way to its sink), one generation per side, as a
//   run generates once (both sides start from caches the other side's round
//   has filled); printed beside it, not judged, the small side ten times in
//   a row (its route data then stays in the second-level cache, which the
//   large side's does not fit) and 10,000 against 1,000 (both sides past the
//   core's own caches);
// - per route resource, one trigger cascade of 100 multiplexers against one
//   of 10 (walking down from every output edge to the ends below it would
//   make the deep one quadratic).
// Target for both: at most 1.5x.
#include "KvBenchMedian.h"

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/hw_codegen/KvConnectivityGenerators.h"
#include "config_toolkit/hw_codegen/KvRouteTreeWalk.h"
#include "config_toolkit/zuv_arch/KvHwTriggers.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::config_hw::codegen;
using fitter::KvRoutingNet;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipMux;
using fitter::fitlib::KvFitChipPort;
using fitter::fitlib::KvFitChipRegister;
using fitter::fitlib::KvFitChipRoutingResource;
using fitter::fitlib::KvFitChipSwitch;
using fitter::fitlib::KvFitChipWire;
using fitter::fitlib::KvFitRegisterControl;

namespace {

constexpr int kPairs = 15;
constexpr double kTarget = 1.5;

// A device's chip and routes made in code, and its five generators.
class ConnectivityBenchDevice
{
public:
    ConnectivityBenchDevice() : m_hierarchy(QStringLiteral("SYN-1"))
    {
        m_group.type = zuv_arch::KvHwTriggerGroupType::MUX;
        m_group.name = QStringLiteral("TM");
        m_group.number = 1;
    }

    // `count` nets, each through a switch, a register multiplexer, a trigger
    // multiplexer and an interconnect pin.
    void addNets(int count)
    {
        for (int n = 0; n < count; ++n) {
            const QString block = QStringLiteral("blk[%1]").arg(n);
            KvChipElementSpec *element =
                m_hierarchy.addElement(nullptr, QStringLiteral("blk"), n, block);
            element->registers = { { int(KvFitRegisterControl::ROUTE_ENABLE),
                                     QStringLiteral("BLK%1_EN").arg(n), QStringLiteral("0x1u") } };
            const KvFitChipPort *source = port(block, QStringLiteral("o"));
            const KvFitChipPort *sink = port(QStringLiteral("tgt[%1]").arg(n), QStringLiteral("i"));
            const KvFitChipPort *pin = port(QStringLiteral("wox[0]"), QStringLiteral("port_if"), n);
            m_lookups.pinInterfaceBits[pin] = { n / 8, n % 8 };
            KvFitChipWire *w0 = wire(block, 0);
            KvFitChipWire *w1 = wire(block, 1);
            KvFitChipWire *w2 = wire(block, 2);
            KvFitChipWire *w3 = wire(block, 3);
            KvFitChipWire *w4 = wire(block, 4);
            m_switches.push_back(std::make_unique<KvFitChipSwitch>(
                QStringLiteral("sw"), block, true, w0, w1,
                std::vector<KvFitChipRegister> { { 0, QStringLiteral("SW%1").arg(n % 16),
                                                   QStringLiteral("0x%1u").arg(n % 32) } }));
            const KvFitChipMux *sel = mux(QStringLiteral("sel"), block, w1, w2);
            auto &settings = m_lookups.muxSettings[sel];
            settings.inputValues[w1] = QStringLiteral("1u");
            settings.outputRegisters[w2] = { QStringLiteral("SEL%1").arg(n), QStringLiteral("4"),
                                             QStringLiteral("0x30u"),
                                             QStringLiteral("SEL%1_DEF").arg(n),
                                             QStringLiteral("true") };
            const KvFitChipMux *triggerMux = mux(QStringLiteral("tm"), block, w2, w3);
            trigger(triggerMux, w2, w3);
            route(source, sink,
                  { source, w0, m_switches.back().get(), w1, sel, w2, triggerMux, w3, pin, w4,
                    sink });
        }
    }

    // One net through `depth` trigger multiplexers in a row.
    void addCascade(int depth)
    {
        const QString block = QStringLiteral("casc[0]");
        const KvFitChipPort *source = port(block, QStringLiteral("o"));
        const KvFitChipPort *sink = port(QStringLiteral("tgt[0]"), QStringLiteral("i"));
        std::vector<const KvFitChipRoutingResource *> path { source };
        KvFitChipWire *in = wire(block, 0);
        path.push_back(in);
        for (int i = 0; i < depth; ++i) {
            KvFitChipWire *out = wire(block, i + 1);
            const KvFitChipMux *m = mux(QStringLiteral("tm%1").arg(i), block, in, out);
            trigger(m, in, out);
            path.push_back(m);
            path.push_back(out);
            in = out;
        }
        path.push_back(sink);
        route(source, sink, path);
    }

    // Seconds for one round of the walk and the five generators over the
    // routes, as the connectivity writer runs them for a device.
    double timeGeneration()
    {
        KvPinCodeGen pins(m_lookups);
        KvTriggerMuxCodeGen triggers(
            m_lookups, [](const QString &location) { return location; },
            [](const QString &) { return QStringList(); });
        KvSwitchCodeGen switches;
        KvMuxCodeGen muxes(m_lookups.muxSettings);
        KvArchIpCodeGen archIps(m_hierarchy);
        const std::vector<IKvConnectivityGenContributor *> all { &pins, &triggers, &switches,
                                                                 &muxes, &archIps };
        const auto start = std::chrono::steady_clock::now();
        std::size_t lines = 0;
        const KvRouteTreeWalks walks = KvRouteTreeWalk::walkAll(m_routes);
        for (IKvConnectivityGenContributor *generator : all) {
            generator->addRoutes(walks);
            lines += generator->includes().size() + generator->headerLines().size()
                + generator->sourceLines().size();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(lines);
        return took.count();
    }

    std::size_t resources() const
    {
        std::size_t count = 0;
        for (const auto &route : m_routes)
            count += route.second.size();
        return count;
    }

private:
    using KvChipElementSpec = fitter::fitlib::KvChipElementSpec;

    const KvFitChipPort *port(const QString &block, const QString &name, int index = 0)
    {
        m_ports.push_back(std::make_unique<KvFitChipPort>(KvFitChipLocation::fromString(block),
                                                          name, index, name, 1, 2, true));
        return m_ports.back().get();
    }
    KvFitChipWire *wire(const QString &owner, int index)
    {
        m_wires.push_back(std::make_unique<KvFitChipWire>(QStringLiteral("w%1").arg(index), owner));
        return m_wires.back().get();
    }
    const KvFitChipMux *mux(const QString &name, const QString &owner, KvFitChipWire *in,
                            KvFitChipWire *out)
    {
        m_muxes.push_back(std::make_unique<KvFitChipMux>(name, owner, true, true, 1,
                                                         std::vector<KvFitChipWire *> { in },
                                                         std::vector<KvFitChipWire *> { out }));
        return m_muxes.back().get();
    }
    void trigger(const KvFitChipMux *m, const KvFitChipWire *in, const KvFitChipWire *out)
    {
        m_terminals.emplace_back();
        m_terminals.back().define = QStringLiteral("TR_IN_%1").arg(m_terminals.size());
        m_lookups.triggerMuxes.inputs[m][in] = { &m_group, &m_terminals.back() };
        m_terminals.emplace_back();
        m_terminals.back().define = QStringLiteral("TR_OUT_%1").arg(m_terminals.size());
        m_lookups.triggerMuxes.outputs[m][out] = { &m_group, &m_terminals.back() };
    }
    void route(const KvFitChipPort *source, const KvFitChipPort *sink,
               const std::vector<const KvFitChipRoutingResource *> &path)
    {
        m_nets.emplace_back();
        m_nets.back().name = source->fullName();
        m_nets.back().source = source;
        m_nets.back().sinks = { sink };
        KvRouteResourceTree &tree = m_routes[&m_nets.back()];
        for (std::size_t i = 0; i < path.size(); ++i) {
            tree[path[i]];
            if (i > 0)
                tree[path[i - 1]].push_back(path[i]);
        }
    }

    fitter::fitlib::KvResourceHierarchy m_hierarchy;
    fitter::fitlib::KvFitChipAnnotations m_lookups;
    zuv_arch::KvHwTriggerGroup m_group;
    std::deque<zuv_arch::KvHwTriggerTerminal> m_terminals;
    std::vector<std::unique_ptr<KvFitChipPort>> m_ports;
    std::vector<std::unique_ptr<KvFitChipWire>> m_wires;
    std::vector<std::unique_ptr<KvFitChipMux>> m_muxes;
    std::vector<std::unique_ptr<KvFitChipSwitch>> m_switches;
    std::deque<KvRoutingNet> m_nets;
    KvDeviceRoutes m_routes;
};

struct ConnectivityBenchResult
{
    kvbench::PairTimes times;
    double smallUnits = 1;
    double largeUnits = 1;
};
ConnectivityBenchResult netsResult;
ConnectivityBenchResult oneRoundResult;
ConnectivityBenchResult manyNetsResult;
ConnectivityBenchResult cascadeResult;

// Seconds per unit of each side, and per pair the large side's cost per unit
// over the small side's.
void connectivityBenchPairs(ConnectivityBenchDevice &small, double smallUnits,
                            ConnectivityBenchDevice &large, double largeUnits, int smallRounds,
                            ConnectivityBenchResult &result)
{
    result.smallUnits = smallUnits;
    result.largeUnits = largeUnits;
    small.timeGeneration();
    large.timeGeneration();
    kvbench::timeInterleavedPairs(
        kPairs,
        [&] {
            double total = 0;
            for (int i = 0; i < smallRounds; ++i)
                total += small.timeGeneration();
            return total / smallRounds / smallUnits;
        },
        [&] { return large.timeGeneration() / largeUnits; }, result.times);
}

void BM_PerRoutedNet(benchmark::State &state)
{
    ConnectivityBenchDevice small;
    small.addNets(100);
    ConnectivityBenchDevice large;
    large.addNets(1000);
    for (auto _ : state)
        connectivityBenchPairs(small, 100, large, 1000, 10, netsResult);
}
BENCHMARK(BM_PerRoutedNet)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PerRoutedNetOneRoundEach(benchmark::State &state)
{
    ConnectivityBenchDevice small;
    small.addNets(100);
    ConnectivityBenchDevice large;
    large.addNets(1000);
    for (auto _ : state)
        connectivityBenchPairs(small, 100, large, 1000, 1, oneRoundResult);
}
BENCHMARK(BM_PerRoutedNetOneRoundEach)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PerRoutedNetPastTheCaches(benchmark::State &state)
{
    ConnectivityBenchDevice small;
    small.addNets(1000);
    ConnectivityBenchDevice large;
    large.addNets(10000);
    for (auto _ : state)
        connectivityBenchPairs(small, 1000, large, 10000, 10, manyNetsResult);
}
BENCHMARK(BM_PerRoutedNetPastTheCaches)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PerCascadeResource(benchmark::State &state)
{
    ConnectivityBenchDevice small;
    small.addCascade(10);
    ConnectivityBenchDevice large;
    large.addCascade(100);
    for (auto _ : state)
        connectivityBenchPairs(small, double(small.resources()), large, double(large.resources()),
                               10, cascadeResult);
}
BENCHMARK(BM_PerCascadeResource)->Iterations(1)->Unit(benchmark::kMillisecond);

void connectivityBenchPrint(const char *what, const char *unit, const ConnectivityBenchResult &r,
                            bool judged = true)
{
    if (r.times.ratios.empty())
        return;
    const double ratio = kvbench::median(r.times.ratios);
    std::printf("%s, %d interleaved pairs:\n", what, kPairs);
    std::printf("| small us per %s | large us per %s | ratio (median of pairs) |\n", unit, unit);
    std::printf("| %.3f | %.3f | %.2fx (%s) |\n", kvbench::median(r.times.first) * 1e6,
                kvbench::median(r.times.second) * 1e6, ratio,
                !judged                ? "not judged"
                    : ratio <= kTarget ? "within 1.5x"
                                       : "ABOVE the 1.5x target");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    connectivityBenchPrint("Generation per routed net, 1,000 nets against 100, one generation each",
                           "net", oneRoundResult);
    connectivityBenchPrint("The same, the small side ten times in a row (from a warm cache)", "net",
                           netsResult, false);
    connectivityBenchPrint("Generation per routed net, 10,000 nets against 1,000", "net",
                           manyNetsResult);
    connectivityBenchPrint("Generation per route resource, a trigger cascade of 100 against 10",
                           "resource", cascadeResult);
    benchmark::Shutdown();
    return 0;
}
