#pragma once

#include "palpix/codegen/KvRegGroupList.h"

namespace orvo {
namespace palpix {

class KvWidget;

// The gesture settings of one widget with gestures: its resolution, the
// mask of enabled gestures and the timing and distance limits.
class KvGestureConfig : public KvRegGroup
{
public:
    KvGestureConfig(KvConfiguration *configuration, KvWidget *widget);

    void populate() override;

    // Bit 0 to 9 the gesture switches from the one-finger single click to
    // the two-finger zoom, bit 15 gesture filtering.
    static quint16 gestureEnableMask(const KvWidget *widget);

private:
    KvWidget *m_widget;
};

// One gesture configuration per widget with gestures, in widget-set order.
class KvGestureConfigList : public KvRegGroupList<KvGestureConfig *>
{
public:
    explicit KvGestureConfigList(KvConfiguration *configuration);

    void populate() override;
};

} // namespace palpix
} // namespace orvo
