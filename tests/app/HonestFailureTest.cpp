// End-to-end tests of how the command-line program fails, and of how it
// writes: hostile or oversized inputs are refused with an "Error:" line
// before they cost memory, a failed write changes no file, and rewritten
// files keep their permissions. The real binary runs on files in a
// temporary directory. CI runs as root, which ignores file modes, so write
// failures are made with directories in the way.
#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 sizeLimit = 16 * 1024 * 1024;

const QString doctypeMessage =
    QStringLiteral("The configuration has a document type declaration (<!DOCTYPE ...>), which a "
                   "configuration file never has.");

QString tooLargeMessage(const QString &path)
{
    return QStringLiteral("The file '%1' is larger than 16 MiB and cannot be a configuration.")
        .arg(path);
}

QByteArray fixture(const char *relative)
{
    return kvtest::readAll(kvtest::dataPath(QString::fromLatin1(relative)));
}

// The file's mode bits as the file system holds them.
mode_t modeOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

class HonestFailure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = QFileInfo(tmp.path()).canonicalFilePath();
    }

public:
    // Also for the set-up functions of the case tables.
    QString path(const QString &name) const { return root + QLatin1Char('/') + name; }

    void write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        ASSERT_TRUE(kvtest::writeAll(path(name), bytes));
    }

    // A sparse file of the given size: no disk and no memory for the test.
    void writeSized(const QString &name, qint64 size)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    }

protected:
    kvtest::CliRun run(const QStringList &args) { return kvtest::runCli(args, root); }

    // The names in a directory, temporary files of a writer included.
    QStringList entries(const QString &directory) const
    {
        return QDir(path(directory))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir tmp;
    QString root;
};

// --- Loading: refused before the input can cost memory ----------------------

struct RefusalCase
{
    const char *name;
    // Puts the input in place; returns the path the message names.
    QString (*setUp)(HonestFailure &test);
    // The message; %1 is the path setUp returned.
    QString (*message)(const QString &path);
};

class Refusal : public HonestFailure, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(Refusal, SaysErrorAndWritesNothing)
{
    const QString named = GetParam().setUp(*this);
    const QString config = path(QStringLiteral("c.kvpalpix"));
    const bool configExisted = QFileInfo::exists(config);
    const QByteArray before = kvtest::readAll(config);
    const QStringList outputBefore = entries(QStringLiteral("GeneratedSource"));

    const auto r = run({ QStringLiteral("-c"), QStringLiteral("c.kvpalpix") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.out.endsWith(QStringLiteral("Error: ") + GetParam().message(named) + QLatin1Char('\n')))
        << r.out.toStdString();
    EXPECT_EQ(r.out.count(QStringLiteral("Error: ")), 1);
    EXPECT_FALSE(r.out.contains(QStringLiteral("Successfully saved")));
    EXPECT_EQ(QFileInfo::exists(config), configExisted);
    EXPECT_EQ(kvtest::readAll(config), before);
    EXPECT_EQ(entries(QStringLiteral("GeneratedSource")), outputBefore);
}

QString copyConfig(HonestFailure &test, const char *relative)
{
    test.write(QStringLiteral("c.kvpalpix"), fixture(relative));
    return test.path(QStringLiteral("c.kvpalpix"));
}

QString copyHeader(HonestFailure &test, const QByteArray &bytes)
{
    test.write(QStringLiteral("GeneratedSource/kvcfg_palpix.h"), bytes);
    return test.path(QStringLiteral("GeneratedSource/kvcfg_palpix.h"));
}

QString doctype(const QString &) { return doctypeMessage; }

QString tooLarge(const QString &path) { return tooLargeMessage(path); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        RefusalCase { "DoctypeWithEntityReferences",
                      [](HonestFailure &t) {
                          return copyConfig(t, "configs/honest/doctype-entities.kvpalpix");
                      },
                      doctype },
        RefusalCase {
            "DoctypeWithoutEntities",
            [](HonestFailure &t) { return copyConfig(t, "configs/honest/doctype-plain.kvpalpix"); },
            doctype },
        RefusalCase { "DoctypeInTheHeaderOfAMigration",
                      [](HonestFailure &t) {
                          return copyHeader(t, fixture("configs/honest/doctype-in-header.h"));
                      },
                      doctype },
        RefusalCase { "ConfigurationOverTheSizeLimit",
                      [](HonestFailure &t) {
                          t.writeSized(QStringLiteral("c.kvpalpix"), sizeLimit + 1);
                          return t.path(QStringLiteral("c.kvpalpix"));
                      },
                      tooLarge },
        RefusalCase { "HeaderOfAMigrationOverTheSizeLimit",
                      [](HonestFailure &t) {
                          t.writeSized(QStringLiteral("GeneratedSource/kvcfg_palpix.h"),
                                       sizeLimit + 1);
                          return t.path(QStringLiteral("GeneratedSource/kvcfg_palpix.h"));
                      },
                      tooLarge }),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return info.param.name; });

