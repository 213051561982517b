/*
 * Tests the text that the macro-section writers produce from a `KvConfiguration` and its
 * `KvPointerTables`. The writers covered are `writeHMacros`, `writeCMacros`, the two
 * `writeDesignMacros` overloads with their no-notice variant, and `writeMemoryOptimizationMacros`.
 * Each test first adds widgets with `addWidget` and flips property switches with `set`, and only
 * then builds the tables, so the tables see the finished configuration. Layout tests compare whole
 * strings built from `def`, while value tests parse the output into a map with `macrosOf` and
 * check single macros. The design-macro tests share a fixture with a shield and two buttons, and
 * the memory-optimization flags are driven by a table of `FeatureCase` setups.
 */
#include "palpix/codegen/KvMacroSections.h"
#include "common/KvTestUtil.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvPinModel.h"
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
using orvo::config_toolkit::KvNotice;
using WidgetType = KvEnum::WidgetType;

namespace {

using kvtest::set;

using kvtest::addWidget;

// An expected macro line: the name after the prefix padded to 40 columns,
// a blank, the value padded on the left to 6 columns.
QString def(const char *name, const char *value)
{
    // `leftJustified` and `rightJustified` pad but do not truncate, so a name longer than 40
    // columns keeps its length. For example, `def("RAW_HISTORY_SIZE", 45u)` pads the name to 40
    // columns and turns "(45u)" into " (45u)".
    return QStringLiteral("#define KV_PALPIX_%1 %2\n")
        .arg(QString::fromLatin1(name).leftJustified(40),
             QString::fromLatin1(value).rightJustified(6));
}

QString def(const char *name, unsigned int value)
{
    // Wraps the number as "(Nu)", so 3 becomes "(3u)". The temporary `QByteArray` from `toLatin1`
    // lives until the end of this full expression, so `constData` stays valid for the inner call.
    return def(name, QStringLiteral("(%1u)").arg(value).toLatin1().constData());
}

// Macro name (without the prefix) -> value text.
QMap<QString, QString> macrosOf(const QString &text)
{
    // Anchored at both ends, so only whole define lines match; comments, blank lines, #if and
    // #error lines are skipped. The value must contain no blank. The padding blanks are absorbed
    // by " +".
    static const QRegularExpression define(QStringLiteral("^#define KV_PALPIX_(\\w+) +(\\S+)$"));
    QMap<QString, QString> macros;
    // Splitting on '\n' leaves a trailing empty string after the last newline; it simply fails to
    // match.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = define.match(line);
        // `QMap::insert` overwrites, so if a name were defined twice the last value would win.
        if (m.hasMatch())
            macros.insert(m.captured(1), m.captured(2));
    }
    return macros;
}

} // namespace

// Widget IDs, then per widget its sensor names, MCV node names and sensor
// element IDs; an MCV widget without columns keeps its comment lines.
TEST(KvMacroSections, HMacrosNameEveryWidgetSensorAndNode)
{
    // Widget IDs follow the order of `addWidget` calls: 0 through 3.
    KvConfiguration configuration(2, 0);
    addWidget(configuration, WidgetType::SCV_BUTTON, "Button0", 2);
    // For an MCV touchpad, node index = column × rows + row. For example, RX2_TX1 is 2 × 2 + 1 =
    // 5. Its element IDs count the 3 RX columns first (0–2), then the 2 TX rows (3–4).
    addWidget(configuration, WidgetType::MCV_TOUCHPAD, "Pad", 3, 2);
    // This SCV touchpad has 2 columns and 1 row, so both sections hold three entries: the columns
    // COL0 and COL1 first, then ROW0.
    addWidget(configuration, WidgetType::SCV_TOUCHPAD, "Tp", 2, 1);
    // With 0 columns the sensor and node sections still print their header, immediately followed
    // by the blank line, and only the single TX row gets an element ID.
    addWidget(configuration, WidgetType::MCV_BUTTON, "Mb", 0, 1);
    const KvPointerTables tables(configuration);

    const QString expected = QStringLiteral("/*Widget names */\n") + def("BUTTON0_WDGT_ID", 0u)
        + def("PAD_WDGT_ID", 1u) + def("TP_WDGT_ID", 2u) + def("MB_WDGT_ID", 3u)
        + QStringLiteral("\n")
        // SCV button: sensors by full name, counted within the widget.
        + QStringLiteral("/* Button0 sensor names */\n") + def("BUTTON0_SNS0_ID", 0u)
        + def("BUTTON0_SNS1_ID", 1u)
        + QStringLiteral("\n")
        // MCV touchpad, 3 columns and 2 rows: nodes column by column.
        + QStringLiteral("/* Pad sensor names */\n") + def("PAD_SNS0_ID", 0u)
        + def("PAD_SNS1_ID", 1u) + def("PAD_SNS2_ID", 2u) + def("PAD_SNS3_ID", 3u)
        + def("PAD_SNS4_ID", 4u) + def("PAD_SNS5_ID", 5u) + QStringLiteral("\n")
        + QStringLiteral("/* Pad node names */\n") + def("PAD_RX0_TX0_ID", 0u)
        + def("PAD_RX0_TX1_ID", 1u) + def("PAD_RX1_TX0_ID", 2u) + def("PAD_RX1_TX1_ID", 3u)
        + def("PAD_RX2_TX0_ID", 4u) + def("PAD_RX2_TX1_ID", 5u) + QStringLiteral("\n")
        + QStringLiteral("/* Pad sensor element IDs */\n") + def("PAD_RX0_ID", 0u)
        + def("PAD_RX1_ID", 1u) + def("PAD_RX2_ID", 2u) + def("PAD_TX0_ID", 3u)
        + def("PAD_TX1_ID", 4u)
        + QStringLiteral("\n")
        // SCV touchpad: sensor names, then its element IDs.
        + QStringLiteral("/* Tp sensor names */\n") + def("TP_COL0_ID", 0u) + def("TP_COL1_ID", 1u)
        + def("TP_ROW0_ID", 2u) + QStringLiteral("\n")
        + QStringLiteral("/* Tp sensor element IDs */\n") + def("TP_SNS0_ID", 0u)
        + def("TP_SNS1_ID", 1u) + def("TP_SNS2_ID", 2u)
        + QStringLiteral("\n")
        // MCV button without columns: no sensors and no nodes.
        + QStringLiteral("/* Mb sensor names */\n\n") + QStringLiteral("/* Mb node names */\n\n")
        + QStringLiteral("/* Mb sensor element IDs */\n") + def("MB_TX0_ID", 0u)
        + QStringLiteral("\n");
    // An exact comparison, so section order, the blank line after each section and the uppercasing
    // of widget names in macro names are all checked.
    EXPECT_EQ(writeHMacros(configuration, tables), expected);
}

