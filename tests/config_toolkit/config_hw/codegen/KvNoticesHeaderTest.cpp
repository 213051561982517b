// The notices header and the wrapper files of a run: whole files against
// goldens written from the file layouts, what a C compiler makes of them,
// the directive texts case by case, registration in the run's record, and
// failed writes reported and left unregistered.
#include "config_toolkit/config_hw/codegen/KvNoticesHeader.h"
#include "config_toolkit/config_hw/codegen/KvCodeGenOutput.h"
#include "config_toolkit/config_hw/codegen/KvWrapperFiles.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvo::config_toolkit;
using config_hw::codegen::appendNoticeDirectives;
using config_hw::codegen::KvCodeGenOutput;
using config_hw::codegen::prependNoticesInclude;
using config_hw::codegen::writeNoticesHeader;
using config_hw::codegen::writeWrapperHeader;
using config_hw::codegen::writeWrapperSource;

KvDesignNotice notice(int severity, const QString &message, const QString &display,
                      bool rootCause = true)
{
    KvDesignNotice made({ "hw", "dev" }, display, severity, message);
    made.isRootCause = rootCause;
    return made;
}

// One of each kind the notices header tells apart.
std::vector<KvDesignNotice> seededNotices()
{
    return {
        notice(0, "Library conflict:\nfoo requires 1.0\r\nbar requires 2.0",
               "MPN-1: Counter [period]"),
        notice(0, "Parameter evaluation failed. x", "MPN-1: Counter", false),
        notice(1, "Path \"C:\\temp\\\" is used ?\?= twice %2", "MPN-1: Timer \"t\""),
        notice(2, "Just so you know", "MPN-1: Timer"),
        notice(1, "A follow-on warning", "MPN-1: Timer", false),
        notice(0, QString("A") + QChar(0x2028) + "B\vC\fD" + QChar(0x85) + "E",
               "MPN-1: Pin [p?\?/]"),
        notice(0, "ends with \\", ""),
    };
}

KvGeneratorInfo cleanInfo()
{
    KvGeneratorInfo info;
    info.toolName = "PalPix Configurator";
    info.toolVersion = "2.1.0";
    info.libraryLocation = "../lib";
    info.libraryVersion = "1.0";
    return info;
}

KvGeneratorInfo seededInfo()
{
    KvGeneratorInfo info;
    info.toolName = "Tool */ name";
    info.toolVersion = "2.1.0";
    info.libraryLocation = "lib/*x*/";
    info.libraryVersion = "1.0";
    return info;
}

class NoticesAndWrapper : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // A run: the notices header first, then (for the seeded run) two
    // category pairs as the category writers register them, source before
    // header, only the first with an init function; the wrapper last.
    void run(const std::vector<KvDesignNotice> &notices, const KvGeneratorInfo &info,
             bool categories)
    {
        KvCodeGenOutput output { QDir(dir.path()) };
        ASSERT_EQ(writeNoticesHeader(output, notices, dir.path(), info), KvError::success());
        if (categories) {
            output.addGeneratedFile(QFileInfo(path("kvcfg_timers.c")));
            output.addGeneratedFile(QFileInfo(path("kvcfg_timers.h")));
            output.addInitFunction("init_kvcfg_timers");
            output.addGeneratedFile(QFileInfo(path("kvcfg_pins.c")));
            output.addGeneratedFile(QFileInfo(path("kvcfg_pins.h")));
        }
        ASSERT_EQ(writeWrapperHeader(output, info), KvError::success());
        ASSERT_EQ(writeWrapperSource(output, info), KvError::success());
        std::vector<QString> written;
        for (const QFileInfo &file : output.writtenFiles())
            written.push_back(file.fileName());
        std::vector<QString> expected { "kvcfg_notices.h" };
        if (categories)
            expected.insert(expected.end(),
                            { "kvcfg_timers.c", "kvcfg_timers.h", "kvcfg_pins.c", "kvcfg_pins.h" });
        expected.insert(expected.end(), { "kvcfg.h", "kvcfg.c" });
        EXPECT_EQ(written, expected);
    }

    void expectGoldens(const QString &golden)
    {
        for (const char *name : { "kvcfg_notices.h", "kvcfg.h", "kvcfg.c" }) {
            EXPECT_PRED_FORMAT2(
                kvtest::sameText, kvtest::readAll(path(name)),
                kvtest::readAll(kvtest::dataPath("notices_header/" + golden + "/" + name)))
                << name;
        }
    }

    // gcc on one file of the output directory; its diagnostics.
    QString compile(const QStringList &arguments, int *exitCode)
    {
        QProcess gcc;
        gcc.setWorkingDirectory(dir.path());
        gcc.setProcessChannelMode(QProcess::SeparateChannels);
        gcc.start("gcc", arguments);
        EXPECT_TRUE(gcc.waitForFinished(60000));
        *exitCode = gcc.exitCode();
        return QString::fromUtf8(gcc.readAllStandardError());
    }
};