TEST_F(HonestFailure, AConfigurationOfExactlyTheSizeLimitIsRead)
{
    // The configuration of an empty model, padded with trailing blanks (which
    // XML allows after the root element) to the limit itself.
    QByteArray bytes = fixture("configs/empty.kvpalpix");
    ASSERT_FALSE(bytes.isEmpty());
    bytes.append(QByteArray(sizeLimit - bytes.size(), ' '));
    write(QStringLiteral("c.kvpalpix"), bytes);
    const auto r = run({ QStringLiteral("-c"), QStringLiteral("c.kvpalpix") });
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("Success.\n")));
}

// --- Writing: the outputs of a run change together or not at all ------------

// A configuration read from a file of another extension, with widgets, is
// written as base name + ".kvpalpix": one run then writes all three files.
class AllOrNothing : public HonestFailure
{
protected:
    void SetUp() override
    {
        HonestFailure::SetUp();
        write(QStringLiteral("c.xml"), fixture("codegen/scv_two_buttons/scv_two_buttons.kvpalpix"));
        write(QStringLiteral("c.kvpalpix"), "old configuration\n");
        write(QStringLiteral("GeneratedSource/kvcfg_palpix.c"), "old source\n");
        write(QStringLiteral("GeneratedSource/kvcfg_palpix.h"), "old header\n");
    }

    // Takes the place of one of the outputs by a directory.
    void block(const QString &name)
    {
        QFile::remove(path(name));
        ASSERT_TRUE(QDir().mkpath(path(name)));
    }

    kvtest::CliRun runFromXml() { return run({ QStringLiteral("-c"), QStringLiteral("c.xml") }); }

    // The configuration file written from c.xml: the frame, and the two
    // buttons of c.xml in the body.
    static void expectTheConfiguration(const QByteArray &written)
    {
        EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\"?>\n<!--This file should not be "
                                       "modified."));
        EXPECT_TRUE(written.contains("<Widget id=\"Button0\" type=\"SCV_BUTTON\""));
        EXPECT_TRUE(written.contains("<Widget id=\"Button1\" type=\"SCV_BUTTON\""));
        EXPECT_TRUE(written.endsWith("</Configuration>\n"));
    }

    void expectUnchanged(const QString &name, const QByteArray &old)
    {
        if (QFileInfo(path(name)).isDir())
            return;
        EXPECT_EQ(kvtest::readAll(path(name)), old) << name.toStdString();
    }
};

TEST_F(AllOrNothing, WithoutObstacleAllThreeAreWrittenInOrder)
{
    const auto r = runFromXml();
    EXPECT_EQ(r.exitCode, 0);
    const QString out = path(QStringLiteral("GeneratedSource/"));
    EXPECT_EQ(r.out,
              QStringLiteral("--config=%1\n"
                             "Successfully saved file %2.\n"
                             "Successfully saved file %3kvcfg_palpix.c.\n"
                             "Successfully saved file %3kvcfg_palpix.h.\n"
                             "Success.\n")
                  .arg(path(QStringLiteral("c.xml")), path(QStringLiteral("c.kvpalpix")), out));
    expectTheConfiguration(kvtest::readAll(path(QStringLiteral("c.kvpalpix"))));
    EXPECT_EQ(entries(QStringLiteral("GeneratedSource")),
              QStringList({ QStringLiteral("kvcfg_palpix.c"), QStringLiteral("kvcfg_palpix.h") }));
}

