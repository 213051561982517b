/*
 * Tests the widget set that a KvConfiguration owns, driving it only through its public calls. The
 * fixture builds a fresh configuration for each test and binds a reference to its set. The tests
 * cover how addWidget picks default names, how the name lookups and checks compare case, and that
 * clear deletes each widget with its electrodes and restarts the numbering. They also check that
 * every any* query is false on an empty set and turns true only for the one widget trait it tests.
 */
#include "palpix/model/KvWidgetSet.h"
#include "common/KvTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace orvo::palpix;
using WidgetType = KvEnum::WidgetType;

namespace {

// Each test gets its own configuration built with arguments 2 and 0. configuration is declared
// before set, so it is built first and the reference binds to a live widget set. Swapping the two
// members would dereference the set before the configuration exists.
class KvWidgetSetTest : public ::testing::Test
{
protected:
    KvConfiguration configuration { 2, 0 };
    KvWidgetSet &set = *configuration.widgetSet();
};

// Names come back in the set's own order, so the expectations check order as well as content.
QStringList namesOf(const KvWidgetSet &set)
{
    QStringList names;
    for (const KvWidget *w : set.objects())
        names.append(w->name());
    return names;
}

} // namespace

TEST_F(KvWidgetSetTest, DefaultNamesFillGapsAndShareTheStemOfTwins)
{
    // A default name is the type's stem plus the lowest free index. SCV and MCV buttons share the
    // stem "Button", so the second SCV button becomes Button1, not Button0.
    set.addWidget(WidgetType::SCV_BUTTON);
    set.addWidget(WidgetType::LINEAR_SLIDER);
    set.addWidget(WidgetType::SCV_BUTTON);
    EXPECT_EQ(namesOf(set), QStringList({ "Button0", "LinearSlider0", "Button1" }));
    // Added widgets are QObject children of the set.
    EXPECT_EQ(set.at(1)->parent(), &set);

    // Renaming to lowercase "button0" frees "Button0" for default naming: the free-index search
    // matches names exactly. The next MCV button takes index 0 and the one after it index 2,
    // because Button1 is still taken.
    set.at(0)->setName(QStringLiteral("button0"));
    set.addWidget(WidgetType::MCV_BUTTON);
    set.addWidget(WidgetType::MCV_BUTTON);
    EXPECT_EQ(namesOf(set),
              QStringList({ "button0", "LinearSlider0", "Button1", "Button0", "Button2" }));

    EXPECT_EQ(KvWidgetSet::widgetTypeName(WidgetType::MCV_MATRIX_BUTTONS),
              QStringLiteral("MatrixButtons"));
    EXPECT_EQ(KvWidgetSet::widgetTypeName(WidgetType::RADIAL_SLIDER),
              QStringLiteral("RadialSlider"));
    // The stem leaves out the sensing mode: SCV_TOUCHPAD gives "Touchpad0" and MATRIX_BUTTONS
    // gives "MatrixButtons".
    EXPECT_EQ(set.defaultWidgetName(WidgetType::PROXIMITY), QStringLiteral("Proximity0"));
    EXPECT_EQ(set.defaultWidgetName(WidgetType::SCV_TOUCHPAD), QStringLiteral("Touchpad0"));
    // The cast value is one the type switch does not handle, so both calls throw. The count stays
    // at 5, so a failed addWidget leaves nothing behind.
    EXPECT_THROW(KvWidgetSet::widgetTypeName(static_cast<WidgetType>(9)), std::runtime_error);
    EXPECT_THROW(set.addWidget(static_cast<WidgetType>(9)), std::runtime_error);
    EXPECT_EQ(set.count(), 5);
}

