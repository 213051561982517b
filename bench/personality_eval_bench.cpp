// An evaluation pass over a design's personalities: for each personality,
// every parameter's pending evaluations through the expression evaluator
// (its parse cache warm), then its value problems, as the personality
// evaluator runs them. 200 personalities of 20 expression parameters
// against 20 personalities of the same template, the sizes interleaved in
// pairs. A pass does the same work for every personality, so the larger
// pass should take 10x the smaller one; the target is at most 11x.
//
// The template's 20 parameters: 10 read-only strings whose name and default
// are expressions, 10 read-only ranges whose default, maximum and
// visibility are expressions (ranges report their value problems against
// the evaluated bounds; a few of the defaults lie outside them). Every
// personality answers the identifier "index" with its number among 20, so
// values differ while the texts, and so the parse cache entries, are
// shared, and the larger design repeats the smaller one's work exactly.
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextMath.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/parameters/KvParamTemplateRange.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

constexpr int kSmall = 20;
constexpr int kLarge = 200;
constexpr int kParams = 20;
constexpr int kPairs = 15;
constexpr double kTarget = 11.0;

std::unique_ptr<personalities::KvPersonalityTemplateData> expressionTemplate()
{
    auto t = std::make_unique<personalities::KvPersonalityTemplateData>(
        QStringLiteral("calc"), QStringLiteral("Calc"), QStringLiteral("calc"),
        KvVersion(1, 0, -1, -1));
    for (int i = 0; i < kParams / 2; ++i) {
        t->addParamTemplate(std::make_unique<parameters::KvParamTemplateString>(
            QStringLiteral("s%1").arg(i), QStringLiteral("S`${index + %1}`").arg(i), "g", "d",
            QStringLiteral("`${index * %1 + 7}`").arg(i + 1), "true", "false", "false"));
        t->addParamTemplate(std::make_unique<parameters::KvParamTemplateRange>(
            QStringLiteral("r%1").arg(i), QStringLiteral("R%1").arg(i), "g", "d",
            QStringLiteral("`${index * %1}`").arg(i + 1), QStringLiteral("`${index >= %1}`").arg(i),
            "false", "false", "0", QStringLiteral("`${15 * %1 + index % 3}`").arg(i + 1), "1"));
    }
    return t;
}

// Answers "index" with the personality's number.
class KvIndexContext : public expressions::IKvExprContext
{
public:
    explicit KvIndexContext(qint64 index) : m_index(index) { }
    std::optional<expressions::KvExprItem> lookupIdentifier(const expressions::KvExprTypeMgr &types,
                                                            const QString &name) override
    {
        if (name != QLatin1String("index"))
            return std::nullopt;
        return expressions::KvExprItem(types.int64Type(), QVariant(m_index));
    }
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &, const QString &,
                 const std::vector<expressions::KvExprItem> &) override
    {
        return std::nullopt;
    }

private:
    qint64 m_index;
};

struct Design
{
    explicit Design(const personalities::KvPersonalityTemplateData &t, int count)
    {
        for (int i = 0; i < count; ++i) {
            personalities.push_back(std::make_unique<personalities::KvPersonality>(
                t,
                fitter::fitlib::KvFitChipLocation::fromString(QStringLiteral("blk[%1]").arg(i))));
            // The larger design is the smaller one ten times over: the same
            // values, and the same value problems, per personality.
            contexts.push_back(std::make_unique<KvIndexContext>(i % kSmall));
        }
    }

    // One pass; the number of value problems found, which the template makes
    // the same for every pass of a design.
    std::size_t pass()
    {
        expressions::KvExprContextMath math;
        std::size_t problems = 0;
        for (std::size_t i = 0; i < personalities.size(); ++i) {
            expressions::KvExprContextChain chain { contexts[i].get(), &math };
            const parameters::KvExprCallback callback = [&chain](const QString &text,
                                                                 expressions::KvExprKind kind) {
                return expressions::KvExprEval::evaluateAs(chain, text, kind);
            };
            const personalities::KvPersonality &p = *personalities[i];
            for (parameters::KvParam *param : p.orderedParams()) {
                const KvError evaluated = param->evaluate(callback);
                if (evaluated.code != 0) {
                    // Every text is a valid expression.
                    std::fprintf(stderr, "%s: %s\n", qPrintable(param->id()),
                                 qPrintable(evaluated.message()));
                    std::abort();
                }
                problems += param->valueErrors().size();
            }
        }
        return problems;
    }

    std::vector<std::unique_ptr<personalities::KvPersonality>> personalities;
    std::vector<std::unique_ptr<KvIndexContext>> contexts;
};

const personalities::KvPersonalityTemplateData &sharedTemplate()
{
    static const auto t = expressionTemplate();
    return *t;
}

Design &design(int count)
{
    static std::map<int, std::unique_ptr<Design>> designs;
    std::unique_ptr<Design> &d = designs[count];
    if (!d)
        d = std::make_unique<Design>(sharedTemplate(), count);
    return *d;
}

int iterations(int count) { return 4000 / count; }

void BM_EvaluationPass(benchmark::State &state)
{
    Design &d = design(int(state.range(0)));
    std::size_t problems = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(problems += d.pass());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    expressions::KvExprEval evaluator;
    expressions::KvExprEval::ScopedInstance scoped(evaluator);
    // Both designs built and passed once before any timing: the parse cache
    // holds every text, and each range has taken its evaluated default.
    const std::size_t smallProblems = design(kSmall).pass();
    const std::size_t largeProblems = design(kLarge).pass();
    if (design(kSmall).pass() != smallProblems || design(kLarge).pass() != largeProblems)
        std::abort();
    const std::size_t parses = evaluator.parseCount();

    kvbench::registerSizePairs("BM_EvaluationPass", BM_EvaluationPass, kPairs, kSmall, kLarge,
                               iterations);
    kvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (evaluator.parseCount() != parses)
        std::abort(); // a timed pass parsed: the cache missed

    const kvbench::SizePairs pairs =
        kvbench::sizePairs(reporter, "BM_EvaluationPass", kPairs, kSmall, kLarge, iterations);
    if (!pairs.growth.empty()) {
        std::vector<double> passRatios;
        for (const double perPersonality : pairs.growth)
            passRatios.push_back(perPersonality * kLarge / kSmall);
        const double ratio = kvbench::median(passRatios);
        std::printf("evaluation pass (evaluate, valueErrors) of %d expression parameters per "
                    "personality, %d interleaved pairs, %zu texts parsed once:\n",
                    kParams, kPairs, parses);
        std::printf("| personalities | pass ms | per personality us | value problems |\n");
        std::printf("| %d | %.3f | %.2f | %zu |\n", kSmall,
                    kvbench::median(pairs.times.at(kSmall)) * 1e3,
                    kvbench::median(pairs.times.at(kSmall)) / kSmall * 1e6, smallProblems);
        std::printf("| %d | %.3f | %.2f | %zu |\n", kLarge,
                    kvbench::median(pairs.times.at(kLarge)) * 1e3,
                    kvbench::median(pairs.times.at(kLarge)) / kLarge * 1e6, largeProblems);
        std::printf("%d personalities against %d: %.2fx (%s)\n", kLarge, kSmall, ratio,
                    ratio <= kTarget ? "within 11x" : "ABOVE the 11x target");
    }
    benchmark::Shutdown();
    return 0;
}
