// The connectivity pair and the wrapper that calls it compile as strict C99
// against the driver stand-ins of tests/data/hw_firmware, with the
// ROUTING category's file called "connectivity", which gives the init
// function the fixed macro's name. A trigger type mismatch stops the build
// with exactly its #error line.
#include "KvConnectivityTestChip.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/config_hw/codegen/KvNoticesHeader.h"
#include "config_toolkit/config_hw/codegen/KvWrapperFiles.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/hw_codegen/KvConnectivityGenerators.h"
#include "config_toolkit/zuv_arch/KvHwTriggers.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace orvo::config_toolkit;
using namespace config_hw::codegen;
using fitter::fitlib::KvFitRegisterControl;
using kvtest::ConnectivityTestChip;
using zuv_arch::KvHwTriggerGroup;
using zuv_arch::KvHwTriggerGroupType;
using zuv_arch::KvHwTriggerTerminal;
using zuv_arch::KvHwTriggerType;

namespace {

// One device with a route of every kind, one device without routes.
struct CompileFixture
{
    // Builds three routed nets, all for DEV-A: a trigger MUX net that fans one input out to two
    // outputs, a ONE_TO_ONE trigger net, and a block net that runs through a firmware switch, a
    // register multiplexer and an interconnect pin to a pad and a sink. Each trigger mux wire is
    // mapped to its group and terminal in `lookups`, which is how the trigger generator finds the
    // defines to write.
    CompileFixture() : hierarchy(QStringLiteral("SYN-1"))
    {
        // Trigger MUX group 1: one input, two outputs.
        const auto *mux1 = group(KvHwTriggerGroupType::MUX, 1);
        // The input is EDGE and out0 is BOTH. The expected Connect line for TR_IN_0 to TR_OUT_0
        // carries TRIGGER_TYPE_EDGE, so the types are compatible and no #error is written for this
        // pair.
        const auto *in0 = terminal(0, "TR_IN_0", KvHwTriggerType::EDGE);
        const auto *out0 = terminal(0, "TR_OUT_0", KvHwTriggerType::BOTH);
        const auto *out1 = terminal(1, "TR_OUT_1", KvHwTriggerType::EDGE);
        const auto *tin = chip.wire(QStringLiteral("t_in0"));
        const auto *tout0 = chip.wire(QStringLiteral("t_out0"));
        const auto *tout1 = chip.wire(QStringLiteral("t_out1"));
        // One input wire and two output wires. Each wire gets its own entry in the inputs or
        // outputs table keyed by this mux, so both outputs resolve to group 1 with different
        // terminals.
        const auto *tm = chip.mux(QStringLiteral("TM[1]"), QString(), { tin }, { tout0, tout1 });
        lookups.triggerMuxes.inputs[tm][tin] = { mux1, in0 };
        lookups.triggerMuxes.outputs[tm][tout0] = { mux1, out0 };
        lookups.triggerMuxes.outputs[tm][tout1] = { mux1, out1 };
        const auto *pwm = chip.port(QStringLiteral("tcpwm[0]"), QStringLiteral("tr_out"));
        const auto *adc = chip.port(QStringLiteral("adc[0]"), QStringLiteral("tr_in"));
        const auto *dma = chip.port(QStringLiteral("dma[0]"), QStringLiteral("tr_in"));
        // The tree is given as parent-to-child edges: pwm → tin → tm, which splits to tout0 → adc
        // and tout1 → dma. This gives one net with two sinks through a single trigger mux.
        routes[chip.net(pwm, { adc, dma })] = ConnectivityTestChip::tree({ { pwm, tin },
                                                                           { tin, tm },
                                                                           { tm, tout0 },
                                                                           { tm, tout1 },
                                                                           { tout0, adc },
                                                                           { tout1, dma } });

        // Trigger ONE_TO_ONE group 2.
        const auto *one = group(KvHwTriggerGroupType::ONE_TO_ONE, 2);
        // A second trigger net through group 2, with both terminals LEVEL. Its expected statement
        // is a Select on the output define alone, not a Connect of input to output.
        const auto *sin = chip.wire(QStringLiteral("s_in0"));
        const auto *sout = chip.wire(QStringLiteral("s_out0"));
        const auto *sm = chip.mux(QStringLiteral("TA[2]"), QString(), { sin }, { sout });
        lookups.triggerMuxes.inputs[sm][sin] = { one,
                                                 terminal(0, "TR_IN_0", KvHwTriggerType::LEVEL) };
        lookups.triggerMuxes.outputs[sm][sout] = {
            one, terminal(0, "TR_SEL_OUT", KvHwTriggerType::LEVEL)
        };
        const auto *pwm1 = chip.port(QStringLiteral("tcpwm[1]"), QStringLiteral("tr_out"));
        const auto *adc1 = chip.port(QStringLiteral("adc[1]"), QStringLiteral("tr_in"));
        // `path` makes a single chain, each element feeding the next, so this net has one sink.
        routes[chip.net(pwm1, { adc1 })] =
            ConnectivityTestChip::path({ pwm1, sin, sm, sout, adc1 });

        // A switch with firmware registers in a block with a route-enable
        // register, a register multiplexer, an interconnect pin and a fixed
        // pin function.
        hierarchy.addElement(nullptr, QStringLiteral("blk"), 0, QStringLiteral("B"))->registers = {
            { int(KvFitRegisterControl::ROUTE_ENABLE), QStringLiteral("BLK_ROUTE_EN"),
              QStringLiteral("0x3u") }
        };
        // The block's ROUTE_ENABLE register (mask 0x3u) is expected to come out as "BLK_ROUTE_EN
        // |= 0x3u;", since the routed wires below sit in blk[0].
        const auto *w0 = chip.wire(QStringLiteral("w0"), QStringLiteral("blk[0]"));
        const auto *w1 = chip.wire(QStringLiteral("w1"), QStringLiteral("blk[0]"));
        const auto *w2 = chip.wire(QStringLiteral("w2"), QStringLiteral("blk[0]"));
        // Two FIRMWARE bits on the same register, given B first. The expected text writes one
        // assignment with A before B, so the masks are not emitted in the order listed.
        const auto *sw =
            chip.routeSwitch(QStringLiteral("sw"), QStringLiteral("blk[0]"),
                             { { int(KvFitRegisterControl::FIRMWARE), QStringLiteral("SW_CTL"),
                                 QStringLiteral("SW_CTL_B_Msk") },
                               { int(KvFitRegisterControl::FIRMWARE), QStringLiteral("SW_CTL"),
                                 QStringLiteral("SW_CTL_A_Msk") } });
        const auto *sel = chip.mux(QStringLiteral("sel"), QStringLiteral("blk[0]"), { w1 }, { w2 });
        // Selecting input w1 means the value 1u. Together with the output register's shift 4u and
        // mask 0x30u below, this gives "MUX_CTL = (MUX_CTL & ~0x30u) | (1u << 4u);", which clears
        // the field and then writes 1 at bit 4.
        lookups.muxSettings[sel].inputValues[w1] = QStringLiteral("1u");
        lookups.muxSettings[sel].outputRegisters[w2] = {
            QStringLiteral("MUX_CTL"), QStringLiteral("4u"), QStringLiteral("0x30u"),
            QStringLiteral("MUX_SEL"), QStringLiteral("true")
        };
        const auto *portIf = chip.port(QStringLiteral("wox[0]"), QStringLiteral("port_if"), 3);
        lookups.pinInterfaceBits[portIf] = { 1, 2 };
        const auto *pad =
            chip.port(QStringLiteral("gpio[0].port[0].pin[1]"), QStringLiteral("pad"));
        lookups.pinMuxSelections[pad] = { QStringLiteral("P0_1_ANALOG"),
                                          QStringLiteral("gpio[0].port[0].pin[1]"), 1 };
        const auto *source = chip.port(QStringLiteral("blk[0]"), QStringLiteral("o"));
        const auto *sink = chip.port(QStringLiteral("tgt[0]"), QStringLiteral("i"));
        // The route runs source → w0 → sw → w1 → sel → w2 → portIf, and portIf feeds both the pad
        // and the sink. This way the switch, mux, pin-interface and pin-mux generators each meet
        // an element of their own.
        routes[chip.net(source, { sink })] = ConnectivityTestChip::tree({ { source, w0 },
                                                                          { w0, sw },
                                                                          { sw, w1 },
                                                                          { w1, sel },
                                                                          { sel, w2 },
                                                                          { w2, portIf },
                                                                          { portIf, pad },
                                                                          { portIf, sink } });
    }

