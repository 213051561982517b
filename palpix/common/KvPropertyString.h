#pragma once

#include "KvPropertyImpl.h"

namespace orvo {
namespace palpix {
namespace common {

// A text; its C text is the text itself.
class KvPropertyString : public KvPropertyImpl<QString>
{
    Q_OBJECT

public:
    KvPropertyString(const QString &name, const QString &displayName, const QString &defaultValue,
                     QObject *parent);

    bool setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant projectValue() const override;
    QVariant defaultValue() const override;
    void setIntValue(int value) override;
    int toInt() const override;
    QString codeText() const override;

    void copyFrom(const KvPropertyString &other) { KvPropertyImpl<QString>::copyFrom(other); }
};

} // namespace common
} // namespace palpix
} // namespace orvo
