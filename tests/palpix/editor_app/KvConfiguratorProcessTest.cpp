// The editor program as build scripts and users start it: the real binary,
// offscreen, on files in a temporary directory.
#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace configurator_process_test {

const QString editorBinary = QStringLiteral(KV_EDITOR_BINARY);

// The generated texts carry the year; both programs run at one fixed time.
const QStringList fixedEnvironment = { QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                       QStringLiteral("KV_FIXED_DATETIME=2024-01-02T03:04:05") };

QByteArray fixture(const QString &name)
{
    const QByteArray bytes = kvtest::readAll(kvtest::dataPath(name));
    EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
    return bytes;
}

class ConfiguratorProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = QFileInfo(tmp.path()).canonicalFilePath();
        // Settings the program may write on quitting stay in the test's
        // folder.
        environment = fixedEnvironment;
        environment << QStringLiteral("XDG_CONFIG_HOME=%1/config").arg(root)
                    << QStringLiteral("HOME=%1/home").arg(root);
    }

    QString path(const QString &name) const { return root + QLatin1Char('/') + name; }

    void write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        ASSERT_TRUE(kvtest::writeAll(path(name), bytes));
    }

    kvtest::CliRun runEditor(const QStringList &args)
    {
        return kvtest::runChecked(editorBinary, args, environment, root);
    }

    // The pair the command-line program writes for the configuration file,
    // read back from a folder of its own.
    QPair<QByteArray, QByteArray> cliPair(const QByteArray &configuration)
    {
        const QString dir = path(QStringLiteral("cli"));
        EXPECT_TRUE(QDir().mkpath(dir));
        EXPECT_TRUE(kvtest::writeAll(dir + QStringLiteral("/c.kvpalpix"), configuration));
        const kvtest::CliRun r = kvtest::runCliWithEnvironment(
            { QStringLiteral("--config"), dir + QStringLiteral("/c.kvpalpix") }, fixedEnvironment,
            dir);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        return { kvtest::readAll(dir + QStringLiteral("/GeneratedSource/kvcfg_palpix.h")),
                 kvtest::readAll(dir + QStringLiteral("/GeneratedSource/kvcfg_palpix.c")) };
    }

    QTemporaryDir tmp;
    QString root;
    QStringList environment;
};

TEST_F(ConfiguratorProcess, VersionNamesTheProgramAndTheCliVersion)
{
    const kvtest::CliRun r = runEditor({ QStringLiteral("--version") });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("palpix-configurator 2.0.0.1483\n"));
}

TEST_F(ConfiguratorProcess, HelpListsTheOptionsAndTheFileArgument)
{
    const kvtest::CliRun r = runEditor({ QStringLiteral("--help") });
    EXPECT_EQ(r.exitCode, 0);
    const QStringList order = { QStringLiteral("-h, --help"),
                                QStringLiteral("-v, --version"),
                                QStringLiteral("-c, --config <config>"),
                                QStringLiteral("-o, --output-dir <dir>"),
                                QStringLiteral("-g, --generate"),
                                QStringLiteral("file") };
    int last = -1;
    for (const QString &entry : order) {
        const int at = r.out.indexOf(entry, last + 1);
        EXPECT_GT(at, last) << entry.toStdString() << "\n" << r.out.toStdString();
        last = at;
    }
}

// Generate mode writes the generated pair of the command-line program and
// leaves a configuration file that needs no change as it is.
TEST_F(ConfiguratorProcess, GenerateWritesTheCliPair)
{
    const QByteArray configuration =
        fixture(QStringLiteral("palpix_configurator/sensing.kvpalpix"));
    write(QStringLiteral("work/sensing.kvpalpix"), configuration);

    const kvtest::CliRun r =
        runEditor({ QStringLiteral("--config"), QStringLiteral("work/sensing.kvpalpix"),
                    QStringLiteral("--generate") });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();

    const auto expected = cliPair(configuration);
    EXPECT_PRED_FORMAT2(
        kvtest::sameText,
        kvtest::readAll(path(QStringLiteral("work/GeneratedSource/kvcfg_palpix.h"))),
        expected.first);
    EXPECT_PRED_FORMAT2(
        kvtest::sameText,
        kvtest::readAll(path(QStringLiteral("work/GeneratedSource/kvcfg_palpix.c"))),
        expected.second);
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("work/sensing.kvpalpix"))), configuration);
}

TEST_F(ConfiguratorProcess, GenerateHonoursTheOutputDirectory)
{
    const QByteArray configuration =
        fixture(QStringLiteral("palpix_configurator/sensing.kvpalpix"));
    write(QStringLiteral("work/sensing.kvpalpix"), configuration);

    const kvtest::CliRun r =
        runEditor({ QStringLiteral("-c"), QStringLiteral("work/sensing.kvpalpix"),
                    QStringLiteral("-o"), QStringLiteral("out"), QStringLiteral("-g") });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A relative output directory is taken from the configuration's folder.
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("work/out/kvcfg_palpix.h"))),
              cliPair(configuration).first);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("work/GeneratedSource"))));
}

