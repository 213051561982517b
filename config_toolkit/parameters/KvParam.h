#pragma once

#include "KvExprCallback.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/expressions/IKvExprParameter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace validation {
class KvConstraintBase;
}
namespace parameters {

class IKvPersonalityDesignContext;
class KvParamTemplate;

enum class KvParamType {
    STRING = 0,
    BOOL = 1,
    CHOICE = 2,
    CUSTOM = 3,
    DOC = 4,
    MUX = 5,
    RANGE = 6,
    SIGNAL = 7,
    BLOCK = 8,
};

// One problem of a parameter's current value. The reference is the id of
// the parameter it belongs to (an arm reference for a mux arm); the details
// pair value items with their display texts where a kind can name them.
struct KvParamValueError
{
    KvError error = KvError::success();
    QString reference;
    std::vector<std::pair<QString, QString>> details;
};

// One pending evaluation of one template text: asks the callback, stores the
// result in its member, and answers the callback's failure as code -1.
using KvParamEvaluation = std::function<KvError(const KvExprCallback &)>;

// True when the text holds an expression mark (a backquote, "$", "{").
bool hasExpressionMark(const QString &text);

// One parameter of a personality; its value is always text. Template texts
// that hold an expression mark become pending evaluations, run in a fixed
// order by every evaluation pass; until then they keep the pending values
// (empty texts, editable true, the other flags false). The parameter reaches
// the design only through its design context.
class KvParam : public QObject, public expressions::IKvExprParameter
{
    Q_OBJECT
public:
    explicit KvParam(const KvParamTemplate &paramTemplate, QObject *parent = nullptr);
    ~KvParam() override;

    virtual KvParamType type() const = 0;
    QString value() const override;
    virtual std::vector<std::shared_ptr<validation::KvConstraintBase>> constraints() const;
    // A user's change: refused only when the parameter is not editable.
    virtual KvError setValue(const QString &text);
    // A stored value applied again; kinds that can tell drop what no longer fits.
    virtual KvError setValueChecked(const QString &text);
    virtual std::vector<KvParamValueError> valueErrors() const;
    // The template the parameter was made from; it outlives the parameter.
    virtual const KvParamTemplate &paramTemplate() const = 0;
    // Stores the value without a signal (loading, evaluated defaults).
    virtual void assignValue(const QString &text);

    QString id() const;
    const QString &displayName() const { return m_displayName; }
    const QString &group() const { return m_group; }
    const QString &description() const { return m_description; }
    bool isVisible() const { return m_visible; }
    bool isEditable() const { return m_editable; }
    bool isInSummary() const { return m_inSummary; }

    // Runs the pending evaluations in order; the first failure ends the pass
    // and is returned. The list is kept, so every pass runs it all again.
    KvError evaluate(const KvExprCallback &callback);
    void addEvaluation(KvParamEvaluation evaluation, bool atFront);

    // Holds the context without owning it (the personality owns it); the
    // context the parameter was built with is deleted. A null context puts
    // a fresh empty one of the parameter's own in its place.
    void setDesignContext(IKvPersonalityDesignContext *context);
    IKvPersonalityDesignContext *designContext() const { return m_designContext; }

    // Pending evaluations of a template text into a member. The text is kept
    // by reference: templates are immutable and outlive their parameters.
    static KvParamEvaluation
    evaluationOf(const QString &text, expressions::KvExprKind kind,
                 std::function<void(const expressions::KvExprItem &)> store);
    static KvParamEvaluation textEvaluation(const QString &text, QString *target);
    static KvParamEvaluation flagEvaluation(const QString &text, bool *target);
    static KvParamEvaluation numberEvaluation(const QString &text, double *target);

signals:
    void modified();

private:
    IKvPersonalityDesignContext *m_designContext = nullptr;
    bool m_ownsDesignContext = false;
    // A vector rather than a list: an evaluation pass walks every
    // parameter's evaluations, and contiguous entries keep that walk out of
    // the cache misses that dominate large designs.
    std::vector<KvParamEvaluation> m_pending;
    QString m_displayName;
    QString m_group;
    QString m_description;
    QString m_value;
    bool m_visible = false;
    bool m_editable = false;
    bool m_inSummary = false;
    bool m_valueAssigned = false;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
