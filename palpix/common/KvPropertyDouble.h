#pragma once

#include "KvPropertyImpl.h"

namespace orvo {
namespace palpix {
namespace common {

// A real number with a range and an integer scale: its integer and C forms
// are the value times the scale, rounded.
class KvPropertyDouble : public KvPropertyImpl<double>
{
    Q_OBJECT

public:
    KvPropertyDouble(const QString &name, const QString &displayName, double defaultValue,
                     double scale, QObject *parent);

    bool setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant projectValue() const override;
    QVariant defaultValue() const override;
    void setIntValue(int value) override;
    int toInt() const override;
    QString codeText() const override;

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double scale() const { return m_scale; }
    void setRange(double minimum, double maximum);

    void copyFrom(const KvPropertyDouble &other);

private:
    double m_minimum = 0.0;
    double m_maximum = 4294967295.0;
    double m_scale;
};

} // namespace common
} // namespace palpix
} // namespace orvo
