/*
 * Verifies the per-widget property table. A parameterised test restates the visibility and
 * editability rules independently: termsFor() turns a widget type and a State into Terms, and
 * ruleTable() holds one Row of predicates per property. apply() writes every combination of state
 * into the configuration and the widget's switches, update() follows, and the flags are compared
 * row by row. Fixture tests then check property and group order, defaults and ranges, titles fixed
 * by widget type, the visible set per type, IDAC titles, read-only texts with the clock read-outs
 * and the position-filter query. Each table belongs to a widget added to a KvConfiguration(2, 0);
 * update() takes that configuration, so sibling settings are set first.
 */
#include "palpix/model/KvWidgetProperties.h"
#include "common/KvTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/properties/KvTunerProperties.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/common/KvPropertyGroup.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>

using namespace orvo::palpix;
using common::KvProperty;
using WidgetType = KvEnum::WidgetType;

namespace {

// The nine widget types, used both to instantiate the matrix test and to walk every type in the
// visible-set test.
const QList<WidgetType> allTypes = { WidgetType::SCV_BUTTON,         WidgetType::MCV_BUTTON,
                                     WidgetType::LINEAR_SLIDER,      WidgetType::RADIAL_SLIDER,
                                     WidgetType::SCV_MATRIX_BUTTONS, WidgetType::MCV_MATRIX_BUTTONS,
                                     WidgetType::SCV_TOUCHPAD,       WidgetType::MCV_TOUCHPAD,
                                     WidgetType::PROXIMITY };

// Every property of a table, the seven that are in no sub-group included.
QMap<QString, KvProperty *> allProperties(KvWidgetProperties &table)
{
    // Collects the table's direct QObject children that are properties, leaving out groupInfo();
    // keyed by name, so 80 grouped plus 7 ungrouped give the 87 entries the matrix test asserts.
    QMap<QString, KvProperty *> result;
    for (KvProperty *p : table.findChildren<KvProperty *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (p != table.groupInfo())
            result.insert(p->name(), p);
    }
    return result;
}

// Keeps list order, so comparisons against an expected list also check order.
QStringList names(const QVector<KvProperty *> &properties)
{
    QStringList result;
    for (const KvProperty *p : properties)
        result.append(p->name());
    return result;
}

// The terms of the rule columns, worked out from the widget type and the
// configuration state independently of the table's own code.
struct Terms
{
    // One flag per condition a rule reads: the type flags come from the widget type alone, the
    // rest from the State.
    bool scv, mcv, cr, pos, lin, tp, stp, mtp, prx, ges, gon, c5, mfs, stune, sfull, t, sync;
    bool iir, aiir, ballistic;
    // Hardware parameters lock when an SCV widget has Tunevo on, and in tuner mode unless reads
    // are synchronised; an MCV widget in tuner mode with async reads gives !false && (!true ||
    // false) = false.
    bool hw() const { return !stune && (!t || sync); }
    // Thresholds lock only when an SCV widget is in HWTH tuning; MCV widgets never set sfull.
    bool th() const { return !sfull; }
    bool id(bool scvAutocal, bool mcvAutocal) const
    {
        // IDAC values lock when the widget's own method has auto-calibration on, or in tuner mode
        // without synchronised reads; an MCV widget ignores the SCV auto-calibration switch.
        return !(scv && scvAutocal) && !(mcv && mcvAutocal) && (!t || sync);
    }
};

// The inputs one combination sets: t is the tuner-mode flag passed to update(), tuning is the SCV
// autotune mode, and the nine other switches live in sibling tables or the widget's own table.
struct State
{
    bool t;
    KvEnum::TuningMode tuning;
    bool mfs, scvAutocal, mcvAutocal, sync, gestures, fiveByFive, iir, aiir, ballistic;
};

using Rule = std::function<bool(const Terms &, const State &)>;

// One row per property: the Visible and Editable columns of the table.
struct Row
{
    // Property name, looked up in the map built by allProperties().
    const char *name;
    // Expected isVisible() after update() for the given terms and state.
    Rule visible;
    // Expected isEditable() under the same terms and state.
    Rule editable;
};

// Each factory returns a predicate over Terms and State so that most rows fit on one line.
Rule always()
{
    return [](const Terms &, const State &) { return true; };
}
Rule never()
{
    return [](const Terms &, const State &) { return false; };
}
Rule notT()
{
    return [](const Terms &x, const State &) { return !x.t; };
}
Rule hw()
{
    return [](const Terms &x, const State &) { return x.hw(); };
}
Rule th()
{
    return [](const Terms &x, const State &) { return x.th(); };
}
Rule id()
{
    return [](const Terms &x, const State &s) { return x.id(s.scvAutocal, s.mcvAutocal); };
}
// Takes a pointer to a Terms member, so one factory covers every rule that is a single term, for
// example when(&Terms::pos).
Rule when(bool Terms::*term)
{
    return [term](const Terms &x, const State &) { return x.*term; };
}

// The expected table: the 42 rows written out, plus 6 adaptive IIR, 5 centroid, 5 ballistic, 11
// gesture switch and 18 gesture threshold rows, make the 87 the test asserts.
std::vector<Row> ruleTable()
{
    // FINGER_CP is shown only in tuner mode on an SCV widget whose tuning is not DISABLE. The
    // seven read-outs near the end are never editable, and GESTURE_DETECTED and GESTURE_DIRECTION
    // are never shown.
    std::vector<Row> rows = {
        { "DIPLEXING", when(&Terms::lin), notT() },
        { "MAX_POS_X", when(&Terms::pos), notT() },
        { "MAX_POS_Y", when(&Terms::tp), notT() },
        { "FINGER_CP", [](const Terms &x, const State &) { return x.t && x.stune; }, always() },
        { "SNS_CLK", when(&Terms::scv), hw() },
        { "ROW_SNS_CLK", [](const Terms &x, const State &) { return x.scv && x.cr; }, hw() },
        { "SNS_CLK_SOURCE", when(&Terms::scv),
          [](const Terms &x, const State &) { return !x.t && x.hw(); } },
        { "TX_CLK", when(&Terms::mcv), hw() },
        { "TX_CLK_SOURCE", when(&Terms::mcv),
          [](const Terms &x, const State &) { return !x.t && x.hw(); } },
        { "RESOLUTION", when(&Terms::scv), hw() },
        { "NUM_CONV", when(&Terms::mcv), hw() },
        { "IDAC_MOD0", when(&Terms::scv), id() },
        { "IDAC_MOD1", [](const Terms &x, const State &) { return x.scv && x.mfs; }, id() },
        { "IDAC_MOD2", [](const Terms &x, const State &) { return x.scv && x.mfs; }, id() },
        { "ROW_IDAC_MOD0", [](const Terms &x, const State &) { return x.scv && x.cr; }, id() },
        { "ROW_IDAC_MOD1", [](const Terms &x, const State &) { return x.scv && x.cr && x.mfs; },
          id() },
        { "ROW_IDAC_MOD2", [](const Terms &x, const State &) { return x.scv && x.cr && x.mfs; },
          id() },
        { "IDAC_GAIN_INDEX", always(), id() },
        { "FINGER_TH", always(), th() },
        { "PROX_TOUCH_TH", when(&Terms::prx), th() },
        { "NOISE_TH", always(), th() },
        { "NNOISE_TH", always(), th() },
        { "LOW_BSLN_RST", always(), th() },
        { "HYSTERESIS", always(), th() },
        { "ON_DEBOUNCE", always(), th() },
        { "VELOCITY", when(&Terms::mtp), hw() },
        { "IIR_FILTER", when(&Terms::pos), notT() },
        { "IIR_FILTER_COEFF", when(&Terms::pos),
          [](const Terms &x, const State &) { return !x.t && x.iir; } },
        { "MEDIAN_FILTER", when(&Terms::pos), notT() },
        { "AVG_FILTER", when(&Terms::pos), notT() },
        { "JITTER_FILTER", when(&Terms::pos), notT() },
        { "AIIR_FILTER", when(&Terms::pos), notT() },
        { "CENTROID_TYPE", when(&Terms::stp), notT() },
        { "BALLISTIC_MULT", when(&Terms::stp), notT() },
        { "GESTURE_ENABLE", when(&Terms::ges), notT() },
        { "SNS_CLK_FREQ", [](const Terms &x, const State &) { return x.scv && !x.t; }, never() },
        { "ROW_SNS_CLK_FREQ", [](const Terms &x, const State &) { return x.scv && x.cr && !x.t; },
          never() },
        { "TX_CLK_FREQ", [](const Terms &x, const State &) { return x.mcv && !x.t; }, never() },
        { "NUM_POSITIONS", always(), never() },
        { "GESTURE_DETECTED", never(), never() },
        { "GESTURE_DIRECTION", never(), never() },
        { "STATUS", always(), never() },
    };
    // Adaptive IIR settings show on every position widget but are editable only outside tuner mode
    // with the adaptive filter on.
    for (const char *name : { "AIIR_NO_MOV_TH", "AIIR_LITTLE_MOV_TH", "AIIR_LARGE_MOV_TH",
                              "AIIR_MAXK", "AIIR_MINK", "AIIR_DIV_VAL" })
        rows.push_back({ name, when(&Terms::pos),
                         [](const Terms &x, const State &) { return !x.t && x.aiir; } });
    // Centroid settings exist only for the SCV touchpad and are editable outside tuner mode with
    // the 5x5 centroid chosen.
    for (const char *name : { "CROSS_COUPLING_POS_TH", "EDGE_CORRECTION", "EDGE_VIRTUAL_SENSOR_TH",
                              "EDGE_PENULTIMATE_TH", "TWO_FINGER_DETECTION" })
        rows.push_back({ name, when(&Terms::stp),
                         [](const Terms &x, const State &) { return !x.t && x.c5; } });
    // Ballistic settings also belong to the SCV touchpad and are editable outside tuner mode with
    // the ballistic multiplier on.
    for (const char *name : { "ACCEL_COEFF", "SPEED_COEFF", "DIVISOR", "SPEED_TH_X", "SPEED_TH_Y" })
        rows.push_back({ name, when(&Terms::stp),
                         [](const Terms &x, const State &) { return !x.t && x.ballistic; } });
    // Gesture switches appear only on a widget that supports gestures with gestures on, and they
    // lock in tuner mode.
    for (const char *name :
         { "GESTURE_1F_SINGLE_CLICK_ENABLE", "GESTURE_1F_DOUBLE_CLICK_ENABLE",
           "GESTURE_1F_CLICK_DRAG_ENABLE", "GESTURE_2F_SINGLE_CLICK_ENABLE",
           "GESTURE_1F_SCROLL_ENABLE", "GESTURE_2F_SCROLL_ENABLE", "GESTURE_1F_EDGE_SWIPE_ENABLE",
           "GESTURE_1F_FLICK_ENABLE", "GESTURE_1F_ROTATE_ENABLE", "GESTURE_2F_ZOOM_ENABLE",
           "GESTURE_FILTERING_ENABLE" })
        rows.push_back({ name, when(&Terms::gon), notT() });
    // Gesture thresholds share that visibility but stay editable in tuner mode too.
    for (const char *name :
         { "CLICK_TIMEOUT_MAX", "CLICK_TIMEOUT_MIN", "CLICK_DISTANCE_MAX",
           "SECOND_CLICK_INTERVAL_MAX", "SECOND_CLICK_INTERVAL_MIN", "SECOND_CLICK_DISTANCE_MAX",
           "SCROLL_DEBOUNCE", "SCROLL_DISTANCE_MIN", "ROTATE_DEBOUNCE", "ROTATE_DISTANCE_MIN",
           "ZOOM_DEBOUNCE", "ZOOM_DISTANCE_MIN", "FLICK_TIMEOUT_MAX", "FLICK_DISTANCE_MIN",
           "EDGE_EDGE_SIZE", "EDGE_DISTANCE_MIN", "EDGE_TIMEOUT_MAX", "EDGE_ANGLE_MAX" })
        rows.push_back({ name, when(&Terms::gon), always() });
    return rows;
}

Terms termsFor(WidgetType type, const State &s)
{
    // The cross-coupling term below compares the enum's numeric value, so it depends on the
    // WidgetType ordinals 4 to 7.
    const int v = int(type);
    Terms x {};
    x.mcv = type == WidgetType::MCV_BUTTON || type == WidgetType::MCV_MATRIX_BUTTONS
        || type == WidgetType::MCV_TOUCHPAD;
    // Every type not listed as MCV counts as SCV, proximity included.
    x.scv = !x.mcv;
    x.cr = v >= 4 && v <= 7;
    x.lin = type == WidgetType::LINEAR_SLIDER;
    x.tp = type == WidgetType::SCV_TOUCHPAD || type == WidgetType::MCV_TOUCHPAD;
    x.pos = x.lin || type == WidgetType::RADIAL_SLIDER || x.tp;
    x.stp = type == WidgetType::SCV_TOUCHPAD;
    x.mtp = type == WidgetType::MCV_TOUCHPAD;
    x.prx = type == WidgetType::PROXIMITY;
    // Gesture support covers every position widget except the radial slider: the linear slider and
    // both touchpads.
    x.ges = x.pos && type != WidgetType::RADIAL_SLIDER;
    x.gon = x.ges && s.gestures;
    x.c5 = x.stp && s.fiveByFive;
    x.mfs = s.mfs;
    // stune and sfull stay false for MCV widgets whatever the tuning mode, so an MCV touchpad in
    // HWTH still has editable thresholds.
    x.stune = x.scv && s.tuning != KvEnum::TuningMode::DISABLE;
    x.sfull = x.scv && s.tuning == KvEnum::TuningMode::HWTH;
    x.t = s.t;
    x.sync = s.sync;
    x.iir = s.iir;
    x.aiir = s.aiir;
    x.ballistic = s.ballistic;
    return x;
}

// apply() writes a State into the sibling tables and the widget's switches but leaves the flags as
// they are until update() is called.
class KvWidgetPropertiesMatrixTest : public ::testing::TestWithParam<WidgetType>
{
protected:
    void apply(const State &s, KvWidgetProperties &p)
    {
        // The tuning mode, scan, auto-calibration and read-mode inputs live in the shared
        // configuration's tables.
        configuration.scvProperties()->scvAutotune()->setTypedValue(s.tuning);
        configuration.generalProperties()->multiFreqScanEn()->setTypedValue(s.mfs);
        configuration.scvProperties()->scvIdacAutocalEn()->setTypedValue(s.scvAutocal);
        configuration.mcvProperties()->mcvIdacAutocalEn()->setTypedValue(s.mcvAutocal);
        configuration.tunerProperties()->readMode()->setTypedValue(
            s.sync ? KvEnum::ReadMode::Sync : KvEnum::ReadMode::Async);
        // Gestures, centroid type and the filter switches live in the widget's own table; the 5x5
        // bit maps to SCV5X5, otherwise SCV3X3.
        p.gestureEnable()->setTypedValue(s.gestures);
        p.centroidType()->setTypedValue(s.fiveByFive ? KvEnum::CentroidType::SCV5X5
                                                     : KvEnum::CentroidType::SCV3X3);
        p.iirFilter()->setTypedValue(s.iir);
        p.aiirFilter()->setTypedValue(s.aiir);
        p.ballisticMult()->setTypedValue(s.ballistic);
    }

