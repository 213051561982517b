// End to end through the preplaced fitter on the synthetic device SYN-1: the
// chip built by the chip builder from the device files, the design file's
// Netlist records of tests/data/fitter/ in the design connectivity, two
// personality templates read from files and placed on the chip, the real
// personality evaluator and the routing graph of the per-device design. The
// trees every net must take, the overuse and the unroutable net are derived
// by hand in tests/data/fitter/README.md from the chip's wires; nothing here
// was taken from the program's output.
#include "KvFitterTestFakes.h"

#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/fitter/KvPreplacedFitter.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/projmgmt/KvDesignFileElementNetlist.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using namespace orvo::config_toolkit;

// The device files and templates are validated against embedded schemas;
// the schema processor's own unfreed objects are not ours to report.
KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

using fitter::KvRoutingNet;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipRoutingResource;

const std::string fitterSyntheticDeviceId = "SYN-1[0]";

QString fitterSyntheticData(const QString &name)
{
    return kvtest::dataPath(QStringLiteral("fitter/") + name);
}

// A tree as text: each resource by its routing node name ("w:", "s:", "m:"
// or "p:", the owning element's name, "." and the resource name; ports
// "p:." and their location), which tells the chip's wire blk[0].io[0] from
// the block's inner wire of the same full name, with its children sorted.
using FitterSyntheticTree = std::map<QString, QStringList>;

QString fitterSyntheticNodeName(const fitter::router::KvRoutingGraph &graph,
                                const KvFitChipRoutingResource *resource)
{
    return graph.findNode(resource)->name;
}

FitterSyntheticTree
fitterSyntheticRender(const fitter::router::KvRoutingGraph &graph,
                      const config_hw::codegen::KvRouteResourceTree &resourceChildren)
{
    FitterSyntheticTree rendered;
    for (const auto &entry : resourceChildren) {
        QStringList children;
        for (const KvFitChipRoutingResource *child : entry.second)
            children << fitterSyntheticNodeName(graph, child);
        children.sort();
        rendered[fitterSyntheticNodeName(graph, entry.first)] = children;
    }
    return rendered;
}

std::string fitterSyntheticText(const FitterSyntheticTree &tree)
{
    QString text;
    for (const auto &entry : tree)
        text += entry.first + QStringLiteral(" -> ") + entry.second.join(QStringLiteral(", "))
            + QLatin1Char('\n');
    return text.toStdString();
}

// The hand-derived tree of each net of syn1_netlist.xml, by source port.
struct FitterSyntheticTreeCase
{
    const char *source;
    FitterSyntheticTree tree;
};

