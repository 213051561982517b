#pragma once

#include "config_toolkit/KvClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace kvtest {

inline QString dataPath(const QString &relative)
{
    return QStringLiteral(KV_TEST_DATA_DIR "/") + relative;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Exit codes the sanitizers are given (.ci/run and the CTest environment),
// so that a report cannot pass for the program's own failure exit code 1.
// AddressSanitizer and LeakSanitizer share one exit code when built
// together: the runtime's common flags exist once per process, whichever of
// ASAN_OPTIONS and LSAN_OPTIONS sets it.
constexpr int asanExitCode = 86;
constexpr int lsanExitCode = 87;
constexpr int ubsanExitCode = 88;

// What shows that a sanitizer reported in a child program: its report on
// standard error, or one of the sanitizer exit codes. Empty when none did.
inline QString sanitizerReport(const CliRun &r)
{
    for (const QString &line : r.err.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("Sanitizer"))
            || line.contains(QLatin1String("runtime error:")))
            return line;
    }
    if (r.exitCode == asanExitCode || r.exitCode == lsanExitCode || r.exitCode == ubsanExitCode)
        return QStringLiteral("exit code %1 of a sanitizer").arg(r.exitCode);
    return QString();
}

// Runs a program with extra environment variables ("NAME=value") and waits
// for it. Nothing is checked: see runChecked.
inline CliRun runProgram(const QString &program, const QStringList &args,
                         const QStringList &environment = QStringList(),
                         const QString &workDir = QString())
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : environment) {
            const int eq = entry.indexOf(QLatin1Char('='));
            env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    CliRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// runProgram, and a test failure when a sanitizer reported in the child,
// whatever exit code the test expects.
inline CliRun runChecked(const QString &program, const QStringList &args,
                         const QStringList &environment = QStringList(),
                         const QString &workDir = QString())
{
    const CliRun r = runProgram(program, args, environment, workDir);
    const QString report = sanitizerReport(r);
    if (!report.isEmpty())
        ADD_FAILURE() << "sanitizer report in " << program.toStdString() << ": "
                      << report.toStdString() << "\n--- standard error:\n"
                      << r.err.toStdString();
    return r;
}

// Root reads and writes every file, so tests of refused access run the
// program as the unprivileged user nobody when they run as root (as CI
// does): setpriv (util-linux) drops the user, group and supplementary groups
// before it starts. Empty when setpriv is not on this machine.
constexpr unsigned nobodyId = 65534;

inline QString setprivProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("setpriv"));
}

// runChecked of the program as nobody, through the given setpriv.
inline CliRun runCheckedAsNobody(const QString &setpriv, const QString &program,
                                 const QStringList &args, const QString &workDir)
{
    const QString id = QString::number(nobodyId);
    return runChecked(setpriv,
                      QStringList { QStringLiteral("--reuid=") + id,
                                    QStringLiteral("--regid=") + id,
                                    QStringLiteral("--clear-groups"), program }
                          + args,
                      QStringList(), workDir);
}

// Runs the real command-line program and waits for it.
inline CliRun runCli(const QStringList &args, const QString &workDir = QString())
{
    return runChecked(QStringLiteral(KV_CLI_BINARY), args, QStringList(), workDir);
}

// Runs the real command-line program with extra environment variables
// (for example a fixed date and user) and waits for it.
inline CliRun runCliWithEnvironment(const QStringList &args, const QStringList &environment,
                                    const QString &workDir = QString())
{
    return runChecked(QStringLiteral(KV_CLI_BINARY), args, environment, workDir);
}

// Sets environment variables for a test and puts back what was there (set
// or unset) when it goes out of scope, so that no test sees another's.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const char *name, const QByteArray &value) { set(name, value); }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
    }

    void set(const char *name, const QByteArray &value)
    {
        save(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    struct Saved
    {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };
    void save(const char *name)
    {
        for (const Saved &saved : m_saved) {
            if (saved.name == name)
                return;
        }
        m_saved.push_back({ QByteArray(name), qEnvironmentVariableIsSet(name), qgetenv(name) });
    }
    std::vector<Saved> m_saved;
};

// Fixes the clock of generated texts for a test and frees it again when it
// goes out of scope.
class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime &time) { orvo::config_toolkit::KvClock::setFixed(time); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
    ~ScopedClock() { orvo::config_toolkit::KvClock::clearFixed(); }
    void set(const QDateTime &time) { orvo::config_toolkit::KvClock::setFixed(time); }
};

// Compares two texts line by line; on a difference, shows the first
// differing lines with their numbers and a few lines of context around
// them instead of both texts whole. For EXPECT_PRED_FORMAT2(kvtest::sameText,
// actual, expected).
inline ::testing::AssertionResult sameText(const char *actualExpression,
                                           const char *expectedExpression, const QByteArray &actual,
                                           const QByteArray &expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    int first = 0;
    while (first < a.size() && first < e.size() && a[first] == e[first])
        ++first;
    // The first differing run ends where both texts meet again: the nearest
    // pair of positions after which a few lines (or the ends) agree.
    const int window = 200;
    auto meet = [&](int eAt, int aAt) {
        for (int k = 0; k < 3; ++k) {
            const bool eOut = eAt + k >= e.size();
            const bool aOut = aAt + k >= a.size();
            if (eOut || aOut)
                return eOut && aOut;
            if (e[eAt + k] != a[aAt + k])
                return false;
        }
        return true;
    };
    int eEnd = std::min(int(e.size()), first + window);
    int aEnd = std::min(int(a.size()), first + window);
    bool met = false;
    for (int distance = 1; distance <= 2 * window && !met; ++distance) {
        for (int skipped = 0; skipped <= distance && !met; ++skipped) {
            const int eAt = first + skipped;
            const int aAt = first + distance - skipped;
            if (eAt <= e.size() && aAt <= a.size() && meet(eAt, aAt)) {
                eEnd = eAt;
                aEnd = aAt;
                met = true;
            }
        }
    }
    const int context = 3;
    const int shown = 8;
    auto printable = [](const QByteArray &line) {
        QByteArray text = line;
        text.replace('\r', "\\r").replace('\t', "\\t");
        return text.toStdString();
    };
    auto numbered = [&](char mark, int index, const QByteArray &line) {
        std::ostringstream out;
        out << mark << ' ' << std::setw(5) << index + 1 << " | " << printable(line) << '\n';
        return out.str();
    };
    std::string diff;
    for (int i = std::max(0, first - context); i < first; ++i)
        diff += numbered(' ', i, e[i]);
    for (int i = first; i < eEnd && i < first + shown; ++i)
        diff += numbered('-', i, e[i]);
    if (eEnd - first > shown)
        diff += "-       ... " + std::to_string(eEnd - first - shown) + " more\n";
    for (int i = first; i < aEnd && i < first + shown; ++i)
        diff += numbered('+', i, a[i]);
    if (aEnd - first > shown)
        diff += "+       ... " + std::to_string(aEnd - first - shown) + " more\n";
    for (int i = eEnd; i < e.size() && i < eEnd + context; ++i)
        diff += numbered(' ', i, e[i]);
    if (!met || e.mid(eEnd) != a.mid(aEnd))
        diff += "(more differences follow)\n";
    return ::testing::AssertionFailure()
        << actualExpression << " differs from " << expectedExpression << " at line " << first + 1
        << " (" << a.size() << " against " << e.size()
        << " lines; - expected, + actual, each with its own line numbers):\n"
        << diff;
}

} // namespace kvtest
