// Device-data cache: 50 devices of one die, each asking for its architecture
// view, both die views, pins, IP blocks and clock layout, through one cache
// (as the catalogue hands them out) against calling the readers directly
// for every device. The two sides run interleaved in pairs; the program
// prints the median time of each side and the median of the per-pair ratios
// of direct reading to the cache.
#include "KvBenchFiles.h"
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/devicedb/KvClockInterruptLayouts.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDieViews.h"
#include "config_toolkit/devicedb/KvIpBlocksReader.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/zuv_arch/KvClocksReader.h"
#include "config_toolkit/zuv_arch/KvPinsReader.h"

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
using namespace orvo::config_toolkit::devicedb;

namespace {

// The devices DEV-0 to DEV-49 all sit under the one die, so they share the same die files.
constexpr int kDevices = 50;
constexpr int kPairs = 9;
// The direct side runs 2 iterations and the cached side 40 per pair.
constexpr int kDirectIterations = 2;
constexpr int kCachedIterations = 40;

using kvbench::workDir;
using kvbench::writeFile;

// Decimal text of i, used to splice numbers into the XML.
QByteArray n(int i) { return QByteArray::number(i); }

// One family with one die of the sizes a small device has: 96 pads with
// their fixed functions and a package bonding them, 16 IP types with 64
// instances, a clock tree of 8 roots and 32 outputs.
void writeDie(const QString &family)
{
    // The family-level view file, written once above the die.
    writeFile(family + "/vantry/view.xml",
              "<View xml_version='1'><Connectivity location='ip'/>"
              "<Wounding location='woundings.kvdata'/>"
              "<PinResourceType value='ovak[0].port[%1$d].pin[%2$d]'/>"
              "<PortResourceType value='ovak[0].port[%1$d]'/>"
              "<HasUserControllableMcu value='true'/><Profiles>"
              "<Profile fileName='pins' displayName='Pins' description='d' evalPriority='2' "
              "displayPriority='1' diagramType='PACKAGE' "
              "resources='ovak\\[0\\]\\.port\\[\\d+\\]\\.pin\\[\\d+\\]'/>"
              "<Profile fileName='analog' displayName='Analog' description='d' evalPriority='3' "
              "displayPriority='2' diagramType='ANALOG' resources='adc\\[\\d+\\]|comp\\[\\d+\\]'/>"
              "<Profile fileName='timers' displayName='Timers' description='d' evalPriority='4' "
              "displayPriority='2' resources='tmr\\[\\d+\\]'/>"
              "<Profile fileName='routing' displayName='Routing' description='d' evalPriority='1' "
              "displayPriority='4' purpose='ROUTING' diagramType='GATEIO' "
              "resources='wox\\[\\d+\\]'/></Profiles></View>");
    // Every device path lies below this die directory.
    const QString die = family + "/die1";
    writeFile(die + "/nabro/view.xml",
              "<Files xml_version='1'><Cores><Core type='CM4' count='1'/></Cores>"
              "<Clocks file='../clocks'/><WOXs file='../woxs'/>"
              "<Interrupts file='../interrupts'/><IPs file='../ips'/><Pins file='../pins'/>"
              "<Triggers file='../triggers'/><AmuxBus file='../amuxbus'/></Files>");
    writeFile(die + "/vantry/view.xml",
              "<View xml_version='1'><Files>"
              "<Clocks visPath='c.vis' semPath='c.sem' ipPath='c.ip'/>"
              "<Analog visPath='a.vis' semPath='a.sem' ipPath='a.ip'/>"
              "<Module name='M1' path='m1.kvdata'/><Module name='M2' path='m2.kvdata'/>"
              "<Svd path='die.svd'/></Files><HasUserControllableMcu value='true'/></View>");

    QByteArray pins = "<Pins xml_version='1'><Pads>";
    QByteArray package = "<Packages><Package name='QFN100' layout='GRID' x='10' y='10'>";
    // 96 pads in 12 ports of 8 pins each. For example, i = 13 gives pad P1.5 on port 1, pin 5,
    // uart instance 1, and package pin position 14.
    for (int i = 0; i < 96; ++i) {
        const QByteArray name = "P" + n(i / 8) + "." + n(i % 8);
        pins += "<Pad number='" + n(i) + "' name='" + name + "' type='GPIO' io_supply='VDDD' port='"
            + n(i / 8) + "' port_pin='" + n(i % 8) + "' die='die1'>"
            + "<FixedFunction type='WOX' sel='8' define='F" + n(i) + "' block='uart' inst='"
            + n(i % 4) + "' signal='rx' wire='0'/>"
            + "<FixedFunction type='ANALOG' sel='0' define='A" + n(i)
            + "' block='sense' inst='0' "
              "signal='sns' wire='"
            + n(i) + "'/></Pad>";
        package += "<Pin position='" + n(i + 1) + "' name='" + name + "'><Pad number='" + n(i)
            + "' name='" + name + "'/></Pin>";
    }
    writeFile(die + "/pins.kvdata", pins + "</Pads>" + package + "</Package></Packages></Pins>");

    QByteArray ips = "<IpBlocks xml_version='1'>";
    // 16 IP types, with versions cycling 1 to 4.
    for (int t = 0; t < 16; ++t)
        ips += "<IpBlock type='ip" + n(t) + "' version='" + n(t % 4 + 1) + "'/>";
    ips += "<IpParameters>";
    // 64 instances, 4 per type. For example, i = 17 gives block ip1, instance 1, width 8 + 2*8 =
    // 24 and channels 2.
    for (int i = 0; i < 64; ++i) {
        ips += "<IpParameter block='ip" + n(i % 16) + "' inst='" + n(i / 16) + "'>"
            + "<Parameter name='width' value='" + n(8 + i % 3 * 8) + "'/>"
            + "<Parameter name='channels' value='" + n(i % 5) + "'/></IpParameter>";
    }
    writeFile(die + "/ips.kvdata", ips + "</IpParameters></IpBlocks>");

    QByteArray clocks = "<ClockLayout xml_version='1'><Roots>";
    // 8 roots with 4 connections each, to b0 to b3, so 32 root connections in all.
    for (int r = 0; r < 8; ++r) {
        clocks += "<Root signal='clk_hf' wire='" + n(r) + "'>";
        for (int c = 0; c < 4; ++c)
            clocks +=
                "<Connection block='b" + n(c) + "' inst='0' signal='clk' wire='" + n(r) + "'/>";
        clocks += "</Root>";
    }
    clocks += "</Roots><Peri><Dividers><Type int_size='8' fract_size='0' count='4'/></Dividers>"
              "<Outputs>";
    // 32 divider outputs, one per block p0 to p31.
    for (int o = 0; o < 32; ++o)
        clocks += "<Connection number='" + n(o) + "' block='p" + n(o)
            + "' inst='0' signal='clock' "
              "wire='0'/>";
    writeFile(die + "/clocks.kvdata", clocks + "</Outputs></Peri></ClockLayout>");
}

// The records are built on the first call only. The empty check makes the benchmarks' later calls
// reuse them without rewriting any files.
std::vector<KvDcDevice> &devices()
{
    static std::vector<KvDcDevice> records;
    if (records.empty()) {
        const QString family = workDir().filePath(QStringLiteral("fam1"));
        writeDie(family);
        for (int i = 0; i < kDevices; ++i) {
            const QDir device(QStringLiteral("%1/die1/DEV-%2").arg(family).arg(i));
            KvDcDevice d;
            d.name = device.dirName();
            // Each record only takes paths derived from its device directory. All 50 devices get
            // paths below the same die, and the die files are written once, above.
            d.archViewPath = archViewPathOf(device);
            d.nabroDieViewPath = nabroDieViewPathOf(device);
            d.vantryDieViewPath = vantryDieViewPathOf(device);
            records.push_back(d);
        }
    }
    return records;
}

// A fresh cache each round, as a newly opened library has.
void BM_Cached(benchmark::State &state)
{
    for (auto _ : state) {
        KvDeviceDataCache cache;
        int found = 0;
        // Taken by value, so setting cache changes only the copy; the shared records never hold a
        // pointer to a cache that dies at the end of the round.
        for (KvDcDevice device : devices()) {
            device.cache = &cache;
            // Each successful load adds one through bool-to-int conversion; six per device.
            found += archViewOf(device).hasValue();
            // The die views go through getOrLoad with their path and reader, and the same paths
            // recur for all 50 devices.
            found += device
                         .getOrLoad<orvo::config_toolkit::zuv_arch::KvHwZuvNabroDieView>(
                             device.nabroDieViewPath, false, readNabroDieView)
                         .hasValue();
            found += device
                         .getOrLoad<KvZuvVantryDieView>(device.vantryDieViewPath, false,
                                                        readVantryDieView)
                         .hasValue();
            found += getOrLoadPins(device).hasValue();
            found += getOrLoadIpBlocks(device).hasValue();
            found += getOrLoadClocks(device).hasValue();
        }
        // 6 files * 50 devices = 300 loads must all succeed, or the run is marked as failed.
        if (found != 6 * kDevices)
            state.SkipWithError("a device file failed to load");
    }
}

void BM_Direct(benchmark::State &state)
{
    for (auto _ : state) {
        int found = 0;
        // Every reader is called for every device, with no sharing between them.
        for (const KvDcDevice &device : devices()) {
            found += readVantryArchView(device.archViewPath, false).hasValue();
            const auto nabro = readNabroDieView(device.nabroDieViewPath, false);
            found += nabro.hasValue();
            found += readVantryDieView(device.vantryDieViewPath, false).hasValue();
            // Pins, IP blocks and clocks take their paths from the parsed die view. If it fails,
            // those three reads are skipped and found falls short of 300.
            if (!nabro.hasValue())
                continue;
            found += readPins(nabro.value()->pinsPath, false).hasValue();
            found += readIpBlocks(nabro.value()->ipBlocksPath, false).hasValue();
            found += readClocks(nabro.value()->clocksPath, false).hasValue();
        }
        if (found != 6 * kDevices)
            state.SkipWithError("a device file failed to load");
    }
}

std::string pairName(const char *side, int pair)
{
    // E.g. side "BM_Direct" and pair 3 give "BM_Direct/pair:3", the name registered and later
    // looked up in the reporter.
    return std::string(side) + "/pair:" + std::to_string(pair);
}

using kvbench::median;
using kvbench::TimeReporter;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Writing the files here keeps file creation out of the first timed benchmark.
    devices(); // the files are written before any timing
    for (int pair = 0; pair < kPairs; ++pair) {
        // Direct and Cached are registered alternately for each pair, so the two sides run
        // interleaved.
        benchmark::RegisterBenchmark(pairName("BM_Direct", pair).c_str(), BM_Direct)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kDirectIterations)
            ->UseRealTime();
        benchmark::RegisterBenchmark(pairName("BM_Cached", pair).c_str(), BM_Cached)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kCachedIterations)
            ->UseRealTime();
    }
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::vector<double> direct, cached, ratios;
    for (int pair = 0; pair < kPairs; ++pair) {
        const double d = reporter.time(pairName("BM_Direct", pair));
        const double c = reporter.time(pairName("BM_Cached", pair));
        // A pair with a non-positive time on either side is dropped whole, keeping the three
        // vectors aligned.
        if (d <= 0 || c <= 0)
            continue;
        direct.push_back(d);
        cached.push_back(c);
        // Above 1 means the cache is faster, e.g. 20 ms direct against 4 ms cached gives 5.0x.
        ratios.push_back(d / c);
    }
    // If every pair was dropped, no table is printed.
    if (!ratios.empty()) {
        std::printf("| %d devices x 6 files | median ms |\n", kDevices);
        std::printf("| readers called directly | %.2f |\n", median(direct) * 1e3);
        std::printf("| through the cache | %.2f |\n", median(cached) * 1e3);
        std::printf("direct reading against the cache: %.1fx\n", median(ratios));
    }
    benchmark::Shutdown();
    return 0;
}
