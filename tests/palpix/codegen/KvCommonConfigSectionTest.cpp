/*
 * Checks the common configuration section that writeCommonConfig prints from a configuration and
 * its pointer tables. One test moves every printed property away from its default and compares the
 * whole section, fixing both the order of the lines and which property each line reads. A
 * parameterized suite starts from a fresh configuration for each case and runs the case's setup.
 * It parses the printed text into a map from member name to value text and compares only the
 * members the case names. These cases show which lines depend on whether SCV and MCV widgets are
 * present and on the shield and tank switches, rather than on the stored values.
 */
#include "palpix/codegen/KvCommonConfigSection.h"
#include "common/KvTestUtil.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/properties/KvGeneralProperties.h"

#include <QMap>
#include <QRegularExpression>

#include "KvModelTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace orvo::palpix;
using WidgetType = KvEnum::WidgetType;

namespace {

using kvtest::set;

// Builds the pointer tables from the same configuration and hands both to the writer, so each test
// calls this only once its setup is complete.
QString commonConfig(const KvConfiguration &configuration)
{
    const KvPointerTables tables(configuration);
    return writeCommonConfig(configuration, tables);
}

// Member name -> value text of the section's one-line members.
QMap<QString, QString> commonConfigSectionMembersOf(const QString &text)
{
    // Matches lines of exactly four spaces, a dot, a word, " = " and a value ending in a comma at
    // the end of the line. For example, "    .scvVref = 1500u," gives scvVref -> 1500u. The
    // opening line of the gain table ends in a brace and its rows are indented further, so none of
    // its eight lines is taken as a member. The pattern is static, so it is compiled once for all
    // cases.
    static const QRegularExpression member(QStringLiteral("^    \\.(\\w+) = (.*),$"));
    QMap<QString, QString> members;
    // The text ends in a newline, so the last piece of the split is empty and simply fails to
    // match.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = member.match(line);
        // QMap::insert replaces an earlier value, so a member printed twice would keep only its
        // last value and shrink the map; the count check of 70 in the presence test catches that.
        if (m.hasMatch())
            members.insert(m.captured(1), m.captured(2));
    }
    return members;
}

// The gain table is expected word for word in every case, even with no SCV widget. The
// whole-section text includes it, and the presence test only checks that it is contained, because
// the member pattern skips it.
const char idacGainTable[] = "    .idacGainTable = {\n"
                             "        {0x01000000u,   37500u},\n"
                             "        {0x03000000u,   75000u},\n"
                             "        {0x01400000u,  300000u},\n"
                             "        {0x03400000u,  600000u},\n"
                             "        {0x01800000u, 2400000u},\n"
                             "        {0x03800000u, 4800000u},\n"
                             "    },\n";

} // namespace

