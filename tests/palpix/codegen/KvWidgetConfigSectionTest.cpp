/*
 * Tests writeWidgetConfig, which turns a KvConfiguration and its KvPointerTables into C
 * designated-initializer text with one block per widget. The first tests compare whole text: empty
 * output for no widgets, a full linear-slider block whose pointer members come from marker strings
 * put into the tables, and the 48-line layout repeated per widget in set order. The parameterised
 * suite builds one widget per case on a fixture whose SetUp turns the raw-count filters off, and
 * neutral turns the widget's own switches off. It then parses the output into a member-to-value
 * map and checks only the members each case names, so packed values carry just the bits that case
 * turns on.
 */
#include "palpix/codegen/KvWidgetConfigSection.h"
#include "common/KvTestUtil.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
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

using kvtest::addWidget;

// Member name -> value text of every one-line member, nested ones included.
QMap<QString, QString> widgetConfigSectionMembersOf(const QString &text)
{
    static const QRegularExpression member(QStringLiteral("^ +\\.(\\w+) = (.*),$"));
    // Nested members such as maxK land in the same flat map under their own names, and a name seen
    // twice keeps the last value, so this suits output from a single widget.
    QMap<QString, QString> members;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Lines are tested one by one, so "^" and "$" bound a single line without needing the
        // multiline option.
        const QRegularExpressionMatch m = member.match(line);
        if (m.hasMatch())
            members.insert(m.captured(1), m.captured(2));
    }
    // A member missing from the text is simply absent, and QMap::value then yields an empty
    // QString, which fails any expected value.
    return members;
}

} // namespace

TEST(KvWidgetConfigSection, NoWidgetsGiveAnEmptySection)
{
    // With no widget added the writer has nothing to loop over.
    KvConfiguration configuration(2, 0);
    const KvPointerTables tables(configuration);
    // The expected result is a null QString, so not even a trailing newline may be written when
    // the widget set is empty.
    EXPECT_EQ(writeWidgetConfig(configuration, tables), QString());
}

