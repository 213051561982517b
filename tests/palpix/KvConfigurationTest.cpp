/*
 * Checks the sensing model on its own: it owns four property tables, marks itself modified on
 * changes to the general, SCV and MCV tables but not the tuner's, and derives channel count, clock
 * text, calibration, centroid multipliers and filter flags from property values. Bulk operations
 * are covered too: storing project values, a silent reset that keeps the clock and the modified
 * flag, announcing a load, and updating visibility. Each test gets a fresh version 2.0
 * configuration from the fixture, whose four table pointers are read once when the fixture is
 * built.
 */
#include "palpix/KvConfiguration.h"
#include "palpix/KvGeneralProperties.h"
#include "palpix/KvMcvProperties.h"
#include "palpix/KvScvProperties.h"
#include "palpix/KvTunerProperties.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::palpix;
using common::KvProperties;
using common::KvProperty;

namespace {

// Members are initialised in declaration order, so configuration exists before the four table
// pointers are read from it.
class KvConfigurationTest : public ::testing::Test
{
protected:
    KvConfiguration configuration { 2, 0 };
    KvGeneralProperties *general = configuration.generalProperties();
    KvScvProperties *scv = configuration.scvProperties();
    KvMcvProperties *mcv = configuration.mcvProperties();
    KvTunerProperties *tuner = configuration.tunerProperties();
};

} // namespace

TEST_F(KvConfigurationTest, OwnsItsFourTables)
{
    // Qt's parent ownership makes the configuration delete all four tables with itself.
    for (QObject *table : std::initializer_list<QObject *> { general, scv, mcv, tuner }) {
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->parent(), &configuration);
    }
    EXPECT_EQ(configuration.majorVersion(), 2);
    EXPECT_EQ(configuration.minorVersion(), 0);
    // A new model is empty, has no peripheral clock and is not modified.
    EXPECT_TRUE(configuration.isEmpty());
    EXPECT_EQ(configuration.peripheralClockHz(), 0u);
    EXPECT_DOUBLE_EQ(configuration.tolerance(), 0.00001);
    EXPECT_FALSE(configuration.isModified());
}

// One property from each table whose changes are written to the file.
TEST_F(KvConfigurationTest, GeneralScvAndMcvChangesMarkModified)
{
    for (KvProperty *p : { static_cast<KvProperty *>(general->numCentroids()),
                           static_cast<KvProperty *>(scv->scvShieldEn()),
                           static_cast<KvProperty *>(mcv->mcvMaxFingers()) }) {
        // Cleared before each property so that each pass proves its own table marks the model.
        configuration.setModified(false);
        // The restore is a second write, so the model must be marked modified even for a kind that
        // stays silent on the integer write.
        p->setIntValue(p->toInt() + 1); // not every kind announces an integer write
        p->restoreDefaultValue();
        EXPECT_TRUE(configuration.isModified()) << qPrintable(p->name());
    }
}

// Tuner values are left out of the modified flag, so setting them leaves it clear.
TEST_F(KvConfigurationTest, TunerChangesDoNotMarkModified)
{
    tuner->readMode()->setValue(QStringLiteral("Async"));
    tuner->scanCounter()->setValue(QStringLiteral("12"));
    EXPECT_FALSE(configuration.isModified());
}

// Switching multi-frequency scan on gives 3 channels, and switching it off again returns the count
// to 1.
TEST_F(KvConfigurationTest, ChannelCountFollowsMultiFrequencyScan)
{
    EXPECT_EQ(configuration.channelCount(), 1);
    general->multiFreqScanEn()->setValue(QStringLiteral("true"));
    EXPECT_EQ(configuration.channelCount(), 3);
    general->multiFreqScanEn()->setValue(QStringLiteral("false"));
    EXPECT_EQ(configuration.channelCount(), 1);
}

// The text is the clock divided by the divider, in whole kilohertz with the fraction dropped:
// 48000000 / 4 = 12000000 Hz gives "12000", 48000000 / 7 = 6857142 Hz gives "6857", and 1000 / 3 =
// 333 Hz gives "0". With no clock set every divider gives "N/A", and a divider of 0 gives "N/A"
// even once a clock is set.
TEST_F(KvConfigurationTest, ClockFrequencyTextInWholeKilohertz)
{
    for (unsigned divider : { 0u, 1u, 4u, 255u })
        EXPECT_EQ(configuration.clockFrequencyText(divider), QStringLiteral("N/A"));
    configuration.setPeripheralClockHz(48000000);
    EXPECT_EQ(configuration.clockFrequencyText(4), QStringLiteral("12000"));
    EXPECT_EQ(configuration.clockFrequencyText(7), QStringLiteral("6857"));
    EXPECT_EQ(configuration.clockFrequencyText(0), QStringLiteral("N/A"));
    configuration.setPeripheralClockHz(1000);
    EXPECT_EQ(configuration.clockFrequencyText(3), QStringLiteral("0"));
}

// Each sensing mode reads its own table's switch; both switches start on.
TEST_F(KvConfigurationTest, IdacAutoCalibrationPerSensingMode)
{
    EXPECT_TRUE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::SCV));
    EXPECT_TRUE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::MCV));
    scv->scvIdacAutocalEn()->setValue(QStringLiteral("false"));
    EXPECT_FALSE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::SCV));
    EXPECT_TRUE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::MCV));
    mcv->mcvIdacAutocalEn()->setValue(QStringLiteral("false"));
    EXPECT_FALSE(configuration.isIdacAutoCalibrationEnabled(KvEnum::SensingMode::MCV));

    // A mode value the function does not handle throws runtime_error with exactly this message.
    try {
        configuration.isIdacAutoCalibrationEnabled(static_cast<KvEnum::SensingMode>(2));
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Unhandled sensing mode");
    }
}

