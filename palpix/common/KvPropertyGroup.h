#pragma once

#include "KvProperties.h"

namespace orvo {
namespace palpix {
namespace common {

// A display sub-group of a property table. A property added here is also
// added to the owning table, so both forward its changes; the sub-group
// carries the owner's element name. The sub-group connects its properties
// only once something connects to its propertyValueChanged: most sub-groups
// are only read for their layout, and a connection per property of every
// sensor and electrode is most of what building a configuration costs.
class KvPropertyGroup : public KvProperties
{
    Q_OBJECT

public:
    KvPropertyGroup(KvProperties *owner, const QString &displayName);
    ~KvPropertyGroup() override;

    KvProperties *addProperty(KvProperty *property) override;

    KvProperties *owner() const { return m_owner; }

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    void forward(KvProperty *property);

    KvProperties *m_owner;
    bool m_forwarding = false;
};

} // namespace common
} // namespace palpix
} // namespace orvo
