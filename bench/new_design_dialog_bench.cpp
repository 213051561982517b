// The new-design dialog's refill: KvNewDesignDialog::setMpnLists on a shown
// dialog (offscreen platform), with N MCU part numbers and N companions
// (N = 500 or 5,000), the user's MCU and 50 companions checked by the user,
// kept across every refill, followed by the event processing that lays out
// and paints the refilled dialog. The caller runs it at every change of the
// file name or the library, so its cost per part number should not grow
// with the list. The sizes run in interleaved pairs; the program prints the
// median cost per part number at 5,000 against 500 (target: at most 1.5x).
#include "KvBenchMedian.h"

#include "config_toolkit/ui/KvNewDesignDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace orvo::config_toolkit;

namespace {

constexpr int kSmall = 500;
constexpr int kLarge = 5000;
constexpr int kChecked = 50;
constexpr int kPairs = 9;
constexpr double kTarget = 1.5;

// Refills per timed sample, so that both sizes take similar times.
int roundsFor(int count) { return count == kSmall ? 20 : 2; }

// A dialog whose user has picked an MCU and checked 50 companions spread
// over the list, and two library answers of the same devices to alternate
// between, as a changed file name or library gives.
struct Refills
{
    explicit Refills(int count)
    {
        QStringList mcus;
        QStringList companions;
        for (int i = 0; i < count; ++i) {
            mcus << QStringLiteral("PX%1-MCU-QFN%2")
                        .arg(i, 5, 10, QLatin1Char('0'))
                        .arg(32 + i % 5 * 16);
            companions << QStringLiteral("CMP%1-PWR-SOT%2")
                              .arg(i, 5, 10, QLatin1Char('0'))
                              .arg(23 + i % 3);
        }
        updates[0] = KvNewDesignDataUpdate(mcus, companions,
                                           QStringLiteral("/libs/default/devicesupport.xml"), 2);
        updates[1] = KvNewDesignDataUpdate(mcus, companions,
                                           QStringLiteral("/libs/custom/devicesupport.xml"), 1);
        dialog.setFileName(QStringLiteral("/designs/board.orvo"));
        dialog.setMpnLists(updates[0], mcus.at(count / 2), {});
        dialog.show();
        QCoreApplication::processEvents();
        // The user's own picks, as the dialog's signals record them.
        dialog.findChild<QComboBox *>(QStringLiteral("TEST_MCU"))->setCurrentIndex(count / 3);
        dialog.setUserSetMcuMpnsTrue();
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("TEST_COMPANIONS"));
        for (int i = 0; i < kChecked; ++i)
            list->item(i * (count / kChecked) + 7)->setCheckState(Qt::Checked);
        QCoreApplication::processEvents();
    }

    double time(int rounds)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < rounds; ++round) {
            dialog.setMpnLists(updates[++next % 2], QString(), {});
            QCoreApplication::processEvents();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    bool keptThePicks() const
    {
        return dialog.checkedCompanionMpns().size() == kChecked && !dialog.mcuMpn().isEmpty()
            && dialog.isMcuMpnValid();
    }

    KvNewDesignDialog dialog;
    KvNewDesignDataUpdate updates[2];
    int next = 0;
};

std::unique_ptr<Refills> small;
std::unique_ptr<Refills> large;

void BM_SetMpnLists(benchmark::State &state)
{
    Refills &refills = state.range(0) == kSmall ? *small : *large;
    for (auto _ : state)
        benchmark::DoNotOptimize(refills.time(1));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetMpnLists)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    small = std::make_unique<Refills>(kSmall);
    large = std::make_unique<Refills>(kLarge);
    benchmark::RunSpecifiedBenchmarks();

    // One untimed refill each, then the interleaved pairs.
    small->time(1);
    large->time(1);
    kvbench::PairTimes times;
    kvbench::timeInterleavedPairs(
        kPairs, [] { return small->time(roundsFor(kSmall)) / (roundsFor(kSmall) * kSmall); },
        [] { return large->time(roundsFor(kLarge)) / (roundsFor(kLarge) * kLarge); }, times);
    if (!small->keptThePicks() || !large->keptThePicks()) {
        std::fprintf(stderr, "the refills lost the user's picks\n");
        return 1;
    }
    const double ratio = kvbench::median(times.ratios);
    std::printf("| MPNs | ms per refill | per MPN, us |\n");
    std::printf("| %d | %.2f | %.2f |\n", kSmall, kvbench::median(times.first) * kSmall * 1e3,
                kvbench::median(times.first) * 1e6);
    std::printf("| %d | %.2f | %.2f |\n", kLarge, kvbench::median(times.second) * kLarge * 1e3,
                kvbench::median(times.second) * 1e6);
    std::printf("per-MPN cost of setMpnLists at %d against %d: %.2fx (%s)\n", kLarge, kSmall, ratio,
                ratio <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    small.reset();
    large.reset();
    benchmark::Shutdown();
    return 0;
}
