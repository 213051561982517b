/*
 * Adds the two registers of a widget's touch read-out and keeps pointers to them for the
 * widget-context list.
 */
#include "palpix/codegen/KvTouchStruct.h"

#include "palpix/codegen/KvTunerRegisters.h"
#include "palpix/model/KvWidget.h"

namespace orvo {
namespace palpix {

KvTouchStruct::KvTouchStruct(KvConfiguration *configuration, KvWidget *widget)
    : KvRegGroup(configuration), m_widget(widget)
{
    initialize();
}

void KvTouchStruct::populate()
{
    // It has no property; the widget-context list later sets its value text to a position address
    // or NULL.
    m_ptrPosition = addRegister(*this, nullptr, 4, "ptrPosition");
    m_numPosition = addRegister(*this, m_widget->properties().numPositions(), 1, "numPosition");
}

} // namespace palpix
} // namespace orvo
