#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace kvtest {

// True once no process of that id runs any more (gone, or a zombie nobody
// has reaped yet), waiting at most `ms` for it.
inline bool processEnds(qint64 pid, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        // "pid (name) state ...": the state follows the last ")".
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close < 0 || line.mid(close + 2, 1) == "Z")
            return true;
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
}

// The process id a test tool wrote to a file, waiting at most `ms` for the
// file to appear; 0 when it does not.
inline qint64 awaitPidFile(const QString &path, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const qint64 pid = file.readAll().trimmed().toLongLong(&ok);
            if (ok && pid > 0)
                return pid;
        }
        if (timer.elapsed() >= ms)
            return 0;
        QThread::msleep(20);
    }
}

// A line of this process's /proc/self/status in bytes ("VmRSS", "VmHWM");
// -1 when it cannot be read.
inline qint64 memoryStatus(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Lowers this process's peak resident memory (VmHWM) to what it holds now,
// so that a later peak is that of the work in between, and returns the
// peak to measure from. A kernel that cannot reset it keeps the old peak,
// which is then returned: a rise above it still shows.
inline qint64 resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    return memoryStatus("VmHWM");
}

} // namespace kvtest
