/*
 * Tests port resolution (buildRoutingRequests and lockedRouteResources) against a one-block chip
 * hierarchy and a connectivity filled record by record. PortResolutionConnectivity holds nets,
 * muxes, "allowedIp" texts and locked routes, and notes every locked-route query.
 * PortResolutionTest builds the hierarchy, the switch, the wires and the name index, and resolve()
 * runs resolution over them, adding to the fixture's use counts. Each test fills the connectivity
 * first and then calls resolve() once. Parameterized rows cover driver choice for nets and failure
 * on unknown terminals; the fixed tests cover locked-route counts, mux selections and resource
 * patterns.
 */
#include "config_toolkit/fitter/KvPortResolution.h"

#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

using namespace orvo::config_toolkit;
using fitter::KvResourceNameIndex;
using fitter::KvResourceUseCounts;
using fitter::KvRoutingNet;
using fitter::KvRoutingNetGroups;
using fitter::fitlib::KvFitChipLocation;

namespace {

using PortResolutionLocations = std::set<KvFitChipLocation>;

// A std::set, so duplicates collapse and the result is in location order whatever order the texts
// come in. That is why a set built here equals a net's ports and can be used as a key into the
// locked routes.
PortResolutionLocations portResolutionLocations(std::initializer_list<const char *> texts)
{
    PortResolutionLocations set;
    for (const char *text : texts)
        set.insert(KvFitChipLocation::fromString(QString::fromUtf8(text)));
    return set;
}

// Port resolution's view of a design, filled record by record: nets and
// muxes as the design file holds them, "allowedIp" texts by terminal and
// locked routes under the exact set of terminals they belong to. It notes
// every set of terminals asked for.
class PortResolutionConnectivity : public fitter::IKvFitterConnectivity
{
public:
    // The set carries no order, so any order of groups the tests expect comes from resolution
    // itself. The pointers stay valid while netRecords holds the records.
    std::unordered_set<const projmgmt::KvDesignFileNetData *> nets() const override
    {
        std::unordered_set<const projmgmt::KvDesignFileNetData *> result;
        for (const auto &net : netRecords)
            result.insert(net.get());
        return result;
    }
    std::unordered_set<const projmgmt::KvDesignFileMuxData *> muxSelections() const override
    {
        std::unordered_set<const projmgmt::KvDesignFileMuxData *> result;
        for (const auto &mux : muxRecords)
            result.insert(mux.get());
        return result;
    }
    QString allowedIpOf(const QString &terminal) const override
    {
        // A terminal with no entry answers an empty text, the same as an entry set to QString().
        const auto found = allowedIp.find(terminal);
        return found == allowedIp.end() ? QString() : found->second;
    }
    const projmgmt::KvDesignFileLockedRouteData *
    lockedRouteFor(const PortResolutionLocations &terminals) const override
    {
        // Every query is kept in call order, misses included;
        // ArmPortsRotateFromOneCommonPortToTheNext reads them back.
        routeQueries.push_back(terminals);
        // Found only by the exact set of terminals: a subset or superset of a locked set answers
        // null.
        const auto found = routes.find(terminals);
        return found == routes.end() ? nullptr : &found->second;
    }

    void addNet(std::initializer_list<const char *> ports)
    {
        auto net = std::make_shared<projmgmt::KvDesignFileNetData>();
        net->ports = portResolutionLocations(ports);
        netRecords.push_back(net);
    }
    // Answers a reference to the record owned by the shared_ptr, so it stays valid while later
    // adds grow muxRecords, and arms or common ports can be added afterwards.
    projmgmt::KvDesignFileMuxData &addMux(const char *key,
                                          std::initializer_list<const char *> commons)
    {
        auto mux = std::make_shared<projmgmt::KvDesignFileMuxData>();
        mux->key = QString::fromUtf8(key);
        mux->commonPorts = portResolutionLocations(commons);
        muxRecords.push_back(mux);
        return *mux;
    }
    // Arms are keyed by index: a second arm at the same index replaces the first, and indices may
    // leave gaps.
    static void addArm(projmgmt::KvDesignFileMuxData &mux, int index,
                       std::initializer_list<const char *> ports)
    {
        auto arm = std::make_shared<projmgmt::KvDesignFileMuxArmData>();
        arm->index = index;
        arm->ports = portResolutionLocations(ports);
        mux.arms[index] = arm;
    }
    // Creates or overwrites the route kept under exactly these terminals. Switch names and wire
    // names are both resolved through the test's name index.
    void lock(const PortResolutionLocations &terminals, std::set<QString> switches,
              std::set<QString> wires = {})
    {
        projmgmt::KvDesignFileLockedRouteData &route = routes[terminals];
        route.switches = std::move(switches);
        route.names = std::move(wires);
    }