// With no widgets only the widget-ID header and its closing blank line remain.
TEST(KvMacroSections, HMacrosWithoutWidgets)
{
    KvConfiguration configuration(2, 0);
    const KvPointerTables tables(configuration);
    EXPECT_EQ(writeHMacros(configuration, tables), QStringLiteral("/*Widget names */\n\n"));
}

// Each count from its own member of the tables (set to distinct numbers
// here), the history sizes per scan channel, the position size from the
// widgets' position read-outs.
TEST(KvMacroSections, CMacrosTakeTheCountsOfTheTables)
{
    // Multi-frequency scan is switched on here, which is why both history sizes in the expected
    // text are three times the per-channel value.
    KvConfiguration configuration(2, 0);
    set(configuration.generalProperties()->numCentroids(), 2u);
    addWidget(configuration, WidgetType::LINEAR_SLIDER, "Slider0", 5);
    addWidget(configuration, WidgetType::SCV_MATRIX_BUTTONS, "Matrix0", 2, 2);
    addWidget(configuration, WidgetType::SCV_BUTTON, "Button0", 1);
    set(configuration.generalProperties()->multiFreqScanEn(), true);

    // The tables are built from a second, empty configuration and then overwritten. Counts can
    // then only come from these fields, not from anything recomputed from `configuration`;
    // `tables` is non-const for that reason.
    const KvConfiguration other(2, 0);
    KvPointerTables tables(other);
    tables.widgetCount = 3;
    tables.sensorCount = 11;
    tables.electrodeCount = 12;
    // PIN_COUNT is the number of these names (4), not their content; likewise SHIELD_PIN_COUNT is
    // 2 from the two shield names.
    tables.sensorPinNames = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                              QStringLiteral("D") };
    tables.shieldPinNames = { QStringLiteral("Shield0"), QStringLiteral("Shield1") };
    tables.debounceSize = 13;
    tables.noiseEnvelopeSize = 14;
    tables.rawHistoryPerChannel = 15;
    tables.iirHistoryLowPerChannel = 16;
    tables.positionFilterHistorySize = 17;
    tables.touchFilterHistoryCount = 18;
    tables.diplexSize = 19;
    tables.scvTouchpadMaxSensors = 20;
    // The bool is written as a count: true gives "(1u)".
    tables.mcvTouchBufferEnabled = true;
    tables.mcvTouchHistoryCount = 21;
    tables.ballisticWidgetCount = 22;
    tables.gestureWidgetCount = 23;

    // Two slider positions and one of the matrix buttons.
    const QString expected = def("WIDGET_COUNT", 3u) + def("SENSOR_COUNT", 11u)
        + def("ELTD_COUNT", 12u) + def("PIN_COUNT", 4u) + def("SHIELD_PIN_COUNT", 2u)
        + def("POSITION_SIZE", 3u) + def("DEBOUNCE_SIZE", 13u) + def("NOISE_ENVELOPE_SIZE", 14u)
        + def("RAW_HISTORY_SIZE", 45u) + def("IIR_HISTORY_LOW_SIZE", 48u)
        + def("POSITION_FILTER_HISTORY_SIZE", 17u) + def("TOUCH_FILTER_HISTORY_SIZE", 18u)
        + def("DIPLEX_SIZE", 19u) + def("SCV_TOUCHPAD_MAX_SENSORS_SIZE", 20u)
        + def("MCV_TOUCH_BUFFER_ENABLE", 1u) + def("MCV_TOUCH_HISTORY_SIZE", 21u)
        + def("BALLISTIC_WIDGET_COUNT", 22u) + def("GESTURE_WIDGET_COUNT", 23u);
    EXPECT_EQ(writeCMacros(configuration, tables), expected);

    // One scan channel without the multi-frequency scan.
    set(configuration.generalProperties()->multiFreqScanEn(), false);
    // Only the two history sizes change with the scan switch, so the map lets the test check just
    // those two.
    const QMap<QString, QString> single = macrosOf(writeCMacros(configuration, tables));
    EXPECT_EQ(single.value("RAW_HISTORY_SIZE"), QStringLiteral("(15u)"));
    EXPECT_EQ(single.value("IIR_HISTORY_LOW_SIZE"), QStringLiteral("(16u)"));
}

