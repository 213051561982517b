#include "KvProperties.h"

#include "KvPropertyString.h"

namespace orvo {
namespace palpix {
namespace common {

KvProperties::KvProperties(const QString &name, const QString &displayName, QObject *parent)
    : QObject(parent), m_groupInfo(new KvPropertyString(name, displayName, QString(), this))
{
    // The group info only carries the table's names, so it is shown but not offered for editing.
    m_groupInfo->setEditable(false);
}

KvProperties::~KvProperties() = default;

KvProperties *KvProperties::addProperty(KvProperty *property)
{
    m_properties.append(property);
    // Each call makes a new connection, so a property added twice is listed twice and each of its
    // changes is forwarded twice.
    connect(property, &KvProperty::valueChanged, this, &KvProperties::propertyValueChanged);
    return this;
}

KvProperty *KvProperties::findProperty(const QString &name) const
{
    for (KvProperty *property : m_properties) {
        if (property->name() == name)
            return property;
    }
    return nullptr;
}

QString KvProperties::elementName() const { return m_groupInfo->name(); }

QString KvProperties::displayName() const { return m_groupInfo->displayName(); }

void KvProperties::addGroup(KvPropertyGroup *group) { m_groups.append(group); }

void KvProperties::storeValues()
{
    for (KvProperty *property : qAsConst(m_properties))
        property->storeProjectValue();
    emit proValuesStored();
}

// Emits each property's own valueChanged, so listeners of the property and, through the forwarding
// connection, listeners of this table hear once per property.
void KvProperties::onConfigLoaded()
{
    for (KvProperty *property : qAsConst(m_properties))
        emit property->valueChanged();
}

} // namespace common
} // namespace palpix
} // namespace orvo
