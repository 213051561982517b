// Schematic filter and writers: a content of 2,000 and of 20,000 shapes, half
// of them drawing wounded resources (components by their resource, wires by
// the tags of their line), is filtered and written as both JSON texts. The
// two sizes run interleaved in pairs; the program prints the median time and
// per-shape cost per size and the median of the per-pair ratios of the
// per-shape cost at 20,000 shapes to that at 2,000, which should stay near 1
// (every step is linear; erasing first matches one id at a time would not be).
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/schematic/KvSchematicJson.h"
#include "config_toolkit/schematic/KvSchematicWoundingFilter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

using namespace orvo::config_toolkit::schematic;

namespace {

constexpr int kPairs = 7;
constexpr double kTarget = 1.5;
const int kSizes[] = { 2000, 20000 };

// A quarter of the shape count in components of two shapes each, a quarter
// in wires of a line and a dot; every third wire's dot meets the next two at
// one junction. Even components and even wires are wounded.
struct Input
{
    KvSchematicContent content;
    std::vector<KvSchematicStyle> styles;
    std::unordered_set<std::string> wounded;
};

const Input &input(int shapes)
{
    static std::map<int, Input> inputs;
    auto found = inputs.find(shapes);
    if (found != inputs.end())
        return found->second;
    Input in;
    std::vector<std::unique_ptr<KvShape>> list;
    std::vector<KvSchematicComponent> components;
    std::vector<KvSchematicWire> wires;
    const int quarter = shapes / 4;
    for (int i = 0; i < quarter; ++i) {
        const std::string n = std::to_string(i);
        const std::string resource = "ioss[0].port[" + n + "]";
        list.push_back(std::make_unique<KvShapeEllipse>("ce" + n, "Pin " + n, 0, "", i, 0, 4, 4));
        list.push_back(std::make_unique<KvShapeText>(
            "ct" + n, "Pin " + n, 0, "", i, 8, "P" + n, KvHorizontalAlignment::CENTER,
            KvVerticalAlignment::TOP, KvTextOrientation::LEFT_RIGHT, 8));
        components.emplace_back("c" + n, std::vector<std::string> { "ce" + n, "ct" + n },
                                std::vector<std::string> { resource }, "", false);
        if (i % 2 == 0)
            in.wounded.insert(resource);
    }
    for (int i = 0; i < quarter; ++i) {
        const std::string n = std::to_string(i);
        const std::string location = "amux[0].line[" + n + "]";
        list.push_back(std::make_unique<KvShapePolyline>(
            "wl" + n, "", 0, "wl:" + location,
            std::vector<KvPoint> { { double(i), 20 }, { double(i), 40 } }));
        const double junction = i / 3 * 10.0;
        list.push_back(std::make_unique<KvShapeEllipse>("wd" + n, "", 0, "", junction, 40, 1));
        wires.emplace_back("w" + n, "net" + n, false, "wl" + n,
                           std::unordered_set<std::string> { "wd" + n });
        if (i % 2 == 0)
            in.wounded.insert(location);
    }
    in.content = KvSchematicContent(std::move(components), std::move(wires), std::move(list));
    for (int i = 0; i < shapes / 100; ++i) {
        const KvDrawStyle d(brushGreen(), KvPen(colorGrey(), 1 + i * 0.5));
        in.styles.emplace_back(std::to_string(i), d, d, styleRedFill(), d);
    }
    return inputs.emplace(shapes, std::move(in)).first->second;
}

void BM_FilterAndWrite(benchmark::State &state)
{
    const Input &in = input(int(state.range(0)));
    const std::unordered_set<std::string> *wounded = &in.wounded;
    for (auto _ : state) {
        KvSchematicContent content = in.content;
        pruneWoundedResources(
            content, [wounded](std::string location) { return wounded->count(location) > 0; },
            { { "pin", "ioss[0].port[0]" } });
        const KvSchematicData data(std::move(content), in.styles, {});
        const std::string drawing = schematicToJson(data);
        const std::string styles = schematicStylesToJson(data);
        benchmark::DoNotOptimize(drawing.size() + styles.size());
    }
}

int iterations(int shapes) { return shapes == 2000 ? 100 : 10; }

using kvbench::median;
using kvbench::TimeReporter;

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const int shapes : kSizes)
        input(shapes); // built before any timing
    kvbench::registerSizePairs("BM_FilterAndWrite", BM_FilterAndWrite, kPairs, 2000, 20000,
                               iterations);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const kvbench::SizePairs pairs =
        kvbench::sizePairs(reporter, "BM_FilterAndWrite", kPairs, 2000, 20000, iterations);
    const std::map<int, std::vector<double>> &times = pairs.times;
    const std::vector<double> &growth = pairs.growth;
    if (growth.empty()) {
        benchmark::Shutdown();
        return 0;
    }
    std::printf("| shapes | filter + both texts ms | per shape us |\n");
    for (const int shapes : kSizes) {
        const double t = median(times.at(shapes));
        std::printf("| %d | %.2f | %.2f |\n", shapes, t * 1e3, t / shapes * 1e6);
    }
    const double perShape = median(growth);
    std::printf("per-shape cost at 20,000 shapes against 2,000: %.2fx (%s)\n", perShape,
                perShape <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    benchmark::Shutdown();
    return 0;
}
