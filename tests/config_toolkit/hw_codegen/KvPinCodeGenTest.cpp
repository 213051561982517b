// Pin defines: fixed pin functions and pins reached through the digital
// interconnect.
#include "KvConnectivityTestChip.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/hw_codegen/KvConnectivityGenException.h"
#include "config_toolkit/hw_codegen/KvPinCodeGen.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvConnectivityGenException;
using config_hw::codegen::KvPinCodeGen;
using kvtest::ConnectivityTestChip;
using kvtest::ConnRoutes;

namespace {

// Function type numbers the cases pass to pinPort: the Names test expects padFunctionName(5) to be
// PELRA, and a pad of type 1 is expected to get the _ANALOG suffix.
constexpr int pinTestAnalog = 1;
constexpr int pinTestPelra = 5;

// Interconnect ports of wox[0]: port_if[n] and port_oe[n]; each net runs
// from src[n] through a wire to the given ports and on to its sink.
struct PinFixture
{
    // Looks up wox[0].port_if[n] and files it in the interface table with the given port and pin
    // numbers; a route through it is expected to yield the value P<port>_<pin>_WOX_GPIO.
    const kvtest::ConnPort *portIf(int n, int port, int pin)
    {
        const auto *p = chip.port(QStringLiteral("wox[0]"), QStringLiteral("port_if"), n);
        lookups.pinInterfaceBits[p] = { port, pin };
        return p;
    }
    // Like portIf, but for wox[0].port_oe[n] and the output-enable table, whose expected value
    // form is P<port>_<pin>_GPIO_WOX.
    const kvtest::ConnPort *portOe(int n, int port, int pin)
    {
        const auto *p = chip.port(QStringLiteral("wox[0]"), QStringLiteral("port_oe"), n);
        lookups.pinOutputEnableBits[p] = { port, pin };
        return p;
    }
    // Files the pad port at location in the mux selection table with its define, location and
    // function type. The expected define name is the location as a C name, with the type's
    // function name as a suffix when it has one; the value is the define.
    const kvtest::ConnPort *pinPort(const QString &location, const QString &define, int type)
    {
        const auto *p = chip.port(location, QStringLiteral("pad"));
        lookups.pinMuxSelections[p] = { define, location, type };
        return p;
    }
    // src[n] -> w -> each of `through` (children of w) ; the sink hangs on
    // w as well, on a block of its own unless given.
    void route(int n, std::initializer_list<const kvtest::ConnResource *> through,
               const QString &sinkBlock = QString())
    {
        // Each net gets its own source src[n].o; the sink is tgt[n].i unless sinkBlock is given,
        // which lets two nets end on one block and so compete for one define name.
        const auto *source = chip.port(QStringLiteral("src[%1]").arg(n), QStringLiteral("o"));
        const auto *sink =
            chip.port(sinkBlock.isEmpty() ? QStringLiteral("tgt[%1]").arg(n) : sinkBlock,
                      QStringLiteral("i"));
        const auto *w = chip.wire(QStringLiteral("w%1").arg(n));
        kvtest::ConnTree tree = ConnectivityTestChip::tree({ { source, w }, { w, sink } });
        // Each through resource becomes a child of w; tree[r] gives it an empty entry of its own,
        // without which the walk refuses the tree as having a child with no entry.
        for (const kvtest::ConnResource *r : through) {
            tree[w].push_back(r);
            tree[r];
        }
        // The net takes its name from its source port, src[n].o[0], and walks go in net name
        // order, so n decides which net counts as first.
        routes[chip.net(source, { sink })] = std::move(tree);
    }

