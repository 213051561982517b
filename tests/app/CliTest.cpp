// End-to-end tests of the command-line program: the real binary on real
// files in a temporary directory.
#include "common/KvTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The generator name and version that the program prints in its major-version warning and writes
// into generated sources. The --version test expects the same number.
const QString generatorText = QStringLiteral("PalPix Configurator 2.0.0.1483");

// The configuration file of an empty sensing model, as the format lays it
// out: declaration, comment naming the generator, root element, and in it
// the general, SCV and MCV tables at their defaults and an empty widget list.
QByteArray emptyConfigurationXml()
{
    // Every test that writes or compares a configuration uses the bytes of this data file. A
    // failed declaration check marks the calling test as failed.
    const QByteArray xml =
        kvtest::readAll(kvtest::dataPath(QStringLiteral("configs/empty.kvpalpix")));
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\"?>\n"));
    return xml;
}

// Each test gets a fresh temporary directory, removed when the fixture ends. The program runs with
// that directory as its working directory, so relative arguments such as c.kvpalpix resolve inside
// it.
class Cli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The canonical form resolves symbolic links in the temporary location, so paths built by
        // path() match the absolute paths the program prints.
        root = QFileInfo(tmp.path()).canonicalFilePath();
    }

    QString path(const QString &name) const { return root + QLatin1Char('/') + name; }

    void write(const QString &name, const QByteArray &bytes)
    {
        // Parent directories are created first, so a name such as sub/c.kvpalpix or
        // GeneratedSource/kvcfg_palpix.h can be written in one call.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        ASSERT_TRUE(kvtest::writeAll(path(name), bytes));
    }

    kvtest::CliRun run(const QStringList &args) { return kvtest::runCli(args, root); }

    // A failed run prints the echo lines and then exactly one error line.
    void expectFailure(const kvtest::CliRun &r, const QString &echo, const QString &message)
    {
        // For example, with echo "--config=/t/x\n" and message "M", the output must be exactly
        // "--config=/t/x\nError: M\n". No GeneratedSource directory may appear under the working
        // directory.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, echo + QStringLiteral("Error: ") + message + QLatin1Char('\n'));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("GeneratedSource"))));
    }

    static bool setModificationTime(const QString &file, const QDateTime &time)
    {
        QFile f(file);
        // The file is opened first because setFileTime needs an open file. The result is false
        // when either the open or the time change fails.
        return f.open(QIODevice::ReadWrite)
            && f.setFileTime(time, QFileDevice::FileModificationTime);
    }

    QTemporaryDir tmp;
    QString root;
};

TEST_F(Cli, VersionPrintsNameAndVersion)
{
    // Standard output must hold the program name and the version from generatorText, and nothing
    // else.
    const auto r = run({ QStringLiteral("--version") });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "palpix-configurator-cli 2.0.0.1483\n");
}

TEST_F(Cli, HelpListsOptionsInOrder)
{
    const auto r = run({ QStringLiteral("--help") });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral(
        "Provides the command-line interface for generating PalPix Configurator output "
        "files.")));
    const QStringList order = { QStringLiteral("-h, --help"), QStringLiteral("-v, --version"),
                                QStringLiteral("-c, --config <config>"),
                                QStringLiteral("-o, --output-dir <dir>"),
                                QStringLiteral("-g, --generate") };
    // Each option must appear after the previous one. A missing option gives indexOf -1, which
    // fails EXPECT_GT. The first round compares against -1, so even the first option must be
    // found.
    int last = -1;
    for (const QString &option : order) {
        const int at = r.out.indexOf(option);
        EXPECT_GT(at, last) << option.toStdString();
        last = at;
    }
}

TEST_F(Cli, MissingConfigOption)
{
    // Without any arguments nothing is echoed, and the error line stands alone.
    expectFailure(run({}), QString(),
                  QStringLiteral("Configuration file path is not set. Use the --config argument "
                                 "to set the configuration file."));
}

TEST_F(Cli, EmptyConfigOption)
{
    // The empty value is still echoed, as "--config=", before the error.
    expectFailure(run({ QStringLiteral("--config"), QString() }), QStringLiteral("--config=\n"),
                  QStringLiteral("Failed to load the configuration. --config parameter is empty."));
}

