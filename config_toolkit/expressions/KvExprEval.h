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

#include <QString>

#include <boost/noncopyable.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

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
    // The parse cache. One entry per text that parsed, in the order they
    // were first seen; entries are never removed or replaced. The index is
    // an open-addressing table (linear probing, a power of two of slots, at
    // most three quarters full) whose slots carry the text's hash next to
    // the entry number, so that a look-up reads one slot and compares texts
    // (exact, case-sensitive) only on a full hash match. A node-based hash
    // map costs a division and two or three dependent cache misses more per
    // look-up, which is a visible share of a cached evaluation.
    struct CacheEntry
    {
        QString text;
        uint hash;
        std::unique_ptr<IKvExprAstNode> tree;
    };

    // Any hash of the exact text serves. Qt 5's qHash takes a byte loop for
    // seed 0 but hardware CRC32 for any other seed.
    static uint textHash(const QString &text) { return qHash(text, 0x9e3779b9u); }

    const IKvExprAstNode *findTree(const QString &text, uint hash) const;
    const IKvExprAstNode *insertTree(const QString &text, uint hash,
                                     std::unique_ptr<IKvExprAstNode> tree);
    void placeInIndex(uint hash, std::size_t entry);

    std::vector<CacheEntry> m_entries;
    // 0 for an empty slot, else (hash << 32) | (entry number + 1).
    std::vector<quint64> m_index;
    mutable std::mutex m_mutex;
    KvExprTypeMgr m_typeMgr;
    std::atomic<std::size_t> m_parseCount { 0 };
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