// Both methods present, the shield with its tank in use, and every printed
// property away from its default, so that each line shows where it reads.
TEST(KvCommonConfigSection, WholeSectionWithBothMethodsAndShieldTank)
{
    // The slider's jitter filter makes positionFilterEn print as enabled, because a slider reports
    // a position. The slider and the MCV button together make both scvEn and mcvEn enabled, which
    // lets every method-gated line print its stored value.
    KvConfiguration configuration(2, 0);
    KvWidget *slider = configuration.widgetSet()->addWidget(WidgetType::LINEAR_SLIDER, "Slider0");
    set(slider->properties().jitterFilter(), true);
    configuration.widgetSet()->addWidget(WidgetType::MCV_BUTTON, "Button0");

    // Several general properties print under other member names: blockAnalogWakeupDelayUs as
    // analogWakeupDelay, irefSource and vrefSource as ssIrefSource and ssVrefSource,
    // multiFreqScanEn as mfsEn and sensorAutoResetEn as swSensorAutoResetEn.
    KvGeneralProperties *general = configuration.generalProperties();
    set(general->multiFreqScanEn(), true);
    set(general->blockAnalogWakeupDelayUs(), 40u);
    set(general->irefSource(), KvEnum::ReferenceSource::NOLB);
    set(general->vrefSource(), KvEnum::ReferenceSource::VEKT);
    set(general->proxTouchCoeff(), 250u);
    set(general->sensorAutoResetEn(), true);

    // Some SCV properties print under other names or forms. scvShieldTankEn prints as
    // scvCTankShieldEn, scvTotalShieldCount as scvShieldNumPin and scvRawcountCalLevel as
    // scvRawTarget. Autotune HW becomes KV_PALPIX_SCV_TV_HW_EN, and GAIN_600 prints as the index
    // 3u. Because both shield and tank are on, the Csh lines print their macros instead of NULL
    // and zero. Because scvVrefCustom is on, scvVref prints 1500u rather than 0u.
    KvScvProperties *scv = configuration.scvProperties();
    set(scv->scvShieldEn(), true);
    set(scv->scvShieldTankEn(), true);
    set(scv->scvInactiveSnsConnection(), KvEnum::SensorConnection::SHIELD);
    set(scv->scvShieldDelay(), KvEnum::ShieldDelay::DELAY_10NS);
    set(scv->scvVrefCustom(), true);
    set(scv->scvVref(), 1500u);
    set(scv->scvRConst(), 2000u);
    set(scv->scvTotalShieldCount(), 2u);
    set(scv->scvShieldSwitchRes(), KvEnum::ShieldSwitchRes::LOW_EMI);
    set(scv->scvInitSwitchRes(), KvEnum::InitSwitchRes::HIGH);
    set(scv->scvChargeTransfer(), KvEnum::IdacConfig::SINKING);
    set(scv->scvRawcountCalLevel(), 70u);
    set(scv->scvAutotune(), KvEnum::TuningMode::HW);
    set(scv->scvIdacAutocalEn(), true);
    set(scv->scvIdacAutogainEn(), false);
    set(scv->scvCalibrationError(), 5u);
    set(scv->scvIdacGainInitIndex(), KvEnum::IdacGain::GAIN_600);
    set(scv->scvIdacMin(), 30u);
    set(scv->scvIdacCompEn(), false);
    set(scv->scvFineInitTime(), 12u);
    set(scv->scvIdacRowColAlignEn(), false);
    set(scv->scvMfsDividerOffsetF1(), 3u);
    set(scv->scvMfsDividerOffsetF2(), 4u);

    // On the MCV side, GAIN_75 prints as index 1u. mcvScanSwitchRes takes an InitSwitchRes value,
    // so it prints with the INIT_SW_RES prefix. Each MCV value differs from its SCV counterpart so
    // that a line reading the wrong group would show.
    KvMcvProperties *mcv = configuration.mcvProperties();
    set(mcv->mcvRawcountCalLevel(), 45u);
    set(mcv->mcvIdacGainInitIndex(), KvEnum::IdacGain::GAIN_75);
    set(mcv->mcvIdacAutocalEn(), true);
    set(mcv->mcvCalibrationError(), 15u);
    set(mcv->mcvFineInitTime(), 11u);
    set(mcv->mcvInitSwitchRes(), KvEnum::InitSwitchRes::LOW);
    set(mcv->mcvScanSwitchRes(), KvEnum::InitSwitchRes::HIGH);
    set(mcv->mcvInitShieldSwitchRes(), KvEnum::ShieldSwitchRes::HIGH);
    set(mcv->mcvScanShieldSwitchRes(), KvEnum::ShieldSwitchRes::LOW_EMI);
    set(mcv->mcvMfsDividerOffsetF1(), 5u);
    set(mcv->mcvMfsDividerOffsetF2(), 6u);

    // The section holds member lines only, without braces: 70 one-line members plus the 8 table
    // lines, the same 78 newlines the presence suite counts. The gain table sits between
    // portCmodNum and ptrScvBase.
    const QString expected =
        QString::fromLatin1("    .cpuClkHz = KV_PALPIX_CPU_CLK,\n"
                            "    .periClkHz = KV_PALPIX_PERI_CLK,\n"
                            "    .vdda = KV_PALPIX_VDDA_MV,\n"
                            "    .numPin = KV_PALPIX_PIN_COUNT,\n"
                            "    .numSns = KV_PALPIX_SENSOR_COUNT,\n"
                            "    .numWd = KV_PALPIX_WIDGET_COUNT,\n"
                            "    .scvEn = KV_PALPIX_ENABLE,\n"
                            "    .mcvEn = KV_PALPIX_ENABLE,\n"
                            "    .mfsEn = KV_PALPIX_ENABLE,\n"
                            "    .positionFilterEn = KV_PALPIX_ENABLE,\n"
                            "    .periDividerType = KV_PALPIX_PERI_DIV_TYPE,\n"
                            "    .periDividerIndex = KV_PALPIX_PERI_DIV_INDEX,\n"
                            "    .analogWakeupDelay = 40u,\n"
                            "    .ssIrefSource = KV_PALPIX_IREF_NOLB,\n"
                            "    .ssVrefSource = KV_PALPIX_VREF_VEKT,\n"
                            "    .proxTouchCoeff = 250u,\n"
                            "    .swSensorAutoResetEn = KV_PALPIX_ENABLE,\n"
                            "    .portCmodPadNum = SCV_CMODPADS_PORT,\n"
                            "    .pinCmodPad = SCV_CMODPADS_PIN,\n"
                            "    .portCshPadNum = SCV_CSH_TANKPADS_PORT,\n"
                            "    .pinCshPad = SCV_CSH_TANKPADS_PIN,\n"
                            "    .portShieldPadNum = SCV_CSHIELDPADS_PORT,\n"
                            "    .pinShieldPad = SCV_CSHIELDPADS_PIN,\n"
                            "    .portVrefExtPadNum = SCV_VREF_EXT_PORT,\n"
                            "    .pinVrefExtPad = SCV_VREF_EXT_PIN,\n"
                            "    .portCmodNum = Cmod_PORT_NUM,\n")
        + QString::fromLatin1(idacGainTable)
        + QString::fromLatin1("    .ptrScvBase = SCV0,\n"
                              "    .ptrScvContext = &kv_scv_0_context,\n"
                              "    .portCmod = Cmod_PORT,\n"
                              "    .portCsh = Csh_PORT,\n"
                              "    .portCintA = CintA_PORT,\n"
                              "    .portCintB = CintB_PORT,\n"
                              "    .pinCmod = Cmod_PIN,\n"
                              "    .portCshNum = Csh_PORT_NUM,\n"
                              "    .pinCsh = Csh_PIN,\n"
                              "    .pinCintA = CintA_PIN,\n"
                              "    .pinCintB = CintB_PIN,\n"
                              "    .scvShieldEn = KV_PALPIX_ENABLE,\n"
                              "    .scvInactiveSnsConnection = KV_PALPIX_SNS_CONNECTION_SHIELD,\n"
                              "    .scvShieldDelay = KV_PALPIX_SH_DELAY_10NS,\n"
                              "    .scvVref = 1500u,\n"
                              "    .scvRConst = 2000u,\n"
                              "    .scvCTankShieldEn = KV_PALPIX_ENABLE,\n"
                              "    .scvShieldNumPin = 2u,\n"
                              "    .scvShieldSwRes = KV_PALPIX_SHIELD_SW_RES_LOW_EMI,\n"
                              "    .scvInitSwRes = KV_PALPIX_INIT_SW_RES_HIGH,\n"
                              "    .scvChargeTransfer = KV_PALPIX_IDAC_SINKING,\n"
                              "    .scvRawTarget = 70u,\n"
                              "    .scvAutotuneEn = KV_PALPIX_SCV_TV_HW_EN,\n"
                              "    .scvIdacAutocalEn = KV_PALPIX_ENABLE,\n"
                              "    .scvIdacAutoGainEn = KV_PALPIX_DISABLE,\n"
                              "    .scvCalibrationError = 5u,\n"
                              "    .scvIdacGainInitIndex = 3u,\n"
                              "    .scvIdacMin = 30u,\n"
                              "    .scvIdacCompEn = KV_PALPIX_DISABLE,\n"
                              "    .scvFineInitTime = 12u,\n"
                              "    .scvIdacRowColAlignEn = KV_PALPIX_DISABLE,\n"
                              "    .scvMfsDividerOffsetF1 = 3u,\n"
                              "    .scvMfsDividerOffsetF2 = 4u,\n"
                              "    .mcvRawTarget = 45u,\n"
                              "    .mcvIdacGainInitIndex = 1u,\n"
                              "    .mcvIdacAutocalEn = KV_PALPIX_ENABLE,\n"
                              "    .mcvCalibrationError = 15u,\n"
                              "    .mcvFineInitTime = 11u,\n"
                              "    .mcvInitSwRes = KV_PALPIX_INIT_SW_RES_LOW,\n"
                              "    .mcvScanSwRes = KV_PALPIX_INIT_SW_RES_HIGH,\n"
                              "    .mcvInitShieldSwRes = KV_PALPIX_SHIELD_SW_RES_HIGH,\n"
                              "    .mcvScanShieldSwRes = KV_PALPIX_SHIELD_SW_RES_LOW_EMI,\n"
                              "    .mcvMfsDividerOffsetF1 = 5u,\n"
                              "    .mcvMfsDividerOffsetF2 = 6u,\n");
    // An exact comparison, so any reordered, missing, extra or differently spaced line fails the
    // test.
    EXPECT_EQ(commonConfig(configuration), expected);
}

