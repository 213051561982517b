#include "KvExternalToolProcess.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {
namespace impl {

namespace {

// Takes what the channel holds while the buffer is under the limit; past it
// the data is read and dropped, or it would pile up inside QProcess for as
// long as the tool keeps writing.
void collectToolChannel(QProcess &process, QProcess::ProcessChannel channel, QByteArray &buffer)
{
    const QByteArray data = channel == QProcess::StandardOutput ? process.readAllStandardOutput()
                                                                : process.readAllStandardError();
    if (buffer.size() < KvExternalToolProcess::outputLimit)
        buffer.append(data);
}

} // namespace

KvExternalToolProcess::KvExternalToolProcess(const QString &workingDirectory,
                                             const QString &program, const QStringList &arguments,
                                             QObject *parent)
    : QObject(parent), m_workingDirectory(workingDirectory), m_program(program),
      m_arguments(arguments)
{ }

KvExternalToolProcess::~KvExternalToolProcess()
{
    // A tool still running here (an exception mid-run) must not outlive
    // us, nor anything it started.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.killGroup();
        m_process.waitForFinished(5000);
    }
}

int KvExternalToolProcess::run()
{
    m_running = true;
    m_process.setWorkingDirectory(m_workingDirectory);
    connect(&m_process, &QProcess::readyReadStandardError, this, &KvExternalToolProcess::readStderr,
            Qt::DirectConnection);
    connect(&m_process, &QProcess::readyReadStandardOutput, this,
            &KvExternalToolProcess::readStdout, Qt::DirectConnection);

    m_process.start(m_program, m_arguments, QIODevice::ReadWrite);
    m_process.closeWriteChannel();
    const bool ended = m_process.waitForFinished(m_timeLimitMs);
    m_finished = true;

    int result = -1;
    if (m_process.error() == QProcess::FailedToStart) {
        m_outcome = FAILED_TO_START;
        m_failureText = m_process.errorString();
    } else if (!ended && m_process.state() != QProcess::NotRunning) {
        m_process.killGroup();
        m_process.waitForFinished(5000);
        m_outcome = TIMED_OUT;
    } else {
        m_outcome = FINISHED;
        result = m_process.exitStatus() == QProcess::CrashExit ? 1 : m_process.exitCode();
    }
    // Whatever arrived with the end of the process.
    readStdout();
    readStderr();
    return result;
}

void KvExternalToolProcess::readStderr()
{
    collectToolChannel(m_process, QProcess::StandardError, m_standardError);
}

void KvExternalToolProcess::readStdout()
{
    collectToolChannel(m_process, QProcess::StandardOutput, m_standardOutput);
}

} // namespace impl
} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
