/*
 * Tests KvPointerTables, which turns a configuration into array sizes, per-widget pointer strings
 * into the generated arrays, and pin row lists. Each test adds widgets and edits their pin
 * assignments or properties, then calls tables(). tables() rebuilds the pin model, calls
 * onPositionCountChanged and only then constructs the tables, so every change must come before
 * that call. Pointers are compared as "&array[Nu]" strings or "NULL". N counts the elements
 * already taken by the widgets before it in widget order, and the tests check worked sizes for
 * each filter and feature.
 */
#include "palpix/codegen/KvPointerTables.h"
#include "common/KvTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"

#include <gtest/gtest.h>

using namespace orvo::palpix;
using WidgetType = KvEnum::WidgetType;
using ElectrodeKind = KvEnum::ElectrodeKind;

namespace {

// Builds its own configuration, with direct references to the widget set, general and SCV
// properties it edits.
class KvPointerTablesTest : public ::testing::Test
{
protected:
    // With a count, sets the sensor electrodes and rebuilds the sensors to match. The default -1
    // keeps the type's default layout.
    KvWidget *add(WidgetType type, const QString &name, int electrodes = -1)
    {
        KvWidget *widget = widgets.addWidget(type, name);
        if (electrodes >= 0) {
            widget->electrodes().setCountOf(ElectrodeKind::Sensor, electrodes);
            widget->sensors().rebuild();
        }
        return widget;
    }
    // Replaces the assignment text of one electrode; the tests write several pins separated by
    // commas.
    void setPins(KvWidget *widget, int electrode, const QString &pins)
    {
        widget->electrodes().at(electrode)->properties().pinsProperty()->setValue(pins);
    }
    // The pin rows of the current layout, without dropping pin names the
    // model does not know (the tables must cope with those).
    KvPointerTables tables()
    {
        configuration.pinModel()->rebuild(&configuration);
        configuration.onPositionCountChanged();
        return KvPointerTables(configuration);
    }

    KvConfiguration configuration { 2, 0 };
    // These references are declared after configuration because members are initialised in
    // declaration order and they dereference it.
    KvWidgetSet &widgets = *configuration.widgetSet();
    KvGeneralProperties &general = *configuration.generalProperties();
    KvScvProperties &scv = *configuration.scvProperties();
};

} // namespace

// The sequence lists every index once, then every third index starting from 0, then from 1, then
// from 2, so its length is twice the count. For 7: 0..6, then 0,3,6 | 1,4 | 2,5. For 1 it is just
// 0,0.
TEST(KvPointerTablesDiplex, SequenceVisitsAllThenEveryThird)
{
    const QVector<QVector<int>> expected = {
        {},
        { 0, 0 },
        { 0, 1, 0, 1 },
        { 0, 1, 2, 0, 1, 2 },
        { 0, 1, 2, 3, 0, 3, 1, 2 },
        { 0, 1, 2, 3, 4, 0, 3, 1, 4, 2 },
        { 0, 1, 2, 3, 4, 5, 6, 0, 3, 6, 1, 4, 2, 5 },
    };
    // counts[i] is the argument whose result must be expected[i].
    const int counts[] = { 0, 1, 2, 3, 4, 5, 7 };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(KvPointerTables::diplexSequence(counts[i]), expected[i]) << counts[i];
}

// Even with the shield on, an empty configuration gives zero for every size and empty pointer and
// pin lists. The shield pointer is the literal NULL.
TEST_F(KvPointerTablesTest, EmptyConfigurationHasNothing)
{
    scv.scvShieldEn()->setTypedValue(true);
    const KvPointerTables t = tables();
    EXPECT_EQ(t.widgetCount + t.electrodeCount + t.sensorCount + t.rawHistoryPerChannel
                  + t.iirHistoryLowPerChannel + t.debounceSize + t.diplexSize + t.noiseEnvelopeSize
                  + t.positionFilterHistorySize + t.touchFilterHistoryCount + t.scvTouchBufferCount
                  + t.scvTouchpadMaxSensors + t.mcvTouchHistoryCount + t.ballisticWidgetCount
                  + t.gestureWidgetCount,
              0u);
    EXPECT_FALSE(t.mcvTouchBufferEnabled);
    EXPECT_TRUE(t.sensorPinNames.isEmpty());
    EXPECT_TRUE(t.pinPointers.isEmpty());
    EXPECT_TRUE(t.widgetContextPointers.isEmpty());
    EXPECT_TRUE(t.positionHistoryEntries.isEmpty());
    // Shield pins exist only with an SCV widget.
    EXPECT_TRUE(t.shieldPinNames.isEmpty());
    EXPECT_EQ(t.shieldPinConfigPointer, QStringLiteral("NULL"));
}

