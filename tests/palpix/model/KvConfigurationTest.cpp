/*
 * Tests KvConfiguration as the owner and coordinator of the general, SCV, MCV and tuner property
 * tables, the widget set and the pin model. The tests cover which changes set the modified flag
 * and the values derived from the tables: channel count, clock text, centroid multiplier, position
 * group counts and the config id. They also exercise the bulk operations (storing project values,
 * resetting, updating and announcing a loaded file), and the rebuilding that a widget layout
 * change starts. Several tests depend on call order: new widgets get position groups and pin
 * choices only after onWidgetLayoutChanged or onConfigLoaded, while changes to the centroid and
 * finger counts resize existing groups at once.
 */
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/properties/KvPositionProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/properties/KvTunerProperties.h"
#include "palpix/model/KvWidgetSet.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::palpix;
using common::KvProperties;
using common::KvProperty;

namespace {

// Members are initialised in declaration order, so configuration must come first: the table
// pointers below are read from it.
class KvConfigurationTest : public ::testing::Test
{
protected:
    KvConfiguration configuration { 2, 0 };
    KvGeneralProperties *general = configuration.generalProperties();
    KvScvProperties *scv = configuration.scvProperties();
    KvMcvProperties *mcv = configuration.mcvProperties();
    KvTunerProperties *tuner = configuration.tunerProperties();
    KvWidgetSet *widgets = configuration.widgetSet();
};

// Returns the index of each position group in stored order. It also expects every group to point
// back to the widget and to have no QObject parent.
QList<int> positionIndexes(const KvWidget *widget)
{
    QList<int> indexes;
    for (const auto &p : widget->properties().positions()) {
        EXPECT_EQ(p->widget(), widget);
        // The widget's properties are the one owner.
        EXPECT_EQ(p->parent(), nullptr);
        indexes.append(p->index());
    }
    return indexes;
}

} // namespace

// Each of the four tables is a QObject child of the configuration, so the configuration's
// destruction frees them.
TEST_F(KvConfigurationTest, OwnsItsFourTables)
{
    for (QObject *table : std::initializer_list<QObject *> { general, scv, mcv, tuner }) {
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->parent(), &configuration);
    }
    EXPECT_EQ(configuration.majorVersion(), 2);
    EXPECT_EQ(configuration.minorVersion(), 0);
    EXPECT_TRUE(configuration.isEmpty());
    // A clock of 0 means no clock is known yet. clockFrequencyText reports "N/A" and the clock
    // rules are skipped.
    EXPECT_EQ(configuration.peripheralClockHz(), 0u);
    // This tolerance widens the finger capacitance ranges used by the configuration checks.
    EXPECT_DOUBLE_EQ(configuration.tolerance(), 0.00001);
    EXPECT_FALSE(configuration.isModified());
}

TEST_F(KvConfigurationTest, GeneralScvAndMcvChangesMarkModified)
{
    for (KvProperty *p : { static_cast<KvProperty *>(general->numCentroids()),
                           static_cast<KvProperty *>(scv->scvShieldEn()),
                           static_cast<KvProperty *>(mcv->mcvMaxFingers()) }) {
        // The flag is cleared before each property, so each one proves on its own that it marks
        // the configuration modified.
        configuration.setModified(false);
        p->setIntValue(p->toInt() + 1); // not every kind announces an integer write
        // Restoring the default is a change that every property kind announces. The flag stays set
        // even though the value ends where it started, so it is not derived by comparing values.
        p->restoreDefaultValue();
        EXPECT_TRUE(configuration.isModified()) << qPrintable(p->name());
    }
}

TEST_F(KvConfigurationTest, TunerChangesDoNotMarkModified)
{
    // Even real value changes in the tuner table leave the modified flag alone.
    tuner->readMode()->setValue(QStringLiteral("Async"));
    tuner->scanCounter()->setValue(QStringLiteral("12"));
    EXPECT_FALSE(configuration.isModified());
}

TEST_F(KvConfigurationTest, ChannelCountFollowsMultiFrequencyScan)
{
    // One channel without multi-frequency scan and three with it, recomputed on every call.
    EXPECT_EQ(configuration.channelCount(), 1);
    general->multiFreqScanEn()->setValue(QStringLiteral("true"));
    EXPECT_EQ(configuration.channelCount(), 3);
    general->multiFreqScanEn()->setValue(QStringLiteral("false"));
    EXPECT_EQ(configuration.channelCount(), 1);
}