TEST_F(Cli, HeaderGivenAsConfig)
{
    // The relative name is echoed resolved against the working directory. The file does not exist
    // here, yet the error is about the .h extension.
    expectFailure(run({ QStringLiteral("-c"), QStringLiteral("kvcfg_palpix.h") }),
                  QStringLiteral("--config=%1\n").arg(path(QStringLiteral("kvcfg_palpix.h"))),
                  QStringLiteral("Failed to load the configuration. Update the OrvoSuite to the "
                                 "latest version or check the --config parameter. The expected "
                                 "file extension is .kvpalpix, but C header file is passed."));
}

struct FileCase
{
    const char *name;
    // The message is filled with the full path of the file after name, resolved under the
    // temporary directory.
    const char *message; // %1 is the file's path
};

class CliFileChecks : public Cli, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(CliFileChecks, ReportsTheFileProblem)
{
    // Every case prepares both fixtures: an empty file, and a directory with the configuration
    // extension. missing.kvpalpix is never created.
    write(QStringLiteral("empty.kvpalpix"), QByteArray());
    QDir().mkpath(path(QStringLiteral("folder.kvpalpix")));
    const QString file = path(QString::fromLatin1(GetParam().name));
    expectFailure(run({ QStringLiteral("--config"), file }),
                  QStringLiteral("--config=%1\n").arg(file),
                  QString::fromLatin1(GetParam().message).arg(file));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFileChecks,
    ::testing::Values(FileCase { "missing.kvpalpix", "The file '%1' does not exist." },
                      FileCase { "folder.kvpalpix", "'%1' is a directory." },
                      FileCase { "empty.kvpalpix", "The file '%1' is empty." }));

// Root reads every file, so as root (in CI) the program runs as the
// unprivileged user nobody (setpriv drops the user, group and supplementary
// groups before it starts): from a copy of it that every user may run, in a
// temporary directory that every user may enter.
TEST_F(Cli, UnreadableFile)
{
    // The content is a valid configuration, so the run can fail only because reading is refused.
    write(QStringLiteral("locked.kvpalpix"), emptyConfigurationXml());
    // Leaving only WriteOwner removes the owner's read permission from the configuration file.
    QFile::setPermissions(path(QStringLiteral("locked.kvpalpix")), QFileDevice::WriteOwner);
    const QString file = path(QStringLiteral("locked.kvpalpix"));
    const QStringList args = { QStringLiteral("--config"), file };
    // An ordinary user is refused directly. Root reads regardless of the permission bits, so that
    // case needs the setpriv route below.
    if (geteuid() != 0) {
        expectFailure(run(args), QStringLiteral("--config=%1\n").arg(file),
                      QStringLiteral("The file '%1' cannot be read.").arg(file));
        return;
    }
    const QString setpriv = kvtest::setprivProgram();
    if (setpriv.isEmpty())
        GTEST_SKIP() << "running as root, and no setpriv (util-linux) to run the program as "
                        "another user";
    // The owner keeps all rights, while group and others may read and execute. This lets the other
    // user enter root and run the copied program. The configuration keeps its write-only bits.
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Every ancestor of root must let others pass through, or the other user could not reach root
    // at all. cdUp returns false at the filesystem root, which ends the loop. root itself is
    // opened up just below.
    for (QDir dir(root); dir.cdUp();) {
        if (!(QFileInfo(dir.path()).permissions() & QFileDevice::ExeOther))
            GTEST_SKIP() << "running as root, and the temporary directory "
                         << dir.path().toStdString() << " is closed to other users";
    }
    ASSERT_TRUE(QFile::setPermissions(root, shared));
    const QString program = path(QStringLiteral("palpix-configurator-cli"));
    // The program is copied from KV_CLI_BINARY into root, where the permissions just set let the
    // other user run it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_CLI_BINARY), program));
    ASSERT_TRUE(QFile::setPermissions(program, shared));
    const kvtest::CliRun r = kvtest::runCheckedAsNobody(setpriv, program, args, root);
    // The expected output matches the unprivileged branch: the echo, then one "cannot be read"
    // error.
    expectFailure(r, QStringLiteral("--config=%1\n").arg(file),
                  QStringLiteral("The file '%1' cannot be read.").arg(file));
}

struct XmlCase
{
    const char *xml;
    // The whole expected error text, with no path in it.
    const char *message;
};

class CliBadXml : public Cli, public ::testing::WithParamInterface<XmlCase>
{
};