TEST_F(KvWidgetSetTest, NamesLookupAndChecks)
{
    KvWidget *pad = set.addWidget(WidgetType::MCV_TOUCHPAD, QStringLiteral("Pad"));
    EXPECT_EQ(pad->name(), QStringLiteral("Pad"));
    // A default MCV touchpad has 36 sensors, one per crossing of its 6 Rx and 6 Tx lines.
    EXPECT_EQ(pad->sensors().count(), 36);
    EXPECT_EQ(set.widgetByName(QStringLiteral("Pad")), pad);
    // widgetByName matches exactly, so "pad" misses "Pad".
    EXPECT_EQ(set.widgetByName(QStringLiteral("pad")), nullptr);

    // checkUniqueName ignores case: "PAD" collides with "Pad". The message quotes the candidate as
    // given.
    const auto taken = set.checkUniqueName(QStringLiteral("PAD"));
    EXPECT_EQ(taken.code, -1);
    EXPECT_EQ(taken.message(), QStringLiteral("Widget with name PAD already exists"));
    EXPECT_FALSE(set.checkUniqueName(QStringLiteral("Pad2")).isError());

    // addWidget takes what it is given: a broken name leaves the widget
    // unnamed and a duplicate goes through, so names from outside are
    // checked first.
    EXPECT_EQ(set.addWidget(WidgetType::SCV_BUTTON, QStringLiteral("1st"))->name(), QString());
    EXPECT_EQ(set.addWidget(WidgetType::SCV_BUTTON, QStringLiteral("Pad"))->name(),
              QStringLiteral("Pad"));
    // checkName runs the naming rules and the uniqueness check together. The digit rule reports
    // before the name is looked up in the set.
    EXPECT_EQ(set.checkName(QStringLiteral("1st")).message(),
              QStringLiteral("Widget name should not start with a digit"));
    // "pAd" collides, ignoring case, with the two widgets named "Pad" added above.
    EXPECT_EQ(set.checkName(QStringLiteral("pAd")).message(),
              QStringLiteral("Widget with name pAd already exists"));
    EXPECT_FALSE(set.checkName(QStringLiteral("Slider_2")).isError());
}

TEST_F(KvWidgetSetTest, ClearDeletesWidgetsWithTheirParts)
{
    // The matrix widget is taken because it has electrodes to watch.
    KvWidget *widget = set.addWidget(WidgetType::SCV_MATRIX_BUTTONS);
    // A QPointer nulls itself when its QObject is destroyed. The two null watchers prove that
    // clear deletes the widget and the electrode, not just detaches them.
    QPointer<KvWidget> watchWidget(widget);
    QPointer<KvElectrode> watchElectrode(widget->electrodes().at(0));
    set.clear();
    EXPECT_EQ(set.count(), 0);
    EXPECT_TRUE(watchWidget.isNull());
    EXPECT_TRUE(watchElectrode.isNull());
    // With the set empty again, default numbering restarts at 0.
    EXPECT_EQ(set.defaultWidgetName(WidgetType::SCV_BUTTON), QStringLiteral("Button0"));
}

TEST_F(KvWidgetSetTest, QueriesOfAnEmptySetAndOfOneDiplexedSlider)
{
    using Query = std::function<bool(const KvWidgetSet &)>;
    // anyWidgetUsing is the only query that takes an argument, so it is wrapped in a lambda that
    // captures the general properties.
    const KvGeneralProperties *general = configuration.generalProperties();
    // The member-function pointers convert to std::function because each is callable with a const
    // set reference. The name string is streamed into failure messages.
    const QList<QPair<const char *, Query>> queries = {
        { "anyScv", &KvWidgetSet::anyScv },
        { "anyMcv", &KvWidgetSet::anyMcv },
        { "anyScvButton", &KvWidgetSet::anyScvButton },
        { "anyMcvButton", &KvWidgetSet::anyMcvButton },
        { "anyScvMatrixButtons", &KvWidgetSet::anyScvMatrixButtons },
        { "anyMcvMatrixButtons", &KvWidgetSet::anyMcvMatrixButtons },
        { "anyScvTouchpad", &KvWidgetSet::anyScvTouchpad },
        { "anyMcvTouchpad", &KvWidgetSet::anyMcvTouchpad },
        { "anyScvSlider", &KvWidgetSet::anyScvSlider },
        { "anyScvLinearSlider", &KvWidgetSet::anyScvLinearSlider },
        { "anyScvRadialSlider", &KvWidgetSet::anyScvRadialSlider },
        { "anyScvLinearSliderWith", &KvWidgetSet::anyScvLinearSliderWith },
        { "anyScvProximity", &KvWidgetSet::anyScvProximity },
        { "anyScvTouchpadWith", &KvWidgetSet::anyScvTouchpadWith },
        { "anyPositionFilter", &KvWidgetSet::anyPositionFilter },
        { "anyScvPositionFilter", &KvWidgetSet::anyScvPositionFilter },
        { "anyMcvPositionFilter", &KvWidgetSet::anyMcvPositionFilter },
        { "anyWidgetSwitchA", &KvWidgetSet::anyWidgetSwitchA },
        { "anyWidgetSwitchB", &KvWidgetSet::anyWidgetSwitchB },
        { "anyWidgetUsing", [general](const KvWidgetSet &s) { return s.anyWidgetUsing(general); } },
        { "anyGestures", &KvWidgetSet::anyGestures },
        { "anyPositionOrMatrix", &KvWidgetSet::anyPositionOrMatrix },
        { "anyReportsPosition", &KvWidgetSet::anyReportsPosition },
        { "anyLinearSliderWith", &KvWidgetSet::anyLinearSliderWith },
        { "anyColumnsAndRows", &KvWidgetSet::anyColumnsAndRows },
        { "anyProximity", &KvWidgetSet::anyProximity },
        { "anyNonProximity", &KvWidgetSet::anyNonProximity },
        { "anyTouchpad", &KvWidgetSet::anyTouchpad },
    };
    // Stops the test if the table changes size, so a query cannot silently drop out of the checks
    // below.
    ASSERT_EQ(queries.size(), 28);
    for (const auto &q : queries)
        EXPECT_FALSE(q.second(set)) << q.first;

    // A single linear slider with diplexing on turns on exactly the eight queries below. The MCV,
    // button, matrix, touchpad, proximity, filter and gesture queries all stay false.
    set.addWidget(WidgetType::LINEAR_SLIDER)->properties().diplexing()->setTypedValue(true);
    const QStringList expectTrue = {
        "anyScvLinearSliderWith", "anyLinearSliderWith", "anyScvSlider", "anyScvLinearSlider",
        "anyReportsPosition",     "anyPositionOrMatrix", "anyScv",       "anyNonProximity"
    };
    for (const auto &q : queries)
        EXPECT_EQ(q.second(set), expectTrue.contains(QLatin1String(q.first))) << q.first;

    // Calling an empty std::function throws std::bad_function_call. The set holds one widget here,
    // so anyWidget does invoke the predicate it is given.
    EXPECT_THROW(set.anyWidget(std::function<bool(const KvWidget *)>()), std::bad_function_call);
}

