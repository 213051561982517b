/*
 * Provides the tool functions that a personality's expressions may call, and answers identifiers
 * with values parsed from the last tool's output. callFunction maps the name to a case and checks
 * the argument count. It then converts the one text argument where there is one and requires the
 * path utilities for the library-based cases. Finally it dispatches to runTool, javaHome,
 * contentPath or a direct path result. runTool resolves the program through resolveProgram and
 * checkToolProgram, then runs it with a time limit. It keeps the command, its error or exit code
 * and the printed values, so the same command asked again returns the kept outcome without
 * starting the tool.
 */
#include "KvExprContextExternalTool.h"

#include "KvExternalToolProcess.h"
#include "KvToolOutput.h"
#include "KvToolkitServices.h"

#include "config_toolkit/devicedb/IKvLocalPathUtils.h"
#include "config_toolkit/expressions/KvExprOperators.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>
#include <QDebug>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

// Messages of info level and above are enabled by default for this category.
Q_LOGGING_CATEGORY(kvExternalToolLog, "orvo.config_hw.eval.tools", QtInfoMsg)

using expressions::KvExprItem;
using expressions::KvExprTypeMgr;

namespace {

QString trToolContext(const char *text)
{
    return QCoreApplication::translate("KvExprContextExternalTool", text);
}

// These values only select cases in callFunction's switches; a name missing from toolFunctionCases
// is not handled here at all.
enum ToolFunction {
    RUN_TOOL = 0,
    JAVA_HOME = 1,
    DESIGN_PATH = 2,
    DESIGN_FILE = 3,
    FILE_EXISTS = 4,
    TOOLS_PATH = 5,
    LIBS_PATH = 6,
    CODEGEN_PATH = 7,
    LIBS_FILE = 8,
};

// Built once per process; names match exactly and are case-sensitive.
const QHash<QString, int> &toolFunctionCases()
{
    static const QHash<QString, int> cases {
        { QStringLiteral("runTool"), RUN_TOOL },
        { QStringLiteral("kv_java_home"), JAVA_HOME },
        { QStringLiteral("kv_design_path"), DESIGN_PATH },
        { QStringLiteral("kv_design_file"), DESIGN_FILE },
        { QStringLiteral("fileExists"), FILE_EXISTS },
        { QStringLiteral("kv_tools_path"), TOOLS_PATH },
        { QStringLiteral("kv_libs_path"), LIBS_PATH },
        { QStringLiteral("kv_codegen_path"), CODEGEN_PATH },
        { QStringLiteral("kv_libs_file"), LIBS_FILE },
    };
    return cases;
}

KvExprItem toolString(const KvExprTypeMgr &typeMgr, const QString &text)
{
    return KvExprItem(typeMgr.stringType(), QVariant(text), KvExprItem::Unchecked());
}

// Count mistakes come back as error items, e.g. kv_design_path(1) gives "kv_design_path: Expected
// 0 arguments but got 1".
KvExprItem toolCountError(const KvExprTypeMgr &typeMgr, const char *message, const QString &name,
                          std::size_t count)
{
    return typeMgr.makeError(trToolContext(message).arg(name, QString::number(count)));
}

// The canonical form of a directory that a tool may come from; empty when it
// does not exist.
QString canonicalToolRoot(const QDir &dir)
{
    // Made absolute first, so a relative directory is resolved against the current directory
    // before it is canonicalised.
    return QFileInfo(dir.absolutePath()).canonicalFilePath();
}

} // namespace

