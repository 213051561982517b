#pragma once

#include "KvPropertyImpl.h"

namespace orvo {
namespace palpix {
namespace common {

// A switch. Its C text is the enable or disable macro of the firmware library.
class KvPropertyBool : public KvPropertyImpl<bool>
{
    Q_OBJECT

public:
    KvPropertyBool(const QString &name, const QString &displayName, bool defaultValue,
                   QObject *parent);

    bool setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant projectValue() const override;
    QVariant defaultValue() const override;
    void setIntValue(int value) override;
    int toInt() const override;
    QString codeText() const override;

    void copyFrom(const KvPropertyBool &other) { KvPropertyImpl<bool>::copyFrom(other); }
};

} // namespace common
} // namespace palpix
} // namespace orvo
