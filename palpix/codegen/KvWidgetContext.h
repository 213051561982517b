#pragma once

#include "palpix/codegen/KvRegGroupList.h"

namespace orvo {
namespace palpix {

class KvTouchStruct;
class KvWidget;

// The tuning data of one widget: thresholds, scan settings, gesture
// read-outs and its touch read-out. What the host may write depends on the
// tuning mode: thresholds and clocks that the firmware tunes itself are
// read-only for the host.
class KvWidgetContext : public KvRegGroup
{
public:
    KvWidgetContext(KvConfiguration *configuration, KvWidget *widget);

    void populate() override;

    KvWidget *widget() const { return m_widget; }
    KvTouchStruct *wdTouch() const { return m_wdTouch; }

private:
    KvWidget *m_widget;
    KvTouchStruct *m_wdTouch = nullptr;
};

// One widget context per widget, in widget-set order; ties each widget's
// touch read-out to its elements of the tuner's position array.
class KvWidgetContextList : public KvRegGroupList<KvWidgetContext *>
{
public:
    explicit KvWidgetContextList(KvConfiguration *configuration);

    void populate() override;
};

} // namespace palpix
} // namespace orvo
