// Device catalogue: the scan of a devices directory of 20 and of 200
// devices (2 families of 5 dies each, the devices spread evenly over the
// dies), every device with its "info.xml", base view and device view, as a
// device-support library lays them out. The two sizes run interleaved in
// pairs; the program prints the median time and per-device cost per size and
// the median of the per-pair ratios of the per-device cost at 200 devices to
// that at 20, which should stay within 1.5x (the scan grows linearly).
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

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The devices directory of `devices` devices, written once.
QString devicesDirectory(int devices)
{
    const QString root = workDir().filePath(QStringLiteral("devices_%1").arg(devices));
    if (QFileInfo::exists(root))
        return root;
    const QByteArray level = "<?xml version=\"1.0\"?>\n<info><name>level</name></info>\n";
    writeFile(root + "/info.xml", level);
    const int dies = kFamilies * kDiesPerFamily;
    for (int i = 0; i < devices; ++i) {
        const int die = i % dies;
        const QString dieDir =
            QStringLiteral("%1/fam%2/die%3").arg(root).arg(die / kDiesPerFamily).arg(die);
        if (!QFileInfo::exists(dieDir + "/info.xml")) {
            writeFile(QFileInfo(dieDir).path() + "/info.xml", level);
            writeFile(dieDir + "/info.xml", level);
            // The die's views sit beside its devices and are never entered.
            writeFile(dieDir + "/nabro/view.xml", "<nabroview/>");
            writeFile(dieDir + "/vantry/view.xml", "<vantryview/>");
        }
        const QString device =
            QStringLiteral("%1/DEV-%2").arg(dieDir).arg(i, 4, 10, QLatin1Char('0'));
        writeFile(device + "/info.xml",
                  "<?xml version=\"1.0\"?>\n<device>\n  <info>\n    <name>DEV</name>\n"
                  "    <part>true</part>\n  </info>\n</device>\n");
        writeFile(device + "/base/view.xml",
                  "<?xml version=\"1.0\"?>\n<baseview>\n  <vendor>Velmora</vendor>\n</baseview>\n");
        QByteArray params = "<?xml version=\"1.0\"?>\n<deviceview>\n  <params>\n"
                            "    <Param name=\"PartAvailability\" value=\"Active\"/>\n"
                            "    <Param name=\"Next_Best_Alt_Part\" value=\"None\"/>\n"
                            "    <Param name=\"REQUIRED_KITS\" value=\"None\"/>\n";
        for (int p = 0; p < 20; ++p) {
            params += "    <Param name=\"ATTR_" + QByteArray::number(p) + "\" value=\"value "
                + QByteArray::number(i * 20 + p) + "\"/>\n";
        }
        params += "  </params>\n</deviceview>\n";
        writeFile(device + "/vantry/view.xml", params);
    }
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
