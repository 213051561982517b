// Hostile and unlucky configuration files through the program's own road
// (the configuration-file manager's command-line run: load, checks, and the
// generation of the header and source where the load succeeds). Each shape runs in a child
// process of its own, so that its peak resident memory is its own; the
// program prints a table of the outcome, the median time and the peak, and
// the ratio of each peak to that of a small ordinary configuration measured
// in the same run. Google Benchmark times the loads in process as well.
//
// The goal the limits of the loader serve: no file under 1 MB needs more
// than 256 MB, and every refusal is an error, never a death by memory.

#include "tests/common/KvConfigShapes.h"
#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvCommandLine.h"
#include "palpix/KvConfigManager.h"
#include "palpix/model/KvConfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace orvo;

namespace {

QByteArray configurationWith(const QByteArray &widgets)
{
    return "<?xml version=\"1.0\"?>\n<Configuration app=\"Palpix\" major=\"2\" minor=\"0\">"
           "<Widgets>"
        + widgets + "</Widgets></Configuration>\n";
}

using kvtest::electrodes;
using kvtest::touchpad;

struct Shape
{
    const char *name;
    QByteArray (*make)();
};

const Shape shapes[] = {
    { "ordinary (baseline)",
      [] {
          return configurationWith(touchpad("Pad", 8, 8)
                                   + "<Widget id=\"Slider\" type=\"LINEAR_SLIDER\"/>"
                                     "<Widget id=\"Key\" type=\"SCV_BUTTON\"/>");
      } },
    { "one 255x255 MCV touchpad", [] { return configurationWith(touchpad("Pad", 255, 255)); } },
    { "four 255x255 MCV touchpads",
      [] {
          QByteArray widgets;
          for (int i = 0; i < 4; ++i)
              widgets += touchpad("Pad" + QByteArray::number(i), 255, 255);
          return configurationWith(widgets);
      } },
    { "2,000 bare MCV touchpads",
      [] {
          return configurationWith(QByteArray("<Widget type=\"MCV_TOUCHPAD\"/>").repeated(2000));
      } },
    { "30,000 electrodes in one slider",
      [] {
          return configurationWith("<Widget id=\"S\" type=\"LINEAR_SLIDER\"><Electrodes>"
                                   + electrodes("Sensor", "E", 30000) + "</Electrodes></Widget>");
      } },
    { "10 MB PINS list",
      [] {
          QByteArray pins = QByteArray("Key_Sns0,").repeated(10 * 1024 * 1024 / 9);
          pins.chop(1);
          return configurationWith(
              "<Widget id=\"Key\" type=\"SCV_BUTTON\"><Electrodes><Electrode id=\"Sns0\" "
              "kind=\"Sensor\"><ElectrodeProperties><Property id=\"PINS\" value=\""
              + pins + "\"/></ElectrodeProperties></Electrode></Electrodes></Widget>");
      } },
    // The largest accepted shapes: the sensor limit in one touchpad, and in
    // the most widgets, each an SCV slider whose electrodes cost as much as
    // its sensors.
    { "64x64 MCV touchpad (accepted)", [] { return configurationWith(touchpad("Pad", 64, 64)); } },
    { "256 sliders of 16 electrodes (accepted)",
      [] {
          QByteArray widgets;
          for (int w = 0; w < 256; ++w) {
              widgets += "<Widget id=\"S" + QByteArray::number(w)
                  + "\" type=\"LINEAR_SLIDER\"><Electrodes>" + electrodes("Sensor", "E", 16)
                  + "</Electrodes></Widget>";
          }
          return configurationWith(widgets);
      } },
};

// One run of the command-line road on the file, exactly as the program
// runs it (load, checks, generation and writing of the header and source),
// with its standard output sent to a file. Returns the last line the run
// printed: "Success." or the "Error:" line.
QString runOnce(const QString &path, const QTemporaryDir &dir)
{
    const QString outputPath = dir.filePath(QStringLiteral("stdout.txt"));
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    FILE *capture = std::fopen(qPrintable(outputPath), "w");
    dup2(fileno(capture), STDOUT_FILENO);
    {
        config_toolkit::KvCommandLine commandLine(QStringLiteral("bench"), false, QDir::current());
        commandLine.addConfigOption();
        commandLine.addOutputDirOption();
        commandLine.addGenerateOption();
        commandLine.processArguments({ QStringLiteral("bench"), QStringLiteral("-c"), path,
                                       QStringLiteral("-o"), dir.filePath(QStringLiteral("out")) },
                                     true);
        palpix::KvConfiguration configuration(2, 0);
        palpix::KvConfigManager manager(&configuration);
        benchmark::DoNotOptimize(
            manager.config_toolkit::KvConfigFileManager::runCommandLine(commandLine));
    }
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(capture);
    QFile file(outputPath);
    file.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    return QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last());
}

