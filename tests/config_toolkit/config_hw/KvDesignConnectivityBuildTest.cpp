// Building the indexes from a Netlist section and the queries over them,
// on the small device of KvConnectivityTestWorld.h. Every row checks the
// answer of its query and the whole section afterwards (nets, muxes with
// common ports, arms and locked-route entries, the modified flag); the
// expected texts are worked out by hand from the rules of the connectivity.

#include "KvConnectivityTestWorld.h"

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

using namespace connectivitytest;

namespace {

// One row of the parameterized build suite. Rows are brace-initialized by position as label,
// netlist, act, answer, section. Four of these fields are const char*, so swapping two text fields
// in a row still compiles and only fails at run time.
struct ConnectivityBuildCase
{
    // Also the generated test name, since the name generator returns it. It must be unique among
    // rows and hold only letters, digits and underscores, as gtest requires of parameter names.
    const char *label;
    // The Netlist XML handed to buildFrom. The self-closing "<Netlist/>" stands for an empty
    // section.
    const char *netlist;
    // The query (or setLockedRoute and a query) made after build; its answer.
    QString (*act)(KvDesignConnectivity &);
    // Decoded as UTF-8 and compared whole. Route rows expect "none" where no route exists, while
    // an empty set of connections prints as the empty string.
    const char *answer;
    // Expected dump of the whole section: net lines first, then each mux with its common ports,
    // arms and route entries, ending with "modified" or "unmodified".
    const char *section;
};

// gtest calls PrintTo when it shows a parameter in a failure message. Printing only the label
// avoids a raw byte dump of the struct.
void PrintTo(const ConnectivityBuildCase &c, std::ostream *out) { *out << c.label; }

// Empty fixture: each row builds its own ConnectivityWorld inside the test body, so no state
// carries over between rows.
class ConnectivityBuildTest : public ::testing::TestWithParam<ConnectivityBuildCase>
{
};

TEST_P(ConnectivityBuildTest, IndexesTheSectionAndAnswers)
{
    const ConnectivityBuildCase &row = GetParam();
    ConnectivityWorld world;
    // ASSERT_NO_FATAL_FAILURE ends the row when buildFrom hit a fatal assertion; otherwise act
    // would run on a connectivity that was never built.
    ASSERT_NO_FATAL_FAILURE(world.buildFrom(row.netlist));
    // act runs before the dump is taken, so edits made by setLockedRoute or setMuxArmPorts show up
    // in the section text compared next.
    EXPECT_EQ(row.act(*world.connectivity), QString::fromUtf8(row.answer));
    EXPECT_EQ(connectivityDump(world.netlist), QString::fromUtf8(row.section));
    world.expectIndexesMatchSection();
}

// The smallest net, one src[0] driver and one dst[0] receiver. Its dump lists the ports sorted by
// name, so dst comes before src.
const char *const buildNetOfTwo = R"(<Netlist>
  <Net><Port name="src[0].out[0]"/><Port name="dst[0].in[0]"/></Net>
</Netlist>)";

// Arm 0 lists p[1] before p[0], and the section prints it sorted as [p[0] p[1]]. No LockedRoute is
// given, yet the section holds an empty entry for each common port and arm pair: c[0] and c[1]
// times arms 0 and 1 gives four.
const char *const buildTwoArms = R"(<Netlist>
  <Mux name="m2" location="mx[0]">
    <Arm><Port name="pl[0].p[1]"/><Port name="pl[0].p[0]"/></Arm>
    <Arm><Port name="pl[0].p[2]"/></Arm>
  </Mux>
</Netlist>)";

// Shared by both rows over buildTwoArms. Mux m2 at mx[0] gets the common ports c[0] and c[1] even
// though the netlist never names them.
const char *const buildTwoArmsSection = "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
                                        " arm 0 [pl[0].p[0] pl[0].p[1]]\n"
                                        " arm 1 [pl[0].p[2]]\n"
                                        " route mx[0].c[0] 0 w[] s[] g[]\n"
                                        " route mx[0].c[0] 1 w[] s[] g[]\n"
                                        " route mx[0].c[1] 0 w[] s[] g[]\n"
                                        " route mx[0].c[1] 1 w[] s[] g[]\n"
                                        "unmodified";

