#pragma once

#include "IKvExprAstNode.h"
#include "IKvExprContext.h"
#include "IKvExprParameter.h"
#include "KvExprItem.h"
#include "KvExprKind.h"
#include "KvExprTypeMgr.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"

#include <QHash>

#include <string_view>
#include <QString>

#include <boost/noncopyable.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace expressions {

// The door through which the engine evaluates expressions: one process-wide
// instance with a parse cache (each distinct text is parsed once) and the type
// manager. One plain mutex is held across cache look-up, parse and the whole
// evaluation, so no context may call back into the evaluator.
class KvExprEval : private boost::noncopyable
{
public:
    KvExprEval();
    virtual ~KvExprEval();

    static KvExprEval &instance();

    // Every failure comes back as an ERROR item.
    KvExprItem evaluate(IKvExprContext &chain, const QString &expression);
    // Throws KvExprParser::syntax_error, or std::runtime_error from the scanner.
    std::unique_ptr<IKvExprAstNode> parse(const QString &expression);

    static KvExprItem evaluateAs(IKvExprContext &chain, const QString &text, KvExprKind kind);
    static KvExprItem convertResult(const KvExprItem &item, KvExprKind kind);
    static KvResultOrError<bool> evaluateCondition(IKvExprContext &chain, const QString &text);
    static KvResultOrError<QString> substituteExpressions(IKvExprContext &chain,
                                                          const QString &text);
    static KvError appendSubstituted(IKvExprContext &chain, const QString &text, QString &output);
    static bool isExpression(const QString &text);
    static KvExprItem parameterItem(const KvExprTypeMgr &typeMgr,
                                    const KvExprParamEvaluation &evaluation,
                                    const IKvExprParameter &parameter, const QString &reference);
    static const QString &evaluationFailedPrefix();

    const KvExprTypeMgr &typeMgr() const { return m_typeMgr; }
    KvExprTypeMgr &typeMgr() { return m_typeMgr; }

    // Diagnostics (tests, benchmark): parses run and texts cached so far.
    std::size_t parseCount() const { return m_parseCount.load(); }
    std::size_t cacheSize() const;

    // Makes instance() answer `evaluator` on this thread while the object
    // lives (tests, fuzzing and benchmarks use a fresh cache this way).
    class ScopedInstance
    {
    public:
        explicit ScopedInstance(KvExprEval &evaluator);
        ~ScopedInstance();

    private:
        KvExprEval *m_previous;
    };

private:
    // Any hash of the exact text serves; Qt 5's qHash takes a slow byte loop
    // for seed 0, and a cached evaluation is little more than this hash and
    // a tree walk, so the standard library's string hash is used.
    struct TextHash
    {
        std::size_t operator()(const QString &text) const
        {
            return std::hash<std::u16string_view>()(std::u16string_view(
                    reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
        }
    };

    std::unordered_map<QString, std::unique_ptr<IKvExprAstNode>, TextHash> m_cache;
    mutable std::mutex m_mutex;
    KvExprTypeMgr m_typeMgr;
    std::atomic<std::size_t> m_parseCount { 0 };
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