// Every pointer comes from its own map of the tables (filled here with
// texts that name the map), every setting from its own property.
TEST(KvWidgetConfigSection, WholeBlockOfALinearSlider)
{
    KvConfiguration configuration(2, 0);
    // The slider gets 4 sensors and no rows, which the block shows as numSns 4, numCols 4 and
    // numRows 0.
    KvWidget *slider = addWidget(configuration, WidgetType::LINEAR_SLIDER, "Slider0", 4);
    // These global settings feed iirCoeff, centroidConfig and rawFilterConfig. regularIirRcN 100
    // reaches iirCoeff while proxIirRcN 90 does not, because a slider is a regular widget.
    KvGeneralProperties *general = configuration.generalProperties();
    set(general->regularIirRcN(), 100u);
    set(general->proxIirRcN(), 90u);
    set(general->regularRcIirFilterEn(), true);
    set(general->regularIirBlType(), KvEnum::IirBaselineFilter::STANDARD);
    set(general->regularRcMedianFilterEn(), false);
    set(general->regularRcAverageFilterEn(), false);
    set(general->numCentroids(), 2u);
    set(general->sliderMultiplier(), KvEnum::CentroidMultiplier::SNS_NUM);

    // The widget's own settings feed resolution, the ballistic, adaptive IIR and edge sub-blocks,
    // and posFilterConfig. maxPosY 250 is set but the expected yResolution is 0, so a linear
    // slider drops the Y range.
    const KvWidgetProperties &p = slider->properties();
    set(p.maxPosX(), 200u);
    set(p.maxPosY(), 250u);
    set(p.diplexing(), false);
    set(p.ballisticMult(), true);
    set(p.medianFilter(), true);
    set(p.iirFilter(), true);
    set(p.iirFilterCoeff(), 64u);
    set(p.aiirFilter(), false);
    set(p.avgFilter(), false);
    set(p.jitterFilter(), false);
    set(p.accelCoeff(), 11u);
    set(p.speedCoeff(), 12u);
    set(p.divisor(), 13u);
    set(p.speedThX(), 14u);
    set(p.speedThY(), 15u);
    set(p.aiirMaxK(), 50u);
    set(p.aiirMinK(), 2u);
    set(p.aiirNoMovTh(), 4u);
    set(p.aiirLittleMovTh(), 8u);
    set(p.aiirLargeMovTh(), 16u);
    set(p.aiirDivVal(), 32u);
    set(p.edgePenultimateTh(), 110u);
    set(p.edgeVirtualSensorTh(), 120u);
    set(p.crossCouplingPosTh(), 6u);

    // The tables are built from a second configuration with no widgets, so each pointer for
    // Slider0 can come only from the marker texts inserted below, keyed by the widget's name.
    const KvConfiguration other(2, 0);
    // Not const, unlike the other tests, because the pointer maps are filled by hand after
    // construction.
    KvPointerTables tables(other);
    const QString name = QStringLiteral("Slider0");
    tables.widgetContextPointers.insert(name, QStringLiteral("WD_CONTEXT"));
    tables.sensorContextPointers.insert(name, QStringLiteral("SNS_CONTEXT"));
    tables.electrodeConfigPointers.insert(name, QStringLiteral("ELTD_CONFIG"));
    tables.noiseEnvelopePointers.insert(name, QStringLiteral("NOISE_ENVELOPE"));
    tables.rawFilterHistoryPointers.insert(name, QStringLiteral("RAW_HISTORY"));
    tables.iirHistoryLowPointers.insert(name, QStringLiteral("IIR_LOW"));
    tables.debouncePointers.insert(name, QStringLiteral("DEBOUNCE"));
    tables.diplexTablePointers.insert(name, QStringLiteral("DIPLEX"));
    tables.touchFilterHistoryPointers.insert(name, QStringLiteral("TOUCH_HISTORY"));
    tables.mcvTouchHistoryPointers.insert(name, QStringLiteral("MCV_HISTORY"));
    tables.mcvTouchBufferPointers.insert(name, QStringLiteral("MCV_BUFFER"));
    tables.scvTouchBufferPointers.insert(name, QStringLiteral("SCV_BUFFER"));
    tables.gestureConfigPointers.insert(name, QStringLiteral("GESTURE_CONFIG"));
    tables.gestureContextPointers.insert(name, QStringLiteral("GESTURE_CONTEXT"));
    tables.ballisticContextPointers.insert(name, QStringLiteral("BALLISTIC_CONTEXT"));

    // centroidConfig: 2 positions + 8 ballistic + 256 (multiplier SNS_NUM).
    // posFilterConfig: median and IIR flags 3, history 3 << 8, 64 << 16.
    // rawFilterConfig: history 1 + IIR 128 + standard type 256.
    const QString expected =
        QString::fromLatin1("    { /* Slider0 */\n"
                            "        .ptrWdContext = WD_CONTEXT,\n"
                            "        .ptrSnsContext = SNS_CONTEXT,\n"
                            "        .ptrEltdConfig = ELTD_CONFIG,\n"
                            "        .ptrNoiseEnvelope = NOISE_ENVELOPE,\n"
                            "        .ptrRawFilterHistory = RAW_HISTORY,\n"
                            "        .ptrRawFilterHistoryLow = IIR_LOW,\n"
                            "        .iirCoeff = 100u,\n"
                            "        .ptrDebounceArr = DEBOUNCE,\n"
                            "        .ptrDiplexTable = DIPLEX,\n"
                            "        .centroidConfig = 266u,\n"
                            "        .xResolution = 200u,\n"
                            "        .yResolution = 0u,\n"
                            "        .numSns = 4u,\n"
                            "        .numCols = 4u,\n"
                            "        .numRows = 0u,\n"
                            "        .ptrPosFilterHistory = TOUCH_HISTORY,\n"
                            "        .ptrMcvTouchHistory = MCV_HISTORY,\n"
                            "        .ptrMcvTouchBuffer = MCV_BUFFER,\n"
                            "        .ptrScvTouchBuffer = SCV_BUFFER,\n"
                            "        .ptrGestureConfig = GESTURE_CONFIG,\n"
                            "        .ptrGestureContext = GESTURE_CONTEXT,\n"
                            "        .ballisticConfig = {\n"
                            "            .accelCoeff = 11u,\n"
                            "            .speedCoeff = 12u,\n"
                            "            .divisorValue = 13u,\n"
                            "            .speedThresholdX = 14u,\n"
                            "            .speedThresholdY = 15u,\n"
                            "        },\n"
                            "        .ptrBallisticContext = BALLISTIC_CONTEXT,\n"
                            "        .aiirConfig = {\n"
                            "            .maxK = 50u,\n"
                            "            .minK = 2u,\n"
                            "            .noMovTh = 4u,\n"
                            "            .littleMovTh = 8u,\n"
                            "            .largeMovTh = 16u,\n"
                            "            .divVal = 32u,\n"
                            "        },\n"
                            "        .advConfig = {\n"
                            "            .penultimateTh = 110u,\n"
                            "            .virtualSnsTh = 120u,\n"
                            "            .crossCouplingTh = 6u,\n"
                            "        },\n"
                            "        .posFilterConfig = 4195075u,\n"
                            "        .rawFilterConfig = 385u,\n"
                            "        .senseMethod = KV_PALPIX_SENSE_METHOD_SCV_E,\n"
                            "        .wdType = KV_PALPIX_WD_LINEAR_SLIDER_E,\n"
                            "    },\n");
    // The three decompositions above add up as 2 + 8 + 256 = 266, 3 + 768 + 4194304 = 4195075 and
    // 1 + 128 + 256 = 385, matching the packed numbers in the expected text.
    EXPECT_EQ(writeWidgetConfig(configuration, tables), expected);
}

