#include "KvExprEval.h"

#include "KvExprParseDriver.h"

#include <QMetaEnum>
#include <QObject>
#include <QRegularExpression>

#include <exception>

namespace orvo {
namespace config_toolkit {
namespace expressions {

namespace {

thread_local KvExprEval *t_instanceOverride = nullptr;

const QRegularExpression &markPattern()
{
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

KvExprEval::ScopedInstance::ScopedInstance(KvExprEval &evaluator) : m_previous(t_instanceOverride)
{
    t_instanceOverride = &evaluator;
}

KvExprEval::ScopedInstance::~ScopedInstance() { t_instanceOverride = m_previous; }

std::size_t KvExprEval::cacheSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cache.size();
}

KvExprItem KvExprEval::evaluate(IKvExprContext &chain, const QString &expression)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_cache.find(expression);
    if (found == m_cache.end()) {
        try {
            std::unique_ptr<IKvExprAstNode> tree = parse(expression);
            found = m_cache.emplace(expression, std::move(tree)).first;
        } catch (const std::exception &e) {
            return m_typeMgr.makeError(QString::fromStdString(e.what()));
        }
    }
    try {
        return found->second->evaluate(chain, m_typeMgr);
    } catch (const std::exception &e) {
        return m_typeMgr.makeError(QString::fromStdString(e.what()));
    }
}

std::unique_ptr<IKvExprAstNode> KvExprEval::parse(const QString &expression)
{
    ++m_parseCount;
    parser::KvExprParseDriver driver(m_typeMgr);
    return driver.parse(expression);
}

KvExprItem KvExprEval::evaluateAs(IKvExprContext &chain, const QString &text, KvExprKind kind)
{
    KvExprEval &evaluator = instance();
    if (kind == STRING) {
        const KvResultOrError<QString> substituted = substituteExpressions(chain, text);
        if (!substituted.hasValue())
            return evaluator.m_typeMgr.makeError(substituted.error().message());
        return KvExprItem(evaluator.m_typeMgr.stringType(), substituted.value());
    }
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
    const char *key = QMetaEnum::fromType<KvExprKind>().valueToKey(kind);
    const QString kindText = key ? QString::fromLatin1(key) : QString::number(qint32(kind));
    return item.type()->typeMgr()->makeError(
        QObject::tr("Unsupported expression result type %1").arg(kindText));
}

KvResultOrError<bool> KvExprEval::evaluateCondition(IKvExprContext &chain, const QString &text)
{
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
        output += text.midRef(position, match.capturedStart() - position);
        position = match.capturedEnd();
        const KvExprItem value =
            evaluator.evaluate(chain, match.captured(QStringLiteral("expr"))).asString();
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
    if (substituted.hasValue())
        output += substituted.value();
    return substituted.error();
}

bool KvExprEval::isExpression(const QString &text)
{
    return text.startsWith(QLatin1String("`${")) && text.endsWith(QLatin1String("}`"));
}

KvExprItem KvExprEval::parameterItem(const KvExprTypeMgr &typeMgr,
                                     const KvExprParamEvaluation &evaluation,
                                     const IKvExprParameter &parameter, const QString &reference)
{
    if (!evaluation.evaluated)
        return typeMgr.makeError(
            QObject::tr("Unable to evaluate '%1'. Internal error: Incorrect parameter ordering.")
                .arg(reference));
    if (evaluation.result.code != 0) {
        const QString &message = evaluation.result.message();
        if (message.startsWith(evaluationFailedPrefix()))
            return typeMgr.makeError(message);
        return typeMgr.makeError(evaluationFailedPrefix() + message);
    }
    return KvExprItem(typeMgr.stringType(), parameter.value(), KvExprItem::Unchecked());
}

const QString &KvExprEval::evaluationFailedPrefix()
{
    static const QString prefix = QObject::tr("Parameter evaluation failed. ");
    return prefix;
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