// Neither a button nor a proximity widget reports a position, so POSITION_SIZE drops to zero.
TEST(KvMacroSections, CMacrosOfAConfigurationWithoutPositions)
{
    KvConfiguration configuration(2, 0);
    addWidget(configuration, WidgetType::SCV_BUTTON, "Button0", 2);
    addWidget(configuration, WidgetType::PROXIMITY, "Prox0", 1);
    const KvPointerTables tables(configuration);
    const QMap<QString, QString> macros = macrosOf(writeCMacros(configuration, tables));
    // 18 is the number of defines in the full list of the previous test; the count must not depend
    // on the widgets present.
    EXPECT_EQ(macros.size(), 18);
    EXPECT_EQ(macros.value("POSITION_SIZE"), QStringLiteral("(0u)"));
    // No MCV widget is present, and the buffer flag is 0 here.
    EXPECT_EQ(macros.value("MCV_TOUCH_BUFFER_ENABLE"), QStringLiteral("(0u)"));
}

namespace {

// The fixed block every design-macro output ends with, even for a configuration without widgets:
// five clock and supply checks, each followed by a blank line.
const char clockChecks[] =
    "#if !defined(KV_PALPIX_CPU_CLK)\n"
    "#error CPU clock frequency is not set: missing #define KV_PALPIX_CPU_CLK\n"
    "#endif\n"
    "\n"
    "#if !defined(KV_PALPIX_PERI_CLK)\n"
    "#error Peripheral clock core is not set: missing #define KV_PALPIX_PERI_CLK\n"
    "#endif\n"
    "\n"
    "#if !defined(KV_PALPIX_VDDA_MV)\n"
    "#error VDDA voltage is not set: missing #define KV_PALPIX_VDDA_MV\n"
    "#endif\n"
    "\n"
    "#if !defined(KV_PALPIX_PERI_DIV_TYPE)\n"
    "#error Peripheral clock divider type is not set: missing #define KV_PALPIX_PERI_DIV_TYPE\n"
    "#endif\n"
    "\n"
    "#if !defined(KV_PALPIX_PERI_DIV_INDEX)\n"
    "#error Peripheral clock divider index is not set: missing #define KV_PALPIX_PERI_DIV_INDEX\n"
    "#endif\n"
    "\n";

// `QString::arg` replaces every %1, so the one name fills all six places. A capacitor check needs
// port, pin and port number to be defined.
QString capacitorCheck(const char *name)
{
    return QString::fromLatin1(
               "#if !defined(%1_PORT) || !defined(%1_PIN) || !defined(%1_PORT_NUM)\n"
               "#error %1 Capacitor is not assigned: missing #define %1_PORT, #define %1_PIN, "
               "#define %1_PORT_NUM\n"
               "#endif\n"
               "\n")
        .arg(QString::fromLatin1(name));
}

// A sensor or shield pin check needs only port and pin, unlike the capacitor check above.
QString sensorCheck(const char *name)
{
    return QString::fromLatin1("#if !defined(%1_PORT) || !defined(%1_PIN)\n"
                               "#error %1 Sensor is not assigned: missing #define %1_PORT, "
                               "#define %1_PIN\n"
                               "#endif\n"
                               "\n")
        .arg(QString::fromLatin1(name));
}

class KvDesignMacrosTest : public ::testing::Test
{
protected:
    // Sets one shield without a tank, one single-sensor SCV button and a 1×1 MCV button. Together
    // these give the seven pin entries asserted in the first fixture test.
    void SetUp() override
    {
        KvScvProperties *scv = configuration.scvProperties();
        set(scv->scvShieldEn(), true);
        set(scv->scvShieldTankEn(), false);
        set(scv->scvTotalShieldCount(), 1u);
        addWidget(configuration, WidgetType::SCV_BUTTON, "Button0", 1);
        addWidget(configuration, WidgetType::MCV_BUTTON, "Mb", 1, 1);
    }

