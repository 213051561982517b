// The generate sequence end to end: a design on SYN-1 devices whose
// personalities ask for test tools (tests/data/design_manager/tools, copied
// with the templates of tests/data/design_manager/BJ into a temporary
// directory) is opened through the manager, generated, and the markers the
// tools leave are compared with the runs derived by hand in
// tests/data/design_manager/BJ/README.md.

#include "KvDesignManagerGenerateWorld.h"

#include "common/KvProcessChecks.h"

#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/validation/KvDesignValidator.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;
using kvtest::GenerateTestDevice;
using kvtest::GenerateTestWorld;

namespace {

// The info lines of the tool log while a catcher exists.
QStringList generateTestToolLines;
QtMessageHandler generateTestPreviousHandler = nullptr;

void generateTestCatchToolLine(QtMsgType type, const QMessageLogContext &context,
                               const QString &text)
{
    if (type == QtInfoMsg && context.category
        && QLatin1String(context.category) == QLatin1String("orvo.config_hw.eval.tools"))
        generateTestToolLines.append(text);
}

class GenerateTestToolLineCatcher
{
public:
    GenerateTestToolLineCatcher()
    {
        generateTestToolLines.clear();
        generateTestPreviousHandler = qInstallMessageHandler(generateTestCatchToolLine);
    }
    ~GenerateTestToolLineCatcher() { qInstallMessageHandler(generateTestPreviousHandler); }
    GenerateTestToolLineCatcher(const GenerateTestToolLineCatcher &) = delete;
    GenerateTestToolLineCatcher &operator=(const GenerateTestToolLineCatcher &) = delete;
};

// Waits until the detached tools have left the number of markers (at most
// ten seconds).
void generateTestAwaitMarkers(const GenerateTestWorld &world, std::size_t count)
{
    QElapsedTimer timer;
    timer.start();
    while (world.runMarkers().size() < count && timer.elapsed() < 10000)
        QThread::msleep(20);
}

struct GenerateToolsCase
{
    const char *name;
    std::vector<GenerateTestDevice> devices;
    bool wait;
    int toolWaitMs;
    // The result: code, and for -1 the failure lines after the heading
    // ("<root>" the temporary directory).
    int code;
    std::vector<const char *> failureLines;
    std::vector<QStringList> runs;
    int stdinRuns;
};

void PrintTo(const GenerateToolsCase &c, std::ostream *os) { *os << c.name; }

const QStringList generateTestArgs = { QStringLiteral("with  blanks"),
                                       QStringLiteral("\"double\" 'single'"),
                                       QStringLiteral("$HOME"), QStringLiteral("a;b"), QString() };

const char *const generateTestHeading = "Tools requested by the design did not run successfully:";

class GenerateToolsTest : public ::testing::TestWithParam<GenerateToolsCase>
{
};

TEST_P(GenerateToolsTest, StartsEachDistinctRunAndReportsWhatFailed)
{
    const GenerateToolsCase &c = GetParam();
    GenerateTestWorld world;
    auto manager = world.open(c.devices);
    ASSERT_TRUE(manager);
    dynamic_cast<config_hw::KvDesignManager &>(*manager).setToolWaitMilliseconds(c.toolWaitMs);

    QElapsedTimer timer;
    timer.start();
    const KvError result = manager->generate(c.wait);
    // Far below the 30 s the slow tool sleeps: it was stopped, or not
    // waited for.
    EXPECT_LT(timer.elapsed(), 15000);

    EXPECT_EQ(c.code, result.code) << result.message().toStdString();
    if (c.code == -1) {
        const QStringList lines = result.message().split(QLatin1Char('\n'));
        ASSERT_EQ(int(c.failureLines.size()) + 2, lines.size()) << result.message().toStdString();
        EXPECT_EQ(QString::fromLatin1(generateTestHeading), lines.first());
        // In the programs' byte order, which with "<root>" filled in
        // depends on where the temporary directory lies.
        QStringList expected;
        for (const char *line : c.failureLines)
            expected << world.rooted(QStringLiteral("\t- ") + QString::fromUtf8(line));
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
        EXPECT_EQ(expected, lines.mid(1, expected.size()));
        EXPECT_TRUE(lines.last().isEmpty());
    }

    if (!c.wait)
        generateTestAwaitMarkers(world, c.runs.size());
    std::vector<QStringList> expectedRuns = c.runs;
    std::sort(expectedRuns.begin(), expectedRuns.end());
    EXPECT_EQ(expectedRuns, world.runMarkers());
    const std::vector<QByteArray> stdinRuns = world.stdinMarkers();
    EXPECT_EQ(std::size_t(c.stdinRuns), stdinRuns.size());
    for (const QByteArray &content : stdinRuns)
        EXPECT_TRUE(content.isEmpty());
}

const int generateTestLongWait = 20000;

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateToolsTest,
    ::testing::Values(
        GenerateToolsCase { "ArgumentsReachTheToolUnchanged",
                            { { { "blk[0]", "bjargs" } } },
                            true,
                            generateTestLongWait,
                            0,
                            {},
                            { generateTestArgs },
                            0 },
        // bjsort asks for [b], [a x], [a], [B] and [a] again; bjargs is on
        // both devices: five distinct runs in all.
        GenerateToolsCase { "RepeatsAcrossPersonalitiesAndDevicesRunOnce",
                            { { { "blk[0]", "bjsort" }, { "peri[0]", "bjargs" } },
                              { { "blk[0]", "bjsort" }, { "nimlo[0]", "bjargs" } } },
                            true,
                            generateTestLongWait,
                            0,
                            {},
                            { { "b" }, { "a", "x" }, { "a" }, { "B" }, generateTestArgs },
                            0 },
        GenerateToolsCase { "NoToolRequested",
                            { { { "blk[0]", "bjquiet" } } },
                            true,
                            generateTestLongWait,
                            0,
                            {},
                            {},
                            0 },
        GenerateToolsCase { "NoDevice", {}, true, generateTestLongWait, 0, {}, {}, 0 },
        // In byte order of the programs: crash, exit_three, missing,
        // not_executable; the recording tool of bjargs still runs.
        GenerateToolsCase {
            "FailuresReportedAfterEveryWait",
            { { { "blk[0]", "bjfailing" }, { "peri[0]", "bjargs" } } },
            true,
            generateTestLongWait,
            -1,
            { "<root>/tools/crash.sh crashed", "<root>/tools/exit_three.sh exited with code 3",
              "<root>/tools/missing.sh could not be started: No such file",
              "<root>/tools/not_executable.sh could not be started: It is not executable" },
            { generateTestArgs },
            0 },
        GenerateToolsCase {
            "RefusedProgramsAreNotStarted",
            { { { "blk[0]", "bjrefused" }, { "peri[0]", "bjargs" } } },
            true,
            generateTestLongWait,
            -1,
            { "/bin/echo could not be started: It is not inside the tools, libraries or template "
              "directory",
              "<root>/tools/../outside/record_args.sh could not be started: It is not inside the "
              "tools, libraries or template directory",
              "true could not be started: No such file" },
            { generateTestArgs },
            0 },
        // record_args.sh sorts first and ends within its wait; the sleeper
        // is stopped at the end of its own.
        GenerateToolsCase { "StoppedAtItsTimeout",
                            { { { "blk[0]", "bjslow" }, { "peri[0]", "bjargs" } } },
                            true,
                            3000,
                            -1,
                            { "<root>/tools/sleep_then_record.sh did not finish within 3000 ms and "
                              "was stopped" },
                            { generateTestArgs },
                            0 },
        // A tool reading its input would wait out the whole tool wait on an
        // open pipe; on the null device it ends at once.
        GenerateToolsCase { "StandardInputIsTheNullDevice",
                            { { { "blk[0]", "bjstdin" } } },
                            true,
                            generateTestLongWait,
                            0,
                            {},
                            {},
                            1 },
        // Detached: only start failures are known; the slow tool runs on.
        GenerateToolsCase {
            "DetachedReportsStartFailuresOnly",
            { { { "blk[0]", "bjfailing" }, { "peri[0]", "bjargs" }, { "nimlo[0]", "bjslow" } } },
            false,
            generateTestLongWait,
            -1,
            { "<root>/tools/missing.sh could not be started: No such file",
              "<root>/tools/not_executable.sh could not be started: It is not executable" },
            { generateTestArgs },
            0 },
        GenerateToolsCase { "DetachedToolsRunOn",
                            { { { "blk[0]", "bjslow" }, { "peri[0]", "bjargs" } } },
                            false,
                            generateTestLongWait,
                            0,
                            {},
                            { generateTestArgs },
                            0 }),
    [](const ::testing::TestParamInfo<GenerateToolsCase> &info) {
        return std::string(info.param.name);
    });

