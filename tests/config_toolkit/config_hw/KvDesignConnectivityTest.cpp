#include "config_toolkit/config_hw/KvDesignConnectivity.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::KvDesignConnectivity;
using config_hw::KvLocationSet;
using fitter::fitlib::KvFitChipLocation;

namespace {

KvFitChipLocation connectivityTestLoc(const char *text)
{
    return KvFitChipLocation::fromString(QString::fromUtf8(text));
}

KvLocationSet connectivityTestSet(std::initializer_list<const char *> texts)
{
    KvLocationSet set;
    for (const char *text : texts)
        set.insert(connectivityTestLoc(text));
    return set;
}

TEST(DesignConnectivityTest, JoiningPortsOfTwoNetsMergesTheNets)
{
    KvDesignConnectivity connectivity;
    connectivity.connectPorts(connectivityTestLoc("a[0]"), connectivityTestSet({ "b[0]" }));
    connectivity.connectPorts(connectivityTestLoc("c[0]"), connectivityTestSet({ "d[0]" }));
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("e[0]")).empty());

    // a keeps b (it is in the set) and joins c's net.
    connectivity.connectPorts(connectivityTestLoc("a[0]"), connectivityTestSet({ "b[0]", "c[0]" }));
    const KvLocationSet all = connectivityTestSet({ "a[0]", "b[0]", "c[0]", "d[0]" });
    for (const char *port : { "a[0]", "b[0]", "c[0]", "d[0]" })
        EXPECT_EQ(connectivity.connectionsOf(connectivityTestLoc(port)), all) << port;
}

TEST(DesignConnectivityTest, EmptySetDissolvesATwoPortNet)
{
    KvDesignConnectivity connectivity;
    connectivity.connectPorts(connectivityTestLoc("p[0]"), connectivityTestSet({ "x[0]" }));
    connectivity.connectPorts(connectivityTestLoc("p[0]"), KvLocationSet());
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("p[0]")).empty());
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("x[0]")).empty());
}

TEST(DesignConnectivityTest, PortsLeftOutOfTheNewSetLeaveThePortsNet)
{
    KvDesignConnectivity connectivity;
    connectivity.connectPorts(connectivityTestLoc("p[0]"), connectivityTestSet({ "x[0]", "y[0]" }));
    connectivity.connectPorts(connectivityTestLoc("p[0]"), connectivityTestSet({ "z[0]" }));

    EXPECT_EQ(connectivity.connectionsOf(connectivityTestLoc("p[0]")),
              connectivityTestSet({ "p[0]", "z[0]" }));
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("x[0]")).empty());
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("y[0]")).empty());
}

TEST(DesignConnectivityTest, MuxArmsAreReplacedAndRemovedWhenEmptied)
{
    KvDesignConnectivity connectivity;
    const KvLocationSet &none = connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 0);
    EXPECT_TRUE(none.empty());
    // One shared empty set for every missing arm.
    EXPECT_EQ(&none, &connectivity.muxArmPorts(QStringLiteral("b[0]:n"), 3));

    connectivity.setMuxArmPorts(QStringLiteral("a[0]:m"), 0,
                                connectivityTestSet({ "p[0]", "q[0]" }));
    connectivity.setMuxArmPorts(QStringLiteral("a[0]:m"), 0, connectivityTestSet({ "r[0]" }));
    connectivity.setMuxArmPorts(QStringLiteral("a[0]:m"), 1, connectivityTestSet({ "s[0]" }));
    EXPECT_EQ(connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 0),
              connectivityTestSet({ "r[0]" }));
    EXPECT_EQ(connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 1),
              connectivityTestSet({ "s[0]" }));

    connectivity.setMuxArmPorts(QStringLiteral("a[0]:m"), 0, KvLocationSet());
    EXPECT_TRUE(connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 0).empty());
    EXPECT_EQ(connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 1),
              connectivityTestSet({ "s[0]" }));
}

