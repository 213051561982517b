// The trigger connector over the fixture's trigger layout and over small
// layouts written for each edge case.
#include "KvWoxTriggerRig.h"

#include "config_toolkit/devicedb/KvInterconnectTriggerLayouts.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilder.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvtest;

namespace {

// Registers the two blocks the fixture layout's inputs and targets refer to: src with six one-bit
// ports a to f and dst with three one-bit ports x, y, z. Only c gets true as its third field, and
// in the expected dumps c is the one input that appears as src[0].c[0]:1:TRIGGERS, with its own
// continuation entry.
void triggerConnectorAddBlocks(WoxTriggerRig &rig)
{
    // Each port record is name, width, flag; a width of 1 gives the single bit [0] that every wire
    // name below ends with.
    rig.addBlock("src", 0,
                 { { "a", 1, false },
                   { "b", 1, false },
                   { "c", 1, true },
                   { "d", 1, false },
                   { "e", 1, false },
                   { "f", 1, false } });
    rig.addBlock("dst", 0, { { "x", 1, false }, { "y", 1, false }, { "z", 1, false } });
}

// --- the fixture layout -------------------------------------------------------

// See the layout file's comment. Per group in file order its input muxes,
// then its output muxes; the chaining switches after all muxes.
TEST(TriggerConnector, FixtureLayoutResources)
{
    // The fixture view names a trigger layout with three groups: G[3], G[2] and T[0], in that file
    // order.
    WoxTriggerRig rig(QStringLiteral("connectors/wox_trigger/nabro/view.xml"));
    triggerConnectorAddBlocks(rig);
    rig.connectTriggers();
    // G[3] is one-to-one and gets one input mux per input, named G[3][0] and G[3][1]. G[2] is a
    // MUX group and gets a single mux with its four inputs; its fourth field, 2, matches its two
    // intermediate wires. An output target that names an input of an existing group, with exact
    // case, becomes a chaining switch to the wire at that position. So G[3]_output_1's target
    // G[2].input[1] reaches src[0].c[0]:1. G[3].Input[0], whose case differs, and H[2].input[0],
    // whose group is absent, get no switch.
    EXPECT_EQ(
        rig.dumpResources(),
        QStringList(
            { "mux G[3][0] 1 1 1 [src[0].a[0]] [G[3].intermediate[0]]",
              "mux G[3][1] 1 1 1 [src[0].b[0]] [G[3].intermediate[1]]",
              "mux G[3]_output_0 0 1 1 [G[3].intermediate[0]] [dst[0].x[0]]",
              "mux G[3]_output_1 0 1 1 [G[3].intermediate[1]] [dst[0].y[0],G[2].input[1]]",
              "mux G[2] 1 1 2 [src[0].a[0],src[0].c[0]:1:TRIGGERS,src[0].d[0],src[0].e[0]] "
              "[G[2].intermediate[0],G[2].intermediate[1]]",
              "mux G[2]_output_0 0 1 1 [G[2].intermediate[0]] [dst[0].z[0]]",
              "mux G[2]_output_1 0 1 1 [G[2].intermediate[1]] [G[3].Input[0],H[2].input[0]]",
              "mux T[0] 1 1 1 [src[0].f[0]] [T[0].intermediate[0]]",
              "mux T[0]_output_0 0 1 1 [T[0].intermediate[0]] "
              "[T[0].input[0],G[2].input[0]:4:TRIGGERS]",
              "switch G[2].input[1]->src[0].c[0]:1 0 G[2].input[1]->src[0].c[0]:1:TRIGGERS 0",
              "switch T[0].input[0]->src[0].f[0] 0 T[0].input[0]->src[0].f[0] 0",
              "switch G[2].input[0]:4->src[0].a[0] 0 G[2].input[0]:4:TRIGGERS->src[0].a[0] 0" }));
    // One record per mux input and per output target, written as the mux name, in or out, the
    // wire, the group and the define. G[2]_output_1 has two records because it has two targets.
    EXPECT_EQ(
        rig.dumpTriggerMap(),
        QStringList(
            { "G[3][0] in src[0].a[0] G[3] IN_A", "G[3][1] in src[0].b[0] G[3] IN_B",
              "G[3]_output_0 out dst[0].x[0] G[3] OUT_X",
              "G[3]_output_1 out dst[0].y[0] G[3] OUT_Y",
              "G[3]_output_1 out G[2].input[1] G[3] OUT_CHAIN", "G[2] in src[0].a[0] G[2] IN_A2",
              "G[2] in src[0].c[0]:1:TRIGGERS G[2] IN_C", "G[2] in src[0].d[0] G[2] IN_D",
              "G[2] in src[0].e[0] G[2] IN_E", "G[2]_output_0 out dst[0].z[0] G[2] OUT_Z",
              "G[2]_output_1 out G[3].Input[0] G[2] OUT_CASE",
              "G[2]_output_1 out H[2].input[0] G[2] OUT_NOGROUP", "T[0] in src[0].f[0] T[0] IN_F",
              "T[0]_output_0 out T[0].input[0] T[0] OUT_SELF",
              "T[0]_output_0 out G[2].input[0]:4:TRIGGERS T[0] OUT_INDEX" }));
    // Port wires carry their own port, while intermediate and chain-target wires carry none. The
    // two trailing lines are the continuations: the TRIGGERS variant of c, and the indexed target
    // G[2].input[0]:4, whose group text is empty.
    EXPECT_EQ(rig.dumpWires(),
              QStringList({ "src[0].a[0]: src[0].a[0]",
                            "src[0].b[0]: src[0].b[0]",
                            "G[3].intermediate[0]: ",
                            "G[3].intermediate[1]: ",
                            "dst[0].x[0]: dst[0].x[0]",
                            "dst[0].y[0]: dst[0].y[0]",
                            "G[2].input[1]: ",
                            "src[0].c[0]:1:TRIGGERS: ",
                            "src[0].c[0]: src[0].c[0]",
                            "src[0].d[0]: src[0].d[0]",
                            "src[0].e[0]: src[0].e[0]",
                            "G[2].intermediate[0]: ",
                            "G[2].intermediate[1]: ",
                            "dst[0].z[0]: dst[0].z[0]",
                            "G[3].Input[0]: ",
                            "H[2].input[0]: ",
                            "src[0].f[0]: src[0].f[0]",
                            "T[0].intermediate[0]: ",
                            "T[0].input[0]: ",
                            "G[2].input[0]:4:TRIGGERS: ",
                            "G[2].input[0]: ",
                            "src[0].c[0] [TRIGGERS] -> [src[0].c[0]:1:TRIGGERS]",
                            "G[2].input[0] [] -> [G[2].input[0]:4:TRIGGERS]" }));
}

// The map's records are the cached layout's own, not copies: the code
// generator reads them after the connector is gone.
TEST(TriggerConnector, MapPointsIntoTheCachedLayout)
{
    WoxTriggerRig rig(QStringLiteral("connectors/wox_trigger/nabro/view.xml"));
    triggerConnectorAddBlocks(rig);
    rig.connectTriggers();
    // The layout comes from the same device cache the connector read, so pointer equality below
    // proves that the map holds the cached records themselves.
    const auto layout = devicedb::getOrLoadTriggers(rig.device);
    ASSERT_TRUE(layout.hasValue());
    const auto &groups = layout.value()->groups;
    // Three groups, in file order: G[3] at 0, G[2] at 1, T[0] at 2.
    ASSERT_EQ(groups.size(), 3u);
    // The indices follow the mux order checked in FixtureLayoutResources: input muxes of G[3]
    // first, then its output muxes.
    const KvFitChipMux *oneToOne = rig.muxes[1].get(); // G[3][1]
    const KvFitChipMux *chained = rig.muxes[3].get(); // G[3]_output_1
    const auto &in = rig.context->annotations.triggerMuxes.inputs.at(oneToOne);
    const auto &out = rig.context->annotations.triggerMuxes.outputs.at(chained);
    // The only input of G[3][1] is src[0].b[0]. It maps to the pair (group 0, that group's input
    // record 1).
    EXPECT_EQ(in.at(oneToOne->inputs()[0]).first, &groups[0]);
    EXPECT_EQ(in.at(oneToOne->inputs()[0]).second, &groups[0].inputs[1]);
    // Output 1 of G[3]_output_1 is its second target, G[2].input[1]. It maps to target 1 of output
    // 1 of group 0.
    EXPECT_EQ(out.at(chained->outputs()[1]).second, &groups[0].outputs[1][1]);
}

// --- edge rows ------------------------------------------------------------------

enum class TriggerOutcome { Built, OutOfRange, BuilderException };

// One row of the parameterized edge table: a layout body, how the connector run must end, and the
// resources that must remain.
struct TriggerEdgeCase
{
    const char *label;
    const char *groups; // the TriggerLayout's content; null: no Triggers entry
    TriggerOutcome outcome;
    // The muxes and switches in the tables afterwards, thrown or not.
    QStringList resources;
};

// The fixture body is empty; each test reads its row through GetParam().
class TriggerConnectorEdge : public ::testing::TestWithParam<TriggerEdgeCase>
{
};

TEST_P(TriggerConnectorEdge, ResourcesAndOutcome)
{
    const TriggerEdgeCase &c = GetParam();
    // A rig without the fixture path; the die files are written per row by writeDie.
    WoxTriggerRig rig;
    // The row's groups are wrapped in a TriggerLayout root. An empty but non-null text still
    // yields a layout, with no groups in it.
    const QByteArray layout = c.groups
        ? QByteArray("<TriggerLayout xml_version='1'>") + c.groups + "</TriggerLayout>"
        : QByteArray();
    // A null groups text is passed on as null, so the row "NoTriggersEntry" differs from
    // "NoGroups", whose layout is present but empty.
    rig.writeDie(nullptr, c.groups ? layout.constData() : nullptr);
    // Whatever the expected outcome, control reaches the dump below, so partial results left by a
    // throwing run are checked too.
    switch (c.outcome) {
    case TriggerOutcome::Built:
        rig.connectTriggers();
        break;
    case TriggerOutcome::OutOfRange:
        EXPECT_THROW(rig.connectTriggers(), std::out_of_range);
        break;
    case TriggerOutcome::BuilderException:
        EXPECT_THROW(rig.connectTriggers(), KvFitChipBuilderException);
        break;
    }
    EXPECT_EQ(rig.dumpResources(), c.resources);
    // With no resources expected, nothingAdded() additionally confirms that the other tables
    // stayed empty as well.
    if (c.resources.isEmpty()) {
        EXPECT_TRUE(rig.nothingAdded());
    }
}

// One input of block s, instance 0, wire 0, and one output with a single target on block t. The
// signal name is spliced in by literal concatenation, so `sig` must be a string literal.
#define TRIGGER_IN(sig)                                                                            \
    "<Input number='0' block='s' inst='0' signal='" sig "' wire='0' trigger_on='EDGE'/>"
#define TRIGGER_OUT(sig)                                                                           \
    "<Output number='0'><Target block='t' inst='0' signal='" sig                                   \
    "' wire='0' trigger_on='EDGE'/></Output>"

// The label becomes the test name, so each label must be unique and a valid gtest name. In
// "OneToOneMoreInputsThanOutputs" the third input has no output to pair with, which ends in
// std::out_of_range. "ChainNegativePosition" fails the same way for position -1.
// "UnreadableLayout" uses an unknown group type and throws a builder exception with nothing made.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerConnectorEdge,
    ::testing::Values(
        TriggerEdgeCase { "NoTriggersEntry", nullptr, TriggerOutcome::Built, {} },
        TriggerEdgeCase { "NoGroups", "", TriggerOutcome::Built, {} },
        TriggerEdgeCase {
            "OneToOneTwoByTwo",
            "<TriggerGroup type='ONE_TO_ONE' name='G' number='3'><Inputs>" TRIGGER_IN("a")
                TRIGGER_IN("b") "</Inputs><Outputs>" TRIGGER_OUT("x")
                    TRIGGER_OUT("y") "</Outputs></TriggerGroup>",
            TriggerOutcome::Built,
            { "mux G[3][0] 1 1 1 [s[0].a[0]] [G[3].intermediate[0]]",
              "mux G[3][1] 1 1 1 [s[0].b[0]] [G[3].intermediate[1]]",
              "mux G[3]_output_0 0 1 1 [G[3].intermediate[0]] [t[0].x[0]]",
              "mux G[3]_output_1 0 1 1 [G[3].intermediate[1]] [t[0].y[0]]" } },
        // The input muxes of 0 and 1 stay; no output mux is made.
        TriggerEdgeCase {
            "OneToOneMoreInputsThanOutputs",
            "<TriggerGroup type='ONE_TO_ONE' name='G' number='3'><Inputs>" TRIGGER_IN("a")
                TRIGGER_IN("b") TRIGGER_IN("c") "</Inputs><Outputs>" TRIGGER_OUT("x")
                    TRIGGER_OUT("y") "</Outputs></TriggerGroup>",
            TriggerOutcome::OutOfRange,
            { "mux G[3][0] 1 1 1 [s[0].a[0]] [G[3].intermediate[0]]",
              "mux G[3][1] 1 1 1 [s[0].b[0]] [G[3].intermediate[1]]" } },
        // Intermediate wire 2 has no driver but still gets its output mux.
        TriggerEdgeCase {
            "OneToOneFewerInputsThanOutputs",
            "<TriggerGroup type='ONE_TO_ONE' name='G' number='3'><Inputs>" TRIGGER_IN("a")
                TRIGGER_IN("b") "</Inputs><Outputs>" TRIGGER_OUT("x") TRIGGER_OUT("y")
                    TRIGGER_OUT("z") "</Outputs></TriggerGroup>",
            TriggerOutcome::Built,
            { "mux G[3][0] 1 1 1 [s[0].a[0]] [G[3].intermediate[0]]",
              "mux G[3][1] 1 1 1 [s[0].b[0]] [G[3].intermediate[1]]",
              "mux G[3]_output_0 0 1 1 [G[3].intermediate[0]] [t[0].x[0]]",
              "mux G[3]_output_1 0 1 1 [G[3].intermediate[1]] [t[0].y[0]]",
              "mux G[3]_output_2 0 1 1 [G[3].intermediate[2]] [t[0].z[0]]" } },
        TriggerEdgeCase { "MuxFourByTwo",
                          "<TriggerGroup type='MUX' name='G' number='3'><Inputs>" TRIGGER_IN("a")
                              TRIGGER_IN("b") TRIGGER_IN("c")
                                  TRIGGER_IN("d") "</Inputs><Outputs>" TRIGGER_OUT("x")
                                      TRIGGER_OUT("y") "</Outputs></TriggerGroup>",
                          TriggerOutcome::Built,
                          { "mux G[3] 1 1 2 [s[0].a[0],s[0].b[0],s[0].c[0],s[0].d[0]] "
                            "[G[3].intermediate[0],G[3].intermediate[1]]",
                            "mux G[3]_output_0 0 1 1 [G[3].intermediate[0]] [t[0].x[0]]",
                            "mux G[3]_output_1 0 1 1 [G[3].intermediate[1]] [t[0].y[0]]" } },
        TriggerEdgeCase { "OtherFourByTwo",
                          "<TriggerGroup type='OTHER' name='G' number='3'><Inputs>" TRIGGER_IN("a")
                              TRIGGER_IN("b") TRIGGER_IN("c")
                                  TRIGGER_IN("d") "</Inputs><Outputs>" TRIGGER_OUT("x")
                                      TRIGGER_OUT("y") "</Outputs></TriggerGroup>",
                          TriggerOutcome::Built,
                          { "mux G[3] 1 1 2 [s[0].a[0],s[0].b[0],s[0].c[0],s[0].d[0]] "
                            "[G[3].intermediate[0],G[3].intermediate[1]]",
                            "mux G[3]_output_0 0 1 1 [G[3].intermediate[0]] [t[0].x[0]]",
                            "mux G[3]_output_1 0 1 1 [G[3].intermediate[1]] [t[0].y[0]]" } },
        TriggerEdgeCase { "MuxWithoutOutputs",
                          "<TriggerGroup type='MUX' name='G' number='3'><Inputs>" TRIGGER_IN(
                              "a") "</Inputs></TriggerGroup>",
                          TriggerOutcome::Built,
                          { "mux G[3] 1 1 0 [s[0].a[0]] []" } },
        // The chained position is beyond G[3]'s two inputs: every mux is made
        // before the chaining step fails.
        TriggerEdgeCase {
            "ChainBeyondInputs",
            "<TriggerGroup type='MUX' name='G' number='3'><Inputs>" TRIGGER_IN("a")
                TRIGGER_IN("b") "</Inputs><Outputs><Output number='0'><Target block='G' inst='3' "
                                "signal='input' wire='2' trigger_on='EDGE'/></Output></Outputs>"
                                "</TriggerGroup>",
            TriggerOutcome::OutOfRange,
            { "mux G[3] 1 1 1 [s[0].a[0],s[0].b[0]] [G[3].intermediate[0]]",
              "mux G[3]_output_0 0 1 1 [G[3].intermediate[0]] [G[3].input[2]]" } },
        TriggerEdgeCase {
            "ChainNegativePosition",
            "<TriggerGroup type='MUX' name='G' number='3'><Inputs>" TRIGGER_IN(
                "a") "</Inputs><Outputs><Output number='0'><Target block='G' inst='3' "
                     "signal='input' wire='-1' trigger_on='EDGE'/></Output></Outputs>"
                     "</TriggerGroup>",
            TriggerOutcome::OutOfRange,
            { "mux G[3] 1 1 1 [s[0].a[0]] [G[3].intermediate[0]]",
              "mux G[3]_output_0 0 1 1 [G[3].intermediate[0]] [G[3].input[-1]]" } },
        // Both groups are built with equal names and shared intermediate
        // wires; the chained target reaches the first group's input.
        TriggerEdgeCase {
            "DuplicateGroupsChainToTheFirst",
            "<TriggerGroup type='MUX' name='G' number='2'><Inputs>" TRIGGER_IN(
                "a") "</Inputs></TriggerGroup>"
                     "<TriggerGroup type='MUX' name='G' number='2'><Inputs>" TRIGGER_IN(
                         "b") "</Inputs><Outputs><Output number='0'><Target block='G' inst='2' "
                              "signal='input' wire='0' trigger_on='EDGE'/></Output></Outputs>"
                              "</TriggerGroup>",
            TriggerOutcome::Built,
            { "mux G[2] 1 1 0 [s[0].a[0]] []", "mux G[2] 1 1 1 [s[0].b[0]] [G[2].intermediate[0]]",
              "mux G[2]_output_0 0 1 1 [G[2].intermediate[0]] [G[2].input[0]]",
              "switch G[2].input[0]->s[0].a[0] 0 G[2].input[0]->s[0].a[0] 0" } },
        TriggerEdgeCase { "UnreadableLayout",
                          "<TriggerGroup type='SOME' name='G' number='3'/>",
                          TriggerOutcome::BuilderException,
                          {} }),
    [](const auto &info) { return std::string(info.param.label); });

