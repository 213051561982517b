/*
 * Implements a widget's type rules and the packed values derived from its settings. The widget
 * type decides the sensing mode, the default and minimum electrode counts, and whether the widget
 * can switch to the other sensing mode. Column and row counts come from the electrode set, and the
 * sensors are rebuilt after the counts change. The remaining methods fold widget and general
 * properties into integers: centroid configuration, position and raw-count filter configuration,
 * history sizes, debounce counts and resolutions. Several of these return zero when the widget
 * reports no position.
 */
#include "palpix/model/KvWidget.h"

#include "palpix/common/KvModelRevision.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvNameRule.h"
#include "palpix/properties/KvGeneralProperties.h"

#include <stdexcept>

namespace orvo {
namespace palpix {

using config_toolkit::KvError;
using WidgetType = KvEnum::WidgetType;
using ElectrodeKind = KvEnum::ElectrodeKind;

namespace {

// Being [[noreturn]] lets the switch functions below end with this call and no return statement.
// It runs for a type value outside the listed cases.
[[noreturn]] void unhandledType() { throw std::runtime_error("Unhandled widget type"); }

// The raw-count filter switches that apply to a widget: the proximity set
// for proximity sensors, the regular set for every other widget.
struct RawFilterSwitches
{
    bool median;
    bool iir;
    bool average;
    KvEnum::IirBaselineFilter iirType;
    KvEnum::AverageSampleSize sampleSize;
};

// A proximity widget reads only the prox switches. For example, with proxRcIirFilterEn on and the
// regular IIR switch off, iir is true.
RawFilterSwitches rawFilterSwitches(bool proximity, const KvGeneralProperties *g)
{
    if (proximity) {
        return { g->proxRcMedianFilterEn()->typedValue(), g->proxRcIirFilterEn()->typedValue(),
                 g->proxRcAverageFilterEn()->typedValue(), g->proxIirBlType()->typedValue(),
                 g->proxRcAverageSampleSize()->typedValue() };
    }
    return { g->regularRcMedianFilterEn()->typedValue(), g->regularRcIirFilterEn()->typedValue(),
             g->regularRcAverageFilterEn()->typedValue(), g->regularIirBlType()->typedValue(),
             g->regularRcAverageSampleSize()->typedValue() };
}

} // namespace

// With Electrodes::Default, electrodes and sensors are created here. Otherwise the caller sets the
// counts and rebuilds the sensors itself, as convertSensingMode does.
KvWidget::KvWidget(WidgetType type, QObject *parent, Electrodes electrodes)
    : QObject(parent), m_type(type), m_sensingMode(sensingModeForType(type)), m_properties(this),
      m_electrodes(this), m_sensors(this)
{
    if (electrodes == Electrodes::Default)
        addDefaultElectrodes();
}

void KvWidget::addDefaultElectrodes()
{
    const WidgetType type = m_type;
    // Example: an MCV touchpad starts with 6 columns and 6 rows, and a linear slider with 5 sensor
    // electrodes.
    if (hasColumnsAndRows()) {
        setColumnCount(defaultElectrodeCount(type, ElectrodeKind::Column));
        setRowCount(defaultElectrodeCount(type, ElectrodeKind::Row));
    } else {
        setColumnCount(defaultElectrodeCount(type, ElectrodeKind::Sensor));
    }
    // The sensors are rebuilt only after both counts are set, so an MCV grid gets its final column
    // x row sensors in one pass.
    m_sensors.rebuild();
}

// Members go in reverse order: name, sensors, electrodes, properties.
KvWidget::~KvWidget() = default;

KvError KvWidget::setName(const QString &name)
{
    // The model revision advances only when the name is accepted. A rejected name leaves both the
    // name and the revision unchanged.
    KvError result = validateName(name);
    if (!result.isError()) {
        common::KvModelRevision::advance();
        m_name = name;
    }
    return result;
}

KvError KvWidget::validateName(const QString &name)
{
    // nameFault performs the checks; this switch only maps each fault to its message, and all of
    // them use code -1.
    switch (nameFault(name)) {
    case KvNameFault::None:
        return KvError::success();
    case KvNameFault::TooLong:
        return KvError(-1, tr("Widget name length should not exceed 256 characters"));
    case KvNameFault::NotAscii:
        return KvError(-1, tr("Widget name should contain only ASCII symbols"));
    case KvNameFault::NotLetterOrDigit:
        return KvError(-1, tr("Widget name should contain only letters and digits"));
    case KvNameFault::LeadingDigit:
        return KvError(-1, tr("Widget name should not start with a digit"));
    }
    return KvError::success();
}

KvEnum::SensingMode KvWidget::sensingModeForType(WidgetType type)
{
    switch (type) {
    case WidgetType::SCV_BUTTON:
    case WidgetType::LINEAR_SLIDER:
    case WidgetType::RADIAL_SLIDER:
    case WidgetType::SCV_MATRIX_BUTTONS:
    case WidgetType::SCV_TOUCHPAD:
    case WidgetType::PROXIMITY:
        return KvEnum::SensingMode::SCV;
    case WidgetType::MCV_BUTTON:
    case WidgetType::MCV_MATRIX_BUTTONS:
    case WidgetType::MCV_TOUCHPAD:
        return KvEnum::SensingMode::MCV;
    }
    unhandledType();
}

int KvWidget::defaultElectrodeCount(WidgetType type, ElectrodeKind kind)
{
    // Each kind becomes 0 or 1, so every case picks out only the kinds it uses. For example, an
    // MCV button returns 1 for Column and for Row but 0 for Sensor, and a slider returns 5 for
    // Sensor and 0 for the other kinds.
    const int sensor = kind == ElectrodeKind::Sensor;
    const int column = kind == ElectrodeKind::Column;
    const int row = kind == ElectrodeKind::Row;
    switch (type) {
    case WidgetType::SCV_BUTTON:
    case WidgetType::PROXIMITY:
        return sensor;
    case WidgetType::MCV_BUTTON:
        return column + row;
    case WidgetType::LINEAR_SLIDER:
    case WidgetType::RADIAL_SLIDER:
        return 5 * sensor;
    case WidgetType::SCV_MATRIX_BUTTONS:
    case WidgetType::MCV_MATRIX_BUTTONS:
        return 2 * (column + row);
    case WidgetType::SCV_TOUCHPAD:
    case WidgetType::MCV_TOUCHPAD:
        return 6 * (column + row);
    }
    unhandledType();
}

// These are the minimum electrode counts: at least 1 for buttons and proximity, 2 for matrices,
// and 3 for sliders and touchpads.
bool KvWidget::isValidElectrodeCount(WidgetType type, int count)
{
    switch (type) {
    case WidgetType::SCV_BUTTON:
    case WidgetType::MCV_BUTTON:
    case WidgetType::PROXIMITY:
        return count >= 1;
    case WidgetType::SCV_MATRIX_BUTTONS:
    case WidgetType::MCV_MATRIX_BUTTONS:
        return count >= 2;
    case WidgetType::LINEAR_SLIDER:
    case WidgetType::RADIAL_SLIDER:
    case WidgetType::SCV_TOUCHPAD:
    case WidgetType::MCV_TOUCHPAD:
        return count >= 3;
    }
    unhandledType();
}

// True only for a linear slider with diplexing on; in that case centroidConfig sets 0x04.
bool KvWidget::isLinearSliderWith() const
{
    return isLinearSlider() && m_properties.diplexing()->typedValue();
}

// Any centroid type other than SCV3X3 makes this true. That allows two positions and uses no
// touchpad multiplier.
bool KvWidget::isScvTouchpadWith() const
{
    return isScvTouchpad()
        && m_properties.centroidType()->typedValue() != KvEnum::CentroidType::SCV3X3;
}

bool KvWidget::gesturesEnabled() const
{
    const KvWidgetProperties &p = m_properties;
    // Gestures count as enabled only if the master switch is on and at least one of the ten
    // switches listed below is on.
    if (!p.gestureEnable()->typedValue())
        return false;
    // Gesture filtering alone enables no gesture.
    for (const common::KvPropertyBool *sw :
         { p.gesture1fSingleClickEnable(), p.gesture1fDoubleClickEnable(),
           p.gesture1fClickDragEnable(), p.gesture2fSingleClickEnable(), p.gesture1fScrollEnable(),
           p.gesture2fScrollEnable(), p.gesture1fEdgeSwipeEnable(), p.gesture1fFlickEnable(),
           p.gesture1fRotateEnable(), p.gesture2fZoomEnable() }) {
        if (sw->typedValue())
            return true;
    }
    return false;
}

bool KvWidget::rawFilterEnabled(const KvGeneralProperties *general) const
{
    // If any one of the median, IIR or average switches is on, the raw filter counts as enabled.
    const RawFilterSwitches sw = rawFilterSwitches(isProximity(), general);
    return sw.median || sw.iir || sw.average;
}

// The types that return true are exactly the six that have an SCV/MCV twin in convertSensingMode.
bool KvWidget::canConvertSensingMode() const
{
    switch (m_type) {
    case WidgetType::SCV_BUTTON:
    case WidgetType::MCV_BUTTON:
    case WidgetType::SCV_MATRIX_BUTTONS:
    case WidgetType::MCV_MATRIX_BUTTONS:
    case WidgetType::SCV_TOUCHPAD:
    case WidgetType::MCV_TOUCHPAD:
        return true;
    case WidgetType::LINEAR_SLIDER:
    case WidgetType::RADIAL_SLIDER:
    case WidgetType::PROXIMITY:
        return false;
    }
    unhandledType();
}

unsigned int KvWidget::columnCount() const
{
    // A widget without columns and rows reports its sensor electrodes as its columns.
    return unsigned(
        m_electrodes.countOf(hasColumnsAndRows() ? ElectrodeKind::Column : ElectrodeKind::Sensor));
}

unsigned int KvWidget::rowCount() const
{
    // Widgets without rows return 0, which makes sensorAt's index equal to the row argument.
    return hasColumnsAndRows() ? unsigned(m_electrodes.countOf(ElectrodeKind::Row)) : 0u;
}

void KvWidget::setColumnCount(int count)
{
    m_electrodes.setCountOf(hasColumnsAndRows() ? ElectrodeKind::Column : ElectrodeKind::Sensor,
                            count);
}

void KvWidget::setRowCount(int count)
{
    // For widgets without rows the call is ignored.
    if (hasColumnsAndRows())
        m_electrodes.setCountOf(ElectrodeKind::Row, count);
}

// Only the name and electrode counts carry over. Every other property is what a new widget of the
// twin type starts with.
std::unique_ptr<KvWidget> KvWidget::convertSensingMode(KvEnum::SensingMode target) const
{
    WidgetType twin;
    switch (m_type) {
    case WidgetType::SCV_BUTTON:
        twin = WidgetType::MCV_BUTTON;
        break;
    case WidgetType::MCV_BUTTON:
        twin = WidgetType::SCV_BUTTON;
        break;
    case WidgetType::SCV_MATRIX_BUTTONS:
        twin = WidgetType::MCV_MATRIX_BUTTONS;
        break;
    case WidgetType::MCV_MATRIX_BUTTONS:
        twin = WidgetType::SCV_MATRIX_BUTTONS;
        break;
    case WidgetType::SCV_TOUCHPAD:
        twin = WidgetType::MCV_TOUCHPAD;
        break;
    case WidgetType::MCV_TOUCHPAD:
        twin = WidgetType::SCV_TOUCHPAD;
        break;
    default:
        throw std::runtime_error("Widget type doesn't support sensing mode conversion");
    }
    // The target must differ from the current mode and match the twin's mode; an SCV touchpad, for
    // example, converts only to MCV.
    if (target == m_sensingMode || sensingModeForType(twin) != target)
        throw std::runtime_error("Unhandled widget sensing mode conversion");

    auto converted = std::make_unique<KvWidget>(twin);
    converted->setName(m_name);
    converted->setColumnCount(int(columnCount()));
    // Rows are copied only for matrices and touchpads, so a converted button keeps the row count
    // its new type starts with.
    if (isMatrixOrTouchpad())
        converted->setRowCount(int(rowCount()));
    // The sensors are rebuilt once, after the final counts are in place.
    converted->m_sensors.rebuild();
    return converted;
}

// A result of zero means the widget reports no position, and centroidConfig then returns 0.
unsigned int KvWidget::positionCount(const KvConfiguration *configuration) const
{
    switch (m_type) {
    case WidgetType::LINEAR_SLIDER:
        return configuration->generalProperties()->numCentroids()->typedValue();
    case WidgetType::RADIAL_SLIDER:
        return 1;
    case WidgetType::SCV_TOUCHPAD:
        // An SCV touchpad gets two positions only with a non-3x3 centroid and two-finger detection
        // on.
        return isScvTouchpadWith() && m_properties.twoFingerDetection()->typedValue() ? 2 : 1;
    case WidgetType::MCV_TOUCHPAD:
        return configuration->mcvProperties()->mcvMaxFingers()->typedValue();
    default:
        return 0;
    }
}

unsigned int KvWidget::centroidMultiplier(const KvConfiguration *configuration) const
{
    const KvGeneralProperties *general = configuration->generalProperties();
    if (isLinearSlider())
        return unsigned(general->sliderMultiplier()->toInt());
    // The 5x5 centroid always divides by the sensor count.
    if (isTouchpad() && !isScvTouchpadWith())
        return unsigned(general->touchpadMultiplier()->toInt());
    return 1;
}

unsigned int KvWidget::centroidConfig(const KvConfiguration *configuration) const
{
    // Example: an SCV touchpad with the 5x5 centroid, two-finger detection and edge correction on,
    // and the ballistic multiplier off, gives 2 | 0x40 | 0x80 = 0xC2. 0x100 is added if it reports
    // position, because its multiplier is 1.
    const unsigned int n = positionCount(configuration);
    if (n == 0)
        return 0;
    unsigned int value = n;
    if (isLinearSliderWith())
        value |= 0x04;
    if (m_properties.ballisticMult()->typedValue())
        value |= 0x08;
    if (isScvTouchpad()) {
        const KvEnum::CentroidType centroid = m_properties.centroidType()->typedValue();
        if (centroid == KvEnum::CentroidType::SCV3X3)
            value |= 0x20;
        if (centroid == KvEnum::CentroidType::SCV5X5)
            value |= 0x40;
        if (m_properties.edgeCorrection()->typedValue())
            value |= 0x80;
    }
    // 0x100 marks a widget that reports position with a multiplier of 1.
    if (reportsPosition() && centroidMultiplier(configuration) == 1)
        value |= 0x100;
    return value;
}

unsigned int KvWidget::posFilterConfig() const
{
    if (!reportsPosition())
        return 0;
    const KvWidgetProperties &p = m_properties;
    unsigned int value = 0;
    if (p.medianFilter()->typedValue())
        value |= 0x01;
    if (p.iirFilter()->typedValue())
        value |= 0x02;
    if (p.aiirFilter()->typedValue())
        value |= 0x04;
    if (p.avgFilter()->typedValue())
        value |= 0x08;
    if (p.jitterFilter()->typedValue())
        value |= 0x10;
    // Bits from 8 upward hold the history size, and bits from 16 upward hold the IIR coefficient,
    // which is set only when IIR is on. Example: median and IIR with coefficient 128 give 0x03 | 3
    // << 8 | 128 << 16 = 0x800303.
    value |= posFilterHistorySize() << 8;
    if (p.iirFilter()->typedValue())
        value |= p.iirFilterCoeff()->typedValue() << 16;
    return value;
}

unsigned int KvWidget::posFilterHistorySize() const
{
    const KvWidgetProperties &p = m_properties;
    // The median filter counts twice and every other filter once, so all five filters on give 6.
    return 2 * unsigned(p.medianFilter()->typedValue()) + unsigned(p.iirFilter()->typedValue())
        + unsigned(p.aiirFilter()->typedValue()) + unsigned(p.avgFilter()->typedValue())
        + unsigned(p.jitterFilter()->typedValue());
}

unsigned int KvWidget::rawFilterHistoryPerSensor(const KvGeneralProperties *general) const
{
    const RawFilterSwitches sw = rawFilterSwitches(isProximity(), general);
    // Example: median and average give 2 + 3 = 5 entries per sensor, and rawFilterHistorySize
    // multiplies that by the sensor count.
    return (sw.median ? 2u : 0u) + (sw.iir ? 1u : 0u) + (sw.average ? 3u : 0u);
}

unsigned int KvWidget::rawFilterConfig(const KvGeneralProperties *general) const
{
    const RawFilterSwitches sw = rawFilterSwitches(isProximity(), general);
    // The low bits hold the per-sensor history length, which is at most 6. Since the flags start
    // at 0x10, the two never overlap. Example: median plus a STANDARD IIR gives 3 | 0x10 | 0x80 |
    // 0x100 = 0x193.
    unsigned int value = rawFilterHistoryPerSensor(general);
    if (sw.median)
        value |= 0x10;
    if (sw.iir) {
        value |= 0x80;
        // Any other IIR type or sample size sets only its enable bit.
        if (sw.iirType == KvEnum::IirBaselineFilter::STANDARD)
            value |= 0x100;
        if (sw.iirType == KvEnum::IirBaselineFilter::PERFORMANCE)
            value |= 0x200;
    }
    if (sw.average) {
        value |= 0x400;
        if (sw.sampleSize == KvEnum::AverageSampleSize::SAMPLE_2)
            value |= 0x800;
        if (sw.sampleSize == KvEnum::AverageSampleSize::SAMPLE_4)
            value |= 0x1000;
    }
    return value;
}

unsigned int KvWidget::rawFilterHistorySize(const KvGeneralProperties *general) const
{
    return unsigned(m_sensors.count()) * rawFilterHistoryPerSensor(general);
}

unsigned int KvWidget::iirHistoryLowCount(const KvGeneralProperties *general) const
{
    // This gives one entry per sensor when IIR is on in the widget's filter set, and 0 otherwise.
    return rawFilterSwitches(isProximity(), general).iir ? unsigned(m_sensors.count()) : 0u;
}

unsigned int KvWidget::debounceCount() const
{
    // Sliders and the SCV touchpad debounce once per widget and the MCV touchpad not at all. A
    // proximity widget debounces twice per sensor, and every other widget once per sensor.
    const unsigned int sensors = unsigned(m_sensors.count());
    switch (m_type) {
    case WidgetType::LINEAR_SLIDER:
    case WidgetType::RADIAL_SLIDER:
    case WidgetType::SCV_TOUCHPAD:
        return 1;
    case WidgetType::MCV_TOUCHPAD:
        return 0;
    case WidgetType::PROXIMITY:
        return 2 * sensors;
    default:
        return sensors;
    }
}

unsigned int KvWidget::xResolution() const
{
    return reportsPosition() ? m_properties.maxPosX()->typedValue() : 0u;
}

unsigned int KvWidget::yResolution() const
{
    // Only matrices and touchpads that report position get a Y resolution; every other widget gets
    // 0.
    return reportsPosition() && isMatrixOrTouchpad() ? m_properties.maxPosY()->typedValue() : 0u;
}

} // namespace palpix
} // namespace orvo
