/*
 * Evaluates expression texts through one shared instance that caches parse trees. evaluate hashes
 * the text, looks it up in the open-addressing index, and on a miss parses it and inserts it. It
 * then walks the tree against the context chain, all under m_mutex. The static helpers recognise
 * the backtick-dollar-brace mark, strip it, and convert, test or splice the results, always
 * through instance(). A ScopedInstance can redirect instance() for the current thread. Failures
 * come back as ERROR items or KvError, not as exceptions.
 */
#include "KvExprEval.h"

#include "KvExprParseDriver.h"

#include <QMetaEnum>
#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <exception>

namespace orvo {
namespace config_toolkit {
namespace expressions {

namespace {

// Being thread-local, a ScopedInstance on one thread leaves what instance() returns on other
// threads unchanged.
thread_local KvExprEval *t_instanceOverride = nullptr;

const QRegularExpression &markPattern()
{
    // The lazy .*? ends each mark at its first closing brace-backtick, so two marks in one text
    // match separately. DotMatchesEverything lets an expression span lines.
    static const QRegularExpression pattern(QStringLiteral("`\\$\\{(?<expr>.*?)\\}`"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

const QString &trueText()
{
    static const QString text = QStringLiteral("true");
    return text;
}

} // namespace

KvExprEval::KvExprEval() = default;

KvExprEval::~KvExprEval() = default;

KvExprEval &KvExprEval::instance()
{
    if (t_instanceOverride)
        return *t_instanceOverride;
    static KvExprEval evaluator;
    return evaluator;
}

// Saving the previous pointer lets scopes nest, and the destructor restores it, so nested
// ScopedInstances must end in reverse order of creation.
KvExprEval::ScopedInstance::ScopedInstance(KvExprEval &evaluator) : m_previous(t_instanceOverride)
{
    t_instanceOverride = &evaluator;
}

KvExprEval::ScopedInstance::~ScopedInstance() { t_instanceOverride = m_previous; }

std::size_t KvExprEval::cacheSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

namespace {

// QString equality (exact UTF-16 units), inline; texts that share their
// buffer are equal at once.
bool sameText(const QString &a, const QString &b)
{
    const int size = a.size();
    if (size != b.size())
        return false;
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    // Texts that share one buffer skip the memcmp.
    return pa == pb || std::memcmp(pa, pb, std::size_t(size) * sizeof(QChar)) == 0;
}

} // namespace

const IKvExprAstNode *KvExprEval::findTree(const QString &text, uint hash) const
{
    // Before the first insert there are no slots, and m_index.size() - 1 would wrap around.
    if (m_index.empty())
        return nullptr;
    const std::size_t mask = m_index.size() - 1;
    // The probe always ends because insertTree keeps the index at most three quarters full, so an
    // empty slot is always reached.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint64 slot = m_index[i];
        if (!slot)
            return nullptr;
        // Only the upper half (the hash) is compared first; the lower 32 bits hold the entry
        // number plus one, and the texts are compared only on a full hash match.
        if (uint(slot >> 32) == hash) {
            const CacheEntry &entry = m_entries[std::size_t(quint32(slot)) - 1];
            if (sameText(entry.text, text))
                return entry.tree.get();
        }
    }
}

void KvExprEval::placeInIndex(uint hash, std::size_t entry)
{
    const std::size_t mask = m_index.size() - 1;
    std::size_t i = hash & mask;
    // This relies on a free slot existing, which insertTree ensures by growing before each
    // placement.
    while (m_index[i])
        i = (i + 1) & mask;
    m_index[i] = (quint64(hash) << 32) | quint64(entry + 1);
}

const IKvExprAstNode *KvExprEval::insertTree(const QString &text, uint hash,
                                             std::unique_ptr<IKvExprAstNode> tree)
{
    const std::size_t count = m_entries.size() + 1;
    // Grows when the new count would pass three quarters. With 16 slots, count 12 gives 48 > 48,
    // false; count 13 gives 52 > 48, so the index grows to 32 slots. An empty index gets 16 slots
    // on the first insert.
    if (count * 4 > m_index.size() * 3) {
        // Slot positions depend on the mask, so every existing entry is placed again; entry
        // numbers stay the same.
        m_index.assign(std::max<std::size_t>(16, m_index.size() * 2), 0);
        for (std::size_t e = 0; e < m_entries.size(); ++e)
            placeInIndex(m_entries[e].hash, e);
    }
    // The new entry is appended after any rebuild, so the rebuild loop never places it, and it is
    // placed exactly once here.
    m_entries.push_back(CacheEntry { text, hash, std::move(tree) });
    placeInIndex(hash, m_entries.size() - 1);
    return m_entries.back().tree.get();
}

KvExprItem KvExprEval::evaluate(IKvExprContext &chain, const QString &expression)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint hash = textHash(expression);
    const IKvExprAstNode *tree = findTree(expression, hash);
    if (!tree) {
        try {
            // Only a successful parse is cached, so a text that fails to parse is parsed again,
            // and counted again, on every call.
            tree = insertTree(expression, hash, parse(expression));
        } catch (const std::exception &e) {
            return m_typeMgr.makeError(QString::fromStdString(e.what()));
        }
    }
    try {
        // The returned pointer is to the node itself; a reallocation of m_entries moves the
        // unique_ptr but not the node, so the pointer stays valid.
        return tree->evaluate(chain, m_typeMgr);
    } catch (const std::exception &e) {
        return m_typeMgr.makeError(QString::fromStdString(e.what()));
    }
}

std::unique_ptr<IKvExprAstNode> KvExprEval::parse(const QString &expression)
{
    // Counted before parsing, so failed parses are included.
    ++m_parseCount;
    parser::KvExprParseDriver driver(m_typeMgr);
    return driver.parse(expression);
}

KvExprItem KvExprEval::evaluateAs(IKvExprContext &chain, const QString &text, KvExprKind kind)
{
    KvExprEval &evaluator = instance();
    // STRING substitutes every embedded mark, rather than requiring the whole text to be one mark.
    if (kind == STRING) {
        const KvResultOrError<QString> substituted = substituteExpressions(chain, text);
        if (!substituted.hasValue())
            return evaluator.m_typeMgr.makeError(substituted.error().message());
        return KvExprItem(evaluator.m_typeMgr.stringType(), substituted.value());
    }
    // mid(3, size - 5) strips the three leading units and the two trailing ones; for example, an
    // 8-unit marked text around "a+1" yields "a+1". A text without marks becomes a STRING item and
    // goes through the same conversion.
    const KvExprItem value = isExpression(text)
        ? evaluator.evaluate(chain, text.mid(3, text.size() - 5))
        : KvExprItem(evaluator.m_typeMgr.stringType(), text);
    return convertResult(value, kind);
}

KvExprItem KvExprEval::convertResult(const KvExprItem &item, KvExprKind kind)
{
    switch (kind) {
    case BOOL:
        return item.asBool();
    case FLOAT:
        return item.asFloat();
    case INT64:
        return item.asInt64();
    case UINT64:
        return item.asUint64();
    case STRING:
        return item.asString();
    default:
        break;
    }
    // For any other kind, the message names the enum key, or its number when the key is unknown.
    const char *key = QMetaEnum::fromType<KvExprKind>().valueToKey(kind);
    const QString kindText = key ? QString::fromLatin1(key) : QString::number(qint32(kind));
    return item.type()->typeMgr()->makeError(
        QObject::tr("Unsupported expression result type %1").arg(kindText));
}

KvResultOrError<bool> KvExprEval::evaluateCondition(IKvExprContext &chain, const QString &text)
{
    // Unmarked text is true only when it is exactly "true"; "True" and "1" read false.
    if (!isExpression(text))
        return text == trueText();
    const KvExprItem value = instance().evaluate(chain, text.mid(3, text.size() - 5)).asBool();
    if (value.isError())
        return KvError(value.value().toString());
    return value.value().toBool();
}

KvResultOrError<QString> KvExprEval::substituteExpressions(IKvExprContext &chain,
                                                           const QString &text)
{
    KvExprEval &evaluator = instance();
    QString output;
    int position = 0;
    auto matches = markPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies the text between the end of the previous mark and the start of this one.
        output += text.midRef(position, match.capturedStart() - position);
        position = match.capturedEnd();
        const KvExprItem value =
            evaluator.evaluate(chain, match.captured(QStringLiteral("expr"))).asString();
        // The first failing mark ends substitution, and the output built so far is dropped.
        if (value.isError())
            return KvError(value.value().toString());
        output += value.value().toString();
    }
    output += text.midRef(position);
    return output;
}

KvError KvExprEval::appendSubstituted(IKvExprContext &chain, const QString &text, QString &output)
{
    const KvResultOrError<QString> substituted = substituteExpressions(chain, text);
    // output is appended to only on success, so a failure leaves it unchanged.
    if (substituted.hasValue())
        output += substituted.value();
    return substituted.error();
}

bool KvExprEval::isExpression(const QString &text)
{
    // A text shorter than five units cannot pass both tests, because one position would need two
    // different characters; so the mid(3, size - 5) calls never get a negative length.
    return text.startsWith(QLatin1String("`${")) && text.endsWith(QLatin1String("}`"));
}

KvExprItem KvExprEval::parameterItem(const KvExprTypeMgr &typeMgr,
                                     const KvExprParamEvaluation &evaluation,
                                     const IKvExprParameter &parameter, const QString &reference)
{
    // A parameter whose evaluation has not run yet is reported as an ordering error.
    if (!evaluation.evaluated)
        return typeMgr.makeError(
            QObject::tr("Unable to evaluate '%1'. Internal error: Incorrect parameter ordering.")
                .arg(reference));
    if (evaluation.result.code != 0) {
        const QString &message = evaluation.result.message();
        // A message that already carries the prefix, as from a nested parameter failure, is not
        // prefixed a second time.
        if (message.startsWith(evaluationFailedPrefix()))
            return typeMgr.makeError(message);
        return typeMgr.makeError(evaluationFailedPrefix() + message);
    }
    return KvExprItem(typeMgr.stringType(), parameter.value(), KvExprItem::Unchecked());
}

const QString &KvExprEval::evaluationFailedPrefix()
{
    // Translated once, at the first call, and reused afterwards.
    static const QString prefix = QObject::tr("Parameter evaluation failed. ");
    return prefix;
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
