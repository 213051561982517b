/*
 * Holds a configuration's self-capacitance (SCV) scan settings as typed property objects: enums,
 * integers and on/off flags, each reached through a const getter. update sets visibility from the
 * configuration and tuner mode, and copyFrom takes another instance's state. Other model code
 * reads these properties directly. The sensor properties, for example, use the IDAC compensation
 * and auto-calibration flags to decide whether each sensor's IDAC rows are shown and can be
 * edited.
 */
#pragma once

#include "palpix/properties/KvBaseProperties.h"
#include "palpix/properties/KvEnum.h"
#include "palpix/common/KvPropertyBool.h"
#include "palpix/common/KvPropertyEnum.h"
#include "palpix/common/KvPropertyInt.h"

namespace orvo {
namespace palpix {

// Settings shared by every self-capacitance widget: tuning mode, modulator
// clock, IDAC, reference voltage, shield and switch timing.
class KvScvProperties : public KvBaseProperties
{
    Q_OBJECT

public:
    // The parent is passed on to the KvBaseProperties base, which makes it the QObject parent.
    explicit KvScvProperties(QObject *parent = nullptr);
    ~KvScvProperties() override;

    // Shows the multi-frequency divider offsets only while the general
    // multi-frequency scan is on.
    void update(KvConfiguration *configuration, bool tunerMode) override;

    // Takes over values, project values and defaults without a signal.
    void copyFrom(const KvScvProperties &other);

    // Tunevo full auto-tuning.
    bool isFullAutoTune() const;
    // Either Tunevo mode.
    bool isTunevoEnabled() const;

    // The TuningMode value here is what the Tunevo queries below are about.
    common::KvPropertyEnum<KvEnum::TuningMode> *scvAutotune() const { return m_scvAutotune; }
    common::KvPropertyInt *scvModClkDivider() const { return m_scvModClkDivider; }
    common::KvPropertyEnum<KvEnum::SensorConnection> *scvInactiveSnsConnection() const
    {
        return m_scvInactiveSnsConnection;
    }
    common::KvPropertyEnum<KvEnum::IdacConfig> *scvChargeTransfer() const
    {
        return m_scvChargeTransfer;
    }
    common::KvPropertyBool *scvIdacRowColAlignEn() const { return m_scvIdacRowColAlignEn; }
    // KvSensorProperties::update reads this flag. When it is true for an SCV widget, every sensor
    // IDAC row is made non-editable, whatever the tuner read mode.
    common::KvPropertyBool *scvIdacAutocalEn() const { return m_scvIdacAutocalEn; }
    common::KvPropertyBool *scvIdacAutogainEn() const { return m_scvIdacAutogainEn; }
    common::KvPropertyEnum<KvEnum::IdacGain> *scvIdacGainInitIndex() const
    {
        return m_scvIdacGainInitIndex;
    }
    common::KvPropertyInt *scvIdacMin() const { return m_scvIdacMin; }
    // KvSensorProperties::update reads this flag. For an SCV widget the sensor IDAC rows are
    // visible only while it is true; MCV widgets ignore it.
    common::KvPropertyBool *scvIdacCompEn() const { return m_scvIdacCompEn; }
    common::KvPropertyInt *scvRawcountCalLevel() const { return m_scvRawcountCalLevel; }
    // This flag and scvVref are kept as two separate properties, so changing one does not reset
    // the other.
    common::KvPropertyBool *scvVrefCustom() const { return m_scvVrefCustom; }
    common::KvPropertyInt *scvVref() const { return m_scvVref; }
    common::KvPropertyBool *scvShieldEn() const { return m_scvShieldEn; }
    common::KvPropertyBool *scvShieldTankEn() const { return m_scvShieldTankEn; }
    common::KvPropertyEnum<KvEnum::ShieldDelay> *scvShieldDelay() const { return m_scvShieldDelay; }
    common::KvPropertyInt *scvTotalShieldCount() const { return m_scvTotalShieldCount; }
    common::KvPropertyEnum<KvEnum::InitSwitchRes> *scvInitSwitchRes() const
    {
        return m_scvInitSwitchRes;
    }
    common::KvPropertyEnum<KvEnum::ShieldSwitchRes> *scvShieldSwitchRes() const
    {
        return m_scvShieldSwitchRes;
    }
    common::KvPropertyInt *scvFineInitTime() const { return m_scvFineInitTime; }
    common::KvPropertyInt *scvCalibrationError() const { return m_scvCalibrationError; }
    common::KvPropertyInt *scvRConst() const { return m_scvRConst; }
    // This offset and F2 belong to the second and third scan frequencies, the same channels that
    // the sensor IDAC1 and IDAC2 rows serve.
    common::KvPropertyInt *scvMfsDividerOffsetF1() const { return m_scvMfsDividerOffsetF1; }
    common::KvPropertyInt *scvMfsDividerOffsetF2() const { return m_scvMfsDividerOffsetF2; }

private:
    // The getters above are const but return these non-const pointers, so a caller holding a const
    // KvScvProperties can still change each property's value.
    common::KvPropertyEnum<KvEnum::TuningMode> *m_scvAutotune;
    common::KvPropertyInt *m_scvModClkDivider;
    common::KvPropertyEnum<KvEnum::SensorConnection> *m_scvInactiveSnsConnection;
    common::KvPropertyEnum<KvEnum::IdacConfig> *m_scvChargeTransfer;
    common::KvPropertyBool *m_scvIdacRowColAlignEn;
    common::KvPropertyBool *m_scvIdacAutocalEn;
    common::KvPropertyBool *m_scvIdacAutogainEn;
    common::KvPropertyEnum<KvEnum::IdacGain> *m_scvIdacGainInitIndex;
    common::KvPropertyInt *m_scvIdacMin;
    common::KvPropertyBool *m_scvIdacCompEn;
    common::KvPropertyInt *m_scvRawcountCalLevel;
    common::KvPropertyBool *m_scvVrefCustom;
    common::KvPropertyInt *m_scvVref;
    common::KvPropertyBool *m_scvShieldEn;
    common::KvPropertyBool *m_scvShieldTankEn;
    common::KvPropertyEnum<KvEnum::ShieldDelay> *m_scvShieldDelay;
    common::KvPropertyInt *m_scvTotalShieldCount;
    common::KvPropertyEnum<KvEnum::InitSwitchRes> *m_scvInitSwitchRes;
    common::KvPropertyEnum<KvEnum::ShieldSwitchRes> *m_scvShieldSwitchRes;
    common::KvPropertyInt *m_scvFineInitTime;
    common::KvPropertyInt *m_scvCalibrationError;
    common::KvPropertyInt *m_scvRConst;
    common::KvPropertyInt *m_scvMfsDividerOffsetF1;
    common::KvPropertyInt *m_scvMfsDividerOffsetF2;
};

} // namespace palpix
} // namespace orvo