const std::vector<FitterSyntheticTreeCase> &fitterSyntheticExpectedTrees()
{
    static const std::vector<FitterSyntheticTreeCase> trees {
        { "blk[0].sub[0].q[0]",
          {
              { "p:.blk[0].sub[0].q[0]", { "w:blk.io[0]" } },
              { "w:blk.io[0]", { "p:.blk[0].io[0]" } },
              { "p:.blk[0].io[0]", { "w:SYN-1.blk[0].io[0]" } },
              { "w:SYN-1.blk[0].io[0]",
                { "m:SYN-1.TA[0][0]", "p:.zaf[0].in_p[2]",
                  "s:SYN-1.ConnectionMux_Wire: blk[0].io[0]_INTERRUPTS" } },
              { "s:SYN-1.ConnectionMux_Wire: blk[0].io[0]_INTERRUPTS",
                { "w:SYN-1.blk[0].io[0]:1:INTERRUPTS" } },
              { "w:SYN-1.blk[0].io[0]:1:INTERRUPTS", { "p:.nimlo[0].interrupt[1]" } },
              { "p:.nimlo[0].interrupt[1]", {} },
              { "p:.zaf[0].in_p[2]", {} },
              { "m:SYN-1.TA[0][0]", { "w:SYN-1.TA[0].intermediate[0]" } },
              { "w:SYN-1.TA[0].intermediate[0]", { "m:SYN-1.TA[0]_output_0" } },
              { "m:SYN-1.TA[0]_output_0", { "w:SYN-1.peri[0].clk_in[0]" } },
              { "w:SYN-1.peri[0].clk_in[0]", { "p:.peri[0].clk_in[0]" } },
              { "p:.peri[0].clk_in[0]", {} },
          } },
        { "ovak[0].amuxa[0]",
          {
              { "p:.ovak[0].amuxa[0]", { "w:SYN-1.AMUXBUS_A_L" } },
              { "w:SYN-1.AMUXBUS_A_L", { "s:SYN-1.AMUXT1_AA_SL", "s:SYN-1.sw_a_an" } },
              { "s:SYN-1.AMUXT1_AA_SL", { "w:SYN-1.AmuxA1_bridge" } },
              { "w:SYN-1.AmuxA1_bridge", { "s:SYN-1.AMUXT1_AA_SR" } },
              { "s:SYN-1.AMUXT1_AA_SR", { "w:SYN-1.AMUXBUS_A_R" } },
              { "w:SYN-1.AMUXBUS_A_R", { "p:.ovak[0].amuxa[2]" } },
              { "p:.ovak[0].amuxa[2]", {} },
              { "s:SYN-1.sw_a_an", { "w:SYN-1.blk[0].an[0]" } },
              { "w:SYN-1.blk[0].an[0]", { "p:.ovak[0].analog[0]" } },
              { "p:.ovak[0].analog[0]", {} },
          } },
        { "ovak[0].pelra[64]",
          {
              { "p:.ovak[0].pelra[64]",
                { "w:SYN-1.blk[0].io[1]:2:PINS", "w:SYN-1.ovak[0].pelra[64]" } },
              { "w:SYN-1.ovak[0].pelra[64]", { "p:.zaf[0].port_if[10]" } },
              { "p:.zaf[0].port_if[10]", {} },
              { "w:SYN-1.blk[0].io[1]:2:PINS",
                { "s:SYN-1.ConnectionMux_Wire: blk[0].io[1]_PINS" } },
              { "s:SYN-1.ConnectionMux_Wire: blk[0].io[1]_PINS", { "w:SYN-1.blk[0].io[1]" } },
              { "w:SYN-1.blk[0].io[1]", { "s:SYN-1.ConnectionMux_Wire: blk[0].io[1]_WOX" } },
              { "s:SYN-1.ConnectionMux_Wire: blk[0].io[1]_WOX", { "w:SYN-1.blk[0].io[1]:3:WOX" } },
              { "w:SYN-1.blk[0].io[1]:3:WOX", { "p:.zaf[0].in_p[0]" } },
              { "p:.zaf[0].in_p[0]", {} },
          } },
        { "ovak[0].zaf_in[2]",
          {
              { "p:.ovak[0].zaf_in[2]", { "w:SYN-1.ovak[0].zaf_in[2]" } },
              { "w:SYN-1.ovak[0].zaf_in[2]", { "p:.zaf[0].in_p[25]" } },
              { "p:.zaf[0].in_p[25]", {} },
          } },
        { "zaf[0].port_oe[10]",
          {
              { "p:.zaf[0].port_oe[10]", { "w:SYN-1.ovak[0].oe[2]" } },
              { "w:SYN-1.ovak[0].oe[2]", { "p:.ovak[0].oe[2]" } },
              { "p:.ovak[0].oe[2]", {} },
          } },
    };
    return trees;
}

const FitterSyntheticTreeCase &fitterSyntheticTreeOf(const QString &source)
{
    for (const FitterSyntheticTreeCase &c : fitterSyntheticExpectedTrees())
        if (QLatin1String(c.source) == source)
            return c;
    throw std::out_of_range("no expected tree for " + source.toStdString());
}

// Net A and net G both need the merged group of the peripheral clock input,
// whose representative is the analog bus segment AMUXBUS_B_R. The nets are
// named in the order of their groups: port resolution visits the nets by
// their port sets, and A's (blk[0]...) comes before G's (zaf[0]...).
const QString fitterSyntheticOveruse = QStringLiteral(
    "Resources 'AMUXBUS_B_R' are overused between nets 'blk[0].sub[0].q[0], zaf[0].out_t[1]'");

