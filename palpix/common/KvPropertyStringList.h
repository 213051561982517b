#pragma once

#include "KvPropertyImpl.h"

namespace orvo {
namespace palpix {
namespace common {

// A comma-separated list of texts, optionally held at a fixed number of
// entries (one per sensor of an electrode). Entries that a smaller count cut
// off the project list come back when the count grows again.
class KvPropertyStringList : public KvPropertyImpl<QStringList>
{
    Q_OBJECT

public:
    KvPropertyStringList(const QString &name, const QString &displayName,
                         const QString &entryDefault, QObject *parent);

    bool setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant projectValue() const override;
    QVariant defaultValue() const override;
    void setIntValue(int value) override;
    int toInt() const override;
    QString codeText() const override;
    void storeProjectValue() override;

    const QString &entryDefault() const { return m_entryDefault; }
    int count() const { return m_count; }
    const QStringList &storedProjectValue() const { return m_storedProjectValue; }
    // Resizes the value, the project value and the default value to n
    // entries; emits nothing.
    void setCount(int n);

    void copyFrom(const KvPropertyStringList &other);

private:
    QVariant joined(const QStringList &list) const;

    QString m_entryDefault;
    int m_count = -1;
    QStringList m_storedProjectValue;
};

} // namespace common
} // namespace palpix
} // namespace orvo