    // One configuration per test case owns the widget and its table.
    KvConfiguration configuration { 2, 0 };
};

} // namespace

// The whole visibility and editability matrix: every property of every widget
// type, over every combination of the terms that the rule columns read.
TEST_P(KvWidgetPropertiesMatrixTest, FlagsFollowTheRuleColumns)
{
    const WidgetType type = GetParam();
    // The table reference stays valid while the fixture's configuration owns the widget.
    KvWidget *widget = configuration.widgetSet()->addWidget(type);
    KvWidgetProperties &table = widget->properties();
    const QMap<QString, KvProperty *> properties = allProperties(table);
    const std::vector<Row> rows = ruleTable();
    // Both counts are asserted so each row maps to a property and no property goes unchecked.
    ASSERT_EQ(rows.size(), 87u);
    ASSERT_EQ(properties.size(), 87);

    QStringList mismatches;
    int combinations = 0;
    // Ten switch bits times three tuning modes give 1024 × 3 = 3072 runs.
    for (int bits = 0; bits < (1 << 10); ++bits) {
        for (auto tuning :
             { KvEnum::TuningMode::DISABLE, KvEnum::TuningMode::HW, KvEnum::TuningMode::HWTH }) {
            auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
            // Bit 0 is t and bits 1 to 9 follow the State fields in order from mfs to ballistic;
            // bits = 3 is tuner mode with the scan on and everything else off.
            const State s { bit(0), tuning, bit(1), bit(2), bit(3), bit(4),
                            bit(5), bit(6), bit(7), bit(8), bit(9) };
            // The inputs are written first, and update() then runs with the same tuner-mode flag
            // the rules read.
            apply(s, table);
            table.update(&configuration, s.t);
            ++combinations;
            // Expected terms are computed from the type and state, never from the table under
            // test.
            const Terms x = termsFor(type, s);
            for (const Row &row : rows) {
                KvProperty *p = properties.value(QString::fromLatin1(row.name));
                // A missing property is recorded and skipped so one absent name does not stop the
                // other rows.
                if (!p) {
                    mismatches.append(QStringLiteral("missing %1").arg(row.name));
                    continue;
                }
                if (p->isVisible() != row.visible(x, s) || p->isEditable() != row.editable(x, s)) {
                    // Bits print as ten binary digits, most significant first, so the rightmost
                    // digit is t; the tuning mode prints as its integer.
                    mismatches.append(QStringLiteral("%1 bits=%2 tuning=%3: visible %4 editable %5")
                                          .arg(row.name)
                                          .arg(bits, 10, 2, QLatin1Char('0'))
                                          .arg(int(tuning))
                                          .arg(p->isVisible())
                                          .arg(p->isEditable()));
                }
            }
        }
    }
    EXPECT_EQ(combinations, 3072);
    // Every mismatch is counted, but only the first 15 are printed.
    EXPECT_TRUE(mismatches.isEmpty())
        << mismatches.size()
        << " mismatches, first: " << qPrintable(mismatches.mid(0, 15).join(QLatin1Char('\n')));
}

