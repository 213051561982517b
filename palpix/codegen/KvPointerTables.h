#pragma once

#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

namespace orvo {
namespace palpix {

class KvConfiguration;

// Where every per-widget and per-electrode pointer of the generated source
// points. The generated source declares one array per kind of data (pin
// configurations, electrode configurations, filter histories, debounce
// counters, ...); the widget and electrode configurations hold pointers into
// them. Computing all indices once, here, and having every section only look
// the texts and totals up keeps the arrays and the pointers in agreement.
//
// Built once from the configuration when the code generator is constructed
// and read-only afterwards. Every pointer text is the address of one array
// element with a "u"-suffixed decimal index, or "NULL" where a widget has no
// data of that kind. The per-widget maps have one entry per widget name (a
// later widget with the same name replaces the entry); looking up an absent
// name gives an empty text (QMap::value), or 0 for the counts.
class KvPointerTables
{
public:
    using WidgetPointers = QMap<QString, QString>;

    explicit KvPointerTables(const KvConfiguration &configuration);

    // The diplex sequence of a widget with that many electrodes: 0 to n-1,
    // then 0, 3, 6, ..., then 1, 4, 7, ..., then 2, 5, 8, ... (2n numbers).
    static QVector<int> diplexSequence(int electrodeCount);

    quint32 widgetCount = 0;
    quint32 electrodeCount = 0;
    quint32 sensorCount = 0;
    quint32 rawHistoryPerChannel = 0;
    quint32 iirHistoryLowPerChannel = 0;
    quint32 debounceSize = 0;
    quint32 diplexSize = 0;
    quint32 noiseEnvelopeSize = 0;
    quint32 positionFilterHistorySize = 0;
    // One entry per widget with position filtering.
    quint32 touchFilterHistoryCount = 0;
    // Widgets that received an SCV touch-buffer pointer, and the largest
    // sensor count among them (the buffer's size).
    quint32 scvTouchBufferCount = 0;
    quint32 scvTouchpadMaxSensors = 0;
    bool mcvTouchBufferEnabled = false;
    quint32 mcvTouchHistoryCount = 0;
    quint32 ballisticWidgetCount = 0;
    quint32 gestureWidgetCount = 0;

    // The pin names of the pin-configuration array, in array order.
    QVector<QString> sensorPinNames;
    // The shield pins, in pin-model order.
    QVector<QString> shieldPinNames;
    // By electrode full name: the electrode's first pin configuration and the
    // number of its pin configurations. An electrode whose pins are nowhere
    // in the pin-configuration array has no entry.
    QMap<QString, QString> pinPointers;
    QMap<QString, int> pinCounts;

    WidgetPointers widgetContextPointers;
    WidgetPointers electrodeConfigPointers;
    WidgetPointers sensorContextPointers;
    WidgetPointers rawFilterHistoryPointers;
    WidgetPointers iirHistoryLowPointers;
    WidgetPointers debouncePointers;
    WidgetPointers diplexTablePointers;
    WidgetPointers noiseEnvelopePointers;
    WidgetPointers touchFilterHistoryPointers;
    // One per touch-filter history entry: the pointer into the position
    // filter history and the number of its elements.
    QVector<QPair<QString, int>> positionHistoryEntries;
    WidgetPointers scvTouchBufferPointers;
    WidgetPointers mcvTouchHistoryPointers;
    WidgetPointers mcvTouchBufferPointers;
    QMap<QString, QVector<int>> diplexSequences;
    WidgetPointers ballisticContextPointers;
    WidgetPointers gestureConfigPointers;
    WidgetPointers gestureContextPointers;
    QString shieldPinConfigPointer;
    // VELOCITY of each MCV touchpad, in the order of its touch-history entry.
    QVector<int> mcvTouchVelocities;

private:
    void buildPinRuns(const KvConfiguration &configuration);
    void buildWidgetArrays(const KvConfiguration &configuration);
    void buildShieldPins(const KvConfiguration &configuration);
};

} // namespace palpix
} // namespace orvo