    // Groups live in a deque because emplace_back on a deque keeps references to earlier elements
    // valid. The pointers stored in `lookups` stay good even when a test adds more groups after
    // construction.
    const KvHwTriggerGroup *group(KvHwTriggerGroupType type, int number)
    {
        groups.emplace_back();
        groups.back().type = type;
        groups.back().number = number;
        groups.back().name = QStringLiteral("TMUX");
        return &groups.back();
    }
    // Uses the same deque reasoning as `group`. Every terminal belongs to block "adc", and
    // `define` is the name the generated trigger calls use.
    const KvHwTriggerTerminal *terminal(int number, const char *define, KvHwTriggerType on)
    {
        terminals.emplace_back();
        terminals.back().number = number;
        terminals.back().define = QString::fromLatin1(define);
        terminals.back().triggerOn = on;
        terminals.back().signalAttributes.block = QStringLiteral("adc");
        return &terminals.back();
    }

    // Writes the notices header, the pair and the wrapper into `directory`.
    void write(const QString &directory)
    {
        // DEV-A gets every generator, working over the fixture's lookups and hierarchy. DEV-B gets
        // only a pin and an arch-IP generator over empty tables, and it has no entry in
        // `byDevice`, so the writer must cope with a device that has no routes.
        KvPinCodeGen pins(lookups);
        KvTriggerMuxCodeGen triggers(
            lookups, [](const QString &location) { return location; },
            [](const QString &) { return QStringList(); });
        KvSwitchCodeGen switches;
        KvMuxCodeGen muxes(lookups.muxSettings);
        KvArchIpCodeGen archIps(hierarchy);
        fitter::fitlib::KvFitChipAnnotations noLookups;
        fitter::fitlib::KvResourceHierarchy noHierarchy;
        KvPinCodeGen pinsB(noLookups);
        KvArchIpCodeGen archIpsB(noHierarchy);
        const KvConnectivityDeviceList devices = {
            { "DEV-A", { &pins, &triggers, &switches, &muxes, &archIps } },
            { "DEV-B", { &pinsB, &archIpsB } },
        };
        KvRoutesByDevice byDevice;
        byDevice["DEV-A"] = routes;
        // Collects the written files and the registered init functions. The wrapper writers below
        // read both.
        KvCodeGenOutput output { QDir(directory) };
        const KvGeneratorInfo info;
        // Written first because the connectivity header includes "kvcfg_notices.h". Without this
        // file the compile of the pair would fail on a missing header.
        ASSERT_EQ(KvError::success(), writeNoticesHeader(output, {}, directory, info));
        ASSERT_EQ(KvError::success(),
                  writeConnectivityFiles(devices, QStringLiteral("connectivity"),
                                         QStringLiteral("Routing configuration */ closed once"),
                                         output, byDevice, info));
        // The wrapper files come last and use the same output, so they see the connectivity init
        // function that was just registered. `init_kvcfg_all` in kvcfg.c can then call it.
        ASSERT_EQ(KvError::success(), writeWrapperHeader(output, info));
        ASSERT_EQ(KvError::success(), writeWrapperSource(output, info));
    }

