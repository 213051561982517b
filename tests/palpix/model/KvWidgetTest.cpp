/*
 * Tests KvWidget on its own and inside a configuration. It checks the electrodes and sensors each
 * widget type starts with, the static type helpers, the per-type predicates, the widget and
 * electrode naming rules, sensing-mode conversion and the count setters. Small helpers flatten a
 * widget's electrodes or sensors into one string, so a single EXPECT compares a whole layout. The
 * code-value tests add widgets through a configuration's set. These tests then compare the numbers
 * computed from widget, general and MCV properties, such as the centroid, position-filter and
 * raw-filter values, the history sizes, the debounce counts and the resolutions.
 */
#include "palpix/model/KvWidget.h"
#include "common/KvTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/properties/KvGeneralProperties.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::palpix;
using WidgetType = KvEnum::WidgetType;
using ElectrodeKind = KvEnum::ElectrodeKind;
using ElectrodeType = KvEnum::ElectrodeType;

namespace {

// Each electrode becomes "name:type:kind". The type is spelled through the enum table and the kind
// is printed as a number, so 0, 1 and 2 appear in the expected strings.
QString layoutOf(const KvWidget &w)
{
    QStringList parts;
    for (const KvElectrode *e : w.electrodes().objects()) {
        parts.append(QStringLiteral("%1:%2:%3")
                         .arg(e->name())
                         .arg(KvEnum::electrodeTypeTable().variant(e->type()).toString())
                         .arg(int(e->kind())));
    }
    return parts.join(QLatin1Char(' '));
}

// Sensor names are joined in list order, so the strings also pin the sensor order.
QString widgetSensorsOf(const KvWidget &w)
{
    QStringList names;
    for (const KvSensor *s : w.sensors().objects())
        names.append(s->name());
    return names.join(QLatin1Char(' '));
}

// Returns what() of a thrown std::runtime_error, or a marker string when nothing is thrown. Other
// exception types pass straight through and fail the test.
template<typename F>
QString thrownBy(F f)
{
    try {
        f();
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<nothing thrown>");
}

// A type value that every type switch below rejects with "Unhandled widget type".
const KvEnum::WidgetType badType = static_cast<WidgetType>(9);

} // namespace

// The electrodes and sensors of a new widget of every type.
TEST(KvWidgetLayout, DefaultElectrodesAndSensorsPerType)
{
    // columns and rows are the widget's counts. A button reports 1 column and 0 rows for SCV, and
    // 1 and 1 for MCV.
    struct Case
    {
        WidgetType type;
        const char *electrodes;
        const char *sensors;
        unsigned int columns;
        unsigned int rows;
    };
    const Case cases[] = {
        { WidgetType::SCV_BUTTON, "Sns0:SELF:0", "Sns0", 1, 0 },
        { WidgetType::MCV_BUTTON, "Rx0:MUT_RX:1 Tx:MUT_TX:2", "Rx0", 1, 1 },
        { WidgetType::LINEAR_SLIDER, "Sns0:SELF:0 Sns1:SELF:0 Sns2:SELF:0 Sns3:SELF:0 Sns4:SELF:0",
          "Sns0 Sns1 Sns2 Sns3 Sns4", 5, 0 },
        { WidgetType::RADIAL_SLIDER, "Sns0:SELF:0 Sns1:SELF:0 Sns2:SELF:0 Sns3:SELF:0 Sns4:SELF:0",
          "Sns0 Sns1 Sns2 Sns3 Sns4", 5, 0 },
        { WidgetType::SCV_MATRIX_BUTTONS, "Col0:SELF:1 Col1:SELF:1 Row0:SELF:2 Row1:SELF:2",
          "Col0 Col1 Row0 Row1", 2, 2 },
        { WidgetType::MCV_MATRIX_BUTTONS, "Rx0:MUT_RX:1 Rx1:MUT_RX:1 Tx0:MUT_TX:2 Tx1:MUT_TX:2",
          "Rx0_Tx0 Rx0_Tx1 Rx1_Tx0 Rx1_Tx1", 2, 2 },
        { WidgetType::SCV_TOUCHPAD,
          "Col0:SELF:1 Col1:SELF:1 Col2:SELF:1 Col3:SELF:1 Col4:SELF:1 Col5:SELF:1 "
          "Row0:SELF:2 Row1:SELF:2 Row2:SELF:2 Row3:SELF:2 Row4:SELF:2 Row5:SELF:2",
          "Col0 Col1 Col2 Col3 Col4 Col5 Row0 Row1 Row2 Row3 Row4 Row5", 6, 6 },
        { WidgetType::PROXIMITY, "Sns0:SELF:0", "Sns0", 1, 0 },
    };
    for (const Case &c : cases) {
        // Built without a set or a configuration, so the defaults come from the type alone.
        KvWidget w(c.type);
        EXPECT_EQ(layoutOf(w), QString::fromLatin1(c.electrodes)) << int(c.type);
        EXPECT_EQ(widgetSensorsOf(w), QString::fromLatin1(c.sensors)) << int(c.type);
        EXPECT_EQ(w.columnCount(), c.columns) << int(c.type);
        EXPECT_EQ(w.rowCount(), c.rows) << int(c.type);
        for (const KvElectrode *e : w.electrodes().objects()) {
            // Electrodes are children of the widget's electrode list, and widget() leads back to
            // the owning widget.
            EXPECT_EQ(e->parent(), &w.electrodes());
            EXPECT_EQ(e->widget(), &w);
        }
        // Sensors have no QObject parent.
        for (const KvSensor *s : w.sensors().objects())
            EXPECT_EQ(s->parent(), nullptr);
    }

    // The MCV touchpad: 36 crossings in column-major order.
    KvWidget pad(WidgetType::MCV_TOUCHPAD);
    // The MCV touchpad is checked apart from the table because its 36 sensor names would make one
    // long string.
    EXPECT_EQ(pad.columnCount(), 6u);
    EXPECT_EQ(pad.rowCount(), 6u);
    ASSERT_EQ(pad.sensors().count(), 36);
    // Index is Rx times 6 plus Tx: index 5 is Rx0_Tx5, index 6 wraps to Rx1_Tx0 and index 35 is
    // Rx5_Tx5.
    EXPECT_EQ(pad.sensors().at(0)->name(), QStringLiteral("Rx0_Tx0"));
    EXPECT_EQ(pad.sensors().at(5)->name(), QStringLiteral("Rx0_Tx5"));
    EXPECT_EQ(pad.sensors().at(6)->name(), QStringLiteral("Rx1_Tx0"));
    EXPECT_EQ(pad.sensors().at(35)->name(), QStringLiteral("Rx5_Tx5"));
    // sensorAt(2, 3) picks Rx2_Tx3, index 2 * 6 + 3 = 15 in the list.
    EXPECT_EQ(pad.sensors().sensorAt(2, 3)->name(), QStringLiteral("Rx2_Tx3"));
}

TEST(KvWidgetLayout, TypeHelpers)
{
    // A touchpad's electrodes are rows and columns, so it has none of the plain Sensor kind.
    EXPECT_EQ(KvWidget::defaultElectrodeCount(WidgetType::MCV_TOUCHPAD, ElectrodeKind::Row), 6);
    EXPECT_EQ(KvWidget::defaultElectrodeCount(WidgetType::MCV_TOUCHPAD, ElectrodeKind::Sensor), 0);
    EXPECT_EQ(KvWidget::defaultElectrodeCount(WidgetType::RADIAL_SLIDER, ElectrodeKind::Sensor), 5);
    // The MCV button's single row is its Tx line.
    EXPECT_EQ(KvWidget::defaultElectrodeCount(WidgetType::MCV_BUTTON, ElectrodeKind::Row), 1);

    struct Minimum
    {
        WidgetType type;
        int least;
    };
    // Each pair checks only the boundary: the least count passes and one less fails.
    for (const Minimum &m : { Minimum { WidgetType::SCV_BUTTON, 1 },
                              { WidgetType::MCV_BUTTON, 1 },
                              { WidgetType::PROXIMITY, 1 },
                              { WidgetType::SCV_MATRIX_BUTTONS, 2 },
                              { WidgetType::MCV_MATRIX_BUTTONS, 2 },
                              { WidgetType::LINEAR_SLIDER, 3 },
                              { WidgetType::RADIAL_SLIDER, 3 },
                              { WidgetType::SCV_TOUCHPAD, 3 },
                              { WidgetType::MCV_TOUCHPAD, 3 } }) {
        EXPECT_FALSE(KvWidget::isValidElectrodeCount(m.type, m.least - 1)) << int(m.type);
        EXPECT_TRUE(KvWidget::isValidElectrodeCount(m.type, m.least)) << int(m.type);
    }

    const QString unhandled = QStringLiteral("Unhandled widget type");
    // The helpers and the constructor all throw the same message for a type they do not handle,
    // and so does the negative value.
    EXPECT_EQ(thrownBy([] { KvWidget::sensingModeForType(badType); }), unhandled);
    EXPECT_EQ(thrownBy([] { KvWidget::defaultElectrodeCount(badType, ElectrodeKind::Sensor); }),
              unhandled);
    EXPECT_EQ(thrownBy([] { KvWidget::isValidElectrodeCount(badType, 1); }), unhandled);
    EXPECT_EQ(thrownBy([] { KvWidget w(badType); }), unhandled);
    EXPECT_EQ(thrownBy([] { KvWidget::sensingModeForType(static_cast<WidgetType>(-1)); }),
              unhandled);
}

TEST(KvWidgetLayout, PredicatesPerType)
{
    // Columns: isScv, isSlider, isMatrixButtons, isTouchpad, isMatrixOrTouchpad,
    // reportsPosition, hasPositionOrMatrix, hasColumnsAndRows, canConvertSensingMode.
    struct Case
    {
        WidgetType type;
        const char *flags;
    };
    // The nine characters follow the column order in the comment above. PROXIMITY is SCV but has
    // none of the other traits and cannot change sensing mode.
    const Case cases[] = {
        { WidgetType::SCV_BUTTON, "100000001" },
        { WidgetType::MCV_BUTTON, "000000011" },
        { WidgetType::LINEAR_SLIDER, "110001100" },
        { WidgetType::RADIAL_SLIDER, "110001100" },
        { WidgetType::SCV_MATRIX_BUTTONS, "101010111" },
        { WidgetType::MCV_MATRIX_BUTTONS, "001010111" },
        { WidgetType::SCV_TOUCHPAD, "100111111" },
        { WidgetType::MCV_TOUCHPAD, "000111111" },
        { WidgetType::PROXIMITY, "100000000" },
    };
    for (const Case &c : cases) {
        KvWidget w(c.type);
        // The nine %n markers are filled in order, giving one digit per predicate.
        const QString actual = QString::fromLatin1("%1%2%3%4%5%6%7%8%9")
                                   .arg(int(w.isScv()))
                                   .arg(int(w.isSlider()))
                                   .arg(int(w.isMatrixButtons()))
                                   .arg(int(w.isTouchpad()))
                                   .arg(int(w.isMatrixOrTouchpad()))
                                   .arg(int(w.reportsPosition()))
                                   .arg(int(w.hasPositionOrMatrix()))
                                   .arg(int(w.hasColumnsAndRows()))
                                   .arg(int(w.canConvertSensingMode()));
        EXPECT_EQ(actual, QString::fromLatin1(c.flags)) << int(c.type);
        // Every type is exactly one of SCV and MCV.
        EXPECT_NE(w.isScv(), w.isMcv());
    }

    KvWidget slider(WidgetType::LINEAR_SLIDER);
    // A linear slider counts as "With" only once diplexing is on.
    EXPECT_FALSE(slider.isLinearSliderWith());
    slider.properties().diplexing()->setTypedValue(true);
    EXPECT_TRUE(slider.isLinearSliderWith());

    KvWidget pad(WidgetType::SCV_TOUCHPAD);
    EXPECT_FALSE(pad.isScvTouchpadWith());
    pad.properties().centroidType()->setTypedValue(KvEnum::CentroidType::SCV5X5);
    EXPECT_TRUE(pad.isScvTouchpadWith());

    // Gestures need the master switch and one gesture; filtering alone is none.
    KvWidgetProperties &p = pad.properties();
    // The master switch is off by default. Turning it on alone is enough, so at least one gesture
    // is on by default.
    EXPECT_FALSE(pad.gesturesEnabled());
    p.gestureEnable()->setTypedValue(true);
    EXPECT_TRUE(pad.gesturesEnabled());
    for (common::KvPropertyBool *sw :
         { p.gesture1fSingleClickEnable(), p.gesture1fDoubleClickEnable(),
           p.gesture1fClickDragEnable(), p.gesture2fSingleClickEnable(), p.gesture1fScrollEnable(),
           p.gesture2fScrollEnable(), p.gesture1fEdgeSwipeEnable(), p.gesture1fFlickEnable(),
           p.gesture1fRotateEnable() })
        sw->setTypedValue(false);
    // The loop switched off nine gestures; zoom is the one left on.
    EXPECT_TRUE(pad.gesturesEnabled()); // zoom still on
    p.gesture2fZoomEnable()->setTypedValue(false);
    p.gestureFilteringEnable()->setTypedValue(true);
    // With all ten gestures off, the filtering switch does not make gestures count.
    EXPECT_FALSE(pad.gesturesEnabled());
}

TEST(KvWidgetNames, NamingRulesAndMessages)
{
    const QString length = QStringLiteral("Widget name length should not exceed 256 characters");
    const QString ascii = QStringLiteral("Widget name should contain only ASCII symbols");
    const QString letters = QStringLiteral("Widget name should contain only letters and digits");
    const QString digit = QStringLiteral("Widget name should not start with a digit");
    struct Case
    {
        QString name;
        // The error messages are fixed strings and are compared in full.
        QString message; // empty: accepted
    };
    // An empty name and names starting with an underscore pass. 256 characters is the largest
    // accepted length.
    const Case cases[] = {
        { QString(), QString() },
        { QStringLiteral("_"), QString() },
        { QStringLiteral("_1"), QString() },
        { QStringLiteral("Button0"), QString() },
        { QString(256, QLatin1Char('a')), QString() },
        { QString(257, QLatin1Char('a')), length },
        { QStringLiteral("1a"), digit },
        { QStringLiteral("a-b"), letters },
        { QStringLiteral("a b"), letters },
        { QStringLiteral("caf\u00e9"), ascii },
        // The hyphen comes before the non-ASCII letter and decides.
        { QStringLiteral("a-\u00e9"), letters },
        // What a name must never carry into the generated C.
        { QStringLiteral("x*/ int y; /*"), letters },
        { QStringLiteral("9\u00e9"), digit },
    };
    for (const Case &c : cases) {
        // A rejected name has code -1. An accepted one is not an error.
        const orvo::config_toolkit::KvError result = KvWidget::validateName(c.name);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(result.isError()) << qPrintable(c.name);
        } else {
            EXPECT_EQ(result.code, -1) << qPrintable(c.name);
            EXPECT_EQ(result.message(), c.message) << qPrintable(c.name);
        }
    }

