// The connection edits on the small device of KvConnectivityTestWorld.h:
// each row builds from a Netlist section, makes one edit and checks the
// answer of a query and the whole section afterwards. src[0] ports drive,
// dst[0] ports receive; pl[0] has no personality, so its ports never make a
// group that can still form a net. Expected texts are worked out by hand.

#include "KvConnectivityTestWorld.h"

#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <ostream>

using namespace connectivitytest;

namespace {

struct ConnectivityEditCase
{
    const char *label;
    const char *netlist;
    QString (*edit)(KvDesignConnectivity &);
    const char *answer;
    const char *section;
};

void PrintTo(const ConnectivityEditCase &c, std::ostream *out) { *out << c.label; }

class ConnectivityEditTest : public ::testing::TestWithParam<ConnectivityEditCase>
{
};

TEST_P(ConnectivityEditTest, EditsTheSectionsRecords)
{
    const ConnectivityEditCase &row = GetParam();
    ConnectivityWorld world;
    ASSERT_NO_FATAL_FAILURE(world.buildFrom(row.netlist));
    ASSERT_FALSE(world.netlist.isModified());
    EXPECT_EQ(row.edit(*world.connectivity), QString::fromUtf8(row.answer));
    EXPECT_EQ(connectivityDump(world.netlist), QString::fromUtf8(row.section));
    world.expectIndexesMatchSection();
}

const char *const editArmOfTwo = R"(<Netlist>
  <Mux name="m2" location="mx[0]"><Arm><Port name="pl[0].p[0]"/><Port name="pl[0].p[1]"/></Arm></Mux>
</Netlist>)";

