/*
 * Sets up a parameter from its template and runs its deferred evaluations. Template texts without
 * an expression mark are taken at once; marked ones become evaluations queued in m_pending, which
 * evaluate runs in order on each pass with the caller's callback, writing results into the
 * parameter's members. Value changes go through setValue, which emits modified and tells the
 * design context. A parameter always holds some design context, owning its own empty one when none
 * is set.
 */
#include "KvParam.h"

#include "KvConstraintBase.h"
#include "KvEmptyDesignContext.h"
#include "KvParamTemplate.h"

#include "config_toolkit/KvGeneratorUtils.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

using expressions::KvExprItem;
using expressions::KvExprKind;

// A text is an expression when it holds this mark anywhere, not only at its start.
bool hasExpressionMark(const QString &text) { return text.contains(QLatin1String("`${")); }

KvParamEvaluation KvParam::evaluationOf(const QString &text, KvExprKind kind,
                                        std::function<void(const KvExprItem &)> store)
{
    // Only the address of the text is captured, so the text must stay alive as long as the
    // evaluation is queued.
    const QString *source = &text;
    return [source, kind, store = std::move(store)](const KvExprCallback &callback) {
        const KvExprItem item = callback(*source, kind);
        // On failure the store is not called, so the target keeps its earlier value and the error
        // message is passed up.
        if (item.isError())
            return KvError(-1, item.value().toString());
        store(item);
        return KvError::success();
    };
}

KvParamEvaluation KvParam::textEvaluation(const QString &text, QString *target)
{
    return evaluationOf(text, expressions::STRING,
                        [target](const KvExprItem &item) { *target = item.value().toString(); });
}

KvParamEvaluation KvParam::flagEvaluation(const QString &text, bool *target)
{
    return evaluationOf(text, expressions::BOOL,
                        [target](const KvExprItem &item) { *target = item.value().toBool(); });
}

KvParamEvaluation KvParam::numberEvaluation(const QString &text, double *target)
{
    return evaluationOf(text, expressions::FLOAT,
                        [target](const KvExprItem &item) { *target = item.value().toDouble(); });
}

KvParam::KvParam(const KvParamTemplate &paramTemplate, QObject *parent)
    : QObject(parent), m_designContext(new KvEmptyDesignContext), m_ownsDesignContext(true)
{
    const auto takeText = [this](const QString &text, QString *member) {
        if (hasExpressionMark(text))
            addEvaluation(textEvaluation(text, member), false);
        else
            *member = text;
    };
    const auto takeFlag = [this](const QString &text, bool *member, bool pending) {
        if (hasExpressionMark(text)) {
            *member = pending;
            addEvaluation(flagEvaluation(text, member), false);
        } else {
            *member = stringToBool(text);
        }
    };
    // These go first in m_pending, so in each pass the editable flag is evaluated before the
    // default evaluation below reads it.
    takeText(paramTemplate.name(), &m_displayName);
    takeText(paramTemplate.group(), &m_group);
    takeText(paramTemplate.desc(), &m_description);
    takeFlag(paramTemplate.visible(), &m_visible, false);
    takeFlag(paramTemplate.editable(), &m_editable, true);
    takeFlag(paramTemplate.inSummary(), &m_inSummary, false);

    const QString &defaultText = paramTemplate.defaultValue();
    if (!hasExpressionMark(defaultText)) {
        m_value = defaultText; // a literal default is not an assigned value
        return;
    }
    // An editable parameter takes an expression default once and then keeps
    // whatever it holds; a read-only one follows its default on every pass.
    const KvParamEvaluation evaluateDefault =
        evaluationOf(defaultText, expressions::STRING,
                     [this](const KvExprItem &item) { assignValue(item.value().toString()); });
    addEvaluation(
        [this, evaluateDefault](const KvExprCallback &callback) {
            if (m_editable && m_valueAssigned)
                return KvError::success();
            return evaluateDefault(callback);
        },
        false);
}

KvParam::~KvParam()
{
    if (m_ownsDesignContext)
        delete m_designContext;
}

QString KvParam::value() const { return m_value; }

std::vector<std::shared_ptr<validation::KvConstraintBase>> KvParam::constraints() const
{
    return {};
}

KvError KvParam::setValue(const QString &text)
{
    // Setting the current value again succeeds without emitting anything, even on a read-only
    // parameter.
    if (text == value())
        return KvError::success();
    // A read-only parameter is left untouched and nothing is emitted.
    if (m_editable) {
        assignValue(text);
        emit modified();
        m_designContext->parameterChanged();
    }
    // Read again: the design may have reacted to the change.
    if (m_editable)
        return KvError::success();
    return KvError(-1, tr("Parameter '%1' is readonly and cannot be modified").arg(id()));
}

KvError KvParam::setValueChecked(const QString &text) { return setValue(text); }

std::vector<KvParamValueError> KvParam::valueErrors() const { return {}; }

void KvParam::assignValue(const QString &text)
{
    m_value = text;
    m_valueAssigned = true;
}

QString KvParam::id() const { return paramTemplate().id(); }

KvError KvParam::evaluate(const KvExprCallback &callback)
{
    KvError result = KvError::success();
    for (const KvParamEvaluation &evaluation : m_pending) {
        // The first failing evaluation stops the pass and its error is returned; later evaluations
        // wait for the next pass. No queued evaluations means success.
        result = evaluation(callback);
        if (result.isError())
            break;
    }
    return result;
}

void KvParam::addEvaluation(KvParamEvaluation evaluation, bool atFront)
{
    // Front insertion lets an evaluation run before those already queued.
    if (atFront)
        m_pending.insert(m_pending.begin(), std::move(evaluation));
    else
        m_pending.push_back(std::move(evaluation));
}

void KvParam::setDesignContext(IKvPersonalityDesignContext *context)
{
    // Setting the current context again must return here, or an owned context would be deleted
    // while still in use.
    if (context == m_designContext)
        return;
    if (m_ownsDesignContext)
        delete m_designContext;
    // Every parameter answers through some context, so a parameter taken out
    // of a design falls back to one of its own rather than to none.
    m_ownsDesignContext = context == nullptr;
    m_designContext = context ? context : new KvEmptyDesignContext;
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
