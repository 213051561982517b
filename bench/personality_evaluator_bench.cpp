// The personality evaluator's evaluateAll on a device of 200 blocks, each
// carrying a personality of one template of 20 expression parameters (10
// read-only strings, 10 read-only ranges with evaluated bounds, so that
// every pass evaluates every default again; a few defaults lie outside
// their bounds and give notices). Three calls, interleaved in rounds:
//   first pass   a fresh evaluator: builds every context chain, evaluates;
//   dirty pass   after markDirty: the chains are kept, everything is
//                evaluated again;
//   unchanged    evaluateAll again with nothing changed: the kept notices.
// The unchanged call should cost at most a tenth of a pass.
#include "KvBenchMedian.h"

#include "config_toolkit/config_hw/eval/KvExprContextPersonalityGloballyExposedMembers.h"
#include "config_toolkit/config_hw/eval/KvPersonalityExprEval.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamTemplateRange.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

// Each pass evaluates 200 × 20 = 4,000 parameters, with every personality built from the one
// template.
constexpr int kPersonalities = 200;
constexpr int kParams = 20;
constexpr int kRounds = 15;
constexpr double kTarget = 0.1;

// Ten string and ten range templates are added in pairs. For i = 0 the string default is `${1 * 3
// + 7}` followed by the instance name. The range default is `${1 * 20}` = 20 against a last bound
// of `${15 * 1 + 4}` = 19. For i = 4 and 8 it is 100 against 79 and 180 against 139. Every other i
// gives 15(i+1) against 15(i+1)+4.
std::unique_ptr<personalities::KvPersonalityTemplateData> benchTemplate()
{
    auto t = std::make_unique<personalities::KvPersonalityTemplateData>(
        QStringLiteral("calc"), QStringLiteral("Calc"), QStringLiteral("calc"),
        KvVersion(1, 0, -1, -1));
    for (int i = 0; i < kParams / 2; ++i) {
        t->addParamTemplate(std::make_unique<parameters::KvParamTemplateString>(
            QStringLiteral("s%1").arg(i), QStringLiteral("S%1").arg(i), "g", "d",
            QStringLiteral("`${%1 * 3 + 7}`_`${INST_NAME}`").arg(i + 1), "true", "false", "false"));
        t->addParamTemplate(std::make_unique<parameters::KvParamTemplateRange>(
            QStringLiteral("r%1").arg(i), QStringLiteral("R%1").arg(i), "g", "d",
            // Three of the ten defaults lie above their maximum.
            QStringLiteral("`${%1 * %2}`").arg(i + 1).arg(i % 4 == 0 ? 20 : 15),
            QStringLiteral("`${%1 >= 0}`").arg(i), "false", "false", "0",
            QStringLiteral("`${15 * %1 + 4}`").arg(i + 1), "1"));
    }
    return t;
}

// One device and its design: hierarchy, architecture view, BlockConfig.
struct BenchDevice
{
    // personalityTemplate is declared first, so it is built before the body hands
    // *personalityTemplate to each personality.
    BenchDevice() : personalityTemplate(benchTemplate()), section(nullptr), global(nullptr)
    {
        // The one category's pattern matches the "blk[N]" locations the loop below gives the
        // personalities.
        auto view = std::make_shared<devicedb::KvZuvVantryArchView>();
        devicedb::KvResourceCategory blocks;
        blocks.fileName = QStringLiteral("blocks");
        view->categories.emplace_back(blocks,
                                      QRegularExpression(QStringLiteral("^blk\\[\\d+\\]$")));
        device.name = QStringLiteral("MPN-B");
        device.archViewPath = QStringLiteral("memory:arch");
        device.cache = &cache;
        // The loader only returns the view made above, so the view is found under
        // device.archViewPath without reading anything from disk.
        cache.getOrLoad<devicedb::KvZuvVantryArchView>(
            device.archViewPath, false, [view](const QString &, bool) {
                return KvResultOrError<std::shared_ptr<devicedb::KvZuvVantryArchView>>(view);
            });
        // Element i of the hierarchy and the personality at blk[i] are made together, so every
        // personality's location has a matching element.
        for (int i = 0; i < kPersonalities; ++i) {
            hierarchy.addElement(nullptr, QStringLiteral("blk"), i,
                                 QStringLiteral("Block %1").arg(i));
            section.addPersonality(std::make_shared<personalities::KvPersonality>(
                *personalityTemplate,
                fitter::fitlib::KvFitChipLocation(QStringLiteral("blk[%1]").arg(i))));
        }
    }

    // Each call gives a new evaluator over the same shared device, so it starts with no context
    // chains and no notices.
    std::unique_ptr<personalities::KvPersonalityExprEval> evaluator()
    {
        return std::make_unique<personalities::KvPersonalityExprEval>(
            &hierarchy, &device, QStringLiteral("dev0"), QStringLiteral("MPN-B"), nullptr,
            &ipBlocks, QFileInfo(), &section, &global);
    }

