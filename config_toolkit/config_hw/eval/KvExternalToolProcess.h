#pragma once

#include "KvToolProcess.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {
namespace impl {

// Runs one external tool to its end and collects what it writes. The program
// is started directly with its arguments as separate strings: no shell ever
// sees them, so texts that come from a design file cannot become commands.
// At the time limit the tool is killed with every process it started.
class KvExternalToolProcess : public QObject
{
    Q_OBJECT

public:
    enum Outcome { NOT_RUN, FINISHED, FAILED_TO_START, TIMED_OUT };

    static constexpr int defaultTimeLimitMs = 30000;
    static constexpr int outputLimit = 16384;

    KvExternalToolProcess(const QString &workingDirectory, const QString &program,
                          const QStringList &arguments, QObject *parent = nullptr);
    ~KvExternalToolProcess() override;

    // The time a run may take before the tool is killed.
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }

    // The tool's exit code, 1 for a crash. A tool that could not be started
    // or was killed at the time limit has no exit code: the result is -1,
    // outcome() says what happened and failureText() why a start failed.
    int run();

    Outcome outcome() const { return m_outcome; }
    QString failureText() const { return m_failureText; }
    const QByteArray &standardOutput() const { return m_standardOutput; }
    const QByteArray &standardError() const { return m_standardError; }

public slots:
    void readStderr();
    void readStdout();

private:
    QString m_workingDirectory;
    QString m_program;
    QStringList m_arguments;
    KvToolProcess m_process;
    QByteArray m_standardOutput;
    QByteArray m_standardError;
    bool m_running = false;
    bool m_finished = false;
    int m_timeLimitMs = defaultTimeLimitMs;
    Outcome m_outcome = NOT_RUN;
    QString m_failureText;
};

} // namespace impl
} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