    // The checks of the pin table: capacitors first, then the shield pin,
    // then the electrodes' own pins.
    QString pinChecks(bool tank = false) const
    {
        // The tank's Csh check goes right after Cmod and before CintA/CintB. The order follows the
        // pin-model entries: capacitors, shield, then electrodes.
        return capacitorCheck("Cmod") + (tank ? capacitorCheck("Csh") : QString())
            + capacitorCheck("CintA") + capacitorCheck("CintB") + sensorCheck("Shield0")
            + sensorCheck("Button0_Sns0") + sensorCheck("Mb_Rx0") + sensorCheck("Mb_Tx");
    }

    // Braces are needed because a default member initializer cannot use parentheses.
    KvConfiguration configuration { 2, 0 };
};

} // namespace

TEST_F(KvDesignMacrosTest, WithoutNoticesStartsWithAnEmptyLine)
{
    // The pin-model order is asserted first, so a change there fails with a short list instead of
    // inside the long string comparison below. `ASSERT` stops the test at that point.
    QStringList rows;
    for (const KvPinEntry &entry : configuration.pinModel()->entries())
        rows.append(QStringLiteral("%1/%2").arg(entry.name()).arg(entry.kind()));
    ASSERT_EQ(rows,
              QStringList({ "Cmod/2", "CintA/2", "CintB/2", "Shield0/1", "Button0_Sns0/0",
                            "Mb_Rx0/0", "Mb_Tx/0" }));

    const KvPointerTables tables(configuration);
    // With no notices the output opens with one empty line, then the pin checks, then the clock
    // checks.
    const QString expected = QStringLiteral("\n") + pinChecks() + QString::fromLatin1(clockChecks);
    // The configuration's checks run and find nothing.
    EXPECT_EQ(writeDesignMacros(configuration, tables), expected);
    // When no check fails, both writers produce the same text.
    EXPECT_EQ(writeDesignMacrosWithoutNotices(configuration, tables), expected);
}

// The shield tank cannot be used together with MCV sensing: the check's
// message stops the firmware build. Only a caller that lets the checks run
// gets it.
TEST_F(KvDesignMacrosTest, FailedChecksBecomeErrorLines)
{
    set(configuration.scvProperties()->scvShieldTankEn(), true);
    // The tank switch is changed first, then `refreshWidgets` runs, and only then are the tables
    // built from the changed configuration.
    configuration.refreshWidgets();
    const KvPointerTables tables(configuration);
    const QString checks =
        QStringLiteral("\n") + pinChecks(true) + QString::fromLatin1(clockChecks);
    // The failed check's #error line comes before the leading empty line. The pin checks now
    // include Csh because the tank is on.
    EXPECT_EQ(writeDesignMacros(configuration, tables),
              QStringLiteral("#error Shield tank electrode cannot be enabled when MCV sensing "
                             "mode is used\n")
                  + checks);
    // The variant without notices gives exactly the checks text, with no #error line.
    EXPECT_EQ(writeDesignMacrosWithoutNotices(configuration, tables), checks);
}

// Every notice becomes one #error line, whatever its type; a message cannot
// leave its line, open a comment that swallows the lines below, or splice
// the next line onto its own.
TEST_F(KvDesignMacrosTest, NoticesBecomeErrorLinesThatStayOnTheirLine)
{
    // The second notice uses a custom type to show the type has no effect. Its message mixes \n,
    // \r\n and a lone \r.
    const std::vector<KvNotice> notices = {
        KvNotice(orvo::config_toolkit::errorNoticeType(), nullptr,
                 QStringLiteral("Widget name Button0 is used twice")),
        KvNotice(orvo::config_toolkit::KvNoticeType(20, QStringLiteral("Warning"),
                                                    QStringLiteral("Warnings")),
                 nullptr, QStringLiteral("first line\nsecond\r\nthird\rfourth")),
        KvNotice(orvo::config_toolkit::errorNoticeType(), nullptr,
                 QStringLiteral("opens /* a comment and closes */ it")),
        KvNotice(orvo::config_toolkit::errorNoticeType(), nullptr,
                 QStringLiteral("ends in a line splice \\")),
    };
    // This overload takes the notices directly and no tables; the pin checks come from the fixture
    // configuration.
    const QString text = writeDesignMacros(notices, configuration);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // More than five parts are asserted so that the index lookups at 0–3 below cannot run past the
    // end.
    ASSERT_GT(lines.size(), 5);
    // Blanks that stand in for line breaks or a dropped splice do not
    // matter; that every message stays on its own #error line does.
    const QStringList errorLines = {
        QStringLiteral("#error Widget name Button0 is used twice"),
        QStringLiteral("#error first line second third fourth"),
        QStringLiteral("#error opens / * a comment and closes * / it"),
        QStringLiteral("#error ends in a line splice"),
    };
    // `simplified` trims and collapses each run of blanks to one, so line breaks replaced by
    // blanks still compare equal. The "/ *" and "* /" forms show comment delimiters split apart.
    for (int i = 0; i < errorLines.size(); ++i)
        EXPECT_EQ(lines.at(i).simplified(), errorLines.at(i));
    // A trailing backslash would make the preprocessor join the next line onto this #error.
    EXPECT_FALSE(lines.at(3).trimmed().endsWith(QLatin1Char('\\')));
    // `section` from index 4 drops the four #error lines. Field 4 is the empty line, so the rest
    // starts with "\n" just like the output without notices.
    EXPECT_EQ(text.section(QLatin1Char('\n'), 4),
              QStringLiteral("\n") + pinChecks() + QString::fromLatin1(clockChecks));
}

