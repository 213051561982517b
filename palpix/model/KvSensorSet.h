#pragma once

#include "palpix/model/KvSensor.h"
#include "palpix/common/KvObjectSet.h"

namespace orvo {
namespace palpix {

class KvWidget;

// The sensors of one widget, derived from its electrodes: one per electrode
// for SCV, one per Rx/Tx crossing for MCV in column-major order. The sensors
// have no QObject parent; the set deletes them.
class KvSensorSet : public common::KvObjectSet<KvSensor>
{
    Q_OBJECT

public:
    explicit KvSensorSet(KvWidget *widget);
    ~KvSensorSet() override;

    // Deletes every sensor, derives them anew from the electrodes and takes
    // the IDAC values over from the electrodes. Throws std::runtime_error for
    // a widget of an unknown sensing mode (the set is then empty).
    void rebuild();

    // The sensor at column x rowCount + row (for MCV: of that Rx column and
    // Tx row); null outside the list.
    KvSensor *sensorAt(int column, int row) const;

    KvWidget *widget() const { return m_widget; }

public slots:
    // Pushes the electrodes' IDAC lists into the sensors and rewrites each
    // list with what the sensors took.
    void fromElectrodes();
    // Rewrites the electrodes' IDAC lists from the sensors.
    void toElectrodes();

private:
    void synchronise(bool fromElectrodeLists);

    KvWidget *m_widget;
};

} // namespace palpix
} // namespace orvo
