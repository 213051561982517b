#include "KvDesignManager.h"

#include "KvDeviceDesign.h"

#include "config_toolkit/config_hw/codegen/KvCodeGenerator.h"
#include "config_toolkit/config_hw/codegen/KvToolCommand.h"
#include "config_toolkit/config_hw/eval/KvExprContextExternalTool.h"
#include "config_toolkit/config_hw/eval/KvToolProcess.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/devicedb/IKvLocalPathUtils.h"
#include "config_toolkit/fitter/KvPreplacedFitter.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

namespace {

QString trGenerate(const char *text)
{
    return QCoreApplication::translate("KvDesignManager", text);
}

// One tool run a personality asked for, with the directory of the template
// that asked: a program named without a directory is looked for there.
struct GenerateToolRequest
{
    KvToolCommand command;
    std::optional<QDir> templateDirectory;
};

// One distinct run: what was asked, the program actually started (empty
// when it is not started) and, once known, why it did not run well.
struct GenerateToolLaunch
{
    QString program;
    QStringList arguments;
    QString resolvedProgram;
    QString failure;
    std::unique_ptr<eval::KvToolProcess> process;
};

// The program as it may be started (the rule every template's tool
// follows), checked for the executable bit as well: a detached start does
// not tell why it failed. Empty, with the reason, when the program may not
// or cannot be started.
QString generateResolveProgram(const QString &program, const std::optional<QDir> &templateDirectory,
                               content::IKvLocalPathUtils *pathUtils, QString &failure)
{
    QString canonical;
    switch (eval::checkToolProgram(program, templateDirectory, pathUtils, canonical)) {
    case eval::KvToolProgramCheck::Missing:
        failure = trGenerate("No such file");
        return QString();
    case eval::KvToolProgramCheck::Outside:
        failure = trGenerate("It is not inside the tools, libraries or template directory");
        return QString();
    case eval::KvToolProgramCheck::Allowed:
        break;
    }
    if (!QFileInfo(canonical).isExecutable()) {
        failure = trGenerate("It is not executable");
        return QString();
    }
    return canonical;
}

// The tool runs of one device in personality order, each tagged with its
// template's directory. The personalities are handed over one at a time so
// that every command is known by the template that asked for it; the
// generator appends the same commands in the same order as for the whole
// list, and its first failure ends the work.
KvError generateCollectDeviceTools(KvDeviceDesign &deviceDesign,
                                   std::vector<GenerateToolRequest> &requests)
{
    projmgmt::KvDesignFileElementPersonalities *section =
        deviceDesign.evaluator().designPersonalities();
    const std::vector<personalities::KvPersonality *> personalities =
        section ? section->personalityList() : std::vector<personalities::KvPersonality *>();
    for (personalities::KvPersonality *personality : personalities) {
        std::vector<KvToolCommand> commands;
        const KvError result = deviceDesign.codeGenerator().toolCommands(commands, { personality });
        if (result.isError())
            return result;
        std::optional<QDir> templateDirectory;
        const personalities::KvPersonalityTemplateData *personalityTemplate =
            personality->personalityTemplate();
        // A template without a file (a placeholder for a missing one) has
        // no directory of its own to run tools from.
        if (personalityTemplate && !personalityTemplate->file().filePath().isEmpty())
            templateDirectory = personalityTemplate->file().absoluteDir();
        for (KvToolCommand &command : commands)
            requests.push_back(GenerateToolRequest { std::move(command), templateDirectory });
    }
    return KvError::success();
}

// The process of one launch, its output and error discarded and its input
// the null device, so that a tool that reads its input ends instead of
// waiting for a pipe nobody writes. No working directory and no
// environment are set: the tool inherits the manager's.
std::unique_ptr<eval::KvToolProcess> generateMakeProcess(const GenerateToolLaunch &launch)
{
    auto process = std::make_unique<eval::KvToolProcess>();
    process->setProgram(launch.resolvedProgram);
    process->setArguments(launch.arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice(), QIODevice::Truncate);
    process->setStandardErrorFile(QProcess::nullDevice(), QIODevice::Truncate);
    return process;
}

QString generateStartFailure(const QString &program, const QString &reason)
{
    return trGenerate("%1 could not be started: %2").arg(program, reason);
}

// Waits for a started tool and tells what went wrong, if anything. A tool
// still running at the end of its wait is killed here, with whatever it
// started.
QString generateWaitForTool(GenerateToolLaunch &launch, int waitMs)
{
    eval::KvToolProcess &process = *launch.process;
    if (!process.waitForFinished(waitMs)) {
        if (process.error() == QProcess::FailedToStart)
            return generateStartFailure(launch.program, process.errorString());
        if (process.state() != QProcess::NotRunning) {
            process.killGroup();
            process.waitForFinished(waitMs);
            return trGenerate("%1 did not finish within %2 ms and was stopped")
                .arg(launch.program)
                .arg(waitMs);
        }
    }
    if (process.exitStatus() == QProcess::CrashExit)
        return trGenerate("%1 crashed").arg(launch.program);
    if (process.exitCode() != 0)
        return trGenerate("%1 exited with code %2").arg(launch.program).arg(process.exitCode());
    return QString();
}

} // namespace