// When the second device's tool items cannot be evaluated, its error is the
// result and no tool starts, not even the first device's.
TEST(GenerateToolsEvaluation, SecondDeviceFailingStartsNoTool)
{
    GenerateTestWorld world;
    auto manager = world.open({ { { "blk[0]", "bjargs" } }, { { "blk[0]", "bjbad" } } });
    ASSERT_TRUE(manager);

    const KvError result = manager->generate(true);

    EXPECT_NE(0, result.code);
    EXPECT_TRUE(result.message().contains(QStringLiteral("bj_no_such_value")))
        << result.message().toStdString();
    EXPECT_TRUE(world.runMarkers().empty());
}

// Every run started is logged, in the order of the programs' and then the
// arguments' bytes ("B" before "a", a prefix first).
TEST(GenerateToolsOrder, StartedAndLoggedInByteOrder)
{
    GenerateTestWorld world;
    auto manager = world.open({ { { "blk[0]", "bjsort" }, { "peri[0]", "bjargs" } } });
    ASSERT_TRUE(manager);

    QStringList started;
    {
        GenerateTestToolLineCatcher catcher;
        ASSERT_EQ(0, manager->generate(true).code);
        for (const QString &line : generateTestToolLines) {
            if (line.contains(QStringLiteral("generate: starting")))
                started << line;
        }
    }

    const QString program = world.rooted(QStringLiteral("<root>/tools/record_args.sh"));
    const QString markers = world.rooted(QStringLiteral("\"<root>/markers\", "));
    const QStringList expectedArguments = { QStringLiteral("\"B\")"), QStringLiteral("\"a\")"),
                                            QStringLiteral("\"a\", \"x\")"),
                                            QStringLiteral("\"b\")"),
                                            QStringLiteral("\"with  blanks\",") };
    ASSERT_EQ(expectedArguments.size(), started.size()) << started.join('\n').toStdString();
    for (int i = 0; i < started.size(); ++i) {
        EXPECT_TRUE(started[i].contains(program)) << started[i].toStdString();
        EXPECT_TRUE(started[i].contains(markers + expectedArguments[i]))
            << started[i].toStdString();
    }
}

