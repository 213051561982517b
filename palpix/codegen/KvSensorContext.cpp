/*
 * Builds the register group of one sensor on one scan channel and the list of those groups.
 * KvSensorContext::populate adds the raw count, baseline, difference, status, reset counter,
 * compensation IDAC and baseline extension registers, then sets the IDAC's access from the
 * calibration state. KvSensorContextList::populate appends one context per sensor for channel 0,
 * then, with multiFreqScanEn, for channels 1 and 2, so the array is ordered by channel first.
 */
#include "palpix/codegen/KvSensorContext.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvSensor.h"
#include "palpix/codegen/KvTunerRegisters.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"

namespace orvo {
namespace palpix {

KvSensorContext::KvSensorContext(KvConfiguration *configuration, KvSensor *sensor, int channel)
    : KvRegGroup(configuration), m_sensor(sensor), m_channel(channel)
{
    initialize();
}

QString KvSensorContext::sensorName() const { return m_sensor->fullName(); }

void KvSensorContext::populate()
{
    const KvConfiguration *config = configuration();
    const KvScvProperties *scvGroup = config->scvProperties();
    const KvSensorProperties &p = m_sensor->properties();
    const KvWidget *widget = m_sensor->widget();
    const bool scv = widget->isScv();
    const bool first = m_channel == 0;

    addRegister(*this, p.raw(m_channel), 2, "raw");
    addRegister(*this, p.bsln(m_channel), 2, "bsln");
    // Channels 1 and 2 still hold these members, but with no property, so their values stay 0 and
    // the host cannot write them.
    addRegister(*this, first ? p.diff() : nullptr, 2, "diff");
    addRegister(*this, first ? p.status() : nullptr, 1, "status");
    addRegister(*this, first ? p.negBslnRstCnt() : nullptr, 1, "negBslnRstCnt");

    KvRegister *idacComp = addRegister(*this, p.idacProperty(m_channel), 1, "idacComp");
    // For an scv widget with scvIdacCompEn off, the initialiser writes 0u whatever the property
    // holds.
    if (scv && !scvGroup->scvIdacCompEn()->typedValue())
        idacComp->setValueText(QStringLiteral("0u"));
    // Calibration and auto-tuning set the compensation IDAC themselves.
    const bool calibrated = config->isIdacAutoCalibrationEnabled(widget->sensingMode())
        || (scv && scvGroup->isTunevoEnabled());
    // This overrides the access the register's constructor derived from its property.
    idacComp->setHostAccess(calibrated ? 0 : 1);

    addRegister(*this, first ? p.bslnExt() : nullptr, 1, "bslnExt");
}

KvSensorContextList::KvSensorContextList(KvConfiguration *configuration)
    : KvRegGroupList(configuration)
{
    initialize();
}

void KvSensorContextList::populate()
{
    // All sensors come on channel 0 first, so a sensor's channel 1 context lies one full sensor
    // count after its channel 0 context.
    appendChannel(0);
    if (configuration()->generalProperties()->multiFreqScanEn()->typedValue()) {
        appendChannel(1);
        appendChannel(2);
    }
}

void KvSensorContextList::appendChannel(int channel)
{
    // Widgets and their sensors are visited in widget-set order, the order the widget-context list
    // also uses.
    for (KvWidget *widget : configuration()->widgetSet()->objects()) {
        for (KvSensor *sensor : widget->sensors().objects())
            append(std::make_unique<KvSensorContext>(configuration(), sensor, channel));
    }
}

} // namespace palpix
} // namespace orvo