// The slider's sensors take rows 0 to 2. B_Sns0 and B_Sns1 name a single existing pin, so they
// point at row 1 and add no rows. B_Sns2 has its own pin plus S_Sns0, so it gets a run of two rows
// from row 3: its own name, then a second S_Sns0 row. B_Sns3 and B_Sns4 get no rows and no entries
// in pinPointers or pinCounts.
TEST_F(KvPointerTablesTest, PinRunsAndSharedSinglePins)
{
    KvWidget *slider = add(WidgetType::LINEAR_SLIDER, QStringLiteral("S"), 3);
    KvWidget *b = add(WidgetType::SCV_BUTTON, QStringLiteral("B"), 5);
    // B_Sns0 and B_Sns1 share S_Sns1 (a single pin, not their own);
    // B_Sns2 has its own pin and S_Sns0; B_Sns3 names a pin nobody has;
    // B_Sns4 has an empty assignment.
    setPins(b, 0, QStringLiteral("S_Sns1"));
    setPins(b, 1, QStringLiteral("S_Sns1"));
    setPins(b, 2, QStringLiteral("Dedicated pin,S_Sns0"));
    setPins(b, 3, QStringLiteral("Nowhere"));
    // A list holding one empty name is set directly, giving an empty assignment instead of a
    // parsed text.
    b->electrodes().at(4)->properties().pinsProperty()->setTypedValue(QStringList { QString() });
    Q_UNUSED(slider)

    const KvPointerTables t = tables();
    EXPECT_EQ(t.sensorPinNames,
              QVector<QString>({ QStringLiteral("S_Sns0"), QStringLiteral("S_Sns1"),
                                 QStringLiteral("S_Sns2"), QStringLiteral("B_Sns2"),
                                 QStringLiteral("S_Sns0") }));
    const QMap<QString, QString> pointers = {
        { QStringLiteral("S_Sns0"), QStringLiteral("&kv_palpix_pinConfig[0u]") },
        { QStringLiteral("S_Sns1"), QStringLiteral("&kv_palpix_pinConfig[1u]") },
        { QStringLiteral("S_Sns2"), QStringLiteral("&kv_palpix_pinConfig[2u]") },
        { QStringLiteral("B_Sns0"), QStringLiteral("&kv_palpix_pinConfig[1u]") },
        { QStringLiteral("B_Sns1"), QStringLiteral("&kv_palpix_pinConfig[1u]") },
        { QStringLiteral("B_Sns2"), QStringLiteral("&kv_palpix_pinConfig[3u]") },
    };
    EXPECT_EQ(t.pinPointers, pointers);
    const QMap<QString, int> counts = {
        { QStringLiteral("S_Sns0"), 1 }, { QStringLiteral("S_Sns1"), 1 },
        { QStringLiteral("S_Sns2"), 1 }, { QStringLiteral("B_Sns0"), 1 },
        { QStringLiteral("B_Sns1"), 1 }, { QStringLiteral("B_Sns2"), 2 },
    };
    EXPECT_EQ(t.pinCounts, counts);
}

// The unknown name is dropped from the run, so B_Sns0 keeps only its own row, at 0, with a count
// of 1.
TEST_F(KvPointerTablesTest, RunSkipsPinsTheModelDoesNotHold)
{
    KvWidget *b = add(WidgetType::SCV_BUTTON, QStringLiteral("B"), 1);
    setPins(b, 0, QStringLiteral("Dedicated pin,Nowhere"));
    const KvPointerTables t = tables();
    EXPECT_EQ(t.sensorPinNames, QVector<QString>({ QStringLiteral("B_Sns0") }));
    EXPECT_EQ(t.pinPointers.value(QStringLiteral("B_Sns0")),
              QStringLiteral("&kv_palpix_pinConfig[0u]"));
    EXPECT_EQ(t.pinCounts.value(QStringLiteral("B_Sns0")), 1);
}