TEST_F(KvConfigurationTest, ClockFrequencyTextInWholeKilohertz)
{
    // Without a clock, every divider, including 0, gives "N/A".
    for (unsigned divider : { 0u, 1u, 4u, 255u })
        EXPECT_EQ(configuration.clockFrequencyText(divider), QStringLiteral("N/A"));
    configuration.setPeripheralClockHz(48000000);
    // 48,000,000 / 4 = 12,000,000 Hz, shown as 12000 kHz. For divider 7, 48,000,000 / 7 =
    // 6,857,142 Hz, which truncates to 6857.
    EXPECT_EQ(configuration.clockFrequencyText(4), QStringLiteral("12000"));
    EXPECT_EQ(configuration.clockFrequencyText(7), QStringLiteral("6857"));
    EXPECT_EQ(configuration.clockFrequencyText(0), QStringLiteral("N/A"));
    configuration.setPeripheralClockHz(1000);
    // 1000 / 3 = 333 Hz, which truncates to 0 kHz rather than rounding.
    EXPECT_EQ(configuration.clockFrequencyText(3), QStringLiteral("0"));
}

TEST_F(KvConfigurationTest, IdacAutoCalibrationPerSensingMode)
{
    EXPECT_TRUE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::SCV));
    EXPECT_TRUE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::MCV));
    // The SCV and MCV switches are independent: turning off the SCV one leaves MCV enabled.
    scv->scvIdacAutocalEn()->setValue(QStringLiteral("false"));
    EXPECT_FALSE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::SCV));
    EXPECT_TRUE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::MCV));
    mcv->mcvIdacAutocalEn()->setValue(QStringLiteral("false"));
    EXPECT_FALSE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::MCV));

    try {
        // Any sensing mode other than SCV or MCV throws rather than returning a default.
        configuration.isIdacAutoCalibrationEnabled(static_cast<KvEnum::SensingMode>(2));
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Unhandled sensing mode");
    }
}

TEST_F(KvConfigurationTest, CentroidMultiplierPerWidgetType)
{
    // SNS_NUM gives 1 and SNS_NUM_MINUS_1 gives 0. The linear slider follows the slider setting,
    // and both touchpad types follow the touchpad setting.
    general->sliderMultiplier()->setValue(QStringLiteral("SNS_NUM"));
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::LINEAR_SLIDER), 1);
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::SCV_TOUCHPAD), 0);
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::MCV_TOUCHPAD), 0);
    general->sliderMultiplier()->setValue(QStringLiteral("SNS_NUM_MINUS_1"));
    general->touchpadMultiplier()->setValue(QStringLiteral("SNS_NUM"));
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::LINEAR_SLIDER), 0);
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::MCV_TOUCHPAD), 1);
    // These types give 1 whatever either setting says; the radial slider does not follow the
    // slider setting.
    for (auto type : { KvEnum::WidgetType::SCV_BUTTON, KvEnum::WidgetType::RADIAL_SLIDER,
                       KvEnum::WidgetType::MCV_MATRIX_BUTTONS, KvEnum::WidgetType::PROXIMITY })
        EXPECT_EQ(configuration.centroidMultiplierFor(type), 1);
}

TEST_F(KvConfigurationTest, RawFilterSwitchesOfTheRightKind)
{
    // The argument selects the proximity switches (true) or the regular ones (false). With all
    // switches at their defaults, neither kind is on.
    EXPECT_FALSE(configuration.anyRawFilterEnabled(false));
    EXPECT_FALSE(configuration.anyRawFilterEnabled(true));
    for (auto *sw : { general->proxRcIirFilterEn(), general->proxRcMedianFilterEn(),
                      general->proxRcAverageFilterEn() }) {
        sw->setTypedValue(true);
        EXPECT_TRUE(configuration.anyRawFilterEnabled(true)) << qPrintable(sw->name());
        EXPECT_FALSE(configuration.anyRawFilterEnabled(false)) << qPrintable(sw->name());
        // Each switch is turned back off, so the next iteration tests one switch alone.
        sw->setTypedValue(false);
    }
    for (auto *sw : { general->regularRcIirFilterEn(), general->regularRcMedianFilterEn(),
                      general->regularRcAverageFilterEn() }) {
        sw->setTypedValue(true);
        EXPECT_TRUE(configuration.anyRawFilterEnabled(false)) << qPrintable(sw->name());
        EXPECT_FALSE(configuration.anyRawFilterEnabled(true)) << qPrintable(sw->name());
        sw->setTypedValue(false);
    }
}

