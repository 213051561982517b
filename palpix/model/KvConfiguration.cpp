/*
 * Holds every setting of a sensing design: the general, SCV, MCV and tuner tables, the widget set
 * and the pin model, all created as Qt children of this object. Value changes in the general, SCV
 * and MCV tables mark the configuration modified. The centroid count and the MCV finger count also
 * rebuild the position groups of every widget. resetToDefaults copies lazily built default tables
 * over the live ones and empties the widget set. After a load, onConfigLoaded re-announces the
 * tables, prunes pin assignments, rebuilds positions and emits the load and layout signals. The
 * rest derives what the generated sources need and refuses what they cannot carry: position
 * counts, count limits, identifier lists with their clash check, and the layout id.
 */
#include "palpix/model/KvConfiguration.h"

#include "palpix/common/KvModelRevision.h"
#include "palpix/model/KvElectrode.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvSensor.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/properties/KvTunerProperties.h"

#include <QCoreApplication>
#include <QHash>

#include <memory>
#include <stdexcept>
#include <utility>

namespace orvo {
namespace palpix {

bool runsWithoutGui()
{
    // Asked by class name, so that the core needs no Widgets header.
    const QCoreApplication *application = QCoreApplication::instance();
    // Also true when no application object exists at all.
    return !application || !application->inherits("QApplication");
}

KvConfiguration::KvConfiguration(int majorVersion, int minorVersion, QObject *parent)
    : KvConfigurationBase(majorVersion, minorVersion, parent),
      m_generalProperties(new KvGeneralProperties(this)),
      m_scvProperties(new KvScvProperties(this)), m_mcvProperties(new KvMcvProperties(this)),
      m_tunerProperties(new KvTunerProperties(this)), m_widgetSet(new KvWidgetSet(this)),
      m_pinModel(new KvPinModel(this))
{
    // Tuner values are read-outs of the device: they do not make the
    // configuration modified.
    connect(m_generalProperties, &KvGeneralProperties::propertyValueChanged, this,
            &KvConfiguration::onPropertyValueChanged);
    connect(m_scvProperties, &KvScvProperties::propertyValueChanged, this,
            &KvConfiguration::onPropertyValueChanged);
    connect(m_mcvProperties, &KvMcvProperties::propertyValueChanged, this,
            &KvConfiguration::onPropertyValueChanged);
    // Both counts feed positionGroupCount, so any change to either resizes the position groups of
    // every widget, not only the widgets that use that count.
    connect(m_generalProperties->numCentroids(), &common::KvProperty::valueChanged, this,
            &KvConfiguration::onPositionCountChanged);
    connect(m_mcvProperties->mcvMaxFingers(), &common::KvProperty::valueChanged, this,
            &KvConfiguration::onPositionCountChanged);
}

KvConfiguration::~KvConfiguration() = default;

// Only the widget set decides emptiness; changed table values do not make the configuration
// non-empty.
bool KvConfiguration::isEmpty() const { return m_widgetSet->count() == 0; }

void KvConfiguration::storeProjectValues()
{
    m_generalProperties->storeValues();
    m_scvProperties->storeValues();
    m_mcvProperties->storeValues();
    m_tunerProperties->storeValues();
    // Each widget stores its own table first, then the tables of its electrodes, then those of its
    // sensors.
    for (KvWidget *widget : m_widgetSet->objects()) {
        widget->properties().storeValues();
        for (KvElectrode *electrode : widget->electrodes().objects())
            electrode->properties().storeValues();
        for (KvSensor *sensor : widget->sensors().objects())
            sensor->properties().storeValues();
    }
}

void KvConfiguration::resetToDefaults()
{
    // A freshly built table holds the defaults; copying it over ours takes
    // them without announcing a change for every property. The tables are
    // built once and kept: a load resets twice (the file manager before it
    // reads, the body reader as it starts), and building a table of
    // properties costs far more than copying one.
    if (!m_defaultGeneralProperties) {
        // Owned by the unique_ptrs rather than by Qt, and const, so they serve only as sources to
        // copy from.
        m_defaultGeneralProperties = std::make_unique<const KvGeneralProperties>();
        m_defaultScvProperties = std::make_unique<const KvScvProperties>();
        m_defaultMcvProperties = std::make_unique<const KvMcvProperties>();
        m_defaultTunerProperties = std::make_unique<const KvTunerProperties>();
    }
    m_generalProperties->copyFrom(*m_defaultGeneralProperties);
    m_scvProperties->copyFrom(*m_defaultScvProperties);
    m_mcvProperties->copyFrom(*m_defaultMcvProperties);
    m_tunerProperties->copyFrom(*m_defaultTunerProperties);
    // The widgets go after the tables, so an empty configuration results even though the tables
    // never announced a change.
    m_widgetSet->clear();
}

std::optional<quint64> KvConfiguration::contentRevision() const
{
    // The value comes from the shared revision counter, so it does not depend on this object's own
    // state.
    return common::KvModelRevision::current();
}

void KvConfiguration::onConfigLoaded()
{
    // The tuner table holds no file values and is not re-announced.
    m_generalProperties->onConfigLoaded();
    // Announced before refreshWidgets, so pruning and position rebuilding see the loaded values.
    m_scvProperties->onConfigLoaded();
    m_mcvProperties->onConfigLoaded();
    refreshWidgets();
    // Saved assignments are applied only after pruning, and both signals go out last, when the
    // model is complete.
    m_pinModel->applySavedAssignments();
    emit configLoaded();
    emit widgetLayoutChanged();
}

void KvConfiguration::onPropertyValueChanged() { setModified(true); }

void KvConfiguration::onWidgetLayoutChanged()
{
    refreshWidgets();
    // Marked modified here, because a layout change never passes through onPropertyValueChanged.
    setModified(true);
    emit widgetLayoutChanged();
}

void KvConfiguration::refreshWidgets()
{
    prunePinAssignments();
    onPositionCountChanged();
}

void KvConfiguration::prunePinAssignments()
{
    // Rebuilt first so that findPin checks entries against the pins of the current widgets.
    m_pinModel->rebuild(this);
    const QString dedicated = KvElectrodeProperties::dedicatedPinText();
    for (KvWidget *widget : m_widgetSet->objects()) {
        for (KvElectrode *electrode : widget->electrodes().objects()) {
            common::KvPropertyStringList *pins = electrode->properties().pinsProperty();
            QStringList kept;
            for (const QString &entry : pins->typedValue()) {
                // Keeps an entry that is the dedicated-pin text or names an existing pin. For
                // example, with only "P1" in the table, entries "P1", the dedicated text and
                // "Gone" become "P1" and the dedicated text.
                if (entry == dedicated || m_pinModel->findPin(entry))
                    kept.append(entry);
            }
            pins->setTypedValue(kept);
            // Brings the electrode's derived state up to date outside tuner mode after its pin
            // list changes.
            electrode->properties().update(this, false);
        }
    }
    // Pruning may have dropped the last reference to a row of another
    // electrode; the table must reflect what is left.
    m_pinModel->rebuild(this);
}

void KvConfiguration::onPositionCountChanged()
{
    for (KvWidget *widget : m_widgetSet->objects()) {
        int count = positionGroupCount(widget->type());
        // A count the generated sources cannot carry is refused here and
        // reported by checkCountLimits, rather than allocated.
        if (count > maxPositionCount)
            count = 0;
        widget->properties().rebuildPositions(count);
    }
}

int KvConfiguration::positionGroupCount(KvEnum::WidgetType type) const
{
    // There is no default branch, so a value outside the enumeration leaves the switch and throws
    // below.
    switch (type) {
    case KvEnum::WidgetType::SCV_BUTTON:
    case KvEnum::WidgetType::MCV_BUTTON:
    case KvEnum::WidgetType::PROXIMITY:
        return 0;
    case KvEnum::WidgetType::LINEAR_SLIDER:
        // Diplexed or not, a linear slider reports NUM_CENTROIDS positions
        // (the low bits of its centroid configuration) and needs a slot for
        // each; a single slot would let the second position overwrite the
        // next widget's.
        return m_generalProperties->numCentroids()->toInt();
    case KvEnum::WidgetType::RADIAL_SLIDER:
    case KvEnum::WidgetType::SCV_MATRIX_BUTTONS:
    case KvEnum::WidgetType::MCV_MATRIX_BUTTONS:
        return 1;
    case KvEnum::WidgetType::SCV_TOUCHPAD:
        // A fixed two position groups, unlike the MCV touchpad, whose count follows the finger
        // setting.
        return 2;
    case KvEnum::WidgetType::MCV_TOUCHPAD:
        return m_mcvProperties->mcvMaxFingers()->toInt();
    }
    throw std::runtime_error("Unhandled widget type");
}

std::vector<config_toolkit::KvError> KvConfiguration::checkCountLimits() const
{
    std::vector<config_toolkit::KvError> errors;
    // Compares as unsigned, so a negative maximum could never let a value pass. For example, a
    // finger count of 4 against maximum 3 gives "Number of reported fingers 4 exceeds the maximum
    // of 3". The -1 is the code given to every error built here.
    auto check = [&errors](unsigned int value, int maximum, const QString &pattern) {
        if (value > unsigned(maximum))
            errors.emplace_back(-1, pattern.arg(value).arg(maximum));
    };
    // Only counts that some widget uses are refused.
    if (m_widgetSet->anyWidget([](const KvWidget *w) { return w->isLinearSlider(); })) {
        check(m_generalProperties->numCentroids()->typedValue(), maxPositionCount,
              tr("Number of reported centroids %1 exceeds the maximum of %2"));
    }
    if (m_widgetSet->anyMcvTouchpad()) {
        check(m_mcvProperties->mcvMaxFingers()->typedValue(), maxPositionCount,
              tr("Number of reported fingers %1 exceeds the maximum of %2"));
    }
    if (m_widgetSet->anyScv() && m_scvProperties->scvShieldEn()->typedValue()) {
        check(m_scvProperties->scvTotalShieldCount()->typedValue(), maxShieldCount,
              tr("Total shield count %1 exceeds the maximum of %2"));
    }
    // The one number of the tables whose range is wider than its member of
    // the generated common configuration (16 bits), where it is written.
    if (m_scvProperties->scvVrefCustom()->typedValue()) {
        check(m_scvProperties->scvVref()->typedValue(), 65535,
              tr("Property SCV_VREF value %1 exceeds the maximum of %2"));
    }
    // The pin array holds up to one element per pin entry of the
    // electrodes; entries that name no pin are pruned only later, so they
    // count here.
    qint64 pinEntries = 0;
    for (const KvWidget *widget : m_widgetSet->objects()) {
        for (const KvElectrode *electrode : widget->electrodes().objects())
            pinEntries += electrode->properties().pinsProperty()->typedValue().size();
    }
    if (pinEntries > maxPinCount) {
        errors.emplace_back(
            -1,
            tr("Total pin count %1 exceeds the maximum of %2").arg(pinEntries).arg(maxPinCount));
    }
    return errors;
}

QVector<QPair<QString, QString>> KvConfiguration::generatedIdentifiers() const
{
    // In the order and spelling of the generated header: upper case, one
    // prefix.
    const QString prefix = QStringLiteral("KV_PALPIX_");
    QVector<QPair<QString, QString>> identifiers;
    // Each identifier gets the prefix here; the owner text is stored unprefixed and is used in
    // messages.
    auto define = [&](const QString &identifier, const QString &owner) {
        identifiers.append(qMakePair(prefix + identifier, owner));
    };
    // Every widget id is defined before any sensor or node id, matching the header's order.
    for (const KvWidget *widget : m_widgetSet->objects()) {
        define(widget->name().toUpper() + QStringLiteral("_WDGT_ID"),
               tr("widget %1").arg(widget->name()));
    }
    for (const KvWidget *widget : m_widgetSet->objects()) {
        const QString upper = widget->name().toUpper();
        const QString &name = widget->name();
        const QVector<KvSensor *> &sensors = widget->sensors().objects();
        if (widget->isScv()) {
            for (const KvSensor *sensor : sensors) {
                define(sensor->fullName().toUpper() + QStringLiteral("_ID"),
                       tr("sensor %1 of widget %2").arg(sensor->name(), name));
            }
            // Matrix and touchpad SCV widgets get both kinds of sensor id: one from the sensor's
            // full name and one from its index, such as KV_PALPIX_PAD_SNS0_ID.
            if (widget->isMatrixOrTouchpad()) {
                for (int i = 0; i < sensors.size(); ++i) {
                    define(QStringLiteral("%1_SNS%2_ID").arg(upper).arg(i),
                           tr("sensor element %1 of widget %2").arg(i).arg(name));
                }
            }
            continue;
        }
        for (int i = 0; i < sensors.size(); ++i) {
            define(QStringLiteral("%1_SNS%2_ID").arg(upper).arg(i),
                   tr("sensor %1 of widget %2").arg(sensors.at(i)->name(), name));
        }
        const unsigned int columns = widget->columnCount();
        const unsigned int rows = widget->rowCount();
        // For example, an MCV widget "Pad" with 2 columns and 1 row defines RX0_TX0, RX1_TX0, then
        // RX0, RX1, then TX0, each between KV_PALPIX_PAD_ and _ID.
        for (unsigned int c = 0; c < columns; ++c) {
            for (unsigned int r = 0; r < rows; ++r) {
                define(QStringLiteral("%1_RX%2_TX%3_ID").arg(upper).arg(c).arg(r),
                       tr("node Rx%1 Tx%2 of widget %3").arg(c).arg(r).arg(name));
            }
        }
        for (unsigned int c = 0; c < columns; ++c) {
            define(QStringLiteral("%1_RX%2_ID").arg(upper).arg(c),
                   tr("Rx line %1 of widget %2").arg(c).arg(name));
        }
        for (unsigned int r = 0; r < rows; ++r) {
            define(QStringLiteral("%1_TX%2_ID").arg(upper).arg(r),
                   tr("Tx line %1 of widget %2").arg(r).arg(name));
        }
    }
    return identifiers;
}

// Only the first clash is returned, with success when none is found. For example, widgets "Btn"
// and "BTN" both give KV_PALPIX_BTN_WDGT_ID, because names are upper-cased.
config_toolkit::KvError KvConfiguration::checkIdentifierClashes() const
{
    QHash<QString, QString> owners;
    for (const QPair<QString, QString> &identifier : generatedIdentifiers()) {
        const auto taken = owners.constFind(identifier.first);
        if (taken != owners.constEnd()) {
            return config_toolkit::KvError(
                -1,
                tr("The generated identifier %1 would stand for both %2 and %3")
                    .arg(identifier.first, taken.value(), identifier.second));
        }
        owners.insert(identifier.first, identifier.second);
    }
    return config_toolkit::KvError::success();
}

quint16 KvConfiguration::configId() const
{
    quint16 accumulator = configIdInitial;
    quint16 weight = configIdSeed;
    // Each mix adds value times weight modulo 2^16, then advances the weight by configIdStep, also
    // modulo 2^16. The result therefore depends on the widget order. An empty widget set returns
    // configIdInitial unchanged.
    auto mix = [&](unsigned int value) {
        // Unsigned throughout: two 16-bit factors promoted to int can overflow.
        accumulator = quint16(unsigned(accumulator) + unsigned(quint16(value)) * unsigned(weight));
        weight = quint16(weight + configIdStep);
    };
    const unsigned int tuning = unsigned(m_scvProperties->scvAutotune()->typedValue());
    const unsigned int anyScv = m_widgetSet->anyScv() ? 1 : 0;
    const unsigned int anyMcv = m_widgetSet->anyMcv() ? 1 : 0;
    // Five mixes per widget. The tuning mode and the two mode flags apply to the whole
    // configuration, yet they are mixed again for every widget.
    for (const KvWidget *widget : m_widgetSet->objects()) {
        mix(unsigned(widget->sensors().count()));
        mix(unsigned(widget->type()));
        mix(tuning);
        mix(anyScv);
        mix(anyMcv);
    }
    return accumulator;
}

int KvConfiguration::channelCount() const
{
    return m_generalProperties->multiFreqScanEn()->typedValue() ? 3 : 1;
}

QString KvConfiguration::clockFrequencyText(unsigned int divider) const
{
    if (m_peripheralClockHz == 0 || divider == 0)
        return tr("N/A");
    // Truncated, not rounded. For example, 48000000 Hz with divider 7 gives 6857.14 kHz, shown as
    // "6857".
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
    throw std::runtime_error("Unhandled sensing mode");
}

int KvConfiguration::centroidMultiplierFor(KvEnum::WidgetType type) const
{
    switch (type) {
    case KvEnum::WidgetType::LINEAR_SLIDER:
        return m_generalProperties->sliderMultiplier()->toInt();
    case KvEnum::WidgetType::SCV_TOUCHPAD:
    case KvEnum::WidgetType::MCV_TOUCHPAD:
        return m_generalProperties->touchpadMultiplier()->toInt();
    // Every other widget type uses a multiplier of 1, so callers can always multiply by the
    // result.
    default:
        return 1;
    }
}

bool KvConfiguration::anyRawFilterEnabled(bool proximity) const
{
    const KvGeneralProperties *g = m_generalProperties;
    // With proximity true, only the three proximity filters count; otherwise only the three
    // regular ones.
    if (proximity) {
        return g->proxRcIirFilterEn()->typedValue() || g->proxRcMedianFilterEn()->typedValue()
            || g->proxRcAverageFilterEn()->typedValue();
    }
    return g->regularRcIirFilterEn()->typedValue() || g->regularRcMedianFilterEn()->typedValue()
        || g->regularRcAverageFilterEn()->typedValue();
}

// Visits the same objects in the same order as storeProjectValues, passing tunerMode on to each.
void KvConfiguration::updateAllProperties(bool tunerMode)
{
    m_generalProperties->update(this, tunerMode);
    m_scvProperties->update(this, tunerMode);
    m_mcvProperties->update(this, tunerMode);
    m_tunerProperties->update(this, tunerMode);
    for (KvWidget *widget : m_widgetSet->objects()) {
        widget->properties().update(this, tunerMode);
        for (KvElectrode *electrode : widget->electrodes().objects())
            electrode->properties().update(this, tunerMode);
        for (KvSensor *sensor : widget->sensors().objects())
            sensor->properties().update(this, tunerMode);
    }
}

} // namespace palpix
} // namespace orvo
