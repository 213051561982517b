// Expression evaluator: 10,000 distinct expressions evaluated 100 times
// through the parse cache (KvExprEval::evaluate), against parsing every text
// each time before evaluating it. The program prints the ratio of the two,
// measured in the same run; the cache should make it at least 10.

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
        for (int round = 0; round < kRounds; ++round) {
            for (const QString &text : texts) {
                const auto tree = evaluator.parse(text);
                benchmark::DoNotOptimize(tree->evaluate(contexts.chain, evaluator.typeMgr()));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kExpressions * kRounds);
}

// One iteration is a million evaluations. Repetitions of the two run
// interleaved in random order (see main) and the ratio is taken between the
// medians, so that a machine whose speed drifts during the run (a shared
// virtual machine) affects both sides alike.
BENCHMARK(BM_CachedEvaluate)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_ParseAndEvaluate)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// Keeps the real time of every repetition of each benchmark, to print the
// ratio of their medians.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name].push_back(run.real_accumulated_time
                                                              / double(run.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double median(const std::string &name) const
    {
        const auto found = seconds.find(name);
        if (found == seconds.end() || found->second.empty())
            return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    std::map<std::string, std::vector<double>> seconds;
};

} // namespace

int main(int argc, char **argv)
{
    // Interleave the repetitions of the two benchmarks unless told otherwise.
    std::vector<char *> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool hasInterleave = false;
    for (int i = 1; i < argc; ++i)
        hasInterleave |=
            std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!hasInterleave)
        args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double cached = reporter.median("BM_CachedEvaluate");
    const double parsed = reporter.median("BM_ParseAndEvaluate");
    if (cached > 0 && parsed > 0) {
        const double ratio = parsed / cached;
        std::printf("median times: cached %.0f ms, parse-and-evaluate %.0f ms\n", cached * 1e3,
                    parsed * 1e3);
        std::printf("ratio parse-and-evaluate / cached evaluation: %.1fx (%s)\n", ratio,
                    ratio >= 10.0 ? "cache at least 10x faster" : "BELOW the 10x target");
    }
    benchmark::Shutdown();
    return 0;
}