// A personality on a block the board reserves is a configuration error: the
// fitter's error is the result and no tool of the design starts. SYN5-CAT
// is SYN-1's chip with one resource category over every block: only
// personalities on a category's blocks are evaluated, and only evaluated
// ones are seen by the reserved-resources check.
TEST(GenerateToolsConfiguration, ReservedBlockInUseStartsNoTool)
{
    GenerateTestWorld world;
    world.services.makeDesignValidator = validation::makeDesignValidator;
    const QString list = world.root.filePath(QStringLiteral("kvreservedresources.list"));
    ASSERT_TRUE(kvtest::writeAll(list, "[Device=SYN5-CAT]\n[Blocks]\nblk[0]\n"));
    auto manager = world.open({ { { "blk[0]", "bjargs" }, { "peri[0]", "bjsort" } } }, "SYN5-CAT");
    ASSERT_TRUE(manager);

    const KvError result = manager->generate(true);

    // The one root-cause error: blk[0], shown as "Block 0", is in use.
    EXPECT_EQ(KvError(-1,
                      QStringLiteral("Errors exist in the project's configuration:\n    The "
                                     "resource 'Block 0' is being managed by the BSP using the HAL "
                                     "but has also been enabled here. Either disable the resource "
                                     "here or edit the reservation file and corresponding source "
                                     "code.\n")
                          + list),
              result)
        << result.message().toStdString();
    EXPECT_TRUE(world.runMarkers().empty());
}

} // namespace

// A tool stopped at the end of its wait takes what it started with it: the
// background sleep of spawn_sleeper.sh does not outlive generate.
TEST(GenerateToolsTimeout, WhatTheToolStartedIsStoppedWithIt)
{
    GenerateTestWorld world;
    auto manager = world.open({ { { "blk[0]", "bjescape" } } });
    ASSERT_TRUE(manager);
    dynamic_cast<config_hw::KvDesignManager &>(*manager).setToolWaitMilliseconds(1500);

    const KvError result = manager->generate(true);
    EXPECT_EQ(result.code, -1);
    EXPECT_TRUE(result.message().contains("spawn_sleeper.sh did not finish within 1500 ms"))
        << result.message().toStdString();
    const qint64 sleeper = kvtest::awaitPidFile(world.rooted("<root>/markers/sleeper.pid"));
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(kvtest::processEnds(sleeper));
}
