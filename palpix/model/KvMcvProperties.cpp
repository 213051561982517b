/*
 * Builds the thirteen MCV settings as properties owned by one object and sorts them into three
 * editor groups. It also keeps the visibility of the multi-frequency offsets in step with the
 * general settings. The constructor creates each property once, with this object as parent, and
 * never replaces it, so the accessors and copyFrom always work on the same thirteen pointers.
 * Visibility is set only in update, so update must run again after the general multi-frequency
 * setting changes.
 */
#include "palpix/model/KvMcvProperties.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/common/KvPropertyGroup.h"

namespace orvo {
namespace palpix {

using common::KvEnumItem;
using common::KvPropertyBool;
using common::KvPropertyEnum;
using common::KvPropertyGroup;
using common::KvPropertyInt;

// Members are initialized in their header declaration order, which this list follows. Each
// property gets a key, a translated label, a default and, for enums, the shared table of allowed
// values. Defaults include a clock divider of 2, three reported fingers and IDAC gain GAIN_300.
KvMcvProperties::KvMcvProperties(QObject *parent)
    : KvBaseProperties("McvProperties", tr("MCV parameters"), parent),
      m_mcvModClkDivider(new KvPropertyInt(QStringLiteral("MCV_MOD_CLK_DIVIDER"),
                                           tr("MCV modulator clock divider"), 2, this)),
      m_mcvMaxFingers(new KvPropertyInt(QStringLiteral("MCV_MAX_FINGERS"),
                                        tr("Number of reported fingers"), 3, this)),
      m_mcvIdacGainInitIndex(new KvPropertyEnum<KvEnum::IdacGain>(
          QStringLiteral("MCV_IDAC_GAIN_INIT_INDEX"), tr("MCV IDAC Gain Auto default index"),
          int(KvEnum::IdacGain::GAIN_300), &KvEnum::idacGainTable(), this)),
      m_mcvIdacAutocalEn(new KvPropertyBool(QStringLiteral("MCV_IDAC_AUTOCAL_EN"),
                                            tr("Enable MCV IDAC auto-calibration"), true, this)),
      m_mcvRawcountCalLevel(new KvPropertyInt(QStringLiteral("MCV_RAWCOUNT_CAL_LEVEL"),
                                              tr("MCV raw count calibration level"), 40, this)),
      m_mcvInitSwitchRes(new KvPropertyEnum<KvEnum::InitSwitchRes>(
          QStringLiteral("MCV_INIT_SWITCH_RES"), tr("MCV init switch resistance"),
          int(KvEnum::InitSwitchRes::MEDIUM), &KvEnum::initSwitchResTable(), this)),
      m_mcvScanSwitchRes(new KvPropertyEnum<KvEnum::InitSwitchRes>(
          QStringLiteral("MCV_SCAN_SWITCH_RES"), tr("MCV scan switch resistance"),
          int(KvEnum::InitSwitchRes::LOW), &KvEnum::initSwitchResTable(), this)),
      m_mcvInitShieldSwitchRes(new KvPropertyEnum<KvEnum::ShieldSwitchRes>(
          QStringLiteral("MCV_INIT_SHIELD_SWITCH_RES"), tr("MCV init shield switch resistance"),
          int(KvEnum::ShieldSwitchRes::MEDIUM), &KvEnum::shieldSwitchResTable(), this)),
      m_mcvScanShieldSwitchRes(new KvPropertyEnum<KvEnum::ShieldSwitchRes>(
          QStringLiteral("MCV_SCAN_SHIELD_SWITCH_RES"), tr("MCV scan shield switch resistance"),
          int(KvEnum::ShieldSwitchRes::LOW), &KvEnum::shieldSwitchResTable(), this)),
      m_mcvFineInitTime(new KvPropertyInt(QStringLiteral("MCV_FINE_INIT_TIME"),
                                          tr("MCV fine initialization time"), 10, this)),
      m_mcvCalibrationError(new KvPropertyInt(QStringLiteral("MCV_CALIBRATION_ERROR"),
                                              tr("MCV calibration error"), 20, this)),
      m_mcvMfsDividerOffsetF1(new KvPropertyInt(QStringLiteral("MCV_MFS_DIVIDER_OFFSET_F1"),
                                                tr("MCV MFS divider offset F1"), 1, this)),
      m_mcvMfsDividerOffsetF2(new KvPropertyInt(QStringLiteral("MCV_MFS_DIVIDER_OFFSET_F2"),
                                                tr("MCV MFS divider offset F2"), 2, this))
{
    (new KvPropertyGroup(this, tr("MCV hardware parameters")))->addProperty(m_mcvModClkDivider);
    (new KvPropertyGroup(this, tr("MCV general parameters")))
        ->addProperty(m_mcvMaxFingers)
        ->addProperty(m_mcvIdacGainInitIndex)
        ->addProperty(m_mcvIdacAutocalEn)
        ->addProperty(m_mcvRawcountCalLevel);
    (new KvPropertyGroup(this, tr("MCV advanced parameters")))
        ->addProperty(m_mcvInitSwitchRes)
        ->addProperty(m_mcvScanSwitchRes)
        ->addProperty(m_mcvInitShieldSwitchRes)
        ->addProperty(m_mcvScanShieldSwitchRes)
        ->addProperty(m_mcvFineInitTime)
        ->addProperty(m_mcvCalibrationError)
        ->addProperty(m_mcvMfsDividerOffsetF1)
        ->addProperty(m_mcvMfsDividerOffsetF2);

    // Only the divider gets an explicit range here, 1 to 255, which holds its default of 2; the
    // other integer properties are left with their kind's limits.
    m_mcvModClkDivider->setRange(1, 255);
    // The editor offers 1 to 3 fingers; a value set otherwise is only held
    // to the kind's range.
    m_mcvMaxFingers->setItems(
        { KvEnumItem(QVariant(1)), KvEnumItem(QVariant(2)), KvEnumItem(QVariant(3)) });
}

// Defaulted; the properties and groups were made with this object as parent and are not deleted by
// hand here.
KvMcvProperties::~KvMcvProperties() = default;

// The tuner-mode flag is ignored; only the general multi-frequency scan setting is read.
void KvMcvProperties::update(KvConfiguration *configuration, bool)
{
    // configuration and its general properties are dereferenced without a check, so both must
    // exist.
    const bool multiFrequency = configuration->generalProperties()->multiFreqScanEn()->typedValue();
    m_mcvMfsDividerOffsetF1->setVisible(multiFrequency);
    m_mcvMfsDividerOffsetF2->setVisible(multiFrequency);
}

void KvMcvProperties::copyFrom(const KvMcvProperties &other)
{
    // One line per property, in declaration order, thirteen in all; a property added to the class
    // must be added here too, or a copy keeps its old value.
    m_mcvModClkDivider->copyFrom(*other.m_mcvModClkDivider);
    m_mcvMaxFingers->copyFrom(*other.m_mcvMaxFingers);
    m_mcvIdacGainInitIndex->copyFrom(*other.m_mcvIdacGainInitIndex);
    m_mcvIdacAutocalEn->copyFrom(*other.m_mcvIdacAutocalEn);
    m_mcvRawcountCalLevel->copyFrom(*other.m_mcvRawcountCalLevel);
    m_mcvInitSwitchRes->copyFrom(*other.m_mcvInitSwitchRes);
    m_mcvScanSwitchRes->copyFrom(*other.m_mcvScanSwitchRes);
    m_mcvInitShieldSwitchRes->copyFrom(*other.m_mcvInitShieldSwitchRes);
    m_mcvScanShieldSwitchRes->copyFrom(*other.m_mcvScanShieldSwitchRes);
    m_mcvFineInitTime->copyFrom(*other.m_mcvFineInitTime);
    m_mcvCalibrationError->copyFrom(*other.m_mcvCalibrationError);
    // The two multi-frequency offsets are copied even while hidden, so their values survive a copy
    // whatever the scan setting is.
    m_mcvMfsDividerOffsetF1->copyFrom(*other.m_mcvMfsDividerOffsetF1);
    m_mcvMfsDividerOffsetF2->copyFrom(*other.m_mcvMfsDividerOffsetF2);
}

} // namespace palpix
} // namespace orvo