#undef TRIGGER_IN
#undef TRIGGER_OUT

// A layout named but missing: the reader's message, nothing made.
TEST(TriggerConnector, MissingFileIsABuilderExceptionWithTheReadersMessage)
{
    // The third argument false names the triggers file in the view without writing it.
    WoxTriggerRig rig;
    rig.writeDie(nullptr, "", false);
    try {
        rig.connectTriggers();
        FAIL() << "no exception";
    } catch (const KvFitChipBuilderException &e) {
        // The expected text is the data file's path followed by the reader's error text for a
        // missing file.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  rig.dataFilePath("triggers") + ": No such file or directory");
    }
    EXPECT_TRUE(rig.nothingAdded());
}

// One file named as both layouts: once the cache holds it as the
// interconnect layout, the trigger load is refused by kind.
TEST(TriggerConnector, PathCachedAsAnotherKindIsABuilderException)
{
    WoxTriggerRig rig;
    // The view names the file ../both for both the WOX and the Triggers entry.
    rig.write("nabro/view.xml",
              "<Files xml_version='1'><WOXs file='../both'/><Triggers file='../both'/></Files>");
    rig.write("both.kvdata", "<WOXLayout xml_version='1'/>");
    // Loading the interconnect array first stores both.kvdata in the cache as a WOX layout, before
    // the trigger connector asks for it.
    ASSERT_TRUE(devicedb::zafArrayOf(rig.device).hasValue());
    try {
        rig.connectTriggers();
        FAIL() << "no exception";
    } catch (const KvFitChipBuilderException &e) {
        // The message names the shared path, and the run is refused before any resource is made.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Incorrect file type while parsing '" + rig.dataFilePath("both") + "'.");
    }
    EXPECT_TRUE(rig.nothingAdded());
}

