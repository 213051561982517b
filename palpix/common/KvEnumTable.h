#pragma once

#include "KvEnumItem.h"

#include <QList>
#include <QMap>
#include <QMetaEnum>
#include <QString>
#include <QVariant>

namespace orvo {
namespace palpix {
namespace common {

// The constant table of one enumeration: for every value with a row, its key
// text, its C macro code and its display text. A table is made whole by its
// Builder and constant afterwards; every lookup is const.
template<typename E>
class KvEnumTable
{
public:
    // Collects the rows of one table, then makes the constant table.
    class Builder
    {
    public:
        explicit Builder(const QString &prefix) : m_prefix(prefix) { }

        // Adds the value's row or replaces the one it has; the key text is
        // the value's name in the enumeration.
        Builder &add(E value, const QString &code, const QString &text)
        {
            const char *key = QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value));
            const QString keyText = key ? QString::fromLatin1(key) : QString();
            m_items.insert(value, KvEnumItem(QVariant(keyText), code, text));
            m_keys.insert(keyText, value);
            return *this;
        }

        KvEnumTable build() const { return KvEnumTable(m_prefix, m_items, m_keys); }

    private:
        QString m_prefix;
        QMap<E, KvEnumItem> m_items;
        QMap<QString, E> m_keys;
    };

    KvEnumTable(const KvEnumTable &) = delete;
    KvEnumTable &operator=(const KvEnumTable &) = delete;

    bool isEmpty() const { return m_items.isEmpty(); }

    // A copy of the value's row, or the empty item.
    KvEnumItem item(E value) const { return m_items.value(value); }

    // Prefix, one underscore and the row's code; a value without a row
    // leaves the code empty.
    QString cMacro(E value) const { return m_prefix + QLatin1Char('_') + item(value).code; }

    QString text(E value) const { return item(value).text; }

    // The key text of the value, invalid when the value has no row.
    QVariant variant(E value) const { return item(value).value; }

    // The value whose key text is exactly the variant's text; 0 when no row
    // has that key.
    E fromKey(const QVariant &key) const { return m_keys.value(key.toString(), E(0)); }

    bool hasKey(const QVariant &key) const { return m_keys.contains(key.toString()); }
    bool hasRow(E value) const { return m_items.contains(value); }

    // All rows in ascending order of value.
    QList<KvEnumItem> itemList() const { return m_items.values(); }

    const QString &prefix() const { return m_prefix; }
    const QMetaEnum &metaEnum() const { return m_metaEnum; }

private:
    KvEnumTable(const QString &prefix, const QMap<E, KvEnumItem> &items,
                const QMap<QString, E> &keys)
        : m_metaEnum(QMetaEnum::fromType<E>()), m_items(items), m_keys(keys), m_prefix(prefix)
    { }

    QMetaEnum m_metaEnum;
    QMap<E, KvEnumItem> m_items;
    QMap<QString, E> m_keys;
    QString m_prefix;
};

} // namespace common
} // namespace palpix
} // namespace orvo