// Names each instance after the widget type's text from widgetTypeTable(); gtest accepts only
// letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(
    AllWidgetTypes, KvWidgetPropertiesMatrixTest,
    ::testing::ValuesIn(allTypes.begin(), allTypes.end()),
    [](const ::testing::TestParamInfo<WidgetType> &info) {
        return std::string(KvEnum::widgetTypeTable().variant(info.param).toString().toLatin1());
    });

namespace {

// tableOf() adds a fresh widget on each call, so repeated calls with the same type give separate
// tables in the one configuration.
class KvWidgetPropertiesTest : public ::testing::Test
{
protected:
    KvWidgetProperties &tableOf(WidgetType type)
    {
        return configuration.widgetSet()->addWidget(type)->properties();
    }

    KvConfiguration configuration { 2, 0 };
};

} // namespace

// properties() holds the 80 grouped names in table order, whatever the widget shows, and keeps the
// seven read-outs out.
TEST_F(KvWidgetPropertiesTest, PropertyListIsTheEightyGroupedPropertiesInTableOrder)
{
    KvWidgetProperties &table = tableOf(WidgetType::SCV_TOUCHPAD);
    EXPECT_EQ(table.elementName(), QStringLiteral("WidgetProperties"));
    EXPECT_EQ(table.displayName(), QStringLiteral("Widget properties"));
    const QStringList expected = { "DIPLEXING",
                                   "MAX_POS_X",
                                   "MAX_POS_Y",
                                   "FINGER_CP",
                                   "SNS_CLK",
                                   "ROW_SNS_CLK",
                                   "SNS_CLK_SOURCE",
                                   "TX_CLK",
                                   "TX_CLK_SOURCE",
                                   "RESOLUTION",
                                   "NUM_CONV",
                                   "IDAC_MOD0",
                                   "IDAC_MOD1",
                                   "IDAC_MOD2",
                                   "ROW_IDAC_MOD0",
                                   "ROW_IDAC_MOD1",
                                   "ROW_IDAC_MOD2",
                                   "IDAC_GAIN_INDEX",
                                   "FINGER_TH",
                                   "PROX_TOUCH_TH",
                                   "NOISE_TH",
                                   "NNOISE_TH",
                                   "LOW_BSLN_RST",
                                   "HYSTERESIS",
                                   "ON_DEBOUNCE",
                                   "VELOCITY",
                                   "IIR_FILTER",
                                   "IIR_FILTER_COEFF",
                                   "MEDIAN_FILTER",
                                   "AVG_FILTER",
                                   "JITTER_FILTER",
                                   "AIIR_FILTER",
                                   "AIIR_NO_MOV_TH",
                                   "AIIR_LITTLE_MOV_TH",
                                   "AIIR_LARGE_MOV_TH",
                                   "AIIR_MAXK",
                                   "AIIR_MINK",
                                   "AIIR_DIV_VAL",
                                   "CENTROID_TYPE",
                                   "CROSS_COUPLING_POS_TH",
                                   "EDGE_CORRECTION",
                                   "EDGE_VIRTUAL_SENSOR_TH",
                                   "EDGE_PENULTIMATE_TH",
                                   "TWO_FINGER_DETECTION",
                                   "BALLISTIC_MULT",
                                   "ACCEL_COEFF",
                                   "SPEED_COEFF",
                                   "DIVISOR",
                                   "SPEED_TH_X",
                                   "SPEED_TH_Y",
                                   "GESTURE_ENABLE",
                                   "GESTURE_1F_SINGLE_CLICK_ENABLE",
                                   "GESTURE_1F_DOUBLE_CLICK_ENABLE",
                                   "GESTURE_1F_CLICK_DRAG_ENABLE",
                                   "GESTURE_2F_SINGLE_CLICK_ENABLE",
                                   "GESTURE_1F_SCROLL_ENABLE",
                                   "GESTURE_2F_SCROLL_ENABLE",
                                   "GESTURE_1F_EDGE_SWIPE_ENABLE",
                                   "GESTURE_1F_FLICK_ENABLE",
                                   "GESTURE_1F_ROTATE_ENABLE",
                                   "GESTURE_2F_ZOOM_ENABLE",
                                   "GESTURE_FILTERING_ENABLE",
                                   "CLICK_TIMEOUT_MAX",
                                   "CLICK_TIMEOUT_MIN",
                                   "CLICK_DISTANCE_MAX",
                                   "SECOND_CLICK_INTERVAL_MAX",
                                   "SECOND_CLICK_INTERVAL_MIN",
                                   "SECOND_CLICK_DISTANCE_MAX",
                                   "SCROLL_DEBOUNCE",
                                   "SCROLL_DISTANCE_MIN",
                                   "ROTATE_DEBOUNCE",
                                   "ROTATE_DISTANCE_MIN",
                                   "ZOOM_DEBOUNCE",
                                   "ZOOM_DISTANCE_MIN",
                                   "FLICK_TIMEOUT_MAX",
                                   "FLICK_DISTANCE_MIN",
                                   "EDGE_EDGE_SIZE",
                                   "EDGE_DISTANCE_MIN",
                                   "EDGE_TIMEOUT_MAX",
                                   "EDGE_ANGLE_MAX" };
    EXPECT_EQ(names(table.properties()), expected);

    QStringList groupTitles;
    QList<int> groupSizes;
    for (const common::KvPropertyGroup *g : table.groups()) {
        groupTitles.append(g->displayName());
        groupSizes.append(g->properties().size());
    }
    EXPECT_EQ(groupTitles,
              QStringList({ "Widget general parameters", "Widget hardware parameters",
                            "Widget threshold parameters", "Position filter parameters",
                            "Adaptive IIR filter parameters", "Centroid parameters",
                            "Ballistic multiplier parameters", "Gesture parameters" }));
    // The group sizes 3 + 15 + 8 + 5 + 7 + 6 + 6 + 30 add up to the 80 listed names.
    EXPECT_EQ(groupSizes, QList<int>({ 3, 15, 8, 5, 7, 6, 6, 30 }));

    // The read-outs and run-time values are reached through their fields only.
    for (const char *name : { "SNS_CLK_FREQ", "ROW_SNS_CLK_FREQ", "TX_CLK_FREQ", "NUM_POSITIONS",
                              "GESTURE_DETECTED", "GESTURE_DIRECTION", "STATUS" })
        EXPECT_EQ(table.findProperty(QString::fromLatin1(name)), nullptr) << name;
    // Before any update() STATUS is visible but locked.
    EXPECT_FALSE(table.status()->isEditable());
    EXPECT_TRUE(table.status()->isVisible());
}

