// A device put together in code and run through the real evaluator, code
// generator, instantiator and design contexts: a clock that exposes its
// frequency and runs a tool, and two timers that read the frequency and
// request a tool command each.

#include "common/KvTestUtil.h"

#include "config_toolkit/config_hw/KvDeviceDesignData.h"
#include "config_toolkit/config_hw/KvPersonalityInstantiator.h"
#include "config_toolkit/config_hw/codegen/KvCodeGenerator.h"
#include "config_toolkit/config_hw/eval/KvExprContextPersonalityGloballyExposedMembers.h"
#include "config_toolkit/config_hw/eval/KvPersonalityExprEval.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamTemplateRange.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace orvo::config_toolkit;
using fitter::fitlib::KvFitChipLocation;
using personalities::KvPersonality;
using personalities::KvPersonalityTemplateData;

namespace {

// What a notice says, in one comparable record.
struct BuiltDeviceNotice
{
    // Owner path segments, from "hw" down to the parameter id.
    QStringList ownerPath;
    QString ownerDisplay;
    int severity;
    QString message;
    // Only the number of fixups is compared, not their content.
    int fixups;

    bool operator==(const BuiltDeviceNotice &o) const
    {
        return ownerPath == o.ownerPath && ownerDisplay == o.ownerDisplay && severity == o.severity
            && message == o.message && fixups == o.fixups;
    }
};

// gtest uses this to print both sides of a mismatched vector in readable form.
void PrintTo(const BuiltDeviceNotice &n, std::ostream *os)
{
    *os << "{" << n.ownerPath.join(QLatin1Char('/')).toStdString() << " | "
        << n.ownerDisplay.toStdString() << " | " << n.severity << " | " << n.message.toStdString()
        << " | fixups " << n.fixups << "}";
}

// Turns evaluator notices into comparable records, keeping their order.
std::vector<BuiltDeviceNotice> builtDeviceNotices(const std::vector<KvDesignNotice> &notices)
{
    std::vector<BuiltDeviceNotice> out;
    for (const KvDesignNotice &n : notices) {
        out.push_back({ QStringList(n.ownerPath.begin(), n.ownerPath.end()), n.ownerPathDisplay,
                        n.severity, n.message, int(n.fixups.size()) });
    }
    return out;
}

// Every text a template item reads as an expression.
QString builtDeviceMark(const char *expression)
{
    // For example, "ticks" becomes "`${ticks}`".
    return QStringLiteral("`${") + QString::fromUtf8(expression) + QStringLiteral("}`");
}

// The tool the clock runs: it logs each run (one line per start) in its
// working directory, the template's directory, and prints one value.
const char builtDeviceProbeScript[] = "#!/bin/sh\n"
                                      "echo \"$*\" >> runs.log\n"
                                      "echo \"param:ticks=${2}000\"\n"
                                      "exit 0\n";

// Builds one device in a temporary directory: a hierarchy with clk[0], tmr[0] and tmr[1], a clock
// template and a timer template, and an evaluator, generator and instantiator over one section.
// The clock is placed first, then both timers; the second timer gets the out-of-range period 5000.
class BuiltDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(workDir.isValid());
        ASSERT_TRUE(QDir(workDir.path()).mkpath(QStringLiteral("clock")));
        const QString probe = workDir.filePath(QStringLiteral("clock/probe.sh"));
        ASSERT_TRUE(kvtest::writeAll(probe, builtDeviceProbeScript));
        // The probe needs the owner's execute bit before the clock's runTool can start it.
        QFile::setPermissions(probe, QFile::permissions(probe) | QFileDevice::ExeOwner);

        // The last argument, such as "TMR1", is the name shown in notice displays like "MPN-1:
        // TMR1 (pwm)".
        hierarchy.addElement(nullptr, QStringLiteral("clk"), 0, QStringLiteral("CLK0"));
        hierarchy.addElement(nullptr, QStringLiteral("tmr"), 0, QStringLiteral("TMR0"));
        hierarchy.addElement(nullptr, QStringLiteral("tmr"), 1, QStringLiteral("TMR1"));

        data.deviceId = QStringLiteral("dev1");
        data.resourceHierarchy = &hierarchy;
        data.globalDesignContext = &designWide;
        device.name = QStringLiteral("DEV1");
        device.archViewPath = kvtest::dataPath("config_hw/device/view.xml");
        // The device points at the design data's cache, so both share one cache.
        device.cache = &data.deviceDataCache;

        makeClockTemplate();
        makeTimerTemplate();