INSTANTIATE_TEST_SUITE_P(
    Rows, ConnectivityEditTest,
    ::testing::Values(
        // P = p[0] moves to Z = p[1]; X, Y (a driver and a receiver) re-form
        // a net of their own, and the old net loses its route.
        ConnectivityEditCase {
            "LeftPortsWithDriverAndReceiverFormANewNet", R"(<Netlist>
  <Net>
    <Port name="pl[0].p[0]"/><Port name="src[0].out[0]"/><Port name="dst[0].in[0]"/>
    <LockedRoute><Switch name="s1"/></LockedRoute>
  </Net></Netlist>)",
            [](KvDesignConnectivity &c) {
                c.connectPorts(connectivityLoc("pl[0].p[0]"), connectivityLocs({ "pl[0].p[1]" }));
                return connectivityText(c.connectionsOf(connectivityLoc("pl[0].p[0]")));
            },
            "pl[0].p[0] pl[0].p[1]",
            "net dst[0].in[0] src[0].out[0]\n"
            "net pl[0].p[0] pl[0].p[1]\n"
            "modified" },
        // Two drivers: X and Y end unconnected; the old net keeps its route.
        ConnectivityEditCase {
            "LeftPortsWithoutAReceiverFallApart", R"(<Netlist>
  <Net>
    <Port name="pl[0].p[0]"/><Port name="src[0].out[0]"/><Port name="src[0].out[1]"/>
    <LockedRoute><Switch name="s1"/></LockedRoute>
  </Net></Netlist>)",
            [](KvDesignConnectivity &c) {
                c.connectPorts(connectivityLoc("pl[0].p[0]"), connectivityLocs({ "pl[0].p[1]" }));
                return connectivityText(c.connectionsOf(connectivityLoc("src[0].out[0]")));
            },
            "",
            "net pl[0].p[0] pl[0].p[1] route w[] s[s1] g[]\n"
            "modified" },
        ConnectivityEditCase { "EmptySetDissolvesATwoPortNet", R"(<Netlist>
  <Net><Port name="pl[0].p[0]"/><Port name="pl[0].p[1]"/></Net></Netlist>)",
                               [](KvDesignConnectivity &c) {
                                   c.connectPorts(connectivityLoc("pl[0].p[0]"), KvLocationSet());
                                   return connectivityText(
                                       c.connectionsOf(connectivityLoc("pl[0].p[1]")));
                               },
                               "", "modified" },
        // The arm port leaves its arm for the new net; the mux keeps its
        // other arm port and stays.
        ConnectivityEditCase {
            "ArmPortJoinsAPlainPortInANewNet", editArmOfTwo,
            [](KvDesignConnectivity &c) {
                c.connectPorts(connectivityLoc("pl[0].p[0]"), connectivityLocs({ "pl[0].p[2]" }));
                return connectivityText(c.connectionsOf(connectivityLoc("pl[0].p[0]")));
            },
            "pl[0].p[0] pl[0].p[2]",
            "net pl[0].p[0] pl[0].p[2]\n"
            "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
            " arm 0 [pl[0].p[1]]\n"
            " route mx[0].c[0] 0 w[] s[] g[]\n"
            " route mx[0].c[1] 0 w[] s[] g[]\n"
            "modified" },
        ConnectivityEditCase {
            "CommonPortKeepsOnlyTheNamedArmPort", editArmOfTwo,
            [](KvDesignConnectivity &c) {
                c.connectPorts(connectivityLoc("mx[0].c[0]"), connectivityLocs({ "pl[0].p[0]" }));
                return connectivityText(c.connectionsOf(connectivityLoc("pl[0].p[1]")));
            },
            "",
            "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
            " arm 0 [pl[0].p[0]]\n"
            " route mx[0].c[0] 0 w[] s[] g[]\n"
            " route mx[0].c[1] 0 w[] s[] g[]\n"
            "modified" },
        // P's net takes Q's: the wires and switches join, group g keeps P's
        // switch; A = p[1] leaves; Q's record stays without ports.
        ConnectivityEditCase {
            "MergedNetsKeepTheFirstNetsGroup", R"(<Netlist>
  <Net>
    <Port name="pl[0].p[0]"/><Port name="pl[0].p[1]"/>
    <LockedRoute>
      <Switch name="s1"/>
      <DynamicSwitchGroup alias="g"><DynamicSwitch name="s1" alias="x"/></DynamicSwitchGroup>
    </LockedRoute>
  </Net>
  <Net><Port name="pl[0].p[2]"/><Port name="pl[0].p[3]"/></Net></Netlist>)",
            [](KvDesignConnectivity &c) {
                auto second = connectivityRoute({ "w2" }, { "s2" });
                second->dynamicSwitchGroups[QStringLiteral("g")][QStringLiteral("s2")] =
                    QStringLiteral("y");
                c.setLockedRoute(connectivityLocs({ "pl[0].p[2]" }), std::move(second));
                c.connectPorts(connectivityLoc("pl[0].p[0]"), connectivityLocs({ "pl[0].p[2]" }));
                return connectivityText(c.connectionsOf(connectivityLoc("pl[0].p[1]")));
            },
            "",
            "net - route w[w2] s[s2] g[g{s2=y}]\n"
            "net pl[0].p[0] pl[0].p[2] pl[0].p[3] route w[w2] s[s1,s2] "
            "g[g{s1=x}]\n"
            "modified" },
        // The mux's last arm goes with its entries, the mux with it; the
        // driver and the receiver it held form a net.
        ConnectivityEditCase { "EmptyingTheLastArmRemovesTheMux", R"(<Netlist>
  <Mux name="m2" location="mx[0]">
    <Arm>
      <Port name="src[0].out[0]"/><Port name="dst[0].in[0]"/>
      <LockedRoute common="mx[0].c[0]"><Switch name="sa"/></LockedRoute>
    </Arm>
  </Mux></Netlist>)",
                               [](KvDesignConnectivity &c) {
                                   c.setMuxArmPorts(QStringLiteral("mx[0]:m2"), 0, KvLocationSet());
                                   return connectivityText(
                                       c.connectionsOf(connectivityLoc("mx[0].c[0]")));
                               },
                               "",
                               "net dst[0].in[0] src[0].out[0]\n"
                               "modified" },
        ConnectivityEditCase { "EmptyingAnotherArmKeepsTheMux", R"(<Netlist>
  <Mux name="m2" location="mx[0]">
    <Arm><Port name="pl[0].p[0]"/></Arm>
    <Arm>
      <Port name="src[0].out[0]"/><Port name="dst[0].in[0]"/>
      <LockedRoute common="mx[0].c[0]"><Switch name="sa"/></LockedRoute>
    </Arm>
  </Mux></Netlist>)",
                               [](KvDesignConnectivity &c) {
                                   c.setMuxArmPorts(QStringLiteral("mx[0]:m2"), 1, KvLocationSet());
                                   return connectivityText(
                                       c.muxArmPorts(QStringLiteral("mx[0]:m2"), 1));
                               },
                               "",
                               "net dst[0].in[0] src[0].out[0]\n"
                               "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
                               " arm 0 [pl[0].p[0]]\n"
                               " route mx[0].c[0] 0 w[] s[] g[]\n"
                               " route mx[0].c[1] 0 w[] s[] g[]\n"
                               "modified" },
        ConnectivityEditCase {
            "ArmLeavesOutTheMuxsCommonPort", R"(<Netlist>
  <Mux name="m2" location="mx[0]"><Arm><Port name="pl[0].p[0]"/></Arm></Mux></Netlist>)",
            [](KvDesignConnectivity &c) {
                c.setMuxArmPorts(QStringLiteral("mx[0]:m2"), 1,
                                 connectivityLocs({ "mx[0].c[0]", "pl[0].p[1]" }));
                return connectivityText(c.muxArmPorts(QStringLiteral("mx[0]:m2"), 1));
            },
            "pl[0].p[1]",
            "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
            " arm 0 [pl[0].p[0]]\n"
            " arm 1 [pl[0].p[1]]\n"
            " route mx[0].c[0] 0 w[] s[] g[]\n"
            " route mx[0].c[1] 0 w[] s[] g[]\n"
            "modified" },
        // Arm 1 is read without ports. The net's ports but the common port
        // join it, its route goes to both of the arm's entries, and the net
        // record stays without ports.
        ConnectivityEditCase {
            "EmptyArmTakesANetAndItsRoute", R"(<Netlist>
  <Net>
    <Port name="pl[0].p[2]"/><Port name="pl[0].p[3]"/><Port name="mx[0].c[1]"/>
    <LockedRoute><Switch name="s5"/></LockedRoute>
  </Net>
  <Mux name="m2" location="mx[0]"><Arm><Port name="pl[0].p[0]"/></Arm><Arm/></Mux></Netlist>)",
            [](KvDesignConnectivity &c) {
                c.setMuxArmPorts(QStringLiteral("mx[0]:m2"), 1, connectivityLocs({ "pl[0].p[2]" }));
                return connectivityText(c.muxArmPorts(QStringLiteral("mx[0]:m2"), 1));
            },
            "pl[0].p[2] pl[0].p[3]",
            "net - route w[] s[s5] g[]\n"
            "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
            " arm 0 [pl[0].p[0]]\n"
            " arm 1 [pl[0].p[2] pl[0].p[3]]\n"
            " route mx[0].c[0] 0 w[] s[] g[]\n"
            " route mx[0].c[0] 1 w[] s[s5] g[]\n"
            " route mx[0].c[1] 0 w[] s[] g[]\n"
            " route mx[0].c[1] 1 w[] s[s5] g[]\n"
            "modified" },
        // A net port connected to an arm port: the net moves into the arm
        // (its route into the arm's entry); the port left behind leaves.
        ConnectivityEditCase {
            "NetPortConnectedToAnArmPortMovesTheNetIntoTheArm", R"(<Netlist>
  <Net>
    <Port name="pl[0].p[6]"/><Port name="pl[0].p[7]"/>
    <LockedRoute><Switch name="s7"/></LockedRoute>
  </Net>
  <Mux name="m1" location="mx[0]"><Arm><Port name="pl[0].p[4]"/></Arm></Mux></Netlist>)",
            [](KvDesignConnectivity &c) {
                c.connectPorts(connectivityLoc("pl[0].p[6]"), connectivityLocs({ "pl[0].p[4]" }));
                return connectivityText(c.muxArmPorts(QStringLiteral("mx[0]:m1"), 0));
            },
            "pl[0].p[4] pl[0].p[6]",
            "net - route w[] s[s7] g[]\n"
            "mux mx[0]:m1 common[mx[0].c[2]]\n"
            " arm 0 [pl[0].p[4] pl[0].p[6]]\n"
            " route mx[0].c[2] 0 w[] s[s7] g[]\n"
            "modified" },
        // A new mux takes its common ports from its parameter.
        ConnectivityEditCase {
            "NewMuxGetsItsParametersCommonPorts", "<Netlist/>",
            [](KvDesignConnectivity &c) {
                c.setMuxArmPorts(QStringLiteral("mx[0]:m1"), 2, connectivityLocs({ "pl[0].p[8]" }));
                return connectivityText(c.connectionsOf(connectivityLoc("mx[0].c[2]")));
            },
            "pl[0].p[8]",
            "mux mx[0]:m1 common[mx[0].c[2]]\n"
            " arm 2 [pl[0].p[8]]\n"
            "modified" }),
    [](const ::testing::TestParamInfo<ConnectivityEditCase> &info) { return info.param.label; });