KvToolProgramCheck checkToolProgram(const QString &program,
                                    const std::optional<QDir> &templateDirectory,
                                    const content::IKvLocalPathUtils *pathUtils, QString &canonical)
{
    // A relative name with no template directory leaves the path empty and ends as Missing.
    QString path;
    if (QDir::isAbsolutePath(program))
        path = program;
    else if (templateDirectory)
        path = templateDirectory->absoluteFilePath(program);
    // cleanPath only folds "." and ".." textually; links are resolved by the canonical path taken
    // below.
    const QFileInfo info(QDir::cleanPath(path));
    // A directory is Missing too: only an existing regular file can be started.
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return KvToolProgramCheck::Missing;
    // Canonical form, so a link inside a root that points outside is judged by where it leads.
    const QString file = info.canonicalFilePath();
    QList<QDir> roots;
    if (templateDirectory)
        roots << *templateDirectory;
    if (pathUtils)
        roots << pathUtils->toolsDir() << pathUtils->librariesDir();
    // Roots are tried in order (template directory, tools, libraries); the first that contains the
    // file wins.
    for (const QDir &root : qAsConst(roots)) {
        const QString rootPath = canonicalToolRoot(root);
        // A root that does not exist has an empty canonical path and is skipped. The added "/"
        // keeps "/x/tools2/p" from matching root "/x/tools", and the root itself never matches.
        if (!rootPath.isEmpty() && file.startsWith(rootPath + QLatin1Char('/'))) {
            canonical = file;
            return KvToolProgramCheck::Allowed;
        }
    }
    return KvToolProgramCheck::Outside;
}

KvExprContextExternalTool::KvExprContextExternalTool(const QFileInfo &designFile,
                                                     const QDir &toolDirectory,
                                                     KvToolkitServices *services)
    : m_designFile(designFile), m_toolDirectory(toolDirectory), m_services(services),
      m_toolTimeLimitMs(impl::KvExternalToolProcess::defaultTimeLimitMs)
{ }

KvExprContextExternalTool::~KvExprContextExternalTool() = default;

std::optional<KvExprItem> KvExprContextExternalTool::lookupIdentifier(const KvExprTypeMgr &,
                                                                      const QString &name)
{
    // Only values printed by the most recent run are found; a different command clears them before
    // it starts.
    const auto found = m_identifiers.constFind(name);
    if (found == m_identifiers.constEnd())
        return std::nullopt;
    return found.value();
}

std::optional<KvExprItem>
KvExprContextExternalTool::callFunction(const KvExprTypeMgr &typeMgr, const QString &name,
                                        const std::vector<KvExprItem> &args)
{
    // An unknown name returns no value, so the caller can look elsewhere.
    const auto found = toolFunctionCases().constFind(name);
    if (found == toolFunctionCases().constEnd())
        return std::nullopt;
    const int function = found.value();

    // runTool has no case here; it checks its own argument count.
    switch (function) {
    case JAVA_HOME:
    case DESIGN_PATH:
    case DESIGN_FILE:
    case CODEGEN_PATH:
        if (!args.empty())
            return toolCountError(typeMgr, "%1: Expected 0 arguments but got %2", name,
                                  args.size());
        break;
    case FILE_EXISTS:
    case TOOLS_PATH:
        if (args.size() != 1)
            return toolCountError(typeMgr, "%1: Expected 1 argument but got %2", name, args.size());
        break;
    case LIBS_PATH:
        if (args.size() > 1)
            return toolCountError(typeMgr, "%1: Expected 0 or 1 arguments but got %2", name,
                                  args.size());
        break;
    case LIBS_FILE:
        // Unlike the others, a wrong count here throws.
        expressions::convertArguments(name, args, {});
        break;
    default:
        break;
    }

    // The one text argument, when the function takes one.
    QString text;
    // LIBS_PATH without an argument leaves text empty and answers with the libraries root itself.
    if (function == FILE_EXISTS || function == TOOLS_PATH
        || (function == LIBS_PATH && args.size() == 1)) {
        const KvExprItem converted = args[0].asString();
        if (converted.isError())
            return converted;
        text = converted.value().toString();
    }

    // Checked after the count and conversion, so those errors are reported before a missing
    // library is.
    const bool needsLibrary = function == JAVA_HOME || function == TOOLS_PATH
        || function == LIBS_PATH || function == LIBS_FILE;
    // The following cases dereference m_services->pathUtils, so they are refused here when it is
    // absent.
    if (needsLibrary && (!m_services || !m_services->pathUtils))
        return typeMgr.makeError(trToolContext("%1: No device-support library is open").arg(name));

    switch (function) {
    case RUN_TOOL:
        return runTool(typeMgr, args);
    case JAVA_HOME:
        return javaHome(typeMgr, name);
    case DESIGN_PATH:
        return toolString(typeMgr, m_designFile.absolutePath());
    case DESIGN_FILE:
        return toolString(typeMgr, m_designFile.absoluteFilePath());
    case FILE_EXISTS:
        // Also true for a directory; a relative path is taken from the process's current
        // directory.
        return KvExprItem(typeMgr.boolType(), QFileInfo::exists(text), KvExprItem::Unchecked());
    case TOOLS_PATH:
        return contentPath(typeMgr, name, text, true);
    case LIBS_PATH:
        if (args.empty())
            return toolString(typeMgr, m_services->pathUtils->librariesDir().path());
        return contentPath(typeMgr, name, text, false);
    case CODEGEN_PATH:
        // Needs the services only, not the path utilities, so it has its own check.
        if (!m_services)
            return typeMgr.makeError(
                trToolContext("%1: No generated-source directory is set").arg(name));
        return toolString(typeMgr, m_services->generatedSourceDir.absolutePath());
    case LIBS_FILE:
        // The file name is fixed and its existence is not checked.
        return toolString(typeMgr,
                          m_services->pathUtils->librariesDir().absoluteFilePath(
                              QStringLiteral("devicesupport.xml")));
    default:
        return std::nullopt;
    }
}