// The slider setting decides only LINEAR_SLIDER and the touchpad setting only the touchpads:
// "SNS_NUM" gives 1 and "SNS_NUM_MINUS_1" gives 0, while the default touchpad setting gives 0 for
// both touchpad types; every other type listed gives 1.
TEST_F(KvConfigurationTest, CentroidMultiplierPerWidgetType)
{
    general->sliderMultiplier()->setValue(QStringLiteral("SNS_NUM"));
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::LINEAR_SLIDER), 1);
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::SCV_TOUCHPAD), 0);
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::MCV_TOUCHPAD), 0);
    general->sliderMultiplier()->setValue(QStringLiteral("SNS_NUM_MINUS_1"));
    general->touchpadMultiplier()->setValue(QStringLiteral("SNS_NUM"));
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::LINEAR_SLIDER), 0);
    EXPECT_EQ(configuration.centroidMultiplierFor(KvEnum::WidgetType::MCV_TOUCHPAD), 1);
    for (auto type : { KvEnum::WidgetType::SCV_BUTTON, KvEnum::WidgetType::RADIAL_SLIDER,
                       KvEnum::WidgetType::MCV_MATRIX_BUTTONS, KvEnum::WidgetType::PROXIMITY })
        EXPECT_EQ(configuration.centroidMultiplierFor(type), 1);
}

// The argument picks the group: true counts only the proximity filters and false only the regular
// ones.
TEST_F(KvConfigurationTest, RawFilterSwitchesOfTheRightKind)
{
    EXPECT_FALSE(configuration.anyRawFilterEnabled(false));
    EXPECT_FALSE(configuration.anyRawFilterEnabled(true));
    for (auto *sw : { general->proxRcIirFilterEn(), general->proxRcMedianFilterEn(),
                      general->proxRcAverageFilterEn() }) {
        sw->setTypedValue(true);
        EXPECT_TRUE(configuration.anyRawFilterEnabled(true)) << qPrintable(sw->name());
        EXPECT_FALSE(configuration.anyRawFilterEnabled(false)) << qPrintable(sw->name());
        // Turned off again so that exactly one switch is on during each check.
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
    // Only the tuner's stored signal is watched; the other tables are checked through their
    // properties.
    QSignalSpy tunerStored(tuner, &KvProperties::proValuesStored);
    configuration.storeProjectValues();
    EXPECT_EQ(tunerStored.count(), 1);
    for (KvProperty *p : { static_cast<KvProperty *>(general->numCentroids()),
                           static_cast<KvProperty *>(scv->scvVref()),
                           static_cast<KvProperty *>(mcv->mcvMaxFingers()),
                           static_cast<KvProperty *>(tuner->deviceId()) }) {
        // Each value now matches its project copy yet still differs from its default, so storing
        // copied the current values rather than resetting them.
        EXPECT_FALSE(p->differsFromProject()) << qPrintable(p->name());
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
    // Storing first puts non-default values into the project copies; differsFromProject being
    // false after the reset then shows the project copies were reset too.
    configuration.storeProjectValues();
    ASSERT_TRUE(configuration.isModified());

    // The three spies show that the reset emits neither the modified signal, the layout signal nor
    // a property's value change.
    QSignalSpy modified(&configuration, &KvConfiguration::modifiedChanged);
    QSignalSpy layout(&configuration, &KvConfiguration::widgetLayoutChanged);
    QSignalSpy fingers(general->numCentroids(), &KvProperty::valueChanged);
    configuration.resetToDefaults();

    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(layout.count(), 0);
    EXPECT_EQ(fingers.count(), 0);
    EXPECT_TRUE(configuration.isModified());
    // The reset keeps the peripheral clock and the modified flag, while the values go back to
    // defaults: 1 centroid, full autotune, a modulation clock divider of 2 and a read mode of
    // "Synchronized".
    EXPECT_EQ(configuration.peripheralClockHz(), 24000000u);
    EXPECT_EQ(general->numCentroids()->typedValue(), 1u);
    EXPECT_FALSE(general->numCentroids()->differsFromProject());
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

    // The general, SCV and MCV tables each announce a fixed number of value changes while the
    // tuner announces none; the load and layout signals fire once each, and the model ends up
    // modified.
    EXPECT_EQ(generalSpy.count(), 23);
    EXPECT_EQ(scvSpy.count(), 24);
    EXPECT_EQ(mcvSpy.count(), 13);
    EXPECT_EQ(tunerSpy.count(), 0);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_TRUE(configuration.isModified());
}

TEST_F(KvConfigurationTest, UpdateAllPropertiesUpdatesTheFourTables)
{
    // With multi-frequency scan off, the divider offsets are hidden, the configuration id cannot
    // be edited and the tuner command is hidden.
    configuration.updateAllProperties(false);
    EXPECT_FALSE(scv->scvMfsDividerOffsetF1()->isVisible());
    EXPECT_FALSE(mcv->mcvMfsDividerOffsetF2()->isVisible());
    EXPECT_FALSE(tuner->configId()->isEditable());
    EXPECT_FALSE(tuner->tunerCmd()->isVisible());

    // Turning the scan on and updating again shows the offsets in both the SCV and MCV tables, so
    // their visibility follows the general table.
    general->multiFreqScanEn()->setTypedValue(true);
    configuration.updateAllProperties(true);
    EXPECT_TRUE(scv->scvMfsDividerOffsetF1()->isVisible());
    EXPECT_TRUE(mcv->mcvMfsDividerOffsetF2()->isVisible());
}