    // Hierarchy and chip elements built in the constructor point into these members, so the
    // fixture must not be copied or moved.
    ConnectivityTestChip chip;
    fitter::fitlib::KvFitChipAnnotations lookups;
    fitter::fitlib::KvResourceHierarchy hierarchy;
    std::deque<KvHwTriggerGroup> groups;
    std::deque<KvHwTriggerTerminal> terminals;
    kvtest::ConnRoutes routes;
};

// Application code reaches the initialisation through the wrapper header by
// fixed names; the trigger defines name the driver's constants, whose header
// it includes itself.
const char *const compileUserSource = R"(#include "kvcfg.h"
#include "kv_trigmux.h"

uint32_t conn_user(void)
{
    init_kvcfg_connectivity();
    init_kvcfg_all();
    return adc_0_tr_in_0_TRIGGER_OUT + tcpwm_0_tr_out_0_TRIGGER_IN + MUX_SEL;
}
)";

QString compileConnectivity(const QString &directory, const QString &file, int *exitCode)
{
    QProcess gcc;
    gcc.setWorkingDirectory(directory);
    gcc.setProcessChannelMode(QProcess::MergedChannels);
    gcc.start(QStringLiteral("gcc"),
              { "-std=c99", "-Wall", "-Wextra", "-Werror", "-c",
                "-I" + kvtest::dataPath("hw_firmware"), file, "-o", file + ".o" });
    // Waits at most 60 s. On a timeout the expectation fails, but the exit code and output are
    // still read.
    EXPECT_TRUE(gcc.waitForFinished(60000));
    *exitCode = gcc.exitStatus() == QProcess::NormalExit ? gcc.exitCode() : -1;
    return QString::fromUtf8(gcc.readAll());
}