// One SYN-1 device of a design: chip, personalities, connectivity and the
// fitter over it, with the recording code generator.
class FitterSyntheticDesign : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        cache = new devicedb::KvDeviceDataCache;
        device = fittertest::fitterLoadSyn1WithEveryBlockCategory(*cache);
        ASSERT_NE(device, nullptr);
        const auto seeded = devicedb::archViewOf(*device);
        ASSERT_TRUE(seeded.hasValue());
        ASSERT_EQ(seeded.value()->categories.size(), 1u);
    }

    static void TearDownTestSuite()
    {
        delete device;
        delete cache;
        device = nullptr;
        cache = nullptr;
    }

    // Builds the device design with the nets of the netlist file and the
    // source and clock personalities (the clock from the given template
    // file): the design builds the chip from the device files, binds the
    // personalities and builds the connectivity over the Netlist section.
    void makeDesign(const QString &netlistFile,
                    const QString &clockTemplate = QStringLiteral("syn_clock.kvpersonality"))
    {
        ASSERT_NE(device, nullptr);
        ASSERT_NO_FATAL_FAILURE(placePersonality(QStringLiteral("syn_source.kvpersonality"),
                                                 QStringLiteral("blk[0].sub[0]")));
        ASSERT_NO_FATAL_FAILURE(placePersonality(clockTemplate, QStringLiteral("peri[0]")));
        ASSERT_NO_FATAL_FAILURE(readNetlist(netlistFile));

        design = std::make_unique<config_hw::KvDeviceDesign>(*device, fitterSyntheticDeviceId,
                                                             std::string(), QFileInfo(), &netlist,
                                                             &section, nullptr, nullptr, nullptr);
        evaluatorRef = &design->evaluator();
        ASSERT_FALSE(design->connectivity().allNets().empty());

        auto generator = std::make_unique<fittertest::FitterRecordingCodeGen>();
        codeGen = generator.get();
        preplaced = std::make_unique<fitter::KvPreplacedFitter>(
            std::vector<fitter::IKvFitterDevice *> { design.get() }, std::move(generator));
    }

    // Reads the template and places it.
    void placePersonality(const QString &file, const QString &location)
    {
        auto read =
            personalities::readPersonalityTemplate(QFileInfo(fitterSyntheticData(file)), context);
        ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
        templates.push_back(std::move(read.value()));
        const personalities::KvPersonalityTemplateData &data = *templates.back();
        auto personality =
            std::make_shared<personalities::KvPersonality>(data, KvFitChipLocation(location));
        ASSERT_FALSE(section.addPersonality(personality).isError());
    }

    // The Netlist section read by the design file's reader.
    void readNetlist(const QString &file)
    {
        QFile xml(fitterSyntheticData(file));
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << file.toStdString();
        QXmlStreamReader reader(&xml);
        ASSERT_TRUE(reader.readNextStartElement());
        ASSERT_EQ(reader.name(), QLatin1String("Netlist"));
        netlist.readXml(reader, 12);
        ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        ASSERT_FALSE(netlist.nets().empty());
    }

    const fitter::router::KvRoutingGraph &graph() { return design->routingGraph(); }

    static devicedb::KvDeviceDataCache *cache;
    static devicedb::KvDcDevice *device;

    xml_utils::KvXmlSchemaCache schemas { KvVersion(1, 0, -1, -1) };
    KvDesignFileContext context { nullptr, nullptr, nullptr, nullptr, &schemas };
    std::vector<std::unique_ptr<personalities::KvPersonalityTemplateData>> templates;
    projmgmt::KvDesignFileElementNetlist netlist;
    projmgmt::KvDesignFileElementPersonalities section { nullptr };
    std::unique_ptr<config_hw::KvDeviceDesign> design;
    personalities::IKvPersonalityEvaluator *evaluatorRef = nullptr;
    fittertest::FitterRecordingCodeGen *codeGen = nullptr;
    std::unique_ptr<fitter::KvPreplacedFitter> preplaced;
};

devicedb::KvDeviceDataCache *FitterSyntheticDesign::cache = nullptr;
devicedb::KvDcDevice *FitterSyntheticDesign::device = nullptr;

