// Chip builder: buildFitChip of generated devices with 10, 100 and 1,000
// instances of one IP block (ports, wires, a multiplexer of two instances
// with counted inputs and outputs, a switch, two sub-blocks on bus ranges
// that depend on the processor block), plus the processor block, whose
// interrupt input takes one interrupt per instance, and the peripheral clock
// block, whose divider outputs feed one instance each. Every instance's
// clock input sits on one root clock; every tenth interrupt comes through a
// connection index, so connection switches are made too. The device-data
// files are in the cache before timing, as for every build after a device's
// first. The sizes run interleaved in pairs against 10 instances; the program
// prints the median time and per-instance cost per size and the median of the
// per-pair ratios of the per-instance cost at 1,000 (and 100) instances to
// that at 10, which should stay within 1.5x: every step of a build is linear
// in the instances.
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter::fitlib;
using namespace orvo::config_toolkit::fitter::fitlib::fitchipbuilder;

namespace {

constexpr int kPairs = 11;
constexpr int kSmall = 10;
constexpr int kMiddle = 100;
constexpr int kLarge = 1000;
constexpr double kTarget = 1.5;

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::abort();
}

QByteArray number(int n) { return QByteArray::number(n); }

const QByteArray kIpNamespace = "xmlns='http://orvo.example/xsd/kvipconnectivity_v1'";

// The instance's description: 7 port bits (and their wires), 4 bus wires,
// two multiplexers of 3 inputs and 2 outputs with their settings, a switch,
// two sub-blocks of 3 term bits each.
const QByteArray kBlock = "<ArchIP " + kIpNamespace
    + " xml_version='1' type='blk' display_name='Block $idx' jux_name='blk' jux_version='1'>"
      "<Register control='FIRMWARE' name='BLK$idx_CTL' mask='0x3'/>"
      "<Port name='io' display_name='IO' width='4' type='DIGITAL' direction='IN_OUT'"
      " routable='true'/>"
      "<Port name='an' width='1' type='ANALOG' direction='INPUT'/>"
      "<Port name='clk' width='1' type='DIGITAL' direction='INPUT'/>"
      "<Port name='irq' width='1' type='DIGITAL' direction='OUTPUT' routable='true'/>"
      "<Wire name='bus' width='4'/>"
      "<Mux name='sel' count='2' capacity='1' type='DIGITAL'>"
      "<Input name='a' count='2' wire='bus[$idx]' value='$idx'/>"
      "<Input name='b' wire='an[0]'/>"
      "<Output name='o' count='2' wire='bus[`${$idx + 2}`]' register='SEL$idx{1}_REG'"
      " shift='`${2 * $idx{1}}`' mask='0x3' define='' generateCode='true'/>"
      "</Mux>"
      "<Switch name='sw' type='DIGITAL' inputWire='io[0]' outputWire='bus[0]'>"
      "<Register control='ROUTE_ENABLE' name='SW_$idx' mask='0x1'/>"
      "</Switch>"
      "<Block type='sub' display_name='Sub $idx of $inst' count='2'>"
      "<Term name='d' wire='bus[`${$idx * 2 + 1}`:`${$idx * 2}`]' type='DIGITAL'"
      " direction='INPUT'/>"
      "<Term name='q' wire='io[$idx]' type='ANALOG' direction='OUTPUT'/>"
      "<DependentBlock type='nimlo'/>"
      "</Block>"
      "</ArchIP>";

// A device of `instances` instances of blk, with its files in a temporary
// directory and loaded into its cache by a first build.
struct SynthDevice
{
    explicit SynthDevice(int instances) : instances(instances)
    {
        QDir(dir.path()).mkpath(QStringLiteral("ip"));
        write(dir.filePath("arch.xml"),
              "<View xml_version='1'><Connectivity location='ip'/>"
              // A pin resource type of a block no description builds: the
              // device has no pins, so nothing of the chip is wounded.
              "<PinResourceType value='gpio[0].port[%1$d].pin[%2$d]'/></View>");
        write(dir.filePath("ip/blk_v1.xml"), kBlock);
        write(dir.filePath("ip/nimlo_v1.xml"),
              "<ArchIP " + kIpNamespace
                  + " xml_version='1' type='nimlo' display_name='CPU' jux_name='nimlo'"
                    " jux_version='1'><Port name='interrupt' width='`${lines}`' type='DIGITAL'"
                    " direction='INPUT'/></ArchIP>");
        write(dir.filePath("ip/peri_v1.xml"),
              "<ArchIP " + kIpNamespace
                  + " xml_version='1' type='peri' display_name='Clocks' jux_name='peri'"
                    " jux_version='1'><Port name='clk_in' width='1' type='DIGITAL'"
                    " direction='INPUT'/><Port name='clock_pclk' width='`${lines}`'"
                    " type='DIGITAL' direction='OUTPUT'/></ArchIP>");
        write(dir.filePath("nabro.xml"),
              "<Files xml_version='1'><IPs file='ips'/><Clocks file='clocks'/>"
              "<Interrupts file='interrupts'/></Files>");

        QByteArray parameters, fed, outputs, interrupts;
        for (int i = 0; i < instances; ++i) {
            const QByteArray n = number(i);
            parameters += "<IpParameter block='blk' inst='" + n + "'/>";
            fed += "<Connection block='blk' inst='" + n + "' signal='clk' wire='0'/>";
            outputs += "<Connection number='" + n + "' block='blk' inst='" + n
                + "' signal='clk' wire='0'/>";
            const QByteArray index = i % 10 == 0 ? " connectionIndex='0'" : "";
            interrupts += "<Interrupt number='" + n + "' block='blk' inst='" + n
                + "' signal='irq' wire='0'" + index + " deep_sleep='false'/>";
        }
        const QByteArray lines = "<Parameter name='lines' value='" + number(instances) + "'/>";
        write(dir.filePath("ips.kvdata"),
              "<IpBlocks xml_version='1'><IpBlock type='blk' version='1'/>"
              "<IpBlock type='nimlo' version='1'/><IpBlock type='peri' version='1'/>"
              "<IpParameters>"
                  + parameters + "<IpParameter block='nimlo' inst='0'>" + lines
                  + "</IpParameter><IpParameter block='peri' inst='0'>" + lines
                  + "</IpParameter></IpParameters></IpBlocks>");
        write(dir.filePath("clocks.kvdata"),
              "<ClockLayout xml_version='1'><Roots><Root signal='clk_hf' wire='0'>"
              "<Connection block='peri' inst='0' signal='clk_in' wire='0'/>"
                  + fed
                  + "</Root></Roots><Peri><Dividers><Type int_size='8' fract_size='0' count='1'/>"
                    "</Dividers><Outputs>"
                  + outputs + "</Outputs></Peri></ClockLayout>");
        write(dir.filePath("interrupts.kvdata"),
              "<InterruptLayout xml_version='1'>" + interrupts + "</InterruptLayout>");

        device.name = QStringLiteral("SYN-%1").arg(instances);
        device.archViewPath = dir.filePath("arch.xml");
        device.nabroDieViewPath = dir.filePath("nabro.xml");
        device.cache = &cache;
        check(build());
    }