    KvWidget w(WidgetType::SCV_BUTTON);
    // setName returns the validation result.
    EXPECT_FALSE(w.setName(QStringLiteral("Ok_1")).isError());
    // A refused name leaves the previous name in place.
    const auto refused = w.setName(QStringLiteral("2bad"));
    EXPECT_EQ(refused.message(), digit);
    EXPECT_EQ(w.name(), QStringLiteral("Ok_1"));

    // Electrode names follow the same rules, and each message names an electrode.
    EXPECT_EQ(KvElectrode::validateName(QStringLiteral("Sns 0")).message(),
              QStringLiteral("Electrode name should contain only letters and digits"));
    EXPECT_EQ(KvElectrode::validateName(QStringLiteral("0Sns")).message(),
              QStringLiteral("Electrode name should not start with a digit"));
    EXPECT_FALSE(KvElectrode::validateName(QStringLiteral("Rx_12")).isError());
}

TEST(KvWidgetConversion, TwinsKeepNameAndCounts)
{
    KvWidget matrix(WidgetType::SCV_MATRIX_BUTTONS);
    matrix.setName(QStringLiteral("Keys"));
    // The count setters do not touch the sensors, so rebuild follows before converting.
    matrix.setColumnCount(3);
    matrix.setRowCount(4);
    matrix.sensors().rebuild();
    matrix.properties().fingerTh()->setTypedValue(7);

    // Conversion returns a new, unparented widget of the twin type with the same name. The 3
    // columns become 3 Rx lines and the 4 rows become 4 Tx lines, giving 3 * 4 = 12 sensors.
    const std::unique_ptr<KvWidget> mcv = matrix.convertSensingMode(KvEnum::SensingMode::MCV);
    EXPECT_EQ(mcv->type(), WidgetType::MCV_MATRIX_BUTTONS);
    EXPECT_EQ(mcv->parent(), nullptr);
    EXPECT_EQ(mcv->name(), QStringLiteral("Keys"));
    EXPECT_EQ(layoutOf(*mcv),
              QStringLiteral("Rx0:MUT_RX:1 Rx1:MUT_RX:1 Rx2:MUT_RX:1 Tx0:MUT_TX:2 Tx1:MUT_TX:2 "
                             "Tx2:MUT_TX:2 Tx3:MUT_TX:2"));
    EXPECT_EQ(mcv->sensors().count(), 12);
    // The threshold set to 7 above does not show in the twin, which reads 100.
    EXPECT_EQ(mcv->properties().fingerTh()->typedValue(), 100u);
    EXPECT_EQ(matrix.type(), WidgetType::SCV_MATRIX_BUTTONS); // left as it was

    // Buttons carry the column count only: three sensors become three Rx
    // lines over the button's single Tx line, and back.
    KvWidget button(WidgetType::SCV_BUTTON);
    button.setColumnCount(3);
    button.sensors().rebuild();
    // The MCV button keeps one Tx line named "Tx" whatever the Rx count.
    const auto mcvButton = button.convertSensingMode(KvEnum::SensingMode::MCV);
    EXPECT_EQ(layoutOf(*mcvButton),
              QStringLiteral("Rx0:MUT_RX:1 Rx1:MUT_RX:1 Rx2:MUT_RX:1 Tx:MUT_TX:2"));
    EXPECT_EQ(widgetSensorsOf(*mcvButton), QStringLiteral("Rx0 Rx1 Rx2"));
    // sensorAt(2, 0) finds the third Rx sensor. A button's sensors take the Rx name alone.
    EXPECT_EQ(mcvButton->sensors().sensorAt(2, 0)->name(), QStringLiteral("Rx2"));
    // Converting back drops the Tx line and turns the three Rx lines into three Sns electrodes.
    const auto back = mcvButton->convertSensingMode(KvEnum::SensingMode::SCV);
    EXPECT_EQ(layoutOf(*back), QStringLiteral("Sns0:SELF:0 Sns1:SELF:0 Sns2:SELF:0"));

    // The SCV touchpad keeps 6 columns and 6 rows, so it has 6 + 6 = 12 sensors instead of 36
    // crossings.
    const auto pad =
        KvWidget(WidgetType::MCV_TOUCHPAD).convertSensingMode(KvEnum::SensingMode::SCV);
    EXPECT_EQ(pad->type(), WidgetType::SCV_TOUCHPAD);
    EXPECT_EQ(pad->sensors().count(), 12);

    // Converting to the mode the widget already has throws the same error as an unknown mode.
    EXPECT_EQ(thrownBy([&] { mcv->convertSensingMode(KvEnum::SensingMode::MCV); }),
              QStringLiteral("Unhandled widget sensing mode conversion"));
    EXPECT_EQ(thrownBy([&] { matrix.convertSensingMode(static_cast<KvEnum::SensingMode>(2)); }),
              QStringLiteral("Unhandled widget sensing mode conversion"));
    KvWidget slider(WidgetType::LINEAR_SLIDER);
    // Types whose canConvertSensingMode is false throw a message of their own.
    EXPECT_EQ(thrownBy([&] { slider.convertSensingMode(KvEnum::SensingMode::MCV); }),
              QStringLiteral("Widget type doesn't support sensing mode conversion"));
    KvWidget proximity(WidgetType::PROXIMITY);
    EXPECT_EQ(thrownBy([&] { proximity.convertSensingMode(KvEnum::SensingMode::MCV); }),
              QStringLiteral("Widget type doesn't support sensing mode conversion"));
}