// Every net of the design is routed, alone on its merged groups, along the
// cheapest tree, which the chip allows in one way only.
TEST_F(FitterSyntheticDesign, RoutesEveryNetAlongItsHandDerivedTree)
{
    ASSERT_NO_FATAL_FAILURE(makeDesign(QStringLiteral("syn1_netlist.xml")));
    const fitter::KvDeviceRouteResult &result = preplaced->routeResult(*design);
    ASSERT_EQ(result.error.code, 0) << result.error.message().toStdString();
    EXPECT_TRUE(result.notices.empty());
    // The fitter had the device's evaluator evaluate both placed
    // personalities before routing.
    EXPECT_EQ(evaluatorRef->personalitiesByLocation().size(), 2);
    ASSERT_EQ(result.routes.size(), fitterSyntheticExpectedTrees().size());

    std::set<QString> routed;
    for (const auto &route : result.routes) {
        const KvRoutingNet &net = *route.first;
        SCOPED_TRACE(net.name.toStdString());
        routed.insert(net.name);
        EXPECT_EQ(route.second.source, graph().findNode(net.source));
        const FitterSyntheticTree got =
            fitterSyntheticRender(graph(), route.second.resourceChildren);
        EXPECT_EQ(got, fitterSyntheticTreeOf(net.name).tree)
            << "got:\n"
            << fitterSyntheticText(got) << "expected:\n"
            << fitterSyntheticText(fitterSyntheticTreeOf(net.name).tree);
    }
    EXPECT_EQ(routed.size(), fitterSyntheticExpectedTrees().size());
}

// Net B is locked to the bus switch pair: both switches and the wires they
// join are required of the route, and all of them lie on its tree. The
// source's "allowedIp" reached net A's net (one pattern).
TEST_F(FitterSyntheticDesign, LockedRouteAndAllowedIpReachTheRouter)
{
    ASSERT_NO_FATAL_FAILURE(makeDesign(QStringLiteral("syn1_netlist.xml")));
    const fitter::KvDeviceRouteResult &result = preplaced->routeResult(*design);
    ASSERT_EQ(result.error.code, 0) << result.error.message().toStdString();

    int checked = 0;
    for (const auto &route : result.routes) {
        const KvRoutingNet &net = *route.first;
        if (net.name == QLatin1String("ovak[0].amuxa[0]")) {
            std::set<QString> required;
            for (const KvFitChipRoutingResource *resource : net.requiredResources) {
                required.insert(fitterSyntheticNodeName(graph(), resource));
                EXPECT_EQ(route.second.resourceChildren.count(resource), 1u)
                    << fitterSyntheticNodeName(graph(), resource).toStdString();
            }
            const std::set<QString> expected { "s:SYN-1.AMUXT1_AA_SL", "s:SYN-1.AMUXT1_AA_SR",
                                               "w:SYN-1.AMUXBUS_A_L", "w:SYN-1.AMUXBUS_A_R",
                                               "w:SYN-1.AmuxA1_bridge" };
            EXPECT_EQ(required, expected);
            ++checked;
        } else if (net.name == QLatin1String("blk[0].sub[0].q[0]")) {
            ASSERT_EQ(net.resourcePatterns.size(), 1u);
            EXPECT_EQ(net.resourcePatterns[0].pattern(), QStringLiteral("blk|nimlo|zaf|TA|peri"));
            EXPECT_TRUE(net.requiredResources.empty());
            ++checked;
        } else {
            EXPECT_TRUE(net.requiredResources.empty()) << net.name.toStdString();
        }
    }
    EXPECT_EQ(checked, 2);
}

// Net G lives in the clock group that net A must enter through the trigger:
// the group carries one net group, no rip-up finds another way, and after
// the last pass the router reports the overuse under the group's
// representative. One routing notice, no routes.
TEST_F(FitterSyntheticDesign, CongestedVariantEndsInOveruseWithOneRoutingNotice)
{
    ASSERT_NO_FATAL_FAILURE(makeDesign(QStringLiteral("syn1_congested_netlist.xml")));
    const fitter::KvDeviceRouteResult &result = preplaced->routeResult(*design);
    EXPECT_EQ(result.error.code, -1);
    EXPECT_EQ(result.error.message(), fitterSyntheticOveruse);
    EXPECT_TRUE(result.routes.empty());
    ASSERT_EQ(result.notices.size(), 1u);
    const KvDesignNotice &notice = result.notices[0];
    EXPECT_EQ(
        notice.ownerPath,
        (std::vector<QString> { QStringLiteral("hw"), QStringLiteral("SYN-1[0]"), QString() }));
    EXPECT_EQ(notice.ownerPathDisplay, QStringLiteral("SYN-1: Routing Results"));
    EXPECT_EQ(notice.severity, 0);
    EXPECT_EQ(notice.message, result.error.message());
    EXPECT_TRUE(notice.fixups.empty());
    EXPECT_TRUE(notice.isRootCause);
}

