/*
 * Stores a switch as a bool: any variant convertible to bool is taken, the integer form is 1 or 0,
 * and the C text is one of two library macros.
 */
#include "KvPropertyBool.h"

namespace orvo {
namespace palpix {
namespace common {

KvPropertyBool::KvPropertyBool(const QString &name, const QString &displayName, bool defaultValue,
                               QObject *parent)
    : KvPropertyImpl<bool>(name, displayName, defaultValue, parent)
{ }

bool KvPropertyBool::setValue(const QVariant &value)
{
    // A variant with no bool form is refused and the current value stays.
    if (!value.canConvert<bool>())
        return false;
    // A text is false when empty, "0" or "false" in any letter case.
    setTypedValue(value.toBool());
    return true;
}

QVariant KvPropertyBool::value() const { return QVariant(m_value); }

QVariant KvPropertyBool::projectValue() const { return QVariant(m_projectValue); }

QVariant KvPropertyBool::defaultValue() const { return QVariant(m_defaultValue); }

void KvPropertyBool::setIntValue(int value)
{
    // The value is written directly rather than through setTypedValue, so the revision is advanced
    // here by hand; any nonzero register value, such as 2, reads as true.
    KvModelRevision::advance();
    m_value = value != 0;
}

int KvPropertyBool::toInt() const { return m_value ? 1 : 0; }

QString KvPropertyBool::codeText() const
{
    return m_value ? QStringLiteral("KV_PALPIX_ENABLE") : QStringLiteral("KV_PALPIX_DISABLE");
}

} // namespace common
} // namespace palpix
} // namespace orvo