TEST(KvWidgetLayout, CountSettersAndRows)
{
    KvWidget slider(WidgetType::LINEAR_SLIDER);
    // A slider has no rows, so setRowCount leaves the row count at 0 and the electrodes at 5.
    slider.setRowCount(4);
    EXPECT_EQ(slider.rowCount(), 0u);
    EXPECT_EQ(slider.electrodes().count(), 5);
    slider.setColumnCount(3);
    // The setters leave the sensors to the caller.
    EXPECT_EQ(slider.sensors().count(), 5);
    // Only rebuild brings the sensors in line with the 3 columns.
    slider.sensors().rebuild();
    EXPECT_EQ(widgetSensorsOf(slider), QStringLiteral("Sns0 Sns1 Sns2"));
}

namespace {

class KvWidgetCodeValues : public ::testing::Test
{
protected:
    // The widget is owned by the configuration's set, so the reference stays valid for the test
    // and the widget counts in the configuration's queries.
    KvWidget &add(WidgetType type) { return *configuration.widgetSet()->addWidget(type); }

    KvConfiguration configuration { 2, 0 };
    // general is declared after configuration, so it reads properties that already exist.
    KvGeneralProperties *general = configuration.generalProperties();
};

} // namespace

TEST_F(KvWidgetCodeValues, CentroidConfiguration)
{
    // Buttons, proximity and MCV matrix buttons give a centroid value of 0.
    EXPECT_EQ(add(WidgetType::SCV_BUTTON).centroidConfig(&configuration), 0u);
    EXPECT_EQ(add(WidgetType::PROXIMITY).centroidConfig(&configuration), 0u);
    EXPECT_EQ(add(WidgetType::MCV_MATRIX_BUTTONS).centroidConfig(&configuration), 0u);

    KvWidget &radial = add(WidgetType::RADIAL_SLIDER);
    // 0x101 is 257. The next slider uses both the centroid count and its own diplexing switch.
    EXPECT_EQ(radial.centroidConfig(&configuration), 0x101u);

    KvWidget &slider = add(WidgetType::LINEAR_SLIDER);
    general->numCentroids()->setTypedValue(2);
    slider.properties().diplexing()->setTypedValue(true);
    general->sliderMultiplier()->setTypedValue(KvEnum::CentroidMultiplier::SNS_NUM_MINUS_1);
    EXPECT_EQ(slider.positionCount(&configuration), 2u);
    // With 2 centroids, diplexing on and the multiplier at SNS_NUM_MINUS_1, the slider has 2
    // positions and the value is 0x06.
    EXPECT_EQ(slider.centroidConfig(&configuration), 0x06u);
    general->numCentroids()->setTypedValue(1);
    general->sliderMultiplier()->setTypedValue(KvEnum::CentroidMultiplier::SNS_NUM);
    // One centroid and the SNS_NUM multiplier give 261, which is 0x105.
    EXPECT_EQ(slider.centroidConfig(&configuration), 261u);

    KvWidget &scvPad = add(WidgetType::SCV_TOUCHPAD);
    KvWidgetProperties &p = scvPad.properties();
    general->touchpadMultiplier()->setTypedValue(KvEnum::CentroidMultiplier::SNS_NUM_MINUS_1);
    // 3x3 centroid, edge correction on by default: 1 + 32 + 128.
    EXPECT_EQ(scvPad.centroidMultiplier(&configuration), 0u);
    EXPECT_EQ(scvPad.centroidConfig(&configuration), 0xa1u);
    p.centroidType()->setTypedValue(KvEnum::CentroidType::SCV5X5);
    p.twoFingerDetection()->setTypedValue(true);
    p.ballisticMult()->setTypedValue(true);
    // After the 5x5 centroid type, two-finger detection and the ballistic switch are set, the
    // multiplier reads 1. The value is 458, which is 0x1CA.
    EXPECT_EQ(scvPad.centroidMultiplier(&configuration), 1u);
    EXPECT_EQ(scvPad.centroidConfig(&configuration), 458u);

    KvWidget &mcvPad = add(WidgetType::MCV_TOUCHPAD);
    // The MCV touchpad takes its position count from the MCV maximum finger count, here 2.
    configuration.mcvProperties()->mcvMaxFingers()->setTypedValue(2);
    general->touchpadMultiplier()->setTypedValue(KvEnum::CentroidMultiplier::SNS_NUM);
    EXPECT_EQ(mcvPad.positionCount(&configuration), 2u);
    EXPECT_EQ(mcvPad.centroidConfig(&configuration), 0x102u);
}

