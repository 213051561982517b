#include "KvPropertyGroup.h"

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
    m_owner->addProperty(property);
    KvProperties::addProperty(property);
    return this;
}

} // namespace common
} // namespace palpix
} // namespace orvo