namespace {

// One parameter of the presence suite. setup changes a fresh configuration. expected pairs member
// names with exact value texts; members not listed are only counted, not compared.
struct PresenceCase
{
    const char *name;
    std::function<void(KvConfiguration &)> setup;
    std::vector<std::pair<const char *, const char *>> expected;
};

// Found by argument-dependent lookup in this namespace, so gtest prints a failing parameter as the
// case name instead of its raw bytes.
void PrintTo(const PresenceCase &c, std::ostream *os) { *os << c.name; }

class KvCommonConfigPresenceTest : public ::testing::TestWithParam<PresenceCase>
{
};

// Adding one SCV button turns scvEn on, so the SCV-gated lines print their stored values.
void scvButton(KvConfiguration &configuration)
{
    configuration.widgetSet()->addWidget(WidgetType::SCV_BUTTON, "Button0");
}

} // namespace

// Which lines follow the methods present and the shield switches, rather
// than the stored property values.
TEST_P(KvCommonConfigPresenceTest, LinesFollowMethodsAndShield)
{
    KvConfiguration configuration(2, 0);
    // Each case runs on its own freshly built configuration, so no setting carries over from an
    // earlier case.
    GetParam().setup(configuration);
    const QString text = commonConfig(configuration);
    // 70 one-line members and the 8 lines of the gain table, always.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 78);
    // The table is printed whole even when no SCV widget exists, as in the MCV-only and no-widget
    // cases.
    EXPECT_TRUE(text.contains(QString::fromLatin1(idacGainTable)));
    const QMap<QString, QString> members = commonConfigSectionMembersOf(text);
    // The line count and the member count are both the same in every case: absent methods change
    // what a line prints, never whether it prints.
    EXPECT_EQ(members.size(), 70);
    // QMap::value returns an empty string for a name it lacks, so a member missing from the text
    // fails here, and the member name is streamed into the failure message.
    for (const auto &e : GetParam().expected)
        EXPECT_EQ(members.value(QString::fromLatin1(e.first)), QString::fromLatin1(e.second))
            << e.first;
}