TEST_F(KvPointerTablesTest, ProximityFilterSizes)
{
    general.proxRcAverageFilterEn()->setTypedValue(true);
    general.regularRcMedianFilterEn()->setTypedValue(true);
    add(WidgetType::SCV_BUTTON, QStringLiteral("B"), 2);
    add(WidgetType::PROXIMITY, QStringLiteral("P"), 4);
    const KvPointerTables t = tables();
    // B: median only, 2 x 2; P: the proximity average only, 3 x 4.
    EXPECT_EQ(t.rawFilterHistoryPointers.value(QStringLiteral("B")),
              QStringLiteral("&kv_palpix_rawFilterHistory[0u]"));
    EXPECT_EQ(t.rawFilterHistoryPointers.value(QStringLiteral("P")),
              QStringLiteral("&kv_palpix_rawFilterHistory[4u]"));
    EXPECT_EQ(t.rawHistoryPerChannel, 16u);
    // No IIR filter is enabled, so there is no low history pointer and the array has size 0.
    EXPECT_EQ(t.iirHistoryLowPointers.value(QStringLiteral("P")), QStringLiteral("NULL"));
    EXPECT_EQ(t.iirHistoryLowPerChannel, 0u);
    // P starts after B's 2 debounce entries, and the total of 10 leaves 8 for P's four sensors.
    EXPECT_EQ(t.debouncePointers.value(QStringLiteral("P")),
              QStringLiteral("&kv_palpix_debounce[2u]"));
    EXPECT_EQ(t.debounceSize, 10u);
}