// The net {p[0], p[3]} holds the arm port p[0].
const char *const buildNetWithArmPort = R"(<Netlist>
  <Net><Port name="pl[0].p[0]"/><Port name="pl[0].p[3]"/></Net>
  <Net><Port name="src[0].out[0]"/><Port name="dst[0].in[0]"/></Net>
  <Mux name="m1" location="mx[0]"><Arm><Port name="pl[0].p[0]"/></Arm></Mux>
</Netlist>)";

// The arm's route kept without a common port ({s1}) and its entry for c[0].
const char *const buildGenericRoute = R"(<Netlist>
  <Mux name="m2" location="mx[0]">
    <Arm>
      <Port name="pl[0].p[0]"/>
      <LockedRoute><Switch name="s1"/></LockedRoute>
      <LockedRoute common="mx[0].c[0]"><Switch name="s2"/></LockedRoute>
    </Arm>
  </Mux>
</Netlist>)";

// Both routes have a dynamic switch group "g"; the generic one comes first.
const char *const buildGroups = R"(<Netlist>
  <Mux name="m2" location="mx[0]">
    <Arm>
      <Port name="pl[0].p[0]"/>
      <LockedRoute>
        <Switch name="s1"/>
        <DynamicSwitchGroup alias="g"><DynamicSwitch name="d1" alias="a"/></DynamicSwitchGroup>
      </LockedRoute>
      <LockedRoute common="mx[0].c[0]">
        <Switch name="s2"/>
        <DynamicSwitchGroup alias="g"><DynamicSwitch name="d2" alias="b"/></DynamicSwitchGroup>
        <DynamicSwitchGroup alias="h"><DynamicSwitch name="d3" alias="c"/></DynamicSwitchGroup>
      </LockedRoute>
    </Arm>
  </Mux>
</Netlist>)";

// A locked net; mux m1 (one common port, c[2]) and m2 (two, c[0] and c[1]),
// each with a locked arm 0.
const char *const buildRoutes = R"(<Netlist>
  <Net>
    <Port name="src[0].out[0]"/><Port name="dst[0].in[0]"/>
    <LockedRoute><Switch name="sn"/></LockedRoute>
  </Net>
  <Mux name="m1" location="mx[0]">
    <Arm>
      <Port name="pl[0].p[4]"/>
      <LockedRoute common="mx[0].c[2]"><Switch name="s9"/></LockedRoute>
    </Arm>
  </Mux>
  <Mux name="m2" location="mx[0]">
    <Arm>
      <Port name="pl[0].p[0]"/>
      <LockedRoute common="mx[0].c[0]"><Switch name="sa"/></LockedRoute>
      <LockedRoute common="mx[0].c[1]"><Switch name="sb"/></LockedRoute>
    </Arm>
  </Mux>
</Netlist>)";

// Expected dump for every buildRoutes row whose act only queries. The net's route is printed on
// the net line, and each mux entry as "route <common> <arm> w[...] s[...] g[...]". m1 has one
// entry (c[2], arm 0) and m2 has two.
const char *const buildRoutesSection = "net dst[0].in[0] src[0].out[0] route w[] s[sn] g[]\n"
                                       "mux mx[0]:m1 common[mx[0].c[2]]\n"
                                       " arm 0 [pl[0].p[4]]\n"
                                       " route mx[0].c[2] 0 w[] s[s9] g[]\n"
                                       "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
                                       " arm 0 [pl[0].p[0]]\n"
                                       " route mx[0].c[0] 0 w[] s[sa] g[]\n"
                                       " route mx[0].c[1] 0 w[] s[sb] g[]\n"
                                       "unmodified";

// Turns terminal names into a location set, asks for the locked route they share and prints it, so
// each route row is a single call.
QString buildRouteOf(KvDesignConnectivity &c, std::initializer_list<const char *> terminals)
{
    return connectivityText(c.lockedRouteFor(connectivityLocs(terminals)));
}

