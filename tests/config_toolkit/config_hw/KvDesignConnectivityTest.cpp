/*
 * Tests the editing rules of a connectivity built with no hierarchy, evaluator or netlist.
 * connectPorts replaces one port's set of partners, which merges nets or splits ports off them.
 * setMuxArmPorts replaces or drops single mux arms. Locked routes follow nets when they merge, and
 * nets and muxSelections show the result as projmgmt records. Every test starts from a fresh
 * default-constructed connectivity, so no state carries between tests.
 */
#include "config_toolkit/config_hw/KvDesignConnectivity.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvo::config_toolkit;
using config_hw::KvDesignConnectivity;
using config_hw::KvLocationSet;
using fitter::fitlib::KvFitChipLocation;

namespace {

// Parses the location text with KvFitChipLocation::fromString. The tests pass only well-formed
// names such as "a[0]".
KvFitChipLocation connectivityTestLoc(const char *text)
{
    return KvFitChipLocation::fromString(QString::fromUtf8(text));
}

// Builds a KvLocationSet from location texts, so expectations can be written inline.
KvLocationSet connectivityTestSet(std::initializer_list<const char *> texts)
{
    KvLocationSet set;
    for (const char *text : texts)
        set.insert(connectivityTestLoc(text));
    return set;
}

// After the first two calls there are nets {a,b} and {c,d}. A port never connected, such as e[0],
// answers an empty set rather than a set holding only itself.
TEST(DesignConnectivityTest, JoiningPortsOfTwoNetsMergesTheNets)
{
    KvDesignConnectivity connectivity;
    connectivity.connectPorts(connectivityTestLoc("a[0]"), connectivityTestSet({ "b[0]" }));
    connectivity.connectPorts(connectivityTestLoc("c[0]"), connectivityTestSet({ "d[0]" }));
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("e[0]")).empty());

    // a keeps b (it is in the set) and joins c's net.
    connectivity.connectPorts(connectivityTestLoc("a[0]"), connectivityTestSet({ "b[0]", "c[0]" }));
    // connectionsOf returns the whole net including the asked port. So after the merge, each of
    // the four ports answers the same four-port set.
    const KvLocationSet all = connectivityTestSet({ "a[0]", "b[0]", "c[0]", "d[0]" });
    for (const char *port : { "a[0]", "b[0]", "c[0]", "d[0]" })
        EXPECT_EQ(connectivity.connectionsOf(connectivityTestLoc(port)), all) << port;
}

TEST(DesignConnectivityTest, EmptySetDissolvesATwoPortNet)
{
    KvDesignConnectivity connectivity;
    connectivity.connectPorts(connectivityTestLoc("p[0]"), connectivityTestSet({ "x[0]" }));
    // Giving p an empty set removes x from p's net. A single remaining port is not kept as a net,
    // so both ports answer empty.
    connectivity.connectPorts(connectivityTestLoc("p[0]"), KvLocationSet());
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("p[0]")).empty());
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("x[0]")).empty());
}

TEST(DesignConnectivityTest, PortsLeftOutOfTheNewSetLeaveThePortsNet)
{
    KvDesignConnectivity connectivity;
    connectivity.connectPorts(connectivityTestLoc("p[0]"), connectivityTestSet({ "x[0]", "y[0]" }));
    // p's new set {z} replaces {x,y}. x and y are not left together as a two-port net of their
    // own: both answer empty.
    connectivity.connectPorts(connectivityTestLoc("p[0]"), connectivityTestSet({ "z[0]" }));

    EXPECT_EQ(connectivity.connectionsOf(connectivityTestLoc("p[0]")),
              connectivityTestSet({ "p[0]", "z[0]" }));
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("x[0]")).empty());
    EXPECT_TRUE(connectivity.connectionsOf(connectivityTestLoc("y[0]")).empty());
}

TEST(DesignConnectivityTest, MuxArmsAreReplacedAndRemovedWhenEmptied)
{
    KvDesignConnectivity connectivity;
    // Reading an arm that was never set does not create it. It returns a reference to an empty
    // set.
    const KvLocationSet &none = connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 0);
    EXPECT_TRUE(none.empty());
    // One shared empty set for every missing arm.
    EXPECT_EQ(&none, &connectivity.muxArmPorts(QStringLiteral("b[0]:n"), 3));

    connectivity.setMuxArmPorts(QStringLiteral("a[0]:m"), 0,
                                connectivityTestSet({ "p[0]", "q[0]" }));
    // A second call on arm 0 replaces its ports rather than adding to them: {p,q} becomes {r}.
    connectivity.setMuxArmPorts(QStringLiteral("a[0]:m"), 0, connectivityTestSet({ "r[0]" }));
    connectivity.setMuxArmPorts(QStringLiteral("a[0]:m"), 1, connectivityTestSet({ "s[0]" }));
    EXPECT_EQ(connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 0),
              connectivityTestSet({ "r[0]" }));
    EXPECT_EQ(connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 1),
              connectivityTestSet({ "s[0]" }));

    // Emptying arm 0 removes only that arm. Arm 1 keeps {s}.
    connectivity.setMuxArmPorts(QStringLiteral("a[0]:m"), 0, KvLocationSet());
    EXPECT_TRUE(connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 0).empty());
    EXPECT_EQ(connectivity.muxArmPorts(QStringLiteral("a[0]:m"), 1),
              connectivityTestSet({ "s[0]" }));
}

// Makes a locked route from switch names and wire names. The wires default to none, and both sets
// are moved into the route.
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
    // Two disjoint nets give two records. The merge below must leave a single record holding all
    // four ports, not two records with overlapping ports.
    EXPECT_EQ(connectivity.nets().size(), 2u);
    connectivity.connectPorts(connectivityTestLoc("a[0]"), connectivityTestSet({ "b[0]", "c[0]" }));
    const auto nets = connectivity.nets();
    ASSERT_EQ(nets.size(), 1u);
    EXPECT_EQ((*nets.begin())->ports, connectivityTestSet({ "a[0]", "b[0]", "c[0]", "d[0]" }));

    // Without personalities a mux has no common ports: only its arms.
    connectivity.setMuxArmPorts(QStringLiteral("m[0]:x"), 1,
                                connectivityTestSet({ "p[0]", "q[0]" }));
    // muxSelections gives one record per mux key. Its arms are keyed by arm index, so arm 1 is
    // found with at(1).
    const auto muxes = connectivity.muxSelections();
    ASSERT_EQ(muxes.size(), 1u);
    const projmgmt::KvDesignFileMuxData &mux = **muxes.begin();
    EXPECT_EQ(mux.key, QStringLiteral("m[0]:x"));
    EXPECT_TRUE(mux.commonPorts.empty());
    ASSERT_EQ(mux.arms.size(), 1u);
    EXPECT_EQ(mux.arms.at(1)->ports, connectivityTestSet({ "p[0]", "q[0]" }));
    // Emptying the only arm drops the whole mux, both from muxSelections and from the underlying
    // netlist's muxes.
    connectivity.setMuxArmPorts(QStringLiteral("m[0]:x"), 1, KvLocationSet());
    EXPECT_TRUE(connectivity.muxSelections().empty());
    EXPECT_TRUE(connectivity.netlist().muxes().empty());

    // No parameter claims a port here.
    EXPECT_TRUE(connectivity.allowedIpOf(QStringLiteral("p[0]")).isEmpty());
}

// Net p-q holds route {s1}, and net r-t holds route {s2} with wire w2. Joining the nets unites
// both sets, so the route found through t[0] alone carries switches s1 and s2 and the name w2.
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

} // namespace
