/*
 * A sub-group registers itself with its owner when built and passes every added property on to the
 * owner, but connects the properties to its own signal only after connectNotify sees a first
 * listener.
 */
#include "KvPropertyGroup.h"

#include "KvProperty.h"

#include <QMetaMethod>

namespace orvo {
namespace palpix {
namespace common {

KvPropertyGroup::KvPropertyGroup(KvProperties *owner, const QString &displayName)
    : KvProperties(owner->elementName(), displayName, owner), m_owner(owner)
{
    m_owner->addGroup(this);
}

KvPropertyGroup::~KvPropertyGroup() = default;

KvProperties *KvPropertyGroup::addProperty(KvProperty *property)
{
    // The owner lists and forwards the property itself, so the owning table stays complete
    // whatever sub-group a property goes through.
    m_owner->addProperty(property);
    appendProperty(property);
    // Once forwarding has started, each later property is connected when added, since the catch-up
    // loop in connectNotify runs only once.
    if (m_forwarding)
        forward(property);
    return this;
}

void KvPropertyGroup::forward(KvProperty *property)
{
    connect(property, &KvProperty::valueChanged, this, &KvProperties::propertyValueChanged);
}

void KvPropertyGroup::connectNotify(const QMetaMethod &signal)
{
    KvProperties::connectNotify(signal);
    // Later connections, or connections to other signals, find nothing to do, so each property is
    // connected to this group at most once.
    if (m_forwarding || signal != QMetaMethod::fromSignal(&KvProperties::propertyValueChanged))
        return;
    m_forwarding = true;
    for (KvProperty *property : properties())
        forward(property);
}

} // namespace common
} // namespace palpix
} // namespace orvo
