/*
 * Tests generate mode through the window fixture: runUntilExit starts the editor with --generate
 * plus the given arguments and returns its exit code. Each test then checks the generated header
 * and source, whether the configuration file is unchanged, the captured log lines, and that the UI
 * driver saw no dialog. A missing configuration file exits with 0. A malformed or foreign file, a
 * failed save, a missing --config or a C header passed as the config each exit with 1.
 */
#include "KvEditorWindowFixture.h"

#include "common/KvUiDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

// Generate mode runs for build scripts: no window, the pair written from the
// --config file, and an exit code that tells whether it worked.

namespace kvgeneratetest {

using namespace kveditortest;

class KvMainWindowGenerateTest : public KvEditorWindowFixture
{
protected:
    // Prepends --generate, so tests pass only the remaining options.
    int generate(const QStringList &arguments)
    {
        return runUntilExit(QStringList { QStringLiteral("--generate") } + arguments);
    }
    // gen.h and gen.c go to GeneratedSource under the test folder when no --output-dir is given.
    QByteArray header() const
    {
        return kvtest::readAll(path(QStringLiteral("GeneratedSource/gen.h")));
    }
    QByteArray source() const
    {
        return kvtest::readAll(path(QStringLiteral("GeneratedSource/gen.c")));
    }
    // Lists everything in the test folder except . and .., so a test can tell that nothing extra
    // was created.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // The tests take an empty seen() to mean that no dialog appeared.
    kvtest::KvUiDriver driver;
    KvDebugCapture log;
};

TEST_F(KvMainWindowGenerateTest, WritesThePairAndExitsWithZero)
{
    const QString file = writeConfig(QStringLiteral("board.cfg"), QStringLiteral("tuned"));
    EXPECT_EQ(generate({ QStringLiteral("--config"), file }), 0);
    // The expected text carries the configuration's value, which shows that the loaded file drove
    // the output.
    EXPECT_EQ(header(), QByteArray("/* header tuned */\n"));
    EXPECT_EQ(source(), QByteArray("/* source tuned */\n"));
    // Unchanged in content: the configuration file is not written again.
    EXPECT_EQ(kvtest::readAll(file), configText(QStringLiteral("tuned")));
    EXPECT_TRUE(manager.commandLineMode());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(driver.seen().isEmpty());
}

TEST_F(KvMainWindowGenerateTest, OutputDirectoryOptionIsUsed)
{
    const QString file = writeConfig(QStringLiteral("board.cfg"), QStringLiteral("out"));
    // A relative --output-dir is resolved against the test folder, and the default GeneratedSource
    // folder is then not created.
    EXPECT_EQ(generate({ QStringLiteral("--config"), file, QStringLiteral("--output-dir"),
                         QStringLiteral("build/gen") }),
              0);
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("build/gen/gen.h"))),
              QByteArray("/* header out */\n"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("GeneratedSource"))));
}

// A file that exists but does not load leaves the model at its defaults:
// nothing of it may be saved over the user's files.
TEST_F(KvMainWindowGenerateTest, MalformedConfigurationLeavesEveryFileAndExitsWithOne)
{
    const QString file = path(QStringLiteral("board.cfg"));
    // The closing tag is cut short, so the XML fails to parse.
    const QByteArray malformed = "<?xml version=\"1.0\"?>\n<Configuration app=\"Tool\">\n"
                                 "    <Value>half</Val\n";
    ASSERT_TRUE(kvtest::writeAll(file, malformed));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("GeneratedSource"))));
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("GeneratedSource/gen.h")), "old header\n"));
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("GeneratedSource/gen.c")), "old source\n"));

    EXPECT_EQ(generate({ QStringLiteral("--config"), file }), 1);
    EXPECT_EQ(kvtest::readAll(file), malformed);
    EXPECT_EQ(header(), QByteArray("old header\n"));
    EXPECT_EQ(source(), QByteArray("old source\n"));
    // The loading flag is cleared again after the failed load.
    EXPECT_FALSE(model.loading);
    EXPECT_TRUE(driver.seen().isEmpty());
}