    std::vector<std::shared_ptr<projmgmt::KvDesignFileNetData>> netRecords;
    std::vector<std::shared_ptr<projmgmt::KvDesignFileMuxData>> muxRecords;
    std::map<QString, QString> allowedIp;
    std::map<PortResolutionLocations, projmgmt::KvDesignFileLockedRouteData> routes;
    // Mutable because lockedRouteFor() is const but records each query.
    mutable std::vector<PortResolutionLocations> routeQueries;
};

// One block b[0] with ports in[0..10] (INPUT), out[0..3] (OUTPUT) and
// io[0..3] (IN_OUT); a switch s1 between wires w1 and w2 and a lone wire w3
// in the name index. In location order in[*] < io[*] < out[*].
class PortResolutionTest : public ::testing::Test
{
protected:
    // w1, w2 and w3 are declared before s1, so they are built first; s1 is built between w1 and
    // w2.
    PortResolutionTest()
        : hierarchy(QStringLiteral("chip")), w1(QStringLiteral("w1"), QStringLiteral("r[0]")),
          w2(QStringLiteral("w2"), QStringLiteral("r[0]")),
          w3(QStringLiteral("w3"), QStringLiteral("r[0]")),
          s1(QStringLiteral("s1"), QStringLiteral("r[0]"), true, &w1, &w2, {})
    {
        using fitter::fitlib::KvFitDirection;
        using fitter::fitlib::KvFitSignalType;
        fitter::fitlib::KvChipElementSpec *block =
            hierarchy.addElement(nullptr, QStringLiteral("b"), 0, QStringLiteral("B0"));
        // Ports in[0] to in[10] are made so that in[9] and in[10] exist for the full-name order
        // test.
        for (int i = 0; i <= 10; ++i)
            hierarchy.addPort(block, QStringLiteral("in"), i, KvFitSignalType::DIGITAL,
                              KvFitDirection::INPUT, QString());
        for (int i = 0; i < 4; ++i) {
            hierarchy.addPort(block, QStringLiteral("out"), i, KvFitSignalType::DIGITAL,
                              KvFitDirection::OUTPUT, QString());
            hierarchy.addPort(block, QStringLiteral("io"), i, KvFitSignalType::DIGITAL,
                              KvFitDirection::IN_OUT, QString());
        }
        // Each name maps to a list of resources; the
        // LockedRouteResourcesTakeAWireListedAsASwitchAlone test maps one name to two.
        nameIndex[QStringLiteral("s1")] = { &s1 };
        nameIndex[QStringLiteral("w1")] = { &w1 };
        nameIndex[QStringLiteral("w2")] = { &w2 };
        nameIndex[QStringLiteral("w3")] = { &w3 };
    }

    // useCounts lives in the fixture, so the counts left behind by a failed resolution can still
    // be checked.
    KvResultOrError<KvRoutingNetGroups> resolve()
    {
        return fitter::buildRoutingRequests(hierarchy, connectivity, nameIndex, useCounts);
    }

    // Turns ports into their location texts, keeping their order, for comparison with expected
    // lists.
    static std::vector<QString>
    texts(const std::vector<const fitter::fitlib::KvFitChipPort *> &ports)
    {
        std::vector<QString> result;
        for (const auto *port : ports)
            result.push_back(port->portLocation().text());
        return result;
    }

