#include "KvPropertyDouble.h"

#include <cmath>
#include <cstdint>

namespace orvo {
namespace palpix {
namespace common {

namespace {

// Bounds are widened by this much so that a value written with 6 significant
// digits still reads back at the edge of its range.
const double rangeTolerance = 0.00001;

QVariant formatted(double value) { return QVariant(QString::number(value, 'g', 6)); }

} // namespace

KvPropertyDouble::KvPropertyDouble(const QString &name, const QString &displayName,
                                   double defaultValue, double scale, QObject *parent)
    : KvPropertyImpl<double>(name, displayName, defaultValue, parent), m_scale(scale)
{ }

bool KvPropertyDouble::setValue(const QVariant &value)
{
    if (!value.canConvert<double>())
        return false;
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok)
        return false;
    if (m_minimum > v + rangeTolerance || v > m_maximum + rangeTolerance)
        return false;
    setTypedValue(v);
    return true;
}

QVariant KvPropertyDouble::value() const { return formatted(m_value); }

QVariant KvPropertyDouble::projectValue() const { return formatted(m_projectValue); }

QVariant KvPropertyDouble::defaultValue() const { return QVariant(m_defaultValue); }

void KvPropertyDouble::setIntValue(int value)
{
    KvModelRevision::advance();
    m_value = static_cast<double>(static_cast<quint32>(value)) / m_scale;
}

int KvPropertyDouble::toInt() const
{
    // Halves round away from zero; the result keeps the low 32 bits, so that
    // a register value above the signed range still reads back unsigned.
    // A number with no integer form (NaN, beyond 64 bits) gives 0 rather than
    // an undefined conversion.
    const double rounded = std::round(m_scale * m_value);
    if (!(rounded > -9.2e18 && rounded < 9.2e18))
        return 0;
    return static_cast<int>(static_cast<quint32>(static_cast<std::int64_t>(rounded)));
}

QString KvPropertyDouble::codeText() const
{
    return QStringLiteral("%1u").arg(static_cast<unsigned int>(toInt()));
}

void KvPropertyDouble::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void KvPropertyDouble::copyFrom(const KvPropertyDouble &other)
{
    KvPropertyImpl<double>::copyFrom(other);
    m_minimum = other.m_minimum;
    m_maximum = other.m_maximum;
    m_scale = other.m_scale;
}

} // namespace common
} // namespace palpix
} // namespace orvo