// A row per property: default value text, range (Int and Double) and C text
// where the table fixes one, for one SCV and one MCV widget.
TEST_F(KvWidgetPropertiesTest, DefaultsAndRanges)
{
    // Expected default text and integer range of one property.
    struct Expect
    {
        const char *name;
        const char *valueText;
        unsigned int minimum;
        unsigned int maximum;
    };
    const Expect ints[] = {
        { "MAX_POS_Y", "300", 0, 16383 },
        { "SNS_CLK", "16", 1, 65535 },
        { "ROW_SNS_CLK", "16", 1, 65535 },
        { "TX_CLK", "32", 1, 65535 },
        { "NUM_CONV", "100", 0, 65535 },
        { "IDAC_MOD2", "32", 0, 255 },
        { "ROW_IDAC_MOD1", "32", 0, 255 },
        { "FINGER_TH", "100", 0, 65535 },
        { "PROX_TOUCH_TH", "200", 0, 65535 },
        { "NOISE_TH", "40", 0, 255 },
        { "NNOISE_TH", "40", 0, 255 },
        { "LOW_BSLN_RST", "30", 0, 65535 },
        { "HYSTERESIS", "10", 0, 255 },
        { "ON_DEBOUNCE", "3", 0, 255 },
        { "VELOCITY", "45000", 0, 2147483647u },
        { "IIR_FILTER_COEFF", "128", 1, 255 },
        { "AIIR_NO_MOV_TH", "3", 1, 255 },
        { "AIIR_LITTLE_MOV_TH", "7", 1, 255 },
        { "AIIR_LARGE_MOV_TH", "12", 1, 255 },
        { "AIIR_MAXK", "60", 1, 255 },
        { "AIIR_MINK", "1", 1, 255 },
        { "AIIR_DIV_VAL", "64", 1, 255 },
        { "CROSS_COUPLING_POS_TH", "5", 0, 255 },
        { "EDGE_VIRTUAL_SENSOR_TH", "100", 1, 65535 },
        { "EDGE_PENULTIMATE_TH", "100", 1, 65535 },
        { "ACCEL_COEFF", "9", 1, 255 },
        { "SPEED_COEFF", "2", 1, 255 },
        { "DIVISOR", "4", 1, 255 },
        { "SPEED_TH_X", "3", 1, 255 },
        { "SPEED_TH_Y", "4", 1, 255 },
        { "CLICK_TIMEOUT_MAX", "1000", 0, 65535 },
        { "CLICK_TIMEOUT_MIN", "0", 0, 65535 },
        { "CLICK_DISTANCE_MAX", "100", 0, 255 },
        { "SECOND_CLICK_INTERVAL_MAX", "1000", 0, 65535 },
        { "SECOND_CLICK_INTERVAL_MIN", "0", 0, 65535 },
        { "SECOND_CLICK_DISTANCE_MAX", "100", 0, 255 },
        { "SCROLL_DEBOUNCE", "3", 0, 255 },
        { "SCROLL_DISTANCE_MIN", "20", 0, 65535 },
        { "ROTATE_DEBOUNCE", "10", 0, 255 },
        { "ROTATE_DISTANCE_MIN", "50", 0, 65535 },
        { "ZOOM_DEBOUNCE", "3", 0, 255 },
        { "ZOOM_DISTANCE_MIN", "50", 0, 65535 },
        { "FLICK_TIMEOUT_MAX", "300", 0, 65535 },
        { "FLICK_DISTANCE_MIN", "100", 0, 65535 },
        { "EDGE_EDGE_SIZE", "200", 0, 255 },
        { "EDGE_DISTANCE_MIN", "200", 0, 65535 },
        { "EDGE_TIMEOUT_MAX", "2000", 0, 65535 },
        { "EDGE_ANGLE_MAX", "45", 0, 255 },
    };
    // A linear slider's table supplies the values; MAX_POS_Y still has 16383 as its maximum here,
    // although a slider never shows it.
    KvWidgetProperties &table = tableOf(WidgetType::LINEAR_SLIDER);
    for (const Expect &e : ints) {
        auto *p =
            qobject_cast<common::KvPropertyInt *>(table.findProperty(QString::fromLatin1(e.name)));
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_EQ(p->valueText(), QString::fromLatin1(e.valueText)) << e.name;
        EXPECT_EQ(p->minimum(), e.minimum) << e.name;
        EXPECT_EQ(p->maximum(), e.maximum) << e.name;
    }
    // Non-integer properties are checked by their value's string form: booleans as true or false,
    // enums by item name, FINGER_CP as a decimal.
    const QMap<QString, QString> others = {
        { "DIPLEXING", "false" },
        { "IIR_FILTER", "false" },
        { "EDGE_CORRECTION", "true" },
        { "TWO_FINGER_DETECTION", "false" },
        { "GESTURE_ENABLE", "false" },
        { "GESTURE_1F_FLICK_ENABLE", "true" },
        { "GESTURE_FILTERING_ENABLE", "false" },
        { "CENTROID_TYPE", "SCV3X3" },
        { "RESOLUTION", "RES12BIT" },
        { "SNS_CLK_SOURCE", "AUTO" },
        { "TX_CLK_SOURCE", "AUTO" },
        { "IDAC_GAIN_INDEX", "GAIN_2400" },
        { "FINGER_CP", "0.16" },
    };
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        EXPECT_EQ(table.findProperty(it.key())->value().toString(), it.value())
            << qPrintable(it.key());

    // Thousandths of a picofarad; the single-precision bounds still take 0.02
    // and 20.48 themselves.
    EXPECT_EQ(table.fingerCp()->codeText(), QStringLiteral("160u"));
    // The default 0.16 became the C text 160u above; the bounds compare as the float values
    // nearest 0.02 and 20.48.
    EXPECT_DOUBLE_EQ(table.fingerCp()->minimum(), 0.019999999552965164);
    EXPECT_DOUBLE_EQ(table.fingerCp()->maximum(), 20.479999542236328);
    EXPECT_TRUE(table.fingerCp()->setValue(QStringLiteral("0.02")));
    EXPECT_TRUE(table.fingerCp()->setValue(QStringLiteral("20.48")));
    EXPECT_FALSE(table.fingerCp()->setValue(QStringLiteral("20.49")));

    // The transmit clock offers no PRS source.
    EXPECT_EQ(table.snsClkSource()->items().size(), KvEnum::clockSourceTable().itemList().size());
    // Each selector offers exactly the items of its own enum table.
    EXPECT_EQ(table.txClkSource()->items().size(), KvEnum::txClockSourceTable().itemList().size());

    // An MCV touchpad starts at GAIN_300, where the linear slider starts at GAIN_2400.
    EXPECT_EQ(tableOf(WidgetType::MCV_TOUCHPAD).idacGainIndex()->value().toString(),
              QStringLiteral("GAIN_300"));
}

