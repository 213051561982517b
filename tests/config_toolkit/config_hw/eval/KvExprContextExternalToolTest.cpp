// The external-tool context over a device-support library laid out in a
// temporary directory, with sh scripts as tools: the "param:" protocol, exit
// codes, standard error, crashes, the remembered last command, the programs
// that may run at all, texts that a shell would have taken as commands, the
// time limit, the output cap, and the path functions with their messages.
#include "config_toolkit/config_hw/eval/KvExprContextExternalTool.h"
#include "config_toolkit/config_hw/eval/KvExternalToolProcess.h"
#include "config_toolkit/config_hw/eval/KvToolOutput.h"
#include "config_toolkit/config_hw/eval/KvToolProcess.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"

#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextMath.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprException.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include "common/KvProcessChecks.h"
#include "common/KvTestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <signal.h>
#include <sys/types.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::config_hw;
using namespace orvo::config_toolkit::config_hw::eval;
using namespace orvo::config_toolkit::expressions;

namespace {

// "none" for no answer, else the type's name and the value's text.
QString ttDescribe(const std::optional<KvExprItem> &item)
{
    // An empty optional is what the context gives for a name it does not know, as the
    // "noSuchFunction" row and the undefined identifiers show, so "none" keeps that case apart
    // from an empty string value.
    if (!item)
        return QStringLiteral("none");
    // An error item prints as "error " followed by its message, so expected texts such as "error
    // bad input" compare the type and the message in one string.
    return item->type()->name() + QLatin1Char(' ') + item->value().toString();
}

// The values as "name=value" lines in name order, for comparison.
QString ttParamText(const QHash<QString, QString> &params)
{
    // QHash order is not fixed, so the pairs are collected and sorted before joining. For example
    // {y:2, x:1} becomes "x=1|y=2" whatever the hash order, and an empty hash gives "".
    QStringList lines;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        lines << it.key() + QLatin1Char('=') + it.value();
    lines.sort();
    return lines.join(QLatin1Char('|'));
}

// A library in a temporary directory: libraries/, tools/, a template's
// directory inside the libraries root (tools run there) and a design.
class ExternalToolFixture : public ::testing::Test
{
protected:
    // The scope is built from the evaluator, which works only because evaluator is declared before
    // scope. Members are built in declaration order, not in the order of this list.
    ExternalToolFixture() : scope(evaluator) { }

    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body. No test runs
        // without the temporary root.
        ASSERT_TRUE(dir.isValid());
        // The root is resolved through any symbolic links, so texts built from it with "<root>"
        // match the resolved paths the context reports.
        root = QFileInfo(dir.path()).canonicalFilePath();
        // Only the template's directory is named; mkpath creates libraries/ and kit-1.0/ on the
        // way to it.
        for (const char *sub : { "libraries/kit-1.0/templates/timer", "tools", "design" })
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(sub)));
        // The path utilities are owned here, and the services only point to them. The utilities
        // must stay alive for as long as the context uses the services.
        paths = std::make_unique<content::KvExplicitLocationPathUtils>(QDir(path("libraries")),
                                                                       QDir(path("tools")), 0);
        services.pathUtils = paths.get();
        // The generated-source directory is only named, never created; kv_codegen_path reports it
        // anyway.
        services.generatedSourceDir = QDir(path("design/GeneratedSource"));
        // The design file is not created here. PathFunctions writes it when fileExists needs it,
        // while kv_design_file only reports the path. Tools run in the template's directory.
        context = std::make_unique<KvExprContextExternalTool>(QFileInfo(path("design/board.orvo")),
                                                              QDir(templateDir()), &services);
    }

    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }
    QString templateDir() const
    {
        return path(QStringLiteral("libraries/kit-1.0/templates/timer"));
    }

    // An executable sh script with the body given, at a path under the root.
    QString script(const QString &relative, const QByteArray &body)
    {
        // EXPECT rather than ASSERT is used because gtest's ASSERT macros can only return from
        // functions that return void.
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(kvtest::writeAll(file, "#!/bin/sh\n" + body));
        // Only the owner's execute bit is added. ToolThatCannotStartIsAnError writes its file
        // directly so that it stays without this bit.
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        return file;
    }
    // A script in the template's directory, started by its bare name.
    QString localScript(const QString &name, const QByteArray &body)
    {
        // Only the bare name comes back, so runTool has to resolve it against the template's
        // directory, which is also the tools' working directory.
        script(QStringLiteral("libraries/kit-1.0/templates/timer/") + name, body);
        return name;
    }
    // How often a script that appends a line to "runs" in its working
    // directory has run.
    int runs() const
    {
        // Each counted run appends "run\n", so the number of newlines equals the number of runs.
        return kvtest::readAll(templateDir() + QStringLiteral("/runs")).count('\n');
    }

    // makeDir returns void because ASSERT_TRUE needs a void function. A failure ends only this
    // helper, and gtest records it as fatal.
    void makeDir(const QString &relative) { ASSERT_TRUE(QDir(root).mkpath(relative)); }
    void makeFile(const QString &relative)
    {
        // The parent is created first, so a path such as "tools/jre-1.2/bin" becomes an empty file
        // inside a new jre-1.2 directory.
        makeDir(QFileInfo(relative).path());
        ASSERT_TRUE(kvtest::writeAll(path(relative), QByteArray()));
    }

    const KvExprTypeMgr &types() const { return evaluator.typeMgr(); }
    // The const char* overload decodes UTF-8, so table entries written as string literals become
    // string items.
    KvExprItem str(const QString &text) const { return KvExprItem(types().stringType(), text); }
    KvExprItem str(const char *text) const { return str(QString::fromUtf8(text)); }
    KvExprItem num(qint64 value) const { return KvExprItem(types().int64Type(), value); }

    QString call(const QString &function, const std::vector<KvExprItem> &args = {})
    {
        // Every function call goes straight to this context, not through a chain, so only this
        // context's functions answer.
        return ttDescribe(context->callFunction(types(), function, args));
    }
    QString runTool(const QStringList &command)
    {
        std::vector<KvExprItem> args;
        // Each command word becomes a separate string argument. No shell ever joins or splits
        // them.
        for (const QString &text : command)
            args.push_back(str(text));
        return call(QStringLiteral("runTool"), args);
    }
    QString identifier(const QString &name)
    {
        return ttDescribe(context->lookupIdentifier(types(), name));
    }
    // The expected text with "<root>" standing for the temporary root.
    QString expand(const char *text) const
    {
        // Every occurrence of "<root>" is replaced, so expectations that name the root twice are
        // covered.
        return QString::fromUtf8(text).replace(QStringLiteral("<root>"), root);
    }

    // The temporary directory is declared first, so it is destroyed last, after the context and
    // the path utilities that refer into it.
    QTemporaryDir dir;
    QString root;
    KvExprEval evaluator;
    // The scope holds the evaluator as the current instance for the whole test.
    KvExprEval::ScopedInstance scope;
    std::unique_ptr<content::KvExplicitLocationPathUtils> paths;
    KvToolkitServices services;
    // The context is declared last, so it is destroyed first, while the services and path
    // utilities it points to still exist.
    std::unique_ptr<KvExprContextExternalTool> context;
};

