#pragma once

#include "config_toolkit/expressions/IKvExprContext.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {
namespace config_toolkit {
namespace content {
class IKvLocalPathUtils;
}
namespace config_hw {
struct KvToolkitServices;
namespace eval {

Q_DECLARE_LOGGING_CATEGORY(kvExternalToolLog)

// Whether a program a personality asks for may be started.
enum class KvToolProgramCheck {
    Allowed, // canonical holds the file to start
    Missing, // no such file (a bare name is only looked for in the template's directory)
    Outside, // neither in the template's directory nor in the library's tools or libraries root
};

// The one rule for every tool a template starts: tool commands carry values
// of a design file, so a bare name is looked for in the template's directory
// only (the search path is never consulted), and the file, compared in
// canonical form so that neither ".." nor a link leads out, must lie inside
// that directory or the tools or libraries root of the path utilities (may
// be null).
KvToolProgramCheck checkToolProgram(const QString &program,
                                    const std::optional<QDir> &templateDirectory,
                                    const content::IKvLocalPathUtils *pathUtils,
                                    QString &canonical);

// The functions through which a personality's expressions run external tools
// and find the paths those tools need: the design file, the generated-source
// directory, the device-support library's libraries and tools, a Java
// runtime among the tools. One per personality chain: it remembers the last
// tool command it ran, that run's outcome and the values the tool printed,
// which later expressions of the chain can name as identifiers.
//
// Tool commands are built from template expressions that may carry values of
// a design file, so a tool is only started when its program lies inside the
// library's tools or libraries root or the template's own directory, and it
// is always started directly, never through a shell.
class KvExprContextExternalTool : public expressions::IKvExprContext
{
public:
    KvExprContextExternalTool(const QFileInfo &designFile, const QDir &toolDirectory,
                              KvToolkitServices *services);
    ~KvExprContextExternalTool() override;

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

    // How long a tool may run before it is stopped and the call fails.
    void setToolTimeLimit(int milliseconds) { m_toolTimeLimitMs = milliseconds; }

private:
    expressions::KvExprItem runTool(const expressions::KvExprTypeMgr &typeMgr,
                                    const std::vector<expressions::KvExprItem> &args);
    expressions::KvExprItem javaHome(const expressions::KvExprTypeMgr &typeMgr,
                                     const QString &name);
    expressions::KvExprItem contentPath(const expressions::KvExprTypeMgr &typeMgr,
                                        const QString &name, const QString &contentName, bool tool);
    // The program as it may be started (absolute, inside an allowed root),
    // or the failure message.
    std::optional<QString> resolveProgram(const QString &program, QString &failure) const;

    QFileInfo m_designFile;
    QDir m_toolDirectory;
    QStringList m_lastCommand;
    int m_lastExitCode = 0;
    QHash<QString, expressions::KvExprItem> m_identifiers;
    KvToolkitServices *m_services;
    // The last command's failure, returned again when it is asked again.
    std::optional<QString> m_lastError;
    int m_toolTimeLimitMs;
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