// What is fixed at construction from the widget type alone.
TEST_F(KvWidgetPropertiesTest, TypeDependentTextsAndRanges)
{
    // One widget type with its expected titles and MAX_POS_X maximum.
    struct Case
    {
        WidgetType type;
        const char *maxPosX;
        unsigned int maxPosXMaximum;
        const char *snsClk;
        const char *snsClkFreq;
        const char *fingerTh;
    };
    // Matrix and touchpad types, SCV or MCV, get X-axis and column titles with 16383 as maximum;
    // sliders, buttons and proximity keep 1024, and only proximity renames the finger threshold.
    const Case cases[] = {
        { WidgetType::LINEAR_SLIDER, "Maximum position", 1024, "Sense clock divider",
          "Actual sense clock frequency (kHz)", "Finger threshold" },
        { WidgetType::SCV_BUTTON, "Maximum position", 1024, "Sense clock divider",
          "Actual sense clock frequency (kHz)", "Finger threshold" },
        { WidgetType::SCV_TOUCHPAD, "Maximum X-Axis position", 16383, "Column sense clock divider",
          "Actual column sense clock frequency (kHz)", "Finger threshold" },
        { WidgetType::MCV_MATRIX_BUTTONS, "Maximum X-Axis position", 16383,
          "Column sense clock divider", "Actual column sense clock frequency (kHz)",
          "Finger threshold" },
        { WidgetType::PROXIMITY, "Maximum position", 1024, "Sense clock divider",
          "Actual sense clock frequency (kHz)", "Proximity threshold" },
    };
    // Each case adds its own widget to the shared configuration.
    for (const Case &c : cases) {
        KvWidgetProperties &t = tableOf(c.type);
        EXPECT_EQ(t.maxPosX()->displayName(), QString::fromLatin1(c.maxPosX));
        EXPECT_EQ(t.maxPosX()->maximum(), c.maxPosXMaximum);
        EXPECT_EQ(t.snsClk()->displayName(), QString::fromLatin1(c.snsClk));
        EXPECT_EQ(t.snsClkFreq()->displayName(), QString::fromLatin1(c.snsClkFreq));
        EXPECT_EQ(t.fingerTh()->displayName(), QString::fromLatin1(c.fingerTh));
    }
}