        // "dev1" and "MPN-1" return in every notice: "dev1" in the owner path and "MPN-1" at the
        // head of the display text.
        evaluator = std::make_unique<personalities::KvPersonalityExprEval>(
            &hierarchy, &device, QStringLiteral("dev1"), QStringLiteral("MPN-1"), &services,
            nullptr, QFileInfo(workDir.filePath(QStringLiteral("design.orvo"))), &section,
            &globalMembers);
        // Generator and instantiator keep the evaluator's raw pointer, which is why TearDown
        // resets both of them before the evaluator.
        generator = std::make_unique<personalities::KvCodeGenerator>(evaluator.get());
        instantiator = std::make_unique<config_hw::KvPersonalityInstantiator>(
            nullptr, &data, &section, evaluator.get());

        // The alias "pwm" is what appears in tmr[1]'s notice display and what its tool command
        // uses as the instance name.
        section.setAliases(QStringLiteral("tmr[1]"), { QStringLiteral("pwm") });
        clock = place(*clockTemplate, "clk[0]", {});
        timer0 = place(*timerTemplate, "tmr[0]", {});
        timer1 = place(*timerTemplate, "tmr[1]", { { "period", "5000" } });
    }

    void TearDown() override
    {
        // The generator goes before the evaluator it listens to.
        generator.reset();
        instantiator.reset();
        evaluator.reset();
    }

    // Clock: frequency is a range parameter whose legal range [1-100] appears in the notices and
    // whose value reads 48 here. The hash exposes it to other personalities under the name "freq".
    // probe runs probe.sh with "--base 48", and tickCount reads "ticks", the value the probe
    // prints.
    void makeClockTemplate()
    {
        std::vector<std::unique_ptr<parameters::KvParamTemplate>> params;
        params.push_back(std::make_unique<parameters::KvParamTemplateRange>(
            QStringLiteral("frequency"), QStringLiteral("Frequency"), QString(), QString(),
            QStringLiteral("48"), QStringLiteral("true"), QStringLiteral("true"),
            QStringLiteral("false"), QStringLiteral("1"), QStringLiteral("100"),
            QStringLiteral("1")));
        params.push_back(std::make_unique<parameters::KvParamTemplateString>(
            QStringLiteral("probe"), QStringLiteral("Probe"), QString(), QString(),
            builtDeviceMark("runTool(\"probe.sh\", \"--base\", \"48\")"), QStringLiteral("true"),
            QStringLiteral("false"), QStringLiteral("false")));
        params.push_back(std::make_unique<parameters::KvParamTemplateString>(
            QStringLiteral("tickCount"), QStringLiteral("Ticks"), QString(), QString(),
            builtDeviceMark("ticks"), QStringLiteral("true"), QStringLiteral("false"),
            QStringLiteral("false")));
        clockTemplate = std::make_unique<KvPersonalityTemplateData>(
            QStringLiteral("clock"), QStringLiteral("Clock"), QStringLiteral("clock"),
            KvVersion(1, 0, -1, -1), QString(), QHash<QString, KvVersion>(),
            personalities::KvPersonalityDependencies(),
            QHash<QString, QString> { { QStringLiteral("freq"), QStringLiteral("frequency") } },
            std::move(params), std::vector<personalities::KvPersonalityDrc>(),
            personalities::KvPersonalityFirmware(),
            QFileInfo(workDir.filePath(QStringLiteral("clock/clock.xml"))));
    }

    // Timer: its clock parameter reads clk[0]'s exposed freq. Its firmware holds a TIMER_CLOCK
    // define, kept only while that read succeeds, and a gen.sh tool whose arguments are the
    // instance name and "--freq=" plus the frequency.
    void makeTimerTemplate()
    {
        std::vector<std::unique_ptr<parameters::KvParamTemplate>> params;
        params.push_back(std::make_unique<parameters::KvParamTemplateString>(
            QStringLiteral("clock"), QStringLiteral("Clock"), QString(), QString(),
            builtDeviceMark("getExposedMember(\"clk[0]\", \"freq\")"), QStringLiteral("true"),
            QStringLiteral("false"), QStringLiteral("false")));
        params.push_back(std::make_unique<parameters::KvParamTemplateRange>(
            QStringLiteral("period"), QStringLiteral("Period"), QString(), QString(),
            QStringLiteral("100"), QStringLiteral("true"), QStringLiteral("true"),
            QStringLiteral("false"), QStringLiteral("1"), QStringLiteral("1000"),
            QStringLiteral("1")));
        personalities::KvPersonalityFirmware firmware;
        // Shown in the preview only while the clock's frequency reads.
        personalities::KvPersonalityFwDefine define;
        define.name = QStringLiteral("TIMER_CLOCK");
        define.value = builtDeviceMark("getExposedMember(\"clk[0]\", \"freq\")");
        firmware.defines.push_back(
            { define, builtDeviceMark("!!getExposedMember(\"clk[0]\", \"freq\")") });
        personalities::KvPersonalityFwTool tool;
        tool.value = QStringLiteral("gen.sh");
        tool.args = QStringList { builtDeviceMark("INST_NAME"),
                                  QStringLiteral("--freq=")
                                      + builtDeviceMark("getExposedMember(\"clk[0]\", \"freq\")") };
        firmware.tools.push_back({ tool, QStringLiteral("true") });
        timerTemplate = std::make_unique<KvPersonalityTemplateData>(
            QStringLiteral("timer"), QStringLiteral("Timer"), QStringLiteral("timer"),
            KvVersion(1, 0, -1, -1), QString(), QHash<QString, KvVersion>(),
            personalities::KvPersonalityDependencies(), QHash<QString, QString>(),
            std::move(params), std::vector<personalities::KvPersonalityDrc>(), std::move(firmware),
            QFileInfo(workDir.filePath(QStringLiteral("timer/timer.xml"))));
    }

    // Creates a personality at the location and sets the given values, each of which must succeed.
    // It then adds the personality to the section, attaches the design context and auto-connects
    // it, and returns a raw pointer for later checks.
    KvPersonality *place(const KvPersonalityTemplateData &tmpl, const char *location,
                         std::initializer_list<std::pair<const char *, const char *>> values)
    {
        auto made = std::make_shared<KvPersonality>(
            tmpl, KvFitChipLocation::fromString(QString::fromUtf8(location)));
        for (const auto &value : values) {
            EXPECT_FALSE(
                made->setParamValue(QString::fromUtf8(value.first), QString::fromUtf8(value.second))
                    .isError());
        }
        EXPECT_FALSE(section.addPersonality(made).isError());
        instantiator->attachDesignContext(*made);
        instantiator->autoConnect(*made);
        return made.get();
    }

    // Counts the lines in runs.log; the probe appends one line per run.
    int probeRuns() const
    {
        const QByteArray log = kvtest::readAll(workDir.filePath(QStringLiteral("clock/runs.log")));
        return log.count('\n');
    }

    QString valueOf(const KvPersonality *personality, const char *id) const
    {
        // The parameter must exist, since param()'s result is used without a check.
        return personality->param(QString::fromUtf8(id))->value();
    }

    // Members are built in declaration order, so designWide exists before globalMembers takes its
    // address, and section exists before SetUp hands it to the evaluator.
    QTemporaryDir workDir;
    fitter::fitlib::KvResourceHierarchy hierarchy { QStringLiteral("chip") };
    config_hw::IKvGlobalDesignContext designWide;
    config_hw::eval::KvExprContextPersonalityGloballyExposedMembers globalMembers { &designWide };
    config_hw::KvToolkitServices services;
    config_hw::KvDeviceDesignData data;
    devicedb::KvDcDevice device;
    std::unique_ptr<KvPersonalityTemplateData> clockTemplate;
    std::unique_ptr<KvPersonalityTemplateData> timerTemplate;
    projmgmt::KvDesignFileElementPersonalities section { nullptr };
    std::unique_ptr<personalities::KvPersonalityExprEval> evaluator;
    std::unique_ptr<personalities::KvCodeGenerator> generator;
    std::unique_ptr<config_hw::KvPersonalityInstantiator> instantiator;
    KvPersonality *clock = nullptr;
    KvPersonality *timer0 = nullptr;
    KvPersonality *timer1 = nullptr;
};

