#pragma once

#include "common/KvTestUtil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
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

// Runs one disabled test of this test program again in a child process,
// so that the memory it measures is that of its operation alone, and gives
// the figures the child wrote, separated by spaces, to the file named by
// the variable `reportVariable` (empty when the child failed, which is
// reported). Freed memory kept back by the address sanitizer would count as
// if it were still in use, so its quarantine is off in the child.
inline QList<QByteArray> runMeasuringChild(const QString &disabledTest, const char *reportVariable,
                                          QStringList environment)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        ADD_FAILURE() << "no temporary folder for the child's report";
        return {};
    }
    const QString report = dir.filePath(QStringLiteral("report"));
    environment << QStringLiteral("%1=%2").arg(QString::fromLatin1(reportVariable), report)
                << QStringLiteral("ASAN_OPTIONS=%1:quarantine_size_mb=0")
                       .arg(qEnvironmentVariable("ASAN_OPTIONS"));
    const CliRun run = runChecked(QCoreApplication::applicationFilePath(),
                                  { QStringLiteral("--gtest_also_run_disabled_tests"),
                                    QStringLiteral("--gtest_filter=%1").arg(disabledTest) },
                                  environment);
    if (run.exitCode != 0) {
        ADD_FAILURE() << run.out.toStdString() << run.err.toStdString();
        return {};
    }
    return readAll(report).split(' ');
}

} // namespace kvtest