// With the editor's view, Tunevo off, multi-frequency scan and gestures on,
// what each widget type shows beyond what every type shows.
TEST_F(KvWidgetPropertiesTest, VisiblePropertiesPerWidgetType)
{
    // Shown by every type under the setup below.
    const QStringList common = { "IDAC_GAIN_INDEX", "FINGER_TH",     "NOISE_TH",
                                 "NNOISE_TH",       "LOW_BSLN_RST",  "HYSTERESIS",
                                 "ON_DEBOUNCE",     "NUM_POSITIONS", "STATUS" };
    const QStringList scvSet = { "SNS_CLK",   "SNS_CLK_FREQ", "SNS_CLK_SOURCE", "RESOLUTION",
                                 "IDAC_MOD0", "IDAC_MOD1",    "IDAC_MOD2" };
    const QStringList mcvSet = { "TX_CLK", "TX_CLK_FREQ", "TX_CLK_SOURCE", "NUM_CONV" };
    const QStringList filters = { "IIR_FILTER",     "IIR_FILTER_COEFF",   "MEDIAN_FILTER",
                                  "AVG_FILTER",     "JITTER_FILTER",      "AIIR_FILTER",
                                  "AIIR_NO_MOV_TH", "AIIR_LITTLE_MOV_TH", "AIIR_LARGE_MOV_TH",
                                  "AIIR_MAXK",      "AIIR_MINK",          "AIIR_DIV_VAL" };
    const QStringList matrix = scvSet
        + QStringList { "ROW_SNS_CLK", "ROW_SNS_CLK_FREQ", "ROW_IDAC_MOD0", "ROW_IDAC_MOD1",
                        "ROW_IDAC_MOD2" };
    const QStringList centroidAndBallistic = { "CENTROID_TYPE",       "CROSS_COUPLING_POS_TH",
                                               "EDGE_CORRECTION",     "EDGE_VIRTUAL_SENSOR_TH",
                                               "EDGE_PENULTIMATE_TH", "TWO_FINGER_DETECTION",
                                               "BALLISTIC_MULT",      "ACCEL_COEFF",
                                               "SPEED_COEFF",         "DIVISOR",
                                               "SPEED_TH_X",          "SPEED_TH_Y" };
    // Gesture names are read from an SCV button's group, which lists all 30 even though a button
    // never shows them.
    QStringList gestures;
    for (const common::KvPropertyGroup *g : tableOf(WidgetType::SCV_BUTTON).groups()) {
        if (g->displayName() == QStringLiteral("Gesture parameters"))
            gestures = names(g->properties());
    }
    ASSERT_EQ(gestures.size(), 30);

    // Extra visible names per type: MCV matrix buttons show no row properties, unlike SCV matrix
    // buttons, and only the MCV touchpad shows VELOCITY.
    const QMap<WidgetType, QStringList> further = {
        { WidgetType::SCV_BUTTON, scvSet },
        { WidgetType::MCV_BUTTON, mcvSet },
        { WidgetType::MCV_MATRIX_BUTTONS, mcvSet },
        { WidgetType::LINEAR_SLIDER,
          QStringList { "DIPLEXING", "MAX_POS_X" } + scvSet + filters + gestures },
        { WidgetType::RADIAL_SLIDER, QStringList { "MAX_POS_X" } + scvSet + filters },
        { WidgetType::SCV_MATRIX_BUTTONS, matrix },
        { WidgetType::SCV_TOUCHPAD,
          QStringList { "MAX_POS_X", "MAX_POS_Y" } + matrix + filters + centroidAndBallistic
              + gestures },
        { WidgetType::MCV_TOUCHPAD,
          QStringList { "MAX_POS_X", "MAX_POS_Y", "VELOCITY" } + mcvSet + filters + gestures },
        { WidgetType::PROXIMITY, scvSet + QStringList { "PROX_TOUCH_TH" } },
    };
    // Tunevo off and the scan on show IDAC_MOD1 and IDAC_MOD2; FINGER_CP stays hidden because
    // update() runs in editor mode.
    configuration.scvProperties()->scvAutotune()->setTypedValue(KvEnum::TuningMode::DISABLE);
    configuration.generalProperties()->multiFreqScanEn()->setTypedValue(true);
    for (WidgetType type : allTypes) {
        KvWidgetProperties &table = tableOf(type);
        // Gestures are on for every table, yet the radial slider, buttons and proximity show none.
        table.gestureEnable()->setTypedValue(true);
        table.update(&configuration, false);
        QStringList visible;
        for (KvProperty *p : allProperties(table)) {
            if (p->isVisible())
                visible.append(p->name());
        }
        // Sorting both sides makes the comparison independent of the map's name order.
        QStringList expected = common + further.value(type);
        visible.sort();
        expected.sort();
        EXPECT_EQ(visible, expected) << int(type);
    }
}

