#pragma once

#include "KvProperties.h"

namespace orvo {
namespace palpix {
namespace common {

// A display sub-group of a property table. A property added here is also
// added to the owning table, so both forward its changes; the sub-group
// carries the owner's element name.
class KvPropertyGroup : public KvProperties
{
    Q_OBJECT

public:
    KvPropertyGroup(KvProperties *owner, const QString &displayName);
    ~KvPropertyGroup() override;

    KvProperties *addProperty(KvProperty *property) override;

    KvProperties *owner() const { return m_owner; }

private:
    KvProperties *m_owner;
};

} // namespace common
} // namespace palpix
} // namespace orvo
