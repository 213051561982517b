/*
 * Adapts a text property to the variant interface: any variant that converts to a string is stored
 * through the shared change detection, and the integer view does nothing.
 */
#include "KvPropertyString.h"

namespace orvo {
namespace palpix {
namespace common {

KvPropertyString::KvPropertyString(const QString &name, const QString &displayName,
                                   const QString &defaultValue, QObject *parent)
    : KvPropertyImpl<QString>(name, displayName, defaultValue, parent)
{ }

bool KvPropertyString::setValue(const QVariant &value)
{
    if (!value.canConvert<QString>())
        return false;
    setTypedValue(value.toString());
    return true;
}

QVariant KvPropertyString::value() const { return QVariant(m_value); }

QVariant KvPropertyString::projectValue() const { return QVariant(m_projectValue); }

QVariant KvPropertyString::defaultValue() const { return QVariant(m_defaultValue); }

// An integer has no meaning for a text, so setting one is ignored and reading one gives 0.
void KvPropertyString::setIntValue(int) { }

int KvPropertyString::toInt() const { return 0; }

QString KvPropertyString::codeText() const { return m_value; }

} // namespace common
} // namespace palpix
} // namespace orvo