    std::unique_ptr<personalities::KvPersonalityTemplateData> personalityTemplate;
    fitter::fitlib::KvResourceHierarchy hierarchy { QStringLiteral("chip") };
    devicedb::KvDeviceDataCache cache;
    devicedb::KvDcDevice device;
    personalities::KvPersonalityExprEval::IpBlockTable ipBlocks;
    projmgmt::KvDesignFileElementPersonalities section;
    config_hw::eval::KvExprContextPersonalityGloballyExposedMembers global;
};

// Built once, on the first call, which is the warm-up in main. No benchmark or round pays for
// building the 200 personalities.
BenchDevice &benchDevice()
{
    static BenchDevice device;
    return device;
}

// Wall-clock seconds: for example, 2,500,000 ns gives 0.0025 s.
template<typename F>
double benchSeconds(F &&call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return timer.nsecsElapsed() / 1e9;
}

void BM_FirstPass(benchmark::State &state)
{
    for (auto _ : state) {
        // Making and destroying the evaluator are kept out of the timing, so only the cold
        // evaluateAll is measured.
        state.PauseTiming();
        auto evaluator = benchDevice().evaluator();
        state.ResumeTiming();
        benchmark::DoNotOptimize(evaluator->evaluateAll());
        state.PauseTiming();
        evaluator.reset();
        state.ResumeTiming();
    }
}

void BM_DirtyPass(benchmark::State &state)
{
    auto evaluator = benchDevice().evaluator();
    // This call builds the chains before the loop. Each timed iteration then measures only
    // markDirty and a full re-evaluation.
    evaluator->evaluateAll();
    for (auto _ : state) {
        evaluator->markDirty();
        benchmark::DoNotOptimize(evaluator->evaluateAll());
    }
}

void BM_UnchangedCall(benchmark::State &state)
{
    auto evaluator = benchDevice().evaluator();
    // After this call nothing is changed, so each timed call measures returning the kept notices.
    evaluator->evaluateAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator->evaluateAll());
}

BENCHMARK(BM_FirstPass)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DirtyPass)->Unit(benchmark::kMillisecond)->Iterations(20);
// The unchanged call is expected to be cheap, so it gets ten times the iterations of the passes.
BENCHMARK(BM_UnchangedCall)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object is created before any Qt type is used.
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    expressions::KvExprEval exprEval;
    // The scoped instance lives until main returns, so it covers the warm-up, the benchmarks and
    // the rounds alike.
    expressions::KvExprEval::ScopedInstance scoped(exprEval);

    // One pass before any timing: the parse cache holds every text, and the
    // notices are checked to be the same on every kind of call.
    std::size_t notices = 0;
    {
        // If a dirty pass or an unchanged call returns a different number of notices than the
        // first pass, the program aborts before any timing.
        auto evaluator = benchDevice().evaluator();
        notices = evaluator->evaluateAll().size();
        evaluator->markDirty();
        if (evaluator->evaluateAll().size() != notices
            || evaluator->evaluateAll().size() != notices)
            std::abort();
    }
    benchmark::RunSpecifiedBenchmarks();

    // The three calls interleaved, round by round, on a shared machine.
    std::vector<double> first, dirty, unchanged, unchangedToDirty, unchangedToFirst;
    // Each round uses a new evaluator and always runs the same order on it: first pass, dirty
    // pass, unchanged call. This way the unchanged call follows a dirty pass, just as in
    // BM_UnchangedCall.
    for (int round = 0; round < kRounds; ++round) {
        auto evaluator = benchDevice().evaluator();
        first.push_back(benchSeconds([&] { evaluator->evaluateAll(); }));
        dirty.push_back(benchSeconds([&] {
            evaluator->markDirty();
            evaluator->evaluateAll();
        }));
        unchanged.push_back(benchSeconds([&] { evaluator->evaluateAll(); }));
        // The ratio is taken within the round, so a slow stretch of a shared machine affects both
        // sides of it. For example, 0.2 ms unchanged over a 4 ms dirty pass gives 0.05.
        unchangedToDirty.push_back(unchanged.back() / dirty.back());
        unchangedToFirst.push_back(unchanged.back() / first.back());
    }
    // This is the median of the per-round ratios, not the ratio of the median times.
    const double ratio = kvbench::median(unchangedToDirty);
    std::printf("evaluateAll of %d personalities x %d parameters (%zu notices), %d interleaved "
                "rounds:\n",
                kPersonalities, kParams, notices, kRounds);
    std::printf("| first pass ms | pass after markDirty ms | unchanged call ms | unchanged / "
                "dirty pass | unchanged / first pass |\n");
    std::printf("| %.3f | %.3f | %.3f | %.4f | %.4f |\n", kvbench::median(first) * 1e3,
                kvbench::median(dirty) * 1e3, kvbench::median(unchanged) * 1e3, ratio,
                kvbench::median(unchangedToFirst));
    // The result is only printed against kTarget: the exit code is 0 whether or not the ratio
    // exceeds 0.1.
    std::printf("unchanged call against a pass: %.4f (%s)\n", ratio,
                ratio <= kTarget ? "within a tenth" : "ABOVE the tenth target");
    // Shutdown is called on both normal paths; the early return for unrecognized arguments skips
    // it.
    benchmark::Shutdown();
    return 0;
}
