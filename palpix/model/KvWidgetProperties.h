/*
 * Declares the property table of one widget as a KvBaseProperties subclass. Each setting is a
 * typed property object, reached through a getter that returns a raw pointer. The per-position
 * groups live in a vector of unique_ptr that the table owns outright. Callers read and change
 * settings through those objects, and KvWidgetSet queries them across all widgets. update, the
 * base's pure virtual, is overridden to recompute what depends on configuration and tuner mode.
 * Position groups appear only through rebuildPositions, so anything walking positions() has to
 * cope with an empty vector.
 */
#pragma once

#include "palpix/properties/KvBaseProperties.h"
#include "palpix/properties/KvEnum.h"
#include "palpix/properties/KvPositionProperties.h"
#include "palpix/properties/KvPropertyClockSource.h"
#include "palpix/common/KvPropertyBool.h"
#include "palpix/common/KvPropertyDouble.h"
#include "palpix/common/KvPropertyEnum.h"
#include "palpix/common/KvPropertyInt.h"
#include "palpix/common/KvPropertyString.h"

#include <memory>
#include <vector>

namespace orvo {
namespace palpix {

// Only pointers to KvWidget appear in this header, so the declaration is enough and its full
// definition need not be included here.
class KvWidget;

// The settings of one widget: position range, sense clocks, modulator IDACs,
// thresholds, position filters, centroid, ballistic and gesture options.
// Eighty of them sit in display sub-groups and are stored in the
// configuration file; three clock-frequency read-outs and four run-time
// values of the device are members only. What is shown and what may be
// changed depends on the widget's type and sensing method (fixed here) and
// on the configuration and tuner mode (recomputed by update).
class KvWidgetProperties : public KvBaseProperties
{
    Q_OBJECT

public:
    // The widget's type and sensing method must be set already.
    explicit KvWidgetProperties(KvWidget *widget);
    // Declared out of line; destroying the table destroys every KvPositionProperties left in
    // m_positions, since each is held by a unique_ptr.
    ~KvWidgetProperties() override;

    // Overrides the base's pure virtual. The configuration arrives as an argument and no member
    // stores a pointer to it, so only this call brings the mode-dependent state up to date.
    void update(KvConfiguration *configuration, bool tunerMode) override;

    // The widget reports a position and one of its position filters is on.
    bool positionFilterEnabled() const;

    // The only getter that is not a setting; KvWidgetSet goes the other way, from a widget to this
    // table through KvWidget::properties.
    KvWidget *widget() const { return m_widget; }
    // One group per reported position, in position order, owned by this
    // table alone (they have no QObject parent). Empty until the
    // configuration sizes it with rebuildPositions.
    const std::vector<std::unique_ptr<KvPositionProperties>> &positions() const
    {
        // Returned by reference, so callers see the vector itself rather than a copy. A pointer
        // taken from an element stays valid only while its unique_ptr still holds it, which ends
        // when the table is destroyed or the groups are replaced.
        return m_positions;
    }
    // Replaces the groups with count new ones for the indexes 0 to
    // count - 1; a count below 1 leaves none.
    void rebuildPositions(int count);