KvError KvDesignManager::generate(bool wait)
{
    QMutexLocker locker(&m_mutex);

    // The generated sources are complete before any tool starts.
    KvError result = m_fitter->routeAndGenerate(notices());
    if (result.isError())
        return result;

    std::vector<GenerateToolRequest> requests;
    for (KvDeviceDesign *deviceDesign : orderedDeviceDesigns()) {
        // A failure on any device starts no tool at all, not even those
        // of the devices before it.
        result = generateCollectDeviceTools(*deviceDesign, requests);
        if (result.isError())
            return result;
    }

    // Byte order of program then arguments; of equal runs the first asked
    // is kept, with its template's directory.
    std::stable_sort(requests.begin(), requests.end(),
                     [](const GenerateToolRequest &a, const GenerateToolRequest &b) {
                         return a.command < b.command;
                     });
    requests.erase(std::unique(requests.begin(), requests.end(),
                               [](const GenerateToolRequest &a, const GenerateToolRequest &b) {
                                   return a.command == b.command;
                               }),
                   requests.end());
    if (requests.empty())
        return result;

    content::IKvLocalPathUtils *pathUtils = m_services ? m_services->pathUtils : nullptr;
    std::vector<GenerateToolLaunch> launches;
    launches.reserve(requests.size());
    for (const GenerateToolRequest &request : requests) {
        GenerateToolLaunch launch;
        launch.program = QString::fromStdString(request.command.program);
        for (const std::string &argument : request.command.arguments)
            launch.arguments << QString::fromStdString(argument);
        QString reason;
        launch.resolvedProgram =
            generateResolveProgram(launch.program, request.templateDirectory, pathUtils, reason);
        if (launch.resolvedProgram.isEmpty()) {
            // A refused program is reported like one that cannot start.
            launch.failure = generateStartFailure(launch.program, reason);
            qCWarning(eval::kvExternalToolLog).noquote() << "generate:" << launch.failure;
        } else {
            launch.process = generateMakeProcess(launch);
        }
        launches.push_back(std::move(launch));
    }

    for (GenerateToolLaunch &launch : launches) {
        if (!launch.process)
            continue;
        // Quoted, so that the log shows every argument's bounds.
        qCInfo(eval::kvExternalToolLog)
            << (wait ? "generate: starting" : "generate: starting detached")
            << launch.resolvedProgram << "with" << launch.arguments;
        if (wait) {
            // All tools run at the same time; the waits follow below.
            launch.process->start(QIODevice::ReadWrite);
        } else if (!launch.process->startDetached()) {
            launch.failure = generateStartFailure(launch.program, launch.process->errorString());
        }
    }
    if (wait) {
        // Each wait begins when the previous one has ended.
        for (GenerateToolLaunch &launch : launches) {
            if (launch.process)
                launch.failure = generateWaitForTool(launch, m_toolWaitMs);
        }
    }

    // Reported only after every wait, so that one failing tool does not
    // cut the others short.
    QString failures;
    for (const GenerateToolLaunch &launch : launches) {
        if (launch.failure.isEmpty())
            continue;
        if (launch.process)
            qCWarning(eval::kvExternalToolLog).noquote() << "generate:" << launch.failure;
        failures += QStringLiteral("\t- ") + launch.failure + QLatin1Char('\n');
    }
    // Destroying a waited process that still ran would kill it; detached
    // tools are not affected.
    launches.clear();
    if (!failures.isEmpty())
        return KvError(
            -1, trGenerate("Tools requested by the design did not run successfully:\n") + failures);
    return result;
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