// --- through the chip builder -----------------------------------------------------

// The synthetic device with a trigger layout of its own: the trigger
// resources end up at the chip's root, the indexed input's continuation
// becomes a connection switch, and the mux map leaves with the chip and
// points at the chip's own multiplexers.
TEST(TriggerConnector, ChipBuilderRunsItAndHandsTheMapOn)
{
    // A real chip build over the synthetic device, with its own cache.
    devicedb::KvDeviceDataCache cache;
    auto created = devicedb::createDcDevice(
        QDir(dataPath(QStringLiteral("chip_builder/devices/synth/dies1/SYN-1"))), &cache);
    ASSERT_TRUE(created.hasValue()) << created.error().message().toStdString();
    // The device is copied out of the created object so that its die view path can be changed to
    // the trigger fixture's synthetic view before the build.
    devicedb::KvDcDevice device = *created.value();
    device.nabroDieViewPath =
        dataPath(QStringLiteral("connectors/wox_trigger/synth_view/nabro/view.xml"));

    // buildFitChip runs the full builder, trigger connector included, and hands back the chip and
    // its annotations.
    const KvFitChipBuildResult result = buildFitChip(device);
    const KvChipElementSpec &root = result.chip->root();
    QStringList triggerResources;
    const KvFitChipMux *group = nullptr;
    const KvFitChipMux *output = nullptr;
    // Trigger resources are picked from the root by the TG name prefix, and the two muxes whose
    // map entries are checked below are kept.
    for (const auto &mux : root.muxes) {
        if (mux->name().startsWith(QLatin1String("TG")))
            triggerResources << QStringLiteral("mux ") + woxTriggerMuxLine(*mux);
        if (mux->name() == QLatin1String("TG[0]"))
            group = mux.get();
        if (mux->name() == QLatin1String("TG[0]_output_0"))
            output = mux.get();
    }
    for (const auto &sw : root.switches) {
        // The connection switch's name holds TRIGGERS rather than TG, which is why the second test
        // is needed to catch it.
        if (sw->name().contains(QLatin1String("TG")) || sw->name().contains(QLatin1String("TRIG")))
            triggerResources << QStringLiteral("switch ") + woxTriggerSwitchLine(*sw);
    }
    // The chained target TG[0].input[0] is routed to blk[0].io[1], the wire at position 0 of
    // TG[0]'s inputs. The continuation of blk[0].io[0] to its :1:TRIGGERS variant becomes a
    // ConnectionMux_Wire switch.
    EXPECT_EQ(triggerResources,
              QStringList({ "mux TG[0] 1 1 1 [blk[0].io[1],blk[0].io[0]:1:TRIGGERS] "
                            "[TG[0].intermediate[0]]",
                            "mux TG[0]_output_0 0 1 1 [TG[0].intermediate[0]] "
                            "[peri[0].clk_in[0],TG[0].input[0]]",
                            "switch TG[0].input[0]->blk[0].io[1] 0 "
                            "TG[0].input[0]->blk[0].io[1] 0",
                            "switch ConnectionMux_Wire: blk[0].io[0]_TRIGGERS 0 "
                            "blk[0].io[0]->blk[0].io[0]:1:TRIGGERS 0" }));

    ASSERT_NE(group, nullptr);
    ASSERT_NE(output, nullptr);
    const KvTriggerMuxMap &map = result.annotations.triggerMuxes;
    // Exactly one entry each: the trigger map keys only on TG[0] for inputs and TG[0]_output_0 for
    // outputs.
    ASSERT_EQ(map.inputs.size(), 1u);
    ASSERT_EQ(map.outputs.size(), 1u);
    const auto &inputs = map.inputs.at(group);
    ASSERT_EQ(inputs.size(), 2u);
    // Input 1 of TG[0] is blk[0].io[0]:1:TRIGGERS, whose layout record has the define TG_IO0.
    EXPECT_EQ(inputs.at(group->inputs()[1]).second->define, "TG_IO0");
    const auto &targets = map.outputs.at(output);
    ASSERT_EQ(targets.size(), 2u);
    // Output 1 of TG[0]_output_0 is the chained target TG[0].input[0]. Its record is TG_LOOP, and
    // the paired group record is the one named TG.
    EXPECT_EQ(targets.at(output->outputs()[1]).second->define, "TG_LOOP");
    EXPECT_EQ(targets.at(output->outputs()[1]).first->name, "TG");
}

} // namespace
