#pragma once

#include "KvPropertyImpl.h"

namespace orvo {
namespace palpix {
namespace common {

// An unsigned 32-bit number with an inclusive range. A number outside the
// range is dropped without a report; the property keeps its value.
class KvPropertyInt : public KvPropertyImpl<unsigned int>
{
    Q_OBJECT

public:
    KvPropertyInt(const QString &name, const QString &displayName, unsigned int defaultValue,
                  QObject *parent);

    bool setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant projectValue() const override;
    QVariant defaultValue() const override;
    void setIntValue(int value) override;
    int toInt() const override;
    QString codeText() const override;
    void setTypedValue(unsigned int value) override;

    unsigned int minimum() const { return m_minimum; }
    unsigned int maximum() const { return m_maximum; }
    void setRange(unsigned int minimum, unsigned int maximum);

    void copyFrom(const KvPropertyInt &other);

private:
    unsigned int m_minimum = 0;
    unsigned int m_maximum = 2147483647u;
};

} // namespace common
} // namespace palpix
} // namespace orvo
