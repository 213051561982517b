#pragma once

#include "palpix/codegen/KvRegGroup.h"

namespace orvo {
namespace palpix {

class KvCommonContext;
class KvGestureConfigList;
class KvPositionStructList;
class KvSensorContextList;
class KvWidgetContextList;

// The tuning data the firmware keeps in RAM (kv_palpix_tuner) as a register
// tree over the configuration: the common context, a context per widget and
// per sensor and scan channel, the touch positions and the gesture settings.
// Built once from the configuration; its values are the properties' values
// at that moment.
class KvTunerContext : public KvRegGroup
{
public:
    explicit KvTunerContext(KvConfiguration *configuration);

    void populate() override;

    KvCommonContext *commonContext() const { return m_commonContext; }
    KvWidgetContextList *widgetContext() const { return m_widgetContext; }
    KvSensorContextList *sensorContext() const { return m_sensorContext; }
    // Null when no widget reports a position or is a matrix of buttons.
    KvPositionStructList *position() const { return m_position; }
    // Null when no widget has gestures.
    KvGestureConfigList *gestureConfig() const { return m_gestureConfig; }

    // Elements of the position array; 0 without one.
    int positionCount() const;
    // The configuration id as the initialiser writes it.
    QString configIdText() const;

private:
    KvCommonContext *m_commonContext = nullptr;
    KvWidgetContextList *m_widgetContext = nullptr;
    KvSensorContextList *m_sensorContext = nullptr;
    KvPositionStructList *m_position = nullptr;
    KvGestureConfigList *m_gestureConfig = nullptr;
};

} // namespace palpix
} // namespace orvo