// --- The "param:" lines -------------------------------------------------------

struct ToolParamLinesCase
{
    const char *label;
    QByteArray output;
    const char *expected;
};

class ToolOutputParams : public ::testing::TestWithParam<ToolParamLinesCase>
{
};

TEST_P(ToolOutputParams, ReadsOnlyWholeParamLines)
{
    // The parser is called directly, with no process and no context, so only the line rules are
    // checked here.
    EXPECT_EQ(ttParamText(impl::parseToolOutputParams(GetParam().output)),
              QString::fromUtf8(GetParam().expected));
}

// Each case traces one rule. The first value of a name wins. A line must start with "param:"
// exactly, with no leading blanks. The name runs to the last '=', so "a=b=c" gives name "a=b" with
// value "c". A blank makes the name invalid. Trailing blanks stay in the value. An empty value is
// kept, but an empty name is dropped. A "\r" before "\n" is removed, and a final line without a
// newline is still read.
INSTANTIATE_TEST_SUITE_P(
    Lines, ToolOutputParams,
    ::testing::Values(
        ToolParamLinesCase { "first_value_wins", "param:speed=100\nparam:speed=200\n",
                             "speed=100" },
        ToolParamLinesCase { "blank_before", " param:speed=1\n\tparam:x=2\n", "" },
        ToolParamLinesCase { "name_is_longest_run", "param:a=b=c\n", "a=b=c" },
        ToolParamLinesCase { "blank_in_name", "param:a b=c\n", "" },
        ToolParamLinesCase { "blanks_in_value", "param:out=/gen dir/a.c \n", "out=/gen dir/a.c " },
        ToolParamLinesCase { "empty_value_and_no_name", "param:e=\nparam:=v\n", "e=" },
        ToolParamLinesCase { "crlf_and_last_line_open", "param:x=1\r\nnoise\nparam:y=2",
                             "x=1|y=2" },
        ToolParamLinesCase { "prefix_is_case_sensitive", "Param:x=1\nparams:y=2\n", "" },
        ToolParamLinesCase { "nothing", "", "" }),
    [](const ::testing::TestParamInfo<ToolParamLinesCase> &info) { return info.param.label; });

// --- runTool ------------------------------------------------------------------