// The section orders nets by their ports. Edits that grow, shrink, merge and
// dissolve nets the section holds go through taking each record out and
// putting it back: the order holds, every record is found again, and the
// save writes what the edits left (under the address sanitizer in CI).
TEST(ConnectivityEditMendTest, HeldNetsChangeOnlyOutsideTheSection)
{
    ConnectivityWorld world;
    ASSERT_NO_FATAL_FAILURE(world.buildFrom(R"(<Netlist>
  <Net><Port name="pl[0].p[0]"/><Port name="pl[0].p[1]"/></Net>
  <Net><Port name="pl[0].p[2]"/><Port name="pl[0].p[3]"/></Net>
  <Net><Port name="pl[0].p[4]"/><Port name="pl[0].p[5]"/></Net></Netlist>)"));
    KvDesignConnectivity &c = *world.connectivity;
    // {p[0], p[1]} grows by p[6]; {p[4], p[5]} takes p[7] and loses p[5].
    c.connectPorts(connectivityLoc("pl[0].p[0]"), connectivityLocs({ "pl[0].p[1]", "pl[0].p[6]" }));
    c.connectPorts(connectivityLoc("pl[0].p[4]"), connectivityLocs({ "pl[0].p[7]" }));
    world.expectIndexesMatchSection();
    // Dissolves {p[2], p[3]}: found by the section although others moved.
    c.connectPorts(connectivityLoc("pl[0].p[2]"), KvLocationSet());
    // {p[4], p[7]} takes {p[0], p[1], p[6]}, whose record stays empty.
    c.connectPorts(connectivityLoc("pl[0].p[7]"), connectivityLocs({ "pl[0].p[0]", "pl[0].p[4]" }));
    world.expectIndexesMatchSection();
    EXPECT_EQ(connectivityDump(world.netlist),
              QStringLiteral("net -\n"
                             "net pl[0].p[0] pl[0].p[1] pl[0].p[4] pl[0].p[6] pl[0].p[7]\n"
                             "modified"));

    QString written;
    QXmlStreamWriter writer(&written);
    world.netlist.writeXml(writer);
    EXPECT_EQ(written,
              QStringLiteral("<Netlist><Net><Port name=\"pl[0].p[0]\"/>"
                             "<Port name=\"pl[0].p[1]\"/><Port name=\"pl[0].p[4]\"/>"
                             "<Port name=\"pl[0].p[6]\"/><Port name=\"pl[0].p[7]\"/>"
                             "</Net></Netlist>"));
    EXPECT_FALSE(world.netlist.isModified());

    // Every record the section holds can be taken out by itself.
    std::vector<const orvo::config_toolkit::projmgmt::KvDesignFileNetData *> held;
    for (const auto &net : world.netlist.nets())
        held.push_back(net.get());
    for (const auto *net : held)
        EXPECT_NE(world.netlist.takeNet(net), nullptr);
    EXPECT_TRUE(world.netlist.nets().empty());
}

} // namespace
