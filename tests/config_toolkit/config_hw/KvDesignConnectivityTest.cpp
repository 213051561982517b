#include "config_toolkit/config_hw/KvDesignConnectivity.h"

#include <gtest/gtest.h>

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

} // namespace
