// Register-controlled multiplexer selections on the routes.
#include "KvConnectivityTestChip.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/hw_codegen/KvMuxCodeGen.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvMuxCodeGen;
using fitter::fitlib::KvFitChipMuxOutputRegister;
using kvtest::ConnectivityTestChip;
using kvtest::ConnRoutes;

namespace {

// A multiplexer "sel" of block mx[0]: inputs in0 and in1 (values 0u and
// 1u), outputs out0 (register MUX_CTL, define MUX_SEL) and out1 (without
// settings). Each case adjusts the output setting and routes nets through.
struct MuxFixture
{
    MuxFixture()
    {
        in0 = chip.wire(QStringLiteral("in0"), QStringLiteral("mx[0]"));
        in1 = chip.wire(QStringLiteral("in1"), QStringLiteral("mx[0]"));
        out0 = chip.wire(QStringLiteral("out0"), QStringLiteral("mx[0]"));
        out1 = chip.wire(QStringLiteral("out1"), QStringLiteral("mx[0]"));
        sel =
            chip.mux(QStringLiteral("sel"), QStringLiteral("mx[0]"), { in0, in1 }, { out0, out1 });
        // Indexing the table with sel creates its settings entry. The cases "MuxWithoutSettings"
        // and "SeveralMuxesInTextOrder" rely on this table being edited in place.
        auto &settings = table[sel];
        settings.inputValues[in0] = QStringLiteral("0u");
        settings.inputValues[in1] = QStringLiteral("1u");
        // The output record's fields are register MUX_CTL, shift "4", mask "0x30u", define MUX_SEL
        // and code condition "true". Combined with in1's value 1u, they give the muxStatement and
        // muxDefine texts below.
        output() = KvFitChipMuxOutputRegister { QStringLiteral("MUX_CTL"), QStringLiteral("4"),
                                                QStringLiteral("0x30u"), QStringLiteral("MUX_SEL"),
                                                QStringLiteral("true") };
    }

    // This returns a reference into the table, so a case can clear one field (condition, register
    // or define) before routing.
    KvFitChipMuxOutputRegister &output() { return table[sel].outputRegisters[out0]; }

    // A net from src[n] to dst[n] along the resources.
    void route(int n, std::initializer_list<const kvtest::ConnResource *> through)
    {
        // Each call makes fresh ports src[n].o and dst[n].i, so every call gives a separate net.
        // Its tree is the path source -> through... -> sink, with every resource given an entry
        // and the sink's entry left empty. With an empty list the source feeds the sink directly.
        const auto *source = chip.port(QStringLiteral("src[%1]").arg(n), QStringLiteral("o"));
        const auto *sink = chip.port(QStringLiteral("dst[%1]").arg(n), QStringLiteral("i"));
        kvtest::ConnTree tree;
        const kvtest::ConnResource *previous = source;
        tree[source];
        for (const kvtest::ConnResource *next : through) {
            tree[previous].push_back(next);
            tree[next];
            previous = next;
        }
        tree[previous].push_back(sink);
        tree[sink];
        // The routes are keyed by net, and chip.net names each net after its source port, for
        // example "src[0].o[0]".
        routes[chip.net(source, { sink })] = std::move(tree);
    }

    // A fresh generator is built from the current table and routes on each call. The member
    // pointer lets one helper serve both sourceLines and headerLines.
    std::vector<QString> lines(std::vector<QString> (KvMuxCodeGen::*text)() const)
    {
        KvMuxCodeGen generator(table);
        generator.addRoutes(kvtest::walks(routes));
        return (generator.*text)();
    }

