/*
 * Declares the general-settings class, which keeps one pointer per property. All pointers are set
 * in the constructor; copyFrom writes into the pointees rather than reassigning them. The getters
 * are const yet return non-const pointers, so code holding a const KvGeneralProperties can still
 * change any setting through them.
 */
#pragma once

#include "palpix/properties/KvBaseProperties.h"
#include "palpix/properties/KvEnum.h"
#include "palpix/common/KvPropertyBool.h"
#include "palpix/common/KvPropertyEnum.h"
#include "palpix/common/KvPropertyInt.h"

namespace orvo {
namespace palpix {

// Settings of the whole sensing configuration: raw-count and baseline
// filters, multi-frequency scan, centroid multipliers, references and the
// number of reported centroids. No rule hides or locks any of them.
class KvGeneralProperties : public KvBaseProperties
{
    Q_OBJECT

public:
    // Creates and groups all properties. Without a parent, the object must be deleted by whoever
    // creates it.
    explicit KvGeneralProperties(QObject *parent = nullptr);
    ~KvGeneralProperties() override;

    // Empty override; neither the configuration nor tunerMode is read.
    void update(KvConfiguration *configuration, bool tunerMode) override;

    // Takes over values, project values and defaults without a signal.
    void copyFrom(const KvGeneralProperties &other);

    // Each getter returns an owned pointer that is never null once constructed. Callers must not
    // delete it, since this object's QObject tree frees it.
    common::KvPropertyBool *regularRcIirFilterEn() const { return m_regularRcIirFilterEn; }
    common::KvPropertyInt *regularIirRcN() const { return m_regularIirRcN; }
    common::KvPropertyBool *regularRcMedianFilterEn() const { return m_regularRcMedianFilterEn; }
    common::KvPropertyBool *regularRcAverageFilterEn() const { return m_regularRcAverageFilterEn; }
    common::KvPropertyEnum<KvEnum::AverageSampleSize> *regularRcAverageSampleSize() const
    {
        return m_regularRcAverageSampleSize;
    }
    common::KvPropertyBool *proxRcIirFilterEn() const { return m_proxRcIirFilterEn; }
    common::KvPropertyInt *proxIirRcN() const { return m_proxIirRcN; }
    common::KvPropertyBool *proxRcMedianFilterEn() const { return m_proxRcMedianFilterEn; }
    common::KvPropertyBool *proxRcAverageFilterEn() const { return m_proxRcAverageFilterEn; }
    common::KvPropertyEnum<KvEnum::AverageSampleSize> *proxRcAverageSampleSize() const
    {
        return m_proxRcAverageSampleSize;
    }
    common::KvPropertyInt *regularIirBlN() const { return m_regularIirBlN; }
    common::KvPropertyEnum<KvEnum::IirBaselineFilter> *regularIirBlType() const
    {
        return m_regularIirBlType;
    }
    common::KvPropertyInt *proxIirBlN() const { return m_proxIirBlN; }
    common::KvPropertyEnum<KvEnum::IirBaselineFilter> *proxIirBlType() const
    {
        return m_proxIirBlType;
    }
    common::KvPropertyBool *multiFreqScanEn() const { return m_multiFreqScanEn; }
    common::KvPropertyBool *sensorAutoResetEn() const { return m_sensorAutoResetEn; }
    common::KvPropertyEnum<KvEnum::CentroidMultiplier> *sliderMultiplier() const
    {
        return m_sliderMultiplier;
    }
    common::KvPropertyEnum<KvEnum::CentroidMultiplier> *touchpadMultiplier() const
    {
        return m_touchpadMultiplier;
    }
    common::KvPropertyInt *blockAnalogWakeupDelayUs() const { return m_blockAnalogWakeupDelayUs; }
    common::KvPropertyEnum<KvEnum::ReferenceSource> *vrefSource() const { return m_vrefSource; }
    common::KvPropertyEnum<KvEnum::ReferenceSource> *irefSource() const { return m_irefSource; }
    common::KvPropertyInt *proxTouchCoeff() const { return m_proxTouchCoeff; }
    common::KvPropertyInt *numCentroids() const { return m_numCentroids; }

private:
    // Declaration order is the order in which the constructor initialises these members. No
    // property's construction uses another, so reordering changes nothing but that order.
    common::KvPropertyBool *m_regularRcIirFilterEn;
    common::KvPropertyInt *m_regularIirRcN;
    common::KvPropertyBool *m_regularRcMedianFilterEn;
    common::KvPropertyBool *m_regularRcAverageFilterEn;
    // The default is SAMPLE_4, even though the average filter it belongs to defaults to off.
    common::KvPropertyEnum<KvEnum::AverageSampleSize> *m_regularRcAverageSampleSize;
    common::KvPropertyBool *m_proxRcIirFilterEn;
    common::KvPropertyInt *m_proxIirRcN;
    common::KvPropertyBool *m_proxRcMedianFilterEn;
    common::KvPropertyBool *m_proxRcAverageFilterEn;
    common::KvPropertyEnum<KvEnum::AverageSampleSize> *m_proxRcAverageSampleSize;
    common::KvPropertyInt *m_regularIirBlN;
    common::KvPropertyEnum<KvEnum::IirBaselineFilter> *m_regularIirBlType;
    common::KvPropertyInt *m_proxIirBlN;
    common::KvPropertyEnum<KvEnum::IirBaselineFilter> *m_proxIirBlType;
    common::KvPropertyBool *m_multiFreqScanEn;
    common::KvPropertyBool *m_sensorAutoResetEn;
    common::KvPropertyEnum<KvEnum::CentroidMultiplier> *m_sliderMultiplier;
    common::KvPropertyEnum<KvEnum::CentroidMultiplier> *m_touchpadMultiplier;
    // Integer default 25, with no range set.
    common::KvPropertyInt *m_blockAnalogWakeupDelayUs;
    common::KvPropertyEnum<KvEnum::ReferenceSource> *m_vrefSource;
    // Same enum and default, VEKT, as m_vrefSource, but bound to iRefSourceTable.
    common::KvPropertyEnum<KvEnum::ReferenceSource> *m_irefSource;
    common::KvPropertyInt *m_proxTouchCoeff;
    // Default 1 with no range; copyFrom copies it like the others.
    common::KvPropertyInt *m_numCentroids;
};

} // namespace palpix
} // namespace orvo