TEST_F(KvConfigurationTest, StoreProjectValuesCoversAllFourTables)
{
    general->numCentroids()->setTypedValue(2);
    scv->scvVref()->setTypedValue(1000);
    mcv->mcvMaxFingers()->setTypedValue(2);
    tuner->deviceId()->setTypedValue(7);
    // Only the tuner table is spied on, checking that it announces the store exactly once.
    QSignalSpy tunerStored(tuner, &KvProperties::proValuesStored);
    configuration.storeProjectValues();
    EXPECT_EQ(tunerStored.count(), 1);
    for (KvProperty *p : { static_cast<KvProperty *>(general->numCentroids()),
                           static_cast<KvProperty *>(scv->scvVref()),
                           static_cast<KvProperty *>(mcv->mcvMaxFingers()),
                           static_cast<KvProperty *>(tuner->deviceId()) }) {
        EXPECT_FALSE(p->differsFromProject()) << qPrintable(p->name());
        // Values set away from their defaults still differ from the default after the store; only
        // the project baseline moved.
        EXPECT_TRUE(p->differsFromDefault()) << qPrintable(p->name());
    }
}

TEST_F(KvConfigurationTest, ResetToDefaultsIsSilentAndKeepsClockAndModifiedFlag)
{
    configuration.setPeripheralClockHz(24000000);
    general->numCentroids()->setTypedValue(4);
    scv->scvAutotune()->setValue(QStringLiteral("DISABLE"));
    mcv->mcvModClkDivider()->setTypedValue(9);
    tuner->readMode()->setValue(QStringLiteral("Async"));
    configuration.storeProjectValues();
    ASSERT_TRUE(configuration.isModified());

    QSignalSpy modified(&configuration, &KvConfiguration::modifiedChanged);
    QSignalSpy layout(&configuration, &KvConfiguration::widgetLayoutChanged);
    QSignalSpy fingers(general->numCentroids(), &KvProperty::valueChanged);
    // The reset emits no modified, layout or property value signals, as the three spies show.
    configuration.resetToDefaults();

    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(layout.count(), 0);
    EXPECT_EQ(fingers.count(), 0);
    EXPECT_TRUE(configuration.isModified());
    EXPECT_EQ(configuration.peripheralClockHz(), 24000000u);
    // Defaults after the reset: 1 centroid, full auto-tune, MCV divider 2 and Synchronized read
    // mode.
    EXPECT_EQ(general->numCentroids()->typedValue(), 1u);
    EXPECT_FALSE(general->numCentroids()->differsFromProject());
    // isFullAutoTune is true again after the tuning mode was set to DISABLE before the reset.
    EXPECT_TRUE(scv->isFullAutoTune());
    EXPECT_EQ(mcv->mcvModClkDivider()->typedValue(), 2u);
    EXPECT_EQ(tuner->readMode()->valueText(), QStringLiteral("Synchronized"));
}

TEST_F(KvConfigurationTest, OnConfigLoadedAnnouncesFileTablesButNotTheTuner)
{
    QSignalSpy generalSpy(general, &KvProperties::propertyValueChanged);
    QSignalSpy scvSpy(scv, &KvProperties::propertyValueChanged);
    QSignalSpy mcvSpy(mcv, &KvProperties::propertyValueChanged);
    QSignalSpy tunerSpy(tuner, &KvProperties::propertyValueChanged);
    QSignalSpy loaded(&configuration, &KvConfiguration::configLoaded);
    QSignalSpy layout(&configuration, &KvConfiguration::widgetLayoutChanged);

    configuration.onConfigLoaded();

    // The counts are exact per table. A change in how many properties a table announces on load
    // changes them.
    EXPECT_EQ(generalSpy.count(), 23);
    EXPECT_EQ(scvSpy.count(), 24);
    EXPECT_EQ(mcvSpy.count(), 13);
    EXPECT_EQ(tunerSpy.count(), 0);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(layout.count(), 1);
    // Loading a file leaves the configuration marked modified.
    EXPECT_TRUE(configuration.isModified());
}

