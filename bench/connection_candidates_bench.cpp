// Connection candidates: a device of N elements and a library of 200
// templates. Building the finder (every element's available templates, the
// terminals) against repeating all the questions it and the template
// manager answer from their caches (each element's templates, one candidate
// list per element). The sides run interleaved in pairs; the program prints
// the median of the per-pair ratios, and the build's cost per element at
// 1,000 elements against 100.
#include "KvBenchMedian.h"

#include "config_toolkit/connections/KvConnectionCandidateFinder.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;
using fitter::fitlib::KvChipElementSpec;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipPort;
using fitter::fitlib::KvFitDirection;
using fitter::fitlib::KvFitSignalType;

namespace {

constexpr int kTemplates = 200;
constexpr int kKinds = 10; // element kinds; each template fits one kind
constexpr int kPairs = 9;

// One device: N elements of ten kinds ("k0".."k9"), each with an output and
// an input port; the IP blocks have an instance of every kind at every
// index. The reachable-port search links each output to the inputs of the
// next three elements.
struct Device
{
    explicit Device(int elements)
    {
        for (int i = 0; i < elements; ++i) {
            KvChipElementSpec *e = hierarchy.addElement(
                nullptr, QStringLiteral("k%1").arg(i % kKinds), i, QStringLiteral("E%1").arg(i));
            outputs.push_back(hierarchy.addPort(e, "out", 0, KvFitSignalType::DIGITAL,
                                                KvFitDirection::OUTPUT, "out"));
            inputs.push_back(hierarchy.addPort(e, "in", 0, KvFitSignalType::DIGITAL,
                                               KvFitDirection::INPUT, "in"));
            for (int k = 0; k < kKinds; ++k)
                blocks.blocks[QStringLiteral("k%1").arg(k)][i].parameters.insert("w", 8);
            locations << e->location.text();
        }
        record.name = QStringLiteral("DEV");
    }

    devicedb::KvFindReachablePorts search() const
    {
        return [this](const fitter::router::KvRoutingGraph &, const KvFitChipPort *port,
                      const QString &) {
            devicedb::KvReachablePorts reachable;
            const int i = port->blockLocation().indices().front();
            for (int step = 1; step <= 3; ++step) {
                const size_t j = size_t(i + step) % inputs.size();
                reachable.emplace(port->portLocation().names().back() == QLatin1String("out")
                                     ? inputs[j]
                                     : outputs[j],
                                 step);
            }
            return reachable;
        };
    }

    fitter::fitlib::KvResourceHierarchy hierarchy { "chip" };
    std::vector<const KvFitChipPort *> outputs;
    std::vector<const KvFitChipPort *> inputs;
    zuv_arch::KvHwIpBlocks blocks;
    devicedb::KvDcDevice record;
    QStringList locations;
};

// 200 templates: template t fits kind t % 10, needs that IP block with w =
// 8, has a string parameter and a signal on out[0]; every fourth signal is
// a dependency on in[0].
std::unique_ptr<content::KvPersonalityTemplateManager> library(const Device &device)
{
    auto manager = std::make_unique<content::KvPersonalityTemplateManager>(
        QHash<QString, QString>(),
        [&device](const devicedb::KvDcDevice &) -> KvResultOrError<const zuv_arch::KvHwIpBlocks *> {
            return &device.blocks;
        });
    for (int t = 0; t < kTemplates; ++t) {
        const QString kind = QStringLiteral("k%1").arg(t % kKinds);
        auto data = std::make_unique<personalities::KvPersonalityTemplateData>(
            QStringLiteral("t%1").arg(t), QStringLiteral("T%1").arg(t), "p",
            KvVersion(1, t, -1, -1));
        personalities::KvPersonalityDependencies deps;
        deps.ipBlocks.push_back({ QStringList { kind }, { { "w", 8 } } });
        deps.resource = QRegularExpression(QStringLiteral("^%1$").arg(kind));
        data->setDependencies(std::move(deps));
        data->addParamTemplate(std::make_unique<parameters::KvParamTemplateString>(
            "s", "S", "g", "d", "1", "true", "true", "false"));
        data->addParamTemplate(std::make_unique<parameters::KvParamTemplateSignal>(
            t % 4 == 0 ? "in[0]" : "out[0]", "Sig", "g", "d", "true", "false", "true", "", "false",
            true, t % 4 == 0));
        manager->addTemplate(std::move(data));
    }
    return manager;
}

struct Setup
{
    explicit Setup(int elements)
        : device(elements), manager(library(device)),
          context(nullptr, manager.get(), nullptr, nullptr, nullptr)
    { }

    std::unique_ptr<devicedb::KvConnectionCandidateFinder> build()
    {
        // A new device name each build: nothing is answered from the
        // manager's caches of an earlier round.
        device.record.name = QStringLiteral("DEV%1").arg(++builds);
        return std::make_unique<devicedb::KvConnectionCandidateFinder>(
            "dev", device.record.name, &device.record, &device.hierarchy, lookups, &graph, &context,
            global, nullptr, device.search());
    }

    // Every question again: each element's templates and the candidates of
    // its output port.
    int repeat(devicedb::KvConnectionCandidateFinder &finder)
    {
        int answers = 0;
        for (const QString &location : device.locations) {
            answers += int(manager
                               ->availableTemplates(finder, device.hierarchy, device.record,
                                                    KvFitChipLocation::fromString(location))
                               .size());
            answers += int(finder.candidatesFor(location + QStringLiteral(".out[0]"), QString())
                               .candidates.size());
        }
        return answers;
    }

    Device device;
    std::unique_ptr<content::KvPersonalityTemplateManager> manager;
    KvDesignFileContext context;
    config_hw::KvDeviceDesignLookups lookups;
    config_hw::IKvGlobalDesignContext global;
    fitter::router::KvRoutingGraph graph;
    int builds = 0;
};

double seconds(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Build(benchmark::State &state)
{
    Setup setup(int(state.range(0)));
    for (auto _ : state) {
        auto finder = setup.build();
        benchmark::DoNotOptimize(finder->terminalCount());
    }
}

void BM_Repeat(benchmark::State &state)
{
    Setup setup(int(state.range(0)));
    auto finder = setup.build();
    setup.repeat(*finder);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.repeat(*finder));
}

BENCHMARK(BM_Build)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repeat)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

using kvbench::median;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();

    // Interleaved pairs, timed here so that both sides see the same machine.
    Setup small(100);
    Setup large(1000);
    auto smallFinder = small.build();
    auto largeFinder = large.build();
    large.repeat(*largeFinder);
    std::vector<double> ratios, perElement, build1000, repeat1000;
    for (int pair = 0; pair < kPairs; ++pair) {
        auto start = std::chrono::steady_clock::now();
        auto built = large.build();
        const double b = seconds(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(large.repeat(*largeFinder));
        const double r = seconds(start);
        start = std::chrono::steady_clock::now();
        auto builtSmall = small.build();
        const double s = seconds(start);
        ratios.push_back(b / r);
        perElement.push_back((b / 1000) / (s / 100));
        build1000.push_back(b);
        repeat1000.push_back(r);
    }
    std::printf("| 1,000 elements, 200 templates | median ms |\n");
    std::printf("| building the finder | %.2f |\n", median(build1000) * 1e3);
    std::printf("| repeating all its queries | %.3f |\n", median(repeat1000) * 1e3);
    std::printf("building against repeating: %.1fx\n", median(ratios));
    std::printf("build cost per element, 1,000 against 100: %.2fx\n", median(perElement));
    benchmark::Shutdown();
    return 0;
}
