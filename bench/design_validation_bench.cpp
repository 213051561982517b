// The validators' costs as a design grows. A device validator over N
// personalities (each on its own block, each with a newer template, so each
// gives one warning and every check runs) computes its first notices after a
// reset: the time per personality at 1,000 against 100 should stay within
// 1.5x (the checks are linear). A second request answers from the cache:
// under 1/100 of the first. Duplicate removal over N notices (every one
// listed twice) per notice at 100,000 against 10,000: within 1.5x (one hash
// set pass). Medians of interleaved rounds.
#include "KvBenchMedian.h"

#include "tests/config_toolkit/fitter/fitlib/KvTreeBuilder.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/config_hw/KvDeviceDesignData.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"
#include "config_toolkit/validation/KvDesignDeviceValidator.h"
#include "config_toolkit/validation/KvValidationHelpers.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

// Interleaved pairs per measure; also printed in the table header as the count behind each median.
constexpr int kRounds = 9;

// The device's evaluator as the validator reads it: the section and nothing
// evaluated.
class BenchEvaluator : public personalities::IKvPersonalityEvaluator
{
public:
    // Both notice sources return nothing, so every notice the validator reports comes from its own
    // checks.
    std::vector<KvDesignNotice> notices() override { return {}; }
    // Returns the section BenchDevice assigns; it is null until then.
    projmgmt::KvDesignFileElementPersonalities *designPersonalities() override { return section; }
    std::vector<KvDesignNotice> evaluateAll() override { return {}; }
    // No personality is found by location, and no expression context is given, for any input.
    personalities::KvPersonality *personalityAt(const QString &) override { return nullptr; }
    const PersonalityTable &personalitiesByLocation() override { return table; }
    expressions::IKvExprContext *contextChain(const personalities::KvPersonality *, bool) override
    {
        return nullptr;
    }
    // Only emits the signal; no evaluator state changes.
    void markDirty() override { emit markedDirty(); }
    void personalityModified(const personalities::KvPersonality *, bool) override { }
    void clearEvaluationCaches() override { }
    void forgetPersonality(const personalities::KvPersonality *) override { }

    // Not owned; points into the BenchDevice that also owns the validator.
    projmgmt::KvDesignFileElementPersonalities *section = nullptr;
    // Left empty; the validator gets an empty table from personalitiesByLocation.
    PersonalityTable table;
};

struct BenchDevice
{
    // All personalities share one template (vb at version 1.0) and one template-manager entry, so
    // each is in the same state and yields one notice. The constructor aborts unless the validator
    // reports exactly count notices.
    explicit BenchDevice(int count)
        : templates(QHash<QString, QString> { { "vb-1.0", "vb-2.0" } }), section(&templates),
          personalityTemplate(QStringLiteral("vb"), QStringLiteral("Bench"),
                              QStringLiteral("bench"), KvVersion(1, 0, -1, -1))
    {
        // Each blk[i] element is added to the resource hierarchy under the same text its
        // personality's location is parsed from. For example, i = 3 gives element blk[3], labelled
        // "Block 3", and a personality at blk[3].
        KvTreeBuilder build(hierarchy);
        for (int i = 0; i < count; ++i) {
            const QString text = QStringLiteral("blk[%1]").arg(i);
            build.element(text, QStringLiteral("Block %1").arg(i));
            section.addPersonality(std::make_shared<personalities::KvPersonality>(
                personalityTemplate, fitter::fitlib::KvFitChipLocation::fromString(text)));
        }
        // Services, context and evaluator are wired before the validator is created, because it is
        // given pointers to them.
        services.templateManager = &templates;
        context.deviceId = QStringLiteral("B[0]");
        context.resourceHierarchy = &hierarchy;
        context.services = &services;
        evaluator.section = &section;
        validator = std::make_unique<validation::KvDesignDeviceValidator>(&context, &evaluator);
        // This first call also warms the validator before any timing.
        if (validator->notices().size() != std::size_t(count))
            std::abort();
    }