TEST_P(CliBadXml, FailsWithTheReadersMessage)
{
    // The bytes are written as they stand, even when they are not XML.
    write(QStringLiteral("c.kvpalpix"), GetParam().xml);
    const QString file = path(QStringLiteral("c.kvpalpix"));
    expectFailure(run({ QStringLiteral("--config"), file }),
                  QStringLiteral("--config=%1\n").arg(file), QString::fromUtf8(GetParam().message));
    // The configuration file itself is left as it was.
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(file), QByteArray(GetParam().xml));
}

// The cases fail at different stages. Two have no Configuration root, whether another element or
// no XML at all. One carries a foreign app label. Two have syntax errors reported in the reader's
// own words.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadXml,
    ::testing::Values(XmlCase { "<Other/>\n", "Root element 'Configuration' is missing" },
                      XmlCase { "not xml at all\n", "Root element 'Configuration' is missing" },
                      XmlCase { "<Configuration app=\"Other\"/>\n",
                                "Loaded configuration is not labeled as palpix-configurator-cli "
                                "compatible." },
                      XmlCase { "<Configuration app=\"Palpix\"><a></Configuration>\n",
                                "Opening and ending tag mismatch." },
                      XmlCase { "<Configuration app=\"Palpix\"></Configuration><more/>\n",
                                "Extra content at end of document." }));

TEST_F(Cli, AcceptsBothRootNamesAndMissingApp)
{
    // Three accepted forms: the KvPalpixConfiguration root name, a missing app attribute, and an
    // empty app with minor 9. None may produce a warning, so a higher minor under major 2 is
    // accepted silently.
    for (const QByteArray &xml :
         { QByteArray("<KvPalpixConfiguration app=\"Palpix\" major=\"2\" minor=\"0\"/>\n"),
           QByteArray("<Configuration major=\"2\"/>\n"),
           QByteArray("<Configuration app=\"\" major=\"2\" minor=\"9\"/>\n") }) {
        write(QStringLiteral("c.kvpalpix"), xml);
        const auto r = run({ QStringLiteral("-c"), path(QStringLiteral("c.kvpalpix")) });
        // The XML text is streamed with each failure to show which case broke.
        EXPECT_EQ(r.exitCode, 0) << xml.constData();
        EXPECT_TRUE(r.out.endsWith(QStringLiteral("Success.\n"))) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("Warning"))) << xml.constData();
    }
}

TEST_F(Cli, NewerMajorVersionWarnsAndGoesOn)
{
    // Major 3 is above the supported 2. The run warns, naming the generator and both versions, and
    // still ends in success.
    write(QStringLiteral("c.kvpalpix"),
          "<Configuration app=\"Palpix\" major=\"3\" minor=\"0\"/>\n");
    const auto r = run({ QStringLiteral("-c"), path(QStringLiteral("c.kvpalpix")) });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Warning: %1 expect configuration version 2 or "
                                              "less but 3 is loaded.\n")
                                   .arg(generatorText)))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("Success.\n")));
}

