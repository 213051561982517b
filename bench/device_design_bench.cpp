// Per-device design: building 1 and 8 device designs of one die (the
// synthetic device SYN-1 of the tests' device library, ids SYN-1[0] to
// SYN-1[7], each with a BlockConfig and a Netlist section of its own)
// through one fresh device-data cache per round, as a design of 1 and of 8
// devices opens. The device files are parsed by the first design of a round
// only; every design still builds its own chip, routing graph and engines.
// The two sizes run interleaved in pairs; the program prints the median time
// of each and the median of the per-pair ratios of the per-device cost with
// 8 devices to that with 1 (below 1: the shared files are parsed once).
#include "KvBenchMedian.h"

#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/projmgmt/KvDesignFileElementNetlist.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

constexpr int kPairs = 9;
constexpr int kRounds = 20; // rounds per timing, each with a fresh cache
constexpr int kMany = 8;

QString deviceDesignBenchDevice()
{
    return QFileInfo(QStringLiteral(__FILE__))
        .dir()
        .absoluteFilePath(QStringLiteral("../tests/data/chip_builder/devices/synth/dies1/SYN-1"));
}

// One design's devices: a fresh cache (the catalogue's), the device record
// and one device design per device id.
void deviceDesignBenchOpen(int devices)
{
    devicedb::KvDeviceDataCache cache;
    auto created = devicedb::createDcDevice(QDir(deviceDesignBenchDevice()), &cache);
    if (!created.hasValue()) {
        std::fprintf(stderr, "%s\n", qPrintable(created.error().message()));
        std::exit(1);
    }
    const devicedb::KvDcDevice &device = *created.value();
    std::vector<std::unique_ptr<projmgmt::KvDesignFileElementNetlist>> netlists;
    std::vector<std::unique_ptr<projmgmt::KvDesignFileElementPersonalities>> sections;
    std::vector<std::unique_ptr<config_hw::KvDeviceDesign>> designs;
    for (int i = 0; i < devices; ++i) {
        netlists.push_back(std::make_unique<projmgmt::KvDesignFileElementNetlist>());
        sections.push_back(std::make_unique<projmgmt::KvDesignFileElementPersonalities>(nullptr));
        designs.push_back(std::make_unique<config_hw::KvDeviceDesign>(
            device, "SYN-1[" + std::to_string(i) + "]", devices > 1 ? "SYN-1" : "", QFileInfo(),
            netlists.back().get(), sections.back().get(), nullptr, nullptr, nullptr));
    }
}

double deviceDesignBenchTime(int devices)
{
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round)
        deviceDesignBenchOpen(devices);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kRounds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    // Warm the process (libraries, allocator) before the first pair.
    deviceDesignBenchOpen(1);

    kvbench::PairTimes times;
    kvbench::timeInterleavedPairs(
        kPairs, [] { return deviceDesignBenchTime(1); },
        [] { return deviceDesignBenchTime(kMany); }, times);

    const double one = kvbench::median(times.first);
    const double many = kvbench::median(times.second);
    std::vector<double> perDevice;
    for (const double ratio : times.ratios)
        perDevice.push_back(ratio / kMany);
    std::printf("| device designs | median ms | per device ms |\n");
    std::printf("|--:|--:|--:|\n");
    std::printf("| 1 | %.2f | %.2f |\n", one * 1e3, one * 1e3);
    std::printf("| %d | %.2f | %.2f |\n", kMany, many * 1e3, many * 1e3 / kMany);
    std::printf("Per-device cost with %d device designs against 1: %.2fx (median of %d pairs)\n",
                kMany, kvbench::median(perDevice), kPairs);
    return 0;
}
