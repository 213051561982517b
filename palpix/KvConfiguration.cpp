/*
 * Holds the sensing configuration as four property tables (general, SCV, MCV and tuner), all
 * parented to the configuration, and answers derived questions from them. A change in any of the
 * first three tables marks the configuration modified. A load re-announces those three tables
 * before signalling. updateAllProperties hands the configuration and the tuner mode to every table
 * in turn.
 */
#include "KvConfiguration.h"

#include "KvGeneralProperties.h"
#include "KvMcvProperties.h"
#include "KvScvProperties.h"
#include "KvTunerProperties.h"

#include <memory>
#include <stdexcept>

namespace orvo {
namespace palpix {

KvConfiguration::KvConfiguration(int majorVersion, int minorVersion, QObject *parent)
    : KvConfigurationBase(majorVersion, minorVersion, parent),
      m_generalProperties(new KvGeneralProperties(this)),
      m_scvProperties(new KvScvProperties(this)), m_mcvProperties(new KvMcvProperties(this)),
      m_tunerProperties(new KvTunerProperties(this))
{
    // Tuner values are read-outs of the device: they do not make the
    // configuration modified.
    connect(m_generalProperties, &KvGeneralProperties::propertyValueChanged, this,
            &KvConfiguration::onPropertyValueChanged);
    connect(m_scvProperties, &KvScvProperties::propertyValueChanged, this,
            &KvConfiguration::onPropertyValueChanged);
    connect(m_mcvProperties, &KvMcvProperties::propertyValueChanged, this,
            &KvConfiguration::onPropertyValueChanged);
}

KvConfiguration::~KvConfiguration() = default;

bool KvConfiguration::isEmpty() const { return true; }

void KvConfiguration::storeProjectValues()
{
    // All four tables store their values, the tuner table included.
    m_generalProperties->storeValues();
    m_scvProperties->storeValues();
    m_mcvProperties->storeValues();
    m_tunerProperties->storeValues();
}

void KvConfiguration::notices(std::vector<config_toolkit::KvNotice> &) { }

void KvConfiguration::resetToDefaults()
{
    // A freshly built table holds the defaults; copying it over ours takes
    // them without announcing a change for every property.
    m_generalProperties->copyFrom(*std::make_unique<KvGeneralProperties>());
    m_scvProperties->copyFrom(*std::make_unique<KvScvProperties>());
    m_mcvProperties->copyFrom(*std::make_unique<KvMcvProperties>());
    m_tunerProperties->copyFrom(*std::make_unique<KvTunerProperties>());
}

void KvConfiguration::writeXml(QXmlStreamWriter &) const { }

void KvConfiguration::readXml(QXmlStreamReader &reader)
{
    // Until the body is read element by element, skip it so that the
    // document is still checked for well-formedness to its end.
    while (!reader.atEnd())
        reader.readNext();
}

void KvConfiguration::onConfigLoaded()
{
    // The tuner table holds no file values and is not re-announced.
    m_generalProperties->onConfigLoaded();
    m_scvProperties->onConfigLoaded();
    m_mcvProperties->onConfigLoaded();
    // The load signals are emitted only after the three file-backed tables have handled the load.
    emit configLoaded();
    emit widgetLayoutChanged();
}

// Any value change in the general, SCV or MCV table marks the configuration modified.
void KvConfiguration::onPropertyValueChanged() { setModified(true); }

int KvConfiguration::channelCount() const
{
    // With multi-frequency scanning enabled there are 3 channels, otherwise 1.
    return m_generalProperties->multiFreqScanEn()->typedValue() ? 3 : 1;
}

QString KvConfiguration::clockFrequencyText(unsigned int divider) const
{
    // With an unknown clock or a zero divider the text is "N/A", which also avoids dividing by
    // zero.
    if (m_peripheralClockHz == 0 || divider == 0)
        return tr("N/A");
    // For 48000000 Hz and divider 4 this is 12000.0, shown as "12000". The cast drops fractions,
    // so 1000000 Hz over divider 3 shows "333".
    const double kHz = m_peripheralClockHz / 1000.0 / divider;
    return QString::number(static_cast<quint64>(kHz));
}

bool KvConfiguration::isIdacAutoCalibrationEnabled(KvEnum::SensingMode mode) const
{
    switch (mode) {
    case KvEnum::SensingMode::SCV:
        return m_scvProperties->scvIdacAutocalEn()->typedValue();
    case KvEnum::SensingMode::MCV:
        return m_mcvProperties->mcvIdacAutocalEn()->typedValue();
    }
    // A mode that matches neither listed case leaves the switch and throws.
    throw std::runtime_error("Unhandled sensing mode");
}

int KvConfiguration::centroidMultiplierFor(KvEnum::WidgetType type) const
{
    switch (type) {
    // Sliders and both touchpad kinds take their multiplier from the general table; every other
    // widget type uses 1.
    case KvEnum::WidgetType::LINEAR_SLIDER:
        return m_generalProperties->sliderMultiplier()->toInt();
    case KvEnum::WidgetType::SCV_TOUCHPAD:
    case KvEnum::WidgetType::MCV_TOUCHPAD:
        return m_generalProperties->touchpadMultiplier()->toInt();
    default:
        return 1;
    }
}

bool KvConfiguration::anyRawFilterEnabled(bool proximity) const
{
    const KvGeneralProperties *g = m_generalProperties;
    // Proximity and regular sensors have separate IIR, median and average raw-count filter flags;
    // any one enabled flag makes the result true.
    if (proximity) {
        return g->proxRcIirFilterEn()->typedValue() || g->proxRcMedianFilterEn()->typedValue()
            || g->proxRcAverageFilterEn()->typedValue();
    }
    return g->regularRcIirFilterEn()->typedValue() || g->regularRcMedianFilterEn()->typedValue()
        || g->regularRcAverageFilterEn()->typedValue();
}

void KvConfiguration::updateAllProperties(bool tunerMode)
{
    // Tables are updated in a fixed order, general first and tuner last, and each is given this
    // configuration and the tuner mode.
    m_generalProperties->update(this, tunerMode);
    m_scvProperties->update(this, tunerMode);
    m_mcvProperties->update(this, tunerMode);
    m_tunerProperties->update(this, tunerMode);
}

} // namespace palpix
} // namespace orvo