TEST_F(KvWidgetPropertiesTest, ModulatorIdacTitlesFollowMultiFrequencyScan)
{
    // Without the scan, titles carry no channel; the touchpad titles say Column and Row.
    KvWidgetProperties &pad = tableOf(WidgetType::SCV_TOUCHPAD);
    KvWidgetProperties &button = tableOf(WidgetType::SCV_BUTTON);
    pad.update(&configuration, false);
    button.update(&configuration, false);
    EXPECT_EQ(pad.idacMod0()->displayName(), QStringLiteral("Column modulator IDAC"));
    EXPECT_EQ(pad.rowIdacMod0()->displayName(), QStringLiteral("Row modulator IDAC"));
    EXPECT_EQ(button.idacMod0()->displayName(), QStringLiteral("Modulator IDAC"));
    // Hidden channels keep the titles they had.
    EXPECT_EQ(pad.idacMod1()->displayName(), QStringLiteral("Modulator IDAC (Channel 1)"));

    // With the scan on, every shown channel gains a suffix, even channel 0 on a plain button.
    configuration.generalProperties()->multiFreqScanEn()->setTypedValue(true);
    pad.update(&configuration, false);
    button.update(&configuration, false);
    EXPECT_EQ(pad.idacMod2()->displayName(), QStringLiteral("Column modulator IDAC (Channel 2)"));
    EXPECT_EQ(pad.rowIdacMod1()->displayName(), QStringLiteral("Row modulator IDAC (Channel 1)"));
    EXPECT_EQ(button.idacMod0()->displayName(), QStringLiteral("Modulator IDAC (Channel 0)"));
}