TEST_F(NoticesAndWrapper, CleanDesignMatchesTheGoldensAndCompiles)
{
    run({}, cleanInfo(), false);
    expectGoldens("clean");
    if (QStandardPaths::findExecutable("gcc").isEmpty())
        GTEST_SKIP() << "gcc not installed";
    int exitCode = -1;
    const QString strict = "-std=c99 -Wall -Wextra -Werror -c";
    QString diagnostics =
        compile(strict.split(' ') + QStringList { "kvcfg.c", "-o", "kvcfg.o" }, &exitCode);
    EXPECT_EQ(exitCode, 0) << diagnostics.toStdString();
    EXPECT_TRUE(diagnostics.isEmpty()) << diagnostics.toStdString();
    diagnostics =
        compile(strict.split(' ') + QStringList { "-x", "c", "kvcfg_notices.h", "-o", "notices.o" },
                &exitCode);
    EXPECT_EQ(exitCode, 0) << diagnostics.toStdString();
    EXPECT_TRUE(diagnostics.isEmpty()) << diagnostics.toStdString();
}

// Every root-cause error and warning is one directive, and the compiler
// shows each as one diagnostic holding the whole text on its line.
TEST_F(NoticesAndWrapper, SeededNoticesMatchTheGoldensAndReachTheCompilerWhole)
{
    run(seededNotices(), seededInfo(), true);
    expectGoldens("seeded");
    if (QStandardPaths::findExecutable("gcc").isEmpty())
        GTEST_SKIP() << "gcc not installed";
    int exitCode = -1;
    const QString diagnostics = compile(
        { "-std=c99", "-Wall", "-Wextra", "-c", "-x", "c", "kvcfg_notices.h", "-o", "notices.o" },
        &exitCode);
    EXPECT_NE(exitCode, 0);
    const QStringList directives = QString::fromUtf8(kvtest::readAll(path("kvcfg_notices.h")))
                                       .split('\n')
                                       .filter(QRegularExpression("^#(error|warning) "));
    ASSERT_EQ(directives.size(), 4);
    QStringList reported;
    for (const QString &line : diagnostics.split('\n')) {
        if (line.contains(": error: ") || line.contains(": warning: "))
            reported << line;
    }
    ASSERT_EQ(reported.size(), directives.size()) << diagnostics.toStdString();
    for (int i = 0; i < directives.size(); ++i) {
        const QString kind = directives[i].startsWith("#error") ? ": error: " : ": warning: ";
        // Warnings carry the option that shows them at the end.
        QString line = reported[i];
        line.remove(QRegularExpression(" \\[-W[a-z-]+\\]$"));
        EXPECT_TRUE(line.endsWith(kind + directives[i])) << reported[i].toStdString();
    }
}

// The directive text case by case: filled in one step, kept on one line,
// a string literal whatever the texts hold.
struct DirectiveCase
{
    const char *name;
    int severity;
    bool rootCause;
    QString message;
    QString display;
    const char *expected;
};

void PrintTo(const DirectiveCase &c, std::ostream *os) { *os << c.name; }

class NoticeDirectives : public ::testing::TestWithParam<DirectiveCase>
{
};