// With no widgets there are no pin entries, so not even the capacitor checks appear.
TEST(KvMacroSections, DesignMacrosOfAnEmptyConfigurationHoldOnlyTheClockChecks)
{
    KvConfiguration configuration(2, 0);
    const KvPointerTables tables(configuration);
    EXPECT_EQ(writeDesignMacros(configuration, tables),
              QStringLiteral("\n") + QString::fromLatin1(clockChecks));
}

// The layout: four commented groups in a fixed order, an empty line between
// groups. A configuration with one MCV touchpad and nothing else switched on.
TEST(KvMacroSections, MemoryOptimizationMacrosLayout)
{
    // Many switches are on, yet shield, tank and auto-tuning count for nothing because there is no
    // SCV widget: TUNEVO_DISABLED is 1 despite HWTH. MCV calibration is 1 because an MCV widget
    // exists and its switch is on.
    KvConfiguration configuration(2, 0);
    KvScvProperties *scv = configuration.scvProperties();
    set(scv->scvAutotune(), KvEnum::TuningMode::HWTH);
    set(scv->scvShieldEn(), true);
    set(scv->scvShieldTankEn(), true);
    set(scv->scvIdacAutocalEn(), true);
    set(configuration.mcvProperties()->mcvIdacAutocalEn(), true);
    KvGeneralProperties *general = configuration.generalProperties();
    set(general->multiFreqScanEn(), false);
    set(general->sensorAutoResetEn(), true);
    // Raw-count filters are off for regular widgets, giving RAWCOUNT_FILTER_EN 0.
    for (auto *sw : { general->regularRcIirFilterEn(), general->regularRcMedianFilterEn(),
                      general->regularRcAverageFilterEn() })
        set(sw, false);
    KvWidget *pad = addWidget(configuration, WidgetType::MCV_TOUCHPAD, "Pad", 3, 3);
    const KvWidgetProperties &p = pad->properties();
    // All of the pad's filter, ballistic and gesture switches are off, so the whole Filtering
    // group and GESTURE_EN are 0.
    for (auto *sw : { p.medianFilter(), p.iirFilter(), p.aiirFilter(), p.avgFilter(),
                      p.jitterFilter(), p.ballisticMult(), p.gestureEnable() })
        set(sw, false);
    const KvPointerTables tables(configuration);

    // With no SCV widget the SCV group counts for nothing.
    const QString expected = QStringLiteral("/* Sensing Methods */\n") + def("SCV_EN", 0u)
        + def("MCV_EN", 1u) + def("SCV_CALIBRATION_EN", 0u) + def("MCV_CALIBRATION_EN", 1u)
        + def("TUNEVO_FULL_EN", 0u) + def("TUNEVO_HW_EN", 0u) + def("TUNEVO_DISABLED", 1u)
        + def("SCV_SHIELD_EN", 0u) + def("SCV_SHIELD_CAP_EN", 0u) + QStringLiteral("\n")
        + QStringLiteral("/* Filtering */\n") + def("ADAPTIVE_FILTER_EN", 0u)
        + def("BALLISTIC_MULTIPLIER_EN", 0u) + def("RAWCOUNT_FILTER_EN", 0u)
        + def("POSITION_FILTER_EN", 0u) + def("SCV_POSITION_FILTER_EN", 0u)
        + def("MCV_POSITION_FILTER_EN", 0u) + QStringLiteral("\n")
        + QStringLiteral("/* Widgets */\n") + def("SCV_BUTTON_EN", 0u) + def("SCV_MATRIX_EN", 0u)
        + def("SCV_SLIDER_EN", 0u) + def("SCV_TOUCHPAD_EN", 0u) + def("SCV_PROXIMITY_EN", 0u)
        + def("MCV_BUTTON_EN", 0u) + def("MCV_MATRIX_EN", 0u) + def("MCV_TOUCHPAD_EN", 1u)
        + def("ADVANCED_CENTROID_5X5_EN", 0u) + def("SCV_LINEAR_SLIDER_EN", 0u)
        + def("SCV_RADIAL_SLIDER_EN", 0u) + def("SCV_DIPLEX_SLIDER_EN", 0u) + QStringLiteral("\n")
        + QStringLiteral("/* Features */\n") + def("GESTURE_EN", 0u)
        + def("MULTI_FREQUENCY_SCAN_EN", 0u) + def("SNS_AUTO_RESET_EN", 1u);
    // Only this test checks group headers, order and blank lines; the parameterized cases below
    // check values alone.
    EXPECT_EQ(writeMemoryOptimizationMacros(configuration, tables), expected);
}