    fitter::fitlib::KvResourceHierarchy hierarchy;
    fitter::fitlib::KvFitChipWire w1, w2, w3;
    fitter::fitlib::KvFitChipSwitch s1;
    KvResourceNameIndex nameIndex;
    KvResourceUseCounts useCounts;
    PortResolutionConnectivity connectivity;
};

// Unlike portResolutionLocations(), keeps the given order and duplicates, so it can express an
// expected sink order.
std::vector<QString> portResolutionTexts(std::initializer_list<const char *> texts)
{
    std::vector<QString> result;
    for (const char *text : texts)
        result.push_back(QString::fromUtf8(text));
    return result;
}

// --- Nets -------------------------------------------------------------------

struct PortResolutionNetCase
{
    const char *label;
    std::vector<const char *> terminals;
    const char *source; // null: the net gives no group
    std::vector<const char *> sinks;
};

// Prints the label so gtest names the row in failure messages.
void PrintTo(const PortResolutionNetCase &c, std::ostream *out) { *out << c.label; }

class PortResolutionNetTest : public PortResolutionTest,
                              public ::testing::WithParamInterface<PortResolutionNetCase>
{
};

// Every net is locked to s1: a net that gives a group counts s1 and its two
// wires once, one that gives none counts nothing.
TEST_P(PortResolutionNetTest, PicksTheDriverAndKeepsTheOthersInLocationOrder)
{
    const PortResolutionNetCase &row = GetParam();
    auto net = std::make_shared<projmgmt::KvDesignFileNetData>();
    for (const char *terminal : row.terminals)
        net->ports.insert(KvFitChipLocation::fromString(QString::fromUtf8(terminal)));
    connectivity.netRecords.push_back(net);
    // Locked under exactly the net's ports, so resolution's query for this net finds the route.
    connectivity.lock(net->ports, { QStringLiteral("s1") });

    const auto result = resolve();
    ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
    // A net that gives no group must count nothing, although it is locked to s1.
    if (!row.source) {
        EXPECT_TRUE(result.value().empty());
        EXPECT_TRUE(useCounts.empty());
        return;
    }
    ASSERT_EQ(result.value().size(), 1u);
    ASSERT_EQ(result.value()[0].size(), 1u);
    const KvRoutingNet &routed = result.value()[0][0];
    // The net is named after its driving port.
    EXPECT_EQ(routed.name, QString::fromUtf8(row.source));
    ASSERT_NE(routed.source, nullptr);
    EXPECT_EQ(routed.source->portLocation().text(), QString::fromUtf8(row.source));
    std::vector<QString> sinks;
    for (const char *sink : row.sinks)
        sinks.push_back(QString::fromUtf8(sink));
    EXPECT_EQ(texts(routed.sinks), sinks);
    // No allowedIp texts are set here, so no patterns are expected.
    EXPECT_TRUE(routed.resourcePatterns.empty());
    // Locking s1 brings in s1 and its two wires.
    const std::unordered_set<const fitter::fitlib::KvFitChipRoutingResource *> locked { &s1, &w1,
                                                                                        &w2 };
    EXPECT_EQ(routed.requiredResources, locked);
    EXPECT_EQ(useCounts, (KvResourceUseCounts { { &s1, 1 }, { &w1, 1 }, { &w2, 1 } }));
}

// Worked rows: in InputOutputInput, out[0] is the only OUTPUT and drives, and in[1], in[0] become
// sinks in location order (in[0], in[1]). In TwoInOut there is no OUTPUT, so io[0], first in
// location order, drives. In TwoOutputs, out[1] drives and out[2] becomes a sink after in[3].
// AllInput has no driver and SingleOutput has no sink, so neither gives a group.
INSTANTIATE_TEST_SUITE_P(
    Rows, PortResolutionNetTest,
    ::testing::Values(
        PortResolutionNetCase { "InputOutputInput",
                                { "b[0].in[1]", "b[0].out[0]", "b[0].in[0]" },
                                "b[0].out[0]",
                                { "b[0].in[0]", "b[0].in[1]" } },
        PortResolutionNetCase { "AllInput", { "b[0].in[0]", "b[0].in[1]" }, nullptr, {} },
        PortResolutionNetCase { "SingleOutput", { "b[0].out[0]" }, nullptr, {} },
        // The OUTPUT port drives though an IN_OUT port comes first.
        PortResolutionNetCase {
            "InOutAndOutput", { "b[0].io[0]", "b[0].out[1]" }, "b[0].out[1]", { "b[0].io[0]" } },
        PortResolutionNetCase {
            "TwoInOut", { "b[0].io[1]", "b[0].io[0]" }, "b[0].io[0]", { "b[0].io[1]" } },
        PortResolutionNetCase { "TwoOutputs",
                                { "b[0].out[2]", "b[0].out[1]", "b[0].in[3]" },
                                "b[0].out[1]",
                                { "b[0].in[3]", "b[0].out[2]" } }),
    [](const ::testing::TestParamInfo<PortResolutionNetCase> &info) { return info.param.label; });

// --- Failure ----------------------------------------------------------------

struct PortResolutionFailureCase
{
    const char *label;
    const char *badNet; // a net holding this terminal, or null
    const char *badCommon; // a mux common port, or null
    const char *badArm; // a mux arm port, or null
};

// Prints the label so gtest names the row in failure messages.
void PrintTo(const PortResolutionFailureCase &c, std::ostream *out) { *out << c.label; }

class PortResolutionFailureTest : public PortResolutionTest,
                                  public ::testing::WithParamInterface<PortResolutionFailureCase>
{
};

// A good locked net and a mux come first in every row; the unknown terminal
// ends resolution with its text, the groups made so far are gone and the
// good net's counts stay.
TEST_P(PortResolutionFailureTest, UnknownTerminalFailsAndKeepsEarlierCounts)
{
    const PortResolutionFailureCase &row = GetParam();
    // The good net is locked so that it adds counts before the failure.
    connectivity.addNet({ "b[0].in[0]", "b[0].out[0]" });
    connectivity.lock(portResolutionLocations({ "b[0].in[0]", "b[0].out[0]" }),
                      { QStringLiteral("s1") });
    // Every row sets exactly one of the three, and that terminal's text is the one the error must
    // name.
    const char *missing = row.badNet ? row.badNet : row.badCommon ? row.badCommon : row.badArm;
    if (row.badNet) {
        // Sorts after the good net ("in" < "nope").
        connectivity.addNet({ row.badNet, "b[0].out[1]" });
    }
    // The mux holds good ports; in the common-port and arm-port rows the unknown terminal is added
    // to it below.
    projmgmt::KvDesignFileMuxData &mux = connectivity.addMux("b[0]:m", { "b[0].in[1]" });
    PortResolutionConnectivity::addArm(mux, 0, { "b[0].out[2]" });
    if (row.badCommon)
        mux.commonPorts.insert(KvFitChipLocation::fromString(QString::fromUtf8(row.badCommon)));
    if (row.badArm)
        PortResolutionConnectivity::addArm(mux, 1, { row.badArm, "b[0].out[3]" });

    const auto result = resolve();
    EXPECT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().code, -1);
    EXPECT_EQ(result.error().message(),
              QStringLiteral("Could not find port for %1").arg(QString::fromUtf8(missing)));
    // The good net's counts from before the failure are not undone.
    EXPECT_EQ(useCounts, (KvResourceUseCounts { { &s1, 1 }, { &w1, 1 }, { &w2, 1 } }));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PortResolutionFailureTest,
    ::testing::Values(
        PortResolutionFailureCase { "InANet", "b[0].nope[0]", nullptr, nullptr },
        PortResolutionFailureCase { "AMissingBlock", "z[3].out[0]", nullptr, nullptr },
        PortResolutionFailureCase { "AMuxCommonPort", nullptr, "b[0].in[99]", nullptr },
        PortResolutionFailureCase { "AMuxArmPort", nullptr, nullptr, "b[0].out[7]" }),
    [](const ::testing::TestParamInfo<PortResolutionFailureCase> &info) {
        return info.param.label;
    });

