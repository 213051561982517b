// Device catalogue: the scan of a devices directory of 20 and of 200
// devices (2 families of 5 dies each, the devices spread evenly over the
// dies), every device with its "info.xml", base view and device view, as a
// device-support library lays them out. The two sizes run interleaved in
// pairs; the program prints the median time and per-device cost per size and
// the median of the per-pair ratios of the per-device cost at 200 devices to
// that at 20, which should stay within 1.5x (the scan grows linearly).
#include "KvBenchFiles.h"
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/devicedb/KvDeviceCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

constexpr int kFamilies = 2;
constexpr int kDiesPerFamily = 5;
constexpr int kPairs = 7;
constexpr double kTarget = 1.5;
const int kSizes[] = { 20, 200 };

using kvbench::workDir;
using kvbench::writeFile;

// The devices directory of `devices` devices, written once.
QString devicesDirectory(int devices)
{
    const QString root = workDir().filePath(QStringLiteral("devices_%1").arg(devices));
    if (QFileInfo::exists(root))
        return root;
    kvbench::writeSyntheticDevices(root, devices, kFamilies, kDiesPerFamily, 20);
    return root;
}

void BM_Scan(benchmark::State &state)
{
    const int devices = int(state.range(0));
    const QDir dir(devicesDirectory(devices));
    for (auto _ : state) {
        devicedb::KvDeviceCatalogue catalogue(dir);
        if (catalogue.supportedDevices().size() != devices)
            state.SkipWithError("devices missing from the catalogue");
        benchmark::DoNotOptimize(catalogue.allDevices().size());
    }
}

int iterations(int devices) { return devices == 20 ? 100 : 10; }

using kvbench::median;
using kvbench::TimeReporter;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qunsetenv("KV_SUPPORTED_KITS");
    for (const int devices : kSizes)
        devicesDirectory(devices); // written before any timing
    kvbench::registerSizePairs("BM_Scan", BM_Scan, kPairs, 20, 200, iterations);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const kvbench::SizePairs pairs =
        kvbench::sizePairs(reporter, "BM_Scan", kPairs, 20, 200, iterations);
    const std::map<int, std::vector<double>> &times = pairs.times;
    const std::vector<double> &growth = pairs.growth;
    if (growth.empty()) {
        benchmark::Shutdown();
        return 0;
    }
    std::printf("| devices | scan ms | per device us |\n");
    for (const int devices : kSizes) {
        const double t = median(times.at(devices));
        std::printf("| %d | %.2f | %.1f |\n", devices, t * 1e3, t / devices * 1e6);
    }
    const double perDevice = median(growth);
    std::printf("per-device scan cost at 200 devices against 20: %.2fx (%s)\n", perDevice,
                perDevice <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    benchmark::Shutdown();
    return 0;
}