TEST_F(ExternalToolFixture, PrintedValuesAreIdentifiersOfLaterExpressions)
{
    // The output repeats the parser cases end to end: duplicates, a leading blank, '=' in a name,
    // and a blank in a name.
    localScript(QStringLiteral("params.sh"),
                "echo 'param:speed=100'\n"
                "echo 'param:speed=200'\n"
                "echo ' param:blank=1'\n"
                "echo 'param:a=b=c'\n"
                "echo 'param:a b=c'\n"
                "echo 'param:width=8'\n");
    KvExprContextMath math;
    // The context comes first in the chain, so the tool's printed values are found by name and the
    // math context handles the rest of the expression.
    KvExprContextChain chain { context.get(), &math };
    EXPECT_EQ(ttDescribe(evaluator.evaluate(chain, QStringLiteral("runTool(\"params.sh\")"))),
              QStringLiteral("int64 0"));
    // Values always arrive as strings, and speed keeps its first printed value, 100.
    EXPECT_EQ(ttDescribe(evaluator.evaluate(chain, QStringLiteral("speed"))),
              QStringLiteral("string 100"));
    // width holds the string "8", yet "width * 2" yields int64 16, so the text is taken as a
    // number when the expression evaluates.
    EXPECT_EQ(ttDescribe(evaluator.evaluate(chain, QStringLiteral("width * 2"))),
              QStringLiteral("int64 16"));
    // The line "param:a=b=c" defines "a=b", not "a".
    EXPECT_EQ(identifier(QStringLiteral("a=b")), QStringLiteral("string c"));
    // Lookups are case-sensitive, and the lines rejected by the parser define nothing.
    for (const char *undefined : { "blank", "a", "a b", "Speed" })
        EXPECT_EQ(identifier(QString::fromLatin1(undefined)), QStringLiteral("none")) << undefined;
}

struct ToolExitCase
{
    const char *label;
    QByteArray body;
    const char *expected;
};

// The fixture supplies the temporary library, and WithParamInterface adds the case. This pairing
// lets TEST_P use the fixture.
class ToolExitCodes : public ExternalToolFixture, public ::testing::WithParamInterface<ToolExitCase>
{
};

// Standard output is read before the exit code is looked at: the values are
// there whatever the outcome.
TEST_P(ToolExitCodes, ExitCodeOrStandardErrorAndTheValuesEither)
{
    // Every case prints "seen" before its own body, so the last check proves the values are kept
    // whether the tool succeeds, fails or is killed.
    localScript(QStringLiteral("tool.sh"), "echo 'param:seen=yes'\n" + GetParam().body);
    EXPECT_EQ(runTool({ QStringLiteral("tool.sh") }), QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(identifier(QStringLiteral("seen")), QStringLiteral("string yes"));
}

// Standard error decides the result only when the run did not succeed. A quiet exit gives its
// code, and a quiet kill by signal gives int64 1. Non-empty standard error after a failure or kill
// turns into the error message, byte for byte with any trailing newline: echo keeps its "\n",
// printf adds none, and its octal escapes come through as UTF-8 text. On exit 0, standard error is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ToolExitCodes,
    ::testing::Values(
        ToolExitCase { "success", "exit 0\n", "int64 0" },
        ToolExitCase { "exit_2_quietly", "exit 2\n", "int64 2" },
        ToolExitCase { "exit_2_with_message", "printf 'Fehler: ung\\303\\274ltig' >&2\nexit 2\n",
                       "error Fehler: ung\xc3\xbcltig" },
        ToolExitCase { "warning_on_success", "echo 'just a warning' >&2\nexit 0\n", "int64 0" },
        ToolExitCase { "crash_quietly", "kill -KILL $$\n", "int64 1" },
        ToolExitCase { "crash_with_message", "echo 'dying' >&2\nkill -KILL $$\n",
                       "error dying\n" }),
    [](const ::testing::TestParamInfo<ToolExitCase> &info) { return info.param.label; });

TEST_F(ExternalToolFixture, SameCommandRunsOnceAndAChangedArgumentRunsAgain)
{
    // The script logs each run, echoes its first argument as "first", and defines only_a only when
    // that argument is "a". It always exits 3, so the result alone cannot show whether it ran.
    const QString tool = localScript(QStringLiteral("count.sh"),
                                     "echo run >> runs\n"
                                     "echo \"param:first=$1\"\n"
                                     "[ \"$1\" = a ] && echo 'param:only_a=yes'\n"
                                     "exit 3\n");
    EXPECT_EQ(runTool({ tool, QStringLiteral("a") }), QStringLiteral("int64 3"));
    // The identical command is answered from the remembered result, which the unchanged runs()
    // count confirms.
    EXPECT_EQ(runTool({ tool, QStringLiteral("a") }), QStringLiteral("int64 3"));
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(identifier(QStringLiteral("only_a")), QStringLiteral("string yes"));

    // A different argument makes a new command, so the tool runs again.
    EXPECT_EQ(runTool({ tool, QStringLiteral("b") }), QStringLiteral("int64 3"));
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(identifier(QStringLiteral("first")), QStringLiteral("string b"));
    // The new run's values replace the old ones entirely, so only_a from the first run is gone.
    EXPECT_EQ(identifier(QStringLiteral("only_a")), QStringLiteral("none"));
}

