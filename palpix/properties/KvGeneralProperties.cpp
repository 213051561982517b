/*
 * Builds the general settings. The constructor creates 23 properties, each with a name string, a
 * translated label, a default and this object as parent; enum properties also get a pointer to
 * their KvEnum table. It then places 22 of them in four groups and the last directly on this
 * object, and sets ranges on the four filter coefficients. update does nothing, and copyFrom
 * copies each of the 23 properties from another instance into this one's own property objects.
 */
#include "palpix/properties/KvGeneralProperties.h"

#include "palpix/common/KvPropertyGroup.h"

namespace orvo {
namespace palpix {

using common::KvPropertyBool;
using common::KvPropertyEnum;
using common::KvPropertyGroup;
using common::KvPropertyInt;

// All 23 members are initialised before the body runs, so the groups can take them. Enum defaults
// are passed as int, with the table that gives the value its texts; for example, SAMPLE_4 and
// PERFORMANCE both pass as 1.
KvGeneralProperties::KvGeneralProperties(QObject *parent)
    : KvBaseProperties("GeneralProperties", tr("General properties"), parent),
      m_regularRcIirFilterEn(new KvPropertyBool(QStringLiteral("REGULAR_RC_IIR_FILTER_EN"),
                                                tr("Enable regular IIR filter"), false, this)),
      m_regularIirRcN(new KvPropertyInt(QStringLiteral("REGULAR_IIR_RC_N"),
                                        tr("Regular IIR filter raw count coefficient"), 128, this)),
      m_regularRcMedianFilterEn(new KvPropertyBool(QStringLiteral("REGULAR_RC_MEDIAN_FILTER_EN"),
                                                   tr("Enable regular median filter"), false,
                                                   this)),
      m_regularRcAverageFilterEn(new KvPropertyBool(QStringLiteral("REGULAR_RC_AVERAGE_FILTER_EN"),
                                                    tr("Enable regular average filter"), false,
                                                    this)),
      m_regularRcAverageSampleSize(new KvPropertyEnum<KvEnum::AverageSampleSize>(
          QStringLiteral("REGULAR_RC_AVERAGE_SAMPLE_SIZE"),
          tr("Regular average filter sample size"), int(KvEnum::AverageSampleSize::SAMPLE_4),
          &KvEnum::averageSampleSizeTable(), this)),
      m_proxRcIirFilterEn(new KvPropertyBool(QStringLiteral("PROX_RC_IIR_FILTER_EN"),
                                             tr("Enable proximity IIR filter"), false, this)),
      m_proxIirRcN(new KvPropertyInt(QStringLiteral("PROX_IIR_RC_N"),
                                     tr("Proximity IIR filter raw count coefficient"), 128, this)),
      m_proxRcMedianFilterEn(new KvPropertyBool(QStringLiteral("PROX_RC_MEDIAN_FILTER_EN"),
                                                tr("Enable proximity median filter"), false, this)),
      m_proxRcAverageFilterEn(new KvPropertyBool(QStringLiteral("PROX_RC_AVERAGE_FILTER_EN"),
                                                 tr("Enable proximity average filter"), false,
                                                 this)),
      m_proxRcAverageSampleSize(new KvPropertyEnum<KvEnum::AverageSampleSize>(
          QStringLiteral("PROX_RC_AVERAGE_SAMPLE_SIZE"), tr("Proximity average filter sample size"),
          int(KvEnum::AverageSampleSize::SAMPLE_4), &KvEnum::averageSampleSizeTable(), this)),
      m_regularIirBlN(new KvPropertyInt(QStringLiteral("REGULAR_IIR_BL_N"),
                                        tr("Regular widget baseline coefficient"), 1, this)),
      m_regularIirBlType(new KvPropertyEnum<KvEnum::IirBaselineFilter>(
          QStringLiteral("REGULAR_IIR_BL_TYPE"), tr("Regular widget baseline type"),
          int(KvEnum::IirBaselineFilter::PERFORMANCE), &KvEnum::iirBaselineFilterTable(), this)),
      m_proxIirBlN(new KvPropertyInt(QStringLiteral("PROX_IIR_BL_N"),
                                     tr("Proximity widget baseline coefficient"), 1, this)),
      m_proxIirBlType(new KvPropertyEnum<KvEnum::IirBaselineFilter>(
          QStringLiteral("PROX_IIR_BL_TYPE"), tr("Proximity widget baseline type"),
          int(KvEnum::IirBaselineFilter::PERFORMANCE), &KvEnum::iirBaselineFilterTable(), this)),
      m_multiFreqScanEn(new KvPropertyBool(QStringLiteral("MULTI_FREQ_SCAN_EN"),
                                           tr("Enable multi-frequency scan"), false, this)),
      m_sensorAutoResetEn(new KvPropertyBool(QStringLiteral("SENSOR_AUTO_RESET_EN"),
                                             tr("Enable sensor auto-reset"), false, this)),
      m_sliderMultiplier(new KvPropertyEnum<KvEnum::CentroidMultiplier>(
          QStringLiteral("SLIDER_MULTIPLIER"), tr("Slider centroid multiplier method"),
          int(KvEnum::CentroidMultiplier::SNS_NUM_MINUS_1), &KvEnum::centroidMultiplierTable(),
          this)),
      m_touchpadMultiplier(new KvPropertyEnum<KvEnum::CentroidMultiplier>(
          QStringLiteral("TOUCHPAD_MULTIPLIER"), tr("Touchpad centroid multiplier method"),
          int(KvEnum::CentroidMultiplier::SNS_NUM_MINUS_1), &KvEnum::centroidMultiplierTable(),
          this)),
      m_blockAnalogWakeupDelayUs(new KvPropertyInt(QStringLiteral("BLOCK_ANALOG_WAKEUP_DELAY_US"),
                                                   tr("Analog wakeup delay"), 25, this)),
      m_vrefSource(new KvPropertyEnum<KvEnum::ReferenceSource>(
          QStringLiteral("VREF_SOURCE"), tr("Voltage reference source"),
          int(KvEnum::ReferenceSource::VEKT), &KvEnum::vRefSourceTable(), this)),
      m_irefSource(new KvPropertyEnum<KvEnum::ReferenceSource>(
          QStringLiteral("IREF_SOURCE"), tr("Current reference source"),
          int(KvEnum::ReferenceSource::VEKT), &KvEnum::iRefSourceTable(), this)),
      m_proxTouchCoeff(new KvPropertyInt(QStringLiteral("PROX_TOUCH_COEFF"),
                                         tr("Proximity touch coefficient"), 300, this)),
      m_numCentroids(new KvPropertyInt(QStringLiteral("NUM_CENTROIDS"),
                                       tr("Number of reported centroids"), 1, this))
{
    (new KvPropertyGroup(this, tr("Regular widget raw count filter parameters")))
        ->addProperty(m_regularRcIirFilterEn)
        ->addProperty(m_regularIirRcN)
        ->addProperty(m_regularRcMedianFilterEn)
        ->addProperty(m_regularRcAverageFilterEn)
        ->addProperty(m_regularRcAverageSampleSize);
    (new KvPropertyGroup(this, tr("Proximity widget raw count filter parameters")))
        ->addProperty(m_proxRcIirFilterEn)
        ->addProperty(m_proxIirRcN)
        ->addProperty(m_proxRcMedianFilterEn)
        ->addProperty(m_proxRcAverageFilterEn)
        ->addProperty(m_proxRcAverageSampleSize);
    (new KvPropertyGroup(this, tr("Baseline IIR filter parameters")))
        ->addProperty(m_regularIirBlN)
        ->addProperty(m_regularIirBlType)
        ->addProperty(m_proxIirBlN)
        ->addProperty(m_proxIirBlType);
    (new KvPropertyGroup(this, tr("Advanced parameters")))
        ->addProperty(m_multiFreqScanEn)
        ->addProperty(m_sensorAutoResetEn)
        ->addProperty(m_sliderMultiplier)
        ->addProperty(m_touchpadMultiplier)
        ->addProperty(m_blockAnalogWakeupDelayUs)
        ->addProperty(m_vrefSource)
        ->addProperty(m_irefSource)
        ->addProperty(m_proxTouchCoeff);
    // Stored in the file, but in no sub-group, so the editor never lists it.
    addProperty(m_numCentroids);

    // Ranges are set after the groups are built. The defaults given above already sit inside them:
    // 128 is the top of 1..128 and 1 the bottom of 1..255.
    m_regularIirRcN->setRange(1, 128);
    m_proxIirRcN->setRange(1, 128);
    m_regularIirBlN->setRange(1, 255);
    // Only these four integers get a setRange call in this constructor. The wakeup delay (25),
    // proximity touch coefficient (300) and centroid count (1) receive none.
    m_proxIirBlN->setRange(1, 255);
}

// Every property has this object as parent, and each group is handed this object at construction.
// The QObject base deletes them, so the defaulted destructor needs no code.
KvGeneralProperties::~KvGeneralProperties() = default;

// Both arguments are ignored. Calling this for any configuration or tuner mode changes nothing in
// this object.
void KvGeneralProperties::update(KvConfiguration *, bool) { }

// Copies member by member, writing into this object's own property objects; no pointer is
// reassigned and other is only read. A property added to the class needs a line here too, or a
// copy keeps its own value for it.
void KvGeneralProperties::copyFrom(const KvGeneralProperties &other)
{
    // The order matches the declarations. No step depends on another, since each copies one
    // property into its own counterpart.
    m_regularRcIirFilterEn->copyFrom(*other.m_regularRcIirFilterEn);
    m_regularIirRcN->copyFrom(*other.m_regularIirRcN);
    m_regularRcMedianFilterEn->copyFrom(*other.m_regularRcMedianFilterEn);
    m_regularRcAverageFilterEn->copyFrom(*other.m_regularRcAverageFilterEn);
    m_regularRcAverageSampleSize->copyFrom(*other.m_regularRcAverageSampleSize);
    m_proxRcIirFilterEn->copyFrom(*other.m_proxRcIirFilterEn);
    m_proxIirRcN->copyFrom(*other.m_proxIirRcN);
    m_proxRcMedianFilterEn->copyFrom(*other.m_proxRcMedianFilterEn);
    m_proxRcAverageFilterEn->copyFrom(*other.m_proxRcAverageFilterEn);
    m_proxRcAverageSampleSize->copyFrom(*other.m_proxRcAverageSampleSize);
    m_regularIirBlN->copyFrom(*other.m_regularIirBlN);
    m_regularIirBlType->copyFrom(*other.m_regularIirBlType);
    m_proxIirBlN->copyFrom(*other.m_proxIirBlN);
    m_proxIirBlType->copyFrom(*other.m_proxIirBlType);
    m_multiFreqScanEn->copyFrom(*other.m_multiFreqScanEn);
    m_sensorAutoResetEn->copyFrom(*other.m_sensorAutoResetEn);
    m_sliderMultiplier->copyFrom(*other.m_sliderMultiplier);
    m_touchpadMultiplier->copyFrom(*other.m_touchpadMultiplier);
    m_blockAnalogWakeupDelayUs->copyFrom(*other.m_blockAnalogWakeupDelayUs);
    m_vrefSource->copyFrom(*other.m_vrefSource);
    m_irefSource->copyFrom(*other.m_irefSource);
    m_proxTouchCoeff->copyFrom(*other.m_proxTouchCoeff);
    // numCentroids is copied as well, although it sits in no group.
    m_numCentroids->copyFrom(*other.m_numCentroids);
}

} // namespace palpix
} // namespace orvo