namespace {

// `name` becomes the test-name suffix and the printed parameter. `setup` fills a fresh
// configuration. `expected` lists only the macros a case checks, so the others may take any value.
struct FeatureCase
{
    const char *name;
    std::function<void(KvConfiguration &)> setup;
    std::vector<std::pair<const char *, const char *>> expected;
};

// GoogleTest finds this overload through argument-dependent lookup in the same namespace. It uses
// it to print a failing parameter by its name instead of as raw bytes.
void PrintTo(const FeatureCase &c, std::ostream *os) { *os << c.name; }

// An empty fixture; it only fixes the parameter type.
class KvMemoryOptimizationTest : public ::testing::TestWithParam<FeatureCase>
{
};

// A widget with every switch that enables a feature off.
KvWidgetProperties &macroSectionsAdd(KvConfiguration &c, WidgetType type, int columns, int rows = 0)
{
    // Every widget added here gets the same name "W". The macros checked in this suite name no
    // widget.
    KvWidget *widget = addWidget(c, type, "W", columns, rows);
    KvWidgetProperties &p = widget->properties();
    for (auto *sw : { p.medianFilter(), p.iirFilter(), p.aiirFilter(), p.avgFilter(),
                      p.jitterFilter(), p.ballisticMult(), p.diplexing(), p.gestureEnable() })
        set(sw, false);
    set(p.centroidType(), KvEnum::CentroidType::SCV3X3);
    // The reference is returned so a case can turn one switch back on right after adding the
    // widget.
    return p;
}

// An SCV button is added because, as the layout test shows, tuning flags count for nothing without
// an SCV widget.
void tuning(KvConfiguration &c, KvEnum::TuningMode mode)
{
    set(c.scvProperties()->scvAutotune(), mode);
    macroSectionsAdd(c, WidgetType::SCV_BUTTON, 1);
}

// The shield switches likewise need an SCV widget to count. The tank alone, with the shield off,
// leaves both flags at 0.
void shield(KvConfiguration &c, bool on, bool tank)
{
    set(c.scvProperties()->scvShieldEn(), on);
    set(c.scvProperties()->scvShieldTankEn(), tank);
    macroSectionsAdd(c, WidgetType::SCV_BUTTON, 1);
}

// All raw-count filter switches are cleared, then only the average filters are set from the two
// arguments. The caller adds the widget.
void rawFilters(KvConfiguration &c, bool regular, bool proximity)
{
    KvGeneralProperties *g = c.generalProperties();
    for (auto *sw :
         { g->regularRcIirFilterEn(), g->regularRcMedianFilterEn(), g->regularRcAverageFilterEn(),
           g->proxRcIirFilterEn(), g->proxRcMedianFilterEn() })
        set(sw, false);
    set(g->regularRcAverageFilterEn(), regular);
    set(g->proxRcAverageFilterEn(), proximity);
}

} // namespace

// Each case starts from a fresh configuration, and its setup must run before the tables are built.
TEST_P(KvMemoryOptimizationTest, FlagsFollowTheWidgetsAndSwitches)
{
    KvConfiguration configuration(2, 0);
    GetParam().setup(configuration);
    const KvPointerTables tables(configuration);
    const QMap<QString, QString> macros =
        macrosOf(writeMemoryOptimizationMacros(configuration, tables));
    // 30 is the number of defines across the four groups of the layout test (9 + 6 + 12 + 3); it
    // must hold for every case.
    EXPECT_EQ(macros.size(), 30);
    // A missing macro yields an empty string from `value` and fails too. The streamed name shows
    // which macro failed.
    for (const auto &e : GetParam().expected)
        EXPECT_EQ(macros.value(QString::fromLatin1(e.first)), QString::fromLatin1(e.second))
            << e.first;
}