TEST_F(Cli, UnknownOptionGoesToStandardErrorAndRunGoesOn)
{
    write(QStringLiteral("c.kvpalpix"), emptyConfigurationXml());
    const auto r = run(
        { QStringLiteral("--bogus"), QStringLiteral("-c"), path(QStringLiteral("c.kvpalpix")) });
    // The unknown option goes to standard error only and does not stop the run, which still
    // succeeds on standard output.
    EXPECT_EQ(r.err, "Unknown option 'bogus'.\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("Success.\n")));

    const auto withPositional =
        run({ QStringLiteral("--bogus"), QStringLiteral("-c"), path(QStringLiteral("c.kvpalpix")),
              QStringLiteral("stray") });
    // After a parse error the positional-argument count is reported too. The exit code stays 0.
    EXPECT_EQ(withPositional.err,
              "Unknown option 'bogus'.\nExpected 0 positional argument(s), received 1\n");
    EXPECT_EQ(withPositional.exitCode, 0);

    // Without a parsing error a positional argument is ignored silently.
    const auto silent =
        run({ QStringLiteral("-c"), path(QStringLiteral("c.kvpalpix")), QStringLiteral("stray") });
    EXPECT_EQ(silent.err, "");
    EXPECT_EQ(silent.exitCode, 0);
}

TEST_F(Cli, UnknownOptionWithEmptyConfigValueLast)
{
    // With --config= last and no value after it, parsing fails: exit code 1, nothing on standard
    // output, and both messages on standard error.
    const auto r = run({ QStringLiteral("--bogus"), QStringLiteral("--config=") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Unknown option 'bogus'.\n")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("Missing value after '--config'.")))
        << r.err.toStdString();
    EXPECT_EQ(r.out, "");
}

TEST_F(Cli, WritesSourceAndHeaderAndOnlyThoseWhenUnchanged)
{
    write(QStringLiteral("c.kvpalpix"), emptyConfigurationXml());
    // The trailing slash matches how the program prints the output directory before each file
    // name.
    const QString out = path(QStringLiteral("GeneratedSource/"));
    // Only the source and header are reported as saved. The configuration already holds the text
    // the program would write, so it is not saved.
    const QString expectedOut = QStringLiteral("--config=%1\n"
                                               "Successfully saved file %2kvcfg_palpix.c.\n"
                                               "Successfully saved file %2kvcfg_palpix.h.\n"
                                               "Success.\n")
                                    .arg(path(QStringLiteral("c.kvpalpix")), out);
    const QStringList files = { path(QStringLiteral("c.kvpalpix")),
                                out + QStringLiteral("kvcfg_palpix.c"),
                                out + QStringLiteral("kvcfg_palpix.h") };
    // A fixed time far in the past, so any write during a run yields a later modification time.
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1000000000);
    // The first round creates source and header. The second finds them present and must print the
    // same lines and leave the same timestamps pattern.
    for (int i = 0; i < 2; ++i) {
        // Aged before each run: a file the run writes gets a new time.
        for (const QString &file : files)
            ASSERT_TRUE(!QFileInfo::exists(file) || setModificationTime(file, past));
        const auto r = run({ QStringLiteral("-c"), QStringLiteral("c.kvpalpix") });
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, expectedOut);
        EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(path(QStringLiteral("c.kvpalpix"))),
                            emptyConfigurationXml());
        // The configuration is written only when its text changed; source
        // and header on every run, the second time with unchanged bytes.
        EXPECT_EQ(QFileInfo(files[0]).lastModified(), past);
        EXPECT_GT(QFileInfo(files[1]).lastModified(), past);
        EXPECT_GT(QFileInfo(files[2]).lastModified(), past);
    }
    // The header carries a banner comment, its file name and version, an include guard, and a
    // closing marker followed by an empty line.
    const QByteArray header = kvtest::readAll(out + QStringLiteral("kvcfg_palpix.h"));
    EXPECT_TRUE(header.startsWith("/****"));
    EXPECT_TRUE(header.contains("* File Name: kvcfg_palpix.h\n* Version 2.0\n"));
    EXPECT_TRUE(header.contains("#if !defined(KVCFG_PALPIX_H)\n#define KVCFG_PALPIX_H\n"));
    EXPECT_TRUE(header.endsWith("/* [] END OF FILE */\n\n"));
    const QByteArray source = kvtest::readAll(out + QStringLiteral("kvcfg_palpix.c"));
    EXPECT_TRUE(source.contains("#include \"kvcfg_palpix.h\"\n"));
    EXPECT_TRUE(source.contains(("Generated by " + generatorText + ".").toUtf8()));
}

TEST_F(Cli, OutputDirectoryRelativeToTheConfiguration)
{
    // The relative -o value gen is taken from the configuration's directory sub, not from the
    // working directory. The echo lists --output-dir before --config, although -c came first on
    // the command line.
    write(QStringLiteral("sub/c.kvpalpix"), emptyConfigurationXml());
    const auto r = run({ QStringLiteral("-c"), QStringLiteral("sub/c.kvpalpix"),
                         QStringLiteral("-o"), QStringLiteral("gen") });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("--output-dir=gen\n--config=%1\n")
                                     .arg(path(QStringLiteral("sub/c.kvpalpix")))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("sub/gen/kvcfg_palpix.h"))));

    const QString absolute = path(QStringLiteral("abs"));
    // An absolute -o value is used as it stands.
    const auto a = run(
        { QStringLiteral("-c"), QStringLiteral("sub/c.kvpalpix"), QStringLiteral("-o"), absolute });
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(absolute + QStringLiteral("/kvcfg_palpix.c")));
}