    double timeFirst()
    {
        // The reset happens outside the timed span, so only the recomputation is measured.
        validator->reset();
        const auto start = std::chrono::steady_clock::now();
        validator->notices();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // No reset before the call, so it answers from whatever the previous notices() call left.
    double timeCached()
    {
        const auto start = std::chrono::steady_clock::now();
        validator->notices();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    content::KvPersonalityTemplateManager templates;
    projmgmt::KvDesignFileElementPersonalities section;
    personalities::KvPersonalityTemplateData personalityTemplate;
    fitter::fitlib::KvResourceHierarchy hierarchy { QStringLiteral("chip") };
    config_hw::KvToolkitServices services;
    config_hw::KvDeviceDesignData context;
    BenchEvaluator evaluator;
    // Declared last, so it is destroyed first, while the context and evaluator it points to are
    // still alive.
    std::unique_ptr<validation::KvDesignDeviceValidator> validator;
};

std::vector<KvDesignNotice> benchNotices(int count)
{
    std::vector<KvDesignNotice> notices;
    // Reserving 2 * count up front means the second loop, which appends copies of earlier
    // elements, never reallocates.
    notices.reserve(2 * count);
    for (int i = 0; i < count; ++i) {
        notices.emplace_back(std::vector<QString> { QStringLiteral("hw"), QStringLiteral("B[0]"),
                                                    QStringLiteral("blk[%1]").arg(i) },
                             QStringLiteral("Block %1").arg(i), 1,
                             QStringLiteral("Notice number %1").arg(i));
    }
    // Appends each notice a second time, so every one appears twice, e.g. 10,000 distinct notices
    // become 20,000 entries.
    for (int i = 0; i < count; ++i)
        notices.push_back(notices[i]);
    return notices;
}

double timeRemoval(int count)
{
    // The vector is built before the clock starts; only removeDuplicateNotices is timed.
    std::vector<KvDesignNotice> notices = benchNotices(count);
    const auto start = std::chrono::steady_clock::now();
    validation::removeDuplicateNotices(notices);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Exactly one copy of each notice must survive, or the program aborts.
    if (notices.size() != std::size_t(count))
        std::abort();
    // Cost per input entry: for 10,000, the time is divided by 20,000.
    return took / (2.0 * count);
}

// Filled by the benchmark functions and read by main after RunSpecifiedBenchmarks returns.
kvbench::PairTimes firstTimes; // per personality: 100, then 1,000
kvbench::PairTimes cachedTimes; // first request, then the cached one (1,000)
kvbench::PairTimes removalTimes; // per notice: 10,000, then 100,000

void BM_DeviceValidatorNotices(benchmark::State &state)
{
    // Both devices are built outside the loop. With Iterations(1) the body runs once, and each
    // timeInterleavedPairs call times kRounds pairs.
    BenchDevice small(100);
    BenchDevice large(1000);
    for (auto _ : state) {
        kvbench::timeInterleavedPairs(
            kRounds, [&] { return small.timeFirst() / 100; },
            [&] { return large.timeFirst() / 1000; }, firstTimes);
        kvbench::timeInterleavedPairs(
            kRounds, [&] { return large.timeFirst(); }, [&] { return large.timeCached(); },
            cachedTimes);
    }
}

void BM_DuplicateRemoval(benchmark::State &state)
{
    for (auto _ : state) {
        // Each timing call builds its own vector of notices, so no round reuses another's
        // deduplicated list.
        kvbench::timeInterleavedPairs(
            kRounds, [] { return timeRemoval(10000); }, [] { return timeRemoval(100000); },
            removalTimes);
    }
}

BENCHMARK(BM_DeviceValidatorNotices)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DuplicateRemoval)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    // Unknown command-line flags end the program with status 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    const double first = kvbench::median(firstTimes.ratios);
    const double cached = kvbench::median(cachedTimes.ratios);
    const double removal = kvbench::median(removalTimes.ratios);
    std::printf("| measure | baseline us | measured us | ratio (median of %d pairs) |\n", kRounds);
    // The 1.5x limits are inclusive; the cache target requires a ratio strictly below 0.01.
    std::printf("| first notices per personality, 1,000 vs 100 | %.3f | %.3f | %.2fx (%s) |\n",
                kvbench::median(firstTimes.first) * 1e6, kvbench::median(firstTimes.second) * 1e6,
                first, first <= 1.5 ? "within 1.5x" : "ABOVE the 1.5x target");
    std::printf("| cached notices vs first, 1,000 | %.1f | %.3f | %.5fx (%s) |\n",
                kvbench::median(cachedTimes.first) * 1e6, kvbench::median(cachedTimes.second) * 1e6,
                cached, cached < 0.01 ? "under 1/100" : "ABOVE the 1/100 target");
    std::printf("| duplicate removal per notice, 100,000 vs 10,000 | %.3f | %.3f | %.2fx (%s) |\n",
                kvbench::median(removalTimes.first) * 1e6,
                kvbench::median(removalTimes.second) * 1e6, removal,
                removal <= 1.5 ? "within 1.5x" : "ABOVE the 1.5x target");
    benchmark::Shutdown();
    return 0;
}