KvExprItem KvExprContextExternalTool::javaHome(const KvExprTypeMgr &typeMgr, const QString &name)
{
    // The Java runtime is looked up as the tool named "jre". Each check below reports the first
    // missing piece: the directory, then its bin, then java or java.exe in bin.
    const KvResultOrError<QDir> found = m_services->pathUtils->findTool(QStringLiteral("jre"));
    if (!found.hasValue())
        return typeMgr.makeError(trToolContext("%1: %2").arg(name, found.error().message()));
    const QDir home = found.value();
    if (!home.exists())
        return typeMgr.makeError(
            trToolContext("%1: %2 does not exist").arg(name, home.absolutePath()));
    const QString bin = home.absoluteFilePath(QStringLiteral("bin"));
    if (!QFileInfo(bin).isDir())
        return typeMgr.makeError(trToolContext("%1: %2 does not exist").arg(name, bin));
    const QDir binDir(bin);
    if (!binDir.exists(QStringLiteral("java")) && !binDir.exists(QStringLiteral("java.exe")))
        return typeMgr.makeError(
            trToolContext("%1: Java executable not found in %2.").arg(name, bin));
    return toolString(typeMgr, home.path());
}

KvExprItem KvExprContextExternalTool::contentPath(const KvExprTypeMgr &typeMgr, const QString &name,
                                                  const QString &contentName, bool tool)
{
    // The name is a directory name under a root, never a path: anything that
    // could leave the root is refused before the lookup.
    if (contentName.contains(QLatin1Char('/')) || contentName.contains(QLatin1Char('\\'))
        || contentName.contains(QLatin1String("..")))
        return typeMgr.makeError(
            trToolContext("%1: Invalid content name '%2'").arg(name, contentName));
    // Dereferenced without a check, because callFunction already refused TOOLS_PATH and LIBS_PATH
    // when pathUtils is absent.
    content::IKvLocalPathUtils &paths = *m_services->pathUtils;
    const KvResultOrError<QDir> found =
        tool ? paths.findTool(contentName) : paths.findLibrary(contentName);
    // The lookup's own message becomes the error, without the function name in front.
    if (!found.hasValue())
        return typeMgr.makeError(found.error().message());
    return toolString(typeMgr, found.value().path());
}

std::optional<QString> KvExprContextExternalTool::resolveProgram(const QString &program,
                                                                 QString &failure) const
{
    QString canonical;
    // Without services, the template's tool directory is the only allowed root.
    switch (checkToolProgram(program, m_toolDirectory, m_services ? m_services->pathUtils : nullptr,
                             canonical)) {
    case KvToolProgramCheck::Allowed:
        return canonical;
    // A missing program is reported in the same words as one that failed to start.
    case KvToolProgramCheck::Missing:
        failure = trToolContext("runTool: %1 could not be started: %2")
                      .arg(program, trToolContext("No such file or directory"));
        break;
    case KvToolProgramCheck::Outside:
        failure = trToolContext("runTool: %1 is not inside the tools, libraries or template "
                                "directory and was not started")
                      .arg(program);
        break;
    }
    return std::nullopt;
}