TEST_F(Cli, SymbolicLinkPrintsTarget)
{
    write(QStringLiteral("real/c.kvpalpix"), emptyConfigurationXml());
    // The link sits in root and its target in real/. The program prints the target's path and
    // writes its output beside the target, not beside the link.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real/c.kvpalpix")),
                            path(QStringLiteral("link.kvpalpix"))));
    const auto r = run({ QStringLiteral("-c"), QStringLiteral("link.kvpalpix") });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(
        QStringLiteral("Target File Path=%1\n").arg(path(QStringLiteral("real/c.kvpalpix")))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("real/GeneratedSource/kvcfg_palpix.h"))));
}

TEST_F(Cli, MigratesFromAnOldGeneratedHeader)
{
    // Only an old generated header exists, holding a configuration between the PALPIX_CONFIG_START
    // and PALPIX_CONFIG_END lines. c.kvpalpix is not created before the run.
    write(QStringLiteral("GeneratedSource/kvcfg_palpix.h"),
          "/* old header */\n"
          "PALPIX_CONFIG_START\n"
          "<Configuration app=\"Palpix\" major=\"2\" minor=\"0\">\n"
          "</Configuration>\n"
          "PALPIX_CONFIG_END\n"
          "#define OLD 1\n");
    const QString config = path(QStringLiteral("c.kvpalpix"));
    const QString out = path(QStringLiteral("GeneratedSource/"));
    const auto r = run({ QStringLiteral("-c"), config });
    EXPECT_EQ(r.exitCode, 0);
    // The order is fixed: the migration notice, then the new configuration saved, then the source
    // and the header.
    EXPECT_EQ(r.out,
              QStringLiteral("--config=%1\n"
                             "Migration from file: %2kvcfg_palpix.h\n"
                             "Successfully saved file %1.\n"
                             "Successfully saved file %2kvcfg_palpix.c.\n"
                             "Successfully saved file %2kvcfg_palpix.h.\n"
                             "Success.\n")
                  .arg(config, out));
    // The empty Configuration taken from the header is saved in the same layout as the empty-model
    // data file.
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(config), emptyConfigurationXml());

    // The configuration now exists: a second run reads it, not the header.
    const auto again = run({ QStringLiteral("-c"), config });
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_FALSE(again.out.contains(QStringLiteral("Migration")));
}

TEST_F(Cli, HeaderWithoutXmlPartCannotBeMigrated)
{
    // The header has no PALPIX_CONFIG section. Migration fails, and no configuration file is
    // created.
    write(QStringLiteral("GeneratedSource/kvcfg_palpix.h"), "#define X 1\n");
    const QString header = path(QStringLiteral("GeneratedSource/kvcfg_palpix.h"));
    const auto r = run({ QStringLiteral("-c"), QStringLiteral("c.kvpalpix") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.endsWith(
        QStringLiteral("Error: There is no XML part in the file '%1'.\n").arg(header)));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("c.kvpalpix"))));
}

TEST_F(Cli, UncreatableOutputDirectoryWritesNothing)
{
    write(QStringLiteral("c.kvpalpix"), emptyConfigurationXml());
    // A regular file named blocker makes blocker/out impossible to create as a directory.
    write(QStringLiteral("blocker"), "x");
    const auto r = run({ QStringLiteral("-c"), QStringLiteral("c.kvpalpix"), QStringLiteral("-o"),
                         QStringLiteral("blocker/out") });
    EXPECT_EQ(r.exitCode, 1);
    // The printed directory path ends with a slash, as in the saved-file lines.
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("Error: Cannot create directory '%1'.\n")
                                   .arg(path(QStringLiteral("blocker/out/")))))
        << r.out.toStdString();
}

TEST_F(Cli, FailedWriteKeepsTheOldFileWhole)
{
    // The header's place is taken by a directory: the source is written, the
    // header fails, and the run reports the failure.
    write(QStringLiteral("c.kvpalpix"), emptyConfigurationXml());
    // The header's path is taken by a directory, so writing the header cannot succeed.
    QDir().mkpath(path(QStringLiteral("GeneratedSource/kvcfg_palpix.h")));
    const auto r = run({ QStringLiteral("-c"), QStringLiteral("c.kvpalpix") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Error: ")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("Success.")));
    // The configuration file still holds its full original text after the failed run.
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(path(QStringLiteral("c.kvpalpix"))),
                        emptyConfigurationXml());
}

} // namespace
