/*
 * Builds the gesture register groups. KvGestureConfigList creates one KvGestureConfig for each
 * widget with gestures enabled, and each of those fills its registers from that widget's
 * properties. m_widget is a non-owning pointer that populate dereferences.
 */
#include "palpix/codegen/KvGestureConfig.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/codegen/KvTunerRegisters.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"

#include <utility>

namespace orvo {
namespace palpix {

KvGestureConfig::KvGestureConfig(KvConfiguration *configuration, KvWidget *widget)
    : KvRegGroup(configuration), m_widget(widget)
{
    initialize();
}

quint16 KvGestureConfig::gestureEnableMask(const KvWidget *widget)
{
    const KvWidgetProperties &p = widget->properties();
    // Each entry pairs a switch with its bit, and bits 10 to 14 are never set. With the one-finger
    // single click, one-finger scroll and filtering switches on, the mask is 0x8011.
    const std::pair<const common::KvPropertyBool *, int> bits[] = {
        { p.gesture1fSingleClickEnable(), 0 }, { p.gesture1fDoubleClickEnable(), 1 },
        { p.gesture1fClickDragEnable(), 2 },   { p.gesture2fSingleClickEnable(), 3 },
        { p.gesture1fScrollEnable(), 4 },      { p.gesture2fScrollEnable(), 5 },
        { p.gesture1fEdgeSwipeEnable(), 6 },   { p.gesture1fFlickEnable(), 7 },
        { p.gesture1fRotateEnable(), 8 },      { p.gesture2fZoomEnable(), 9 },
        { p.gestureFilteringEnable(), 15 },
    };
    quint16 mask = 0;
    for (const auto &bit : bits) {
        if (bit.first->typedValue())
            mask |= quint16(1u << bit.second);
    }
    return mask;
}

void KvGestureConfig::populate()
{
    const KvWidgetProperties &p = m_widget->properties();

    // The resolution registers have no backing property; they take the property's C text as a
    // fixed value.
    addRegister(*this, nullptr, 2, "resolutionX")->setValueText(p.maxPosX()->codeText());
    addRegister(*this, nullptr, 2, "resolutionY")->setValueText(p.maxPosY()->codeText());
    // The mask is written in lowercase hex without padding, so a mask of 1 reads 0x1.
    addRegister(*this, nullptr, 2, "gestureEnableMask")
        ->setValueText(QStringLiteral("0x%1").arg(uint(gestureEnableMask(m_widget)), 0, 16));

    const std::pair<common::KvProperty *, const char *> limits16[] = {
        { p.flickTimeoutMax(), "flickTimeoutMax" },
        { p.edgeTimeoutMax(), "edgeTimeoutMax" },
        { p.clickTimeoutMax(), "clickTimeoutMax" },
        { p.clickTimeoutMin(), "clickTimeoutMin" },
        { p.secondClickIntervalMax(), "secondClickIntervalMax" },
        { p.secondClickIntervalMin(), "secondClickIntervalMin" },
        { p.zoomDistanceMin(), "zoomDistanceMin" },
        { p.flickDistanceMin(), "flickDistanceMin" },
        { p.scrollDistanceMin(), "scrollDistanceMin" },
        { p.rotateDistanceMin(), "rotateDistanceMin" },
        { p.edgeDistanceMin(), "edgeDistanceMin" },
    };
    // The timeouts and distance minimums are two-byte registers, added in the table's order.
    for (const auto &limit : limits16)
        addRegister(*this, limit.first, 2, limit.second);

    const std::pair<common::KvProperty *, const char *> limits8[] = {
        { p.secondClickDistanceMax(), "secondClickDistanceMax" },
        { p.clickDistanceMax(), "clickDistanceMax" },
        { p.zoomDebounce(), "zoomDebounce" },
        { p.scrollDebounce(), "scrollDebounce" },
        { p.rotateDebounce(), "rotateDebounce" },
        { p.edgeAngleMax(), "edgeAngleMax" },
        { p.edgeEdgeSize(), "edgeEdgeSize" },
    };
    // The remaining distance limits, debounces and edge settings are one-byte registers.
    for (const auto &limit : limits8)
        addRegister(*this, limit.first, 1, limit.second);
}

KvGestureConfigList::KvGestureConfigList(KvConfiguration *configuration)
    : KvRegGroupList(configuration)
{
    initialize();
}

void KvGestureConfigList::populate()
{
    for (KvWidget *widget : configuration()->widgetSet()->objects()) {
        // Widgets without gestures get no entry, so the list's count can be smaller than the
        // widget count.
        if (widget->gesturesEnabled())
            append(std::make_unique<KvGestureConfig>(configuration(), widget));
    }
}

} // namespace palpix
} // namespace orvo