QString writeShape(const QTemporaryDir &dir, const Shape &shape, qint64 *size)
{
    const QString path = dir.filePath(QStringLiteral("shape.kvpalpix"));
    QFile file(path);
    const QByteArray bytes = shape.make();
    *size = bytes.size();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return path;
}

void BM_HostileLoad(benchmark::State &state)
{
    const Shape &shape = shapes[state.range(0)];
    QTemporaryDir dir;
    qint64 size = 0;
    const QString path = writeShape(dir, shape, &size);
    for (auto _ : state)
        benchmark::DoNotOptimize(runOnce(path, dir));
    state.SetLabel(shape.name);
}
BENCHMARK(BM_HostileLoad)
    ->DenseRange(0, int(sizeof(shapes) / sizeof(shapes[0])) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

struct Measurement
{
    qint64 size = 0;
    double medianMs = 0;
    long peakKiB = 0;
    char outcome[160] = {};
};

// Runs the shape in a child process: three timed loads there, the median
// and the outcome sent back through a pipe, the peak taken from the child's
// resource usage.
Measurement measureInChild(const Shape &shape)
{
    Measurement m;
    int fds[2];
    if (pipe(fds) != 0)
        return m;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        QTemporaryDir dir;
        Measurement result;
        const QString path = writeShape(dir, shape, &result.size);
        std::vector<double> times;
        QString outcome;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            outcome = runOnce(path, dir);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        result.medianMs = times[1];
        const QByteArray text = outcome.toUtf8();
        std::strncpy(result.outcome, text.constData(), sizeof(result.outcome) - 1);
        if (write(fds[1], &result, sizeof(result)) != ssize_t(sizeof(result)))
            _exit(2);
        _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &m, sizeof(m)) != ssize_t(sizeof(m)))
        std::strncpy(m.outcome, "child died", sizeof(m.outcome) - 1);
    close(fds[0]);
    int status = 0;
    struct rusage usage
    {
    };
    wait4(pid, &status, 0, &usage);
    m.peakKiB = usage.ru_maxrss;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    palpix::initPalpixResources();
    QCoreApplication app(argc, argv);
    config_toolkit::initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0, 1483);
    benchmark::Initialize(&argc, argv);

    // The table first, while this process is still small: a child's peak
    // starts from what it shares with its parent.
    std::printf("\n%-42s %10s %10s %9s %6s  %s\n", "shape", "file KiB", "median ms", "peak MiB",
                "ratio", "outcome");
    double baselineKiB = 0;
    for (const Shape &shape : shapes) {
        const Measurement m = measureInChild(shape);
        if (baselineKiB == 0)
            baselineKiB = double(m.peakKiB);
        std::printf("%-42s %10lld %10.1f %9.1f %5.2fx  %s\n", shape.name,
                    static_cast<long long>(m.size / 1024), m.medianMs, m.peakKiB / 1024.0,
                    m.peakKiB / baselineKiB, m.outcome);
    }
    std::printf("\n");
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