TEST(ConnectivityCompile, PairWrapperAndUserCompileAsStrictC99)
{
    // The test depends on a host compiler and is skipped rather than failed when gcc is not on
    // PATH.
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "gcc not installed";
    QTemporaryDir dir;
    CompileFixture fixture;
    fixture.write(dir.path());
    ASSERT_TRUE(kvtest::writeAll(QDir(dir.path()).filePath("conn_user.c"), compileUserSource));

    // Before compiling, checks that every generator wrote its statement: trigger connect, trigger
    // select, switch masks, register mux and route enable.
    const QString source =
        QString::fromUtf8(kvtest::readAll(QDir(dir.path()).filePath("kvcfg_connectivity.c")));
    // Every generator had its say.
    for (const char *expected :
         { "\tKv_TrigMux_Connect(TR_IN_0, TR_OUT_0, false, TRIGGER_TYPE_EDGE);\n",
           "\tKv_TrigMux_Select(TR_SEL_OUT, false, TRIGGER_TYPE_LEVEL);\n",
           "\tSW_CTL = SW_CTL_A_Msk |\n\t\tSW_CTL_B_Msk;\n",
           "\tMUX_CTL = (MUX_CTL & ~0x30u) | (1u << 4u);\n", "\tBLK_ROUTE_EN |= 0x3u;\n" })
        EXPECT_TRUE(source.contains(QString::fromLatin1(expected))) << expected;
    // Compiles the generated pair source, the wrapper source, and the user file that calls both
    // init names and adds up the trigger defines and MUX_SEL. Each compile needs exit code 0 and
    // also no output at all, so notes and warnings fail too.
    for (const QString file : { "kvcfg_connectivity.c", "kvcfg.c", "conn_user.c" }) {
        int exitCode = -1;
        const QString diagnostics = compileConnectivity(dir.path(), file, &exitCode);
        EXPECT_EQ(0, exitCode) << file.toStdString() << ":\n" << diagnostics.toStdString();
        EXPECT_TRUE(diagnostics.isEmpty()) << diagnostics.toStdString();
    }
}

// Adds a fourth trigger net whose group 5 joins a LEVEL input to an EDGE output. The generator is
// expected to turn this into an #error in the C source rather than fail at generation time.
TEST(ConnectivityCompile, TypeMismatchStopsTheBuildWithItsErrorLine)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "gcc not installed";
    QTemporaryDir dir;
    CompileFixture fixture;
    // Added after construction. This is safe for the earlier pointers because groups and terminals
    // are deques.
    const auto *bad = fixture.group(KvHwTriggerGroupType::MUX, 5);
    const auto *xin = fixture.chip.wire(QStringLiteral("x_in0"));
    const auto *xout = fixture.chip.wire(QStringLiteral("x_out0"));
    const auto *xm = fixture.chip.mux(QStringLiteral("TM[5]"), QString(), { xin }, { xout });
    fixture.lookups.triggerMuxes.inputs[xm][xin] = {
        bad, fixture.terminal(0, "TR_BAD_IN", KvHwTriggerType::LEVEL)
    };
    fixture.lookups.triggerMuxes.outputs[xm][xout] = {
        bad, fixture.terminal(0, "TR_BAD_OUT", KvHwTriggerType::EDGE)
    };
    const auto *pwm = fixture.chip.port(QStringLiteral("tcpwm[2]"), QStringLiteral("tr_out"));
    const auto *adc = fixture.chip.port(QStringLiteral("adc[2]"), QStringLiteral("tr_in"));
    fixture.routes[fixture.chip.net(pwm, { adc })] =
        ConnectivityTestChip::path({ pwm, xin, xm, xout, adc });
    // Writing still succeeds. The mismatch only shows up when the generated source is compiled.
    fixture.write(dir.path());

    int exitCode = -1;
    const QString diagnostics =
        compileConnectivity(dir.path(), QStringLiteral("kvcfg_connectivity.c"), &exitCode);
    EXPECT_NE(0, exitCode);
    // Keeps only gcc's error lines. Exactly one must remain, so the #error is the only thing
    // stopping the build and it produces no follow-on errors.
    const QStringList errors = diagnostics.split(QLatin1Char('\n'))
                                   .filter(QRegularExpression(QStringLiteral(": error: ")));
    ASSERT_EQ(1, errors.size()) << diagnostics.toStdString();
    EXPECT_TRUE(errors.front().endsWith(QStringLiteral(
        "error: #error Trigger group number 5 connects input type LEVEL to output type EDGE")))
        << errors.front().toStdString();
}

} // namespace