KvExprItem KvExprContextExternalTool::runTool(const KvExprTypeMgr &typeMgr,
                                              const std::vector<KvExprItem> &args)
{
    // callFunction does no count check for runTool, so an empty call is refused here.
    if (args.empty())
        return typeMgr.makeError(trToolContext("runTool: Expected at least 1 argument"));
    QStringList command;
    command.reserve(int(args.size()));
    // Every argument, the program included, must convert to text. The first failure is returned
    // before anything is recorded, so it is not cached.
    for (const KvExprItem &arg : args) {
        const KvExprItem text = arg.asString();
        if (text.isError())
            return text;
        command << text.value().toString();
    }

    // The same command again: its outcome stands, failure included.
    if (command == m_lastCommand) {
        if (m_lastError)
            return typeMgr.makeError(*m_lastError);
        // Reached only when this command's run last ended at the success return below, which set
        // m_lastExitCode; every failing path sets m_lastError.
        return KvExprItem(typeMgr.int64Type(), qint64(m_lastExitCode), KvExprItem::Unchecked());
    }

    // Recorded before resolving, so even a program that cannot be resolved is remembered together
    // with its failure.
    m_lastCommand = command;
    // The previous command's values vanish as soon as a different command starts, even if this one
    // then fails.
    m_identifiers.clear();
    m_lastError.reset();
    const QString program = command.first();
    const QStringList arguments = command.mid(1);
    // The tool always runs in the template's tool directory, wherever the program file itself
    // lies.
    const QString workingDirectory = m_toolDirectory.absolutePath();

    QString failure;
    const std::optional<QString> resolved = resolveProgram(program, failure);
    if (!resolved) {
        qCWarning(kvExternalToolLog).noquote() << failure;
        m_lastError = failure;
        return typeMgr.makeError(failure);
    }

    qCInfo(kvExternalToolLog).noquote()
        << "runTool: starting" << *resolved << "with" << arguments << "in" << workingDirectory;
    impl::KvExternalToolProcess process(workingDirectory, *resolved, arguments);
    process.setTimeLimit(m_toolTimeLimitMs);
    const int exitCode = process.run();

    // Only a start failure or a timeout counts as a failure here; any other outcome goes on to the
    // exit code.
    switch (process.outcome()) {
    case impl::KvExternalToolProcess::FAILED_TO_START:
        failure = trToolContext("runTool: %1 could not be started: %2")
                      .arg(program, process.failureText());
        break;
    case impl::KvExternalToolProcess::TIMED_OUT:
        failure = trToolContext("runTool: %1 did not finish within %2 ms and was stopped")
                      .arg(program)
                      .arg(m_toolTimeLimitMs);
        break;
    default:
        break;
    }
    if (!failure.isEmpty()) {
        // A tool that never ran or was cut off has nothing reliable to say.
        qCWarning(kvExternalToolLog).noquote() << failure;
        m_lastError = failure;
        return typeMgr.makeError(failure);
    }

    // The values count even when the run fails: a tool may explain its
    // failure through them.
    const QHash<QString, QString> params = impl::parseToolOutputParams(process.standardOutput());
    // Each printed value becomes a string identifier for lookupIdentifier; the hash holds at most
    // one value per name.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        m_identifiers.insert(it.key(), toolString(typeMgr, it.value()));

    // A nonzero exit is an error only when standard error has text, which is decoded as UTF-8 to
    // form the message. For example, exit 3 with empty standard error returns the number 3.
    if (exitCode != 0 && !process.standardError().isEmpty()) {
        const QString message = QString::fromUtf8(process.standardError());
        qCWarning(kvExternalToolLog).noquote()
            << "runTool:" << program << "ended with exit code" << exitCode << "and" << message;
        m_lastError = message;
        return typeMgr.makeError(message);
    }
    qCInfo(kvExternalToolLog).noquote()
        << "runTool:" << program << "ended with exit code" << exitCode;
    // Kept for a repeat of the same command.
    m_lastExitCode = exitCode;
    return KvExprItem(typeMgr.int64Type(), qint64(exitCode), KvExprItem::Unchecked());
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
