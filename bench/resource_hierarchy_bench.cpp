// Resource hierarchy lookups: findNode of every element location of a device
// (4 blocks of 64 ports of 8 pins, 2308 elements) once the cache holds them,
// against bare lookups of the same locations' texts in a QHash from text to
// element (both sides walk the one vector of locations, so the ratio is the
// lookup's own cost). The two run interleaved in pairs; the program prints the median
// of the per-pair ratios. A cached findNode is one hash lookup of the text,
// so the ratio should stay near 1x, at most 2x.
#include "KvBenchMedian.h"

#include "tests/config_toolkit/fitter/fitlib/KvTreeBuilder.h"

#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include <QCoreApplication>
#include <QHash>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace orvo::config_toolkit::fitter::fitlib;

namespace {

constexpr int kBlocks = 4;
constexpr int kPorts = 64;
constexpr int kPins = 8;
constexpr int kPairs = 15;
constexpr int kRounds = 200; // passes per timing: one alone is near the clock's grain
constexpr double kTarget = 2.0;

struct Device
{
    Device()
    {
        KvTreeBuilder build(hierarchy);
        for (int block = 0; block < kBlocks; ++block) {
            for (int port = 0; port < kPorts; ++port) {
                for (int pin = 0; pin < kPins; ++pin) {
                    const QString text =
                        QStringLiteral("ovak[%1].port[%2].pin[%3]").arg(block).arg(port).arg(pin);
                    build.element(text, text);
                }
            }
        }
        for (int block = 0; block < kBlocks; ++block) {
            add(QStringLiteral("ovak[%1]").arg(block));
            for (int port = 0; port < kPorts; ++port) {
                add(QStringLiteral("ovak[%1].port[%2]").arg(block).arg(port));
                for (int pin = 0; pin < kPins; ++pin)
                    add(QStringLiteral("ovak[%1].port[%2].pin[%3]").arg(block).arg(port).arg(pin));
            }
        }
    }

    void add(const QString &text)
    {
        locations.push_back(KvFitChipLocation::fromString(text));
        const KvChipElementSpec *element = hierarchy.findNode(locations.back());
        if (!element)
            std::abort();
        bare.insert(text, element);
    }

    // One pass over every location, averaged over the rounds.
    double timeFindNode() const
    {
        const auto start = std::chrono::steady_clock::now();
        size_t found = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const KvFitChipLocation &location : locations)
                found += hierarchy.findNode(location) != nullptr;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (found != locations.size() * kRounds)
            std::abort();
        return took.count() / kRounds;
    }

    double timeBare() const
    {
        const auto start = std::chrono::steady_clock::now();
        size_t found = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const KvFitChipLocation &location : locations)
                found += bare.value(location.text()) != nullptr;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (found != locations.size() * kRounds)
            std::abort();
        return took.count() / kRounds;
    }

    KvResourceHierarchy hierarchy { QStringLiteral("chip") };
    std::vector<KvFitChipLocation> locations;
    QHash<QString, const KvChipElementSpec *> bare;
};

kvbench::PairTimes times; // bare look-ups first, findNode second

void BM_FindNodeAgainstBareHashLookups(benchmark::State &state)
{
    const Device device;
    device.timeBare(); // warm the caches
    device.timeFindNode();
    for (auto _ : state) {
        kvbench::timeInterleavedPairs(
            kPairs, [&] { return device.timeBare(); }, [&] { return device.timeFindNode(); },
            times);
    }
}

BENCHMARK(BM_FindNodeAgainstBareHashLookups)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (!times.ratios.empty()) {
        const double ratio = kvbench::median(times.ratios);
        std::printf("findNode of every location (%d) against bare QHash lookups of the texts, "
                    "%d interleaved pairs:\n",
                    kBlocks * (1 + kPorts * (1 + kPins)), kPairs);
        std::printf("| bare lookups us | findNode us | ratio (median of pairs) |\n");
        std::printf("| %.1f | %.1f | %.2fx (%s) |\n", kvbench::median(times.first) * 1e6,
                    kvbench::median(times.second) * 1e6, ratio,
                    ratio <= kTarget ? "within 2x" : "ABOVE the 2x target");
    }
    benchmark::Shutdown();
    return 0;
}
