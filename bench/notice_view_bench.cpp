// The notice list panel: KvNoticeSetView::setNotices of 1,000 and of 10,000
// notices on a shown view (900 by 500 on the offscreen platform), each
// followed by the event processing that lays out and paints the new rows.
// The notices mix the four design kinds with a few side effects, every
// fourth has a fix-up (a button in its row) and every place and message
// is its own. Each size has a view of its own that is handed a list of the
// same size again, so every call also clears a full tree. The sizes run in
// interleaved pairs; the program prints the median cost per notice at
// 10,000 against 1,000 (target: at most 1.5x).
#include "KvBenchMedian.h"

#include "config_toolkit/KvNotice.h"
#include "config_toolkit/ui/KvNoticeSetView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

constexpr int kPairs = 9;
constexpr double kTarget = 1.5;

class BenchPlace : public KvLocation
{
public:
    explicit BenchPlace(QString name) : m_name(std::move(name)) { }
    QString displayName() const override { return m_name; }
    QStringList path() const override { return { m_name }; }
    std::unique_ptr<KvLocation> clone() const override
    {
        return std::make_unique<BenchPlace>(m_name);
    }

private:
    QString m_name;
};

class BenchFixup : public KvNoticeFixup
{
public:
    void apply(std::function<void()>) override { }
    QString description() const override { return QStringLiteral("Set the default value"); }
};

std::vector<KvNotice> benchNotices(int count)
{
    const KvNoticeType *kinds[] = { &errorNoticeType(),     &warningNoticeType(),
                                    &taskNoticeType(),      &infoNoticeType(),
                                    &warningNoticeType(),   &errorNoticeType(),
                                    &sideEffectNoticeType() };
    const auto fixup = std::make_shared<BenchFixup>();
    std::vector<KvNotice> notices;
    notices.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::vector<std::shared_ptr<KvNoticeFixup>> fixups;
        if (i % 4 == 0)
            fixups.push_back(fixup);
        notices.emplace_back(
            *kinds[i % 7], std::make_shared<BenchPlace>(QStringLiteral("Widget %1").arg(i % 997)),
            QStringLiteral("Parameter %1 of sensor %2 has a value outside its range; the scan "
                           "uses the nearest allowed value instead")
                .arg(i)
                .arg(i % 31),
            std::move(fixups));
    }
    return notices;
}

struct Shown
{
    explicit Shown(int count) : notices(benchNotices(count))
    {
        for (const KvNoticeType *type :
             { &errorNoticeType(), &warningNoticeType(), &taskNoticeType(), &infoNoticeType() })
            view.addNoticeType(*type);
        view.resize(900, 500);
        view.show();
        QCoreApplication::processEvents();
        run();
    }
    void run()
    {
        view.setNotices(notices);
        QCoreApplication::processEvents();
        // The buttons of the rows just replaced go at the next turn of the
        // event loop; that is part of a new list's cost.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<KvNotice> notices;
    KvNoticeSetView view;
};

double timeRuns(Shown &shown, int repeat)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; ++i)
        shown.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeat;
}

void BM_SetNotices(benchmark::State &state)
{
    Shown shown(static_cast<int>(state.range(0)));
    for (auto _ : state)
        shown.run();
}
BENCHMARK(BM_SetNotices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    Shown small(1000);
    Shown large(10000);
    kvbench::PairTimes times;
    kvbench::timeInterleavedPairs(
        kPairs, [&small] { return timeRuns(small, 5) / 1000; },
        [&large] { return timeRuns(large, 1) / 10000; }, times);
    const double growth = kvbench::median(times.ratios);
    std::printf("setNotices: per notice %.2f us at 1,000, %.2f us at 10,000; growth %.2fx "
                "(target at most %.1fx)\n",
                kvbench::median(times.first) * 1e6, kvbench::median(times.second) * 1e6, growth,
                kTarget);
    return 0;
}