// The last argument names each instantiated test after its row's label. "Rows" is the
// instantiation prefix.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConnectivityBuildTest,
    ::testing::Values(
        ConnectivityBuildCase {
            "NetPortGivesItsNetItselfIncluded", buildNetOfTwo,
            [](KvDesignConnectivity &c) {
                // Asked from one net port, the answer is the whole net, including the asked port.
                return connectivityText(c.connectionsOf(connectivityLoc("dst[0].in[0]")));
            },
            "dst[0].in[0] src[0].out[0]", "net dst[0].in[0] src[0].out[0]\nunmodified" },
        ConnectivityBuildCase { "CommonPortGivesTheLowestArmOnly", buildTwoArms,
                                [](KvDesignConnectivity &c) {
                                    // Asked from common port c[0] of a two-arm mux, the answer
                                    // holds only arm 0's ports; arm 1's p[2] is left out.
                                    return connectivityText(
                                        c.connectionsOf(connectivityLoc("mx[0].c[0]")));
                                },
                                "pl[0].p[0] pl[0].p[1]", buildTwoArmsSection },
        ConnectivityBuildCase { "ArmPortGivesTheCommonPortsAndItsArm", buildTwoArms,
                                [](KvDesignConnectivity &c) {
                                    // Asked from an arm port, the answer is both common ports plus
                                    // that arm's own ports, without the ports of the other arm.
                                    return connectivityText(
                                        c.connectionsOf(connectivityLoc("pl[0].p[2]")));
                                },
                                "mx[0].c[0] mx[0].c[1] pl[0].p[2]", buildTwoArmsSection },
        // Dropped from the index and the section, without marking it.
        ConnectivityBuildCase { "NetHoldingAnArmPortIsDropped", buildNetWithArmPort,
                                [](KvDesignConnectivity &c) {
                                    // p[3] shared a net with the arm port p[0]. After build that
                                    // net is gone, so p[3] has no connections. Mux m1 still gets
                                    // its single common port c[2] with an empty entry.
                                    return connectivityText(
                                        c.connectionsOf(connectivityLoc("pl[0].p[3]")));
                                },
                                "",
                                "net dst[0].in[0] src[0].out[0]\n"
                                "mux mx[0]:m1 common[mx[0].c[2]]\n"
                                " arm 0 [pl[0].p[0]]\n"
                                " route mx[0].c[2] 0 w[] s[] g[]\n"
                                "unmodified" },
        ConnectivityBuildCase { "GenericRouteMergesIntoEveryCommonPortsEntry", buildGenericRoute,
                                [](KvDesignConnectivity &c) {
                                    // c[1] gets only the generic route s1. c[0]'s entry is the
                                    // generic s1 merged with its own s2, which prints as s[s1,s2].
                                    return buildRouteOf(c, { "mx[0].c[1]", "pl[0].p[0]" });
                                },
                                "w[] s[s1] g[]",
                                "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
                                " arm 0 [pl[0].p[0]]\n"
                                " route mx[0].c[0] 0 w[] s[s1,s2] g[]\n"
                                " route mx[0].c[1] 0 w[] s[s1] g[]\n"
                                "unmodified" },
        ConnectivityBuildCase { "DynamicGroupOfTheFirstRouteWins", buildGroups,
                                [](KvDesignConnectivity &c) {
                                    // Group g is in both routes. c[0]'s entry keeps d1=a from the
                                    // generic route and drops d2=b, and adds h, which only c[0]'s
                                    // route has. c[1] gets g{d1=a} alone.
                                    return buildRouteOf(c, { "mx[0].c[0]", "pl[0].p[0]" });
                                },
                                "w[] s[s1,s2] g[g{d1=a},h{d3=c}]",
                                "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
                                " arm 0 [pl[0].p[0]]\n"
                                " route mx[0].c[0] 0 w[] s[s1,s2] g[g{d1=a},h{d3=c}]\n"
                                " route mx[0].c[1] 0 w[] s[s1] g[g{d1=a}]\n"
                                "unmodified" },
        ConnectivityBuildCase {
            "MissingMuxAndMissingArmShareOneEmptySet", buildGenericRoute,
            [](KvDesignConnectivity &c) {
                // Two different misses: no mux is named nosuch[0]:x, and m2 has arm 0 but no arm
                // 5.
                const KvLocationSet &noMux = c.muxArmPorts(QStringLiteral("nosuch[0]:x"), 0);
                const KvLocationSet &noArm = c.muxArmPorts(QStringLiteral("mx[0]:m2"), 5);
                // Packs three facts into one answer. The address comparison shows that both misses
                // return a reference to the same empty set rather than to separate objects. It
                // also gives the size of that set (0) and arm 0's real ports.
                return QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(&noMux == &noArm ? "same" : "different"))
                    .arg(noMux.size())
                    .arg(connectivityText(c.muxArmPorts(QStringLiteral("mx[0]:m2"), 0)));
            },
            "same 0 pl[0].p[0]",
            "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
            " arm 0 [pl[0].p[0]]\n"
            " route mx[0].c[0] 0 w[] s[s1,s2] g[]\n"
            " route mx[0].c[1] 0 w[] s[s1] g[]\n"
            "unmodified" },
        ConnectivityBuildCase { "RouteOfACommonPortAndAnArmOfATwoCommonMux", buildRoutes,
                                [](KvDesignConnectivity &c) {
                                    // With c[1] and the arm port both named, the answer is c[1]'s
                                    // entry for arm 0 (sb), not c[0]'s (sa).
                                    return buildRouteOf(c, { "mx[0].c[1]", "pl[0].p[0]" });
                                },
                                "w[] s[sb] g[]", buildRoutesSection },
        // The arm names no common port: no route, though dst[0].in[0] is in
        // a locked net.
        ConnectivityBuildCase { "ArmAloneOfATwoCommonMuxHasNoRoute", buildRoutes,
                                [](KvDesignConnectivity &c) {
                                    return buildRouteOf(c, { "dst[0].in[0]", "pl[0].p[0]" });
                                },
                                "none", buildRoutesSection },
        ConnectivityBuildCase {
            "ArmAloneOfASingleCommonMuxTakesThatPort", buildRoutes,
            [](KvDesignConnectivity &c) { return buildRouteOf(c, { "pl[0].p[4]" }); },
            "w[] s[s9] g[]", buildRoutesSection },
        // A common port without an arm: no route either.
        ConnectivityBuildCase { "CommonPortBesideANetHasNoRoute", buildRoutes,
                                [](KvDesignConnectivity &c) {
                                    return buildRouteOf(c, { "mx[0].c[0]", "src[0].out[0]" });
                                },
                                "none", buildRoutesSection },
        ConnectivityBuildCase { "FirstTerminalInANetGivesTheNetsRoute", buildRoutes,
                                [](KvDesignConnectivity &c) {
                                    // p[9] belongs to no net or arm. The lookup still finds
                                    // src[0].out[0]'s net and returns its route sn, so an
                                    // unconnected terminal placed first does not block the match.
                                    return buildRouteOf(c, { "pl[0].p[9]", "src[0].out[0]" });
                                },
                                "w[] s[sn] g[]", buildRoutesSection },
        ConnectivityBuildCase { "UnconnectedTerminalsHaveNoRoute", buildRoutes,
                                [](KvDesignConnectivity &c) {
                                    // Neither p[8] nor p[9] is in any net or arm, so no route is
                                    // found.
                                    return buildRouteOf(c, { "pl[0].p[8]", "pl[0].p[9]" });
                                },
                                "none", buildRoutesSection },
        ConnectivityBuildCase { "SetLockedRouteOnUnconnectedTerminalsIsDiscarded", buildRoutes,
                                [](KvDesignConnectivity &c) {
                                    // Both setLockedRoute calls are discarded: the section still
                                    // equals buildRoutesSection, including "unmodified".
                                    c.setLockedRoute(
                                        connectivityLocs({ "pl[0].p[8]", "pl[0].p[9]" }),
                                        connectivityRoute({ "w1" }, { "x" }));
                                    // An arm without its common port: discarded too.
                                    c.setLockedRoute(connectivityLocs({ "pl[0].p[0]" }),
                                                     connectivityRoute({ "w1" }, { "x" }));
                                    return buildRouteOf(c, { "pl[0].p[8]", "pl[0].p[9]" });
                                },
                                "none", buildRoutesSection },
        ConnectivityBuildCase { "SetLockedRouteReplacesTheArmsEntry", buildRoutes,
                                [](KvDesignConnectivity &c) {
                                    // Only m2's c[0] entry for arm 0 is replaced. c[1]'s sb entry
                                    // stays, and the section turns "modified".
                                    c.setLockedRoute(
                                        connectivityLocs({ "mx[0].c[0]", "pl[0].p[0]" }),
                                        connectivityRoute({ "w1" }, { "x" }));
                                    return buildRouteOf(c, { "mx[0].c[0]", "pl[0].p[0]" });
                                },
                                "w[w1] s[x] g[]",
                                "net dst[0].in[0] src[0].out[0] route w[] s[sn] g[]\n"
                                "mux mx[0]:m1 common[mx[0].c[2]]\n"
                                " arm 0 [pl[0].p[4]]\n"
                                " route mx[0].c[2] 0 w[] s[s9] g[]\n"
                                "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
                                " arm 0 [pl[0].p[0]]\n"
                                " route mx[0].c[0] 0 w[w1] s[x] g[]\n"
                                " route mx[0].c[1] 0 w[] s[sb] g[]\n"
                                "modified" },
        ConnectivityBuildCase { "SetLockedRouteReplacesTheNetsRoute", buildRoutes,
                                [](KvDesignConnectivity &c) {
                                    // The terminals are an unconnected p[9] and one port of the
                                    // locked net. The new route w2/y replaces sn on that net.
                                    c.setLockedRoute(
                                        connectivityLocs({ "pl[0].p[9]", "src[0].out[0]" }),
                                        connectivityRoute({ "w2" }, { "y" }));
                                    // Read back through the other net port, dst[0].in[0]. This
                                    // shows the route now belongs to the net, not to the terminals
                                    // given to setLockedRoute.
                                    return buildRouteOf(c, { "dst[0].in[0]" });
                                },
                                "w[w2] s[y] g[]",
                                "net dst[0].in[0] src[0].out[0] route w[w2] s[y] g[]\n"
                                "mux mx[0]:m1 common[mx[0].c[2]]\n"
                                " arm 0 [pl[0].p[4]]\n"
                                " route mx[0].c[2] 0 w[] s[s9] g[]\n"
                                "mux mx[0]:m2 common[mx[0].c[0] mx[0].c[1]]\n"
                                " arm 0 [pl[0].p[0]]\n"
                                " route mx[0].c[0] 0 w[] s[sa] g[]\n"
                                " route mx[0].c[1] 0 w[] s[sb] g[]\n"
                                "modified" },
        // The name has no location part, so the new mux has no common ports.
        ConnectivityBuildCase {
            "MuxNameWithoutColonHasNoCommonPorts", "<Netlist/>",
            [](KvDesignConnectivity &c) {
                // The name has no colon, so the mux is created with an empty common list, printed
                // as "common[]".
                c.setMuxArmPorts(QStringLiteral("mx[0]"), 0, connectivityLocs({ "pl[0].p[5]" }));
                // With no common ports to add, the arm port's connections are just itself.
                return connectivityText(c.connectionsOf(connectivityLoc("pl[0].p[5]")));
            },
            "pl[0].p[5]",
            "mux mx[0] common[]\n"
            " arm 0 [pl[0].p[5]]\n"
            "modified" }),
    [](const ::testing::TestParamInfo<ConnectivityBuildCase> &info) { return info.param.label; });

