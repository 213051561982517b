#pragma once

#include "palpix/codegen/KvRegGroup.h"

namespace orvo {
namespace palpix {

class KvRegister;
class KvWidget;

// The touch read-out of a widget context: where the widget's positions start
// in the tuner's position array and how many there are. The widget-context
// list fills in both texts once all widgets are known.
class KvTouchStruct : public KvRegGroup
{
public:
    KvTouchStruct(KvConfiguration *configuration, KvWidget *widget);

    void populate() override;

    KvRegister *ptrPosition() const { return m_ptrPosition; }
    KvRegister *numPosition() const { return m_numPosition; }

private:
    KvWidget *m_widget;
    KvRegister *m_ptrPosition = nullptr;
    KvRegister *m_numPosition = nullptr;
};

} // namespace palpix
} // namespace orvo
