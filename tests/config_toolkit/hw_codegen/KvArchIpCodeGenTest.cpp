// Route-enable registers of the blocks whose switches the routes use.
#include "KvConnectivityTestChip.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/hw_codegen/KvArchIpCodeGen.h"
#include "config_toolkit/hw_codegen/KvConnectivityGenException.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvArchIpCodeGen;
using config_hw::codegen::KvConnectivityGenException;
using fitter::fitlib::KvFitRegisterControl;
using kvtest::ConnectivityTestChip;
using kvtest::ConnRegister;
using kvtest::ConnRoutes;

namespace {

// Two blocks with switches; each case gives the blocks their registers and
// routes through some of the switches.
struct ArchIpFixture
{
    // Both blocks are top-level elements with no parent. The cases rely on the switches in blkA[0]
    // and blkB[0] matching blockA and blockB. The second source and sink pair lets route() make a
    // second net.
    ArchIpFixture() : hierarchy(QStringLiteral("SYN-1"))
    {
        blockA = hierarchy.addElement(nullptr, QStringLiteral("blkA"), 0, QStringLiteral("A"));
        blockB = hierarchy.addElement(nullptr, QStringLiteral("blkB"), 0, QStringLiteral("B"));
        a0 = chip.routeSwitch(QStringLiteral("sw0"), QStringLiteral("blkA[0]"));
        a1 = chip.routeSwitch(QStringLiteral("sw1"), QStringLiteral("blkA[0]"));
        b0 = chip.routeSwitch(QStringLiteral("sw0"), QStringLiteral("blkB[0]"));
        w0 = chip.wire(QStringLiteral("w0"));
        w1 = chip.wire(QStringLiteral("w1"));
        src = chip.port(QStringLiteral("src[0]"), QStringLiteral("out"));
        dst = chip.port(QStringLiteral("dst[0]"), QStringLiteral("in"));
        src2 = chip.port(QStringLiteral("src[1]"), QStringLiteral("out"));
        dst2 = chip.port(QStringLiteral("dst[1]"), QStringLiteral("in"));
    }

    // One net src -> ... -> dst through the resources.
    void route(std::initializer_list<const kvtest::ConnResource *> through, bool second = false)
    {
        // Picks the other port pair, so the two routes become separate nets.
        const auto *from = second ? src2 : src;
        const auto *to = second ? dst2 : dst;
        std::vector<const kvtest::ConnResource *> all { from };
        all.insert(all.end(), through.begin(), through.end());
        all.push_back(to);
        kvtest::ConnTree tree;
        // Builds a chain, e.g. through {w0, a0, w1} gives src→w0→a0→w1→dst. tree[all[i]] gives
        // every resource an entry, so dst gets an empty child list.
        for (std::size_t i = 0; i < all.size(); ++i) {
            tree[all[i]];
            if (i > 0)
                tree[all[i - 1]].push_back(all[i]);
        }
        // The net is made from the source and its single sink, and the chain becomes that net's
        // route.
        routes[chip.net(from, { to })] = std::move(tree);
    }