TEST_F(KvPointerTablesTest, PerWidgetPointersFollowWidgetOrder)
{
    general.regularRcIirFilterEn()->setTypedValue(true);
    KvWidget *button = add(WidgetType::SCV_BUTTON, QStringLiteral("Btn"), 2);
    button->properties().medianFilter()->setTypedValue(true); // no positions: no history
    KvWidget *slider = add(WidgetType::LINEAR_SLIDER, QStringLiteral("Sld"), 5);
    slider->properties().diplexing()->setTypedValue(true);
    slider->properties().ballisticMult()->setTypedValue(true);
    slider->properties().iirFilter()->setTypedValue(true);
    slider->properties().jitterFilter()->setTypedValue(true);
    // With no count given, the touchpad keeps its default layout, which the ASSERTs below check.
    KvWidget *pad = add(WidgetType::SCV_TOUCHPAD, QStringLiteral("Pad"));
    pad->properties().centroidType()->setTypedValue(KvEnum::CentroidType::SCV5X5);
    pad->properties().twoFingerDetection()->setTypedValue(true);
    pad->properties().medianFilter()->setTypedValue(true);
    pad->properties().gestureEnable()->setTypedValue(true);
    pad->properties().gesture1fScrollEnable()->setTypedValue(true);
    KvWidget *mcv = add(WidgetType::MCV_TOUCHPAD, QStringLiteral("Mcv"));
    mcv->properties().velocity()->setTypedValue(4500);
    mcv->properties().avgFilter()->setTypedValue(true);
    configuration.mcvProperties()->mcvMaxFingers()->setTypedValue(2);

    const KvPointerTables t = tables();
    const QString null = QStringLiteral("NULL");
    // Builds the expected pointer text, for example at("kv_palpix_debounce", 3) gives
    // "&kv_palpix_debounce[3u]".
    auto at = [](const char *array, int index) {
        return QStringLiteral("&%1[%2u]").arg(QLatin1String(array)).arg(index);
    };
    const int padSensors = pad->sensors().count(); // 6 + 6 electrodes
    const int mcvSensors = mcv->sensors().count(); // 6 x 6 crossings
    ASSERT_EQ(padSensors, 12);
    ASSERT_EQ(mcvSensors, 36);

    // Offsets follow widget order. Mcv is the fourth widget, so its context is at 3. Pad's
    // electrodes start at 2 + 5 = 7. Mcv's sensors start at 2 + 5 + 12 = 19.
    EXPECT_EQ(t.widgetContextPointers.value(QStringLiteral("Mcv")),
              at("kv_palpix_tuner.widgetContext", 3));
    EXPECT_EQ(t.electrodeConfigPointers.value(QStringLiteral("Pad")),
              at("kv_palpix_electrodeConfig", 7));
    EXPECT_EQ(t.sensorContextPointers.value(QStringLiteral("Mcv")),
              at("kv_palpix_tuner.sensorContext", 19));
    EXPECT_EQ(t.widgetCount, 4u);
    EXPECT_EQ(t.electrodeCount, 2u + 5u + 12u + 12u);
    EXPECT_EQ(t.sensorCount, quint32(2 + 5 + padSensors + mcvSensors));

    // Regular IIR raw-count filter: one element per sensor of every widget.
    EXPECT_EQ(t.rawFilterHistoryPointers.value(QStringLiteral("Mcv")),
              at("kv_palpix_rawFilterHistory", 19));
    EXPECT_EQ(t.iirHistoryLowPointers.value(QStringLiteral("Pad")),
              at("kv_palpix_iirHistoryLow", 7));

    // Debounce: 2 for the buttons, 1 for slider and SCV touchpad, none for MCV.
    EXPECT_EQ(t.debouncePointers.value(QStringLiteral("Pad")), at("kv_palpix_debounce", 3));
    EXPECT_EQ(t.debouncePointers.value(QStringLiteral("Mcv")), null);
    EXPECT_EQ(t.debounceSize, 4u);

    // Only the slider enables diplexing. Its table holds the 10 entries of diplexSequence(5),
    // twice its sensor count.
    EXPECT_EQ(t.diplexTablePointers.value(QStringLiteral("Sld")), at("kv_palpix_diplexTable", 0));
    EXPECT_EQ(t.diplexTablePointers.value(QStringLiteral("Btn")), null);
    EXPECT_EQ(t.diplexSize, 10u);
    EXPECT_EQ(t.diplexSequences.value(QStringLiteral("Sld")),
              QVector<int>({ 0, 1, 2, 3, 4, 0, 3, 1, 4, 2 }));
    EXPECT_EQ(t.diplexSequences.size(), 1);

    // Only the 5x5-centroid SCV touchpad gets a touch buffer. The largest sensor count is its own
    // 12.
    EXPECT_EQ(t.scvTouchBufferPointers.value(QStringLiteral("Pad")),
              at("kv_palpix_scvTouchBuffer", 0));
    EXPECT_EQ(t.scvTouchBufferPointers.value(QStringLiteral("Mcv")), null);
    EXPECT_EQ(t.scvTouchBufferCount, 1u);
    EXPECT_EQ(t.scvTouchpadMaxSensors, 12u);

    // Only Sld enables ballisticMult, so it alone has a ballistic context.
    EXPECT_EQ(t.ballisticContextPointers.value(QStringLiteral("Sld")),
              at("kv_palpix_ballisticContext", 0));
    EXPECT_EQ(t.ballisticContextPointers.value(QStringLiteral("Pad")), null);
    EXPECT_EQ(t.ballisticWidgetCount, 1u);

    // Only Pad enables gestures; both gesture arrays have one element, at 0.
    EXPECT_EQ(t.gestureConfigPointers.value(QStringLiteral("Pad")),
              at("kv_palpix_tuner.gestureConfig", 0));
    EXPECT_EQ(t.gestureContextPointers.value(QStringLiteral("Pad")),
              at("kv_palpix_gestureContext", 0));
    EXPECT_EQ(t.gestureConfigPointers.value(QStringLiteral("Sld")), null);
    EXPECT_EQ(t.gestureContextPointers.value(QStringLiteral("Mcv")), null);
    EXPECT_EQ(t.gestureWidgetCount, 1u);

    // The MCV touch buffer pointer has no index, while its history pointer is an array element.
    // The velocities list holds the value set on Mcv.
    EXPECT_EQ(t.mcvTouchBufferPointers.value(QStringLiteral("Mcv")),
              QStringLiteral("&kv_palpix_mcvTouchBuffer"));
    EXPECT_EQ(t.mcvTouchHistoryPointers.value(QStringLiteral("Mcv")),
              at("kv_palpix_mcvTouchHistory", 0));
    EXPECT_EQ(t.mcvTouchBufferPointers.value(QStringLiteral("Pad")), null);
    EXPECT_TRUE(t.mcvTouchBufferEnabled);
    EXPECT_EQ(t.mcvTouchHistoryCount, 1u);
    EXPECT_EQ(t.mcvTouchVelocities, QVector<int>({ 4500 }));

    // Full auto-tune (the default): every SCV widget's sensors, not the MCV ones.
    EXPECT_EQ(t.noiseEnvelopePointers.value(QStringLiteral("Pad")),
              at("kv_palpix_noiseEnvelope", 7));
    EXPECT_EQ(t.noiseEnvelopePointers.value(QStringLiteral("Mcv")), null);
    // 19 entries: Btn 2 and Sld 5 before Pad's 12, which start at 7.
    EXPECT_EQ(t.noiseEnvelopeSize, quint32(7 + padSensors));

    // Slider: (IIR + jitter) x 1 centroid; touchpad: median x 2 fingers;
    // MCV: average x 2 fingers; the button has no positions.
    EXPECT_EQ(t.touchFilterHistoryPointers.value(QStringLiteral("Btn")), null);
    EXPECT_EQ(t.touchFilterHistoryPointers.value(QStringLiteral("Sld")),
              at("kv_palpix_touchFilterHistory", 0));
    EXPECT_EQ(t.touchFilterHistoryPointers.value(QStringLiteral("Mcv")),
              at("kv_palpix_touchFilterHistory", 2));
    // Sld takes 2 entries from 0, Pad 4 from 2, and Mcv 2 from 6, for a size of 8. The
    // touch-filter pointers count widgets instead, so Mcv is the third, at index 2.
    const QVector<QPair<QString, int>> entries = {
        { at("kv_palpix_positionFilterHistory", 0), 2 },
        { at("kv_palpix_positionFilterHistory", 2), 4 },
        { at("kv_palpix_positionFilterHistory", 6), 2 },
    };
    EXPECT_EQ(t.positionHistoryEntries, entries);
    EXPECT_EQ(t.positionFilterHistorySize, 8u);
    EXPECT_EQ(t.touchFilterHistoryCount, 3u);
}