std::unique_ptr<projmgmt::KvDesignFileLockedRouteData>
connectivityTestRoute(std::set<QString> switches, std::set<QString> wires = {})
{
    auto route = std::make_unique<projmgmt::KvDesignFileLockedRouteData>();
    route->switches = std::move(switches);
    route->names = std::move(wires);
    return route;
}

TEST(DesignConnectivityTest, FitterReadsShowTheNetsAndMuxesTheEditsForm)
{
    KvDesignConnectivity connectivity;
    connectivity.connectPorts(connectivityTestLoc("a[0]"), connectivityTestSet({ "b[0]" }));
    connectivity.connectPorts(connectivityTestLoc("c[0]"), connectivityTestSet({ "d[0]" }));
    EXPECT_EQ(connectivity.nets().size(), 2u);
    connectivity.connectPorts(connectivityTestLoc("a[0]"), connectivityTestSet({ "b[0]", "c[0]" }));
    const auto nets = connectivity.nets();
    ASSERT_EQ(nets.size(), 1u);
    EXPECT_EQ((*nets.begin())->ports, connectivityTestSet({ "a[0]", "b[0]", "c[0]", "d[0]" }));

    // Common ports given before the mux exists reach it when an arm makes it.
    connectivity.setMuxCommonPorts(QStringLiteral("m[0]:x"), connectivityTestSet({ "m[0].c[0]" }));
    connectivity.setMuxArmPorts(QStringLiteral("m[0]:x"), 1,
                                connectivityTestSet({ "p[0]", "q[0]" }));
    const auto muxes = connectivity.muxSelections();
    ASSERT_EQ(muxes.size(), 1u);
    const projmgmt::KvDesignFileMuxData &mux = **muxes.begin();
    EXPECT_EQ(mux.key, QStringLiteral("m[0]:x"));
    EXPECT_EQ(mux.commonPorts, connectivityTestSet({ "m[0].c[0]" }));
    ASSERT_EQ(mux.arms.size(), 1u);
    EXPECT_EQ(mux.arms.at(1)->ports, connectivityTestSet({ "p[0]", "q[0]" }));
    connectivity.setMuxArmPorts(QStringLiteral("m[0]:x"), 1, KvLocationSet());
    EXPECT_TRUE(connectivity.muxSelections().empty());

    EXPECT_TRUE(connectivity.allowedIpOf(QStringLiteral("p[0]")).isEmpty());
    connectivity.setAllowedIp(connectivityTestLoc("p[0]"), QStringLiteral("^bus"));
    EXPECT_EQ(connectivity.allowedIpOf(QStringLiteral("p[0]")), QStringLiteral("^bus"));
}

TEST(DesignConnectivityTest, JoinedNetsKeepBothLockedRoutes)
{
    KvDesignConnectivity connectivity;
    connectivity.connectPorts(connectivityTestLoc("p[0]"), connectivityTestSet({ "q[0]" }));
    connectivity.connectPorts(connectivityTestLoc("r[0]"), connectivityTestSet({ "t[0]" }));
    connectivity.setLockedRoute(connectivityTestSet({ "p[0]" }),
                                connectivityTestRoute({ QStringLiteral("s1") }));
    connectivity.setLockedRoute(
        connectivityTestSet({ "t[0]" }),
        connectivityTestRoute({ QStringLiteral("s2") }, { QStringLiteral("w2") }));

    connectivity.connectPorts(connectivityTestLoc("p[0]"), connectivityTestSet({ "q[0]", "r[0]" }));
    const projmgmt::KvDesignFileLockedRouteData *route =
        connectivity.lockedRouteFor(connectivityTestSet({ "t[0]" }));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->switches, (std::set<QString> { QStringLiteral("s1"), QStringLiteral("s2") }));
    EXPECT_EQ(route->names, (std::set<QString> { QStringLiteral("w2") }));
}

struct DesignConnectivityRouteCase
{
    const char *label;
    std::vector<const char *> terminals;
    const char *routeSwitch; // the one switch of the expected route; null: none
};

