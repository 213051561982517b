/*
 * Creates and maintains the full parameter set of one widget, each parameter a property object
 * owned through the Qt parent tree. The constructor asks the widget for its type to pick labels,
 * ranges and the IDAC gain default, so the widget's type and sensing mode must already be set when
 * it runs. It then files the parameters into named groups in a fixed order. update() then
 * recomputes visibility, editability, labels, read-only texts and clock-frequency readouts from
 * the widget's type, the configuration's SCV, MCV, general and tuner settings, and whether the
 * tuner is running. rebuildPositions() replaces the per-position property objects, and
 * positionFilterEnabled() reports whether any position filter applies.
 */
#include "palpix/model/KvWidgetProperties.h"

#include "palpix/common/KvPropertyGroup.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidget.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/properties/KvTunerProperties.h"

#include <initializer_list>
#include <limits>

namespace orvo {
namespace palpix {

using common::KvProperty;
using common::KvPropertyBool;
using common::KvPropertyDouble;
using common::KvPropertyEnum;
using common::KvPropertyGroup;
using common::KvPropertyInt;
using common::KvPropertyString;

namespace {

// Largest signed 32-bit integer; the upper bound for the velocity and for the run-time values the
// device reports.
const unsigned int intMax = 2147483647u;

// Every integer parameter goes through here: the property gets its default at construction and its
// range afterwards. Its parent takes ownership through the Qt object tree, so no member pointer
// needs deleting.
KvPropertyInt *newWidgetInt(QObject *parent, const char *name, const QString &text,
                            unsigned int defaultValue, unsigned int minimum, unsigned int maximum)
{
    auto *property = new KvPropertyInt(QString::fromLatin1(name), text, defaultValue, parent);
    property->setRange(minimum, maximum);
    return property;
}

// Boolean counterpart of newWidgetInt(), likewise owned by the parent passed in.
KvPropertyBool *newBool(QObject *parent, const char *name, const QString &text, bool defaultValue)
{
    return new KvPropertyBool(QString::fromLatin1(name), text, defaultValue, parent);
}

// Sets both flags in one call. They are independent, so a hidden property can still be marked
// editable, and update() relies on visibility alone to keep such a property out of view.
void show(KvProperty *property, bool visible, bool editable)
{
    property->setVisible(visible);
    property->setEditable(editable);
}

} // namespace

// Type-dependent choices are made once here. cr selects column-and-row wording and the wider X
// range. prx relabels the finger threshold. A later change of type means a new widget and
// therefore a new property set.
KvWidgetProperties::KvWidgetProperties(KvWidget *widget)
    : KvBaseProperties("WidgetProperties", tr("Widget properties"), widget), m_widget(widget)
{
    const bool cr = widget->isMatrixOrTouchpad();
    const bool prx = widget->isProximity();

    m_fingerCp = new KvPropertyDouble(QStringLiteral("FINGER_CP"), tr("Finger capacitance (pF)"),
                                      0.16, 1000.0, this);
    // The device stores the bounds in single precision.
    m_fingerCp->setRange(static_cast<double>(0.02f), static_cast<double>(20.48f));
    m_diplexing = newBool(this, "DIPLEXING", tr("Diplexing"), false);
    // A matrix or touchpad gets the label "Maximum X-Axis position" and a range of 0 to 16383. Any
    // other widget gets "Maximum position" and a range of 0 to 1024. The default is 300 in both
    // cases.
    m_maxPosX =
        newWidgetInt(this, "MAX_POS_X", cr ? tr("Maximum X-Axis position") : tr("Maximum position"),
                     300, 0, cr ? 16383 : 1024);
    m_maxPosY = newWidgetInt(this, "MAX_POS_Y", tr("Maximum Y-Axis position"), 300, 0, 16383);
    m_snsClk = newWidgetInt(this, "SNS_CLK",
                            cr ? tr("Column sense clock divider") : tr("Sense clock divider"), 16,
                            1, 65535);
    // The frequency readouts are text properties that start as "N/A" until update() fills them
    // from the matching divider.
    m_snsClkFreq = new KvPropertyString(QStringLiteral("SNS_CLK_FREQ"),
                                        cr ? tr("Actual column sense clock frequency (kHz)")
                                           : tr("Actual sense clock frequency (kHz)"),
                                        QStringLiteral("N/A"), this);
    m_rowSnsClk = newWidgetInt(this, "ROW_SNS_CLK", tr("Row sense clock divider"), 16, 1, 65535);
    m_rowSnsClkFreq = new KvPropertyString(QStringLiteral("ROW_SNS_CLK_FREQ"),
                                           tr("Actual row sense clock frequency (kHz)"),
                                           QStringLiteral("N/A"), this);
    m_txClk = newWidgetInt(this, "TX_CLK", tr("Tx clock divider"), 32, 1, 65535);
    m_txClkFreq =
        new KvPropertyString(QStringLiteral("TX_CLK_FREQ"), tr("Actual Tx clock frequency (kHz)"),
                             QStringLiteral("N/A"), this);
    // Sense and Tx clock sources share the AUTO default but draw their choices from different
    // tables.
    m_snsClkSource = new KvPropertyClockSource(
        QStringLiteral("SNS_CLK_SOURCE"), tr("Sense clock source"), int(KvEnum::ClockSource::AUTO),
        &KvEnum::clockSourceTable(), this);
    m_txClkSource = new KvPropertyClockSource(QStringLiteral("TX_CLK_SOURCE"),
                                              tr("Tx clock source"), int(KvEnum::ClockSource::AUTO),
                                              &KvEnum::txClockSourceTable(), this);
    m_resolution = new KvPropertyEnum<KvEnum::ScanResolution>(
        QStringLiteral("RESOLUTION"), tr("Scan resolution"), int(KvEnum::ScanResolution::RES12BIT),
        &KvEnum::scanResolutionTable(), this);
    m_numConv = newWidgetInt(this, "NUM_CONV", tr("Number of sub-conversions"), 100, 0, 65535);
    m_idacMod0 = newWidgetInt(this, "IDAC_MOD0", tr("Modulator IDAC (Channel 0)"), 32, 0, 255);
    m_idacMod1 = newWidgetInt(this, "IDAC_MOD1", tr("Modulator IDAC (Channel 1)"), 32, 0, 255);
    m_idacMod2 = newWidgetInt(this, "IDAC_MOD2", tr("Modulator IDAC (Channel 2)"), 32, 0, 255);
    m_rowIdacMod0 =
        newWidgetInt(this, "ROW_IDAC_MOD0", tr("Row modulator IDAC (Channel 0)"), 32, 0, 255);
    m_rowIdacMod1 =
        newWidgetInt(this, "ROW_IDAC_MOD1", tr("Row modulator IDAC (Channel 1)"), 32, 0, 255);
    m_rowIdacMod2 =
        newWidgetInt(this, "ROW_IDAC_MOD2", tr("Row modulator IDAC (Channel 2)"), 32, 0, 255);
    // The gain default follows the sensing method: MCV widgets start at GAIN_300 and all others at
    // GAIN_2400. Since the method is fixed for a widget, this default never has to change.
    m_idacGainIndex = new KvPropertyEnum<KvEnum::IdacGain>(
        QStringLiteral("IDAC_GAIN_INDEX"), tr("IDAC gain index"),
        widget->isMcv() ? int(KvEnum::IdacGain::GAIN_300) : int(KvEnum::IdacGain::GAIN_2400),
        &KvEnum::idacGainTable(), this);

    // A proximity widget shows this threshold as "Proximity threshold", while the separate touch
    // threshold below covers touch.
    m_fingerTh = newWidgetInt(
        this, "FINGER_TH", prx ? tr("Proximity threshold") : tr("Finger threshold"), 100, 0, 65535);
    m_proxTouchTh = newWidgetInt(this, "PROX_TOUCH_TH", tr("Touch threshold"), 200, 0, 65535);
    m_noiseTh = newWidgetInt(this, "NOISE_TH", tr("Noise threshold"), 40, 0, 255);
    m_nNoiseTh = newWidgetInt(this, "NNOISE_TH", tr("Negative noise threshold"), 40, 0, 255);
    m_lowBslnRst = newWidgetInt(this, "LOW_BSLN_RST", tr("Low baseline reset"), 30, 0, 65535);
    m_hysteresis = newWidgetInt(this, "HYSTERESIS", tr("Hysteresis"), 10, 0, 255);
    m_onDebounce = newWidgetInt(this, "ON_DEBOUNCE", tr("ON debounce"), 3, 0, 255);
    m_velocity = newWidgetInt(this, "VELOCITY", tr("Velocity"), 45000, 0, intMax);

    m_iirFilter = newBool(this, "IIR_FILTER", tr("IIR filter"), false);
    m_iirFilterCoeff =
        newWidgetInt(this, "IIR_FILTER_COEFF", tr("IIR filter coefficient"), 128, 1, 255);
    m_medianFilter = newBool(this, "MEDIAN_FILTER", tr("Median filter"), false);
    m_avgFilter = newBool(this, "AVG_FILTER", tr("Average filter"), false);
    m_jitterFilter = newBool(this, "JITTER_FILTER", tr("Jitter filter"), false);

    m_aiirFilter = newBool(this, "AIIR_FILTER", tr("Adaptive IIR filter"), false);
    // All adaptive IIR limits are at least 1, unlike most thresholds here, which may be 0.
    m_aiirNoMovTh =
        newWidgetInt(this, "AIIR_NO_MOV_TH", tr("Position movement threshold"), 3, 1, 255);
    m_aiirLittleMovTh =
        newWidgetInt(this, "AIIR_LITTLE_MOV_TH", tr("Position slow movement threshold"), 7, 1, 255);
    m_aiirLargeMovTh =
        newWidgetInt(this, "AIIR_LARGE_MOV_TH", tr("Position fast movement threshold"), 12, 1, 255);
    m_aiirMaxK = newWidgetInt(this, "AIIR_MAXK", tr("IIR coefficient maximum limit"), 60, 1, 255);
    m_aiirMinK = newWidgetInt(this, "AIIR_MINK", tr("IIR coefficient minimum limit"), 1, 1, 255);
    m_aiirDivVal = newWidgetInt(this, "AIIR_DIV_VAL", tr("IIR coefficient divisor"), 64, 1, 255);

    m_ballisticMult = newBool(this, "BALLISTIC_MULT", tr("Ballistic multiplier"), false);

    // SCV3X3 is the default; update() treats any other centroid type on an SCV touchpad as the 5x5
    // case that unlocks the centroid details.
    m_centroidType = new KvPropertyEnum<KvEnum::CentroidType>(
        QStringLiteral("CENTROID_TYPE"), tr("Centroid type"), int(KvEnum::CentroidType::SCV3X3),
        &KvEnum::centroidTypeTable(), this);
    m_crossCouplingPosTh = newWidgetInt(this, "CROSS_COUPLING_POS_TH",
                                        tr("Cross-coupling position threshold"), 5, 0, 255);
    m_edgeCorrection = newBool(this, "EDGE_CORRECTION", tr("Edge correction"), true);
    m_edgeVirtualSensorTh =
        newWidgetInt(this, "EDGE_VIRTUAL_SENSOR_TH", tr("Virtual sensor threshold"), 100, 1, 65535);
    m_edgePenultimateTh =
        newWidgetInt(this, "EDGE_PENULTIMATE_TH", tr("Penultimate threshold"), 100, 1, 65535);
    m_twoFingerDetection = newBool(this, "TWO_FINGER_DETECTION", tr("Two finger detection"), false);

    m_accelCoeff = newWidgetInt(this, "ACCEL_COEFF", tr("Acceleration coefficient"), 9, 1, 255);
    m_speedCoeff = newWidgetInt(this, "SPEED_COEFF", tr("Speed coefficient"), 2, 1, 255);
    m_divisor = newWidgetInt(this, "DIVISOR", tr("Divisor value"), 4, 1, 255);
    m_speedThX = newWidgetInt(this, "SPEED_TH_X", tr("X-axis speed threshold"), 3, 1, 255);
    m_speedThY = newWidgetInt(this, "SPEED_TH_Y", tr("Y-axis speed threshold"), 4, 1, 255);

    m_gestureEnable = newBool(this, "GESTURE_ENABLE", tr("Enable gestures"), false);
    m_gesture1fSingleClickEnable = newBool(this, "GESTURE_1F_SINGLE_CLICK_ENABLE",
                                           tr("Enable one-finger single click gestures"), true);
    m_gesture1fDoubleClickEnable = newBool(this, "GESTURE_1F_DOUBLE_CLICK_ENABLE",
                                           tr("Enable one-finger double click gestures"), true);
    m_gesture1fClickDragEnable = newBool(this, "GESTURE_1F_CLICK_DRAG_ENABLE",
                                         tr("Enable one-finger click & drag gestures"), true);
    m_gesture2fSingleClickEnable = newBool(this, "GESTURE_2F_SINGLE_CLICK_ENABLE",
                                           tr("Enable two-finger single click gestures"), true);
    m_gesture1fScrollEnable =
        newBool(this, "GESTURE_1F_SCROLL_ENABLE", tr("Enable one-finger scroll gestures"), true);
    m_gesture2fScrollEnable =
        newBool(this, "GESTURE_2F_SCROLL_ENABLE", tr("Enable two-finger scroll gestures"), true);
    m_gesture1fEdgeSwipeEnable = newBool(this, "GESTURE_1F_EDGE_SWIPE_ENABLE",
                                         tr("Enable one-finger edge swipe gestures"), true);
    m_gesture1fFlickEnable =
        newBool(this, "GESTURE_1F_FLICK_ENABLE", tr("Enable one-finger flick gestures"), true);
    m_gesture1fRotateEnable =
        newBool(this, "GESTURE_1F_ROTATE_ENABLE", tr("Enable one-finger rotate gestures"), true);
    m_gesture2fZoomEnable =
        newBool(this, "GESTURE_2F_ZOOM_ENABLE", tr("Enable two-finger zoom gestures"), true);
    m_gestureFilteringEnable =
        newBool(this, "GESTURE_FILTERING_ENABLE", tr("Enable gesture filtering"), false);
    m_clickTimeoutMax =
        newWidgetInt(this, "CLICK_TIMEOUT_MAX", tr("Maximum click timeout"), 1000, 0, 65535);
    m_clickTimeoutMin =
        newWidgetInt(this, "CLICK_TIMEOUT_MIN", tr("Minimum click timeout"), 0, 0, 65535);
    m_clickDistanceMax =
        newWidgetInt(this, "CLICK_DISTANCE_MAX", tr("Maximum click distance"), 100, 0, 255);
    m_secondClickIntervalMax = newWidgetInt(this, "SECOND_CLICK_INTERVAL_MAX",
                                            tr("Maximum second click interval"), 1000, 0, 65535);
    m_secondClickIntervalMin = newWidgetInt(this, "SECOND_CLICK_INTERVAL_MIN",
                                            tr("Minimum second click interval"), 0, 0, 65535);
    m_secondClickDistanceMax = newWidgetInt(this, "SECOND_CLICK_DISTANCE_MAX",
                                            tr("Maximum second click distance"), 100, 0, 255);
    m_scrollDebounce = newWidgetInt(this, "SCROLL_DEBOUNCE", tr("Scroll debounce"), 3, 0, 255);
    m_scrollDistanceMin =
        newWidgetInt(this, "SCROLL_DISTANCE_MIN", tr("Minimum scroll distance"), 20, 0, 65535);
    m_rotateDebounce = newWidgetInt(this, "ROTATE_DEBOUNCE", tr("Rotate debounce"), 10, 0, 255);
    m_rotateDistanceMin =
        newWidgetInt(this, "ROTATE_DISTANCE_MIN", tr("Minimum rotate distance"), 50, 0, 65535);
    m_zoomDebounce = newWidgetInt(this, "ZOOM_DEBOUNCE", tr("Zoom debounce"), 3, 0, 255);
    m_zoomDistanceMin =
        newWidgetInt(this, "ZOOM_DISTANCE_MIN", tr("Minimum zoom distance"), 50, 0, 65535);
    m_flickTimeoutMax =
        newWidgetInt(this, "FLICK_TIMEOUT_MAX", tr("Maximum flick timeout"), 300, 0, 65535);
    m_flickDistanceMin =
        newWidgetInt(this, "FLICK_DISTANCE_MIN", tr("Minimum flick distance"), 100, 0, 65535);
    m_edgeEdgeSize = newWidgetInt(this, "EDGE_EDGE_SIZE", tr("Edge size"), 200, 0, 255);
    m_edgeDistanceMin =
        newWidgetInt(this, "EDGE_DISTANCE_MIN", tr("Minimum edge distance"), 200, 0, 65535);
    m_edgeTimeoutMax =
        newWidgetInt(this, "EDGE_TIMEOUT_MAX", tr("Maximum edge timeout"), 2000, 0, 65535);
    m_edgeAngleMax = newWidgetInt(this, "EDGE_ANGLE_MAX", tr("Maximum edge angle"), 45, 0, 255);

    // These four start at 0 with the full non-negative 32-bit range, so any value the device
    // reports fits.
    m_numPositions =
        newWidgetInt(this, "NUM_POSITIONS", tr("Number of reported positions"), 0, 0, intMax);
    m_gestureDetected =
        newWidgetInt(this, "GESTURE_DETECTED", tr("Detected gesture"), 0, 0, intMax);
    m_gestureDirection =
        newWidgetInt(this, "GESTURE_DIRECTION", tr("Gesture direction"), 0, 0, intMax);
    m_status = newWidgetInt(this, "STATUS", tr("Status"), 0, 0, intMax);
    // Run-time values of the device, written only by the tuner.
    for (KvPropertyInt *p : { m_numPositions, m_gestureDetected, m_gestureDirection, m_status })
        p->setEditable(false);

    // Membership order is the order of the property list and of the file.
    (new KvPropertyGroup(this, tr("Widget general parameters")))
        ->addProperty(m_diplexing)
        ->addProperty(m_maxPosX)
        ->addProperty(m_maxPosY);
    (new KvPropertyGroup(this, tr("Widget hardware parameters")))
        ->addProperty(m_fingerCp)
        ->addProperty(m_snsClk)
        ->addProperty(m_rowSnsClk)
        ->addProperty(m_snsClkSource)
        ->addProperty(m_txClk)
        ->addProperty(m_txClkSource)
        ->addProperty(m_resolution)
        ->addProperty(m_numConv)
        ->addProperty(m_idacMod0)
        ->addProperty(m_idacMod1)
        ->addProperty(m_idacMod2)
        ->addProperty(m_rowIdacMod0)
        ->addProperty(m_rowIdacMod1)
        ->addProperty(m_rowIdacMod2)
        ->addProperty(m_idacGainIndex);
    (new KvPropertyGroup(this, tr("Widget threshold parameters")))
        ->addProperty(m_fingerTh)
        ->addProperty(m_proxTouchTh)
        ->addProperty(m_noiseTh)
        ->addProperty(m_nNoiseTh)
        ->addProperty(m_lowBslnRst)
        ->addProperty(m_hysteresis)
        ->addProperty(m_onDebounce)
        ->addProperty(m_velocity);
    (new KvPropertyGroup(this, tr("Position filter parameters")))
        ->addProperty(m_iirFilter)
        ->addProperty(m_iirFilterCoeff)
        ->addProperty(m_medianFilter)
        ->addProperty(m_avgFilter)
        ->addProperty(m_jitterFilter);
    (new KvPropertyGroup(this, tr("Adaptive IIR filter parameters")))
        ->addProperty(m_aiirFilter)
        ->addProperty(m_aiirNoMovTh)
        ->addProperty(m_aiirLittleMovTh)
        ->addProperty(m_aiirLargeMovTh)
        ->addProperty(m_aiirMaxK)
        ->addProperty(m_aiirMinK)
        ->addProperty(m_aiirDivVal);
    (new KvPropertyGroup(this, tr("Centroid parameters")))
        ->addProperty(m_centroidType)
        ->addProperty(m_crossCouplingPosTh)
        ->addProperty(m_edgeCorrection)
        ->addProperty(m_edgeVirtualSensorTh)
        ->addProperty(m_edgePenultimateTh)
        ->addProperty(m_twoFingerDetection);
    (new KvPropertyGroup(this, tr("Ballistic multiplier parameters")))
        ->addProperty(m_ballisticMult)
        ->addProperty(m_accelCoeff)
        ->addProperty(m_speedCoeff)
        ->addProperty(m_divisor)
        ->addProperty(m_speedThX)
        ->addProperty(m_speedThY);
    // The gesture group is filled in a loop instead of a chain, and the order of the list is the
    // order of the group.
    KvProperties *gestures = new KvPropertyGroup(this, tr("Gesture parameters"));
    for (KvProperty *p : std::initializer_list<KvProperty *> { m_gestureEnable,
                                                               m_gesture1fSingleClickEnable,
                                                               m_gesture1fDoubleClickEnable,
                                                               m_gesture1fClickDragEnable,
                                                               m_gesture2fSingleClickEnable,
                                                               m_gesture1fScrollEnable,
                                                               m_gesture2fScrollEnable,
                                                               m_gesture1fEdgeSwipeEnable,
                                                               m_gesture1fFlickEnable,
                                                               m_gesture1fRotateEnable,
                                                               m_gesture2fZoomEnable,
                                                               m_gestureFilteringEnable,
                                                               m_clickTimeoutMax,
                                                               m_clickTimeoutMin,
                                                               m_clickDistanceMax,
                                                               m_secondClickIntervalMax,
                                                               m_secondClickIntervalMin,
                                                               m_secondClickDistanceMax,
                                                               m_scrollDebounce,
                                                               m_scrollDistanceMin,
                                                               m_rotateDebounce,
                                                               m_rotateDistanceMin,
                                                               m_zoomDebounce,
                                                               m_zoomDistanceMin,
                                                               m_flickTimeoutMax,
                                                               m_flickDistanceMin,
                                                               m_edgeEdgeSize,
                                                               m_edgeDistanceMin,
                                                               m_edgeTimeoutMax,
                                                               m_edgeAngleMax })
        gestures->addProperty(p);
}

// Defaulted: the properties go with their Qt parent, and the position groups are held by
// unique_ptr in m_positions.
KvWidgetProperties::~KvWidgetProperties() = default;

// Makes count position groups indexed 0 to count-1 for this widget. For example, a count of 3
// yields indices 0, 1 and 2. The groups have no Qt parent, so the vector is their only owner.
void KvWidgetProperties::rebuildPositions(int count)
{
    // The old groups go before the new ones are made, so no two groups of
    // one widget ever share an index.
    m_positions.clear();
    // A zero or negative count leaves the list empty, since the clear above has already run.
    if (count < 1)
        return;
    // The cast to size_t is sound because count is at least 1 here.
    m_positions.reserve(size_t(count));
    for (int index = 0; index < count; ++index)
        m_positions.push_back(std::make_unique<KvPositionProperties>(m_widget, index, nullptr));
}

// True only for a slider or touchpad with at least one of the five position filters on, including
// the adaptive IIR. Flags stored on a button or proximity widget do not count.
bool KvWidgetProperties::positionFilterEnabled() const
{
    return m_widget->reportsPosition()
        && (m_iirFilter->typedValue() || m_medianFilter->typedValue() || m_avgFilter->typedValue()
            || m_jitterFilter->typedValue() || m_aiirFilter->typedValue());
}

// Recomputes the presentation of every parameter. tunerMode is true while the tuner is connected.
// The local flags are computed once from the widget and configuration, then applied group by
// group, so this must run again after any of those inputs changes.
void KvWidgetProperties::update(KvConfiguration *configuration, bool tunerMode)
{
    const KvWidget *w = m_widget;
    const KvScvProperties *scvGroup = configuration->scvProperties();
    const KvMcvProperties *mcvGroup = configuration->mcvProperties();

    const bool t = tunerMode;
    const bool scv = w->isScv();
    const bool mcv = w->isMcv();
    const bool cr = w->isMatrixOrTouchpad();
    const bool pos = w->reportsPosition();
    const bool lin = w->isLinearSlider();
    const bool tp = w->isTouchpad();
    const bool stp = w->isScvTouchpad();
    const bool mtp = w->isMcvTouchpad();
    const bool prx = w->isProximity();
    // Gestures apply to linear sliders and to both touchpad kinds, not to radial sliders. gon
    // additionally requires the widget's own gesture switch.
    const bool ges = pos && !w->isRadialSlider();
    const bool gon = ges && m_gestureEnable->typedValue();
    // c5 holds only for an SCV touchpad whose centroid type is other than SCV3X3.
    const bool c5 = stp && m_centroidType->typedValue() != KvEnum::CentroidType::SCV3X3;
    const bool mfs = configuration->generalProperties()->multiFreqScanEn()->typedValue();
    const bool stune = scv && scvGroup->isTunevoEnabled();
    const bool sfull = scv && scvGroup->isFullAutoTune();
    const bool sync =
        configuration->tunerProperties()->readMode()->typedValue() == KvEnum::ReadMode::Sync;
    // Three editability gates. Thresholds lock under SCV full auto-tune. Hardware settings lock
    // when Tunevo is on for an SCV widget. IDACs lock when auto-calibration is on for the widget's
    // own method.
    const bool th = !sfull;
    bool hw = !stune;
    bool id = !(scv && scvGroup->scvIdacAutocalEn()->typedValue())
        && !(mcv && mcvGroup->mcvIdacAutocalEn()->typedValue());

    const std::initializer_list<KvProperty *> idacs = { m_idacMod0,     m_idacMod1,
                                                        m_idacMod2,     m_rowIdacMod0,
                                                        m_rowIdacMod1,  m_rowIdacMod2,
                                                        m_idacGainIndex };
    const std::initializer_list<KvProperty *> thresholds = {
        m_fingerTh, m_proxTouchTh, m_noiseTh, m_nNoiseTh, m_lowBslnRst, m_hysteresis, m_onDebounce
    };
    // While tuning, hardware and IDAC values can be changed only in Sync read mode. For example,
    // tuner mode with Tunevo off and a non-Sync read mode leaves hw false, so the dividers lock
    // and their readouts show the dividers' read-only text.
    if (t) {
        hw = hw && sync;
        id = id && sync;
    } else {
        // In tuner mode the texts stay as the last editor update left them.
        for (KvProperty *p : idacs)
            p->setReadOnlyText(tr("Auto-calibrated"));
        // The casts give the braced list one element type, because the resolution property is not
        // an integer property and a mixed list could not deduce std::initializer_list.
        for (KvProperty *p :
             { static_cast<KvProperty *>(m_snsClk), static_cast<KvProperty *>(m_rowSnsClk),
               static_cast<KvProperty *>(m_resolution) })
            p->setReadOnlyText(tr("Set by Tunevo"));
        for (KvProperty *p : thresholds)
            p->setReadOnlyText(tr("Set by Tunevo"));
    }

    // scr marks SCV matrix buttons and touchpads, the only widgets here that get separate row
    // dividers and row IDACs.
    const bool scr = scv && cr;
    // With multi-frequency scanning each IDAC has three channels; without it only channel 0 shows,
    // without a channel suffix. For example, an SCV touchpad with scanning on shows six modulator
    // IDACs, and an SCV button shows three. MCV widgets hide the modulator IDACs in both cases.
    if (mfs) {
        if (scr) {
            m_idacMod0->setDisplayName(tr("Column modulator IDAC (Channel 0)"));
            m_idacMod1->setDisplayName(tr("Column modulator IDAC (Channel 1)"));
            m_idacMod2->setDisplayName(tr("Column modulator IDAC (Channel 2)"));
        } else {
            m_idacMod0->setDisplayName(tr("Modulator IDAC (Channel 0)"));
            m_idacMod1->setDisplayName(tr("Modulator IDAC (Channel 1)"));
            m_idacMod2->setDisplayName(tr("Modulator IDAC (Channel 2)"));
        }
        // The row labels are set even when the rows are hidden, so they are correct as soon as
        // they show.
        m_rowIdacMod0->setDisplayName(tr("Row modulator IDAC (Channel 0)"));
        m_rowIdacMod1->setDisplayName(tr("Row modulator IDAC (Channel 1)"));
        m_rowIdacMod2->setDisplayName(tr("Row modulator IDAC (Channel 2)"));
        for (KvProperty *p : { m_idacMod0, m_idacMod1, m_idacMod2 })
            p->setVisible(scv);
        for (KvProperty *p : { m_rowIdacMod0, m_rowIdacMod1, m_rowIdacMod2 })
            p->setVisible(scr);
    } else {
        m_idacMod0->setDisplayName(scr ? tr("Column modulator IDAC") : tr("Modulator IDAC"));
        m_rowIdacMod0->setDisplayName(tr("Row modulator IDAC"));
        m_idacMod0->setVisible(scv);
        m_rowIdacMod0->setVisible(scr);
        for (KvProperty *p : { m_idacMod1, m_idacMod2, m_rowIdacMod1, m_rowIdacMod2 })
            p->setVisible(false);
    }
    // Editability covers all seven IDAC properties, including the gain index, whether visible or
    // not.
    for (KvProperty *p : idacs)
        p->setEditable(id);

    // Diplexing is shown only for linear sliders, the maximum X for position widgets and the
    // maximum Y for touchpads, and all three lock while tuning.
    show(m_diplexing, lin, !t);
    show(m_maxPosX, pos, !t);
    show(m_maxPosY, tp, !t);

    // Each divider shows the frequency it yields, or why it cannot be set.
    const unsigned int scvModDivider = scvGroup->scvModClkDivider()->typedValue();
    // Both modulator dividers are read, although each widget uses only its own method's one.
    const unsigned int mcvModDivider = mcvGroup->mcvModClkDivider()->typedValue();
    // Each divider's readout is visible only outside tuner mode. An editable divider shows the
    // frequency from the product of the widget's divider and the method's modulator divider; for
    // example, 16 and 2 give 32 to clockFrequencyText(). A locked divider shows its own read-only
    // text instead. The 64-bit product is clamped so the value cannot wrap to a small one.
    auto clock = [&](KvPropertyInt *divider, KvPropertyString *readOut, bool visible, bool editable,
                     unsigned int modDivider) {
        show(divider, visible, editable);
        show(readOut, visible && !t, false);
        if (editable) {
            // Both factors are 16- and 8-bit at most in a valid table; a
            // product past 32 bits still reads as a frequency of 0 kHz.
            const quint64 product = quint64(divider->typedValue()) * modDivider;
            const unsigned int clamped = product > std::numeric_limits<unsigned int>::max()
                ? std::numeric_limits<unsigned int>::max()
                : static_cast<unsigned int>(product);
            readOut->setTypedValue(configuration->clockFrequencyText(clamped));
        } else {
            readOut->setTypedValue(divider->readOnlyText());
        }
    };
    // Column and row dividers use the SCV modulator divider, and the row pair shows only for SCV
    // matrix buttons and touchpads. The Tx divider uses the MCV one and shows only for MCV
    // widgets.
    clock(m_snsClk, m_snsClkFreq, scv, hw, scvModDivider);
    clock(m_rowSnsClk, m_rowSnsClkFreq, scr, hw, scvModDivider);
    clock(m_txClk, m_txClkFreq, mcv, hw, mcvModDivider);

    // Clock sources lock whenever the tuner runs. Resolution and sub-conversion count stay
    // editable in Sync tuning when hw allows.
    show(m_snsClkSource, scv, !t && hw);
    show(m_txClkSource, mcv, !t && hw);
    show(m_resolution, scv, hw);
    show(m_numConv, mcv, hw);
    // Finger capacitance appears only while tuning an SCV widget with Tunevo on; its editability
    // is not touched here.
    m_fingerCp->setVisible(t && stune);

    // Only editability changes for the thresholds, apart from the touch threshold, which shows for
    // proximity widgets alone.
    for (KvProperty *p : thresholds)
        p->setEditable(th);
    m_proxTouchTh->setVisible(prx);
    // Velocity is shown only for MCV touchpads.
    show(m_velocity, mtp, hw);

    show(m_iirFilter, pos, !t);
    // Each filter switch shows for every position widget. The IIR coefficient and the adaptive IIR
    // limits also need their filter switched on to be editable.
    show(m_iirFilterCoeff, pos, !t && m_iirFilter->typedValue());
    show(m_medianFilter, pos, !t);
    show(m_avgFilter, pos, !t);
    show(m_jitterFilter, pos, !t);

    show(m_aiirFilter, pos, !t);
    for (KvProperty *p : { m_aiirNoMovTh, m_aiirLittleMovTh, m_aiirLargeMovTh, m_aiirMaxK,
                           m_aiirMinK, m_aiirDivVal })
        show(p, pos, !t && m_aiirFilter->typedValue());

    // The centroid type and its details show only for SCV touchpads. The details are editable only
    // in the 5x5 case, so with SCV3X3 they stay visible but locked.
    show(m_centroidType, stp, !t);
    for (KvProperty *p : std::initializer_list<KvProperty *> {
             m_crossCouplingPosTh, m_edgeCorrection, m_edgeVirtualSensorTh, m_edgePenultimateTh,
             m_twoFingerDetection })
        show(p, stp, !t && c5);

    // Ballistic coefficients likewise show for SCV touchpads and unlock only when the multiplier
    // is on.
    show(m_ballisticMult, stp, !t);
    for (KvProperty *p : { m_accelCoeff, m_speedCoeff, m_divisor, m_speedThX, m_speedThY })
        show(p, stp, !t && m_ballisticMult->typedValue());

    // The master gesture switch shows for every gesture-capable widget, but the individual gesture
    // switches show only after it is turned on.
    show(m_gestureEnable, ges, !t);
    for (KvProperty *p :
         { m_gesture1fSingleClickEnable, m_gesture1fDoubleClickEnable, m_gesture1fClickDragEnable,
           m_gesture2fSingleClickEnable, m_gesture1fScrollEnable, m_gesture2fScrollEnable,
           m_gesture1fEdgeSwipeEnable, m_gesture1fFlickEnable, m_gesture1fRotateEnable,
           m_gesture2fZoomEnable, m_gestureFilteringEnable })
        show(p, gon, !t);
    // The gesture parameters stay editable in tuner mode.
    for (KvProperty *p :
         { m_clickTimeoutMax, m_clickTimeoutMin, m_clickDistanceMax, m_secondClickIntervalMax,
           m_secondClickIntervalMin, m_secondClickDistanceMax, m_scrollDebounce,
           m_scrollDistanceMin, m_rotateDebounce, m_rotateDistanceMin, m_zoomDebounce,
           m_zoomDistanceMin, m_flickTimeoutMax, m_flickDistanceMin, m_edgeEdgeSize,
           m_edgeDistanceMin, m_edgeTimeoutMax, m_edgeAngleMax })
        p->setVisible(gon);

    // Detected gesture and direction are always hidden here. Position count and status keep their
    // visibility.
    m_gestureDetected->setVisible(false);
    m_gestureDirection->setVisible(false);
}

} // namespace palpix
} // namespace orvo
