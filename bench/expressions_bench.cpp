// Expression evaluator: 10,000 distinct expressions evaluated 100 times
// through the parse cache (KvExprEval::evaluate), against parsing every text
// each time before evaluating it. The two sides run interleaved, in pairs
// (cached, parsed, cached, parsed, ...), and the program prints the median of
// the per-pair ratios, so that a shared machine whose speed drifts during the
// run affects both sides of a pair alike; the cache should make it at least
// 20.

#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/expressions/KvExprContextMath.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace orvo::config_toolkit::expressions;

namespace {

constexpr int kExpressions = 10000;
constexpr int kRounds = 100;

// Identifiers of a parameter-like context: values are texts, as parameter
// values are, built the way KvExprEval::parameterItem builds them.
class ParamContext : public IKvExprContext
{
public:
    std::optional<KvExprItem> lookupIdentifier(const KvExprTypeMgr &mgr,
                                               const QString &name) override
    {
        if (name == QLatin1String("clock"))
            return KvExprItem(mgr.stringType(), QStringLiteral("48000000"),
                              KvExprItem::Unchecked());
        if (name == QLatin1String("divider"))
            return KvExprItem(mgr.stringType(), QStringLiteral("4"), KvExprItem::Unchecked());
        if (name == QLatin1String("enabled"))
            return KvExprItem(mgr.stringType(), QStringLiteral("true"), KvExprItem::Unchecked());
        if (name == QLatin1String("$block.mode"))
            return KvExprItem(mgr.stringType(), QStringLiteral("2"), KvExprItem::Unchecked());
        if (name == QLatin1String("$block.channels"))
            return KvExprItem(mgr.stringType(), QStringLiteral("8"), KvExprItem::Unchecked());
        return std::nullopt;
    }
    std::optional<KvExprItem> callFunction(const KvExprTypeMgr &, const QString &,
                                           const std::vector<KvExprItem> &) override
    {
        return std::nullopt;
    }
};

// Texts of the kind personality parameters hold, each one distinct.
const QStringList &expressions()
{
    static const QStringList texts = [] {
        QStringList list;
        list.reserve(kExpressions);
        for (int i = 0; i < kExpressions; ++i) {
            const QString n = QString::number(i);
            switch (i % 4) {
            case 0:
                list << QStringLiteral(
                            "enabled && clock / (divider + %1) > 1000 ? \"fast\" : \"slow\"")
                            .arg(n);
                break;
            case 1:
                list << QStringLiteral("(%1 << 4 | divider) & 0xFFFF").arg(n);
                break;
            case 2:
                list << QStringLiteral("$block.mode == %1 % 4 || $block.channels > %1 % 16").arg(n);
                break;
            default:
                list << QStringLiteral("toHex(clock / max(divider, %1 % 7 + 1))").arg(n);
                break;
            }
        }
        return list;
    }();
    return texts;
}

struct Contexts
{
    ParamContext params;
    KvExprContextMath math;
    KvExprContextFormatting formatting;
    KvExprContextChain chain { &params, &math, &formatting };
};

// The parsing side runs a tenth of the rounds and its time is scaled up: the
// two sides of a pair then take similar times (a few tenths of a second), so
// that a change of machine load touches both alike. Every parse-and-evaluate
// costs the same, so the scaled time is what the full million would take.
constexpr int kParsedRounds = kRounds / 10;
constexpr int kPairs = 15;
constexpr double kTarget = 20.0;

void BM_CachedEvaluate(benchmark::State &state)
{
    const QStringList &texts = expressions();
    Contexts contexts;
    for (auto _ : state) {
        // A fresh evaluator: its first round parses every text once.
        KvExprEval evaluator;
        for (int round = 0; round < kRounds; ++round) {
            for (const QString &text : texts)
                benchmark::DoNotOptimize(evaluator.evaluate(contexts.chain, text));
        }
        if (evaluator.parseCount() != std::size_t(kExpressions))
            state.SkipWithError("the cache parsed a text more than once");
    }
    state.SetItemsProcessed(state.iterations() * kExpressions * kRounds);
}

void BM_ParseAndEvaluate(benchmark::State &state)
{
    const QStringList &texts = expressions();
    Contexts contexts;
    KvExprEval evaluator;
    for (auto _ : state) {
        for (int round = 0; round < kParsedRounds; ++round) {
            for (const QString &text : texts) {
                const auto tree = evaluator.parse(text);
                benchmark::DoNotOptimize(tree->evaluate(contexts.chain, evaluator.typeMgr()));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kExpressions * kParsedRounds);
}

std::string pairName(const char *side, int pair)
{
    return std::string(side) + "/pair:" + std::to_string(pair);
}

using kvbench::median;
using kvbench::TimeReporter;

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Registered in pair order and run in that order: one iteration is a
    // million evaluations on the cached side, a hundred thousand on the other.
    for (int pair = 0; pair < kPairs; ++pair) {
        benchmark::RegisterBenchmark(pairName("BM_CachedEvaluate", pair).c_str(), BM_CachedEvaluate)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
        benchmark::RegisterBenchmark(pairName("BM_ParseAndEvaluate", pair).c_str(),
                                     BM_ParseAndEvaluate)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::vector<double> ratios, cachedTimes, parsedTimes;
    for (int pair = 0; pair < kPairs; ++pair) {
        const double cached = reporter.time(pairName("BM_CachedEvaluate", pair));
        const double parsed =
            reporter.time(pairName("BM_ParseAndEvaluate", pair)) * kRounds / kParsedRounds;
        if (cached <= 0 || parsed <= 0)
            continue; // filtered out or failed
        ratios.push_back(parsed / cached);
        cachedTimes.push_back(cached);
        parsedTimes.push_back(parsed);
    }
    if (!ratios.empty()) {
        const double ratio = median(ratios);
        std::printf("median times per million evaluations: cached %.0f ms, "
                    "parse-and-evaluate %.0f ms\n",
                    median(cachedTimes) * 1e3, median(parsedTimes) * 1e3);
        std::printf("per-pair ratios, lowest %.1fx, highest %.1fx, over %zu pairs\n",
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), ratios.size());
        std::printf("ratio parse-and-evaluate / cached evaluation (median of pairs): %.1fx (%s)\n",
                    ratio, ratio >= kTarget ? "cache at least 20x faster" : "BELOW the 20x target");
    }
    benchmark::Shutdown();
    return 0;
}