// The last argument names each instantiation after its case. GoogleTest requires these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvMemoryOptimizationTest,
    ::testing::Values(
        FeatureCase { "TunevoOff",
                      [](KvConfiguration &c) { tuning(c, KvEnum::TuningMode::DISABLE); },
                      { { "TUNEVO_FULL_EN", "(0u)" },
                        { "TUNEVO_HW_EN", "(0u)" },
                        { "TUNEVO_DISABLED", "(1u)" } } },
        FeatureCase { "TunevoHardware",
                      [](KvConfiguration &c) { tuning(c, KvEnum::TuningMode::HW); },
                      { { "TUNEVO_FULL_EN", "(0u)" },
                        { "TUNEVO_HW_EN", "(1u)" },
                        { "TUNEVO_DISABLED", "(0u)" } } },
        FeatureCase { "TunevoFull",
                      [](KvConfiguration &c) { tuning(c, KvEnum::TuningMode::HWTH); },
                      { { "TUNEVO_FULL_EN", "(1u)" },
                        { "TUNEVO_HW_EN", "(0u)" },
                        { "TUNEVO_DISABLED", "(0u)" } } },
        FeatureCase { "ShieldWithTank",
                      [](KvConfiguration &c) { shield(c, true, true); },
                      { { "SCV_SHIELD_EN", "(1u)" }, { "SCV_SHIELD_CAP_EN", "(1u)" } } },
        FeatureCase { "ShieldWithoutTank",
                      [](KvConfiguration &c) { shield(c, true, false); },
                      { { "SCV_SHIELD_EN", "(1u)" }, { "SCV_SHIELD_CAP_EN", "(0u)" } } },
        FeatureCase { "TankWithoutShield",
                      [](KvConfiguration &c) { shield(c, false, true); },
                      { { "SCV_SHIELD_EN", "(0u)" }, { "SCV_SHIELD_CAP_EN", "(0u)" } } },
        FeatureCase { "ScvCalibrationNeedsAnScvWidget",
                      [](KvConfiguration &c) {
                          set(c.scvProperties()->scvIdacAutocalEn(), true);
                          set(c.mcvProperties()->mcvIdacAutocalEn(), true);
                          // Both calibration switches are on but there is only an SCV widget, so
                          // just SCV_CALIBRATION_EN is 1.
                          macroSectionsAdd(c, WidgetType::SCV_BUTTON, 1);
                      },
                      { { "SCV_EN", "(1u)" },
                        { "MCV_EN", "(0u)" },
                        { "SCV_CALIBRATION_EN", "(1u)" },
                        { "MCV_CALIBRATION_EN", "(0u)" } } },
        // Adaptive filter and ballistic multiplier count on any widget type;
        // position filters only where a position is reported.
        FeatureCase { "ButtonWithFilterSwitches",
                      [](KvConfiguration &c) {
                          // The median filter is a position filter; a button reports no position,
                          // so POSITION_FILTER_EN stays 0 while the other two switches count.
                          KvWidgetProperties &p = macroSectionsAdd(c, WidgetType::SCV_BUTTON, 1);
                          set(p.aiirFilter(), true);
                          set(p.ballisticMult(), true);
                          set(p.medianFilter(), true);
                      },
                      { { "ADAPTIVE_FILTER_EN", "(1u)" },
                        { "BALLISTIC_MULTIPLIER_EN", "(1u)" },
                        { "POSITION_FILTER_EN", "(0u)" },
                        { "SCV_POSITION_FILTER_EN", "(0u)" } } },
        FeatureCase { "ScvSliderPositionFilter",
                      [](KvConfiguration &c) {
                          set(macroSectionsAdd(c, WidgetType::LINEAR_SLIDER, 5).jitterFilter(),
                              true);
                          // The unfiltered MCV touchpad shows that MCV_POSITION_FILTER_EN stays 0
                          // even with an MCV position widget present.
                          macroSectionsAdd(c, WidgetType::MCV_TOUCHPAD, 3, 3);
                      },
                      { { "POSITION_FILTER_EN", "(1u)" },
                        { "SCV_POSITION_FILTER_EN", "(1u)" },
                        { "MCV_POSITION_FILTER_EN", "(0u)" },
                        { "SCV_SLIDER_EN", "(1u)" },
                        { "SCV_LINEAR_SLIDER_EN", "(1u)" },
                        { "SCV_RADIAL_SLIDER_EN", "(0u)" } } },
        FeatureCase { "McvTouchpadPositionFilter",
                      [](KvConfiguration &c) {
                          // The mirror case: an unfiltered SCV slider next to an MCV touchpad with
                          // its average filter on.
                          macroSectionsAdd(c, WidgetType::LINEAR_SLIDER, 5);
                          set(macroSectionsAdd(c, WidgetType::MCV_TOUCHPAD, 3, 3).avgFilter(),
                              true);
                      },
                      { { "POSITION_FILTER_EN", "(1u)" },
                        { "SCV_POSITION_FILTER_EN", "(0u)" },
                        { "MCV_POSITION_FILTER_EN", "(1u)" } } },
        // Raw-count filters: a proximity widget looks at the proximity
        // switches only, every other widget at the regular ones.
        FeatureCase { "ProximityIgnoresRegularRawFilters",
                      [](KvConfiguration &c) {
                          // The regular average filter is on, but the proximity widget ignores it.
                          rawFilters(c, true, false);
                          macroSectionsAdd(c, WidgetType::PROXIMITY, 1);
                      },
                      { { "RAWCOUNT_FILTER_EN", "(0u)" }, { "SCV_PROXIMITY_EN", "(1u)" } } },
        FeatureCase { "ProximityRawFilter",
                      [](KvConfiguration &c) {
                          // Only the proximity average filter is on, and the proximity widget
                          // picks it up.
                          rawFilters(c, false, true);
                          macroSectionsAdd(c, WidgetType::PROXIMITY, 1);
                      },
                      { { "RAWCOUNT_FILTER_EN", "(1u)" } } },
        FeatureCase { "ButtonIgnoresProximityRawFilters",
                      [](KvConfiguration &c) {
                          // The proximity filter is on, but the button reads the regular switches,
                          // which are all off.
                          rawFilters(c, false, true);
                          macroSectionsAdd(c, WidgetType::SCV_BUTTON, 1);
                      },
                      { { "RAWCOUNT_FILTER_EN", "(0u)" } } },
        FeatureCase { "WidgetTypes",
                      [](KvConfiguration &c) {
                          // A radial slider sets the general slider flag and the radial flag, but
                          // not the linear one. No touchpad or proximity widget is present.
                          macroSectionsAdd(c, WidgetType::SCV_BUTTON, 1);
                          macroSectionsAdd(c, WidgetType::SCV_MATRIX_BUTTONS, 2, 2);
                          macroSectionsAdd(c, WidgetType::RADIAL_SLIDER, 5);
                          macroSectionsAdd(c, WidgetType::MCV_BUTTON, 1, 1);
                          macroSectionsAdd(c, WidgetType::MCV_MATRIX_BUTTONS, 2, 2);
                      },
                      { { "SCV_BUTTON_EN", "(1u)" },
                        { "SCV_MATRIX_EN", "(1u)" },
                        { "SCV_SLIDER_EN", "(1u)" },
                        { "SCV_RADIAL_SLIDER_EN", "(1u)" },
                        { "SCV_LINEAR_SLIDER_EN", "(0u)" },
                        { "SCV_TOUCHPAD_EN", "(0u)" },
                        { "SCV_PROXIMITY_EN", "(0u)" },
                        { "MCV_BUTTON_EN", "(1u)" },
                        { "MCV_MATRIX_EN", "(1u)" },
                        { "MCV_TOUCHPAD_EN", "(0u)" } } },
        FeatureCase { "Touchpad5x5AndDiplexedSlider",
                      [](KvConfiguration &c) {
                          set(macroSectionsAdd(c, WidgetType::SCV_TOUCHPAD, 3, 3).centroidType(),
                              KvEnum::CentroidType::SCV5X5);
                          set(macroSectionsAdd(c, WidgetType::LINEAR_SLIDER, 5).diplexing(), true);
                      },
                      { { "SCV_TOUCHPAD_EN", "(1u)" },
                        { "ADVANCED_CENTROID_5X5_EN", "(1u)" },
                        { "SCV_DIPLEX_SLIDER_EN", "(1u)" } } },
        FeatureCase {
            "Touchpad3x3AndPlainSlider",
            [](KvConfiguration &c) {
                // Both helper defaults apply: a 3×3 centroid and diplexing off.
                macroSectionsAdd(c, WidgetType::SCV_TOUCHPAD, 3, 3);
                macroSectionsAdd(c, WidgetType::LINEAR_SLIDER, 5);
            },
            { { "ADVANCED_CENTROID_5X5_EN", "(0u)" }, { "SCV_DIPLEX_SLIDER_EN", "(0u)" } } },
        FeatureCase { "Gestures",
                      [](KvConfiguration &c) {
                          // A gesture counts when the widget's master switch and at least one
                          // gesture are on. This case also flips both feature switches against
                          // their layout-test values.
                          KvWidgetProperties &p =
                              macroSectionsAdd(c, WidgetType::SCV_TOUCHPAD, 3, 3);
                          set(p.gestureEnable(), true);
                          set(p.gesture1fFlickEnable(), true);
                          set(c.generalProperties()->multiFreqScanEn(), true);
                          set(c.generalProperties()->sensorAutoResetEn(), false);
                      },
                      { { "GESTURE_EN", "(1u)" },
                        { "MULTI_FREQUENCY_SCAN_EN", "(1u)" },
                        { "SNS_AUTO_RESET_EN", "(0u)" } } },
        // Gesture filtering alone enables no gesture.
        FeatureCase { "GestureFilteringAlone",
                      [](KvConfiguration &c) {
                          // The master switch is on and every listed gesture is off. Only gesture
                          // filtering stays on, and it does not count.
                          KvWidgetProperties &p =
                              macroSectionsAdd(c, WidgetType::SCV_TOUCHPAD, 3, 3);
                          set(p.gestureEnable(), true);
                          for (auto *sw :
                               { p.gesture1fSingleClickEnable(), p.gesture1fDoubleClickEnable(),
                                 p.gesture1fClickDragEnable(), p.gesture2fSingleClickEnable(),
                                 p.gesture1fScrollEnable(), p.gesture2fScrollEnable(),
                                 p.gesture1fEdgeSwipeEnable(), p.gesture1fFlickEnable(),
                                 p.gesture1fRotateEnable(), p.gesture2fZoomEnable() })
                              set(sw, false);
                          set(p.gestureFilteringEnable(), true);
                      },
                      { { "GESTURE_EN", "(0u)" } } }),
    [](const ::testing::TestParamInfo<FeatureCase> &info) { return info.param.name; });
