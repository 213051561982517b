/*
 * Builds the register layout the tuner reads: a group named kv_palpix_tuner at base offset 0. It
 * holds the common context and the per-widget and per-sensor context lists. It also holds the
 * position and gesture lists, but only when the widget set needs them.
 */
#include "KvTunerContext.h"

#include "KvCommonContext.h"
#include "KvConfiguration.h"
#include "KvGestureConfig.h"
#include "KvPositionStruct.h"
#include "KvRegister.h"
#include "KvSensorContext.h"
#include "KvWidgetContext.h"
#include "KvWidgetSet.h"

namespace orvo {
namespace palpix {

KvTunerContext::KvTunerContext(KvConfiguration *configuration) : KvRegGroup(configuration)
{
    initialize();
    setBaseOffset(0);
    setName(QStringLiteral("kv_palpix_tuner"));
}

void KvTunerContext::populate()
{
    m_commonContext = new KvCommonContext(configuration());
    m_commonContext->setName(QStringLiteral("commonContext"));
    addItem(m_commonContext);

    m_widgetContext = new KvWidgetContextList(configuration());
    m_widgetContext->setName(QStringLiteral("widgetContext"));
    addItem(m_widgetContext);

    m_sensorContext = new KvSensorContextList(configuration());
    m_sensorContext->setName(QStringLiteral("sensorContext"));
    addItem(m_sensorContext);

    const KvWidgetSet *widgets = configuration()->widgetSet();
    // The position list is added only if some widget reports position or matrix data; without it,
    // positionCount gives 0.
    if (widgets->anyPositionOrMatrix()) {
        m_position = new KvPositionStructList(configuration());
        m_position->setName(QStringLiteral("position"));
        addItem(m_position);
    }
    // The gesture config list is added only when some widget uses gestures, and always after the
    // position list, so item order follows this code.
    if (widgets->anyGestures()) {
        m_gestureConfig = new KvGestureConfigList(configuration());
        m_gestureConfig->setName(QStringLiteral("gestureConfig"));
        addItem(m_gestureConfig);
    }
}

int KvTunerContext::positionCount() const { return m_position ? m_position->count() : 0; }

// Relies on the common context that populate creates.
QString KvTunerContext::configIdText() const { return m_commonContext->configId()->valueText(); }

} // namespace palpix
} // namespace orvo
