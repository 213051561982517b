#include "KvPropertyInt.h"

#include <limits>

namespace orvo {
namespace palpix {
namespace common {

namespace {

// A decimal integer, signed or not, of any length.
bool isIntegerText(const QString &text)
{
    int start = 0;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        start = 1;
    if (start >= text.size())
        return false;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

KvPropertyInt::KvPropertyInt(const QString &name, const QString &displayName,
                             unsigned int defaultValue, QObject *parent)
    : KvPropertyImpl<unsigned int>(name, displayName, defaultValue, parent)
{ }

bool KvPropertyInt::setValue(const QVariant &value)
{
    if (!value.canConvert<unsigned int>())
        return false;
    // The variant's own conversion keeps only the low 32 bits of a longer
    // number, so "4294967297" would read as 1: a number past 32 bits is out
    // of every range and is refused like any other out-of-range value. So is
    // a number past 64 bits or below zero, which the conversion would read
    // as 0.
    const QString text = value.toString().trimmed();
    bool isNumber = false;
    const qulonglong wide = text.toULongLong(&isNumber);
    if (isNumber && wide > std::numeric_limits<unsigned int>::max())
        return true;
    if (!isNumber && isIntegerText(text))
        return true;
    // A text that is no number reads as 0; a refused number still counts as
    // a value that suited the kind.
    setTypedValue(value.toUInt());
    return true;
}

QVariant KvPropertyInt::value() const { return QVariant(m_value); }

QVariant KvPropertyInt::projectValue() const { return QVariant(m_projectValue); }

QVariant KvPropertyInt::defaultValue() const { return QVariant(m_defaultValue); }

void KvPropertyInt::setIntValue(int value)
{
    // Register values read back from the device are taken as they are.
    KvModelRevision::advance();
    m_value = static_cast<unsigned int>(value);
}

int KvPropertyInt::toInt() const { return static_cast<int>(m_value); }

QString KvPropertyInt::codeText() const { return QStringLiteral("%1u").arg(m_value); }

void KvPropertyInt::setTypedValue(unsigned int value)
{
    if (value < m_minimum || value > m_maximum)
        return;
    KvPropertyImpl<unsigned int>::setTypedValue(value);
}

void KvPropertyInt::setRange(unsigned int minimum, unsigned int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void KvPropertyInt::copyFrom(const KvPropertyInt &other)
{
    KvPropertyImpl<unsigned int>::copyFrom(other);
    m_minimum = other.m_minimum;
    m_maximum = other.m_maximum;
}

} // namespace common
} // namespace palpix
} // namespace orvo