    ConnectivityTestChip chip;
    fitter::fitlib::KvResourceHierarchy hierarchy;
    fitter::fitlib::KvChipElementSpec *blockA;
    fitter::fitlib::KvChipElementSpec *blockB;
    const kvtest::ConnSwitch *a0, *a1, *b0;
    const kvtest::ConnWire *w0, *w1;
    const kvtest::ConnPort *src, *dst, *src2, *dst2;
    ConnRoutes routes;
};

// Packs the control as an int and the Latin-1 name and mask into the register record.
ConnRegister archIpRegister(KvFitRegisterControl control, const char *name, const char *mask)
{
    return ConnRegister { int(control), QString::fromLatin1(name), QString::fromLatin1(mask) };
}

// name labels the instance, build sets up registers and routes on a fresh fixture, and statements
// are the expected sourceLines in order.
struct ArchIpCase
{
    const char *name;
    std::function<void(ArchIpFixture &)> build;
    std::vector<QString> statements;
};

class ArchIpCodeGenTest : public ::testing::TestWithParam<ArchIpCase>
{
};

TEST_P(ArchIpCodeGenTest, WritesOneOrStatementPerRouteEnableRegister)
{
    ArchIpFixture fixture;
    GetParam().build(fixture);
    // The generator reads registers from the hierarchy and switch use from the walks of the
    // routes.
    KvArchIpCodeGen generator(fixture.hierarchy);
    generator.addRoutes(kvtest::walks(fixture.routes));

    EXPECT_EQ(GetParam().statements, generator.sourceLines());
    // Every case expects no header lines.
    EXPECT_TRUE(generator.headerLines().empty());
    // The statements name the driver's registers, so its header comes with
    // them (no other generator need have asked for it).
    const std::vector<QString> include { QStringLiteral("kv_device_headers") };
    // The include is expected exactly when some statement is written.
    EXPECT_EQ(GetParam().statements.empty() ? std::vector<QString>() : include,
              generator.includes());
    // The texts are read only: asking again gives the same.
    EXPECT_EQ(GetParam().statements, generator.sourceLines());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ArchIpCodeGenTest,
    ::testing::Values(
        ArchIpCase { "NoRoutes",
                     [](ArchIpFixture &f) {
                         // A register with no routes at all writes nothing.
                         f.blockA->registers = { archIpRegister(KvFitRegisterControl::ROUTE_ENABLE,
                                                                "REG_EN", "0x1u") };
                     },
                     {} },
        ArchIpCase { "RoutesWithoutSwitches",
                     [](ArchIpFixture &f) {
                         f.blockA->registers = { archIpRegister(KvFitRegisterControl::ROUTE_ENABLE,
                                                                "REG_EN", "0x1u") };
                         // The route uses only wires, so no block's switches are used and nothing
                         // is written.
                         f.route({ f.w0, f.w1 });
                     },
                     {} },
        ArchIpCase { "OneSwitchOneRegister",
                     [](ArchIpFixture &f) {
                         f.blockA->registers = { archIpRegister(KvFitRegisterControl::ROUTE_ENABLE,
                                                                "REG_EN", "0x1u") };
                         // a0 lies in blkA, so blockA's route-enable register is set with its
                         // mask.
                         f.route({ f.w0, f.a0, f.w1 });
                     },
                     { QStringLiteral("REG_EN |= 0x1u;") } },
        // Each register of the block once, however many of its switches
        // the routes use.
        ArchIpCase {
            "TwoRoutesThroughTwoSwitchesOfOneBlock",
            [](ArchIpFixture &f) {
                // Both routes use switches of blockA, yet each register appears once, with REG_CTL
                // sorted before REG_EN.
                f.blockA->registers = {
                    archIpRegister(KvFitRegisterControl::ROUTE_ENABLE, "REG_EN", "0x1u"),
                    archIpRegister(KvFitRegisterControl::ROUTE_ENABLE, "REG_CTL", "(1u << 4)"),
                };
                f.route({ f.w0, f.a0, f.w1 });
                f.route({ f.w0, f.a1, f.w1 }, true);
            },
            { QStringLiteral("REG_CTL |= (1u << 4);"), QStringLiteral("REG_EN |= 0x1u;") } },
        ArchIpCase { "TwoBlocksNameOneRegister",
                     [](ArchIpFixture &f) {
                         // The two blocks share the name REG_EN, so their masks join into one
                         // statement. 0x10u comes before 0x4u, as '1' sorts before '4'.
                         f.blockA->registers = { archIpRegister(KvFitRegisterControl::ROUTE_ENABLE,
                                                                "REG_EN", "0x4u") };
                         f.blockB->registers = { archIpRegister(KvFitRegisterControl::ROUTE_ENABLE,
                                                                "REG_EN", "0x10u") };
                         f.route({ f.w0, f.a0, f.w1, f.b0 });
                     },
                     { QStringLiteral("REG_EN |= 0x10u |\n\t\t0x4u;") } },
        ArchIpCase { "OtherControlsOnly",
                     [](ArchIpFixture &f) {
                         // The route uses a0, but none of these controls is ROUTE_ENABLE, so
                         // nothing is written.
                         f.blockA->registers = {
                             archIpRegister(KvFitRegisterControl::FIRMWARE, "REG_F", "1"),
                             archIpRegister(KvFitRegisterControl::CLEAR, "REG_C", "2"),
                             archIpRegister(KvFitRegisterControl::HARDWARE, "REG_H", "3"),
                             archIpRegister(KvFitRegisterControl::WOX, "REG_W", "4"),
                         };
                         f.route({ f.w0, f.a0, f.w1 });
                     },
                     {} },
        // Code-unit order: upper-case letters before lower-case ones.
        ArchIpCase { "UpperCaseNamesFirst",
                     [](ArchIpFixture &f) {
                         // 'B' (0x42) sorts before 'a' (0x61), so REG_B comes first.
                         f.blockA->registers = {
                             archIpRegister(KvFitRegisterControl::ROUTE_ENABLE, "REG_a", "1"),
                             archIpRegister(KvFitRegisterControl::ROUTE_ENABLE, "REG_B", "2"),
                         };
                         f.route({ f.w0, f.a0, f.w1 });
                     },
                     { QStringLiteral("REG_B |= 2;"), QStringLiteral("REG_a |= 1;") } }),
    [](const ::testing::TestParamInfo<ArchIpCase> &info) { return info.param.name; });

// A later addRoutes replaces the earlier output instead of adding to it.
TEST(ArchIpCodeGen, EachCallStartsFromNothing)
{
    ArchIpFixture fixture;
    fixture.blockA->registers = { archIpRegister(KvFitRegisterControl::ROUTE_ENABLE, "REG_EN",
                                                 "0x1u") };
    fixture.route({ fixture.w0, fixture.a0, fixture.w1 });
    KvArchIpCodeGen generator(fixture.hierarchy);
    generator.addRoutes(kvtest::walks(fixture.routes));
    // Stops the test here, since the reset check below means nothing without output from the first
    // call.
    ASSERT_EQ(1u, generator.sourceLines().size());

    // Empty routes must clear both the statements and the include.
    generator.addRoutes(kvtest::walks(ConnRoutes()));
    EXPECT_TRUE(generator.sourceLines().empty());
    EXPECT_TRUE(generator.includes().empty());
}

// A switch whose block the device does not have cannot come from the chip
// builder; a broken route names its net rather than reading past the model.
TEST(ArchIpCodeGen, SwitchOfAnUnknownBlockNamesTheNet)
{
    ArchIpFixture fixture;
    // No block named gone exists in the hierarchy, so this switch's block cannot be found.
    const auto *stray = fixture.chip.routeSwitch(QStringLiteral("sw9"), QStringLiteral("gone[3]"));
    fixture.route({ fixture.w0, stray, fixture.w1 });
    KvArchIpCodeGen generator(fixture.hierarchy);
    // Reaching FAIL means addRoutes returned without throwing. The expected message names the net
    // by its source port and names the switch and its block.
    try {
        generator.addRoutes(kvtest::walks(fixture.routes));
        FAIL() << "no exception";
    } catch (const KvConnectivityGenException &e) {
        EXPECT_EQ(QStringLiteral(
                      "The route of net 'src[0].out[0]' uses Switch: sw9, whose block gone[3] is "
                      "not on the device."),
                  e.message());
    }
}

} // namespace
