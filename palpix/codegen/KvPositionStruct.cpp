/*
 * Builds the register groups for touch positions. Each position of each widget becomes one group
 * holding x, y, z and id registers of size 2. The list walks widgets in widget-set order and each
 * widget's positions in their own order, and that order fixes the list's layout.
 */
#include "palpix/codegen/KvPositionStruct.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvPositionProperties.h"
#include "palpix/codegen/KvTunerRegisters.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"

namespace orvo {
namespace palpix {

KvPositionStruct::KvPositionStruct(KvConfiguration *configuration, KvPositionProperties *position)
    : KvRegGroup(configuration), m_position(position)
{
    // initialize calls populate from here, which dereferences m_position, so the member
    // initialiser must already have set it.
    initialize();
}

void KvPositionStruct::populate()
{
    addRegister(*this, m_position->x(), 2, "x");
    addRegister(*this, m_position->y(), 2, "y");
    addRegister(*this, m_position->z(), 2, "z");
    addRegister(*this, m_position->id(), 2, "id");
}

KvPositionStructList::KvPositionStructList(KvConfiguration *configuration)
    : KvRegGroupList(configuration)
{
    initialize();
}

void KvPositionStructList::populate()
{
    for (KvWidget *widget : configuration()->widgetSet()->objects()) {
        for (const auto &position : widget->properties().positions())
            append(std::make_unique<KvPositionStruct>(configuration(), position.get()));
    }
}

} // namespace palpix
} // namespace orvo
