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

} // namespace kvtest