    ConnectivityTestChip chip;
    const kvtest::ConnWire *in0, *in1, *out0, *out1;
    const kvtest::ConnMux *sel;
    KvMuxCodeGen::KvMuxSettingsTable table;
    ConnRoutes routes;
};

// Worked from the fixture: the mask 0x30u is cleared from MUX_CTL, then in1's value 1u is shifted
// left by 4 and ORed in.
const QString muxStatement = QStringLiteral("MUX_CTL = (MUX_CTL & ~0x30u) | (1u << 4);");
const QString muxDefine = QStringLiteral("#define MUX_SEL 1u");

// name becomes the test's name and build edits the fixture. statements and headerLines are the
// exact expected outputs of sourceLines and headerLines.
struct MuxCase
{
    const char *name;
    std::function<void(MuxFixture &)> build;
    std::vector<QString> statements;
    std::vector<QString> headerLines;
};

class MuxCodeGenTest : public ::testing::TestWithParam<MuxCase>
{
};

TEST_P(MuxCodeGenTest, SelectsTheRoutedInputs)
{
    MuxFixture fixture;
    GetParam().build(fixture);
    KvMuxCodeGen generator(fixture.table);
    generator.addRoutes(kvtest::walks(fixture.routes));

    EXPECT_EQ(GetParam().statements, generator.sourceLines());
    EXPECT_EQ(GetParam().headerLines, generator.headerLines());
    // Header lines alone ask for no include.
    const std::vector<QString> include { QStringLiteral("kv_device_headers") };
    // Rows such as "DefineWithoutCondition" have header lines but no statements, and they expect
    // an empty include list.
    EXPECT_EQ(GetParam().statements.empty() ? std::vector<QString>() : include,
              generator.includes());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MuxCodeGenTest,
    ::testing::Values(
        MuxCase { "NoRoutes", [](MuxFixture &) {}, {}, {} },
        MuxCase { "ForwardSelection",
                  [](MuxFixture &f) {
                      // The route in1 -> sel -> out0 picks in1's value 1u and out0's register
                      // record.
                      f.route(0, { f.in1, f.sel, f.out0 });
                  },
                  { muxStatement },
                  { muxDefine } },
        // The output without a code condition (a record made in code; the
        // reader fills "true"): the define only.
        MuxCase { "DefineWithoutCondition",
                  [](MuxFixture &f) {
                      // An empty condition drops the statement, but the define is still written.
                      f.output().generateCode.clear();
                      f.route(0, { f.in1, f.sel, f.out0 });
                  },
                  {},
                  { muxDefine } },
        MuxCase { "DefineWithoutRegister",
                  [](MuxFixture &f) {
                      // An empty register name likewise gives no statement and leaves the define.
                      f.output().registerName.clear();
                      f.route(0, { f.in1, f.sel, f.out0 });
                  },
                  {},
                  { muxDefine } },
        MuxCase { "NoDefineName",
                  [](MuxFixture &f) {
                      // With no define name there is no header line, but the register statement is
                      // still written.
                      f.output().define.clear();
                      f.route(0, { f.in1, f.sel, f.out0 });
                  },
                  { muxStatement },
                  {} },
        // Passed from an output to an input: the settings still belong to
        // the wires' own sides.
        MuxCase { "Backwards",
                  [](MuxFixture &f) {
                      // The route runs out0 -> sel -> in1, yet it yields the same in1/out0 pair
                      // and the same texts as the forward case.
                      f.route(0, { f.out0, f.sel, f.in1 });
                  },
                  { muxStatement },
                  { muxDefine } },
        MuxCase { "OutputWithoutSettings",
                  [](MuxFixture &f) {
                      // out1 has no output record in the table, so nothing is produced.
                      f.route(0, { f.in1, f.sel, f.out1 });
                  },
                  {},
                  {} },
        MuxCase { "MuxWithoutSettings",
                  [](MuxFixture &f) {
                      // The cleared table has no entry for sel at all.
                      f.table.clear();
                      f.route(0, { f.in1, f.sel, f.out0 });
                  },
                  {},
                  {} },
        MuxCase { "OneSelectionOnTwoNets",
                  [](MuxFixture &f) {
                      f.route(0, { f.in1, f.sel, f.out0 });
                      // Both nets select the same input on the same output; each net gives its own
                      // statement and define, and the duplicates are not merged.
                      f.route(1, { f.in1, f.sel, f.out0 });
                  },
                  { muxStatement, muxStatement },
                  { muxDefine, muxDefine } },
        // Text order decides, register names first, not route order.
        MuxCase { "SeveralMuxesInTextOrder",
                  [](MuxFixture &f) {
                      // A second multiplexer m in block ab[0] is built here. "AB_CTL" sorts before
                      // "MUX_CTL" and "MUX_SEL" before "ZZ_SEL", so the two lists come out in
                      // opposite net orders. Its record uses shift 0, mask 0xFu and value 7u.
                      const auto *a = f.chip.wire(QStringLiteral("a"), QStringLiteral("ab[0]"));
                      const auto *b = f.chip.wire(QStringLiteral("b"), QStringLiteral("ab[0]"));
                      const auto *other =
                          f.chip.mux(QStringLiteral("m"), QStringLiteral("ab[0]"), { a }, { b });
                      f.table[other].inputValues[a] = QStringLiteral("7u");
                      f.table[other].outputRegisters[b] = KvFitChipMuxOutputRegister {
                          QStringLiteral("AB_CTL"), QStringLiteral("0"), QStringLiteral("0xFu"),
                          QStringLiteral("ZZ_SEL"), QStringLiteral("true")
                      };
                      f.route(0, { f.in1, f.sel, f.out0 });
                      f.route(1, { a, other, b });
                  },
                  { QStringLiteral("AB_CTL = (AB_CTL & ~0xFu) | (7u << 0);"), muxStatement },
                  { muxDefine, QStringLiteral("#define ZZ_SEL 7u") } },
        // Texts from the device data go in as they are, placeholder-like
        // text included.
        MuxCase { "ValuesAreNotFilledTwice",
                  [](MuxFixture &f) {
                      // The input value "%2" appears unchanged in both the statement and the
                      // define.
                      f.table[f.sel].inputValues[f.in1] = QStringLiteral("%2");
                      f.route(0, { f.in1, f.sel, f.out0 });
                  },
                  { QStringLiteral("MUX_CTL = (MUX_CTL & ~0x30u) | (%2 << 4);") },
                  { QStringLiteral("#define MUX_SEL %2") } }),
    [](const ::testing::TestParamInfo<MuxCase> &info) { return info.param.name; });

// condition becomes the output's generateCode. statement says whether muxStatement is expected;
// the define is always expected.
struct MuxConditionCase
{
    const char *name;
    const char *condition;
    bool statement;
};

class MuxConditionTest : public ::testing::TestWithParam<MuxConditionCase>
{
};

// Only a whole expression mark is evaluated; of plain texts only "true"
// holds. A condition that fails to evaluate drops the statement without a
// word and leaves the define.
TEST_P(MuxConditionTest, DecidesTheStatementOnly)
{
    MuxFixture fixture;
    fixture.output().generateCode = QString::fromUtf8(GetParam().condition);
    // A second net whose blocks are used by it alone: dst[1] is used,
    // unused[0] is not.
    fixture.route(0, { fixture.in1, fixture.sel, fixture.out0 });
    // Net 1 runs src[1] -> dst[1] with nothing between, so its two blocks count as used. src[0] is
    // used by net 0.
    fixture.route(1, {});

    EXPECT_EQ(GetParam().statement ? std::vector<QString> { muxStatement } : std::vector<QString>(),
              fixture.lines(&KvMuxCodeGen::sourceLines));
    // No condition row, whether it passes or fails, changes the header line.
    EXPECT_EQ(std::vector<QString> { muxDefine }, fixture.lines(&KvMuxCodeGen::headerLines));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MuxConditionTest,
    ::testing::Values(
        MuxConditionCase { "True", "true", true }, MuxConditionCase { "UpperTrue", "TRUE", false },
        MuxConditionCase { "One", "1", false }, MuxConditionCase { "Empty", "", false },
        MuxConditionCase { "MarkTrue", "`${true}`", true },
        MuxConditionCase { "UsedBlockOfOtherNet", "`${isBlockUsed(\"dst[1]\")}`", true },
        MuxConditionCase { "UsedSourceBlock", "`${isBlockUsed(\"src[0]\")}`", true },
        MuxConditionCase { "UnusedBlock", "`${isBlockUsed(\"unused[0]\")}`", false },
        MuxConditionCase { "CaseMatters", "`${isBlockUsed(\"DST[1]\")}`", false },
        MuxConditionCase { "NotUsed", "`${!isBlockUsed(\"unused[0]\")}`", true },
        MuxConditionCase { "TwoArguments", "`${isBlockUsed(\"dst[1]\", \"src[0]\")}`", false },
        MuxConditionCase { "NoArguments", "`${isBlockUsed()}`", false },
        MuxConditionCase { "Identifier", "`${isBlockUsed(BLOCK)}`", false },
        MuxConditionCase { "OtherFunction", "`${isPinUsed(\"dst[1]\")}`", false }),
    [](const ::testing::TestParamInfo<MuxConditionCase> &info) { return info.param.name; });

// Each addRoutes call replaces what the earlier call gave instead of adding to it.
TEST(MuxCodeGen, EachCallStartsFromNothing)
{
    MuxFixture fixture;
    fixture.route(0, { fixture.in1, fixture.sel, fixture.out0 });
    KvMuxCodeGen generator(fixture.table);
    generator.addRoutes(kvtest::walks(fixture.routes));
    ASSERT_EQ(1u, generator.sourceLines().size());
    // An empty route set clears the statement, the define and the include left by the first call.
    generator.addRoutes(kvtest::walks(ConnRoutes()));
    EXPECT_TRUE(generator.sourceLines().empty());
    EXPECT_TRUE(generator.headerLines().empty());
    EXPECT_TRUE(generator.includes().empty());
}

} // namespace
