// Firmware-set registers of the routing switches the routes use.
#include "KvConnectivityTestChip.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/hw_codegen/KvSwitchCodeGen.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvSwitchCodeGen;
using fitter::fitlib::KvFitRegisterControl;
using kvtest::ConnectivityTestChip;
using kvtest::ConnRegister;
using kvtest::ConnRoutes;

namespace {

// Packs a control kind, register name and mask text into the chip's register record, with the
// control stored as its int value.
ConnRegister switchRegister(KvFitRegisterControl control, const char *name, const char *mask)
{
    return ConnRegister { int(control), QString::fromLatin1(name), QString::fromLatin1(mask) };
}

struct SwitchFixture
{
    // Builds three source/sink pairs, src[i].out and dst[i].in, plus the two wires that every
    // route shares.
    SwitchFixture()
    {
        w0 = chip.wire(QStringLiteral("w0"));
        w1 = chip.wire(QStringLiteral("w1"));
        for (int i = 0; i < 3; ++i) {
            sources.push_back(chip.port(QStringLiteral("src[%1]").arg(i), QStringLiteral("out")));
            sinks.push_back(chip.port(QStringLiteral("dst[%1]").arg(i), QStringLiteral("in")));
        }
    }

    // Net number `n`: src[n] -> w0 -> switches... -> w1 -> dst[n].
    void route(int n, std::initializer_list<const kvtest::ConnSwitch *> switches)
    {
        // Builds a chain in which each resource has exactly one child, the next one.
        kvtest::ConnTree tree;
        const kvtest::ConnResource *previous = sources[n];
        // Hangs next under previous and gives next an entry of its own, so the final sink ends as
        // a leaf with an entry; then moves previous on.
        auto link = [&tree, &previous](const kvtest::ConnResource *next) {
            tree[previous].push_back(next);
            tree[next];
            previous = next;
        };
        link(w0);
        for (const auto *s : switches)
            link(s);
        link(w1);
        link(sinks[n]);
        // Net n runs from src[n] to dst[n], so routes on different n never share a net but may
        // share a switch.
        routes[chip.net(sources[n], { sinks[n] })] = std::move(tree);
    }

    ConnectivityTestChip chip;
    const kvtest::ConnWire *w0, *w1;
    std::vector<const kvtest::ConnPort *> sources, sinks;
    ConnRoutes routes;
};

struct SwitchCase
{
    const char *name;
    std::function<void(SwitchFixture &)> build;
    // Expected source lines in output order; includes are expected exactly when this list is not
    // empty.
    std::vector<QString> statements;
};

class SwitchCodeGenTest : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(SwitchCodeGenTest, AssignsEveryFirmwareMaskOfEachRegister)
{
    SwitchFixture fixture;
    GetParam().build(fixture);
    KvSwitchCodeGen generator;
    generator.addRoutes(kvtest::walks(fixture.routes));

