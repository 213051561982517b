// Package diagram: a ball-grid package of 16 x 16 and of 64 x 64 pins, every
// pin on a GPIO pad with a port pin and a fixed function, is drawn through
// the factory (legend, frame, balls, texts, styles numbered), then the
// style of every shape is asked for a set of pins in use and both JSON
// texts are written. The two sizes run interleaved in pairs; the program
// prints the median time and per-pin cost per size and the median of the
// per-pair ratios of the per-pin cost at 64 x 64 to that at 16 x 16
// (target: at most 1.3x; every step is one pass over the pins or shapes).
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/schematic/KvPinPackageGeneratorGrid.h"
#include "config_toolkit/schematic/KvPinPackageSchematicGenerator.h"
#include "config_toolkit/schematic/KvSchematicJson.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::schematic;

namespace {

constexpr int kPairs = 5;
constexpr double kTarget = 1.3;
constexpr int kSmall = 16 * 16;
constexpr int kLarge = 64 * 64;

struct GridInput
{
    zuv_arch::KvHwPinPackage record;
    std::unique_ptr<devicedb::KvPinPackage> package;
    std::unordered_set<std::string> used;
};

std::string benchPortName(int port, int pin)
{
    return "gpio[0].port[" + std::to_string(port) + "].pin[" + std::to_string(pin) + "]";
}

// Rows A to AY and then unnamed rows; every third pin is in use.
const GridInput &gridInput(int pins)
{
    static std::map<int, GridInput> inputs;
    const auto found = inputs.find(pins);
    if (found != inputs.end())
        return found->second;
    GridInput &in = inputs[pins];
    const int side = pins == kSmall ? 16 : 64;
    in.record.name = QStringLiteral("BGA");
    in.record.layout = zuv_arch::KvHwPinPackage::GRID;
    in.record.x = side;
    in.record.y = side;
    devicedb::KvPinPackage::Pads pads;
    const std::vector<std::string> &rows = gridRowLabels();
    for (int r = 0; r < side; ++r)
        for (int c = 1; c <= side; ++c) {
            const int n = r * side + c;
            zuv_arch::KvHwPad pad;
            pad.name = QStringLiteral("PAD%1").arg(n);
            pad.type = zuv_arch::KvHwPad::GPIO;
            pad.port = n / 8;
            pad.portPin = n % 8;
            zuv_arch::KvHwPadFunction function;
            function.location = zuv_arch::KvHwLocationName(QStringLiteral("tcpwm"), n / 8,
                                                           QStringLiteral("line"), n % 8, 0);
            pad.functions.push_back(function);
            pads[pad.name] = pad;
            zuv_arch::KvHwPackagePin pin;
            const QString row = r < int(rows.size()) ? QString::fromStdString(rows[std::size_t(r)])
                                                     : QStringLiteral("ZZ");
            pin.position = row + QString::number(c);
            pin.label = pin.position;
            pin.name = QStringLiteral("P%1_%2_SIGNAL").arg(n / 8).arg(n % 8);
            pin.pads.push_back(pad.name);
            in.record.pins.push_back(pin);
            if (n % 3 == 0)
                in.used.insert(benchPortName(pad.port, pad.portPin));
        }
    in.package = std::make_unique<devicedb::KvPinPackage>(&in.record, std::move(pads));
    return in;
}

void BM_DrawStyleAndWrite(benchmark::State &state)
{
    const GridInput &in = gridInput(int(state.range(0)));
    for (auto _ : state) {
        const auto generator = createPinPackageSchematicGenerator(
            "DEV", *in.package, benchPortName, [](int port) { return std::to_string(port); });
        if (!generator)
            std::abort();
        const KvSchematicData data(generator->schematicData(), generator->styles(),
                                   generator->shapeStyles(in.used));
        const std::string drawing = schematicToJson(data);
        const std::string styles = schematicStylesToJson(data);
        benchmark::DoNotOptimize(drawing.size() + styles.size() + data.shapeStyles.size());
    }
}

int iterations(int pins) { return pins == kSmall ? 16 : 1; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kvbench::retainFreedMemory();
    for (const int pins : { kSmall, kLarge })
        gridInput(pins); // made before any timing
    kvbench::registerSizePairs("BM_DrawStyleAndWrite", BM_DrawStyleAndWrite, kPairs, kSmall,
                               kLarge, iterations);
    kvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const kvbench::SizePairs pairs =
        kvbench::sizePairs(reporter, "BM_DrawStyleAndWrite", kPairs, kSmall, kLarge, iterations);
    if (pairs.growth.empty()) {
        benchmark::Shutdown();
        return 0;
    }
    std::printf("| pins | factory + shape styles + both texts ms | per pin us |\n");
    for (const int pins : { kSmall, kLarge }) {
        const double t = kvbench::median(pairs.times.at(pins));
        std::printf("| %d | %.2f | %.2f |\n", pins, t * 1e3, t / pins * 1e6);
    }
    const double perPin = kvbench::median(pairs.growth);
    std::printf("per-pin cost at 64 x 64 pins against 16 x 16: %.2fx (%s)\n", perPin,
                perPin <= kTarget ? "within 1.3x" : "ABOVE the 1.3x target");
    benchmark::Shutdown();
    return 0;
}