TEST_F(KvWidgetCodeValues, PositionFilterConfiguration)
{
    KvWidget &slider = add(WidgetType::LINEAR_SLIDER);
    KvWidgetProperties &p = slider.properties();
    p.medianFilter()->setTypedValue(true);
    // The median filter alone gives 0x201 and a history of 2.
    EXPECT_EQ(slider.posFilterConfig(), 0x201u);
    EXPECT_EQ(slider.posFilterHistorySize(), 2u);
    p.iirFilter()->setTypedValue(true);
    // Adding IIR gives 0x800303.
    EXPECT_EQ(slider.posFilterConfig(), 0x800303u);
    p.medianFilter()->setTypedValue(false);
    p.jitterFilter()->setTypedValue(true);
    // With IIR and jitter on and median off, the value is 8389138, which is 0x800212. The history
    // stays 2.
    EXPECT_EQ(slider.posFilterConfig(), 8389138u);
    EXPECT_EQ(slider.posFilterHistorySize(), 2u);

    KvWidget &button = add(WidgetType::SCV_BUTTON);
    for (auto *sw : { button.properties().medianFilter(), button.properties().iirFilter(),
                      button.properties().aiirFilter(), button.properties().avgFilter(),
                      button.properties().jitterFilter() })
        sw->setTypedValue(true);
    // Every position filter switch is on, yet the button's value is 0 because it reports no
    // position.
    EXPECT_EQ(button.posFilterConfig(), 0u);
    // The history length does not look at the type; the caller multiplies it
    // by the position count, 0 for a button.
    EXPECT_EQ(button.posFilterHistorySize(), 6u);
    EXPECT_EQ(button.positionCount(&configuration), 0u);
}

