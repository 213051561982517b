// Trigger multiplexer connections and the trigger defines of their ends.
#include "KvConnectivityTestChip.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/hw_codegen/KvTriggerMuxCodeGen.h"
#include "config_toolkit/zuv_arch/KvHwTriggers.h"

#include <QMap>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvTriggerMuxCodeGen;
using kvtest::ConnectivityTestChip;
using kvtest::ConnRoutes;
using zuv_arch::KvHwTriggerGroup;
using zuv_arch::KvHwTriggerGroupType;
using zuv_arch::KvHwTriggerTerminal;
using zuv_arch::KvHwTriggerType;

namespace {

// Trigger groups and terminals made in code; a multiplexer's wires are
// entered into the lookups as the chip builder enters them. The personality
// at tcpwm[0] is PWM_1, at adc[0] ADC_1; other blocks hold none.
struct TriggerFixture
{
    // The personalities here are what the name callback returns for these locations. source and
    // sink are tcpwm[0].tr_out[0] and adc[0].tr_in[0], whose defines are triggerInLine and
    // triggerOutLine.
    TriggerFixture()
    {
        names[QStringLiteral("tcpwm[0]")] = QStringLiteral("PWM_1");
        names[QStringLiteral("adc[0]")] = QStringLiteral("ADC_1");
        source = chip.port(QStringLiteral("tcpwm[0]"), QStringLiteral("tr_out"));
        sink = chip.port(QStringLiteral("adc[0]"), QStringLiteral("tr_in"));
    }

    // Groups and terminals live in deques, because emplace_back on a std::deque leaves earlier
    // elements in place; the pointers handed out stay valid as more are made.
    const KvHwTriggerGroup *group(KvHwTriggerGroupType type, int number,
                                  const QString &name = QStringLiteral("TMUX"))
    {
        groups.emplace_back();
        groups.back().type = type;
        groups.back().number = number;
        groups.back().name = name;
        return &groups.back();
    }
    // The define is the text that statements and defines use, triggerOn is the terminal's kind,
    // and block is compared against the group name, as TargetBlockIsTheGroup shows.
    const KvHwTriggerTerminal *terminal(int number, const QString &define,
                                        KvHwTriggerType on = KvHwTriggerType::EDGE,
                                        const QString &block = QStringLiteral("adc"))
    {
        terminals.emplace_back();
        terminals.back().number = number;
        terminals.back().define = define;
        terminals.back().triggerOn = on;
        terminals.back().signalAttributes.block = block;
        return &terminals.back();
    }
    // A trigger multiplexer with one input wire per input and one output
    // wire per target.
    struct Mux
    {
        const kvtest::ConnMux *mux;
        std::vector<const kvtest::ConnWire *> in;
        std::vector<const kvtest::ConnWire *> out;
    };
    Mux mux(const QString &name, const KvHwTriggerGroup *g,
            std::vector<const KvHwTriggerTerminal *> inputs,
            std::vector<const KvHwTriggerTerminal *> targets)
    {
        // Input wire i gets inputs[i] and output wire i gets targets[i], both filed under the mux
        // together with the group. Naming the wires <name>_in<i> and <name>_out<i> fixes the order
        // in which the walk meets them.
        Mux made;
        for (std::size_t i = 0; i < inputs.size(); ++i)
            made.in.push_back(chip.wire(QStringLiteral("%1_in%2").arg(name).arg(i)));
        for (std::size_t i = 0; i < targets.size(); ++i)
            made.out.push_back(chip.wire(QStringLiteral("%1_out%2").arg(name).arg(i)));
        made.mux = chip.mux(name, QString(), made.in, made.out);
        for (std::size_t i = 0; i < inputs.size(); ++i)
            lookups.triggerMuxes.inputs[made.mux][made.in[i]] = { g, inputs[i] };
        for (std::size_t i = 0; i < targets.size(); ++i)
            lookups.triggerMuxes.outputs[made.mux][made.out[i]] = { g, targets[i] };
        return made;
    }
    // One net source -> in[0] -> mux -> out[0] -> sink.
    void simpleRoute(const Mux &m)
    {
        // One net and one path, so the mux is entered through in[0] and left through out[0].
        routes[chip.net(source, { sink })] =
            ConnectivityTestChip::path({ source, m.in[0], m.mux, m.out[0], sink });
    }