void PrintTo(const DesignConnectivityRouteCase &c, std::ostream *out) { *out << c.label; }

class DesignConnectivityRouteTest : public ::testing::TestWithParam<DesignConnectivityRouteCase>
{
};

// A net {n1, n2} locked to "net"; a net {u1, u2} with no route; mux two[0]:m
// with common ports c1, c2 and arm 0 {a1}, locked to "c1" for c1 and to
// "generic" without a common port; mux one[0]:m with the single common port
// d1 and arm 1 {e1}, locked to "one".
TEST_P(DesignConnectivityRouteTest, LockedRouteForFindsTheArmsOrTheNetsRoute)
{
    KvDesignConnectivity connectivity;
    connectivity.connectPorts(connectivityTestLoc("n1[0]"), connectivityTestSet({ "n2[0]" }));
    connectivity.setLockedRoute(connectivityTestSet({ "n1[0]" }),
                                connectivityTestRoute({ QStringLiteral("net") }));
    connectivity.connectPorts(connectivityTestLoc("u1[0]"), connectivityTestSet({ "u2[0]" }));

    const QString two = QStringLiteral("two[0]:m");
    connectivity.setMuxCommonPorts(two, connectivityTestSet({ "c1[0]", "c2[0]" }));
    connectivity.setMuxArmPorts(two, 0, connectivityTestSet({ "a1[0]" }));
    connectivity.setLockedRoute(connectivityTestSet({ "a1[0]", "c1[0]" }),
                                connectivityTestRoute({ QStringLiteral("c1") }));
    connectivity.setMuxLockedRoute(two, 0, KvFitChipLocation(),
                                   connectivityTestRoute({ QStringLiteral("generic") }));
    const QString one = QStringLiteral("one[0]:m");
    connectivity.setMuxCommonPorts(one, connectivityTestSet({ "d1[0]" }));
    connectivity.setMuxArmPorts(one, 1, connectivityTestSet({ "e1[0]" }));
    connectivity.setLockedRoute(connectivityTestSet({ "e1[0]" }),
                                connectivityTestRoute({ QStringLiteral("one") }));

    const DesignConnectivityRouteCase &row = GetParam();
    KvLocationSet terminals;
    for (const char *terminal : row.terminals)
        terminals.insert(connectivityTestLoc(terminal));
    const projmgmt::KvDesignFileLockedRouteData *route = connectivity.lockedRouteFor(terminals);
    if (!row.routeSwitch) {
        EXPECT_EQ(route, nullptr);
        return;
    }
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->switches, (std::set<QString> { QString::fromUtf8(row.routeSwitch) }));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DesignConnectivityRouteTest,
    ::testing::Values(
        DesignConnectivityRouteCase { "ArmWithItsCommonPort", { "a1[0]", "c1[0]" }, "c1" },
        // No entry for c2: the arm's route kept without a common port.
        DesignConnectivityRouteCase { "ArmWithAnotherCommonPort", { "a1[0]", "c2[0]" }, "generic" },
        DesignConnectivityRouteCase { "ArmAloneOfATwoCommonMux", { "a1[0]" }, "generic" },
        // A named arm wins over a terminal in a net.
        DesignConnectivityRouteCase { "ArmBesideANet", { "a1[0]", "n1[0]" }, "generic" },
        DesignConnectivityRouteCase { "ArmAloneOfASingleCommonMux", { "e1[0]" }, "one" },
        DesignConnectivityRouteCase { "FirstTerminalInANet", { "n2[0]", "x[0]" }, "net" },
        // A common port names no arm: the net's route.
        DesignConnectivityRouteCase { "CommonPortBesideANet", { "c1[0]", "n1[0]" }, "net" },
        DesignConnectivityRouteCase { "NetWithoutARoute", { "u1[0]" }, nullptr },
        DesignConnectivityRouteCase { "UnknownTerminals", { "x[0]", "y[0]" }, nullptr }),
    [](const ::testing::TestParamInfo<DesignConnectivityRouteCase> &info) {
        return info.param.label;
    });

} // namespace