TEST(KvWidgetConfigSection, OneWholeBlockPerWidgetInSetOrder)
{
    // Three widget kinds of different sense methods and shapes are added to show that the block
    // length does not depend on type.
    KvConfiguration configuration(2, 0);
    addWidget(configuration, WidgetType::MCV_TOUCHPAD, "Pad", 2, 2);
    addWidget(configuration, WidgetType::SCV_BUTTON, "Button0", 1);
    addWidget(configuration, WidgetType::PROXIMITY, "Prox", 1);
    const KvPointerTables tables(configuration);

    const QStringList lines = writeWidgetConfig(configuration, tables).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3 * 48 + 1);
    EXPECT_EQ(lines.at(0), QStringLiteral("    { /* Pad */"));
    // Block headers sit at 0, 48 and 96, so blocks follow the order the widgets were added.
    EXPECT_EQ(lines.at(48), QStringLiteral("    { /* Button0 */"));
    EXPECT_EQ(lines.at(96), QStringLiteral("    { /* Prox */"));
    // 96 + 47 = 143 is the closing line of the third block, just before the empty last piece.
    EXPECT_EQ(lines.at(143), QStringLiteral("    },"));
    EXPECT_EQ(lines.last(), QString());
}

namespace {

// One parameterised case: a name, a setup that adds and tunes the widget, and the member/value
// pairs to check. Members left out of the list are not compared.
struct PackedCase
{
    // Also becomes the test-name suffix through the generator at the end of the suite, so it must
    // be a valid identifier and unique among the cases.
    const char *name;
    std::function<void(KvConfiguration &)> setup;
    std::vector<std::pair<const char *, const char *>> expected;
};

// gtest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PackedCase &c, std::ostream *os) { *os << c.name; }

class KvWidgetConfigPackedTest : public ::testing::TestWithParam<PackedCase>
{
protected:
    // Every switch that feeds a packed value off, so each case states what
    // it turns on.
    void SetUp() override
    {
        // Both regular and proximity filter switches are cleared, so a case for either widget kind
        // starts from zero raw-filter bits.
        KvGeneralProperties *general = configuration.generalProperties();
        for (auto *sw : { general->regularRcIirFilterEn(), general->regularRcMedianFilterEn(),
                          general->regularRcAverageFilterEn(), general->proxRcIirFilterEn(),
                          general->proxRcMedianFilterEn(), general->proxRcAverageFilterEn() })
            set(sw, false);
        set(general->regularIirRcN(), 100u);
        set(general->proxIirRcN(), 90u);
        set(general->numCentroids(), 1u);
        set(general->sliderMultiplier(), KvEnum::CentroidMultiplier::SNS_NUM_MINUS_1);
        set(general->touchpadMultiplier(), KvEnum::CentroidMultiplier::SNS_NUM_MINUS_1);
        set(configuration.mcvProperties()->mcvMaxFingers(), 1u);
    }