// The note, the break after the (absent) includes, the timer's define with
// the clock's frequency and the break after the defines.
const QString builtDevicePreview = QStringLiteral(
    "/* NOTE: This is a preview only. It combines elements of the .c and .h files. */\n\n"
    "\n#define TIMER_CLOCK 48\n\n");

// The out-of-range period of the second timer is the only problem; the
// clock is evaluated first (its category comes first by priority), so both
// timers read its frequency; the clock's tool ran once and its value arrived.
TEST_F(BuiltDeviceTest, EvaluatesInCategoryOrderAcrossExposedMembersAndTools)
{
    // The only expected notice comes from tmr[1]'s period; its display carries the alias and its
    // owner path ends with the template id and version, "timer-1.0", followed by the parameter id.
    const std::vector<BuiltDeviceNotice> expected = {
        { { "hw", "dev1", "tmr[1]", "timer-1.0", "period" },
          "MPN-1: TMR1 (pwm) [Period]",
          0,
          "'5000' is not within the legal range of [1-1000] for parameter 'Period'",
          0 },
    };
    EXPECT_EQ(builtDeviceNotices(evaluator->evaluateAll()), expected);
    EXPECT_EQ(valueOf(timer0, "clock"), QStringLiteral("48"));
    EXPECT_EQ(valueOf(timer1, "clock"), QStringLiteral("48"));
    EXPECT_EQ(valueOf(clock, "probe"), QStringLiteral("0"));
    // The probe printed "param:ticks=48000": its second argument, 48, followed by "000". That
    // value became the clock's tickCount.
    EXPECT_EQ(valueOf(clock, "tickCount"), QStringLiteral("48000"));
    EXPECT_EQ(probeRuns(), 1);
    // One run, with the arguments "--base 48".
    EXPECT_EQ(kvtest::readAll(workDir.filePath(QStringLiteral("clock/runs.log"))),
              QByteArray("--base 48\n"));
}