// A failure stays a failure when the same command is asked again, without a
// second run.
TEST_F(ExternalToolFixture, RepeatedFailingCommandGivesTheSameErrorUnrun)
{
    // The script both fails with a message and prints a value before failing.
    const QString tool = localScript(QStringLiteral("fail.sh"),
                                     "echo run >> runs\n"
                                     "echo 'param:partial=1'\n"
                                     "echo 'no licence' >&2\nexit 4\n");
    EXPECT_EQ(runTool({ tool }), QStringLiteral("error no licence\n"));
    // The remembered error comes back without a second run.
    EXPECT_EQ(runTool({ tool }), QStringLiteral("error no licence\n"));
    EXPECT_EQ(runs(), 1);
    // Values printed before the failure stay readable after the remembered error.
    EXPECT_EQ(identifier(QStringLiteral("partial")), QStringLiteral("string 1"));
}

TEST_F(ExternalToolFixture, ArgumentsAreConvertedToTextAndAnErrorStopsTheCall)
{
    const QString tool = localScript(QStringLiteral("args.sh"),
                                     "echo run >> runs\n"
                                     "echo \"param:count=$#\"\necho \"param:first=$1\"\n");
    // The number 42 arrives as the text "42". The empty string is still passed, so $# is 2.
    EXPECT_EQ(call(QStringLiteral("runTool"), { str(tool), num(42), str(QString()) }),
              QStringLiteral("int64 0"));
    EXPECT_EQ(identifier(QStringLiteral("count")), QStringLiteral("string 2"));
    EXPECT_EQ(identifier(QStringLiteral("first")), QStringLiteral("string 42"));

    // An error argument comes back unchanged as the call's result, and the tool is not started.
    EXPECT_EQ(call(QStringLiteral("runTool"),
                   { str(tool), types().makeError(QStringLiteral("bad input")) }),
              QStringLiteral("error bad input"));
    // With no arguments there is no program name, so the call fails before any lookup.
    EXPECT_EQ(call(QStringLiteral("runTool")),
              QStringLiteral("error runTool: Expected at least 1 argument"));
    // One run in total shows that neither failed call started the script.
    EXPECT_EQ(runs(), 1);
}

// Texts that a shell would run reach the tool as they are, and nothing
// creates the files they name.
TEST_F(ExternalToolFixture, ShellTextArrivesVerbatimAndRunsNothing)
{
    // The script prints each argument as argN, numbering from 1, so every argument can be compared
    // exactly as received.
    const QString tool = localScript(QStringLiteral("echo.sh"),
                                     "i=0\nfor a in \"$@\"; do i=$((i+1)); "
                                     "printf 'param:arg%s=%s\\n' \"$i\" \"$a\"; done\n");
    const QStringList hostile { QStringLiteral("; touch x1"), QStringLiteral("$(touch x2)"),
                                QStringLiteral("`touch x3`"), QStringLiteral("a && touch x4") };
    // Each hostile text is passed as one argument and returned verbatim, with no shell to read it
    // as a command.
    EXPECT_EQ(runTool(QStringList { tool } + hostile), QStringLiteral("int64 0"));
    for (int i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(identifier(QStringLiteral("arg%1").arg(i + 1)),
                  QStringLiteral("string ") + hostile[i]);

    // The whole text is taken as the program's name, so nothing named "echo.sh; touch x5" is found
    // to start.
    EXPECT_EQ(runTool({ tool + QStringLiteral("; touch x5") }),
              QStringLiteral("error runTool: echo.sh; touch x5 could not be started: "
                             "No such file or directory"));
    // A bare "sh" is looked up in the template's directory, not on the search path, so it is not
    // found. Naming /bin/sh instead is refused, as a later test shows.
    EXPECT_EQ(runTool({ QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("touch x6") }),
              QStringLiteral("error runTool: sh could not be started: No such file or directory"));

    // The whole temporary root is scanned, and no fixture file starts with 'x', so any such file
    // would have come from a command that ran.
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString name = QFileInfo(files.next()).fileName();
        EXPECT_FALSE(name.startsWith(QLatin1Char('x'))) << name.toStdString();
    }
    // x6 would be made in the test process's current directory, so that is checked separately.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().absoluteFilePath(QStringLiteral("x6"))));
}

struct ToolProgramPlaceCase
{
    const char *label;
    const char *scriptAt; // where the script is written, under the root
    const char *program; // how runTool names it ("<root>" expanded)
    const char *expected; // "<root>" expanded
};

class ToolProgramPlaces : public ExternalToolFixture,
                          public ::testing::WithParamInterface<ToolProgramPlaceCase>
{
};

