/*
 * Tests the command-line wrapper used by the configuration tools. A relative path is resolved
 * against the base directory given at construction, while an absolute or empty path is kept. An
 * unknown option is reported on standard error, the parse goes on, and the list is rebuilt so that
 * valued options and positionals survive but flags are dropped. Two free functions are checked
 * too: the coprocessor-check option turns a list into device names, and printMessage and
 * generatorName format console text and the tool's name and version.
 */
#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvCommandLine.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sstream>

using namespace orvo::config_toolkit;

namespace {

// The options of the sensing tool's program.
struct SensingCommandLine : KvCommandLine
{
    // The base directory /work is what relative values resolve against below. With false as the
    // second argument, no positional argument is expected, as the report at the unknown-option
    // test shows.
    SensingCommandLine() : KvCommandLine(QStringLiteral("desc"), false, QDir(QStringLiteral("/work")))
    {
        addHelpOption();
        addVersionOption();
        addConfigOption();
        addOutputDirOption();
        addGenerateOption();
    }
};

TEST(KvCommandLine, AbsolutePathAgainstBaseDirectory)
{
    SensingCommandLine line;
    EXPECT_EQ(line.absolutePath(QStringLiteral("out")), "/work/out");
    EXPECT_EQ(line.absolutePath(QStringLiteral("/abs/x")), "/abs/x");
    // An empty path stays empty rather than becoming the base directory.
    EXPECT_EQ(line.absolutePath(QString()), "");
}

TEST(KvCommandLine, ValidArgumentsKeepPositionals)
{
    SensingCommandLine line;
    line.processArguments({ QStringLiteral("prog"), QStringLiteral("--config"),
                            QStringLiteral("a.kvpalpix"), QStringLiteral("-g"),
                            QStringLiteral("extra") },
                          true);
    // The option's relative value is resolved against /work.
    EXPECT_EQ(line.optionPath(line.configOptionName), "/work/a.kvpalpix");
    EXPECT_TRUE(line.isSet(line.generateOptionName));
    EXPECT_EQ(line.positionalArguments(), QStringList { QStringLiteral("extra") });
}

TEST(KvCommandLine, UnknownOptionIsReportedAndTheRestKept)
{
    SensingCommandLine line;
    std::ostringstream captured;
    // Standard error is redirected into a buffer to capture the report, and restored before the
    // checks.
    std::streambuf *old = std::cerr.rdbuf(captured.rdbuf());
    line.processArguments({ QStringLiteral("prog"), QStringLiteral("--bogus"),
                            QStringLiteral("-c"), QStringLiteral("cfg.kvpalpix"),
                            QStringLiteral("--generate"), QStringLiteral("pos") },
                          true);
    std::cerr.rdbuf(old);
    // After the unknown option, the parse still counts positionals: zero expected, one received.
    EXPECT_EQ(captured.str(),
              "Unknown option 'bogus'.\nExpected 0 positional argument(s), received 1\n");
    EXPECT_EQ(line.optionPath(line.configOptionName), "/work/cfg.kvpalpix");
    // A flag has no value and is dropped from the rebuilt list.
    EXPECT_FALSE(line.isSet(line.generateOptionName));
    EXPECT_EQ(line.positionalArguments(), QStringList { QStringLiteral("pos") });
}

TEST(KvCommandLine, DefaultOptionsAndDevicesToCheck)
{
    KvCommandLine line(QStringLiteral("d"), true, QDir(QStringLiteral("/base")));
    // With true as the second argument, exactly one positional argument is expected.
    EXPECT_EQ(line.expectedPositionalCount(), 1);
    line.processArguments({ QStringLiteral("prog"), QStringLiteral("--check-coprocessors"),
                            QStringLiteral("A B,,C") },
                          true);
    const auto devices = line.devicesToCheck();
    ASSERT_TRUE(devices.has_value());
    EXPECT_EQ(devices->first, "");
    // The value is split on spaces and commas and empty pieces are dropped, so "A B,,C" gives A, B
    // and C. The first member of the pair is empty here.
    EXPECT_EQ(devices->second,
              (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));

    KvCommandLine design(QStringLiteral("d"), true, QDir(QStringLiteral("/base")));
    design.processArguments({ QStringLiteral("prog"), QStringLiteral("x.orvo") }, true);
    // Without the option, no device list is returned. The positional is the design file, resolved
    // against /base.
    EXPECT_FALSE(design.devicesToCheck().has_value());
    EXPECT_EQ(design.designFilePath(), "/base/x.orvo");
}

TEST(PrintMessage, AddsOneLineBreakAndSkipsEmptyText)
{
    std::ostringstream captured;
    std::streambuf *old = std::cout.rdbuf(captured.rdbuf());
    printMessage(QStringLiteral("one"));
    printMessage(QStringLiteral("two\n"));
    printMessage(QString());
    std::cout.rdbuf(old);
    // A newline is added only when the text lacks one, and empty text prints nothing.
    EXPECT_EQ(captured.str(), "one\ntwo\n");
}

TEST(GeneratorName, ToolNameAndVersion)
{
    initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0, 1483);
    // The four version numbers are joined with dots after the tool name. The same call also sets
    // the organization name and domain.
    EXPECT_EQ(generatorName(), "PalPix Configurator 2.0.0.1483");
    EXPECT_EQ(QCoreApplication::organizationName(), "Orvo");
    EXPECT_EQ(QCoreApplication::organizationDomain(), "orvo.example");
}

} // namespace