// The parameters that claim ports: signals by their location, muxes by their
// common ports; allowedIpOf reads the claiming parameter's template. Edits
// leave the claims as build made them.
TEST(ConnectivityBuildClaimTest, PortsAreClaimedByTheirPersonalitysParameters)
{
    ConnectivityWorld world;
    ASSERT_NO_FATAL_FAILURE(world.buildFrom(buildRoutes));
    KvDesignConnectivity &c = *world.connectivity;
    // Signal ports are claimed by parameters whose ids are out[0] and in[0], matching the port
    // part of each location.
    EXPECT_EQ(c.paramIdOf(connectivityLoc("src[0].out[0]")), QStringLiteral("out[0]"));
    EXPECT_EQ(c.paramIdOf(connectivityLoc("dst[0].in[0]")), QStringLiteral("in[0]"));
    // Common ports are claimed by the mux's name part: c[1] by m2, c[2] by m1.
    EXPECT_EQ(c.paramIdOf(connectivityLoc("mx[0].c[1]")), QStringLiteral("m2"));
    EXPECT_EQ(c.paramIdOf(connectivityLoc("mx[0].c[2]")), QStringLiteral("m1"));
    // No parameter claims arm port p[0], so paramIdOf returns an empty string.
    EXPECT_EQ(c.paramIdOf(connectivityLoc("pl[0].p[0]")), QString());
    // allowedIpOf takes the location as text and returns the claiming parameter's template value,
    // "^bus" here.
    EXPECT_EQ(c.allowedIpOf(QStringLiteral("src[0].out[0]")), QStringLiteral("^bus"));
    EXPECT_EQ(c.allowedIpOf(QStringLiteral("mx[0].c[0]")), QStringLiteral("^amux"));
    // c[2] is claimed by m1 yet has no allowed IP, so a claim alone does not give one.
    EXPECT_EQ(c.allowedIpOf(QStringLiteral("mx[0].c[2]")), QString());
    EXPECT_EQ(c.allowedIpOf(QStringLiteral("pl[0].p[4]")), QString());
    // Text that does not parse as a location gives an empty result here, and no exception.
    EXPECT_EQ(c.allowedIpOf(QStringLiteral("not a location")), QString());

    // After build, connectPorts adds a new net for out[1] and in[1], and the query shows it at
    // once.
    c.connectPorts(connectivityLoc("src[0].out[1]"), connectivityLocs({ "dst[0].in[1]" }));
    EXPECT_EQ(c.connectionsOf(connectivityLoc("src[0].out[1]")),
              connectivityLocs({ "dst[0].in[1]", "src[0].out[1]" }));
    // The newly connected port remains unclaimed: only build assigns claims.
    EXPECT_EQ(c.paramIdOf(connectivityLoc("src[0].out[1]")), QString());
}