    // Each getter below hands out the stored pointer unchanged. All callers share the same
    // property object, so a value set through one is seen by every other. The pointer is null for
    // any member the constructor never creates.
    common::KvPropertyDouble *fingerCp() const { return m_fingerCp; }
    common::KvPropertyBool *diplexing() const { return m_diplexing; }
    common::KvPropertyInt *maxPosX() const { return m_maxPosX; }
    common::KvPropertyInt *maxPosY() const { return m_maxPosY; }
    common::KvPropertyInt *snsClk() const { return m_snsClk; }
    // The three *Freq members are string properties set beside the integer clock of the same stem,
    // so code wanting a number from them must parse the text.
    common::KvPropertyString *snsClkFreq() const { return m_snsClkFreq; }
    common::KvPropertyInt *rowSnsClk() const { return m_rowSnsClk; }
    common::KvPropertyString *rowSnsClkFreq() const { return m_rowSnsClkFreq; }
    common::KvPropertyInt *txClk() const { return m_txClk; }
    common::KvPropertyString *txClkFreq() const { return m_txClkFreq; }
    // Clock sources have their own property type, KvPropertyClockSource, instead of a generic enum
    // property like the ones that follow.
    KvPropertyClockSource *snsClkSource() const { return m_snsClkSource; }
    KvPropertyClockSource *txClkSource() const { return m_txClkSource; }
    // KvPropertyEnum is parameterised by a KvEnum type, so each enum property is tied at compile
    // time to one enumeration.
    common::KvPropertyEnum<KvEnum::ScanResolution> *resolution() const { return m_resolution; }
    common::KvPropertyInt *numConv() const { return m_numConv; }
    // The 0 to 2 suffixes match the channel numbers that KvBaseProperties::updateIdacRows writes
    // into display names, Channel 0 to Channel 2, when multi-frequency scan is on.
    common::KvPropertyInt *idacMod0() const { return m_idacMod0; }
    common::KvPropertyInt *idacMod1() const { return m_idacMod1; }
    common::KvPropertyInt *idacMod2() const { return m_idacMod2; }
    // Row counterparts of the three above, numbered the same way.
    common::KvPropertyInt *rowIdacMod0() const { return m_rowIdacMod0; }
    common::KvPropertyInt *rowIdacMod1() const { return m_rowIdacMod1; }
    common::KvPropertyInt *rowIdacMod2() const { return m_rowIdacMod2; }
    common::KvPropertyEnum<KvEnum::IdacGain> *idacGainIndex() const { return m_idacGainIndex; }
    common::KvPropertyInt *fingerTh() const { return m_fingerTh; }
    common::KvPropertyInt *proxTouchTh() const { return m_proxTouchTh; }
    common::KvPropertyInt *noiseTh() const { return m_noiseTh; }
    common::KvPropertyInt *nNoiseTh() const { return m_nNoiseTh; }
    common::KvPropertyInt *lowBslnRst() const { return m_lowBslnRst; }
    common::KvPropertyInt *hysteresis() const { return m_hysteresis; }
    common::KvPropertyInt *onDebounce() const { return m_onDebounce; }
    common::KvPropertyInt *velocity() const { return m_velocity; }
    // Each filter switch here is a bool property separate from its tuning values: the IIR
    // coefficient for this one, and the six aiir* values for the adaptive IIR filter.
    common::KvPropertyBool *iirFilter() const { return m_iirFilter; }
    common::KvPropertyInt *iirFilterCoeff() const { return m_iirFilterCoeff; }
    common::KvPropertyBool *medianFilter() const { return m_medianFilter; }
    common::KvPropertyBool *avgFilter() const { return m_avgFilter; }
    common::KvPropertyBool *jitterFilter() const { return m_jitterFilter; }
    // KvWidgetSet::anyWidgetSwitchA reads this switch's typedValue for every widget, whatever its
    // type or sensing method, so turning it on anywhere makes that query true.
    common::KvPropertyBool *aiirFilter() const { return m_aiirFilter; }
    common::KvPropertyInt *aiirNoMovTh() const { return m_aiirNoMovTh; }
    common::KvPropertyInt *aiirLittleMovTh() const { return m_aiirLittleMovTh; }
    common::KvPropertyInt *aiirLargeMovTh() const { return m_aiirLargeMovTh; }
    common::KvPropertyInt *aiirMaxK() const { return m_aiirMaxK; }
    common::KvPropertyInt *aiirMinK() const { return m_aiirMinK; }
    common::KvPropertyInt *aiirDivVal() const { return m_aiirDivVal; }
    // Read the same way by KvWidgetSet::anyWidgetSwitchB across all widgets.
    common::KvPropertyBool *ballisticMult() const { return m_ballisticMult; }
    common::KvPropertyEnum<KvEnum::CentroidType> *centroidType() const { return m_centroidType; }
    common::KvPropertyInt *crossCouplingPosTh() const { return m_crossCouplingPosTh; }
    common::KvPropertyBool *edgeCorrection() const { return m_edgeCorrection; }
    common::KvPropertyInt *edgeVirtualSensorTh() const { return m_edgeVirtualSensorTh; }
    common::KvPropertyInt *edgePenultimateTh() const { return m_edgePenultimateTh; }
    common::KvPropertyBool *twoFingerDetection() const { return m_twoFingerDetection; }
    common::KvPropertyInt *accelCoeff() const { return m_accelCoeff; }
    common::KvPropertyInt *speedCoeff() const { return m_speedCoeff; }
    common::KvPropertyInt *divisor() const { return m_divisor; }
    common::KvPropertyInt *speedThX() const { return m_speedThX; }
    common::KvPropertyInt *speedThY() const { return m_speedThY; }
    // KvWidgetSet::anyGestures does not read this property; it asks each widget's gesturesEnabled,
    // so set-wide decisions about gestures go through KvWidget.
    common::KvPropertyBool *gestureEnable() const { return m_gestureEnable; }
    common::KvPropertyBool *gesture1fSingleClickEnable() const
    {
        return m_gesture1fSingleClickEnable;
    }
    common::KvPropertyBool *gesture1fDoubleClickEnable() const
    {
        return m_gesture1fDoubleClickEnable;
    }
    common::KvPropertyBool *gesture1fClickDragEnable() const { return m_gesture1fClickDragEnable; }
    common::KvPropertyBool *gesture2fSingleClickEnable() const
    {
        return m_gesture2fSingleClickEnable;
    }
    common::KvPropertyBool *gesture1fScrollEnable() const { return m_gesture1fScrollEnable; }
    common::KvPropertyBool *gesture2fScrollEnable() const { return m_gesture2fScrollEnable; }
    common::KvPropertyBool *gesture1fEdgeSwipeEnable() const { return m_gesture1fEdgeSwipeEnable; }
    common::KvPropertyBool *gesture1fFlickEnable() const { return m_gesture1fFlickEnable; }
    common::KvPropertyBool *gesture1fRotateEnable() const { return m_gesture1fRotateEnable; }
    common::KvPropertyBool *gesture2fZoomEnable() const { return m_gesture2fZoomEnable; }
    common::KvPropertyBool *gestureFilteringEnable() const { return m_gestureFilteringEnable; }
    // Minimum and maximum limits here are independent properties; nothing in this header keeps a
    // minimum at or below its maximum.
    common::KvPropertyInt *clickTimeoutMax() const { return m_clickTimeoutMax; }
    common::KvPropertyInt *clickTimeoutMin() const { return m_clickTimeoutMin; }
    common::KvPropertyInt *clickDistanceMax() const { return m_clickDistanceMax; }
    common::KvPropertyInt *secondClickIntervalMax() const { return m_secondClickIntervalMax; }
    common::KvPropertyInt *secondClickIntervalMin() const { return m_secondClickIntervalMin; }
    common::KvPropertyInt *secondClickDistanceMax() const { return m_secondClickDistanceMax; }
    common::KvPropertyInt *scrollDebounce() const { return m_scrollDebounce; }
    common::KvPropertyInt *scrollDistanceMin() const { return m_scrollDistanceMin; }
    common::KvPropertyInt *rotateDebounce() const { return m_rotateDebounce; }
    common::KvPropertyInt *rotateDistanceMin() const { return m_rotateDistanceMin; }
    common::KvPropertyInt *zoomDebounce() const { return m_zoomDebounce; }
    common::KvPropertyInt *zoomDistanceMin() const { return m_zoomDistanceMin; }
    common::KvPropertyInt *flickTimeoutMax() const { return m_flickTimeoutMax; }
    common::KvPropertyInt *flickDistanceMin() const { return m_flickDistanceMin; }
    common::KvPropertyInt *edgeEdgeSize() const { return m_edgeEdgeSize; }
    common::KvPropertyInt *edgeDistanceMin() const { return m_edgeDistanceMin; }
    common::KvPropertyInt *edgeTimeoutMax() const { return m_edgeTimeoutMax; }
    common::KvPropertyInt *edgeAngleMax() const { return m_edgeAngleMax; }
    // numPositions is an integer property apart from positions(). rebuildPositions takes its count
    // as an argument, and nothing in this header ties the property's value to the vector's size.
    common::KvPropertyInt *numPositions() const { return m_numPositions; }
    common::KvPropertyInt *gestureDetected() const { return m_gestureDetected; }
    common::KvPropertyInt *gestureDirection() const { return m_gestureDirection; }
    common::KvPropertyInt *status() const { return m_status; }

private:
    // Unlike the property pointers, it has no in-class initialiser, so it holds whatever the
    // constructor stores; widget() returns it as is.
    KvWidget *m_widget;
    // Every property pointer starts null through its default member initialiser. A member the
    // constructor skips therefore stays null, and its getter returns null rather than an
    // indeterminate value.
    common::KvPropertyDouble *m_fingerCp = nullptr;
    common::KvPropertyBool *m_diplexing = nullptr;
    common::KvPropertyInt *m_maxPosX = nullptr;
    common::KvPropertyInt *m_maxPosY = nullptr;
    common::KvPropertyInt *m_snsClk = nullptr;
    common::KvPropertyString *m_snsClkFreq = nullptr;
    common::KvPropertyInt *m_rowSnsClk = nullptr;
    common::KvPropertyString *m_rowSnsClkFreq = nullptr;
    common::KvPropertyInt *m_txClk = nullptr;
    common::KvPropertyString *m_txClkFreq = nullptr;
    KvPropertyClockSource *m_snsClkSource = nullptr;
    KvPropertyClockSource *m_txClkSource = nullptr;
    common::KvPropertyEnum<KvEnum::ScanResolution> *m_resolution = nullptr;
    common::KvPropertyInt *m_numConv = nullptr;
    common::KvPropertyInt *m_idacMod0 = nullptr;
    common::KvPropertyInt *m_idacMod1 = nullptr;
    common::KvPropertyInt *m_idacMod2 = nullptr;
    common::KvPropertyInt *m_rowIdacMod0 = nullptr;
    common::KvPropertyInt *m_rowIdacMod1 = nullptr;
    common::KvPropertyInt *m_rowIdacMod2 = nullptr;
    common::KvPropertyEnum<KvEnum::IdacGain> *m_idacGainIndex = nullptr;
    common::KvPropertyInt *m_fingerTh = nullptr;
    common::KvPropertyInt *m_proxTouchTh = nullptr;
    common::KvPropertyInt *m_noiseTh = nullptr;
    common::KvPropertyInt *m_nNoiseTh = nullptr;
    common::KvPropertyInt *m_lowBslnRst = nullptr;
    common::KvPropertyInt *m_hysteresis = nullptr;
    common::KvPropertyInt *m_onDebounce = nullptr;
    common::KvPropertyInt *m_velocity = nullptr;
    common::KvPropertyBool *m_iirFilter = nullptr;
    common::KvPropertyInt *m_iirFilterCoeff = nullptr;
    common::KvPropertyBool *m_medianFilter = nullptr;
    common::KvPropertyBool *m_avgFilter = nullptr;
    common::KvPropertyBool *m_jitterFilter = nullptr;
    common::KvPropertyBool *m_aiirFilter = nullptr;
    common::KvPropertyInt *m_aiirNoMovTh = nullptr;
    common::KvPropertyInt *m_aiirLittleMovTh = nullptr;
    common::KvPropertyInt *m_aiirLargeMovTh = nullptr;
    common::KvPropertyInt *m_aiirMaxK = nullptr;
    common::KvPropertyInt *m_aiirMinK = nullptr;
    common::KvPropertyInt *m_aiirDivVal = nullptr;
    common::KvPropertyBool *m_ballisticMult = nullptr;
    common::KvPropertyEnum<KvEnum::CentroidType> *m_centroidType = nullptr;
    common::KvPropertyInt *m_crossCouplingPosTh = nullptr;
    common::KvPropertyBool *m_edgeCorrection = nullptr;
    common::KvPropertyInt *m_edgeVirtualSensorTh = nullptr;
    common::KvPropertyInt *m_edgePenultimateTh = nullptr;
    common::KvPropertyBool *m_twoFingerDetection = nullptr;
    common::KvPropertyInt *m_accelCoeff = nullptr;
    common::KvPropertyInt *m_speedCoeff = nullptr;
    common::KvPropertyInt *m_divisor = nullptr;
    common::KvPropertyInt *m_speedThX = nullptr;
    common::KvPropertyInt *m_speedThY = nullptr;
    common::KvPropertyBool *m_gestureEnable = nullptr;
    common::KvPropertyBool *m_gesture1fSingleClickEnable = nullptr;
    common::KvPropertyBool *m_gesture1fDoubleClickEnable = nullptr;
    common::KvPropertyBool *m_gesture1fClickDragEnable = nullptr;
    common::KvPropertyBool *m_gesture2fSingleClickEnable = nullptr;
    common::KvPropertyBool *m_gesture1fScrollEnable = nullptr;
    common::KvPropertyBool *m_gesture2fScrollEnable = nullptr;
    common::KvPropertyBool *m_gesture1fEdgeSwipeEnable = nullptr;
    common::KvPropertyBool *m_gesture1fFlickEnable = nullptr;
    common::KvPropertyBool *m_gesture1fRotateEnable = nullptr;
    common::KvPropertyBool *m_gesture2fZoomEnable = nullptr;
    common::KvPropertyBool *m_gestureFilteringEnable = nullptr;
    common::KvPropertyInt *m_clickTimeoutMax = nullptr;
    common::KvPropertyInt *m_clickTimeoutMin = nullptr;
    common::KvPropertyInt *m_clickDistanceMax = nullptr;
    common::KvPropertyInt *m_secondClickIntervalMax = nullptr;
    common::KvPropertyInt *m_secondClickIntervalMin = nullptr;
    common::KvPropertyInt *m_secondClickDistanceMax = nullptr;
    common::KvPropertyInt *m_scrollDebounce = nullptr;
    common::KvPropertyInt *m_scrollDistanceMin = nullptr;
    common::KvPropertyInt *m_rotateDebounce = nullptr;
    common::KvPropertyInt *m_rotateDistanceMin = nullptr;
    common::KvPropertyInt *m_zoomDebounce = nullptr;
    common::KvPropertyInt *m_zoomDistanceMin = nullptr;
    common::KvPropertyInt *m_flickTimeoutMax = nullptr;
    common::KvPropertyInt *m_flickDistanceMin = nullptr;
    common::KvPropertyInt *m_edgeEdgeSize = nullptr;
    common::KvPropertyInt *m_edgeDistanceMin = nullptr;
    common::KvPropertyInt *m_edgeTimeoutMax = nullptr;
    common::KvPropertyInt *m_edgeAngleMax = nullptr;
    // Sits among the raw pointers but is the only owning member shown here; it is destroyed with
    // the table, and with it every position group.
    std::vector<std::unique_ptr<KvPositionProperties>> m_positions;
    common::KvPropertyInt *m_numPositions = nullptr;
    common::KvPropertyInt *m_gestureDetected = nullptr;
    common::KvPropertyInt *m_gestureDirection = nullptr;
    common::KvPropertyInt *m_status = nullptr;
};

} // namespace palpix
} // namespace orvo