// The clock consumer's "allowedIp" refuses the trigger's intermediate wire,
// the only way from the block output to the clock input: the net cannot be
// routed and the run ends with it.
TEST_F(FitterSyntheticDesign, AllowedIpThatRefusesTheOnlyWayLeavesTheNetUnrouted)
{
    ASSERT_NO_FATAL_FAILURE(makeDesign(QStringLiteral("syn1_netlist.xml"),
                                       QStringLiteral("syn_clock_strict.kvpersonality")));
    const fitter::KvDeviceRouteResult &result = preplaced->routeResult(*design);
    EXPECT_EQ(result.error.code, -1);
    EXPECT_EQ(result.error.message(), QStringLiteral("Cannot route net 'blk[0].sub[0].q[0]'"));
    EXPECT_TRUE(result.routes.empty());
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0].ownerPathDisplay, QStringLiteral("SYN-1: Routing Results"));
    EXPECT_EQ(result.notices[0].message, result.error.message());
}

// Route-and-generate hands the code generator every net's tree under the
// device id, keyed by the nets the route table holds.
TEST_F(FitterSyntheticDesign, RouteAndGenerateHandsTheTreesToTheCodeGenerator)
{
    ASSERT_NO_FATAL_FAILURE(makeDesign(QStringLiteral("syn1_netlist.xml")));
    const KvError generated = preplaced->routeAndGenerate({});
    EXPECT_EQ(generated.code, 0) << generated.message().toStdString();
    ASSERT_EQ(codeGen->generateCalls, 1);
    ASSERT_EQ(codeGen->routes.size(), 1u);
    const auto &byNet = codeGen->routes.at(fitterSyntheticDeviceId);
    ASSERT_EQ(byNet.size(), fitterSyntheticExpectedTrees().size());
    const fitter::KvDeviceRouteResult &result = preplaced->routeResult(*design);
    for (const auto &entry : byNet) {
        SCOPED_TRACE(entry.first->name.toStdString());
        EXPECT_EQ(result.routes.count(entry.first), 1u);
        EXPECT_EQ(fitterSyntheticRender(graph(), entry.second),
                  fitterSyntheticTreeOf(entry.first->name).tree);
    }
}

// An edit of the connectivity is seen once the evaluator marks its results
// out of date: until then the cached routes stay; afterwards the added net
// G congests the clock group, route-and-generate hands the generator nothing
// for the device and refuses with the routing notice it is given.
TEST_F(FitterSyntheticDesign, EditSeenAfterMarkedDirtyThenGenerationRefused)
{
    ASSERT_NO_FATAL_FAILURE(makeDesign(QStringLiteral("syn1_netlist.xml")));
    ASSERT_EQ(preplaced->routeResult(*design).error.code, 0);

    design->connectivity().connectPorts(KvFitChipLocation("zaf[0].out_t[1]"),
                                        { KvFitChipLocation("zaf[0].in_p[3]") });
    EXPECT_EQ(preplaced->routeResult(*design).error.code, 0);
    EXPECT_EQ(preplaced->routeResult(*design).routes.size(), fitterSyntheticExpectedTrees().size());

    evaluatorRef->markDirty();
    const fitter::KvDeviceRouteResult &result = preplaced->routeResult(*design);
    ASSERT_EQ(result.error.code, -1);
    EXPECT_EQ(result.error.message(), fitterSyntheticOveruse);

    const KvError generated = preplaced->routeAndGenerate(result.notices);
    EXPECT_EQ(codeGen->generateCalls, 1);
    EXPECT_TRUE(codeGen->routes.empty());
    EXPECT_EQ(generated.code, -1);
    EXPECT_EQ(generated.message(),
              QStringLiteral("Errors exist in the project's configuration:\n    ")
                  + result.error.message());
}

} // namespace