// A personality whose signal does not resolve ends build with its message;
// a mux whose location part is malformed throws the parse exception.
TEST(ConnectivityBuildClaimTest, UnresolvableSignalAndMalformedMuxLocationThrow)
{
    ConnectivityWorld world;
    // A template holding one signal parameter, set up so that its signal cannot resolve during
    // build.
    personalities::KvPersonalityTemplateData broken(QStringLiteral("bad"), QStringLiteral("Bad"),
                                                    QStringLiteral("bad"), KvVersion(1, 0, -1, -1));
    broken.addParamTemplate(std::make_unique<parameters::KvParamTemplateSignal>(
        QStringLiteral("no port"), QStringLiteral("x"), QString(), QString(),
        QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("true"), QString(),
        QStringLiteral("false"), false, false));
    // Placed at pl[0], so the ports of the Net below belong to this personality's instance.
    personalities::KvPersonality personality(broken, connectivityLoc("pl[0]"));
    // The personality is attached and registered as placed before buildFrom runs, so build sees
    // it.
    world.instantiator.attachDesignContext(personality);
    world.evaluator.placed.insert(QStringLiteral("pl[0]"), &personality);
    // Build ends by throwing std::runtime_error for the unresolved signal. EXPECT_THROW is used
    // because buildFrom is expected to throw rather than to fail an assertion.
    EXPECT_THROW(world.buildFrom(R"(<Netlist>
      <Net><Port name="pl[0].p[0]"/><Port name="pl[0].p[1]"/></Net></Netlist>)"),
                 std::runtime_error);

    // A second, fresh world, because the first was left mid-build by the exception.
    ConnectivityWorld other;
    // The location text "x[" is cut short. Parsing the mux location throws
    // KvFitChipLocationParseException, not the runtime_error of the signal case.
    EXPECT_THROW(other.buildFrom(R"(<Netlist>
      <Mux name="m" location="x["><Arm><Port name="pl[0].p[0]"/></Arm></Mux></Netlist>)"),
                 fitlib::KvFitChipLocationParseException);
}

} // namespace
