/*
 * Builds a sensor tied to its widget and name, with its property block parented to the sensor.
 */
#include "palpix/model/KvSensor.h"

#include "palpix/model/KvWidget.h"

namespace orvo {
namespace palpix {

// m_properties is declared after m_widget, so the widget is already set when KvSensorProperties
// reads sensor->widget().
KvSensor::KvSensor(KvWidget *widget, const QString &name, QObject *parent)
    : QObject(parent), m_widget(widget), m_name(name), m_properties(this)
{ }

KvSensor::~KvSensor() = default;

QString KvSensor::fullName() const { return QStringLiteral("%1_%2").arg(m_widget->name(), m_name); }

} // namespace palpix
} // namespace orvo
