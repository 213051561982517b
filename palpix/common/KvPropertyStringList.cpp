/*
 * Keeps a list property in step with its comma-separated text form: setValue splits and pads the
 * text, the getters join the lists back, and setCount resizes all three lists at once. A separate
 * stored project copy survives resizing, so project entries that a smaller count cut off come back
 * from it when the count grows. Padding to a fixed count applies only after setCount has given a
 * count of zero or more; until then m_count is -1 and lists keep the length the text gives.
 */
#include "KvPropertyStringList.h"

namespace orvo {
namespace palpix {
namespace common {

KvPropertyStringList::KvPropertyStringList(const QString &name, const QString &displayName,
                                           const QString &entryDefault, QObject *parent)
    : KvPropertyImpl<QStringList>(name, displayName, QStringList { entryDefault }, parent),
      m_entryDefault(entryDefault), m_storedProjectValue { entryDefault }
{
    setCheckedItems(QStringList { entryDefault });
}

bool KvPropertyStringList::setValue(const QVariant &value)
{
    if (!value.canConvert<QString>())
        return false;
    const QString text = value.toString();
    QStringList list { m_entryDefault };
    if (!text.isEmpty())
        list = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    // With a count of 3, "a" becomes a,a,a, "a,b" becomes a,b and the entry default, and ""
    // becomes three entry defaults; a list longer than the count is not trimmed.
    if (m_count >= 0) {
        // A single entry stands for all of them; a longer list stays whole.
        if (list.size() == 1) {
            while (list.size() < m_count)
                list.append(list.first());
        }
        while (list.size() < m_count)
            list.append(m_entryDefault);
    }
    setCheckedItems(list);
    setTypedValue(list);
    return true;
}

QVariant KvPropertyStringList::joined(const QStringList &list) const
{
    // An empty list, as after setCount(0), still reads back as one entry's default text.
    if (list.isEmpty())
        return QVariant(m_entryDefault);
    return QVariant(list.join(QLatin1Char(',')));
}

QVariant KvPropertyStringList::value() const { return joined(m_value); }

QVariant KvPropertyStringList::projectValue() const { return joined(m_projectValue); }

QVariant KvPropertyStringList::defaultValue() const { return joined(m_defaultValue); }

void KvPropertyStringList::setIntValue(int) { }

int KvPropertyStringList::toInt() const { return 0; }

QString KvPropertyStringList::codeText() const { return QString(); }

void KvPropertyStringList::storeProjectValue()
{
    m_projectValue = m_value;
    // Only this copy keeps entries beyond the current count, because setCount rebuilds
    // m_projectValue from it.
    m_storedProjectValue = m_value;
}

void KvPropertyStringList::setCount(int n)
{
    if (n == m_count)
        return;
    auto entry = [this](const QStringList &list, int i) {
        // A missing or empty entry falls back to the entry default.
        return i < list.size() && !list.at(i).isEmpty() ? list.at(i) : m_entryDefault;
    };
    QStringList value;
    QStringList project;
    QStringList defaults;
    for (int i = 0; i < n; ++i) {
        value.append(entry(m_value, i));
        project.append(entry(m_storedProjectValue, i));
        defaults.append(m_entryDefault);
    }
    KvModelRevision::advance();
    m_count = n;
    m_value = value;
    m_projectValue = project;
    m_defaultValue = defaults;
}

void KvPropertyStringList::copyFrom(const KvPropertyStringList &other)
{
    KvPropertyImpl<QStringList>::copyFrom(other);
    m_entryDefault = other.m_entryDefault;
    m_count = other.m_count;
    m_storedProjectValue = other.m_storedProjectValue;
}

} // namespace common
} // namespace palpix
} // namespace orvo