TEST_F(KvWidgetPropertiesTest, ReadOnlyTextsAndClockReadOuts)
{
    KvWidgetProperties &pad = tableOf(WidgetType::SCV_TOUCHPAD);
    KvWidgetProperties &mcv = tableOf(WidgetType::MCV_BUTTON);
    KvScvProperties *scv = configuration.scvProperties();

    // Tunevo sets the sense clock: its read-out says so.
    scv->scvAutotune()->setTypedValue(KvEnum::TuningMode::HW);
    // HW tuning on an SCV touchpad in editor mode.
    pad.update(&configuration, false);
    EXPECT_FALSE(pad.snsClk()->isEditable());
    EXPECT_EQ(pad.snsClk()->readOnlyText(), QStringLiteral("Set by Tunevo"));
    EXPECT_EQ(pad.snsClkFreq()->typedValue(), QStringLiteral("Set by Tunevo"));
    EXPECT_EQ(pad.rowSnsClkFreq()->typedValue(), QStringLiteral("Set by Tunevo"));
    // The gain index is labelled auto-calibrated, while hysteresis gains the Tunevo text but stays
    // editable, since HW mode locks hardware parameters but not thresholds.
    EXPECT_EQ(pad.idacGainIndex()->readOnlyText(), QStringLiteral("Auto-calibrated"));
    EXPECT_EQ(pad.hysteresis()->readOnlyText(), QStringLiteral("Set by Tunevo"));
    EXPECT_TRUE(pad.hysteresis()->isEditable());

    // Without Tunevo the read-out is the divided clock in kHz.
    scv->scvAutotune()->setTypedValue(KvEnum::TuningMode::DISABLE);
    // The divider is set before the peripheral clock is known.
    scv->scvModClkDivider()->setTypedValue(2);
    pad.update(&configuration, false);
    // Until setPeripheralClockHz() is called, the read-out is N/A.
    EXPECT_EQ(pad.snsClkFreq()->typedValue(), QStringLiteral("N/A"));
    configuration.setPeripheralClockHz(48000000);
    pad.update(&configuration, false);
    // 48000000 Hz / 2 / 16 (the default SNS_CLK) = 1500000 Hz, shown as 1500 kHz.
    EXPECT_EQ(pad.snsClkFreq()->typedValue(), QStringLiteral("1500"));
    pad.rowSnsClk()->setTypedValue(8);
    pad.update(&configuration, false);
    // The row divider of 8 gives 48000000 / 2 / 8 = 3000 kHz.
    EXPECT_EQ(pad.rowSnsClkFreq()->typedValue(), QStringLiteral("3000"));

    configuration.mcvProperties()->mcvModClkDivider()->setTypedValue(4);
    mcv.update(&configuration, false);
    // The MCV widget uses its own modulator divider: 48000000 / 4 / 32 (the default TX_CLK) = 375
    // kHz.
    EXPECT_EQ(mcv.txClkFreq()->typedValue(), QStringLiteral("375"));
    // In tuner mode without synchronised reads the Tx divider is locked and
    // has no read-only text of its own.
    configuration.tunerProperties()->readMode()->setTypedValue(KvEnum::ReadMode::Async);
    // In tuner mode with async reads hw() is false, which locks TX_CLK; TX_CLK_FREQ is hidden in
    // tuner mode and its text is emptied.
    mcv.update(&configuration, true);
    EXPECT_FALSE(mcv.txClk()->isEditable());
    EXPECT_EQ(mcv.txClkFreq()->typedValue(), QString());
    EXPECT_FALSE(mcv.txClkFreq()->isVisible());

    // Tuner mode leaves read-only texts as the editor left them.
    KvWidgetProperties &fresh = tableOf(WidgetType::SCV_BUTTON);
    fresh.update(&configuration, true);
    EXPECT_EQ(fresh.idacMod0()->readOnlyText(), QString());
    EXPECT_EQ(fresh.fingerTh()->readOnlyText(), QString());
}

TEST_F(KvWidgetPropertiesTest, PositionFilterEnabledOnlyForPositionWidgets)
{
    // Only a position widget reports an active filter, and any one of the five switches is enough.
    KvWidgetProperties &slider = tableOf(WidgetType::RADIAL_SLIDER);
    KvWidgetProperties &button = tableOf(WidgetType::SCV_BUTTON);
    EXPECT_FALSE(slider.positionFilterEnabled());
    for (common::KvPropertyBool *sw :
         { slider.iirFilter(), slider.medianFilter(), slider.avgFilter(), slider.jitterFilter(),
           slider.aiirFilter() }) {
        sw->setTypedValue(true);
        EXPECT_TRUE(slider.positionFilterEnabled()) << qPrintable(sw->name());
        // Each switch is turned off again so the next one is tested alone.
        sw->setTypedValue(false);
    }
    // The button's median switch is set, but a non-position widget still reports no filter.
    button.medianFilter()->setTypedValue(true);
    EXPECT_FALSE(button.positionFilterEnabled());
}