// --- Locked routes and use counts --------------------------------------------

TEST_F(PortResolutionTest, TwoNetsLockingOneSwitchCountItAndItsWiresTwice)
{
    // Two different sets of terminals, each with its own locked route.
    const auto first = portResolutionLocations({ "b[0].in[0]", "b[0].out[0]" });
    const auto second = portResolutionLocations({ "b[0].in[1]", "b[0].out[1]" });
    connectivity.addNet({ "b[0].in[0]", "b[0].out[0]" });
    connectivity.addNet({ "b[0].in[1]", "b[0].out[1]" });
    // An unknown switch name adds nothing; a wire name adds its wire.
    connectivity.lock(first, { QStringLiteral("s1"), QStringLiteral("nosuch") },
                      { QStringLiteral("w3") });
    connectivity.lock(second, { QStringLiteral("s1") });

    const auto result = resolve();
    ASSERT_TRUE(result.hasValue());
    ASSERT_EQ(result.value().size(), 2u);
    // s1 and its wires are counted once per net; "nosuch" resolves to nothing and w3 is counted
    // once.
    EXPECT_EQ(useCounts, (KvResourceUseCounts { { &s1, 2 }, { &w1, 2 }, { &w2, 2 }, { &w3, 1 } }));
    // The nets' groups come in port order, each with its own route.
    EXPECT_EQ(result.value()[0][0].requiredResources.size(), 4u);
    EXPECT_EQ(result.value()[1][0].requiredResources.size(), 3u);
}