TEST_F(KvConfigurationTest, UpdateAllPropertiesUpdatesTheFourTables)
{
    // Visibility and editability are recomputed across all four tables by this one call.
    configuration.updateAllProperties(false);
    EXPECT_FALSE(scv->scvMfsDividerOffsetF1()->isVisible());
    EXPECT_FALSE(mcv->mcvMfsDividerOffsetF2()->isVisible());
    EXPECT_FALSE(tuner->configId()->isEditable());
    EXPECT_FALSE(tuner->tunerCmd()->isVisible());

    general->multiFreqScanEn()->setTypedValue(true);
    configuration.updateAllProperties(true);
    // With multi-frequency scan on, the next update shows the per-frequency divider offsets in
    // both the SCV and MCV tables.
    EXPECT_TRUE(scv->scvMfsDividerOffsetF1()->isVisible());
    EXPECT_TRUE(mcv->mcvMfsDividerOffsetF2()->isVisible());
}

TEST_F(KvConfigurationTest, OwnsTheWidgetSetAndThePinModel)
{
    ASSERT_NE(widgets, nullptr);
    ASSERT_NE(configuration.pinModel(), nullptr);
    EXPECT_EQ(widgets->parent(), &configuration);
    // The pin model is a QObject child of the configuration, like the widget set.
    EXPECT_EQ(configuration.pinModel()->parent(), &configuration);
    widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON);
    // Adding a single widget makes the configuration non-empty.
    EXPECT_FALSE(configuration.isEmpty());
}

TEST_F(KvConfigurationTest, PositionGroupsFollowTheCounts)
{
    KvWidget *slider = widgets->addWidget(KvEnum::WidgetType::LINEAR_SLIDER);
    KvWidget *diplexed = widgets->addWidget(KvEnum::WidgetType::LINEAR_SLIDER);
    diplexed->properties().diplexing()->setTypedValue(true);
    KvWidget *button = widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON);
    KvWidget *proximity = widgets->addWidget(KvEnum::WidgetType::PROXIMITY);
    KvWidget *matrix = widgets->addWidget(KvEnum::WidgetType::MCV_MATRIX_BUTTONS);
    KvWidget *scvPad = widgets->addWidget(KvEnum::WidgetType::SCV_TOUCHPAD);
    KvWidget *mcvPad = widgets->addWidget(KvEnum::WidgetType::MCV_TOUCHPAD);
    // New widgets get their groups with the next layout change.
    EXPECT_TRUE(slider->properties().positions().empty());
    configuration.onWidgetLayoutChanged();

    // Defaults: a linear slider has one group per centroid (1), an SCV touchpad 2, an MCV touchpad
    // 3 and a matrix 1.
    EXPECT_EQ(positionIndexes(slider), QList<int>({ 0 }));
    EXPECT_EQ(positionIndexes(scvPad), QList<int>({ 0, 1 }));
    EXPECT_EQ(positionIndexes(mcvPad), QList<int>({ 0, 1, 2 }));
    EXPECT_EQ(positionIndexes(matrix), QList<int>({ 0 }));

    // A centroid count change resizes existing groups at once, with no layout change call.
    general->numCentroids()->setValue(QStringLiteral("2"));
    EXPECT_EQ(positionIndexes(slider), QList<int>({ 0, 1 }));
    // Diplexing changes how the slider is scanned, not how many positions
    // it reports.
    EXPECT_EQ(positionIndexes(diplexed), QList<int>({ 0, 1 }));
    // Buttons and proximity widgets report no positions, so they get no groups.
    EXPECT_TRUE(button->properties().positions().empty());
    EXPECT_TRUE(proximity->properties().positions().empty());
    general->numCentroids()->setValue(QStringLiteral("3"));
    EXPECT_EQ(positionIndexes(slider), QList<int>({ 0, 1, 2 }));

    // The MCV touchpad's group count follows the maximum finger count.
    mcv->mcvMaxFingers()->setValue(QStringLiteral("1"));
    EXPECT_EQ(positionIndexes(mcvPad), QList<int>({ 0 }));
    // No group is a QObject child as well, so nothing else can delete one.
    EXPECT_TRUE(mcvPad->findChildren<KvPositionProperties *>().isEmpty());
}