// Each query against the one widget trait that switches it on.
TEST_F(KvWidgetSetTest, QueriesFollowTheirTrait)
{
    KvWidget *pad = set.addWidget(WidgetType::SCV_TOUCHPAD);
    KvWidget *mcvPad = set.addWidget(WidgetType::MCV_TOUCHPAD);
    KvWidget *proximity = set.addWidget(WidgetType::PROXIMITY);
    KvWidget *button = set.addWidget(WidgetType::MCV_BUTTON);
    KvGeneralProperties *general = configuration.generalProperties();

    // Four widgets cover both sensing modes, the touchpad types and proximity, but no SCV button
    // and no matrix.
    EXPECT_TRUE(set.anyScv() && set.anyMcv() && set.anyScvTouchpad() && set.anyMcvTouchpad());
    EXPECT_TRUE(set.anyScvProximity() && set.anyProximity() && set.anyMcvButton());
    EXPECT_FALSE(set.anyScvButton() || set.anyScvMatrixButtons() || set.anyMcvMatrixButtons());
    EXPECT_FALSE(set.anyScvTouchpadWith());
    // The SCV touchpad query needs a 5x5 centroid type; a new touchpad does not have one.
    pad->properties().centroidType()->setTypedValue(KvEnum::CentroidType::SCV5X5);
    EXPECT_TRUE(set.anyScvTouchpadWith());

    EXPECT_FALSE(set.anyPositionFilter());
    // A filter switch of a widget without positions does not count.
    button->properties().jitterFilter()->setTypedValue(true);
    EXPECT_FALSE(set.anyPositionFilter());
    // Jitter on the MCV touchpad does count, but only toward the MCV filter query; the SCV one
    // stays false.
    mcvPad->properties().jitterFilter()->setTypedValue(true);
    EXPECT_TRUE(set.anyPositionFilter() && set.anyMcvPositionFilter());
    EXPECT_FALSE(set.anyScvPositionFilter());

    // The adaptive filter and ballistic switches count whatever the type.
    EXPECT_FALSE(set.anyWidgetSwitchA() || set.anyWidgetSwitchB());
    button->properties().aiirFilter()->setTypedValue(true);
    proximity->properties().ballisticMult()->setTypedValue(true);
    EXPECT_TRUE(set.anyWidgetSwitchA() && set.anyWidgetSwitchB());

    // The regular-sensor switch counts while non-proximity widgets are present.
    general->regularRcIirFilterEn()->setTypedValue(true);
    EXPECT_TRUE(set.anyWidgetUsing(general));
    // Once only a proximity widget remains, the regular switch no longer counts. The proximity
    // average switch then does.
    set.clear();
    set.addWidget(WidgetType::PROXIMITY);
    EXPECT_FALSE(set.anyWidgetUsing(general));
    EXPECT_FALSE(set.anyNonProximity());
    general->proxRcAverageFilterEn()->setTypedValue(true);
    EXPECT_TRUE(set.anyWidgetUsing(general));

    // A new touchpad has gestures off until its enable switch is set.
    KvWidget *gestures = set.addWidget(WidgetType::MCV_TOUCHPAD);
    EXPECT_FALSE(set.anyGestures());
    gestures->properties().gestureEnable()->setTypedValue(true);
    EXPECT_TRUE(set.anyGestures());
}