TEST_F(KvWidgetCodeValues, RawFilterConfigurationReadsTheWidgetsOwnSwitchSet)
{
    KvWidget &proximity = add(WidgetType::PROXIMITY);
    // Four columns and a rebuild give the proximity widget four sensors.
    proximity.setColumnCount(4);
    proximity.sensors().rebuild();
    KvWidget &button = add(WidgetType::SCV_BUTTON);

    general->proxRcMedianFilterEn()->setTypedValue(true);
    general->proxRcIirFilterEn()->setTypedValue(true);
    general->proxIirBlType()->setTypedValue(KvEnum::IirBaselineFilter::STANDARD);
    general->proxRcAverageFilterEn()->setTypedValue(true);
    general->proxRcAverageSampleSize()->setTypedValue(KvEnum::AverageSampleSize::SAMPLE_4);
    // The proximity widget reads only the proximity switches. With 4 sensors the history is 24,
    // which is 6 per sensor, and the IIR low count is 4.
    EXPECT_EQ(proximity.rawFilterConfig(general), 0x1596u);
    EXPECT_EQ(proximity.rawFilterHistorySize(general), 24u);
    EXPECT_EQ(proximity.iirHistoryLowCount(general), 4u);
    EXPECT_TRUE(proximity.rawFilterEnabled(general));
    // The button reads the regular switches, which are all off so far, so it gives 0 and is not
    // enabled.
    EXPECT_EQ(button.rawFilterConfig(general), 0u);
    EXPECT_FALSE(button.rawFilterEnabled(general));

    general->regularRcMedianFilterEn()->setTypedValue(true);
    general->regularRcAverageFilterEn()->setTypedValue(true);
    general->regularRcAverageSampleSize()->setTypedValue(KvEnum::AverageSampleSize::SAMPLE_4);
    // Regular median plus a 4-sample average gives 5141, which is 0x1415. The low count stays 0
    // because regular IIR is still off.
    EXPECT_EQ(button.rawFilterConfig(general), 5141u);
    EXPECT_EQ(button.iirHistoryLowCount(general), 0u);
    general->regularRcIirFilterEn()->setTypedValue(true);
    general->regularRcAverageSampleSize()->setTypedValue(KvEnum::AverageSampleSize::SAMPLE_2);
    // PERFORMANCE is the default IIR type: 6 + 16 + 128 + 512 + 1024 + 2048.
    EXPECT_EQ(button.rawFilterConfig(general), 3734u);

    // Only the average filter of the proximity set: 3 x 4 sensors.
    general->proxRcMedianFilterEn()->setTypedValue(false);
    // With median and IIR off, the average filter alone sets the history, and the low count drops
    // to 0.
    general->proxRcIirFilterEn()->setTypedValue(false);
    EXPECT_EQ(proximity.rawFilterHistorySize(general), 12u);
    EXPECT_EQ(proximity.iirHistoryLowCount(general), 0u);
    // With four sensors the proximity debounce reads 8, against 2 for the one-sensor default in
    // DebounceAndResolution.
    EXPECT_EQ(proximity.debounceCount(), 8u);
}