TEST_F(KvConfigurationTest, PositionGroupCountPerType)
{
    using T = KvEnum::WidgetType;
    general->numCentroids()->setTypedValue(2);
    mcv->mcvMaxFingers()->setTypedValue(3);
    // Linear slider follows numCentroids (2) and MCV touchpad follows mcvMaxFingers (3). Radial
    // sliders, matrices and SCV touchpads have fixed counts.
    const QList<QPair<T, int>> cases = { { T::SCV_BUTTON, 0 },         { T::MCV_BUTTON, 0 },
                                         { T::PROXIMITY, 0 },          { T::LINEAR_SLIDER, 2 },
                                         { T::RADIAL_SLIDER, 1 },      { T::SCV_MATRIX_BUTTONS, 1 },
                                         { T::MCV_MATRIX_BUTTONS, 1 }, { T::SCV_TOUCHPAD, 2 },
                                         { T::MCV_TOUCHPAD, 3 } };
    for (const auto &c : cases)
        EXPECT_EQ(configuration.positionGroupCount(c.first), c.second) << int(c.first);
    // 9 and -1 lie outside the widget type values and throw instead of yielding a count.
    for (int bad : { 9, -1 }) {
        try {
            configuration.positionGroupCount(static_cast<T>(bad));
            FAIL() << bad;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Unhandled widget type");
        }
    }
}

// The firmware writes as many positions as a widget's centroid configuration
// reports into the widget's run of the tuner's position array, which holds one
// element per position group: a widget with fewer groups than reported
// positions would have its last positions written over the next widget's.
TEST_F(KvConfigurationTest, EveryReportedPositionHasAPositionGroup)
{
    using T = KvEnum::WidgetType;
    // Walks every type value from SCV_BUTTON to PROXIMITY. Each variant's three bits select
    // diplexing, a 5x5 centroid and two-finger detection; for example, variant 6 gives no
    // diplexing, 5x5 and two-finger detection.
    for (int type = int(T::SCV_BUTTON); type <= int(T::PROXIMITY); ++type) {
        for (int variant = 0; variant < 8; ++variant) {
            KvWidgetProperties &p = widgets->addWidget(static_cast<T>(type))->properties();
            p.diplexing()->setTypedValue((variant & 1) != 0);
            p.centroidType()->setTypedValue((variant & 2) != 0 ? KvEnum::CentroidType::SCV5X5
                                                               : KvEnum::CentroidType::SCV3X3);
            p.twoFingerDetection()->setTypedValue((variant & 4) != 0);
        }
    }
    // 4 × 3 = 12 count combinations, including 0 centroids, each followed by a layout change.
    for (unsigned int centroids = 0; centroids <= 3; ++centroids) {
        for (unsigned int fingers = 1; fingers <= 3; ++fingers) {
            general->numCentroids()->setTypedValue(centroids);
            mcv->mcvMaxFingers()->setTypedValue(fingers);
            configuration.onWidgetLayoutChanged();
            for (const KvWidget *widget : widgets->objects()) {
                const unsigned int reported = widget->positionCount(&configuration);
                // Having more groups than reported positions is allowed; having fewer fails.
                EXPECT_GE(unsigned(widget->properties().positions().size()), reported)
                    << "type " << int(widget->type()) << ", diplexing "
                    << widget->isLinearSliderWith() << ", centroids " << centroids << ", fingers "
                    << fingers;
            }
        }
    }
}

