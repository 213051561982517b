/*
 * Builds a sensor's property block: three IDAC settings, per-channel raw and baseline read-outs,
 * and run-time counters, laid out in display groups. It also links edits back to the owning
 * widget's sensor set. newSensorInt creates each integer property with a range from 0 up to its
 * maximum and ties visibility and editability to one flag. update works out, from the widget's
 * sensing mode and the configuration, whether the IDAC rows are shown and editable, then passes
 * the per-channel layout to updateIdacRows.
 */
#include "palpix/model/KvSensorProperties.h"

#include "palpix/common/KvPropertyGroup.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvSensor.h"
#include "palpix/model/KvSensorSet.h"
#include "palpix/model/KvWidget.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/properties/KvTunerProperties.h"

namespace orvo {
namespace palpix {

using common::KvPropertyGroup;
using common::KvPropertyInt;

namespace {

// A property is created either shown and editable or hidden and locked. Only the three IDACs start
// shown; update later narrows them.
KvPropertyInt *newSensorInt(QObject *parent, const QString &name, const QString &text,
                            unsigned int defaultValue, unsigned int maximum, bool shown)
{
    auto *property = new KvPropertyInt(name, text, defaultValue, parent);
    property->setRange(0, maximum);
    property->setVisible(shown);
    property->setEditable(shown);
    return property;
}

} // namespace

KvSensorProperties::KvSensorProperties(KvSensor *sensor)
    : KvBaseProperties("SensorProperties", tr("Sensor properties"), sensor), m_sensor(sensor)
{
    // Plain concatenation: every sensor makes these six names, and a chain
    // of arg calls per name costs more than the property it names.
    for (int c = 0; c < 3; ++c) {
        // The names run RAW0 to RAW2 and BSLN0 to BSLN2, and these counts span 0 to 65535, a
        // 16-bit range.
        const QString number = QString::number(c);
        m_raw[c] = newSensorInt(this, QStringLiteral("RAW") + number, tr("Raw count ") + number, 0,
                                65535, false);
        m_bsln[c] = newSensorInt(this, QStringLiteral("BSLN") + number, tr("Baseline ") + number, 0,
                                 65535, false);
    }
    m_diff = newSensorInt(this, QStringLiteral("DIFF"), tr("Diff count"), 0, 65535, false);
    m_status = newSensorInt(this, QStringLiteral("STATUS"), tr("Status"), 0, 255, false);
    m_negBslnRstCnt = newSensorInt(this, QStringLiteral("NEG_BSLN_RST_CNT"),
                                   tr("Negative baseline reset count"), 0, 255, false);
    // Each IDAC starts at 32 within 0 to 255. The value is soon overwritten with the electrode
    // list entry when the sensor set synchronises.
    m_idac0 = newSensorInt(this, QStringLiteral("IDAC0"), tr("IDAC (Channel 0)"), 32, 255, true);
    m_idac1 = newSensorInt(this, QStringLiteral("IDAC1"), tr("IDAC (Channel 1)"), 32, 255, true);
    m_idac2 = newSensorInt(this, QStringLiteral("IDAC2"), tr("IDAC (Channel 2)"), 32, 255, true);
    m_bslnExt =
        newSensorInt(this, QStringLiteral("BSLN_EXT"), tr("Extended baseline"), 0, 255, false);

    (new KvPropertyGroup(this, tr("Sensing parameters")))
        ->addProperty(m_idac0)
        ->addProperty(m_idac1)
        ->addProperty(m_idac2);
    (new KvPropertyGroup(this, tr("Raw values")))
        ->addProperty(m_raw[0])
        ->addProperty(m_raw[1])
        ->addProperty(m_raw[2]);
    (new KvPropertyGroup(this, tr("Bsln values")))
        ->addProperty(m_bsln[0])
        ->addProperty(m_bsln[1])
        ->addProperty(m_bsln[2]);
    (new KvPropertyGroup(this, tr("Runtime data")))
        ->addProperty(m_diff)
        ->addProperty(m_status)
        ->addProperty(m_negBslnRstCnt)
        ->addProperty(m_bslnExt);

    // An IDAC edited on the sensor goes back into its electrode's list.
    connect(this, &KvSensorProperties::propertyValueChanged, &sensor->widget()->sensors(),
            &KvSensorSet::toElectrodes);
}

KvSensorProperties::~KvSensorProperties() = default;

// KvSensorSet::synchronise calls this with channels 0 to 2 for each sensor.
KvPropertyInt *KvSensorProperties::idacProperty(int channel) const
{
    switch (channel) {
    case 0:
        return m_idac0;
    case 1:
        return m_idac1;
    case 2:
        return m_idac2;
    default:
        return nullptr;
    }
}

void KvSensorProperties::update(KvConfiguration *configuration, bool tunerMode)
{
    // The widget's sensing mode decides which configuration flags apply below.
    const KvWidget *widget = m_sensor->widget();
    const bool scv = widget->isScv();
    const bool mcv = widget->isMcv();
    // For SCV the IDAC rows show only while compensation IDAC is on. Any other mode always shows
    // them; for example, an SCV widget with compensation off hides all three rows.
    const bool visible = scv ? configuration->scvProperties()->scvIdacCompEn()->typedValue() : true;
    // Only the auto-calibration flag of the widget's own mode locks the IDACs. For example, MCV
    // auto-calibration being on leaves an SCV widget's IDACs editable.
    bool editable = !(scv && configuration->scvProperties()->scvIdacAutocalEn()->typedValue())
        && !(mcv && configuration->mcvProperties()->mcvIdacAutocalEn()->typedValue());
    // In tuner mode the rows can be written only while the tuner read mode is Sync, on top of the
    // auto-calibration rule.
    if (tunerMode) {
        editable = editable
            && configuration->tunerProperties()->readMode()->typedValue() == KvEnum::ReadMode::Sync;
    } else {
        // Outside tuner mode each IDAC gets "Auto-calibrated" as its read-only text. In tuner mode
        // that text is left as it was.
        for (KvPropertyInt *p : { m_idac0, m_idac1, m_idac2 })
            p->setReadOnlyText(tr("Auto-calibrated"));
    }

    // The three IDACs, the multi-frequency scan flag, a label chosen by mode ("Compensation IDAC"
    // for SCV, "IDAC" otherwise) and the computed visibility and editability all go to
    // updateIdacRows.
    updateIdacRows({ m_idac0, m_idac1, m_idac2 },
                   configuration->generalProperties()->multiFreqScanEn()->typedValue(),
                   scv ? tr("Compensation IDAC") : tr("IDAC"), visible, editable);
}

} // namespace palpix
} // namespace orvo
