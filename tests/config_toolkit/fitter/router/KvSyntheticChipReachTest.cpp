// Reachability on a whole chip: the synthetic device SYN-1, built by the
// chip builder with all six connectors, and the ports its editor would offer
// from a port, each with the number of physical multiplexers and switches on
// the way. The expected sets follow the chip's wires by hand: signal
// direction, merged groups that are never re-entered, two-way multiplexers.
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilder.h"
#include "config_toolkit/fitter/router/KvRoutingGraph.h"
#include "config_toolkit/fitter/router/KvRoutingSearch.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

#include "common/KvTestUtil.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter;

// The device files are validated against embedded schemas; the schema
// processor's own unfreed objects are not ours to report.
KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

class SyntheticChipReach : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        cache = new devicedb::KvDeviceDataCache;
        auto created = devicedb::createDcDevice(
            QDir(kvtest::dataPath(QStringLiteral("chip_builder/devices/synth/dies1/SYN-1"))),
            cache);
        ASSERT_TRUE(created.hasValue()) << created.error().message().toStdString();
        build = new fitlib::fitchipbuilder::KvFitChipBuildResult(
            fitlib::fitchipbuilder::buildFitChip(*created.value()));
        graph = new router::KvRoutingGraph(build->chip->root());
    }

    static void TearDownTestSuite()
    {
        delete graph;
        delete build;
        delete cache;
        graph = nullptr;
        build = nullptr;
        cache = nullptr;
    }

    static const fitlib::KvFitChipPort *findPortIn(const fitlib::KvChipElementSpec &element,
                                                   const QString &name)
    {
        for (const auto &group : element.ports)
            for (const auto &bit : group.second)
                if (bit->name() == name)
                    return bit.get();
        for (const auto &child : element.children)
            if (const fitlib::KvFitChipPort *found = findPortIn(*child, name))
                return found;
        return nullptr;
    }

    // The reachable ports by name.
    static std::map<QString, int> reach(const QString &from, const QString &filter = QString())
    {
        const fitlib::KvFitChipPort *port = findPortIn(build->chip->root(), from);
        EXPECT_NE(port, nullptr) << from.toStdString();
        std::map<QString, int> named;
        if (!port)
            return named;
        for (const auto &entry : router::findReachablePorts(*graph, port, filter))
            named[entry.first->name()] = entry.second;
        return named;
    }

    static devicedb::KvDeviceDataCache *cache;
    static fitlib::fitchipbuilder::KvFitChipBuildResult *build;
    static router::KvRoutingGraph *graph;
};

devicedb::KvDeviceDataCache *SyntheticChipReach::cache = nullptr;
fitlib::fitchipbuilder::KvFitChipBuildResult *SyntheticChipReach::build = nullptr;
router::KvRoutingGraph *SyntheticChipReach::graph = nullptr;

// blk[0].sub[0].q[0] drives blk's inner io[0] wire, which the IN_OUT port
// io[0] joins to the chip's wire blk[0].io[0]. Free of charge along that
// group: interrupt 1 (through the INTERRUPTS continuation) and the
// interconnect input in_p[2]. One physical step: the trigger mux TA[0][0]
// and its output mux lead to peri[0].clk_in[0] and the interconnect input
// in_p[3] on the same wire; blk's switch sw0 leads to bus[0] and the inputs
// d[0] and p[0] on it. Not offered: the IN_OUT pins on the way (pelra[1],
// analog[9]), the output out_p[18] that drives the start's wire, and what
// lies only against the signal flow (blk[0].clk[0] behind vekt's clock
// wire, interrupt 2 behind blk[0].an[0]'s input port).
TEST_F(SyntheticChipReach, BlockOutputReachesInputsDownstream)
{
    const std::map<QString, int> expected {
        { "nimlo[0].interrupt[1]", 0 }, { "zaf[0].in_p[2]", 0 },     { "peri[0].clk_in[0]", 1 },
        { "zaf[0].in_p[3]", 1 },        { "blk[0].sub[0].d[0]", 1 }, { "blk[0].aux[0].p[0]", 1 },
    };
    EXPECT_EQ(reach(QStringLiteral("blk[0].sub[0].q[0]")), expected);
}

// With a name filter, resources whose full name has a "." must match it;
// names without one (the trigger mux TA[0][0]) pass. The trigger's
// intermediate wire, the pins and the interconnect ports do not match.
TEST_F(SyntheticChipReach, NameFilterKeepsThePathsThroughMatchingResources)
{
    const std::map<QString, int> expected {
        { "blk[0].sub[0].d[0]", 1 },
        { "blk[0].aux[0].p[0]", 1 },
    };
    EXPECT_EQ(reach(QStringLiteral("blk[0].sub[0].q[0]"), QStringLiteral("blk\\[0\\]")), expected);
}

// From the interconnect's pin interface bit of pin 2 (IN_OUT), only IN_OUT
// ports: the pin's function-matrix bit pelra[64] on the same wire; through
// the TRIGGERS continuation of blk[0].io[1], the trigger mux TM[1] and
// its output to blk[0].clk[0]: the two-way aux multiplexer of pin 1 (aux[1],
// two steps); the OTHER group TO[2] drives blk[0].an[0], whose group holds
// analog[0], analog[8] and, through the analog-bus connection switch, the
// left A segment (amuxa[0], amuxa[1]); the bus switch pair AMUXT1_AA_SL /
// AMUXT1_AA_SR adds two steps to the right A segment (amuxa[2]); through
// blk's two-way loop mux and switch sw0, blk[0].io[0] and its pin pelra[1].
// Not offered: analog[9], amuxb[9] and amuxb[8]. They lie in the group of
// peri[0].clk_in[0], which also holds blk[0].clk[0] (the clock wires join
// both ports) and was entered through TM[1]; the way in through TA[0][0]
// would re-enter that group and is refused.
TEST_F(SyntheticChipReach, PinInterfaceReachesTwoWayPorts)
{
    const std::map<QString, int> expected {
        { "ovak[0].pelra[64]", 0 }, { "ovak[0].aux[1]", 2 },   { "ovak[0].analog[0]", 2 },
        { "ovak[0].analog[8]", 2 }, { "ovak[0].amuxa[0]", 2 }, { "ovak[0].amuxa[1]", 2 },
        { "ovak[0].pelra[1]", 3 },  { "ovak[0].amuxa[2]", 4 },
    };
    EXPECT_EQ(reach(QStringLiteral("zaf[0].port_if[10]")), expected);
}

} // namespace