    // gtest creates a new fixture for every case, so the setup of one case never leaks into
    // another.
    KvConfiguration configuration { 2, 0 };
};

// The widget's own settings, with the position range 150 x 250.
KvWidgetProperties &neutral(KvWidget *widget)
{
    // Every position filter, ballistic, diplexing, edge and two-finger switch is turned off and
    // the 3x3 centroid type is chosen, so a case's expected packed value holds only what it
    // switches on.
    KvWidgetProperties &p = widget->properties();
    for (auto *sw :
         { p.medianFilter(), p.iirFilter(), p.aiirFilter(), p.avgFilter(), p.jitterFilter(),
           p.ballisticMult(), p.diplexing(), p.edgeCorrection(), p.twoFingerDetection() })
        set(sw, false);
    set(p.centroidType(), KvEnum::CentroidType::SCV3X3);
    set(p.maxPosX(), 150u);
    set(p.maxPosY(), 250u);
    return p;
}

KvWidgetProperties &widgetConfigSectionAdd(KvConfiguration &c, WidgetType type, int columns,
                                           int rows = 0)
{
    // Every case's widget is named "W". The helper returns the widget's properties so the case can
    // adjust them after refreshWidgets.
    KvWidgetProperties &p = neutral(addWidget(c, type, "W", columns, rows));
    c.refreshWidgets();
    return p;
}

} // namespace