TEST_P(ToolProgramPlaces, OnlyProgramsOfTheLibraryOrTheTemplateRun)
{
    // The script marks itself by writing "$0.ran". The marker lands beside it whether $0 is
    // absolute or relative to the template's working directory.
    script(QString::fromUtf8(GetParam().scriptAt), "echo ran > \"$0.ran\"\n");
    const QString program = expand(GetParam().program);
    EXPECT_EQ(runTool({ program }), expand(GetParam().expected));
    // A run is expected exactly when the result is a clean exit 0. Every refusal must leave no
    // marker.
    const bool mayRun = QString::fromUtf8(GetParam().expected) == QLatin1String("int64 0");
    EXPECT_EQ(QFileInfo::exists(path(QString::fromUtf8(GetParam().scriptAt)) + ".ran"), mayRun);
}

// Relative names resolve from the template's directory. "../../bin/lib.sh" climbs timer and
// templates to reach kit-1.0/bin inside the libraries. "../../../../design" climbs four levels to
// the root and so leaves it. A path that starts with the tools root but goes back out through ".."
// is judged after the ".." is resolved. Refusal messages repeat the name as given.
INSTANTIATE_TEST_SUITE_P(
    Places, ToolProgramPlaces,
    ::testing::Values(
        ToolProgramPlaceCase { "template_dir_by_name", "libraries/kit-1.0/templates/timer/t.sh",
                               "t.sh", "int64 0" },
        ToolProgramPlaceCase { "tools_root_absolute", "tools/gen-1.0/bin/gen",
                               "<root>/tools/gen-1.0/bin/gen", "int64 0" },
        ToolProgramPlaceCase { "libraries_root_relative", "libraries/kit-1.0/bin/lib.sh",
                               "../../bin/lib.sh", "int64 0" },
        ToolProgramPlaceCase { "outside_absolute", "design/evil.sh", "<root>/design/evil.sh",
                               "error runTool: <root>/design/evil.sh is not inside the tools, "
                               "libraries or template directory and was not started" },
        ToolProgramPlaceCase { "outside_by_dotdot", "design/evil.sh", "../../../../design/evil.sh",
                               "error runTool: ../../../../design/evil.sh is not inside the tools, "
                               "libraries or template directory and was not started" },
        ToolProgramPlaceCase { "through_the_tools_root", "design/evil.sh",
                               "<root>/tools/../design/evil.sh",
                               "error runTool: <root>/tools/../design/evil.sh is not inside the "
                               "tools, libraries or template directory and was not started" }),
    [](const ::testing::TestParamInfo<ToolProgramPlaceCase> &info) { return info.param.label; });

TEST_F(ExternalToolFixture, SystemProgramsAndLinksOutOfTheLibraryAreRefused)
{
    const QString outside = script(QStringLiteral("design/evil.sh"), "echo ran > \"$0.ran\"\n");
    // The link lies inside the template's directory but points outside, and its target is what
    // decides, so it is refused.
    ASSERT_TRUE(QFile::link(outside, templateDir() + QStringLiteral("/link.sh")));
    EXPECT_EQ(runTool({ QStringLiteral("link.sh") }),
              QStringLiteral("error runTool: link.sh is not inside the tools, libraries or "
                             "template directory and was not started"));
    // A system program outside the three roots is refused before any start.
    EXPECT_EQ(runTool({ QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("true") }),
              QStringLiteral("error runTool: /bin/sh is not inside the tools, libraries or "
                             "template directory and was not started"));
    // Neither refused call reached the script behind the link.
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral(".ran")));
}

TEST_F(ExternalToolFixture, ToolThatCannotStartIsAnError)
{
    // The file is written without the execute bit. The operating system's reason may vary, so only
    // the prefix of the message is checked.
    ASSERT_TRUE(kvtest::writeAll(templateDir() + QStringLiteral("/plain.sh"), "echo hi\n"));
    const QString result = runTool({ QStringLiteral("plain.sh") });
    EXPECT_TRUE(result.startsWith(QStringLiteral("error runTool: plain.sh could not be started: ")))
        << result.toStdString();
    // A missing program inside the template's directory is not refused as outside. It simply fails
    // to start.
    EXPECT_EQ(runTool({ QStringLiteral("missing.sh") }),
              QStringLiteral("error runTool: missing.sh could not be started: "
                             "No such file or directory"));
}

TEST_F(ExternalToolFixture, ToolOverTheTimeLimitIsStoppedAndFails)
{
    // exec makes sleep take over the script's process, so the pid written to the file is the
    // process that must be stopped.
    const QString tool = localScript(QStringLiteral("sleeper.sh"),
                                     "echo $$ > pid\necho 'param:early=1'\nexec sleep 30\n");
    // A limit of 300 ms against a 30 s sleep means only the limit can end this run.
    context->setToolTimeLimit(300);
    QElapsedTimer timer;
    timer.start();
    const QString expected =
        QStringLiteral("error runTool: sleeper.sh did not finish within 300 ms and was stopped");
    EXPECT_EQ(runTool({ tool }), expected);
    // Well under the 30 s the sleep asks for, so the run was stopped rather than waited out.
    EXPECT_LT(timer.elapsed(), 10000);

    const pid_t pid = kvtest::readAll(templateDir() + QStringLiteral("/pid")).trimmed().toInt();
    ASSERT_GT(pid, 0);
    const int alive = ::kill(pid, 0);
    // errno is saved at once, before any other call can change it.
    const int reason = errno;
    EXPECT_EQ(alive, -1);
    // kill with signal 0 sends nothing and only checks. ESRCH means no such process exists, so it
    // was neither left running nor left unreaped.
    EXPECT_EQ(reason, ESRCH);
    // Values of a run that was cut off are not taken.
    EXPECT_EQ(identifier(QStringLiteral("early")), QStringLiteral("none"));

    timer.restart();
    EXPECT_EQ(runTool({ tool }), expected);
    // The repeated command returns the remembered timeout error in less than the limit itself, so
    // it could not have waited for the tool again.
    EXPECT_LT(timer.elapsed(), 300);
}

