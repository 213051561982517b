/*
 * Shared parts of every setting: the text forms fall back to the variant's string conversion,
 * check messages accumulate as one text, and copyFrom moves only presentation state.
 */
#include "KvProperty.h"

namespace orvo {
namespace palpix {
namespace common {

KvProperty::KvProperty(const QString &name, const QString &displayName, QObject *parent)
    : QObject(parent), m_name(name), m_displayName(displayName)
{ }

KvProperty::~KvProperty() = default;

QString KvProperty::valueText() const { return value().toString(); }

QString KvProperty::projectValueText() const { return projectValue().toString(); }

QString KvProperty::defaultValueText() const { return defaultValue().toString(); }

bool KvProperty::refusesKey(const QVariant &) const { return false; }

// Messages are joined by newlines: adding "a" then "b" gives "a\nb", with no leading separator
// before the first.
void KvProperty::addError(const QString &message)
{
    if (!m_errors.isEmpty())
        m_errors += QLatin1Char('\n');
    m_errors += message;
}

void KvProperty::clearErrors() { m_errors.clear(); }

void KvProperty::copyFrom(const KvProperty &other)
{
    m_readOnlyText = other.m_readOnlyText;
    // Copying both the list and the source keeps whichever one was active in the other property.
    m_items = other.m_items;
    m_itemsSource = other.m_itemsSource;
    m_checkedItems = other.m_checkedItems;
}

} // namespace common
} // namespace palpix
} // namespace orvo