struct RefusedCase
{
    const char *name;
    const char *configName; // written under work/
    const char *fixture; // its content, from tests/data; "": an empty file
    int exitCode;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class ConfiguratorRefusal : public ConfiguratorProcess,
                            public ::testing::WithParamInterface<RefusedCase>
{
};

// What generate mode must not overwrite: a configuration it could not read,
// with the pair generated from it earlier, and a generated header given in
// place of the configuration. The exit code tells the build script.
TEST_P(ConfiguratorRefusal, LeavesFilesAsTheyWere)
{
    const RefusedCase &c = GetParam();
    const QString config = QStringLiteral("work/") + QLatin1String(c.configName);
    const QByteArray configBytes = *c.fixture ? fixture(QLatin1String(c.fixture)) : QByteArray();
    write(config, configBytes);
    const QByteArray header = "/* generated earlier */\n#define KEEP_ME 1\n";
    const QByteArray source = "/* generated earlier */\nint keepMe;\n";
    write(QStringLiteral("work/GeneratedSource/kvcfg_palpix.h"), header);
    write(QStringLiteral("work/GeneratedSource/kvcfg_palpix.c"), source);

    const kvtest::CliRun r =
        runEditor({ QStringLiteral("--config"), config, QStringLiteral("--generate") });
    // A build script has nobody to answer a message box: a run that waits
    // for one is killed after a minute (exit code -1).
    EXPECT_EQ(r.exitCode, c.exitCode)
        << (r.exitCode == -1 ? "the program did not end: is a message box waiting?\n" : "")
        << r.err.toStdString();

    EXPECT_EQ(kvtest::readAll(path(config)), configBytes);
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("work/GeneratedSource/kvcfg_palpix.h"))), header);
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("work/GeneratedSource/kvcfg_palpix.c"))), source);
    // Nothing else is written beside them.
    EXPECT_EQ(QDir(path(QStringLiteral("work"))).entryList(QDir::Files),
              QStringList { QString::fromLatin1(c.configName) });
    EXPECT_EQ(QDir(path(QStringLiteral("work/GeneratedSource"))).entryList(QDir::Files),
              (QStringList { QStringLiteral("kvcfg_palpix.c"), QStringLiteral("kvcfg_palpix.h") }));
}

INSTANTIATE_TEST_SUITE_P(
    Generate, ConfiguratorRefusal,
    ::testing::Values(RefusedCase { "MalformedConfiguration", "sensing.kvpalpix",
                                    "configs/malformed/truncated.kvpalpix", 1 },
                      RefusedCase { "EmptyConfiguration", "sensing.kvpalpix", "", 1 },
                      RefusedCase { "HeaderAsConfiguration", "kvcfg_palpix.h",
                                    "configs/honest/doctype-in-header.h", 1 }),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

// A configuration of a newer format asks whether to go on. Generate mode
// answers on the console, as the command-line program does (a warning, then
// on), and nothing waits for a click.
TEST_F(ConfiguratorProcess, GenerateAnswersTheNewerFormatQuestionOnTheConsole)
{
    QByteArray configuration = fixture(QStringLiteral("palpix_configurator/sensing.kvpalpix"));
    configuration.replace("app=\"Palpix\" major=\"2\"", "app=\"Palpix\" major=\"3\"");
    write(QStringLiteral("work/sensing.kvpalpix"), configuration);
    const kvtest::CliRun r =
        runEditor({ QStringLiteral("--config"), QStringLiteral("work/sensing.kvpalpix"),
                    QStringLiteral("--generate") });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("expect configuration version 2 or less but 3 is loaded")))
        << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("work/GeneratedSource/kvcfg_palpix.h"))));
}

// A configuration that does not exist (and no generated header to take it
// from) is skipped, not an error: a build may generate before anybody saved
// one.
TEST_F(ConfiguratorProcess, GenerateSkipsAMissingConfiguration)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("work"))));
    const kvtest::CliRun r =
        runEditor({ QStringLiteral("--config"), QStringLiteral("work/sensing.kvpalpix"),
                    QStringLiteral("--generate") });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Skipped code generation."))) << r.err.toStdString();
    EXPECT_TRUE(QDir(path(QStringLiteral("work"))).isEmpty());
}

// View Help opens <applicationName>.pdf from the "docs" folder beside the
// executable: the build puts a real PDF there.
TEST(ConfiguratorHelp, HelpPdfSitsBesideTheProgram)
{
    const QString pdf =
        QFileInfo(editorBinary).absolutePath() + QStringLiteral("/docs/palpix-configurator.pdf");
    const QByteArray bytes = kvtest::readAll(pdf);
    ASSERT_FALSE(bytes.isEmpty()) << pdf.toStdString();
    EXPECT_TRUE(bytes.startsWith("%PDF-1."));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        const kvtest::CliRun r = kvtest::runProgram(pdfinfo, { pdf });
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Pages:           1"))) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

} // namespace configurator_process_test
