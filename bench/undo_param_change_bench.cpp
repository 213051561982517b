// Undo and redo of a parameter change: the design of
// tests/data/device_modifier (over an SDK of the BI templates and the
// synthetic device library, built at run time) opened through the
// design-file manager; one parameter change made with
// KvDesignFileDeviceModifier::changeWithUndo, then timed: one undo plus one
// redo of its command (each a fix-up through the manager and the modifier,
// with the personality locations read before and after and the change
// announced) against the two bare backend setParamValue calls that set the
// same two values. Both sides run interleaved in pairs; it prints the median
// of the per-pair ratios (target: at most 1.5x).
#include "KvBenchFiles.h"
#include "KvBenchMedian.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/filemanager/KvDesignFileDeviceModifier.h"
#include "config_toolkit/filemanager/KvDesignFileManager.h"
#include "config_toolkit/filemanager/KvDesignFileUserPrompts.h"
#include "tests/config_toolkit/filemanager/KvModifierSdk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace orvo::config_toolkit;

namespace {

constexpr int kPairs = 31;
// Undo and redo pairs per timed sample: one pair takes well under a
// millisecond, too short to time alone on a shared machine.
constexpr int kStepsPerSample = 20;
constexpr double kTarget = 1.5;
const char *const kDevice = "SYN5-CAT[0]";

// Failures are printed, never shown in a window.
class QuietPrompts : public KvDesignFileUserPrompts
{
public:
    void showError(const QString &text, const QString &info, const QString &) override
    {
        std::fprintf(stderr, "error: %s %s\n", qPrintable(text), qPrintable(info));
    }
    void showWarning(const QString &text, const QString &info, const QString &) override
    {
        std::fprintf(stderr, "warning: %s %s\n", qPrintable(text), qPrintable(info));
    }
    bool confirmDeviceSupportLibrary(const QString &, int) override { return true; }
};

double secondsSince(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct World
{
    QTemporaryDir dir;
    std::unique_ptr<KvDesignFileManager> manager;
    KvDesignFileDeviceModifier *modifier = nullptr;

    bool open()
    {
        const QString root = dir.filePath(QStringLiteral("sdk"));
        const QString design = dir.filePath(QStringLiteral("design/design.orvo"));
        if (!dir.isValid() || !kvtest::makeModifierSdk(root, kvbench::testDataDirectory())
            || !QDir().mkpath(dir.filePath("design"))
            || !QFile::copy(
                QDir(kvbench::testDataDirectory()).filePath("device_modifier/design.orvo"), design)
            || !QFile(design).setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            return false;
        manager = std::make_unique<kvtest::KvSdkDesignFileManager>(root, new QuietPrompts);
        if (!manager->openFile(design)) {
            std::fprintf(stderr, "openFile failed\n");
            return false;
        }
        modifier = manager->deviceModifier(QString::fromLatin1(kDevice));
        // The change whose command is undone and redone.
        modifier->changeWithUndo(nullptr, QStringLiteral("ovak[0]"), QStringLiteral("IO 0"),
                                 QStringLiteral("label"), QStringLiteral("Label"),
                                 QStringLiteral("omega"));
        return manager->undoStack()->count() == 1;
    }

    double timeUndoRedo()
    {
        QUndoStack *stack = manager->undoStack();
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < kStepsPerSample; ++step) {
            stack->undo();
            stack->redo();
        }
        return secondsSince(start);
    }

    double timeBare()
    {
        ::orvo::config::ipc::ConfiguratorBackendIf *backend = manager->backend();
        ::orvo::config::ipc::KvErr result;
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < kStepsPerSample; ++step) {
            backend->setParamValue(result, "ovak[0]", "label", "alpha", kDevice);
            backend->setParamValue(result, "ovak[0]", "label", "omega", kDevice);
        }
        return secondsSince(start);
    }
};

World *world = nullptr;

void BM_UndoRedo(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world->timeUndoRedo());
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);

void BM_BareSetParamValue(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world->timeBare());
}
BENCHMARK(BM_BareSetParamValue)->Unit(benchmark::kMillisecond);

// The synthetic devices lack some device data; the engine's notes about it
// are not measured.
void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

int main(int argc, char **argv)
{
    // The commands set the busy cursor: a GUI application, on no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qunsetenv("KV_SUPPORTED_KITS");
    qInstallMessageHandler(dropMessages);

    World opened;
    if (!opened.open()) {
        std::fprintf(stderr, "cannot open the design through the manager\n");
        return 1;
    }
    world = &opened;
    benchmark::RunSpecifiedBenchmarks();

    kvbench::PairTimes times;
    opened.timeBare();
    opened.timeUndoRedo();
    kvbench::timeInterleavedPairs(
        kPairs, [&opened] { return opened.timeBare(); },
        [&opened] { return opened.timeUndoRedo(); }, times);
    const double ratio = kvbench::median(times.ratios);
    std::printf("| side | median us per undo+redo |\n");
    std::printf("| two bare setParamValue calls | %.1f |\n",
                kvbench::median(times.first) / kStepsPerSample * 1e6);
    std::printf("| undo + redo through the stack | %.1f |\n",
                kvbench::median(times.second) / kStepsPerSample * 1e6);
    std::printf("undo+redo of a parameter change against two bare setParamValue calls: %.2fx "
                "(%s)\n",
                ratio, ratio <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    world = nullptr;
    return 0;
}