// What the tool started goes with it: at the time limit, and when its
// process object ends while it still runs.
TEST_F(ExternalToolFixture, ProcessesTheToolStartedEndAtTheTimeLimit)
{
    // The pid goes to a temporary file that is then renamed, so a reader never sees a half-written
    // pid. wait keeps the script alive as long as the background sleep.
    const QString tool = localScript(QStringLiteral("spawner.sh"),
                                     "sleep 1000 &\necho $! > sleeper.tmp && mv sleeper.tmp "
                                     "sleeper.pid\nwait\n");
    context->setToolTimeLimit(500);
    EXPECT_EQ(runTool({ tool }),
              QStringLiteral("error runTool: spawner.sh did not finish within 500 ms and was "
                             "stopped"));
    // This is the background sleep's pid, a process the tool started rather than the tool itself.
    const qint64 sleeper = kvtest::awaitPidFile(templateDir() + QStringLiteral("/sleeper.pid"));
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(kvtest::processEnds(sleeper));

    // The old pid file is removed so that the next read can only return the second run's sleeper.
    QFile::remove(templateDir() + QStringLiteral("/sleeper.pid"));
    qint64 second = 0;
    {
        KvToolProcess process;
        process.setWorkingDirectory(templateDir());
        // KvToolProcess is used directly here, starting /bin/sh with no place checks, to test only
        // what its end does to the processes below it.
        process.start(QStringLiteral("/bin/sh"), { tool });
        ASSERT_TRUE(process.waitForStarted());
        second = kvtest::awaitPidFile(templateDir() + QStringLiteral("/sleeper.pid"));
        ASSERT_GT(second, 0);
        // Inside the block the sleeper must still be running, so its end below is caused by the
        // process object going away.
        EXPECT_FALSE(kvtest::processEnds(second, 0));
    }
    // The KvToolProcess was destroyed at the block's end while the script still ran, and the
    // sleeper it started is expected to end with it.
    EXPECT_TRUE(kvtest::processEnds(second));
}

// What a tool writes past the cap is read and dropped: the run still ends,
// the buffers stay near the cap, and a value printed late is not seen.
TEST_F(ExternalToolFixture, OutputPastTheCapIsDropped)
{
    // The script lies under the tools root, so runTool accepts its absolute path. It writes about
    // 2,000,000 bytes to each stream and prints "late" only after that flood.
    const QString tool = script(QStringLiteral("tools/chatty-1.0/chatty.sh"),
                                "echo 'param:early=1'\n"
                                "head -c 2000000 /dev/zero | tr '\\0' a\n"
                                "head -c 2000000 /dev/zero | tr '\\0' b >&2\n"
                                "echo\necho 'param:late=1'\n");
    impl::KvExternalToolProcess process(templateDir(), tool, {});
    // The run finishes with exit 0, so output past the cap is still drained instead of blocking
    // the tool.
    EXPECT_EQ(process.run(), 0);
    EXPECT_EQ(process.outcome(), impl::KvExternalToolProcess::FINISHED);
    for (const QByteArray *buffer : { &process.standardOutput(), &process.standardError() }) {
        EXPECT_GE(buffer->size(), impl::KvExternalToolProcess::outputLimit);
        // Each buffer reaches the cap but stays within 1 MiB of it, so both streams are cut near
        // the cap.
        EXPECT_LT(buffer->size(), impl::KvExternalToolProcess::outputLimit + 1024 * 1024);
    }
    // Data up to the cap is kept in order: the early value and the first 'a's.
    EXPECT_TRUE(process.standardOutput().startsWith("param:early=1\naaa"));

    // Through runTool, the large standard error does not matter on exit 0. The value written after
    // the cap was cut off is never parsed.
    EXPECT_EQ(runTool({ tool }), QStringLiteral("int64 0"));
    EXPECT_EQ(identifier(QStringLiteral("early")), QStringLiteral("string 1"));
    EXPECT_EQ(identifier(QStringLiteral("late")), QStringLiteral("none"));
}

// --- Paths --------------------------------------------------------------------

struct ToolJavaHomeCase
{
    const char *label;
    std::vector<const char *> files; // under tools/; a trailing "/" makes a directory
    const char *expected;
};

