/*
 * Computes, once from the configuration, every array index and size the generated source needs, so
 * that the array sections and the pointer fields of the widget and electrode configurations agree.
 * The constructor runs three passes: the pin runs of the electrodes, the per-widget data arrays,
 * and the shield pins. Each pass walks the configuration in widget-set or pin-model order and
 * keeps a running counter per array. The pointer an object receives is therefore the counter's
 * value before its own elements are added. The sections then only read the public maps and totals.
 */
#include "palpix/codegen/KvPointerTables.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvElectrode.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"

#include <algorithm>

namespace orvo {
namespace palpix {

namespace {

const QString nullPointer = QStringLiteral("NULL");

// For example, ("kv_palpix_debounce", 5) gives "&kv_palpix_debounce[5u]".
QString elementPointer(const char *array, quint32 index)
{
    return QStringLiteral("&%1[%2u]").arg(QLatin1String(array)).arg(index);
}

// Enters the widget's pointer into the map: the next element of the array,
// advancing the counter by the widget's element count, or NULL when the
// widget has no data of that kind.
void assign(KvPointerTables::WidgetPointers &map, const QString &widgetName, bool present,
            const char *array, quint32 &counter, quint32 increase)
{
    // With the counter at 4 and an increase of 3, the widget gets index 4u and the counter becomes
    // 7. An absent widget leaves the counter unchanged, so the next widget takes the same index.
    if (present) {
        map.insert(widgetName, elementPointer(array, counter));
        counter += increase;
    } else {
        map.insert(widgetName, nullPointer);
    }
}

} // namespace

KvPointerTables::KvPointerTables(const KvConfiguration &configuration)
{
    buildPinRuns(configuration);
    buildWidgetArrays(configuration);
    buildShieldPins(configuration);
}

QVector<int> KvPointerTables::diplexSequence(int electrodeCount)
{
    QVector<int> sequence;
    // A zero or negative count gives an empty sequence, so a slider with no electrodes still gets
    // a diplex pointer but adds nothing to diplexSize.
    if (electrodeCount <= 0)
        return sequence;
    // The result has exactly 2n entries: n from the first loop, and n from the three strided
    // loops, since each index falls in exactly one residue class mod 3.
    sequence.reserve(2 * electrodeCount);
    for (int i = 0; i < electrodeCount; ++i)
        sequence.append(i);
    // Then every third electrode, from the first, the second and the third.
    for (int start = 0; start < 3; ++start) {
        // For n = 5 the sequence is 0 1 2 3 4, then 0 3, then 1 4, then 2.
        for (int i = start; i < electrodeCount; i += 3)
            sequence.append(i);
    }
    return sequence;
}

void KvPointerTables::buildPinRuns(const KvConfiguration &configuration)
{
    const KvPinModel *pinModel = configuration.pinModel();
    // Electrodes with one pin that is not their own: they share the element
    // of whichever run holds that pin, so they are resolved after all runs.
    QMap<QString, QString> singlePins;

    for (const KvWidget *widget : configuration.widgetSet()->objects()) {
        for (const KvElectrode *electrode : widget->electrodes().objects()) {
            const QString fullName = electrode->fullName();
            const QStringList pins = electrode->properties().pins();
            // Only electrodes with exactly one pin that is not dedicated are deferred. Every other
            // electrode gets its own run at the end of the array.
            if (pins.size() == 1 && !electrode->properties().usesDedicatedPin()) {
                singlePins.insert(fullName, pins.first());
                continue;
            }
            // The pointer is taken before any of the run's names are appended, so it indexes the
            // run's first element. If none of the electrode's pins is found, it still gets this
            // pointer, with a count of 0.
            pinPointers.insert(
                fullName, elementPointer("kv_palpix_pinConfig", quint32(sensorPinNames.size())));
            int count = 0;
            for (const QString &pin : pins) {
                const std::optional<KvPinEntry> entry = pinModel->findPin(pin);
                // Pins the pin model does not find are skipped and not counted. The stored name is
                // the entry's name, which is what the deferred lookup below searches for.
                if (!entry)
                    continue;
                sensorPinNames.append(entry->name());
                ++count;
            }
            pinCounts.insert(fullName, count);
        }
    }

    // QMap iterates in ascending order of the full name (plain UTF-16
    // comparison) and keeps the last pair entered for a name.
    for (auto it = singlePins.constBegin(); it != singlePins.constEnd(); ++it) {
        // indexOf returns the first match, so a pin that appears in several runs is shared at its
        // earliest element. A pin that is not found leaves the electrode without an entry, which
        // electrodeConfigText turns into NULL with a count of 0.
        const int index = sensorPinNames.indexOf(it.value());
        if (index < 0)
            continue;
        pinPointers.insert(it.key(), elementPointer("kv_palpix_pinConfig", quint32(index)));
        pinCounts.insert(it.key(), 1);
    }
}

void KvPointerTables::buildWidgetArrays(const KvConfiguration &configuration)
{
    const KvGeneralProperties *general = configuration.generalProperties();
    // Read once for all widgets, because it only gates the noise envelope below.
    const bool fullAutoTune = configuration.scvProperties()->isFullAutoTune();

    for (const KvWidget *widget : configuration.widgetSet()->objects()) {
        const QString &name = widget->name();
        const KvWidgetProperties &properties = widget->properties();
        const quint32 sensors = quint32(widget->sensors().count());
        const quint32 electrodes = quint32(widget->electrodes().count());

        // Every widget gets a widget context, a block of electrode configurations and a block of
        // sensor contexts, even when a block has zero elements.
        assign(widgetContextPointers, name, true, "kv_palpix_tuner.widgetContext", widgetCount, 1);
        assign(electrodeConfigPointers, name, true, "kv_palpix_electrodeConfig", electrodeCount,
               electrodes);
        assign(sensorContextPointers, name, true, "kv_palpix_tuner.sensorContext", sensorCount,
               sensors);

        const quint32 rawHistory = widget->rawFilterHistorySize(general);
        assign(rawFilterHistoryPointers, name, rawHistory >= 1, "kv_palpix_rawFilterHistory",
               rawHistoryPerChannel, rawHistory);
        const quint32 iirLow = widget->iirHistoryLowCount(general);
        assign(iirHistoryLowPointers, name, iirLow >= 1, "kv_palpix_iirHistoryLow",
               iirHistoryLowPerChannel, iirLow);
        const quint32 debounce = widget->debounceCount();
        assign(debouncePointers, name, debounce >= 1, "kv_palpix_debounce", debounceSize, debounce);

        if (widget->isLinearSliderWith()) {
            const QVector<int> sequence = diplexSequence(int(electrodes));
            diplexSequences.insert(name, sequence);
            assign(diplexTablePointers, name, true, "kv_palpix_diplexTable", diplexSize,
                   quint32(sequence.size()));
        } else {
            diplexTablePointers.insert(name, nullPointer);
        }

        if (widget->isScvTouchpadWith()) {
            // The buffer is one scratch area sized for the largest of these
            // touchpads (scvTouchpadMaxSensors), not one slot per touchpad:
            // every touchpad points at its start, since any later index would
            // address memory past its end.
            scvTouchBufferPointers.insert(name, elementPointer("kv_palpix_scvTouchBuffer", 0));
            ++scvTouchBufferCount;
            scvTouchpadMaxSensors = std::max(scvTouchpadMaxSensors, sensors);
        } else {
            scvTouchBufferPointers.insert(name, nullPointer);
        }

        // The ballistic multiplier's value serves as the present flag, so widgets without it get
        // NULL and use no ballistic context.
        assign(ballisticContextPointers, name, properties.ballisticMult()->typedValue(),
               "kv_palpix_ballisticContext", ballisticWidgetCount, 1);

        // The gesture configuration and the gesture context share one index, so element k of both
        // arrays belongs to the same widget.
        if (widget->gesturesEnabled()) {
            gestureConfigPointers.insert(
                name, elementPointer("kv_palpix_tuner.gestureConfig", gestureWidgetCount));
            gestureContextPointers.insert(
                name, elementPointer("kv_palpix_gestureContext", gestureWidgetCount));
            ++gestureWidgetCount;
        } else {
            gestureConfigPointers.insert(name, nullPointer);
            gestureContextPointers.insert(name, nullPointer);
        }

        // All MCV touchpads point at the one buffer object itself, not at an element. Each
        // touchpad does get its own history element, and its velocity is appended in that same
        // order.
        if (widget->isMcvTouchpad()) {
            mcvTouchBufferPointers.insert(name, QStringLiteral("&kv_palpix_mcvTouchBuffer"));
            assign(mcvTouchHistoryPointers, name, true, "kv_palpix_mcvTouchHistory",
                   mcvTouchHistoryCount, 1);
            mcvTouchBufferEnabled = true;
            mcvTouchVelocities.append(int(properties.velocity()->typedValue()));
        } else {
            mcvTouchBufferPointers.insert(name, nullPointer);
            mcvTouchHistoryPointers.insert(name, nullPointer);
        }

        // The noise envelope has one element per sensor, and only SCV widgets get one, only under
        // full auto-tune.
        assign(noiseEnvelopePointers, name, widget->isScv() && fullAutoTune,
               "kv_palpix_noiseEnvelope", noiseEnvelopeSize, sensors);

        // For example, a history size of 3 with 2 positions needs 6 elements. The entry records
        // where they start and how many there are, and the touch-filter history gets one element
        // per such widget, so the two grow in step.
        const quint32 positionHistory =
            widget->posFilterHistorySize() * widget->positionCount(&configuration);
        if (positionHistory >= 1) {
            positionHistoryEntries.append(qMakePair(
                elementPointer("kv_palpix_positionFilterHistory", positionFilterHistorySize),
                int(positionHistory)));
            positionFilterHistorySize += positionHistory;
        }
        assign(touchFilterHistoryPointers, name, positionHistory >= 1,
               "kv_palpix_touchFilterHistory", touchFilterHistoryCount, 1);
    }
}

void KvPointerTables::buildShieldPins(const KvConfiguration &configuration)
{
    // Shield pins keep pin-model order. The pointer is to element 0, or NULL when there are none.
    for (const KvPinEntry &entry : configuration.pinModel()->entries()) {
        if (entry.kind() == ShieldPin)
            shieldPinNames.append(entry.name());
    }
    shieldPinConfigPointer =
        shieldPinNames.isEmpty() ? nullPointer : QStringLiteral("&kv_palpix_shieldPinConfig[0u]");
}

} // namespace palpix
} // namespace orvo