// A count from a file that the generated sources cannot carry must neither
// exhaust memory nor reach the generated code: nothing is allocated for it,
// and it is reported.
TEST_F(KvConfigurationTest, OversizedCountsAreRefusedNotAllocated)
{
    // With no widgets and default counts, no limit is broken.
    EXPECT_TRUE(configuration.checkCountLimits().empty());
    general->numCentroids()->setTypedValue(2147483647u);
    mcv->mcvMaxFingers()->setTypedValue(4);
    scv->scvTotalShieldCount()->setTypedValue(256);
    scv->scvShieldEn()->setTypedValue(true);
    // Counts no widget uses are left alone.
    EXPECT_TRUE(configuration.checkCountLimits().empty());

    // A linear slider uses the centroid count and an MCV touchpad uses the finger count, so the
    // oversized counts now matter.
    KvWidget *slider = widgets->addWidget(KvEnum::WidgetType::LINEAR_SLIDER);
    KvWidget *pad = widgets->addWidget(KvEnum::WidgetType::MCV_TOUCHPAD);
    configuration.onWidgetLayoutChanged();
    // No groups at all are created while the counts are oversized.
    EXPECT_TRUE(slider->properties().positions().empty());
    EXPECT_TRUE(pad->properties().positions().empty());

    // Three errors in a fixed order (centroids, fingers, shields), with code -1 on the first.
    const std::vector<orvo::config_toolkit::KvError> errors = configuration.checkCountLimits();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].code, -1);
    EXPECT_EQ(errors[0].message(),
              QStringLiteral("Number of reported centroids 2147483647 exceeds the maximum of 3"));
    EXPECT_EQ(errors[1].message(),
              QStringLiteral("Number of reported fingers 4 exceeds the maximum of 3"));
    EXPECT_EQ(errors[2].message(),
              QStringLiteral("Total shield count 256 exceeds the maximum of 255"));

    // The largest counts that fit are taken.
    general->numCentroids()->setTypedValue(3);
    mcv->mcvMaxFingers()->setTypedValue(3);
    scv->scvTotalShieldCount()->setTypedValue(255);
    // 3, 3 and 255 are the largest accepted counts. Groups are then sized without another layout
    // change call.
    EXPECT_TRUE(configuration.checkCountLimits().empty());
    EXPECT_EQ(slider->properties().positions().size(), 3u);
    EXPECT_EQ(pad->properties().positions().size(), 3u);
}

TEST_F(KvConfigurationTest, LayoutChangesPrunePinsThatAreGone)
{
    KvWidget *a = widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON, QStringLiteral("A"));
    KvWidget *b = widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON, QStringLiteral("B"));
    common::KvPropertyStringList *pins = b->electrodes().at(0)->properties().pinsProperty();
    // "Nowhere" names no pin in the pin table, so the next layout change drops it and keeps the
    // other two.
    pins->setValue(QStringLiteral("Dedicated pin,A_Sns0,Nowhere"));

    QSignalSpy layout(&configuration, &KvConfiguration::widgetLayoutChanged);
    configuration.setModified(false);
    configuration.onWidgetLayoutChanged();
    EXPECT_EQ(pins->value().toString(), QStringLiteral("Dedicated pin,A_Sns0"));
    // Pruning emits the layout signal once and marks the configuration modified.
    EXPECT_EQ(layout.count(), 1);
    EXPECT_TRUE(configuration.isModified());
    // The electrode tables were brought up to date with the new pin table.
    EXPECT_EQ(b->electrodes().at(0)->properties().pinsProperty()->items().size(), 2);

    // A's own pin goes away: B keeps only its dedicated pin.
    a->electrodes().at(0)->properties().pinsProperty()->setValue(QStringLiteral("B_Sns0"));
    // onConfigLoaded prunes pins the same way a layout change does.
    configuration.onConfigLoaded();
    EXPECT_EQ(pins->value().toString(), QStringLiteral("Dedicated pin"));
    QStringList rows;
    for (const KvPinEntry &e : configuration.pinModel()->entries())
        rows.append(e.name());
    // The pin table lists Cmod first, followed by the sensing pins that remain.
    EXPECT_EQ(rows, QStringList({ "Cmod", "B_Sns0" }));
}

TEST_F(KvConfigurationTest, PinChoicesHoldWhatTheLastUpdateSaw)
{
    widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON, QStringLiteral("A"));
    KvWidget *b = widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON, QStringLiteral("B"));
    configuration.onWidgetLayoutChanged();
    common::KvPropertyStringList *pins = b->electrodes().at(0)->properties().pinsProperty();
    // Reads the value text of each choice the pin property currently offers.
    auto texts = [pins] {
        QStringList list;
        for (const common::KvEnumItem &item : pins->items())
            list.append(item.value.toString());
        return list;
    };
    // B is offered the dedicated pin and A's pin, but not its own.
    EXPECT_EQ(texts(), QStringList({ "Dedicated pin", "A_Sns0" }));

    // A new widget changes the pin table, but not the choices until the
    // electrode tables are updated again.
    widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON, QStringLiteral("C"));
    // Rebuilding the pin table alone leaves the electrode choices as they were.
    configuration.pinModel()->rebuild(&configuration);
    EXPECT_EQ(texts(), QStringList({ "Dedicated pin", "A_Sns0" }));
    configuration.onWidgetLayoutChanged();
    EXPECT_EQ(texts(), QStringList({ "Dedicated pin", "A_Sns0", "C_Sns0" }));

    // A table copied from this one offers the same choices.
    common::KvPropertyStringList copy(QStringLiteral("PINS"), QString(), QString(), nullptr);
    // copyFrom carries the choices as well as the value, so the copy has all three.
    copy.copyFrom(*pins);
    EXPECT_EQ(copy.items().size(), 3);
}