// The fixture gives each layout an empty tools root, and the case lists what to create in it.
class ToolJavaHome : public ExternalToolFixture,
                     public ::testing::WithParamInterface<ToolJavaHomeCase>
{
};

TEST_P(ToolJavaHome, NewestRuntimeWithAJavaProgram)
{
    for (const char *file : GetParam().files) {
        const QString relative = QStringLiteral("tools/") + QString::fromUtf8(file);
        // A trailing '/' marks a directory. Anything else is made as an empty file with its
        // parents.
        if (relative.endsWith(QLatin1Char('/')))
            makeDir(relative);
        else
            makeFile(relative);
    }
    EXPECT_EQ(call(QStringLiteral("kv_java_home")), expand(GetParam().expected));
}

// Only names matching "jre" count, so a jdk does not. Versions compare by number in each part, so
// 1.10 beats 1.9.9 and 1.2, where a text comparison would pick 1.9.9. The bin directory must exist
// as a directory, and it must hold "java" or "java.exe"; "javaw" is not enough.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ToolJavaHome,
    ::testing::Values(
        ToolJavaHomeCase {
            "java_exe_only", { "jre-1.2/bin/java.exe" }, "string <root>/tools/jre-1.2" },
        ToolJavaHomeCase { "java", { "jre-1.2/bin/java" }, "string <root>/tools/jre-1.2" },
        ToolJavaHomeCase { "newest",
                           { "jre-1.2/bin/java", "jre-1.10/bin/java", "jre-1.9.9/bin/java" },
                           "string <root>/tools/jre-1.10" },
        ToolJavaHomeCase { "none",
                           { "jdk-1.0/bin/java" },
                           "error kv_java_home: Did not find any content matching 'jre' under "
                           "'<root>/tools'" },
        ToolJavaHomeCase { "no_bin",
                           { "jre-1.2/lib/" },
                           "error kv_java_home: <root>/tools/jre-1.2/bin does not exist" },
        ToolJavaHomeCase { "bin_is_a_file",
                           { "jre-1.2/bin" },
                           "error kv_java_home: <root>/tools/jre-1.2/bin does not exist" },
        ToolJavaHomeCase { "no_java",
                           { "jre-1.2/bin/javaw" },
                           "error kv_java_home: Java executable not found in "
                           "<root>/tools/jre-1.2/bin." }),
    [](const ::testing::TestParamInfo<ToolJavaHomeCase> &info) { return info.param.label; });

TEST_F(ExternalToolFixture, PathFunctions)
{
    // Two zuv versions let the newest be picked. tool-1.0 sits next to t.ol-2.0 and tXol-3.0, so a
    // name read as a pattern would match where plain text does not.
    for (const char *sub : { "libraries/zuv-1.0/", "libraries/zuv-2.1/", "tools/gen-1.0/",
                             "tools/t.ol-2.0/", "tools/tXol-3.0/", "tools/tool-1.0/" })
        makeDir(QString::fromUtf8(sub));
    // Only fileExists needs the design file on disk. The other functions just report paths.
    makeFile(QStringLiteral("design/board.orvo"));

    // The "missing" lookup error carries no function prefix, while bad names and argument counts
    // do. kv_libs_file names devicesupport.xml whether or not it exists, and error arguments pass
    // through unchanged.
    struct
    {
        const char *function;
        std::vector<KvExprItem> args;
        const char *expected;
    } const calls[] = {
        { "kv_design_path", {}, "string <root>/design" },
        { "kv_design_file", {}, "string <root>/design/board.orvo" },
        { "kv_codegen_path", {}, "string <root>/design/GeneratedSource" },
        { "kv_libs_file", {}, "string <root>/libraries/devicesupport.xml" },
        { "kv_libs_path", {}, "string <root>/libraries" },
        { "kv_libs_path", { str("zuv") }, "string <root>/libraries/zuv-2.1" },
        { "kv_libs_path", { str("kit") }, "string <root>/libraries/kit-1.0" },
        { "kv_tools_path", { str("gen") }, "string <root>/tools/gen-1.0" },
        { "kv_tools_path",
          { str("missing") },
          "error Did not find any content matching 'missing' under '<root>/tools'" },
        // The name is matched as text, not as a pattern.
        { "kv_tools_path", { str("t.ol") }, "string <root>/tools/t.ol-2.0" },
        { "kv_tools_path",
          { str("to+l") },
          "error Did not find any content matching 'to+l' under '<root>/tools'" },
        { "kv_tools_path",
          { str(".*") },
          "error Did not find any content matching '.*' under '<root>/tools'" },
        // Names that could leave the root are not looked up.
        { "kv_tools_path",
          { str("../libraries/zuv") },
          "error kv_tools_path: Invalid content name '../libraries/zuv'" },
        { "kv_tools_path",
          { str("gen/../../design") },
          "error kv_tools_path: Invalid content name 'gen/../../design'" },
        { "kv_tools_path", { str("..") }, "error kv_tools_path: Invalid content name '..'" },
        { "kv_libs_path",
          { str("..\\tools") },
          "error kv_libs_path: Invalid content name '..\\tools'" },
        { "kv_libs_path", { str("/etc") }, "error kv_libs_path: Invalid content name '/etc'" },
        { "kv_tools_path", { types().makeError(QStringLiteral("upstream")) }, "error upstream" },
        { "fileExists", { str("<root>/design/board.orvo") }, "bool true" },
        { "fileExists", { str("<root>/tools") }, "bool true" },
        { "fileExists", { str("<root>/design/none.orvo") }, "bool false" },
        { "fileExists", { str("") }, "bool false" },
        { "fileExists", { types().makeError(QStringLiteral("upstream")) }, "error upstream" },
        { "noSuchFunction", {}, "none" },
    };
    for (const auto &c : calls) {
        SCOPED_TRACE(c.function);
        std::vector<KvExprItem> args;
        for (const KvExprItem &arg : c.args)
            args.push_back(arg.kind() == STRING
                               ? str(expand(arg.value().toString().toUtf8().constData()))
                               : arg);
        EXPECT_EQ(call(QString::fromUtf8(c.function), args), expand(c.expected));
    }
}

