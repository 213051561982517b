#include "KvToolProcess.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

KvToolProcess::KvToolProcess(QObject *parent) : QProcess(parent) { }

KvToolProcess::~KvToolProcess()
{
    if (state() != QProcess::NotRunning) {
        killGroup();
        waitForFinished(5000);
    }
}

void KvToolProcess::killGroup()
{
    if (state() == QProcess::NotRunning)
        return;
#ifdef Q_OS_UNIX
    // While the tool has not been waited for, its id (and so its group's)
    // cannot be given to another process.
    const qint64 leader = processId();
    if (leader > 0)
        ::kill(-pid_t(leader), SIGKILL);
#endif
    // The tool itself in any case: its group may not exist yet when it is
    // stopped right after its start.
    kill();
}

void KvToolProcess::setupChildProcess()
{
#ifdef Q_OS_UNIX
    // In the child between fork and exec: only async-signal-safe calls.
    ::setpgid(0, 0);
#endif
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