TEST_P(KvWidgetConfigPackedTest, PackedValuesAndCounts)
{
    // Setup must run before the tables are built, because the tables are constructed from the
    // configuration's widgets.
    GetParam().setup(configuration);
    const KvPointerTables tables(configuration);
    const QMap<QString, QString> members =
        widgetConfigSectionMembersOf(writeWidgetConfig(configuration, tables));
    // The member name is streamed after a failure, so a mismatch tells which member was wrong.
    for (const auto &e : GetParam().expected)
        EXPECT_EQ(members.value(QString::fromLatin1(e.first)), QString::fromLatin1(e.second))
            << e.first;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KvWidgetConfigPackedTest,
    ::testing::Values(
        PackedCase { "ScvButtonIgnoresPositionSettings",
                     [](KvConfiguration &c) {
                         // All position filters and the ballistic multiplier are switched on, yet
                         // the expected centroidConfig, posFilterConfig and resolutions are 0, so
                         // a button ignores these settings. numSns and numCols both equal its 2
                         // sensors.
                         KvWidgetProperties &p =
                             widgetConfigSectionAdd(c, WidgetType::SCV_BUTTON, 2);
                         for (auto *sw : { p.medianFilter(), p.iirFilter(), p.aiirFilter(),
                                           p.avgFilter(), p.jitterFilter(), p.ballisticMult() })
                             set(sw, true);
                     },
                     { { "centroidConfig", "0u" },
                       { "posFilterConfig", "0u" },
                       { "xResolution", "0u" },
                       { "yResolution", "0u" },
                       { "numSns", "2u" },
                       { "numCols", "2u" },
                       { "numRows", "0u" },
                       { "rawFilterConfig", "0u" },
                       { "iirCoeff", "100u" },
                       { "senseMethod", "KV_PALPIX_SENSE_METHOD_SCV_E" },
                       { "wdType", "KV_PALPIX_WD_BUTTON_E" } } },
        PackedCase { "DiplexedSliderWithMultiplierOne",
                     [](KvConfiguration &c) {
                         set(c.generalProperties()->sliderMultiplier(),
                             KvEnum::CentroidMultiplier::SNS_NUM);
                         // With numCentroids 1 and the slider multiplier switched to SNS_NUM, the
                         // expected 261 is 1 + 256 plus the 4 that differs once diplexing is
                         // turned on.
                         KvWidgetProperties &p =
                             widgetConfigSectionAdd(c, WidgetType::LINEAR_SLIDER, 5);
                         set(p.diplexing(), true);
                     },
                     { { "centroidConfig", "261u" },
                       { "xResolution", "150u" },
                       { "yResolution", "0u" },
                       { "numSns", "5u" },
                       { "numCols", "5u" },
                       { "numRows", "0u" },
                       { "wdType", "KV_PALPIX_WD_LINEAR_SLIDER_E" } } },
        PackedCase { "SliderIirAndJitterFilters",
                     [](KvConfiguration &c) {
                         // The coefficient 128 shifted by 16 is 8388608, leaving 530 of the
                         // expected 8389138 for the IIR and jitter flags and their history.
                         KvWidgetProperties &p =
                             widgetConfigSectionAdd(c, WidgetType::LINEAR_SLIDER, 5);
                         set(p.iirFilter(), true);
                         set(p.iirFilterCoeff(), 128u);
                         set(p.jitterFilter(), true);
                     },
                     { { "posFilterConfig", "8389138u" }, { "centroidConfig", "1u" } } },
        PackedCase { "ScvTouchpad5x5",
                     [](KvConfiguration &c) {
                         // For an SCV touchpad numSns is columns plus rows, 3 + 4 = 7, while
                         // numCols and numRows keep the two counts apart.
                         KvWidgetProperties &p =
                             widgetConfigSectionAdd(c, WidgetType::SCV_TOUCHPAD, 3, 4);
                         set(p.centroidType(), KvEnum::CentroidType::SCV5X5);
                         set(p.twoFingerDetection(), true);
                         set(p.edgeCorrection(), true);
                         set(p.ballisticMult(), true);
                     },
                     { { "centroidConfig", "458u" },
                       { "xResolution", "150u" },
                       { "yResolution", "250u" },
                       { "numSns", "7u" },
                       { "numCols", "3u" },
                       { "numRows", "4u" },
                       { "wdType", "KV_PALPIX_WD_TOUCHPAD_E" } } },
        PackedCase { "ScvTouchpad3x3TakesTheTouchpadMultiplier",
                     [](KvConfiguration &c) {
                         // Same switches as the 5x5 case but with the 3x3 centroid type from
                         // neutral and the touchpad multiplier still SNS_NUM_MINUS_1 from SetUp,
                         // which gives 161 instead of 458.
                         KvWidgetProperties &p =
                             widgetConfigSectionAdd(c, WidgetType::SCV_TOUCHPAD, 3, 4);
                         set(p.twoFingerDetection(), true);
                         set(p.edgeCorrection(), true);
                     },
                     { { "centroidConfig", "161u" } } },
        PackedCase {
            "RadialSliderAlwaysHasBit8",
            [](KvConfiguration &c) { widgetConfigSectionAdd(c, WidgetType::RADIAL_SLIDER, 5); },
            { { "centroidConfig", "257u" },
              { "yResolution", "0u" },
              { "wdType", "KV_PALPIX_WD_RADIAL_SLIDER_E" } } },
        PackedCase { "RegularRawCountFilters",
                     [](KvConfiguration &c) {
                         // The proximity IIR switch is turned on although the widget is a button,
                         // so the expected 5141 and the iirCoeff of 100 from regularIirRcN show
                         // that only the regular raw-count settings apply.
                         KvGeneralProperties *g = c.generalProperties();
                         set(g->regularRcMedianFilterEn(), true);
                         set(g->regularRcAverageFilterEn(), true);
                         set(g->regularRcAverageSampleSize(), KvEnum::AverageSampleSize::SAMPLE_4);
                         set(g->proxRcIirFilterEn(), true);
                         widgetConfigSectionAdd(c, WidgetType::SCV_BUTTON, 1);
                     },
                     { { "rawFilterConfig", "5141u" }, { "iirCoeff", "100u" } } },
        PackedCase { "ProximityRawCountFilters",
                     [](KvConfiguration &c) {
                         // The regular median switch is turned on as a decoy. The expected value
                         // holds only the proximity filters, and iirCoeff takes proxIirRcN 90.
                         KvGeneralProperties *g = c.generalProperties();
                         set(g->proxRcIirFilterEn(), true);
                         set(g->proxIirBlType(), KvEnum::IirBaselineFilter::PERFORMANCE);
                         set(g->proxRcAverageFilterEn(), true);
                         set(g->proxRcAverageSampleSize(), KvEnum::AverageSampleSize::SAMPLE_2);
                         set(g->regularRcMedianFilterEn(), true);
                         // One sensor gives numSns 1 and numCols 1.
                         widgetConfigSectionAdd(c, WidgetType::PROXIMITY, 1);
                     },
                     // History 1 + 3, IIR 128 + performance 512, average 1024
                     // + two samples 2048.
                     { { "rawFilterConfig", "3716u" },
                       { "iirCoeff", "90u" },
                       { "numSns", "1u" },
                       { "numCols", "1u" },
                       { "wdType", "KV_PALPIX_WD_PROXIMITY_E" } } },
        PackedCase { "McvTouchpad",
                     [](KvConfiguration &c) {
                         set(c.mcvProperties()->mcvMaxFingers(), 2u);
                         set(c.generalProperties()->touchpadMultiplier(),
                             KvEnum::CentroidMultiplier::SNS_NUM);
                         // SetUp leaves numCentroids at 1, yet centroidConfig is 266 = 2 + 8 +
                         // 256, the same split as the whole-block slider. The count 2 therefore
                         // comes from mcvMaxFingers, 8 from the ballistic multiplier and 256 from
                         // the touchpad multiplier SNS_NUM. For an MCV touchpad numSns is the
                         // product, 3 * 2 = 6.
                         KvWidgetProperties &p =
                             widgetConfigSectionAdd(c, WidgetType::MCV_TOUCHPAD, 3, 2);
                         set(p.ballisticMult(), true);
                     },
                     { { "centroidConfig", "266u" },
                       { "xResolution", "150u" },
                       { "yResolution", "250u" },
                       { "numSns", "6u" },
                       { "numCols", "3u" },
                       { "numRows", "2u" },
                       { "senseMethod", "KV_PALPIX_SENSE_METHOD_MCV_E" },
                       { "wdType", "KV_PALPIX_WD_TOUCHPAD_E" } } },
        PackedCase {
            "McvButtonHasColumnsAndRows",
            [](KvConfiguration &c) { widgetConfigSectionAdd(c, WidgetType::MCV_BUTTON, 3, 1); },
            { { "centroidConfig", "0u" },
              { "numSns", "3u" },
              { "numCols", "3u" },
              { "numRows", "1u" },
              { "senseMethod", "KV_PALPIX_SENSE_METHOD_MCV_E" },
              { "wdType", "KV_PALPIX_WD_BUTTON_E" } } },
        PackedCase { "ScvMatrixButtons",
                     [](KvConfiguration &c) {
                         // An SCV matrix gets numSns 2 + 3 = 5 and keeps zero centroid and
                         // resolution values, like a button.
                         widgetConfigSectionAdd(c, WidgetType::SCV_MATRIX_BUTTONS, 2, 3);
                     },
                     { { "centroidConfig", "0u" },
                       { "xResolution", "0u" },
                       { "yResolution", "0u" },
                       { "numSns", "5u" },
                       { "numCols", "2u" },
                       { "numRows", "3u" },
                       { "wdType", "KV_PALPIX_WD_MATRIX_BUTTON_E" } } },
        PackedCase { "McvMatrixButtons",
                     [](KvConfiguration &c) {
                         // The MCV matrix of the same size gets numSns 2 * 3 = 6, since MCV
                         // sensors are counted as intersections.
                         widgetConfigSectionAdd(c, WidgetType::MCV_MATRIX_BUTTONS, 2, 3);
                     },
                     { { "numSns", "6u" },
                       { "numCols", "2u" },
                       { "numRows", "3u" },
                       { "senseMethod", "KV_PALPIX_SENSE_METHOD_MCV_E" },
                       { "wdType", "KV_PALPIX_WD_MATRIX_BUTTON_E" } } }),
    [](const ::testing::TestParamInfo<PackedCase> &info) { return info.param.name; });