TEST_F(ExternalToolFixture, FileExistsTakesANumberAsARelativePath)
{
    // The file is named "42" so that the number argument, turned into text, matches it as a
    // relative name.
    makeFile(QStringLiteral("design/42"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("design"))));
    const QString found = call(QStringLiteral("fileExists"), { num(42) });
    const QString missing = call(QStringLiteral("fileExists"), { num(43) });
    // The old current directory is restored before the checks, so no EXPECT runs while the process
    // sits in the design directory.
    QDir::setCurrent(before);
    EXPECT_EQ(found, QStringLiteral("bool true"));
    EXPECT_EQ(missing, QStringLiteral("bool false"));
}

TEST_F(ExternalToolFixture, ArgumentCountMessages)
{
    const std::vector<KvExprItem> none;
    // The table below holds references to these vectors, which live until the loop ends.
    const std::vector<KvExprItem> one { str("x") };
    const std::vector<KvExprItem> two { str("x"), str("y") };
    struct
    {
        const char *function;
        const std::vector<KvExprItem> &args;
        const char *expected;
    } const calls[] = {
        { "kv_java_home", one, "error kv_java_home: Expected 0 arguments but got 1" },
        { "kv_design_path", one, "error kv_design_path: Expected 0 arguments but got 1" },
        { "kv_design_file", two, "error kv_design_file: Expected 0 arguments but got 2" },
        { "kv_codegen_path", one, "error kv_codegen_path: Expected 0 arguments but got 1" },
        { "fileExists", none, "error fileExists: Expected 1 argument but got 0" },
        { "fileExists", two, "error fileExists: Expected 1 argument but got 2" },
        { "kv_tools_path", none, "error kv_tools_path: Expected 1 argument but got 0" },
        { "kv_tools_path", two, "error kv_tools_path: Expected 1 argument but got 2" },
        { "kv_libs_path", two, "error kv_libs_path: Expected 0 or 1 arguments but got 2" },
    };
    for (const auto &c : calls)
        EXPECT_EQ(call(QString::fromUtf8(c.function), c.args), QString::fromUtf8(c.expected));
    // Unlike the functions above, kv_libs_file with an extra argument throws a KvExprException
    // instead of returning an error item.
    EXPECT_THROW(context->callFunction(types(), QStringLiteral("kv_libs_file"), one),
                 KvExprException);
}

TEST_F(ExternalToolFixture, WithoutALibraryOnlyTheTemplateDirectoryServes)
{
    // With no services there is no library, no tools root and no generated-source directory. Only
    // the design file and the template's directory are left.
    KvExprContextExternalTool bare(QFileInfo(path(QStringLiteral("design/board.orvo"))),
                                   QDir(templateDir()), nullptr);
    localScript(QStringLiteral("ok.sh"), "exit 5\n");
    // runTool still starts programs from the template's directory and returns their exit code.
    EXPECT_EQ(ttDescribe(bare.callFunction(types(), QStringLiteral("runTool"), { str("ok.sh") })),
              QStringLiteral("int64 5"));
    // Each library function reports the missing library with its own name in front.
    for (const char *function : { "kv_java_home", "kv_libs_path", "kv_libs_file" })
        EXPECT_EQ(ttDescribe(bare.callFunction(types(), QString::fromUtf8(function), {})),
                  QStringLiteral("error %1: No device-support library is open")
                      .arg(QString::fromUtf8(function)));
    // kv_codegen_path has its own message, since it depends on the generated-source directory, not
    // the library.
    EXPECT_EQ(ttDescribe(bare.callFunction(types(), QStringLiteral("kv_codegen_path"), {})),
              QStringLiteral("error kv_codegen_path: No generated-source directory is set"));
}

} // namespace
