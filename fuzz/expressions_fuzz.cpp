// libFuzzer target of the expression language: scanner, parser, syntax tree,
// operators, the math and formatting contexts, marks and the evaluator.
// Every input must come back as a value or an ERROR value, never as a crash,
// an uncaught exception or a sanitizer report.

#include "config_toolkit/expressions/KvExprAst.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/expressions/KvExprContextMath.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <sstream>

using namespace orvo::config_toolkit::expressions;

namespace {

// Answers a few identifiers of every kind, so that operators see all kinds.
class FuzzContext : public IKvExprContext
{
public:
    std::optional<KvExprItem> lookupIdentifier(const KvExprTypeMgr &mgr,
                                               const QString &name) override
    {
        if (name == QLatin1String("i"))
            return KvExprItem(mgr.int64Type(), qint64(-9223372036854775807LL - 1));
        if (name == QLatin1String("u"))
            return KvExprItem(mgr.uint64Type(), quint64(18446744073709551615ULL));
        if (name == QLatin1String("f"))
            return KvExprItem(mgr.floatType(), 1e308);
        if (name == QLatin1String("n"))
            return KvExprItem(mgr.floatType(), std::numeric_limits<double>::quiet_NaN());
        if (name == QLatin1String("s"))
            return KvExprItem(mgr.stringType(), QStringLiteral("0.0"));
        if (name == QLatin1String("b"))
            return KvExprItem(mgr.boolType(), true);
        if (name == QLatin1String("x"))
            return KvExprItem(mgr.errorType(), QStringLiteral("x failed"));
        if (name == QLatin1String("m"))
            return KvExprItem(mgr.findType(QStringLiteral("mode")), 1);
        return std::nullopt;
    }

    std::optional<KvExprItem> callFunction(const KvExprTypeMgr &, const QString &,
                                           const std::vector<KvExprItem> &) override
    {
        return std::nullopt;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A fresh evaluator per input keeps memory flat over a long run (the
    // cache only grows); the static operations reach it through instance().
    KvExprEval evaluator;
    KvExprEval::ScopedInstance scoped(evaluator);
    evaluator.typeMgr().addType(QStringLiteral("mode"),
                                { { QStringLiteral("auto"), 0 }, { QStringLiteral("manual"), 1 } });

    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    FuzzContext own;
    KvExprContextMath math;
    KvExprContextFormatting formatting;
    KvExprContextChain chain { &own, &math, &formatting };

    // The tree's printed form, when the text parses.
    try {
        std::ostringstream out;
        evaluator.parse(text)->print(out);
    } catch (const std::exception &) { }

    // Twice: the second run evaluates the cached tree.
    evaluator.evaluate(chain, text);
    evaluator.evaluate(chain, text);

    for (KvExprKind kind : { BOOL, ENUM, FLOAT, INT64, UINT64, STRING })
        KvExprEval::evaluateAs(chain, text, kind);
    KvExprEval::evaluateCondition(chain, text);
    QString output;
    KvExprEval::appendSubstituted(chain, text, output);
    return 0;
}
