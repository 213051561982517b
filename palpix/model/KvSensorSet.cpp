/*
 * Derives a widget's sensors from its electrodes and keeps the per-sensor IDAC values in step with
 * the electrodes' IDAC string lists. rebuild lists the sensors according to the sensing mode and
 * then pulls their values from the electrodes. synchronise walks the electrodes in order and gives
 * each one a block of n consecutive sensors. For MCV, n is the row count; otherwise it is 1.
 */
#include "palpix/model/KvSensorSet.h"

#include "palpix/model/KvElectrodeSet.h"
#include "palpix/model/KvWidget.h"

#include <QSignalBlocker>

#include <stdexcept>

namespace orvo {
namespace palpix {

KvSensorSet::KvSensorSet(KvWidget *widget) : common::KvObjectSet<KvSensor>(widget), m_widget(widget)
{
    // The set is filled at construction. A widget whose electrodes are not added yet gets no
    // sensors and needs a later rebuild.
    rebuild();
}

KvSensorSet::~KvSensorSet() = default;

void KvSensorSet::rebuild()
{
    clear();
    const QVector<KvElectrode *> &electrodes = m_widget->electrodes().objects();
    switch (m_widget->sensingMode()) {
    case KvEnum::SensingMode::SCV:
        for (const KvElectrode *electrode : electrodes)
            list().append(new KvSensor(m_widget, electrode->name()));
        break;
    case KvEnum::SensingMode::MCV: {
        // Electrodes are listed columns first, then rows: Rx column c is electrodes[c], and Tx row
        // r is electrodes[columns + r].
        const int columns = int(m_widget->columnCount());
        const int rows = int(m_widget->rowCount());
        for (int c = 0; c < columns; ++c) {
            const QString rx = electrodes.at(c)->name();
            // Looping rows inside columns gives column-major order. With 3 columns and 2 rows,
            // index 4 is column 2, row 0, which matches sensorAt's column * rowCount + row.
            for (int r = 0; r < rows; ++r) {
                // The button's sensors are named after their Rx line alone:
                // they share its single Tx line.
                const QString name = m_widget->isMcvButton()
                    ? rx
                    : QStringLiteral("%1_%2").arg(rx, electrodes.at(columns + r)->name());
                list().append(new KvSensor(m_widget, name));
            }
        }
        break;
    }
    default:
        throw std::runtime_error("Unhandled sensing mode");
    }
    // New sensors take their IDACs from the electrodes' lists instead of keeping their own
    // starting value of 32.
    fromElectrodes();
}

KvSensor *KvSensorSet::sensorAt(int column, int row) const
{
    // Example: column 1, row 2 with 4 rows gives index 6. For SCV rowCount is 0, so the index
    // equals row.
    const int index = column * int(m_widget->rowCount()) + row;
    return index >= 0 && index < count() ? at(index) : nullptr;
}

void KvSensorSet::fromElectrodes() { synchronise(true); }

void KvSensorSet::toElectrodes() { synchronise(false); }

void KvSensorSet::synchronise(bool fromElectrodeLists)
{
    // Both sides are written with their signals blocked, so neither slot
    // triggers the other.
    const int n = m_widget->isMcv() ? int(m_widget->rowCount()) : 1;
    // d is the index of the first sensor for the current electrode. It advances by n for every
    // electrode, Tx ones included; because Tx electrodes come after all columns, that does not
    // shift any Rx block.
    int d = 0;
    for (KvElectrode *electrode : m_widget->electrodes().objects()) {
        // Tx electrodes have no IDAC list. Each MCV Rx column owns the n sensors of its rows.
        if (electrode->type() != KvEnum::ElectrodeType::MUT_TX) {
            for (int j = 0; j < 3; ++j) {
                common::KvPropertyStringList *p = electrode->properties().idacProperty(j);
                // The list is resized to n before it is read. Any index still missing falls back
                // to entryDefault().
                p->setCount(n);
                const QStringList entries = p->typedValue();
                QStringList texts;
                // The d + k < count() test keeps the loop inside the sensor list when there are
                // fewer sensors than the electrodes imply.
                for (int k = 0; k < n && d + k < count(); ++k) {
                    common::KvPropertyInt *s = at(d + k)->properties().idacProperty(j);
                    if (fromElectrodeLists) {
                        const QSignalBlocker blocker(s);
                        s->setValue(QVariant(entries.value(k, p->entryDefault())));
                    }
                    // The list is rewritten from each sensor's valueText, so it records the value
                    // the sensor now holds rather than the text that was written into it.
                    texts.append(s->valueText());
                }
                const QSignalBlocker blocker(p);
                p->setTypedValue(texts);
            }
        }
        d += n;
    }
}

} // namespace palpix
} // namespace orvo
