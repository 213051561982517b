/*
 * Builds the root of the tuner register tree. populate adds the common context, the widget-context
 * list and the sensor-context list, and adds the position and gesture lists only when the widget
 * set needs them. Each item is named after its member of kv_palpix_tuner, and the root keeps
 * pointers that only view the items the group owns.
 */
#include "palpix/codegen/KvTunerContext.h"

#include "palpix/codegen/KvCommonContext.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/codegen/KvGestureConfig.h"
#include "palpix/codegen/KvPositionStruct.h"
#include "palpix/codegen/KvRegister.h"
#include "palpix/codegen/KvSensorContext.h"
#include "palpix/codegen/KvWidgetContext.h"
#include "palpix/model/KvWidgetSet.h"

namespace orvo {
namespace palpix {

KvTunerContext::KvTunerContext(KvConfiguration *configuration) : KvRegGroup(configuration)
{
    initialize();
    // Base offset 0 is given after initialize, so the root starts at byte 0 of the structure.
    setBaseOffset(0);
    setName(QStringLiteral("kv_palpix_tuner"));
}

void KvTunerContext::populate()
{
    m_commonContext = addItem(std::make_unique<KvCommonContext>(configuration()));
    m_commonContext->setName(QStringLiteral("commonContext"));

    m_widgetContext = addItem(std::make_unique<KvWidgetContextList>(configuration()));
    m_widgetContext->setName(QStringLiteral("widgetContext"));

    m_sensorContext = addItem(std::make_unique<KvSensorContextList>(configuration()));
    m_sensorContext->setName(QStringLiteral("sensorContext"));

    const KvWidgetSet *widgets = configuration()->widgetSet();
    // Without any position or matrix widget the position list is left out, and m_position stays
    // null.
    if (widgets->anyPositionOrMatrix()) {
        m_position = addItem(std::make_unique<KvPositionStructList>(configuration()));
        m_position->setName(QStringLiteral("position"));
    }
    if (widgets->anyGestures()) {
        m_gestureConfig = addItem(std::make_unique<KvGestureConfigList>(configuration()));
        m_gestureConfig->setName(QStringLiteral("gestureConfig"));
    }
}

// A root without a position list reports 0.
int KvTunerContext::positionCount() const { return m_position ? m_position->count() : 0; }

// Needs populate to have run, since m_commonContext is null before it.
QString KvTunerContext::configIdText() const { return m_commonContext->configId()->valueText(); }

} // namespace palpix
} // namespace orvo