    EXPECT_EQ(GetParam().statements, generator.sourceLines());
    EXPECT_TRUE(generator.headerLines().empty());
    // kv_device_headers is the only include, and it is expected only when some assignment is
    // written.
    const std::vector<QString> include { QStringLiteral("kv_device_headers") };
    EXPECT_EQ(GetParam().statements.empty() ? std::vector<QString>() : include,
              generator.includes());
}

// Each statement assigns to a register the OR of every FIRMWARE mask found on the switches the
// routes pass through; registers come in name order.
INSTANTIATE_TEST_SUITE_P(
    Rows, SwitchCodeGenTest,
    ::testing::Values(
        SwitchCase { "NoRoutes", [](SwitchFixture &) {}, {} },
        SwitchCase { "RouteWithoutSwitches", [](SwitchFixture &f) { f.route(0, {}); }, {} },
        SwitchCase { "OneFirmwareSetting",
                     [](SwitchFixture &f) {
                         // A single mask gives a plain assignment, and the mask text is copied as
                         // given.
                         f.route(
                             0,
                             { f.chip.routeSwitch(QStringLiteral("s"), QStringLiteral("blk[0]"),
                                                  { switchRegister(KvFitRegisterControl::FIRMWARE,
                                                                   "SW_REG", "0x8u") }) });
                     },
                     { QStringLiteral("SW_REG = 0x8u;") } },
        // Two routes, two switches, one register: one assignment of both
        // masks in ascending text order, one per continuation line.
        SwitchCase {
            "TwoSwitchesOneRegister",
            [](SwitchFixture &f) {
                // Route 0 brings SW_B_Msk and route 1 brings SW_A_Msk, yet SW_A_Msk comes first.
                f.route(0,
                        { f.chip.routeSwitch(QStringLiteral("s0"), QStringLiteral("blk[0]"),
                                             { switchRegister(KvFitRegisterControl::FIRMWARE,
                                                              "SW_REG", "SW_B_Msk") }) });
                f.route(1,
                        { f.chip.routeSwitch(QStringLiteral("s1"), QStringLiteral("blk[0]"),
                                             { switchRegister(KvFitRegisterControl::FIRMWARE,
                                                              "SW_REG", "SW_A_Msk") }) });
            },
            { QStringLiteral("SW_REG = SW_A_Msk |\n\t\tSW_B_Msk;") } },
        SwitchCase { "OneSwitchOnTwoRoutes",
                     [](SwitchFixture &f) {
                         // Route 1 is left unbuilt. The switch met on routes 0 and 2 still
                         // contributes each register once, SW_REG before SW_REG2.
                         const auto *s = f.chip.routeSwitch(
                             QStringLiteral("s"), QStringLiteral("blk[0]"),
                             { switchRegister(KvFitRegisterControl::FIRMWARE, "SW_REG", "0x8u"),
                               switchRegister(KvFitRegisterControl::FIRMWARE, "SW_REG2", "0x1u") });
                         f.route(0, { s });
                         f.route(2, { s });
                     },
                     { QStringLiteral("SW_REG = 0x8u;"), QStringLiteral("SW_REG2 = 0x1u;") } },
        SwitchCase {
            "OtherControlsOnly",
            [](SwitchFixture &f) {
                // Only FIRMWARE registers are written, so these four other controls produce no
                // line and therefore no include.
                f.route(0,
                        { f.chip.routeSwitch(
                            QStringLiteral("s"), QStringLiteral("blk[0]"),
                            { switchRegister(KvFitRegisterControl::HARDWARE, "R1", "1"),
                              switchRegister(KvFitRegisterControl::CLEAR, "R2", "2"),
                              switchRegister(KvFitRegisterControl::WOX, "R3", "3"),
                              switchRegister(KvFitRegisterControl::ROUTE_ENABLE, "R4", "4") }) });
            },
            {} },
        SwitchCase {
            "UpperCaseNamesFirst",
            [](SwitchFixture &f) {
                // Order is by character code: 'B' precedes 'a', so REG_B is written before REG_a
                // although it is listed second.
                f.route(0,
                        { f.chip.routeSwitch(
                            QStringLiteral("s"), QStringLiteral("blk[0]"),
                            { switchRegister(KvFitRegisterControl::FIRMWARE, "REG_a", "1"),
                              switchRegister(KvFitRegisterControl::FIRMWARE, "REG_B", "2") }) });
            },
            { QStringLiteral("REG_B = 2;"), QStringLiteral("REG_a = 1;") } }),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return info.param.name; });

TEST(SwitchCodeGen, EachCallStartsFromNothing)
{
    SwitchFixture fixture;
    fixture.route(0,
                  { fixture.chip.routeSwitch(
                      QStringLiteral("s"), QStringLiteral("blk[0]"),
                      { switchRegister(KvFitRegisterControl::FIRMWARE, "SW_REG", "1") }) });
    KvSwitchCodeGen generator;
    generator.addRoutes(kvtest::walks(fixture.routes));
    ASSERT_EQ(1u, generator.sourceLines().size());
    // Empty routes clear both the lines and the include.
    generator.addRoutes(kvtest::walks(ConnRoutes()));
    EXPECT_TRUE(generator.sourceLines().empty());
    EXPECT_TRUE(generator.includes().empty());
}

} // namespace
