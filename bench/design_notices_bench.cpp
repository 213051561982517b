// The design-file manager's notices: a design of the mini SDK, opened
// through the real adapter behind a proxy that answers getNotices with N
// root-cause errors (N = 500 or 5,000), each on its own location with one
// fix-up. A save with code generation first makes all N of them the notices
// known from generation, so every call both prunes that list against the
// backend's answer and types each notice against it. The sizes run in
// interleaved pairs; the program prints the median cost per notice at 5,000
// against 500 (target: within 1.5x).
#include "KvBenchFiles.h"
#include "KvBenchMedian.h"

#include "tests/config_toolkit/filemanager/KvProxyBackend.h"
#include "tests/config_toolkit/filemanager/KvScriptedPrompts.h"
#include "tests/config_toolkit/ipc/KvMiniSdk.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/filemanager/KvDesignFileManager.h"
#include "config_toolkit/filemanager/KvNewDesignData.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace orvo::config_toolkit;
namespace wire = orvo::config::ipc;

namespace {

// Number of interleaved large/small pairs that main times; each pair adds one entry to each of the
// three vectors whose medians are printed.
constexpr int kPairs = 9;

// A backend proxy whose getNotices answers with a fixed list instead of the real backend's answer,
// so the design's notice count can be chosen freely.
class CannedNotices : public kvtest::KvProxyBackend
{
public:
    using KvProxyBackend::KvProxyBackend;
    std::vector<wire::KvNotice> notices;
    // Assigning copies the whole vector into r on every call, so each notices() call also pays a
    // copy of N notices.
    void getNotices(std::vector<wire::KvNotice> &r) override { r = notices; }
};

// N root-cause errors, each on a location of its own with one fix-up.
std::vector<wire::KvNotice> cannedNotices(int count)
{
    // Every notice differs by its index, so no two share a location. For example, i = 7 gives
    // owner path location/DEV-KIT/blk[7], display "DEV-KIT blk[7]" and a fix-up on parameter p7.
    std::vector<wire::KvNotice> notices;
    for (int i = 0; i < count; ++i) {
        wire::KvNotice notice;
        notice.ownerPath = { "location", "DEV-KIT", "blk[" + std::to_string(i) + "]" };
        notice.severity = wire::KvNoticeSeverity::ERROR;
        notice.message = "Parameter " + std::to_string(i) + " has no valid value";
        notice.isRootCause = true;
        notice.ownerPathDisplay = "DEV-KIT blk[" + std::to_string(i) + "]";
        wire::KvFixup fixup;
        fixup.action = wire::KvFixupAction::PARAMETER_VALUE;
        // The fix-up carries three keys: device, parameter and the value to set, which is the same
        // for every notice.
        fixup.fixupData = { { wire::KvFixupDataKey::DEVICE_ID, "DEV-KIT" },
                            { wire::KvFixupDataKey::PARAM_ID, "p" + std::to_string(i) },
                            { wire::KvFixupDataKey::PARAM_VALUE, "1" } };
        fixup.description = "Set the value";
        notice.fixups.push_back(fixup);
        notices.push_back(notice);
    }
    return notices;
}

class BenchManager : public KvDesignFileManager
{
public:
    // The scripted prompts object is created inside the base constructor's argument list and its
    // pointer is also kept in prompts, so Setup can queue the answer that newFile asks for.
    BenchManager(const QString &tools, int count)
        : KvDesignFileManager(QString(), tools, std::nullopt,
                              prompts = new kvtest::KvScriptedPrompts(nullptr), new QUndoStack),
          count(count)
    { }
    kvtest::KvScriptedPrompts *prompts;
    // How many canned notices the wrapped backend answers with; copied into the proxy when the
    // adapter is created.
    int count;

protected:
    KvResultOrError<std::unique_ptr<IKvBackendServer>>
    createBackendAdapter(const devicedb::KvDeviceSupportLibraryFinderChainBase &chain,
                         const QString &tools, bool noLockFile) override
    {
        // Builds the real adapter first. A failure is passed back unchanged, so only a working
        // server gets wrapped.
        auto made = KvDesignFileManager::createBackendAdapter(chain, tools, noLockFile);
        if (!made.hasValue())
            return made;
        auto server =
            std::make_unique<kvtest::KvInnerServer<CannedNotices>>(std::move(made.value()));
        // The list is filled once, at adapter creation; every later getNotices returns a copy of
        // it.
        server->inner.notices = cannedNotices(count);
        return std::unique_ptr<IKvBackendServer>(std::move(server));
    }
};

struct Setup
{
    Setup(const QString &root, int count) : manager(root + "/tools", count)
    {
        // The count is part of the file name, e.g. design500.orvo and design5000.orvo, so both
        // designs can live in the same root.
        const QString path = QStringLiteral("%1/design%2.orvo").arg(root).arg(count);
        manager.prompts->newDesignAnswers.push_back(std::make_unique<KvNewDesignData>(
            1, path, std::vector<QString> { QStringLiteral("DEV-KIT") }, root, 3));
        // The && chain saves only after newFile succeeds. The size check confirms that generation
        // left exactly count notices, the state every timed call relies on.
        ok = manager.newFile() && manager.save()
            && manager.generationNotices().size() == std::size_t(count);
    }
    // One notices() call; its size is returned so DoNotOptimize keeps the call.
    std::size_t run() { return manager.notices().size(); }

    BenchManager manager;
    bool ok = false;
};

// Set by main before any benchmark runs; BM_Notices builds its design under it.
QString g_root;

void BM_Notices(benchmark::State &state)
{
    // The design is opened outside the timed loop, so only notices() calls are measured.
    Setup setup(g_root, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.run());
}
BENCHMARK(BM_Notices)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Makes one untimed call first, then returns the mean seconds per call over repeat calls.
double timeRuns(Setup &setup, int repeat)
{
    benchmark::DoNotOptimize(setup.run());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; ++i)
        benchmark::DoNotOptimize(setup.run());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeat;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, so the widgets-based manager runs without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    if (!tmp.isValid() || !kvtest::makeMiniSdk(tmp.path(), kvbench::testDataDirectory())) {
        std::fprintf(stderr, "could not build the mini SDK\n");
        return 1;
    }
    g_root = tmp.path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Both designs stay open for the whole loop, so the pairs alternate on the same state.
    Setup small(g_root, 500);
    Setup large(g_root, 5000);
    if (!small.ok || !large.ok) {
        std::fprintf(stderr, "could not open the designs\n");
        return 1;
    }
    std::vector<double> smallTimes, largeTimes, growth;
    for (int pair = 0; pair < kPairs; ++pair) {
        // Repeats of 3 at 5,000 and 30 at 500 each cover 15,000 notices per timing. Dividing by N
        // gives the cost per notice.
        const double l = timeRuns(large, 3) / 5000;
        const double s = timeRuns(small, 30) / 500;
        smallTimes.push_back(s);
        largeTimes.push_back(l);
        // Ratio per pair, e.g. 3 µs at 5,000 against 2 µs at 500 gives 1.5x.
        growth.push_back(l / s);
    }
    std::printf(
        "notices: per notice %.2f us at 500, %.2f us at 5,000; growth %.2fx (target at most "
        "1.5x)\n",
        kvbench::median(smallTimes) * 1e6, kvbench::median(largeTimes) * 1e6,
        kvbench::median(growth));
    return 0;
}
