// Wounded-resources index: building a device's index (wounding-map rules and
// unbonded-pin enumeration, its files already in the device-data cache) and
// asking isWounded for every port pin and every port of its die, for a die
// of 160 ports against one of 16, 8 pins each. The device's package bonds
// pins 0 to 3 of every even port. The two sizes run interleaved in pairs;
// the program prints the median of the per-pair ratios. The work grows with
// the ports, so the ratio should stay near 10x, at most 11x.
#include "KvBenchMedian.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvWoundedResources.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using orvo::config_toolkit::fitter::fitlib::KvFitChipLocation;

namespace {

constexpr int kPins = 8;
constexpr int kSmallPorts = 16;
constexpr int kLargePorts = 160;
constexpr int kPairs = 15;
constexpr int kRounds = 100; // builds per timing: one alone is near the clock's grain
constexpr double kTarget = 11.0;

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::abort();
}

QByteArray padName(int port, int pin)
{
    return "P" + QByteArray::number(port) + "." + QByteArray::number(pin);
}

// A die of `ports` ports, a package ALL that bonds every pad and the
// device's package PKG, and a wounding map of a few rules the device's
// attributes trigger.
struct Die
{
    explicit Die(int ports) : ports(ports)
    {
        write(dir.filePath("arch.xml"),
              "<View xml_version='1'><Wounding location='woundings.kvdata'/>"
              "<PinResourceType value='ovak[0].port[%1$d].pin[%2$d]'/>"
              "<PortResourceType value='ovak[0].port[%1$d]'/></View>");
        write(dir.filePath("woundings.kvdata"),
              "<Woundings xml_version='1'>"
              "<BooleanWounding name='FEATURE_X'><Block name='adc'/><Block name='tmr[1]'/>"
              "</BooleanWounding>"
              "<RemoveListWounding name='REMOVED'><Block name='ser'/></RemoveListWounding>"
              "<IndexResourceWounding name='INST'><ResourceIndex index='2'><Block name='wox'/>"
              "</ResourceIndex></IndexResourceWounding></Woundings>");
        write(dir.filePath("nabro.xml"), "<Files xml_version='1'><Pins file='pins'/></Files>");
        QByteArray pads, all, pkg;
        for (int port = 0; port < ports; ++port) {
            for (int pin = 0; pin < kPins; ++pin) {
                const QByteArray name = padName(port, pin);
                pads += "<Pad number='1' name='" + name + "' type='GPIO' io_supply='V' port='"
                    + QByteArray::number(port) + "' port_pin='" + QByteArray::number(pin) + "'/>";
                const QByteArray packagePin = "<Pin position='" + name + "' name='" + name
                    + "'><Pad number='1' name='" + name + "'/></Pin>";
                all += packagePin;
                if (port % 2 == 0 && pin < 4)
                    pkg += packagePin;
            }
        }
        write(dir.filePath("pins.kvdata"),
              "<Pins xml_version='1'><Pads>" + pads
                  + "</Pads><Packages><Package name='ALL' layout='GRID' x='1' y='1'>" + all
                  + "</Package><Package name='PKG' layout='GRID' x='1' y='1'>" + pkg
                  + "</Package></Packages></Pins>");

        device.name = QStringLiteral("bench");
        device.archViewPath = dir.filePath("arch.xml");
        device.nabroDieViewPath = dir.filePath("nabro.xml");
        device.attributes = { { "Package", "PKG" },
                              { "DeviceDie", "d" },
                              { "Feature_X", "no" },
                              { "REMOVED", "1;3" },
                              { "INST", "0;2" } };
        device.cache = &cache;
        for (int port = 0; port < ports; ++port) {
            locations.push_back(
                KvFitChipLocation::fromString(QStringLiteral("ovak[0].port[%1]").arg(port)));
            for (int pin = 0; pin < kPins; ++pin) {
                locations.push_back(KvFitChipLocation::fromString(
                    QStringLiteral("ovak[0].port[%1].pin[%2]").arg(port).arg(pin)));
            }
        }
        expected = wounded(); // loads the files into the cache
        // Odd ports whole (port and pins), pins 4 to 7 of even ports.
        if (expected != size_t(ports / 2 * (kPins + 1) + (ports + 1) / 2 * 4))
            std::abort();
    }

    size_t wounded() const
    {
        const KvWoundedResources index = buildWoundedResources(device);
        size_t count = 0;
        for (const KvFitChipLocation &location : locations)
            count += index.isWounded(location);
        return count;
    }

    double time() const
    {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < kRounds; ++round) {
            if (wounded() != expected)
                std::abort();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return took.count() / kRounds;
    }

    int ports;
    QTemporaryDir dir;
    KvDeviceDataCache cache;
    KvDcDevice device;
    std::vector<KvFitChipLocation> locations;
    size_t expected = 0;
};

kvbench::PairTimes times; // 16 ports first, 160 second

void BM_HundredSixtyAgainstSixteenPorts(benchmark::State &state)
{
    const Die small(kSmallPorts);
    const Die large(kLargePorts);
    small.time(); // warm the allocator
    large.time();
    for (auto _ : state) {
        kvbench::timeInterleavedPairs(
            kPairs, [&] { return small.time(); }, [&] { return large.time(); }, times);
    }
}

BENCHMARK(BM_HundredSixtyAgainstSixteenPorts)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    kvbench::retainFreedMemory();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (!times.ratios.empty()) {
        const double ratio = kvbench::median(times.ratios);
        std::printf("wounded-resources index of 160 against 16 ports (8 pins each), %d "
                    "interleaved pairs:\n",
                    kPairs);
        std::printf("| 16 ports ms | 160 ports ms | ratio (median of pairs) |\n");
        std::printf("| %.3f | %.3f | %.2fx (%s) |\n", kvbench::median(times.first) * 1e3,
                    kvbench::median(times.second) * 1e3, ratio,
                    ratio <= kTarget ? "within 11x" : "ABOVE the 11x target");
    }
    benchmark::Shutdown();
    return 0;
}