TEST_F(BuiltDeviceTest, ToolCommandsAreSubstitutedPerPersonality)
{
    evaluator->evaluateAll();
    std::vector<config_hw::KvToolCommand> commands;
    // Only the timers request a command. INST_NAME gives "tmr_0" for tmr[0] and the alias "pwm"
    // for tmr[1].
    const KvError result = generator->toolCommands(commands, section.personalityList());
    EXPECT_FALSE(result.isError()) << result.message().toStdString();
    // The clock requests none; each timer one, named by its identifier (the
    // alias for the second) and carrying the clock's frequency.
    const std::vector<config_hw::KvToolCommand> expected = {
        { "gen.sh", { "tmr_0", "--freq=48" } },
        { "gen.sh", { "pwm", "--freq=48" } },
    };
    EXPECT_EQ(commands, expected);
}

// One accepted value change marks the device dirty: the cached preview is
// dropped and built again, and the next pass evaluates everything again
// (the clock's chain survives, so its unchanged tool command does not run
// again).
TEST_F(BuiltDeviceTest, SetParamValueResetsThePreviewAndReevaluates)
{
    // The first preview is built from the valid frequency 48 and matches the expected text.
    const auto before = generator->previewCode({}, timer0, QStringLiteral("kvcfg_timers"));
    ASSERT_TRUE(before.hasValue()) << before.error().message().toStdString();
    EXPECT_EQ(before.value(), builtDevicePreview);

    // Exactly one markedDirty signal is expected for the one accepted change.
    QSignalSpy dirty(evaluator.get(), &personalities::IKvPersonalityEvaluator::markedDirty);
    ASSERT_FALSE(
        clock->setParamValue(QStringLiteral("frequency"), QStringLiteral("500")).isError());
    EXPECT_EQ(dirty.count(), 1);

    // 500 lies outside [1-100]. Each timer whose clock parameter reads freq then fails with
    // "Parameter evaluation failed. " followed by the clock's message, so four notices arrive in
    // order: the clock's frequency, tmr[0]'s clock, tmr[1]'s clock, tmr[1]'s period.
    const QString rangeMessage =
        QStringLiteral("'500' is not within the legal range of [1-100] for parameter 'Frequency'");
    const QString readMessage = QStringLiteral("Parameter evaluation failed. ") + rangeMessage;
    const std::vector<BuiltDeviceNotice> expected = {
        { { "hw", "dev1", "clk[0]", "clock-1.0", "frequency" },
          "MPN-1: CLK0 [Frequency]",
          0,
          rangeMessage,
          0 },
        { { "hw", "dev1", "tmr[0]", "timer-1.0", "clock" },
          "MPN-1: TMR0 [Clock]",
          0,
          readMessage,
          0 },
        { { "hw", "dev1", "tmr[1]", "timer-1.0", "clock" },
          "MPN-1: TMR1 (pwm) [Clock]",
          0,
          readMessage,
          0 },
        { { "hw", "dev1", "tmr[1]", "timer-1.0", "period" },
          "MPN-1: TMR1 (pwm) [Period]",
          0,
          "'5000' is not within the legal range of [1-1000] for parameter 'Period'",
          0 },
    };
    EXPECT_EQ(builtDeviceNotices(evaluator->evaluateAll()), expected);

    // The preview is built again rather than reused, and it fails because the define's value reads
    // the failing frequency.
    const auto after = generator->previewCode({}, timer0, QStringLiteral("kvcfg_timers"));
    ASSERT_FALSE(after.hasValue());
    EXPECT_EQ(after.error().message(), readMessage);
    // Still one probe run: the tool command was not started again.
    EXPECT_EQ(probeRuns(), 1);

    // And back: the preview is built again from the valid frequency.
    ASSERT_FALSE(clock->setParamValue(QStringLiteral("frequency"), QStringLiteral("48")).isError());
    // With 48 restored, the preview equals the original, and evaluation is back to the single
    // period notice.
    const auto again = generator->previewCode({}, timer0, QStringLiteral("kvcfg_timers"));
    ASSERT_TRUE(again.hasValue()) << again.error().message().toStdString();
    EXPECT_EQ(again.value(), builtDevicePreview);
    EXPECT_EQ(evaluator->evaluateAll().size(), 1u);
}

} // namespace
