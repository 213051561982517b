/*
 * Declares the MCV property object: thirteen typed property pointers, a read-only accessor for
 * each, and the update and copyFrom hooks. The constructor sets the pointers once and nothing
 * reseats them, so callers may keep them for the object's lifetime.
 */
#pragma once

#include "palpix/properties/KvBaseProperties.h"
#include "palpix/properties/KvEnum.h"
#include "palpix/common/KvPropertyBool.h"
#include "palpix/common/KvPropertyEnum.h"
#include "palpix/common/KvPropertyInt.h"

namespace orvo {
namespace palpix {

// Settings shared by every mutual-capacitance widget: modulator clock,
// reported fingers, IDAC calibration, switch resistances and timing.
class KvMcvProperties : public KvBaseProperties
{
    Q_OBJECT

public:
    // With a null parent the object has no QObject owner and the caller must delete it.
    explicit KvMcvProperties(QObject *parent = nullptr);
    ~KvMcvProperties() override;

    // Shows the multi-frequency divider offsets only while the general
    // multi-frequency scan is on.
    void update(KvConfiguration *configuration, bool tunerMode) override;

    // Takes over values, project values and defaults without a signal.
    void copyFrom(const KvMcvProperties &other);

    // The accessors hand out the owned pointers unchanged; they are never null after construction.
    common::KvPropertyInt *mcvModClkDivider() const { return m_mcvModClkDivider; }
    common::KvPropertyInt *mcvMaxFingers() const { return m_mcvMaxFingers; }
    common::KvPropertyEnum<KvEnum::IdacGain> *mcvIdacGainInitIndex() const
    {
        return m_mcvIdacGainInitIndex;
    }
    common::KvPropertyBool *mcvIdacAutocalEn() const { return m_mcvIdacAutocalEn; }
    common::KvPropertyInt *mcvRawcountCalLevel() const { return m_mcvRawcountCalLevel; }
    common::KvPropertyEnum<KvEnum::InitSwitchRes> *mcvInitSwitchRes() const
    {
        return m_mcvInitSwitchRes;
    }
    common::KvPropertyEnum<KvEnum::InitSwitchRes> *mcvScanSwitchRes() const
    {
        return m_mcvScanSwitchRes;
    }
    common::KvPropertyEnum<KvEnum::ShieldSwitchRes> *mcvInitShieldSwitchRes() const
    {
        return m_mcvInitShieldSwitchRes;
    }
    common::KvPropertyEnum<KvEnum::ShieldSwitchRes> *mcvScanShieldSwitchRes() const
    {
        return m_mcvScanShieldSwitchRes;
    }
    common::KvPropertyInt *mcvFineInitTime() const { return m_mcvFineInitTime; }
    common::KvPropertyInt *mcvCalibrationError() const { return m_mcvCalibrationError; }
    common::KvPropertyInt *mcvMfsDividerOffsetF1() const { return m_mcvMfsDividerOffsetF1; }
    common::KvPropertyInt *mcvMfsDividerOffsetF2() const { return m_mcvMfsDividerOffsetF2; }

private:
    common::KvPropertyInt *m_mcvModClkDivider;
    // The editor offers 1, 2 or 3; the default is 3.
    common::KvPropertyInt *m_mcvMaxFingers;
    // Holds an IdacGain value from the shared IDAC gain table; the default is GAIN_300.
    common::KvPropertyEnum<KvEnum::IdacGain> *m_mcvIdacGainInitIndex;
    common::KvPropertyBool *m_mcvIdacAutocalEn;
    common::KvPropertyInt *m_mcvRawcountCalLevel;
    common::KvPropertyEnum<KvEnum::InitSwitchRes> *m_mcvInitSwitchRes;
    // Uses the same InitSwitchRes enum and table as the init resistance, but defaults to LOW
    // rather than MEDIUM.
    common::KvPropertyEnum<KvEnum::InitSwitchRes> *m_mcvScanSwitchRes;
    common::KvPropertyEnum<KvEnum::ShieldSwitchRes> *m_mcvInitShieldSwitchRes;
    // Uses the same ShieldSwitchRes table as the init shield resistance; the default is LOW.
    common::KvPropertyEnum<KvEnum::ShieldSwitchRes> *m_mcvScanShieldSwitchRes;
    common::KvPropertyInt *m_mcvFineInitTime;
    common::KvPropertyInt *m_mcvCalibrationError;
    // Shown only while multi-frequency scanning is on, yet always stored and copied.
    common::KvPropertyInt *m_mcvMfsDividerOffsetF1;
    common::KvPropertyInt *m_mcvMfsDividerOffsetF2;
};

} // namespace palpix
} // namespace orvo
