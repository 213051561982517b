/*
 * Builds the twenty-four SCV settings as properties owned by one object, sorts them into four
 * editor groups, and answers two questions about the tuning mode. The constructor makes each
 * property once, with this object as parent, so the accessors and copyFrom always reach the same
 * pointers. The shield enable, shield tank and shield count settings also decide which rows the
 * pin table gets, but only when it is rebuilt. update sets the visibility of the multi-frequency
 * offsets and must run again after the general multi-frequency setting changes.
 */
#include "palpix/model/KvScvProperties.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/common/KvPropertyGroup.h"

namespace orvo {
namespace palpix {

using common::KvPropertyBool;
using common::KvPropertyEnum;
using common::KvPropertyGroup;
using common::KvPropertyInt;

// Members are initialized in header declaration order, which this list follows. Each property gets
// a key, a translated label, a default and, for enums, the shared table of allowed values, with
// the enum default passed as its int value. The groups in the body hold two, eleven, four and
// seven properties.
KvScvProperties::KvScvProperties(QObject *parent)
    : KvBaseProperties("ScvProperties", tr("SCV parameters"), parent),
      m_scvAutotune(new KvPropertyEnum<KvEnum::TuningMode>(
          QStringLiteral("SCV_AUTOTUNE"), tr("SCV Tuning Mode"), int(KvEnum::TuningMode::HWTH),
          &KvEnum::tuningModeTable(), this)),
      m_scvModClkDivider(new KvPropertyInt(QStringLiteral("SCV_MOD_CLK_DIVIDER"),
                                           tr("SCV modulator clock divider"), 2, this)),
      m_scvInactiveSnsConnection(new KvPropertyEnum<KvEnum::SensorConnection>(
          QStringLiteral("SCV_INACTIVE_SNS_CONNECTION"), tr("SCV Inactive sensor connection"),
          int(KvEnum::SensorConnection::GROUND), &KvEnum::sensorConnectionTable(), this)),
      m_scvChargeTransfer(new KvPropertyEnum<KvEnum::IdacConfig>(
          QStringLiteral("SCV_CHARGE_TRANSFER"), tr("SCV IDAC sensing configuration"),
          int(KvEnum::IdacConfig::SOURCING), &KvEnum::idacConfigTable(), this)),
      m_scvIdacRowColAlignEn(new KvPropertyBool(QStringLiteral("SCV_IDAC_ROW_COL_ALIGN_EN"),
                                                tr("Align IDAC rows and columns"), true, this)),
      m_scvIdacAutocalEn(new KvPropertyBool(QStringLiteral("SCV_IDAC_AUTOCAL_EN"),
                                            tr("Enable SCV IDAC auto-calibration"), true, this)),
      m_scvIdacAutogainEn(new KvPropertyBool(QStringLiteral("SCV_IDAC_AUTOGAIN_EN"),
                                             tr("Enable SCV IDAC Gain Auto"), true, this)),
      m_scvIdacGainInitIndex(new KvPropertyEnum<KvEnum::IdacGain>(
          QStringLiteral("SCV_IDAC_GAIN_INIT_INDEX"), tr("SCV IDAC Gain Auto default index"),
          int(KvEnum::IdacGain::GAIN_2400), &KvEnum::idacGainTable(), this)),
      m_scvIdacMin(new KvPropertyInt(QStringLiteral("SCV_IDAC_MIN"), tr("SCV IDAC minimal value"),
                                     20, this)),
      m_scvIdacCompEn(new KvPropertyBool(QStringLiteral("SCV_IDAC_COMP_EN"),
                                         tr("Enable compensation IDAC"), true, this)),
      m_scvRawcountCalLevel(new KvPropertyInt(QStringLiteral("SCV_RAWCOUNT_CAL_LEVEL"),
                                              tr("SCV raw count calibration level"), 85, this)),
      m_scvVrefCustom(new KvPropertyBool(QStringLiteral("SCV_VREF_CUSTOM"),
                                         tr("Specify custom SCV reference voltage"), false, this)),
      m_scvVref(new KvPropertyInt(QStringLiteral("SCV_VREF"), tr("SCV reference voltage (mV)"),
                                  1219, this)),
      m_scvShieldEn(new KvPropertyBool(QStringLiteral("SCV_SHIELD_EN"),
                                       tr("Enable SCV shield electrode"), false, this)),
      m_scvShieldTankEn(new KvPropertyBool(QStringLiteral("SCV_SHIELD_TANK_EN"),
                                           tr("Enable SCV shield tank electrode"), false, this)),
      m_scvShieldDelay(new KvPropertyEnum<KvEnum::ShieldDelay>(
          QStringLiteral("SCV_SHIELD_DELAY"), tr("SCV shield delay"),
          int(KvEnum::ShieldDelay::DELAY_0NS), &KvEnum::shieldDelayTable(), this)),
      m_scvTotalShieldCount(new KvPropertyInt(QStringLiteral("SCV_TOTAL_SHIELD_COUNT"),
                                              tr("Total shield count"), 1, this)),
      m_scvInitSwitchRes(new KvPropertyEnum<KvEnum::InitSwitchRes>(
          QStringLiteral("SCV_INIT_SWITCH_RES"), tr("SCV init switch resistance"),
          int(KvEnum::InitSwitchRes::MEDIUM), &KvEnum::initSwitchResTable(), this)),
      m_scvShieldSwitchRes(new KvPropertyEnum<KvEnum::ShieldSwitchRes>(
          QStringLiteral("SCV_SHIELD_SWITCH_RES"), tr("SCV shield switch resistance"),
          int(KvEnum::ShieldSwitchRes::MEDIUM), &KvEnum::shieldSwitchResTable(), this)),
      m_scvFineInitTime(new KvPropertyInt(QStringLiteral("SCV_FINE_INIT_TIME"),
                                          tr("SCV fine initialization time"), 10, this)),
      m_scvCalibrationError(new KvPropertyInt(QStringLiteral("SCV_CALIBRATION_ERROR"),
                                              tr("SCV calibration error"), 10, this)),
      m_scvRConst(new KvPropertyInt(QStringLiteral("SCV_R_CONST"),
                                    tr("Sensor resistance in series used by Tunevo"), 1000, this)),
      m_scvMfsDividerOffsetF1(new KvPropertyInt(QStringLiteral("SCV_MFS_DIVIDER_OFFSET_F1"),
                                                tr("SCV MFS divider offset F1"), 1, this)),
      m_scvMfsDividerOffsetF2(new KvPropertyInt(QStringLiteral("SCV_MFS_DIVIDER_OFFSET_F2"),
                                                tr("SCV MFS divider offset F2"), 2, this))
{
    (new KvPropertyGroup(this, tr("SCV hardware parameters")))
        ->addProperty(m_scvAutotune)
        ->addProperty(m_scvModClkDivider);
    (new KvPropertyGroup(this, tr("SCV general parameters")))
        ->addProperty(m_scvInactiveSnsConnection)
        ->addProperty(m_scvChargeTransfer)
        ->addProperty(m_scvIdacRowColAlignEn)
        ->addProperty(m_scvIdacAutocalEn)
        ->addProperty(m_scvIdacAutogainEn)
        ->addProperty(m_scvIdacGainInitIndex)
        ->addProperty(m_scvIdacMin)
        ->addProperty(m_scvIdacCompEn)
        ->addProperty(m_scvRawcountCalLevel)
        ->addProperty(m_scvVrefCustom)
        ->addProperty(m_scvVref);
    (new KvPropertyGroup(this, tr("SCV shield parameters")))
        ->addProperty(m_scvShieldEn)
        ->addProperty(m_scvShieldTankEn)
        ->addProperty(m_scvShieldDelay)
        ->addProperty(m_scvTotalShieldCount);
    (new KvPropertyGroup(this, tr("SCV advanced parameters")))
        ->addProperty(m_scvInitSwitchRes)
        ->addProperty(m_scvShieldSwitchRes)
        ->addProperty(m_scvFineInitTime)
        ->addProperty(m_scvCalibrationError)
        ->addProperty(m_scvRConst)
        ->addProperty(m_scvMfsDividerOffsetF1)
        ->addProperty(m_scvMfsDividerOffsetF2);

    // Only the divider gets an explicit range, 1 to 255, which holds its default of 2; the IDAC
    // minimum, voltage, times and counts are left to their kind's limits.
    m_scvModClkDivider->setRange(1, 255);
}

// Defaulted; the properties and groups were made with this object as parent and are not deleted by
// hand here.
KvScvProperties::~KvScvProperties() = default;

// The tuner-mode flag is ignored; nothing changes here but the visibility of the two offsets.
void KvScvProperties::update(KvConfiguration *configuration, bool)
{
    // configuration and its general properties are dereferenced without a check, so both must
    // exist.
    const bool multiFrequency = configuration->generalProperties()->multiFreqScanEn()->typedValue();
    m_scvMfsDividerOffsetF1->setVisible(multiFrequency);
    m_scvMfsDividerOffsetF2->setVisible(multiFrequency);
}

// True only for HWTH, which is also the default, so a newly built object counts as fully
// auto-tuned.
bool KvScvProperties::isFullAutoTune() const
{
    return m_scvAutotune->typedValue() == KvEnum::TuningMode::HWTH;
}

// True for HW and for HWTH, so whenever isFullAutoTune is true this is too, and any other mode
// makes both false; with the default HWTH both are true.
bool KvScvProperties::isTunevoEnabled() const
{
    const KvEnum::TuningMode mode = m_scvAutotune->typedValue();
    return mode == KvEnum::TuningMode::HW || mode == KvEnum::TuningMode::HWTH;
}

// One line per property, in declaration order, twenty-four in all; a property added to the class
// must be added here too, or a copy keeps its old value.
void KvScvProperties::copyFrom(const KvScvProperties &other)
{
    m_scvAutotune->copyFrom(*other.m_scvAutotune);
    m_scvModClkDivider->copyFrom(*other.m_scvModClkDivider);
    m_scvInactiveSnsConnection->copyFrom(*other.m_scvInactiveSnsConnection);
    m_scvChargeTransfer->copyFrom(*other.m_scvChargeTransfer);
    m_scvIdacRowColAlignEn->copyFrom(*other.m_scvIdacRowColAlignEn);
    m_scvIdacAutocalEn->copyFrom(*other.m_scvIdacAutocalEn);
    m_scvIdacAutogainEn->copyFrom(*other.m_scvIdacAutogainEn);
    m_scvIdacGainInitIndex->copyFrom(*other.m_scvIdacGainInitIndex);
    m_scvIdacMin->copyFrom(*other.m_scvIdacMin);
    m_scvIdacCompEn->copyFrom(*other.m_scvIdacCompEn);
    m_scvRawcountCalLevel->copyFrom(*other.m_scvRawcountCalLevel);
    m_scvVrefCustom->copyFrom(*other.m_scvVrefCustom);
    // SCV_VREF is copied along with its custom flag; nothing here ties the voltage to whether that
    // flag is on.
    m_scvVref->copyFrom(*other.m_scvVref);
    // The shield settings are copied like the rest; the pin table reads them only when it is
    // rebuilt, so a copy alone does not change its rows.
    m_scvShieldEn->copyFrom(*other.m_scvShieldEn);
    m_scvShieldTankEn->copyFrom(*other.m_scvShieldTankEn);
    m_scvShieldDelay->copyFrom(*other.m_scvShieldDelay);
    // The count is copied even while shields are off; the pin table adds Shield rows only while
    // shield is on and some SCV widget exists.
    m_scvTotalShieldCount->copyFrom(*other.m_scvTotalShieldCount);
    m_scvInitSwitchRes->copyFrom(*other.m_scvInitSwitchRes);
    m_scvShieldSwitchRes->copyFrom(*other.m_scvShieldSwitchRes);
    m_scvFineInitTime->copyFrom(*other.m_scvFineInitTime);
    m_scvCalibrationError->copyFrom(*other.m_scvCalibrationError);
    m_scvRConst->copyFrom(*other.m_scvRConst);
    // Copied even while hidden, so the offsets survive a copy whatever the scan setting is.
    m_scvMfsDividerOffsetF1->copyFrom(*other.m_scvMfsDividerOffsetF1);
    m_scvMfsDividerOffsetF2->copyFrom(*other.m_scvMfsDividerOffsetF2);
}

} // namespace palpix
} // namespace orvo