TEST_F(KvPointerTablesTest, NoiseEnvelopeOnlyWithFullAutoTune)
{
    // Any tuning mode other than full auto-tune leaves every noise envelope pointer NULL and the
    // size 0.
    scv.scvAutotune()->setTypedValue(KvEnum::TuningMode::HW);
    add(WidgetType::SCV_BUTTON, QStringLiteral("B"), 1);
    const KvPointerTables t = tables();
    EXPECT_EQ(t.noiseEnvelopePointers.value(QStringLiteral("B")), QStringLiteral("NULL"));
    EXPECT_EQ(t.noiseEnvelopeSize, 0u);
}

// The buffer is declared with the largest sensor count of these touchpads,
// not their sum: an index past 0 would point beyond its end, so every
// touchpad shares it from the start. A 3x3 touchpad gets no buffer.
TEST_F(KvPointerTablesTest, ScvTouchpadsShareTheTouchBufferFromItsStart)
{
    // P0 and P1 get the 5x5 centroid; Pad3x3 keeps its type's default.
    for (const char *name : { "P0", "Pad3x3", "P1" }) {
        KvWidget *pad = add(WidgetType::SCV_TOUCHPAD, QLatin1String(name));
        if (qstrcmp(name, "Pad3x3") != 0)
            pad->properties().centroidType()->setTypedValue(KvEnum::CentroidType::SCV5X5);
    }
    // Narrowing P0 to three columns makes P1 the largest, so the 12 below comes from P1 and not
    // from the first touchpad.
    widgets.at(0)->setColumnCount(3);
    widgets.at(0)->sensors().rebuild();
    const KvPointerTables t = tables();
    EXPECT_EQ(t.scvTouchBufferPointers.value(QStringLiteral("P0")),
              QStringLiteral("&kv_palpix_scvTouchBuffer[0u]"));
    EXPECT_EQ(t.scvTouchBufferPointers.value(QStringLiteral("Pad3x3")), QStringLiteral("NULL"));
    EXPECT_EQ(t.scvTouchBufferPointers.value(QStringLiteral("P1")),
              QStringLiteral("&kv_palpix_scvTouchBuffer[0u]"));
    EXPECT_EQ(t.scvTouchBufferCount, 2u);
    EXPECT_EQ(t.scvTouchpadMaxSensors, 12u);
}

// Two shields give two shield rows in the pin model's order. The pointer names row 0, and the rows
// stay out of sensorPinNames.
TEST_F(KvPointerTablesTest, ShieldPinsInPinModelOrder)
{
    scv.scvShieldEn()->setTypedValue(true);
    scv.scvTotalShieldCount()->setTypedValue(2);
    add(WidgetType::SCV_BUTTON, QStringLiteral("B"), 1);
    const KvPointerTables t = tables();
    EXPECT_EQ(t.shieldPinNames,
              QVector<QString>({ QStringLiteral("Shield0"), QStringLiteral("Shield1") }));
    EXPECT_EQ(t.shieldPinConfigPointer, QStringLiteral("&kv_palpix_shieldPinConfig[0u]"));
    // Shield rows are not sensor pins.
    EXPECT_EQ(t.sensorPinNames, QVector<QString>({ QStringLiteral("B_Sns0") }));
}