    KvFitChipBuildResult build() const { return buildFitChip(device); }

    // The chip holds what the data describes: a build that quietly stopped
    // early would time nothing.
    void check(const KvFitChipBuildResult &result) const
    {
        const KvChipElementSpec &root = result.chip->root();
        const std::size_t connectionSwitches = std::size_t((instances + 9) / 10);
        // Per instance: the irq wire and the peri output wire; the root clock;
        // per tenth instance the continuation of its irq wire.
        const std::size_t wires = std::size_t(2 * instances + 1) + connectionSwitches;
        if (root.children.size() != std::size_t(instances + 2) || root.wires.size() != wires
            || root.switches.size() != connectionSwitches || root.muxes.size() != 0) {
            std::fprintf(stderr,
                         "unexpected chip of %d instances: %zu elements, %zu wires, "
                         "%zu switches, %zu muxes\n",
                         instances, root.children.size(), root.wires.size(), root.switches.size(),
                         root.muxes.size());
            std::abort();
        }
    }

    int instances;
    QTemporaryDir dir;
    devicedb::KvDeviceDataCache cache;
    devicedb::KvDcDevice device;
};

std::map<int, std::unique_ptr<SynthDevice>> devices;

void BM_BuildChip(benchmark::State &state)
{
    const SynthDevice &device = *devices.at(int(state.range(0)));
    for (auto _ : state) {
        KvFitChipBuildResult result = device.build();
        benchmark::DoNotOptimize(result.chip.get());
    }
}

// About 30 ms of building per timing at every size.
int iterations(int instances) { return instances >= kLarge ? 3 : 3 * kLarge / instances; }

using kvbench::median;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kvbench::retainFreedMemory();
    for (const int instances : { kSmall, kMiddle, kLarge })
        devices.emplace(instances, std::make_unique<SynthDevice>(instances));
    kvbench::registerSizePairs("BM_BuildChip", BM_BuildChip, kPairs, kSmall, kLarge, iterations);
    kvbench::registerSizePairs("BM_BuildChip100", BM_BuildChip, kPairs, kSmall, kMiddle,
                               iterations);
    kvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const kvbench::SizePairs large =
        kvbench::sizePairs(reporter, "BM_BuildChip", kPairs, kSmall, kLarge, iterations);
    const kvbench::SizePairs middle =
        kvbench::sizePairs(reporter, "BM_BuildChip100", kPairs, kSmall, kMiddle, iterations);
    if (large.growth.empty() || middle.growth.empty()) {
        benchmark::Shutdown();
        return 0;
    }
    std::vector<double> smallTimes = large.times.at(kSmall);
    smallTimes.insert(smallTimes.end(), middle.times.at(kSmall).begin(),
                      middle.times.at(kSmall).end());
    const std::map<int, std::vector<double>> times { { kSmall, smallTimes },
                                                     { kMiddle, middle.times.at(kMiddle) },
                                                     { kLarge, large.times.at(kLarge) } };
    std::printf("| instances | buildFitChip ms | per instance us |\n");
    for (const auto &size : times) {
        const double t = median(size.second);
        std::printf("| %d | %.3f | %.2f |\n", size.first, t * 1e3, t / size.first * 1e6);
    }
    const double perInstance = median(large.growth);
    std::printf("per-instance cost at 100 instances against 10: %.2fx\n", median(middle.growth));
    std::printf("per-instance cost at 1,000 instances against 10: %.2fx (%s)\n", perInstance,
                perInstance <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    benchmark::Shutdown();
    return 0;
}