TEST_F(PortResolutionTest, NetsOfOneMuxSelectionCountALockedSwitchOnce)
{
    projmgmt::KvDesignFileMuxData &mux =
        connectivity.addMux("b[0]:m", { "b[0].in[0]", "b[0].in[1]" });
    PortResolutionConnectivity::addArm(mux, 0, { "b[0].out[0]", "b[0].out[1]" });
    // One route for each common port, keyed by the arm's ports plus that common port.
    connectivity.lock(portResolutionLocations({ "b[0].out[0]", "b[0].out[1]", "b[0].in[0]" }),
                      { QStringLiteral("s1") });
    connectivity.lock(portResolutionLocations({ "b[0].out[0]", "b[0].out[1]", "b[0].in[1]" }),
                      { QStringLiteral("s1") });

    const auto result = resolve();
    ASSERT_TRUE(result.hasValue());
    ASSERT_EQ(result.value().size(), 1u);
    // One group for the selection, with one net for each common port.
    ASSERT_EQ(result.value()[0].size(), 2u);
    for (const KvRoutingNet &net : result.value()[0])
        EXPECT_EQ(net.requiredResources.size(), 3u);
    // Both nets need s1 and its wires, but within one selection they are counted once.
    EXPECT_EQ(useCounts, (KvResourceUseCounts { { &s1, 1 }, { &w1, 1 }, { &w2, 1 } }));
}

// A name listed under a switch that is no switch adds itself alone.
TEST_F(PortResolutionTest, LockedRouteResourcesTakeAWireListedAsASwitchAlone)
{
    // w3 is taken alone, and s1 brings in its wires: four resources in all.
    nameIndex[QStringLiteral("s2")] = { &w3, &s1 };
    const auto terminals = portResolutionLocations({ "b[0].in[0]" });
    connectivity.lock(terminals, { QStringLiteral("s2") });
    EXPECT_EQ(fitter::lockedRouteResources(terminals, connectivity, nameIndex),
              (std::unordered_set<const fitter::fitlib::KvFitChipRoutingResource *> { &w3, &s1, &w1,
                                                                                      &w2 }));
    // Terminals with no locked route give no resources.
    EXPECT_TRUE(fitter::lockedRouteResources(portResolutionLocations({ "b[0].in[1]" }),
                                             connectivity, nameIndex)
                    .empty());
}

// --- Mux selections ----------------------------------------------------------

// Two OUTPUT arm ports and two INPUT common ports: the driver put back last
// after each common port rotates the arm's ports.
TEST_F(PortResolutionTest, ArmPortsRotateFromOneCommonPortToTheNext)
{
    projmgmt::KvDesignFileMuxData &mux =
        connectivity.addMux("b[0]:m", { "b[0].in[1]", "b[0].in[2]" });
    PortResolutionConnectivity::addArm(mux, 0, { "b[0].out[1]", "b[0].out[2]" });
    // The net is added after the mux, yet its group comes first.
    connectivity.addNet({ "b[0].in[0]", "b[0].out[0]" });

    const auto result = resolve();
    ASSERT_TRUE(result.hasValue());
    ASSERT_EQ(result.value().size(), 2u);
    // The net's group comes before the mux selection's.
    EXPECT_EQ(result.value()[0][0].name, QStringLiteral("b[0].out[0]"));
    const fitter::KvRoutingNetGroup &group = result.value()[1];
    ASSERT_EQ(group.size(), 2u);
    // out[1] drives for in[1]; with out[1] put back last, the arm reads out[2], out[1], so out[2]
    // drives for in[2].
    EXPECT_EQ(group[0].name, QStringLiteral("b[0].out[1]"));
    EXPECT_EQ(texts(group[0].sinks), portResolutionTexts({ "b[0].out[2]", "b[0].in[1]" }));
    EXPECT_EQ(group[1].name, QStringLiteral("b[0].out[2]"));
    EXPECT_EQ(texts(group[1].sinks), portResolutionTexts({ "b[0].out[1]", "b[0].in[2]" }));
    // Each net's locked route is asked for with the arm's ports and that
    // common port only.
    ASSERT_EQ(connectivity.routeQueries.size(), 3u);
    EXPECT_EQ(connectivity.routeQueries[1],
              portResolutionLocations({ "b[0].out[1]", "b[0].out[2]", "b[0].in[1]" }));
    EXPECT_EQ(connectivity.routeQueries[2],
              portResolutionLocations({ "b[0].out[1]", "b[0].out[2]", "b[0].in[2]" }));
}