class AllOrNothingBlocked : public AllOrNothing, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(AllOrNothingBlocked, NoFileChangesAndTheRunSaysError)
{
    const QString blocked = QString::fromLatin1(GetParam());
    block(blocked);
    const auto r = runFromXml();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.endsWith(
        QStringLiteral("Error: Cannot open file '%1' for writing.\n").arg(path(blocked))))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Successfully saved")));
    expectUnchanged(QStringLiteral("c.kvpalpix"), "old configuration\n");
    expectUnchanged(QStringLiteral("GeneratedSource/kvcfg_palpix.c"), "old source\n");
    expectUnchanged(QStringLiteral("GeneratedSource/kvcfg_palpix.h"), "old header\n");
    // No temporary file is left beside the outputs.
    EXPECT_EQ(entries(QStringLiteral("GeneratedSource")),
              QStringList({ QStringLiteral("kvcfg_palpix.c"), QStringLiteral("kvcfg_palpix.h") }));
    EXPECT_EQ(entries(QString()),
              QStringList({ QStringLiteral("GeneratedSource"), QStringLiteral("c.kvpalpix"),
                            QStringLiteral("c.xml") }));
}

INSTANTIATE_TEST_SUITE_P(Cases, AllOrNothingBlocked,
                         ::testing::Values("GeneratedSource/kvcfg_palpix.h",
                                           "GeneratedSource/kvcfg_palpix.c", "c.kvpalpix"));

TEST_F(HonestFailure, HeaderBlockedAfterTheSourceKeepsBothOldFiles)
{
    // The plain run, which writes the source and then the header.
    write(QStringLiteral("c.kvpalpix"), fixture("configs/empty.kvpalpix"));
    write(QStringLiteral("GeneratedSource/kvcfg_palpix.c"), "old source\n");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("GeneratedSource/kvcfg_palpix.h"))));
    const auto r = run({ QStringLiteral("-c"), QStringLiteral("c.kvpalpix") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              QStringLiteral("--config=%1\nError: Cannot open file '%2' for writing.\n")
                  .arg(path(QStringLiteral("c.kvpalpix")),
                       path(QStringLiteral("GeneratedSource/kvcfg_palpix.h"))));
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("GeneratedSource/kvcfg_palpix.c"))),
              "old source\n");
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("c.kvpalpix"))),
              fixture("configs/empty.kvpalpix"));
}

TEST_F(AllOrNothing, FailedRunRemovesOnlyTheEmptyDirectoriesItCreated)
{
    block(QStringLiteral("c.kvpalpix"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("kept"))));
    for (const QString &output : { QStringLiteral("new/deeper/out"), QStringLiteral("kept/out"),
                                   path(QStringLiteral("abs/out")) }) {
        const auto r =
            run({ QStringLiteral("-c"), QStringLiteral("c.xml"), QStringLiteral("-o"), output });
        EXPECT_EQ(r.exitCode, 1) << output.toStdString();
        EXPECT_TRUE(r.out.endsWith(QStringLiteral("Error: Cannot open file '%1' for writing.\n")
                                       .arg(path(QStringLiteral("c.kvpalpix")))))
            << r.out.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("new"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("abs"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("kept"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("kept/out"))));
    // The existing output directory stays, with its old files.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("GeneratedSource"))).isDir());
}

// --- Writing: a rewritten file keeps its permissions ------------------------

struct ModeCase
{
    const char *file;
    mode_t mode;
};

