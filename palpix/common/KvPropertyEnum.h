#pragma once

#include "KvEnumTable.h"
#include "KvPropertyImpl.h"

namespace orvo {
namespace palpix {
namespace common {

// A choice over one enumeration table. The value travels as its key text,
// is shown as the row's display text and written to C as the row's macro.
template<typename E>
class KvPropertyEnum : public KvPropertyImpl<E>
{
public:
    KvPropertyEnum(const QString &name, const QString &displayName, int defaultValue,
                   const KvEnumTable<E> *table, QObject *parent)
        : KvPropertyImpl<E>(name, displayName, static_cast<E>(defaultValue), parent), m_table(table)
    {
        this->setItems(table->itemList());
    }

    // A text that is no key of the table falls back to 0 as long as 0 is a
    // choice of the table; otherwise the text is refused and the value stays,
    // since 0 would give a macro that does not exist.
    bool setValue(const QVariant &value) override
    {
        if (refusesKey(value))
            return false;
        this->setTypedValue(m_table->fromKey(value));
        return true;
    }

    bool refusesKey(const QVariant &value) const override
    {
        return !m_table->hasKey(value) && !m_table->hasRow(E(0));
    }

    QVariant value() const override { return m_table->variant(this->m_value); }
    QVariant projectValue() const override { return m_table->variant(this->m_projectValue); }
    QVariant defaultValue() const override { return m_table->variant(this->m_defaultValue); }

    // Register values are taken as they are, also without a row.
    void setIntValue(int value) override { this->setTypedValue(static_cast<E>(value)); }
    int toInt() const override { return static_cast<int>(this->m_value); }
    QString codeText() const override { return m_table->cMacro(this->m_value); }

    QString valueText() const override { return m_table->text(this->m_value); }
    QString projectValueText() const override { return m_table->text(this->m_projectValue); }
    QString defaultValueText() const override { return m_table->text(this->m_defaultValue); }

    const KvEnumTable<E> *table() const { return m_table; }

    void copyFrom(const KvPropertyEnum<E> &other) { KvPropertyImpl<E>::copyFrom(other); }

private:
    const KvEnumTable<E> *m_table;
};

} // namespace common
} // namespace palpix
} // namespace orvo
