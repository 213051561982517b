#pragma once

#include "palpix/codegen/KvRegGroupList.h"

namespace orvo {
namespace palpix {

class KvPositionProperties;

// One touch position a widget reports: x, y, z and the touch id.
class KvPositionStruct : public KvRegGroup
{
public:
    KvPositionStruct(KvConfiguration *configuration, KvPositionProperties *position);

    void populate() override;

private:
    KvPositionProperties *m_position;
};

// The positions of all widgets, widget after widget in widget-set order.
class KvPositionStructList : public KvRegGroupList<KvPositionStruct *>
{
public:
    explicit KvPositionStructList(KvConfiguration *configuration);

    void populate() override;
};

} // namespace palpix
} // namespace orvo