class KeepsPermissions : public AllOrNothing, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(KeepsPermissions, OfTheFileItReplaces)
{
    const QString file = path(QString::fromLatin1(GetParam().file));
    const QByteArray old = kvtest::readAll(file);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), GetParam().mode), 0);
    const auto r = runFromXml();
    if (geteuid() != 0 && !(GetParam().mode & S_IWUSR)) {
        // Without root a read-only file is not replaced behind its back.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.endsWith(
            QStringLiteral("Error: Cannot open file '%1' for writing.\n").arg(file)));
        EXPECT_EQ(kvtest::readAll(file), old);
    } else {
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        EXPECT_NE(kvtest::readAll(file), old);
    }
    EXPECT_EQ(modeOf(file), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeepsPermissions,
                         ::testing::Values(ModeCase { "c.kvpalpix", 0444 },
                                           ModeCase { "GeneratedSource/kvcfg_palpix.h", 0444 },
                                           ModeCase { "GeneratedSource/kvcfg_palpix.c", 0640 },
                                           ModeCase { "GeneratedSource/kvcfg_palpix.h", 0755 }),
                         [](const ::testing::TestParamInfo<ModeCase> &info) {
                             return QFileInfo(QString::fromLatin1(info.param.file))
                                 .suffix()
                                 .append(QString::number(info.param.mode, 8))
                                 .toStdString();
                         });

// --- Writing: a directory that takes no temporary file -----------------------

// The directories of the run allow no new file, while the files themselves
// are writable: they are written in place. Root may write anywhere, so as
// root the program runs as the unprivileged user "nobody" (setpriv), on files
// that user owns.
TEST_F(AllOrNothing, WritesInPlaceWhereTheDirectoryTakesNoTemporaryFile)
{
    const bool asRoot = geteuid() == 0;
    const QString setpriv = kvtest::setprivProgram();
    if (asRoot && setpriv.isEmpty())
        GTEST_SKIP() << "setpriv is needed to run as another user";
    const uid_t nobody = kvtest::nobodyId;

    const QStringList files = { QStringLiteral("c.xml"), QStringLiteral("c.kvpalpix"),
                                QStringLiteral("GeneratedSource/kvcfg_palpix.c"),
                                QStringLiteral("GeneratedSource/kvcfg_palpix.h") };
    QString program = QStringLiteral(KV_CLI_BINARY);
    if (asRoot) {
        // The program is copied where that user can run it.
        program = path(QStringLiteral("bin/palpix-configurator-cli"));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("bin"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KV_CLI_BINARY), program));
        ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("bin"))).constData(), 0755), 0);
        for (const QString &name : files) {
            ASSERT_EQ(::chown(QFile::encodeName(path(name)).constData(), nobody, nobody), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), 0644), 0);
        }
        ASSERT_EQ(::chown(QFile::encodeName(path(QStringLiteral("GeneratedSource"))).constData(),
                          nobody, nobody),
                  0);
        ASSERT_EQ(::chown(QFile::encodeName(root).constData(), nobody, nobody), 0);
    }
    for (const QString &directory : { QStringLiteral("GeneratedSource"), QString() })
        ASSERT_EQ(::chmod(QFile::encodeName(path(directory)).constData(), 0555), 0);

    const QStringList args = { QStringLiteral("-c"), QStringLiteral("c.xml") };
    const kvtest::CliRun r = asRoot
        ? kvtest::runCheckedAsNobody(setpriv, program, args, root)
        : kvtest::runChecked(program, args, QStringList(), root);

    // Writable again, so that the temporary directory can be removed.
    for (const QString &directory : { QStringLiteral("GeneratedSource"), QString() })
        ::chmod(QFile::encodeName(path(directory)).constData(), 0755);

    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(
        QStringLiteral("Successfully saved file %1.\n"
                       "Successfully saved file %2kvcfg_palpix.c.\n"
                       "Successfully saved file %2kvcfg_palpix.h.\n"
                       "Success.\n")
            .arg(path(QStringLiteral("c.kvpalpix")), path(QStringLiteral("GeneratedSource/")))))
        << r.out.toStdString();
    expectTheConfiguration(kvtest::readAll(path(QStringLiteral("c.kvpalpix"))));
    for (const QString &name : { QStringLiteral("GeneratedSource/kvcfg_palpix.c"),
                                 QStringLiteral("GeneratedSource/kvcfg_palpix.h") })
        EXPECT_TRUE(kvtest::readAll(path(name)).startsWith("/****")) << name.toStdString();
    EXPECT_EQ(entries(QStringLiteral("GeneratedSource")),
              QStringList({ QStringLiteral("kvcfg_palpix.c"), QStringLiteral("kvcfg_palpix.h") }));
}

} // namespace
