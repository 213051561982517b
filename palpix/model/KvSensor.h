#pragma once

#include "palpix/model/KvSensorProperties.h"

#include <QObject>
#include <QString>

namespace orvo {
namespace palpix {

class KvWidget;

// One measured capacitance of a widget: an SCV electrode, or the crossing of
// an MCV Rx and Tx electrode. Sensors are derived from the electrodes and
// rebuilt whenever the layout changes.
class KvSensor : public QObject
{
    Q_OBJECT

public:
    KvSensor(KvWidget *widget, const QString &name, QObject *parent = nullptr);
    ~KvSensor() override;

    KvWidget *widget() const { return m_widget; }
    const QString &name() const { return m_name; }
    KvSensorProperties &properties() { return m_properties; }
    const KvSensorProperties &properties() const { return m_properties; }

    // "<widget name>_<sensor name>".
    QString fullName() const;

private:
    KvWidget *m_widget;
    QString m_name;
    KvSensorProperties m_properties;
};

} // namespace palpix
} // namespace orvo