TEST_P(NoticeDirectives, OneLinePerRootCauseErrorOrWarning)
{
    const DirectiveCase &c = GetParam();
    QString text = "before\n";
    appendNoticeDirectives(text, { notice(c.severity, c.message, c.display, c.rootCause) });
    EXPECT_EQ(text, QString("before\n") + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeDirectives,
    ::testing::Values(DirectiveCase { "Warning", 1, true, "Update available", "MPN: Timer",
                                      "#warning \"Update available (MPN: Timer)\"\n" },
                      DirectiveCase { "Error", 0, true, "Broken", "MPN: Timer [mode]",
                                      "#error \"Broken (MPN: Timer [mode])\"\n" },
                      DirectiveCase { "NotRootCause", 0, false, "Broken", "x", "" },
                      DirectiveCase { "Information", 2, true, "Note", "x", "" },
                      DirectiveCase { "OtherSeverity", 7, true, "Note", "x", "" },
                      // A placeholder in the message is not filled with the display path.
                      DirectiveCase { "PlaceholderKept", 0, true, "at %2 and %1", "D",
                                      "#error \"at %2 and %1 (D)\"\n" },
                      DirectiveCase { "EveryLineBreakIsABlank", 0, true,
                                      QString("a\nb\rc\vd\fe") + QChar(0x85) + "f" + QChar(0x2028)
                                          + "g" + QChar(0x2029) + "h",
                                      "D", "#error \"a b c d e f g h (D)\"\n" },
                      DirectiveCase { "QuotesAndBackslashes", 1, true, "say \"hi\" \\n", "C:\\",
                                      "#warning \"say \\\"hi\\\" \\\\n (C:\\\\)\"\n" },
                      DirectiveCase { "NoTrigraph", 0, true, "???", "?\?/",
                                      "#error \"?\\?\\? (?\\?/)\"\n" }),
    [](const ::testing::TestParamInfo<DirectiveCase> &info) { return info.param.name; });

TEST(NoticesInclude, GoesInFrontOfTheHeaderText)
{
    QString text = "#define X 1\n";
    prependNoticesInclude(text);
    EXPECT_EQ(text, "#include \"kvcfg_notices.h\"\n#define X 1\n");
}

// Only a header whose suffix is exactly "h" is included by the wrapper, by
// its path relative to the output directory.
TEST(CodeGenOutput, ListsHeadersByRelativePath)
{
    const QDir out("/tmp/out");
    KvCodeGenOutput output(out);
    output.addGeneratedFile(QFileInfo("/tmp/out/a.c"));
    output.addGeneratedFile(QFileInfo("/tmp/out/a.h"));
    output.addGeneratedFile(QFileInfo("/tmp/out/sub/b.h"));
    output.addGeneratedFile(QFileInfo("/tmp/out/C.H"));
    EXPECT_EQ(output.headers(), (std::vector<QString> { "a.h", "sub/b.h" }));
    EXPECT_EQ(output.writtenFiles().size(), 4u);
}

// A file that cannot be written is an error naming it, and the run does not
// count it as written; unchanged output keeps its file untouched.
TEST_F(NoticesAndWrapper, FailedWritesAreErrorsAndRegisterNothing)
{
    run({}, cleanInfo(), false);
    const QDateTime stamp = QFileInfo(path("kvcfg.h")).lastModified();
    {
        KvCodeGenOutput again { QDir(dir.path()) };
        ASSERT_EQ(writeNoticesHeader(again, {}, dir.path(), cleanInfo()), KvError::success());
        ASSERT_EQ(writeWrapperHeader(again, cleanInfo()), KvError::success());
        EXPECT_EQ(again.writtenFiles().size(), 2u);
        EXPECT_EQ(QFileInfo(path("kvcfg.h")).lastModified(), stamp);
    }

    // Directories where the files should be: no write can replace them.
    for (const char *name : { "kvcfg_notices.h", "kvcfg.h", "kvcfg.c" }) {
        ASSERT_TRUE(QFile::remove(path(name)));
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    }
    KvCodeGenOutput output { QDir(dir.path()) };
    const KvError notices = writeNoticesHeader(output, {}, dir.path(), cleanInfo());
    EXPECT_TRUE(notices.isError());
    EXPECT_TRUE(notices.message().contains(path("kvcfg_notices.h")))
        << notices.message().toStdString();
    const KvError header = writeWrapperHeader(output, cleanInfo());
    EXPECT_TRUE(header.message().contains(path("kvcfg.h"))) << header.message().toStdString();
    const KvError source = writeWrapperSource(output, cleanInfo());
    EXPECT_TRUE(source.message().contains(path("kvcfg.c"))) << source.message().toStdString();
    EXPECT_TRUE(output.writtenFiles().empty());
    EXPECT_TRUE(output.headers().empty());

    // And an output directory that cannot be made.
    QFile blocker(path("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(writeNoticesHeader(output, {}, path("file/sub"), cleanInfo()).message(),
              "Unable to create directory.");
    EXPECT_TRUE(output.writtenFiles().empty());
}

} // namespace