TEST_F(KvWidgetCodeValues, DebounceAndResolution)
{
    struct Case
    {
        WidgetType type;
        unsigned int debounce;
        unsigned int x;
        unsigned int y;
    };
    // Defaults: one sensor for buttons and proximity, 4 for the matrices.
    const Case cases[] = {
        { WidgetType::SCV_BUTTON, 1, 0, 0 },         { WidgetType::MCV_BUTTON, 1, 0, 0 },
        { WidgetType::SCV_MATRIX_BUTTONS, 4, 0, 0 }, { WidgetType::MCV_MATRIX_BUTTONS, 4, 0, 0 },
        { WidgetType::LINEAR_SLIDER, 1, 300, 0 },    { WidgetType::RADIAL_SLIDER, 1, 300, 0 },
        { WidgetType::SCV_TOUCHPAD, 1, 300, 300 },   { WidgetType::MCV_TOUCHPAD, 0, 300, 300 },
        { WidgetType::PROXIMITY, 2, 0, 0 },
    };
    // Each widget is added to the same configuration. The values read below depend only on its own
    // type and defaults.
    for (const Case &c : cases) {
        KvWidget &w = add(c.type);
        EXPECT_EQ(w.debounceCount(), c.debounce) << int(c.type);
        EXPECT_EQ(w.xResolution(), c.x) << int(c.type);
        EXPECT_EQ(w.yResolution(), c.y) << int(c.type);
    }
}