// The last argument names each instantiation after its case, so case names must stay unique and be
// valid test-name characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvCommonConfigPresenceTest,
    ::testing::Values(PresenceCase { "OnlyMcvWidgets",
                                     [](KvConfiguration &c) {
                                         // With only an MCV touchpad, the SCV switches set on
                                         // below print as disabled, autotune prints TV_DIS, and
                                         // the Cmod and Csh lines print NULL, zero or 0xFF. The
                                         // Cint lines, however, keep their macros because MCV is
                                         // present.
                                         c.widgetSet()->addWidget(WidgetType::MCV_TOUCHPAD, "Pad");
                                         KvScvProperties *scv = c.scvProperties();
                                         set(scv->scvShieldEn(), true);
                                         set(scv->scvShieldTankEn(), true);
                                         set(scv->scvAutotune(), KvEnum::TuningMode::HWTH);
                                         set(scv->scvIdacAutocalEn(), true);
                                         set(scv->scvShieldDelay(),
                                             KvEnum::ShieldDelay::DELAY_20NS);
                                         set(scv->scvRawcountCalLevel(), 66u);
                                         set(scv->scvIdacAutogainEn(), true);
                                         set(c.mcvProperties()->mcvIdacAutocalEn(), false);
                                     },
                                     { { "scvEn", "KV_PALPIX_DISABLE" },
                                       { "mcvEn", "KV_PALPIX_ENABLE" },
                                       { "scvShieldEn", "KV_PALPIX_DISABLE" },
                                       { "scvIdacAutocalEn", "KV_PALPIX_DISABLE" },
                                       { "scvAutotuneEn", "KV_PALPIX_SCV_TV_DIS" },
                                       { "portCmodNum", "0u" },
                                       { "portCmod", "NULL" },
                                       { "pinCmod", "0xFF" },
                                       { "portCsh", "NULL" },
                                       { "portCshNum", "0u" },
                                       { "pinCsh", "0u" },
                                       { "scvCTankShieldEn", "KV_PALPIX_DISABLE" },
                                       { "scvShieldNumPin", "0u" },
                                       { "portCintA", "CintA_PORT" },
                                       { "portCintB", "CintB_PORT" },
                                       { "pinCintA", "CintA_PIN" },
                                       { "pinCintB", "CintB_PIN" },
                                       // The other SCV lines still print the SCV group.
                                       { "scvShieldDelay", "KV_PALPIX_SH_DELAY_20NS" },
                                       { "scvRawTarget", "66u" },
                                       { "scvIdacAutoGainEn", "KV_PALPIX_ENABLE" },
                                       // Present MCV prints its switch as it is.
                                       { "mcvIdacAutocalEn", "KV_PALPIX_DISABLE" } } },
                      PresenceCase { "ShieldWithoutTank",
                                     [](KvConfiguration &c) {
                                         // With the shield on but its tank off, the Csh lines and
                                         // the tank flag print as empty while the shield pin count
                                         // of 3 still prints. With no MCV widget, the Cint lines
                                         // are NULL and zero, and mcvIdacAutocalEn prints as
                                         // disabled although it is set true.
                                         scvButton(c);
                                         KvScvProperties *scv = c.scvProperties();
                                         set(scv->scvShieldEn(), true);
                                         set(scv->scvShieldTankEn(), false);
                                         set(scv->scvTotalShieldCount(), 3u);
                                         set(c.mcvProperties()->mcvIdacAutocalEn(), true);
                                     },
                                     { { "scvEn", "KV_PALPIX_ENABLE" },
                                       { "mcvEn", "KV_PALPIX_DISABLE" },
                                       { "scvShieldEn", "KV_PALPIX_ENABLE" },
                                       { "portCsh", "NULL" },
                                       { "portCshNum", "0u" },
                                       { "pinCsh", "0u" },
                                       { "scvCTankShieldEn", "KV_PALPIX_DISABLE" },
                                       { "scvShieldNumPin", "3u" },
                                       { "portCmod", "Cmod_PORT" },
                                       { "pinCmod", "Cmod_PIN" },
                                       { "portCmodNum", "Cmod_PORT_NUM" },
                                       { "portCintA", "NULL" },
                                       { "portCintB", "NULL" },
                                       { "pinCintA", "0u" },
                                       { "pinCintB", "0u" },
                                       { "mcvIdacAutocalEn", "KV_PALPIX_DISABLE" } } },
                      PresenceCase { "ShieldOffTankOn",
                                     [](KvConfiguration &c) {
                                         // The tank flag alone has no effect: with the shield off,
                                         // the Csh lines stay empty and the shield pin count
                                         // prints 0u instead of 3u.
                                         scvButton(c);
                                         KvScvProperties *scv = c.scvProperties();
                                         set(scv->scvShieldEn(), false);
                                         set(scv->scvShieldTankEn(), true);
                                         set(scv->scvTotalShieldCount(), 3u);
                                     },
                                     { { "scvShieldEn", "KV_PALPIX_DISABLE" },
                                       { "scvShieldNumPin", "0u" },
                                       { "portCsh", "NULL" },
                                       { "portCshNum", "0u" },
                                       { "pinCsh", "0u" },
                                       { "scvCTankShieldEn", "KV_PALPIX_DISABLE" } } },
                      PresenceCase { "VrefNotCustom",
                                     [](KvConfiguration &c) {
                                         // When the reference is not custom, scvVref prints 0u
                                         // whatever value is stored.
                                         scvButton(c);
                                         set(c.scvProperties()->scvVrefCustom(), false);
                                         set(c.scvProperties()->scvVref(), 1500u);
                                     },
                                     { { "scvVref", "0u" } } },
                      PresenceCase { "NoWidgets",
                                     [](KvConfiguration &c) {
                                         set(c.scvProperties()->scvShieldEn(), true);
                                         set(c.scvProperties()->scvShieldTankEn(), true);
                                         set(c.scvProperties()->scvAutotune(),
                                             KvEnum::TuningMode::HW);
                                     },
                                     { { "scvEn", "KV_PALPIX_DISABLE" },
                                       { "mcvEn", "KV_PALPIX_DISABLE" },
                                       { "positionFilterEn", "KV_PALPIX_DISABLE" },
                                       { "scvAutotuneEn", "KV_PALPIX_SCV_TV_DIS" },
                                       { "portCmodNum", "0u" },
                                       { "portCmod", "NULL" },
                                       { "portCsh", "NULL" },
                                       { "portCintA", "NULL" },
                                       { "portCintB", "NULL" },
                                       { "pinCmod", "0xFF" },
                                       { "portCshNum", "0u" },
                                       { "pinCsh", "0u" },
                                       { "pinCintA", "0u" },
                                       { "pinCintB", "0u" },
                                       { "scvShieldNumPin", "0u" } } },
                      // Position filters count only on widgets that report a position.
                      PresenceCase { "PositionFilterOnButtonOnly",
                                     [](KvConfiguration &c) {
                                         // Median and IIR are both set on a button, so neither
                                         // kind of filter switches positionFilterEn on by itself.
                                         // The whole-section test turns it on through a slider.
                                         KvWidget *button = c.widgetSet()->addWidget(
                                             WidgetType::SCV_BUTTON, "Button0");
                                         set(button->properties().medianFilter(), true);
                                         set(button->properties().iirFilter(), true);
                                     },
                                     { { "positionFilterEn", "KV_PALPIX_DISABLE" } } }),
    [](const ::testing::TestParamInfo<PresenceCase> &info) { return info.param.name; });