    // The callbacks capture this, so the generator must not outlive the fixture, and a copy of the
    // fixture would still read the original's maps.
    KvTriggerMuxCodeGen generator()
    {
        return KvTriggerMuxCodeGen(
            lookups, [this](const QString &location) { return names.value(location, location); },
            [this](const QString &location) { return aliases.value(location); });
    }

    ConnectivityTestChip chip;
    fitter::fitlib::KvFitChipAnnotations lookups;
    std::deque<KvHwTriggerGroup> groups;
    std::deque<KvHwTriggerTerminal> terminals;
    // Maps a location to its personality name; for an absent location the name callback returns
    // the location text.
    QMap<QString, QString> names;
    // Maps a location to its alias list; an absent location gives an empty list.
    QMap<QString, QStringList> aliases;
    const kvtest::ConnPort *source;
    const kvtest::ConnPort *sink;
    ConnRoutes routes;
};

// Each define joins the block's personality, the port name and index as a C name, and _TRIGGER_IN
// for the source (valued with the input terminal's define) or _TRIGGER_OUT for the sink (valued
// with the target's).
const QString triggerInLine = QStringLiteral("#define PWM_1_tr_out_0_TRIGGER_IN TR_IN_0");
const QString triggerOutLine = QStringLiteral("#define ADC_1_tr_in_0_TRIGGER_OUT TR_OUT_0");

struct TriggerOnCase
{
    const char *name;
    // input and target are cast to KvHwTriggerType; the case names give the kind each number
    // stands for, and 9 has no name.
    int input;
    int target;
    const char *statement;
};

class TriggerOnTest : public ::testing::TestWithParam<TriggerOnCase>
{
};

// The two ends' trigger kinds decide the connection type, or an #error line
// that surfaces the mismatch when the application is compiled.
TEST_P(TriggerOnTest, DecidesTheConnectionType)
{
    TriggerFixture f;
    // Group number 7 shows up only in the #error text.
    const auto *g = f.group(KvHwTriggerGroupType::MUX, 7);
    f.simpleRoute(
        f.mux(QStringLiteral("m"), g,
              { f.terminal(0, QStringLiteral("TR_IN_0"), KvHwTriggerType(GetParam().input)) },
              { f.terminal(0, QStringLiteral("TR_OUT_0"), KvHwTriggerType(GetParam().target)) }));
    // Named g2 because g already holds the group.
    KvTriggerMuxCodeGen g2 = f.generator();
    g2.addRoutes(kvtest::walks(f.routes));
    EXPECT_EQ(std::vector<QString> { QString::fromUtf8(GetParam().statement) }, g2.sourceLines());
    // The defines do not depend on the type.
    EXPECT_EQ((std::vector<QString> { triggerOutLine, triggerInLine }), g2.headerLines());
    // The includes stay the same even when the only line is an #error.
    EXPECT_EQ((std::vector<QString> { QStringLiteral("kv_trigmux"), QStringLiteral("stdbool") }),
              g2.includes());
}

// Adjacent string literals join, so the type text lands right after TRIGGER_TYPE_.
#define TRIGGER_CONNECT(type) "Kv_TrigMux_Connect(TR_IN_0, TR_OUT_0, false, TRIGGER_TYPE_" type ");"
#define TRIGGER_MISMATCH(in, out)                                                                  \
    "#error Trigger group number 7 connects input type " in " to output type " out

// The matrix expects these rules: equal kinds connect with that kind; EDGE against LEVEL, either
// way round, gives an #error; BOTH yields to the other end's kind; and BOTH with BOTH connects as
// LEVEL.
INSTANTIATE_TEST_SUITE_P(
    Matrix, TriggerOnTest,
    ::testing::Values(TriggerOnCase { "EdgeEdge", 0, 0, TRIGGER_CONNECT("EDGE") },
                      TriggerOnCase { "EdgeLevel", 0, 1, TRIGGER_MISMATCH("EDGE", "LEVEL") },
                      TriggerOnCase { "LevelEdge", 1, 0, TRIGGER_MISMATCH("LEVEL", "EDGE") },
                      TriggerOnCase { "LevelLevel", 1, 1, TRIGGER_CONNECT("LEVEL") },
                      TriggerOnCase { "BothEdge", 2, 0, TRIGGER_CONNECT("EDGE") },
                      TriggerOnCase { "EdgeBoth", 0, 2, TRIGGER_CONNECT("EDGE") },
                      TriggerOnCase { "BothBoth", 2, 2, TRIGGER_CONNECT("LEVEL") },
                      TriggerOnCase { "LevelBoth", 1, 2, TRIGGER_CONNECT("LEVEL") },
                      TriggerOnCase { "BothLevel", 2, 1, TRIGGER_CONNECT("LEVEL") },
                      // A value without a name counts and reads as BOTH.
                      TriggerOnCase { "UnknownEdge", 9, 0, TRIGGER_CONNECT("EDGE") }),
    [](const ::testing::TestParamInfo<TriggerOnCase> &info) { return info.param.name; });

struct TriggerCase
{
    const char *name;
    std::function<void(TriggerFixture &)> build;
    std::vector<QString> statements;
    std::vector<QString> headerLines;
    // Whether kv_trigmux and stdbool are expected. In these cases they come with MUX and
    // ONE_TO_ONE groups, even with no statement as in OutputOnly, and never with OTHER groups.
    bool includes;
};

class TriggerMuxCodeGenTest : public ::testing::TestWithParam<TriggerCase>
{
};

TEST_P(TriggerMuxCodeGenTest, ConnectsAndDefines)
{
    TriggerFixture f;
    GetParam().build(f);
    // Uses the same callbacks as TriggerFixture::generator, written out to capture f by reference.
    KvTriggerMuxCodeGen generator(
        f.lookups, [&f](const QString &location) { return f.names.value(location, location); },
        [&f](const QString &location) { return f.aliases.value(location); });
    generator.addRoutes(kvtest::walks(f.routes));
    EXPECT_EQ(GetParam().statements, generator.sourceLines());
    EXPECT_EQ(GetParam().headerLines, generator.headerLines());
    const std::vector<QString> includes { QStringLiteral("kv_trigmux"), QStringLiteral("stdbool") };
    EXPECT_EQ(GetParam().includes ? includes : std::vector<QString>(), generator.includes());
    // Read only: the same texts again.
    EXPECT_EQ(GetParam().headerLines, generator.headerLines());
}

// Statements are expected sorted with #error first; header lines are expected sorted by text,
// except for the alias line in Aliases.
INSTANTIATE_TEST_SUITE_P(
    Rows, TriggerMuxCodeGenTest,
    ::testing::Values(
        TriggerCase { "NoRoutes", [](TriggerFixture &) {}, {}, {}, false },
        // The target's block is the group itself: level, whatever the kinds
        // (EDGE against LEVEL would not agree).
        TriggerCase { "TargetBlockIsTheGroup",
                      [](TriggerFixture &f) {
                          // Group name TMUX is given explicitly to match the target's block, and
                          // the input keeps the default EDGE.
                          const auto *g =
                              f.group(KvHwTriggerGroupType::MUX, 3, QStringLiteral("TMUX"));
                          f.simpleRoute(f.mux(
                              QStringLiteral("m"), g, { f.terminal(0, QStringLiteral("TR_IN_0")) },
                              { f.terminal(0, QStringLiteral("TR_OUT_0"), KvHwTriggerType::LEVEL,
                                           QStringLiteral("TMUX")) }));
                      },
                      { QStringLiteral(TRIGGER_CONNECT("LEVEL")) },
                      { triggerOutLine, triggerInLine },
                      true },
        TriggerCase {
            "OneInputTwoOutputs",
            [](TriggerFixture &f) {
                const auto *g = f.group(KvHwTriggerGroupType::MUX, 1);
                // out[0] carries terminal 1 and leads to dma[0]; out[1] carries terminal 0 and
                // leads to the sink.
                const auto m =
                    f.mux(QStringLiteral("m"), g, { f.terminal(0, QStringLiteral("TR_IN_0")) },
                          { f.terminal(1, QStringLiteral("TR_OUT_1")),
                            f.terminal(0, QStringLiteral("TR_OUT_0")) });
                // dma[0] has no personality, so its define starts with the location as a C name,
                // dma_0.
                const auto *other = f.chip.port(QStringLiteral("dma[0]"), QStringLiteral("tr_in"));
                // There is one connect per output. The walk meets TR_OUT_1 first, but the
                // statements come out sorted.
                f.routes[f.chip.net(f.source, { f.sink, other })] =
                    ConnectivityTestChip::tree({ { f.source, m.in[0] },
                                                 { m.in[0], m.mux },
                                                 { m.mux, m.out[0] },
                                                 { m.mux, m.out[1] },
                                                 { m.out[0], other },
                                                 { m.out[1], f.sink } });
            },
            { QStringLiteral("Kv_TrigMux_Connect(TR_IN_0, TR_OUT_0, false, TRIGGER_TYPE_EDGE);"),
              QStringLiteral("Kv_TrigMux_Connect(TR_IN_0, TR_OUT_1, false, TRIGGER_TYPE_EDGE);") },
            { triggerOutLine, triggerInLine,
              QStringLiteral("#define dma_0_tr_in_0_TRIGGER_OUT TR_OUT_1") },
            true },
        // Two targets of one output, joined in the order the walk meets
        // them (the wires by full name).
        TriggerCase { "OneOutputTwoTargets",
                      [](TriggerFixture &f) {
                          const auto *g = f.group(KvHwTriggerGroupType::MUX, 1);
                          // Both targets have number 2, so they count as one output: out[0] with
                          // TR_B toward dma[0], and out[1] with TR_A toward the sink.
                          const auto m = f.mux(QStringLiteral("m"), g,
                                               { f.terminal(0, QStringLiteral("TR_IN_0")) },
                                               { f.terminal(2, QStringLiteral("TR_B")),
                                                 f.terminal(2, QStringLiteral("TR_A")) });
                          const auto *other =
                              f.chip.port(QStringLiteral("dma[0]"), QStringLiteral("tr_in"));
                          // out[1] is listed first, but the walk meets m_out0 first. So TR_B leads
                          // the OR, even though TR_A sorts lower.
                          f.routes[f.chip.net(f.source, { f.sink, other })] =
                              ConnectivityTestChip::tree({ { f.source, m.in[0] },
                                                           { m.in[0], m.mux },
                                                           { m.mux, m.out[1] },
                                                           { m.mux, m.out[0] },
                                                           { m.out[0], other },
                                                           { m.out[1], f.sink } });
                      },
                      { QStringLiteral(
                          "Kv_TrigMux_Connect(TR_IN_0, TR_B | TR_A, false, TRIGGER_TYPE_EDGE);") },
                      { QStringLiteral("#define ADC_1_tr_in_0_TRIGGER_OUT TR_A"), triggerInLine,
                        QStringLiteral("#define dma_0_tr_in_0_TRIGGER_OUT TR_B") },
                      true },
        // One-to-one: the lowest output only, the input's define unused.
        TriggerCase { "OneToOne",
                      [](TriggerFixture &f) {
                          // A ONE_TO_ONE group writes Kv_TrigMux_Select, which names only an
                          // output.
                          const auto *g = f.group(KvHwTriggerGroupType::ONE_TO_ONE, 2);
                          // Terminals are numbered 5 and 4. The walk meets out[0], number 5,
                          // first, but the lowest number, 4, is chosen; both ports still get their
                          // own defines.
                          const auto m = f.mux(QStringLiteral("m"), g,
                                               { f.terminal(0, QStringLiteral("TR_IN_0")) },
                                               { f.terminal(5, QStringLiteral("TR_OUT_5")),
                                                 f.terminal(4, QStringLiteral("TR_OUT_4")) });
                          const auto *other =
                              f.chip.port(QStringLiteral("dma[0]"), QStringLiteral("tr_in"));
                          f.routes[f.chip.net(f.source, { f.sink, other })] =
                              ConnectivityTestChip::tree({ { f.source, m.in[0] },
                                                           { m.in[0], m.mux },
                                                           { m.mux, m.out[0] },
                                                           { m.mux, m.out[1] },
                                                           { m.out[0], other },
                                                           { m.out[1], f.sink } });
                      },
                      { QStringLiteral("Kv_TrigMux_Select(TR_OUT_4, false, TRIGGER_TYPE_EDGE);") },
                      { QStringLiteral("#define ADC_1_tr_in_0_TRIGGER_OUT TR_OUT_4"), triggerInLine,
                        QStringLiteral("#define dma_0_tr_in_0_TRIGGER_OUT TR_OUT_5") },
                      true },
        TriggerCase { "OtherGroup",
                      [](TriggerFixture &f) {
                          // An OTHER group writes no statement and needs no includes, but both
                          // ends still get their defines.
                          const auto *g = f.group(KvHwTriggerGroupType::OTHER, 1);
                          f.simpleRoute(f.mux(QStringLiteral("m"), g,
                                              { f.terminal(0, QStringLiteral("TR_IN_0")) },
                                              { f.terminal(0, QStringLiteral("TR_OUT_0")) }));
                      },
                      {},
                      { triggerOutLine, triggerInLine },
                      false },
        // Met through an output edge only: no statement, but the includes.
        TriggerCase { "OutputOnly",
                      [](TriggerFixture &f) {
                          const auto *g = f.group(KvHwTriggerGroupType::MUX, 1);
                          // There are no inputs, and the source links straight to the mux, so no
                          // input terminal is met and the source gets no TRIGGER_IN define.
                          const auto m = f.mux(QStringLiteral("m"), g, {},
                                               { f.terminal(0, QStringLiteral("TR_OUT_0")) });
                          f.routes[f.chip.net(f.source, { f.sink })] =
                              ConnectivityTestChip::path({ f.source, m.mux, m.out[0], f.sink });
                      },
                      {},
                      { triggerOutLine },
                      true },
        // A cascade: the source keeps the input nearest the root; the end
        // keeps the target nearest above it.
        TriggerCase {
            "Cascade",
            [](TriggerFixture &f) {
                // Two MUX groups in a row, each expected to give one statement.
                const auto *g1 = f.group(KvHwTriggerGroupType::MUX, 1);
                const auto *g2 = f.group(KvHwTriggerGroupType::MUX, 2);
                const auto first =
                    f.mux(QStringLiteral("m1"), g1, { f.terminal(0, QStringLiteral("TR_IN_0")) },
                          { f.terminal(0, QStringLiteral("TR_MID")) });
                const auto *midInput = f.terminal(3, QStringLiteral("TR_MID_IN"));
                const auto second = f.mux(QStringLiteral("m2"), g2, { midInput },
                                          { f.terminal(1, QStringLiteral("TR_OUT_0")) });
                // m1's output wire is m2's input wire.
                f.lookups.triggerMuxes.inputs[second.mux].clear();
                // first.out[0] is now both m1's output, TR_MID, and m2's input, TR_MID_IN.
                f.lookups.triggerMuxes.inputs[second.mux][first.out[0]] = { g2, midInput };
                // The path goes from m1_out0 straight to m2. The source's define keeps TR_IN_0 and
                // the sink's keeps TR_OUT_0, so TR_MID and TR_MID_IN appear only in statements.
                f.routes[f.chip.net(f.source, { f.sink })] =
                    ConnectivityTestChip::path({ f.source, first.in[0], first.mux, first.out[0],
                                                 second.mux, second.out[0], f.sink });
            },
            { QStringLiteral("Kv_TrigMux_Connect(TR_IN_0, TR_MID, false, TRIGGER_TYPE_EDGE);"),
              QStringLiteral(
                  "Kv_TrigMux_Connect(TR_MID_IN, TR_OUT_0, false, TRIGGER_TYPE_EDGE);") },
            { triggerOutLine, triggerInLine },
            true },
        // Two inputs at one distance: numbered in define order; an empty
        // define is counted for the numbering but never written.
        TriggerCase { "TwoInputsAtOneDistance",
                      [](TriggerFixture &f) {
                          const auto *g = f.group(KvHwTriggerGroupType::OTHER, 1);
                          // ma gets TR_IN_B and mb gets TR_IN_A; both input wires sit one step
                          // below the source.
                          const auto a = f.mux(QStringLiteral("ma"), g,
                                               { f.terminal(0, QStringLiteral("TR_IN_B")) }, {});
                          const auto b = f.mux(QStringLiteral("mb"), g,
                                               { f.terminal(1, QStringLiteral("TR_IN_A")) }, {});
                          // Two inputs at one depth give defines _0 and _1 by define text, so
                          // TR_IN_A takes _0 although ma sorts first. No mux has an output, so
                          // there is no TRIGGER_OUT define.
                          f.routes[f.chip.net(f.source, { f.sink })] =
                              ConnectivityTestChip::tree({ { f.source, a.in[0] },
                                                           { f.source, b.in[0] },
                                                           { a.in[0], a.mux },
                                                           { b.in[0], b.mux },
                                                           { b.mux, f.sink } });
                      },
                      {},
                      { QStringLiteral("#define PWM_1_tr_out_0_TRIGGER_IN_0 TR_IN_A"),
                        QStringLiteral("#define PWM_1_tr_out_0_TRIGGER_IN_1 TR_IN_B") },
                      false },
        TriggerCase { "EmptyDefineBesideAnother",
                      [](TriggerFixture &f) {
                          const auto *g = f.group(KvHwTriggerGroupType::OTHER, 1);
                          // ma's input terminal has an empty define.
                          const auto a =
                              f.mux(QStringLiteral("ma"), g, { f.terminal(0, QString()) }, {});
                          const auto b = f.mux(QStringLiteral("mb"), g,
                                               { f.terminal(1, QStringLiteral("TR_IN_A")) }, {});
                          // With two inputs the numbered form is still used, but only TR_IN_A is
                          // written, as _0.
                          f.routes[f.chip.net(f.source, { f.sink })] =
                              ConnectivityTestChip::tree({ { f.source, a.in[0] },
                                                           { f.source, b.in[0] },
                                                           { a.in[0], a.mux },
                                                           { b.in[0], b.mux },
                                                           { b.mux, f.sink } });
                      },
                      {},
                      { QStringLiteral("#define PWM_1_tr_out_0_TRIGGER_IN_0 TR_IN_A") },
                      false },
        // Aliases: the one equal to the personality name and a repeated one
        // give no second line; each alias name stands for the primary one.
        TriggerCase {
            "Aliases",
            [](TriggerFixture &f) {
                // PWM_1 matches the personality and Motor repeats, so one alias line is expected;
                // adc[0] has no aliases.
                f.aliases[QStringLiteral("tcpwm[0]")] =
                    QStringList { QStringLiteral("PWM_1"), QStringLiteral("Motor"),
                                  QStringLiteral("Motor") };
                const auto *g = f.group(KvHwTriggerGroupType::OTHER, 1);
                // The alias line comes after PWM_1's define, even though Motor sorts before PWM_1.
                f.simpleRoute(f.mux(QStringLiteral("m"), g,
                                    { f.terminal(0, QStringLiteral("TR_IN_0")) },
                                    { f.terminal(0, QStringLiteral("TR_OUT_0")) }));
            },
            {},
            { triggerOutLine, triggerInLine,
              QStringLiteral("#define Motor_tr_out_0_TRIGGER_IN PWM_1_tr_out_0_TRIGGER_IN") },
            false },
        // No personality at the block: the location text, made a C name.
        TriggerCase { "BlockWithoutPersonality",
                      [](TriggerFixture &f) {
                          // With no names, the callback returns the location, which becomes
                          // tcpwm_0 and adc_0; the lines still sort, with adc first.
                          f.names.clear();
                          const auto *g = f.group(KvHwTriggerGroupType::OTHER, 1);
                          f.simpleRoute(f.mux(QStringLiteral("m"), g,
                                              { f.terminal(0, QStringLiteral("TR_IN_0")) },
                                              { f.terminal(0, QStringLiteral("TR_OUT_0")) }));
                      },
                      {},
                      { QStringLiteral("#define adc_0_tr_in_0_TRIGGER_OUT TR_OUT_0"),
                        QStringLiteral("#define tcpwm_0_tr_out_0_TRIGGER_IN TR_IN_0") },
                      false },
        // Equal statements of two nets both stay; #error sorts first.
        TriggerCase {
            "EqualStatementsOfTwoNets",
            [](TriggerFixture &f) {
                // Group 4 connects cleanly, while group 5 (bad) has a LEVEL input against an EDGE
                // target.
                const auto *g = f.group(KvHwTriggerGroupType::MUX, 4);
                const auto m =
                    f.mux(QStringLiteral("m"), g, { f.terminal(0, QStringLiteral("TR_IN_0")) },
                          { f.terminal(0, QStringLiteral("TR_OUT_0")) });
                const auto *g2 = f.group(KvHwTriggerGroupType::MUX, 5);
                const auto bad =
                    f.mux(QStringLiteral("bad"), g2,
                          { f.terminal(0, QStringLiteral("X_IN"), KvHwTriggerType::LEVEL) },
                          { f.terminal(0, QStringLiteral("X_OUT")) });
                f.simpleRoute(m);
                // Port index 1 gives tcpwm[0].tr_out[1] and adc[0].tr_in[1], a second net on the
                // same blocks.
                const auto *source2 =
                    f.chip.port(QStringLiteral("tcpwm[0]"), QStringLiteral("tr_out"), 1);
                const auto *sink2 =
                    f.chip.port(QStringLiteral("adc[0]"), QStringLiteral("tr_in"), 1);
                // The second net branches at source2 into m and bad; bad's output reaches no port,
                // yet its #error is written. Both nets give identical connect lines for m, and
                // both stay. source2 meets two inputs at one depth, so its defines are numbered:
                // _0 is TR_IN_0 and _1 is X_IN.
                f.routes[f.chip.net(source2, { sink2 })] =
                    ConnectivityTestChip::tree({ { source2, m.in[0] },
                                                 { m.in[0], m.mux },
                                                 { m.mux, m.out[0] },
                                                 { m.out[0], sink2 },
                                                 { source2, bad.in[0] },
                                                 { bad.in[0], bad.mux },
                                                 { bad.mux, bad.out[0] } });
            },
            { QStringLiteral(
                  "#error Trigger group number 5 connects input type LEVEL to output type EDGE"),
              QStringLiteral(TRIGGER_CONNECT("EDGE")), QStringLiteral(TRIGGER_CONNECT("EDGE")) },
            { triggerOutLine, QStringLiteral("#define ADC_1_tr_in_1_TRIGGER_OUT TR_OUT_0"),
              QStringLiteral("#define PWM_1_tr_out_0_TRIGGER_IN TR_IN_0"),
              QStringLiteral("#define PWM_1_tr_out_1_TRIGGER_IN_0 TR_IN_0"),
              QStringLiteral("#define PWM_1_tr_out_1_TRIGGER_IN_1 X_IN") },
            true },
        // Nets named against their source ports' order (a made-up naming:
        // the router names a net after its source), and an end port reached
        // by both nets: the defines still go by port, and the port keeps the
        // target met last in net order.
        TriggerCase {
            "PortsMetOutOfOrder",
            [](TriggerFixture &f) {
                // Both muxes share group 6.
                const auto *g = f.group(KvHwTriggerGroupType::MUX, 6);
                const auto m =
                    f.mux(QStringLiteral("m"), g, { f.terminal(0, QStringLiteral("TR_IN_0")) },
                          { f.terminal(0, QStringLiteral("TR_OUT_0")) });
                const auto m2 =
                    f.mux(QStringLiteral("m2"), g, { f.terminal(1, QStringLiteral("TR_IN_1")) },
                          { f.terminal(1, QStringLiteral("TR_OUT_1")) });
                const auto *source1 =
                    f.chip.port(QStringLiteral("tcpwm[0]"), QStringLiteral("tr_out"), 1);
                const auto *sink1 =
                    f.chip.port(QStringLiteral("adc[0]"), QStringLiteral("tr_in"), 1);
                // chip.net hands out const nets; const_cast renames them so that net a, sourced at
                // tr_out[1], is walked before net z, sourced at tr_out[0].
                const auto *first = f.chip.net(source1, { sink1 });
                const_cast<kvtest::ConnNet *>(first)->name = QStringLiteral("a");
                f.routes[first] =
                    ConnectivityTestChip::path({ source1, m2.in[0], m2.mux, m2.out[0], sink1 });
                const auto *second = f.chip.net(f.source, { f.sink, sink1 });
                const_cast<kvtest::ConnNet *>(second)->name = QStringLiteral("z");
                // Net z also reaches sink1, which net a reached through m2. sink1 ends up with
                // TR_OUT_0 from z, the later net, not TR_OUT_1.
                f.routes[second] = ConnectivityTestChip::tree({ { f.source, m.in[0] },
                                                                { m.in[0], m.mux },
                                                                { m.mux, m.out[0] },
                                                                { m.out[0], f.sink },
                                                                { m.out[0], sink1 } });
            },
            { QStringLiteral("Kv_TrigMux_Connect(TR_IN_0, TR_OUT_0, false, TRIGGER_TYPE_EDGE);"),
              QStringLiteral("Kv_TrigMux_Connect(TR_IN_1, TR_OUT_1, false, TRIGGER_TYPE_EDGE);") },
            { triggerOutLine, QStringLiteral("#define ADC_1_tr_in_1_TRIGGER_OUT TR_OUT_0"),
              triggerInLine, QStringLiteral("#define PWM_1_tr_out_1_TRIGGER_IN TR_IN_1") },
            true }),
    [](const ::testing::TestParamInfo<TriggerCase> &info) { return info.param.name; });

TEST(TriggerMuxCodeGen, EachCallStartsFromNothing)
{
    TriggerFixture f;
    const auto *g = f.group(KvHwTriggerGroupType::MUX, 1);
    f.simpleRoute(f.mux(QStringLiteral("m"), g, { f.terminal(0, QStringLiteral("TR_IN_0")) },
                        { f.terminal(0, QStringLiteral("TR_OUT_0")) }));
    // Identity names and no aliases, so the callbacks capture nothing.
    KvTriggerMuxCodeGen generator(
        f.lookups, [](const QString &location) { return location; },
        [](const QString &) { return QStringList(); });
    generator.addRoutes(kvtest::walks(f.routes));
    ASSERT_EQ(1u, generator.sourceLines().size());
    // Empty routes must clear statements, defines and includes alike.
    generator.addRoutes(kvtest::walks(ConnRoutes()));
    EXPECT_TRUE(generator.sourceLines().empty());
    EXPECT_TRUE(generator.headerLines().empty());
    EXPECT_TRUE(generator.includes().empty());
}

} // namespace
