#include "KvParam.h"

#include "KvParamTemplate.h"

#include "config_toolkit/KvGeneratorUtils.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

bool hasExpressionMark(const QString &text) { return text.contains(QLatin1String("`${")); }

namespace {
bool literalFlag(const QString &text, bool pending)
{
    return hasExpressionMark(text) ? pending : stringToBool(text);
}
} // namespace

KvParam::KvParam(const KvParamTemplate &paramTemplate, QObject *parent)
    : QObject(parent), m_template(&paramTemplate)
{
    const QString &name = paramTemplate.name();
    m_displayName = hasExpressionMark(name) ? QString() : name;
    m_visible = literalFlag(paramTemplate.visible(), false);
    m_editable = literalFlag(paramTemplate.editable(), true);
    m_inSummary = literalFlag(paramTemplate.inSummary(), false);
    const QString &defaultValue = paramTemplate.defaultValue();
    m_value = hasExpressionMark(defaultValue) ? QString() : defaultValue;
}

KvParam::~KvParam() = default;

QString KvParam::value() const { return m_value; }

KvError KvParam::setValue(const QString &text)
{
    if (text == m_value)
        return KvError::success();
    if (m_editable) {
        assignValue(text);
        emit modified();
        return KvError::success();
    }
    return KvError(-1, tr("Parameter '%1' is readonly and cannot be modified").arg(id()));
}

KvError KvParam::setValueChecked(const QString &text) { return setValue(text); }

const KvParamTemplate &KvParam::paramTemplate() const { return *m_template; }

void KvParam::assignValue(const QString &text)
{
    m_value = text;
    m_valueAssigned = true;
}

QString KvParam::id() const { return m_template->id(); }

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