TEST_F(KvMainWindowGenerateTest, ConfigurationOfAnotherToolIsNotSaved)
{
    const QString file = path(QStringLiteral("board.cfg"));
    const QByteArray foreign = "<Configuration app=\"Other\"><Value>x</Value></Configuration>\n";
    ASSERT_TRUE(kvtest::writeAll(file, foreign));
    EXPECT_EQ(generate({ QStringLiteral("--config"), file }), 1);
    EXPECT_EQ(kvtest::readAll(file), foreign);
    // Only the configuration file remains: no output folder and no rewritten file.
    EXPECT_EQ(entries(), QStringList { "board.cfg" });
}

TEST_F(KvMainWindowGenerateTest, MissingConfigurationIsSkippedWithZero)
{
    const QString file = path(QStringLiteral("absent.cfg"));
    // A missing file is not an error in generate mode. Nothing is created, and only an info line
    // reports the skip.
    EXPECT_EQ(generate({ QStringLiteral("--config"), file }), 0);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_TRUE(KvDebugCapture::infoLines().contains(
        QStringLiteral("The configuration file '%1' does not exist. Skipped code generation.")
            .arg(file)))
        << KvDebugCapture::infoLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(driver.seen().isEmpty());
}

TEST_F(KvMainWindowGenerateTest, MissingConfigurationWithAGeneratedHeaderIsMigrated)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("GeneratedSource"))));
    // A header holding a configuration between START and END markers, with no .cfg file beside it,
    // is migrated. The .cfg is written from the header's content, and the pair is then regenerated
    // from it.
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("GeneratedSource/gen.h")),
                                 "/* generated */\nSTART\n<Configuration app=\"Tool\">\n"
                                 "<Value>migrated</Value>\n</Configuration>\nEND\n"));
    const QString file = path(QStringLiteral("gen.cfg"));
    EXPECT_EQ(generate({ QStringLiteral("--config"), file }), 0);
    EXPECT_TRUE(kvtest::readAll(file).contains("<Value>migrated</Value>"));
    EXPECT_EQ(header(), QByteArray("/* header migrated */\n"));
}

TEST_F(KvMainWindowGenerateTest, FailedSaveExitsWithOne)
{
    const QString file = writeConfig(QStringLiteral("board.cfg"), QStringLiteral("v"));
    // The output directory cannot be made below a regular file.
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("blocker")), "file"));
    EXPECT_EQ(generate({ QStringLiteral("--config"), file, QStringLiteral("--output-dir"),
                         path(QStringLiteral("blocker/gen")) }),
              1);
    // The configuration is left as it was when the save fails.
    EXPECT_EQ(kvtest::readAll(file), configText(QStringLiteral("v")));
    EXPECT_TRUE(driver.seen().isEmpty());
}

// Generate mode serves build scripts: its failures go to the log, never to a
// message box that would wait for a click.
TEST_F(KvMainWindowGenerateTest, WithoutConfigOptionTheMissingPathIsLoggedWithOne)
{
    // With no --config argument, the missing path goes to the log and the exit code is 1.
    EXPECT_EQ(generate({}), 1);
    EXPECT_TRUE(driver.seen().isEmpty());
    EXPECT_TRUE(KvDebugCapture::infoLines()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral(
                        "Error: configuration file path is not set. Use the --config argument "
                        "to set the configuration file.")))
        << KvDebugCapture::infoLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(entries().isEmpty());
}

// The header refusal's exit code stands, though generation follows it.
TEST_F(KvMainWindowGenerateTest, CHeaderIsLoggedAndExitsWithOne)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("GeneratedSource"))));
    const QString header = path(QStringLiteral("GeneratedSource/gen.h"));
    ASSERT_TRUE(kvtest::writeAll(header, "START\n<Configuration/>\nEND\n"));
    // The header itself is passed as the configuration. It must stay untouched, and no .cfg file
    // may be derived from it.
    EXPECT_EQ(generate({ QStringLiteral("--config"), header }), 1);
    EXPECT_TRUE(driver.seen().isEmpty());
    EXPECT_TRUE(KvDebugCapture::infoLines()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral(
                        "The expected file extension is .cfg, but C header file is passed.")))
        << KvDebugCapture::infoLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(kvtest::readAll(header), QByteArray("START\n<Configuration/>\nEND\n"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("gen.cfg"))));
}

} // namespace kvgeneratetest