// Common ports go by the text of their full names (in[10] before in[9]),
// each arm starts afresh, and a common port may drive an arm of inputs.
TEST_F(PortResolutionTest, CommonPortsGoInFullNameOrderAndEachArmStartsEmpty)
{
    // In text order "b[0].in[10]" < "b[0].in[9]" < "b[0].io[0]", which differs from the index
    // order the names suggest.
    projmgmt::KvDesignFileMuxData &mux =
        connectivity.addMux("b[0]:m", { "b[0].in[9]", "b[0].in[10]", "b[0].io[0]" });
    PortResolutionConnectivity::addArm(mux, 0, { "b[0].out[0]" });
    // Arm index 1 is left out; arms need not be numbered densely.
    PortResolutionConnectivity::addArm(mux, 2, { "b[0].in[0]" });

    const auto result = resolve();
    ASSERT_TRUE(result.hasValue());
    ASSERT_EQ(result.value().size(), 1u);
    const fitter::KvRoutingNetGroup &group = result.value()[0];
    // Three nets from arm 0 (one per common port) and one from arm 2.
    ASSERT_EQ(group.size(), 4u);
    EXPECT_EQ(group[0].name, QStringLiteral("b[0].out[0]"));
    // Arm 0's single OUTPUT port drives each common port in turn, so each net has one sink.
    EXPECT_EQ(texts(group[0].sinks), portResolutionTexts({ "b[0].in[10]" }));
    EXPECT_EQ(texts(group[1].sinks), portResolutionTexts({ "b[0].in[9]" }));
    EXPECT_EQ(texts(group[2].sinks), portResolutionTexts({ "b[0].io[0]" }));
    // Arm 2 holds only an input: only the IN_OUT common port drives it.
    EXPECT_EQ(group[3].name, QStringLiteral("b[0].io[0]"));
    EXPECT_EQ(texts(group[3].sinks), portResolutionTexts({ "b[0].in[0]" }));
}

TEST_F(PortResolutionTest, MuxSelectionWithoutADriverStillGivesAnEmptyGroup)
{
    // Both the common port and the arm's ports are INPUT, so no port can drive.
    projmgmt::KvDesignFileMuxData &mux = connectivity.addMux("b[0]:m", { "b[0].in[0]" });
    PortResolutionConnectivity::addArm(mux, 0, { "b[0].in[1]", "b[0].in[2]" });
    // A mux with no common ports and no arms.
    connectivity.addMux("b[0]:empty", {});
    connectivity.addNet({ "b[0].in[3]", "b[0].out[0]" });

    const auto result = resolve();
    ASSERT_TRUE(result.hasValue());
    // The net's group comes first, then one empty group for each mux.
    ASSERT_EQ(result.value().size(), 3u);
    EXPECT_EQ(result.value()[0].size(), 1u);
    EXPECT_TRUE(result.value()[1].empty());
    EXPECT_TRUE(result.value()[2].empty());
}

// --- Resource patterns ---------------------------------------------------------

TEST_F(PortResolutionTest, AllowedIpTextsBecomeOnePatternEachAndEmptyOnesAreLeftOut)
{
    // out[0] is the only OUTPUT, so the net has one driver and three sinks.
    connectivity.addNet({ "b[0].in[0]", "b[0].in[1]", "b[0].in[2]", "b[0].out[0]" });
    connectivity.allowedIp[QStringLiteral("b[0].out[0]")] = QStringLiteral("^udb\\[0\\]");
    // The same text on the source and on a sink gives one pattern, not two.
    connectivity.allowedIp[QStringLiteral("b[0].in[0]")] = QStringLiteral("^udb\\[0\\]");
    // An empty text gives no pattern; in[3] has no entry and gives none either.
    connectivity.allowedIp[QStringLiteral("b[0].in[1]")] = QString();
    connectivity.allowedIp[QStringLiteral("b[0].in[2]")] = QStringLiteral("bus");

    const auto result = resolve();
    ASSERT_TRUE(result.hasValue());
    ASSERT_EQ(result.value().size(), 1u);
    std::set<QString> patterns;
    for (const QRegularExpression &pattern : result.value()[0][0].resourcePatterns) {
        EXPECT_TRUE(pattern.isValid());
        patterns.insert(pattern.pattern());
    }
    EXPECT_EQ(patterns,
              (std::set<QString> { QStringLiteral("^udb\\[0\\]"), QStringLiteral("bus") }));
    // Checked on the list itself, since the std::set above would hide a repeated pattern.
    EXPECT_EQ(result.value()[0][0].resourcePatterns.size(), 2u);
}

} // namespace