    ConnectivityTestChip chip;
    // These are the annotation tables the port helpers fill; the generator receives them at
    // construction, so build must run before it is made.
    fitter::fitlib::KvFitChipAnnotations lookups;
    ConnRoutes routes;
};

struct PinCase
{
    const char *name;
    std::function<void(PinFixture &)> build;
    // Expected header lines in the generator's order, which is sorted by define name.
    std::vector<QString> lines;
};

class PinCodeGenTest : public ::testing::TestWithParam<PinCase>
{
};

// Builds the case's routes, walks them in net name order and expects header lines only; none of
// the cases expects a source line or an include.
TEST_P(PinCodeGenTest, DefinesEachPinFunctionInUse)
{
    PinFixture fixture;
    GetParam().build(fixture);
    KvPinCodeGen generator(fixture.lookups);
    generator.addRoutes(kvtest::walks(fixture.routes));
    EXPECT_EQ(GetParam().lines, generator.headerLines());
    EXPECT_TRUE(generator.sourceLines().empty());
    EXPECT_TRUE(generator.includes().empty());
}

// Define names come from the sink block as a C name plus the function name. For example, route 0
// through port_if[3] with port 1 and pin 2 ends at tgt[0], which gives tgt_0_PELRA with the value
// P1_2_WOX_GPIO. Numbers are plain decimals, as in P12_0.
INSTANTIATE_TEST_SUITE_P(
    Rows, PinCodeGenTest,
    ::testing::Values(
        PinCase { "NoRoutes", [](PinFixture &) {}, {} },
        PinCase { "NoPinData", [](PinFixture &f) { f.route(0, {}); }, {} },
        PinCase { "PortInterface",
                  [](PinFixture &f) { f.route(0, { f.portIf(3, 1, 2) }); },
                  { QStringLiteral("#define tgt_0_PELRA P1_2_WOX_GPIO") } },
        PinCase { "OutputEnable",
                  [](PinFixture &f) { f.route(0, { f.portOe(3, 1, 2) }); },
                  { QStringLiteral("#define tgt_0_PELRA P1_2_GPIO_WOX") } },
        // Two nets reach one pin both ways: one define, named after the
        // first net's sink.
        PinCase { "BothWaysOnTwoNets",
                  [](PinFixture &f) {
                      // This route is built first but walked second, because src[0].o[0] sorts
                      // before src[1].o[0]. The define therefore takes tgt_0, and the flags of
                      // both tables merge into WOX_WOX.
                      f.route(1, { f.portOe(4, 1, 2) });
                      f.route(0, { f.portIf(3, 1, 2) });
                  },
                  { QStringLiteral("#define tgt_0_PELRA P1_2_WOX_WOX") } },
        // A port in both tables: the output-enable entry gives the numbers
        // and only its flag.
        PinCase { "PortInBothTables",
                  [](PinFixture &f) {
                      const auto *p = f.portIf(3, 1, 2);
                      // Adds output-enable numbers 6 and 7 for the same port. GPIO_WOX shows that
                      // the interface flag is dropped here rather than merged as in
                      // BothWaysOnTwoNets.
                      f.lookups.pinOutputEnableBits[p] = { 6, 7 };
                      f.route(0, { p });
                  },
                  { QStringLiteral("#define tgt_0_PELRA P6_7_GPIO_WOX") } },
        PinCase { "PlainDecimalNumbers",
                  [](PinFixture &f) { f.route(0, { f.portIf(3, 12, 0) }); },
                  { QStringLiteral("#define tgt_0_PELRA P12_0_WOX_GPIO") } },
        // Only the first interconnect port by the walk's order counts:
        // port_if[10] sorts before port_if[2].
        PinCase { "FirstInterconnectPortOnly",
                  [](PinFixture &f) {
                      // port_if[2] carries port 5 and pin 5 yet loses. Full names compare as text
                      // and '1' sorts before '2', so port_if[10], with port 1 and pin 1, is met
                      // first.
                      f.route(0, { f.portIf(2, 5, 5), f.portIf(10, 1, 1) });
                  },
                  { QStringLiteral("#define tgt_0_PELRA P1_1_WOX_GPIO") } },
        PinCase { "FixedFunction",
                  [](PinFixture &f) {
                      // The location a[0].port[3].pin[5] becomes a_0_port_3_pin_5: each run of
                      // brackets and dots turns into one underscore, and the trailing bracket
                      // goes.
                      f.route(0,
                              { f.pinPort(QStringLiteral("a[0].port[3].pin[5]"),
                                          QStringLiteral("P3_5_ANALOG"), pinTestAnalog) });
                  },
                  { QStringLiteral("#define a_0_port_3_pin_5_ANALOG P3_5_ANALOG") } },
        PinCase { "FunctionTypeWithoutName",
                  [](PinFixture &f) {
                      // Type 9 has no function name, so the define name takes no suffix and the
                      // value is passed through unchanged.
                      f.route(0,
                              { f.pinPort(QStringLiteral("a[0].port[3].pin[5]"),
                                          QStringLiteral("SOMETHING"), 9) });
                  },
                  { QStringLiteral("#define a_0_port_3_pin_5 SOMETHING") } },
        PinCase { "OnePinPortOnTwoRoutes",
                  [](PinFixture &f) {
                      // Type 2 gives the AUX suffix, and the one pad port met on both routes
                      // yields one line.
                      const auto *p =
                          f.pinPort(QStringLiteral("io[1]"), QStringLiteral("P1_0_AUX"), 2);
                      f.route(0, { p });
                      f.route(1, { p });
                  },
                  { QStringLiteral("#define io_1_AUX P1_0_AUX") } },
        // Name order, whatever the route order.
        PinCase { "SortedByName",
                  [](PinFixture &f) {
                      // Route order puts zz first, yet output is by define name: aa_0_GATEIO (type
                      // 4), then tgt_1_PELRA, then zz_0_HV (type 3).
                      f.route(0, { f.pinPort(QStringLiteral("zz[0]"), QStringLiteral("Z"), 3) });
                      f.route(1, { f.portIf(1, 2, 3) });
                      f.route(2, { f.pinPort(QStringLiteral("aa[0]"), QStringLiteral("A"), 4) });
                  },
                  { QStringLiteral("#define aa_0_GATEIO A"),
                    QStringLiteral("#define tgt_1_PELRA P2_3_WOX_GPIO"),
                    QStringLiteral("#define zz_0_HV Z") } },
        // A fixed PELRA function of the same name keeps its own value.
        PinCase { "FixedFunctionBeforeSelection",
                  [](PinFixture &f) {
                      // The pad at tgt[0] with type 5 is named tgt_0_PELRA, the same name the
                      // selection for route 0 would make. Only one line is written, and it carries
                      // OWN rather than P1_2_WOX_GPIO.
                      f.route(0,
                              { f.portIf(3, 1, 2),
                                f.pinPort(QStringLiteral("tgt[0]"), QStringLiteral("OWN"),
                                          pinTestPelra) });
                  },
                  { QStringLiteral("#define tgt_0_PELRA OWN") } },
        // Two nets of different blocks on one pin: the first net's name.
        PinCase { "OnePinTwoSinkBlocks",
                  [](PinFixture &f) {
                      // Unlike the error case below, the nets end on tgt[0] and tgt[1], so one pin
                      // with two candidate names is not refused, and net order picks tgt_0.
                      const auto *p = f.portIf(3, 1, 2);
                      f.route(0, { p });
                      f.route(1, { p });
                  },
                  { QStringLiteral("#define tgt_0_PELRA P1_2_WOX_GPIO") } }),
    [](const ::testing::TestParamInfo<PinCase> &info) { return info.param.name; });

// Two nets of one block reaching two pins would take one define name: the
// second pin would be dropped without a word and never configured.
TEST(PinCodeGen, TwoPinsUnderOneNameAreAnError)
{
    PinFixture fixture;
    // Both sinks sit on tgt[7], so P1_2 from route 0 and P0_5 from route 1 both map to
    // tgt_7_PELRA.
    fixture.route(0, { fixture.portIf(3, 1, 2) }, QStringLiteral("tgt[7]"));
    fixture.route(1, { fixture.portOe(4, 0, 5) }, QStringLiteral("tgt[7]"));
    KvPinCodeGen generator(fixture.lookups);
    try {
        generator.addRoutes(kvtest::walks(fixture.routes));
        // Reached only if addRoutes returns without throwing.
        FAIL() << "accepted";
    } catch (const KvConnectivityGenException &e) {
        // P0_5 from route 1 is named before P1_2 from route 0.
        EXPECT_EQ(
            QStringLiteral("Pins P0_5 and P1_2 would both be selected by the define tgt_7_PELRA."),
            e.message());
    }
}

TEST(PinCodeGen, EachCallStartsFromNothing)
{
    PinFixture fixture;
    fixture.route(0, { fixture.portIf(3, 1, 2) });
    KvPinCodeGen generator(fixture.lookups);
    generator.addRoutes(kvtest::walks(fixture.routes));
    ASSERT_EQ(1u, generator.headerLines().size());
    // An empty walk list clears the earlier define: addRoutes replaces its results rather than
    // adding to them.
    generator.addRoutes(kvtest::walks(ConnRoutes()));
    EXPECT_TRUE(generator.headerLines().empty());
}

TEST(PinCodeGen, Names)
{
    // Numbers 0 and 5 have names, while 6 and -1 fall outside the named range and give an empty
    // string.
    EXPECT_EQ(QStringLiteral("WOX"), KvPinCodeGen::padFunctionName(0));
    EXPECT_EQ(QStringLiteral("PELRA"), KvPinCodeGen::padFunctionName(5));
    EXPECT_EQ(QString(), KvPinCodeGen::padFunctionName(6));
    EXPECT_EQ(QString(), KvPinCodeGen::padFunctionName(-1));
    // Both 3 and 0 as the third argument are expected to give the WOX_WOX form, the same form
    // BothWaysOnTwoNets shows for a pin reached both ways.
    EXPECT_EQ(QStringLiteral("P1_2_WOX_WOX"), KvPinCodeGen::pinSelectValue(1, 2, 3));
    EXPECT_EQ(QStringLiteral("P1_2_WOX_WOX"), KvPinCodeGen::pinSelectValue(1, 2, 0));
}

} // namespace