TEST_F(KvConfigurationTest, WidgetChangesDoNotMarkModified)
{
    KvWidget *w = widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON);
    configuration.setModified(false);
    // Unlike the general, SCV and MCV tables, widget and electrode values do not set the modified
    // flag.
    w->properties().fingerTh()->setTypedValue(5);
    w->electrodes().at(0)->properties().idac0()->setValue(QStringLiteral("7"));
    EXPECT_FALSE(configuration.isModified());
}

TEST_F(KvConfigurationTest, StoreProjectValuesAndResetCoverTheWidgets)
{
    KvWidget *w = widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON);
    w->properties().fingerTh()->setTypedValue(5);
    w->electrodes().at(0)->properties().idac0()->setValue(QStringLiteral("7"));
    w->sensors().at(0)->properties().diff()->setTypedValue(3);
    // The store reaches widget, electrode and sensor tables as well as the four configuration
    // tables.
    configuration.storeProjectValues();
    EXPECT_FALSE(w->properties().fingerTh()->differsFromProject());
    EXPECT_FALSE(w->electrodes().at(0)->properties().idac0()->differsFromProject());
    EXPECT_FALSE(w->sensors().at(0)->properties().diff()->differsFromProject());

    configuration.resetToDefaults();
    // A reset also removes every widget.
    EXPECT_TRUE(configuration.isEmpty());
}

TEST_F(KvConfigurationTest, UpdateAllPropertiesReachesWidgetElectrodeAndSensorTables)
{
    KvWidget *w = widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON);
    // The update reaches the widget, electrode and sensor tables, hiding properties on each.
    configuration.updateAllProperties(false);
    EXPECT_FALSE(w->properties().gestureDetected()->isVisible());
    EXPECT_FALSE(w->electrodes().at(0)->properties().idac1()->isVisible());
    EXPECT_FALSE(w->sensors().at(0)->properties().idac1()->isVisible());
}

// The id mixes, per widget, the sensor count, the type, the tuning mode and
// whether SCV and MCV widgets exist, with the constants fixed in the header.
TEST_F(KvConfigurationTest, ConfigIdOfTheWidgetLayout)
{
    // With no widgets the id equals configIdInitial.
    EXPECT_EQ(configuration.configId(), KvConfiguration::configIdInitial);
    EXPECT_EQ(KvConfiguration::configIdInitial, 0x4b56);

    // One SCV button under HWTH: inputs 1, 0, 2, 1, 0, worked by hand.
    widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON);
    EXPECT_EQ(configuration.configId(), 0x1841);

    // The id follows the layout: sensors, order and tuning mode count.
    widgets->at(0)->setColumnCount(2);
    // The sensors are rebuilt so the new column count actually changes the sensor count the id
    // reads.
    widgets->at(0)->sensors().rebuild();
    const quint16 twoSensors = configuration.configId();
    EXPECT_NE(twoSensors, 0x1841);
    scv->scvAutotune()->setTypedValue(KvEnum::TuningMode::DISABLE);
    EXPECT_NE(configuration.configId(), twoSensors);

    widgets->clear();
    widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON);
    widgets->addWidget(KvEnum::WidgetType::MCV_BUTTON);
    const quint16 forward = configuration.configId();
    widgets->clear();
    widgets->addWidget(KvEnum::WidgetType::MCV_BUTTON);
    widgets->addWidget(KvEnum::WidgetType::SCV_BUTTON);
    // Swapping the order of the same two widgets changes the id, so widget order is part of the
    // result.
    EXPECT_NE(configuration.configId(), forward);
}
