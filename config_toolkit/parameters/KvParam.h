#pragma once

#include "config_toolkit/KvError.h"

#include <QObject>
#include <QString>

namespace orvo {
namespace config_toolkit {
namespace parameters {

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

// One parameter of a personality; its value is always text. Template texts
// that hold an expression mark are left to the evaluator: until it runs they
// keep the pending values (an empty default, editable true, visible false).
class KvParam : public QObject
{
    Q_OBJECT
public:
    explicit KvParam(const KvParamTemplate &paramTemplate, QObject *parent = nullptr);
    ~KvParam() override;

    virtual KvParamType type() const = 0;
    virtual QString value() const;
    virtual KvError setValue(const QString &text);
    virtual KvError setValueChecked(const QString &text);
    virtual const KvParamTemplate &paramTemplate() const;
    virtual void assignValue(const QString &text);

    QString id() const;
    const QString &displayName() const { return m_displayName; }
    bool isVisible() const { return m_visible; }
    bool isEditable() const { return m_editable; }
    bool isInSummary() const { return m_inSummary; }

signals:
    void modified();

private:
    const KvParamTemplate *m_template;
    QString m_displayName;
    QString m_value;
    bool m_visible = false;
    bool m_editable = false;
    bool m_inSummary = false;
    bool m_valueAssigned = false;
};

// True when the text holds an expression mark (a backquote, "$", "{").
bool hasExpressionMark(const QString &text);

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
