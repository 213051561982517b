/*
 * Tests the electrode and sensor sets of widgets kept in a KvConfiguration. They cover how
 * electrode counts, names and kinds are kept in order, columns before rows, and how sensors are
 * derived: one per SCV sensor electrode, or one per column-row crossing in MCV. They also cover
 * how IDAC values are mirrored both ways between Rx electrodes and the sensors of their column.
 * Further tests check the sensor and electrode property tables: which IDAC entries are shown,
 * named and editable once update() has read the general, SCV, MCV and tuner settings, and which
 * pins an electrode may share. Every widget is created through the fixture's add(), so all tests
 * work on one configuration per test.
 */
#include "common/KvTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/properties/KvTunerProperties.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::palpix;
using common::KvProperty;
using common::KvPropertyStringList;
using WidgetType = KvEnum::WidgetType;
using ElectrodeKind = KvEnum::ElectrodeKind;

namespace {

// The names are joined with single spaces so a whole electrode list can be compared as one string.
QString electrodeNames(const KvWidget &w)
{
    QStringList names;
    for (const KvElectrode *e : w.electrodes().objects())
        names.append(e->name());
    return names.join(QLatin1Char(' '));
}

// Each test gets a fresh configuration. The table pointers are initialized after it because
// members are initialized in declaration order.
class KvElectrodeSensorTest : public ::testing::Test
{
protected:
    // An empty name leaves the naming to the widget set. The returned pointer is dereferenced
    // directly, so addWidget must succeed.
    KvWidget &add(WidgetType type, const QString &name = QString())
    {
        return *configuration.widgetSet()->addWidget(type, name);
    }

    KvConfiguration configuration { 2, 0 };
    KvGeneralProperties *general = configuration.generalProperties();
    KvScvProperties *scv = configuration.scvProperties();
    KvMcvProperties *mcv = configuration.mcvProperties();
};

} // namespace

TEST_F(KvElectrodeSensorTest, CountsKeepColumnsFirst)
{
    KvWidget &slider = add(WidgetType::LINEAR_SLIDER);
    slider.electrodes().setCountOf(ElectrodeKind::Sensor, 3);
    EXPECT_EQ(electrodeNames(slider), QStringLiteral("Sns0 Sns1 Sns2"));
    slider.electrodes().setCountOf(ElectrodeKind::Sensor, 7);
    // Growing the count appends names that continue the index sequence from the last one kept.
    EXPECT_EQ(electrodeNames(slider), QStringLiteral("Sns0 Sns1 Sns2 Sns3 Sns4 Sns5 Sns6"));
    // Removed electrodes stay children of the set until it goes.
    slider.electrodes().setCountOf(ElectrodeKind::Sensor, 1);
    EXPECT_EQ(slider.electrodes().count(), 1);
    // count() reports only the live electrode. findChildren still finds the removed ones, since
    // they stay parented to the set.
    EXPECT_EQ(slider.electrodes().findChildren<KvElectrode *>().size(), 9);

    KvWidget &matrix = add(WidgetType::SCV_MATRIX_BUTTONS);
    matrix.electrodes().setCountOf(ElectrodeKind::Column, 3);
    // Only the column count changes: the two default rows remain and still follow the columns.
    EXPECT_EQ(electrodeNames(matrix), QStringLiteral("Col0 Col1 Col2 Row0 Row1"));

    // As a file would give them: a row before the columns still lists last.
    KvWidget &pad = add(WidgetType::SCV_TOUCHPAD);
    // The set is cleared so the order checked below comes only from the three adds.
    pad.electrodes().clear();
    ASSERT_TRUE(pad.electrodes().addElectrode(ElectrodeKind::Row, QStringLiteral("R")).hasValue());
    ASSERT_TRUE(
        pad.electrodes().addElectrode(ElectrodeKind::Column, QStringLiteral("C0")).hasValue());
    ASSERT_TRUE(
        pad.electrodes().addElectrode(ElectrodeKind::Column, QStringLiteral("C1")).hasValue());
    EXPECT_EQ(electrodeNames(pad), QStringLiteral("C0 C1 R"));
    EXPECT_EQ(pad.electrodes().countOf(ElectrodeKind::Column), 2);
}

TEST_F(KvElectrodeSensorTest, DefaultNamesAndTypes)
{
    KvWidget &mcvButton = add(WidgetType::MCV_BUTTON);
    KvWidget &mcvPad = add(WidgetType::MCV_TOUCHPAD);
    KvWidget &scvPad = add(WidgetType::SCV_TOUCHPAD);
    // The MCV button's single Tx row ignores the index and is plain "Tx". The touchpads append the
    // index, with Tx/Rx names under MCV and Row/Col names under SCV.
    EXPECT_EQ(mcvButton.electrodes().electrodeName(ElectrodeKind::Row, 5), QStringLiteral("Tx"));
    EXPECT_EQ(mcvPad.electrodes().electrodeName(ElectrodeKind::Row, 5), QStringLiteral("Tx5"));
    EXPECT_EQ(scvPad.electrodes().electrodeName(ElectrodeKind::Row, 5), QStringLiteral("Row5"));
    EXPECT_EQ(mcvPad.electrodes().electrodeName(ElectrodeKind::Column, 2), QStringLiteral("Rx2"));
    EXPECT_EQ(scvPad.electrodes().electrodeName(ElectrodeKind::Column, 2), QStringLiteral("Col2"));
    EXPECT_EQ(scvPad.electrodes().electrodeName(ElectrodeKind::Sensor, 0), QStringLiteral("Sns0"));
    try {
        // A kind the function does not handle throws std::runtime_error with this exact message.
        // The FAIL runs only if nothing was thrown.
        scvPad.electrodes().electrodeName(static_cast<ElectrodeKind>(3), 0);
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Unhandled electrode kind");
    }

    // typeFor maps an electrode kind and a sensing mode to an electrode type: an SCV column is
    // SELF, an MCV row is MUT_TX.
    EXPECT_EQ(KvElectrode::typeFor(ElectrodeKind::Column, KvEnum::SensingMode::SCV),
              KvEnum::ElectrodeType::SELF);
    EXPECT_EQ(KvElectrode::typeFor(ElectrodeKind::Row, KvEnum::SensingMode::MCV),
              KvEnum::ElectrodeType::MUT_TX);
    // Unary plus turns each captureless lambda into a function pointer, so the braced list deduces
    // a single element type. The lambdas cover a Sensor kind under MCV and an unhandled sensing
    // mode, and both throw.
    for (auto call :
         { +[] { KvElectrode::typeFor(ElectrodeKind::Sensor, KvEnum::SensingMode::MCV); },
           +[] {
               KvElectrode::typeFor(ElectrodeKind::Row, static_cast<KvEnum::SensingMode>(2));
           } }) {
        EXPECT_THROW(call(), std::runtime_error);
    }

    mcvButton.setName(QStringLiteral("Btn"));
    // at(1) is the button's Tx row, after its column. fullName joins the widget name and the
    // electrode name with an underscore.
    EXPECT_EQ(mcvButton.electrodes().at(1)->fullName(), QStringLiteral("Btn_Tx"));
    KvWidget &pad = add(WidgetType::MCV_MATRIX_BUTTONS, QStringLiteral("Pad"));
    // sensorAt takes column then row. A column index past the last column returns nullptr rather
    // than throwing.
    EXPECT_EQ(pad.sensors().sensorAt(1, 0)->fullName(), QStringLiteral("Pad_Rx1_Tx0"));
    EXPECT_EQ(pad.sensors().sensorAt(2, 0), nullptr);
}

// A configuration file may ask for what the widget cannot have; the set
// answers with an error result and adds nothing.
TEST_F(KvElectrodeSensorTest, ElectrodesAFileMayNotAddAreRefusedAsResults)
{
    KvWidget &pad = add(WidgetType::MCV_TOUCHPAD);
    const int before = pad.electrodes().count();
    // An MCV touchpad takes only Column and Row electrodes, so a Sensor kind is refused with code
    // -1 and a fixed message.
    const auto wrongKind =
        pad.electrodes().addElectrode(ElectrodeKind::Sensor, QStringLiteral("Sns0"));
    ASSERT_FALSE(wrongKind.hasValue());
    EXPECT_EQ(wrongKind.error().code, -1);
    EXPECT_EQ(wrongKind.error().message(),
              QStringLiteral("Invalid combination of sensing mode and electrode kind"));
    EXPECT_EQ(pad.electrodes().count(), before);
    // No stray child object is left behind, so the refused electrode was never created.
    EXPECT_TRUE(pad.electrodes().findChildren<KvElectrode *>().size() == before);

    // Each name is refused with a message starting "Electrode name". The cases are an inner space,
    // a leading digit, punctuation, and a 257-character name.
    for (const QString &name : { QStringLiteral("Rx 9"), QStringLiteral("9Rx"),
                                 QStringLiteral("Rx*/"), QString(257, QLatin1Char('R')) }) {
        const auto badName = pad.electrodes().addElectrode(ElectrodeKind::Column, name);
        EXPECT_FALSE(badName.hasValue()) << qPrintable(name);
        EXPECT_TRUE(badName.error().message().startsWith(QStringLiteral("Electrode name")));
    }
    EXPECT_EQ(pad.electrodes().count(), before);

    // Adding by count with the wrong kind stops quietly instead of throwing.
    pad.electrodes().setCountOf(ElectrodeKind::Sensor, 2);
    EXPECT_EQ(pad.electrodes().count(), before);
}

// MCV sensors are the crossings of columns and rows, and the IDAC values of
// the Rx electrodes (one entry per row) are kept equal to those of the sensors
// of their column, in both directions.
TEST_F(KvElectrodeSensorTest, McvTouchpadSixBySixIdacsInStep)
{
    // The default MCV touchpad has six Rx columns and six Tx rows, hence 36 crossings.
    KvWidget &pad = add(WidgetType::MCV_TOUCHPAD, QStringLiteral("Pad"));
    ASSERT_EQ(pad.sensors().count(), 36);
    // Columns come first, so indices 0..5 are Rx0..Rx5 and 6..11 are Tx0..Tx5.
    const QVector<KvElectrode *> &electrodes = pad.electrodes().objects();

    // Every Rx list holds six entries; the Tx lists are left as they were.
    for (int i = 0; i < 12; ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            KvPropertyStringList *list = electrodes.at(i)->properties().idacProperty(channel);
            if (i < 6) {
                EXPECT_EQ(list->count(), 6);
                EXPECT_EQ(list->value().toString(), QStringLiteral("32,32,32,32,32,32"));
            } else {
                // A Tx list reports a count of -1 and keeps its single default entry; only Rx
                // lists are sized to the row count.
                EXPECT_EQ(list->count(), -1);
                EXPECT_EQ(list->value().toString(), QStringLiteral("32"));
            }
        }
    }

    // Electrode to sensors: Rx2's list lands on the sensors of column 2.
    KvPropertyStringList *rx2 = electrodes.at(2)->properties().idac1();
    // Entry k of Rx2's channel-1 list goes to the sensor at column 2, row k; for example row 3
    // gets 13. Other columns and other channels keep 32.
    rx2->setValue(QStringLiteral("10,11,12,13,14,15"));
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(pad.sensors().sensorAt(2, row)->properties().idac1()->typedValue(),
                  unsigned(10 + row));
        EXPECT_EQ(pad.sensors().sensorAt(1, row)->properties().idac1()->typedValue(), 32u);
        EXPECT_EQ(pad.sensors().sensorAt(2, row)->properties().idac0()->typedValue(), 32u);
    }

    // A value a sensor refuses is replaced by the sensor's own in the list.
    rx2->setValue(QStringLiteral("1,2,300,4,5,6"));
    // The sensor at column 2, row 2 refuses 300 and keeps its 12 from the previous step. The list
    // is rewritten with 12 in that slot.
    EXPECT_EQ(rx2->value().toString(), QStringLiteral("1,2,12,4,5,6"));

    // Sensor to electrode: the list of its Rx line follows.
    QSignalSpy electrodeChanges(&electrodes.at(4)->properties(),
                                &KvElectrodeProperties::propertyValueChanged);
    // Setting channel 2 of the sensor at column 4, row 5 to 99 rewrites entry 5 of Rx4's channel-2
    // list.
    pad.sensors().sensorAt(4, 5)->properties().idac2()->setTypedValue(99);
    EXPECT_EQ(electrodes.at(4)->properties().idac2()->value().toString(),
              QStringLiteral("32,32,32,32,32,99"));
    EXPECT_EQ(electrodeChanges.count(), 0); // written with its signals blocked

    // The values survive a rebuild of the sensors.
    pad.sensors().rebuild();
    // The rebuilt sensors take their values from the Rx lists. The sensor at column 2, row 1 still
    // holds 2 from the "1,2,12,…" list.
    EXPECT_EQ(pad.sensors().sensorAt(4, 5)->properties().idac2()->typedValue(), 99u);
    EXPECT_EQ(pad.sensors().sensorAt(2, 1)->properties().idac1()->typedValue(), 2u);

    // One row fewer: the lists shrink to five entries.
    pad.setRowCount(5);
    pad.sensors().rebuild();
    EXPECT_EQ(pad.sensors().count(), 30);
    EXPECT_EQ(electrodes.at(4)->properties().idac2()->value().toString(),
              QStringLiteral("32,32,32,32,32"));
}

TEST_F(KvElectrodeSensorTest, ScvSensorsFollowTheirElectrodes)
{
    KvWidget &slider = add(WidgetType::LINEAR_SLIDER);
    KvElectrode *sns3 = slider.electrodes().at(3);
    // An SCV electrode's list holds a single entry, matching its single sensor.
    EXPECT_EQ(sns3->properties().idac0()->count(), 1);
    // The value written on electrode 3 appears on sensor 3. The next lines show the reverse
    // direction, from sensor 1 to electrode 1.
    sns3->properties().idac0()->setValue(QStringLiteral("77"));
    EXPECT_EQ(slider.sensors().at(3)->properties().idac0()->typedValue(), 77u);
    slider.sensors().at(1)->properties().idac1()->setValue(QStringLiteral("5"));
    EXPECT_EQ(slider.electrodes().at(1)->properties().idac1()->value().toString(),
              QStringLiteral("5"));
}

TEST_F(KvElectrodeSensorTest, SensorPropertiesTable)
{
    KvWidget &button = add(WidgetType::SCV_BUTTON);
    KvSensorProperties &p = button.sensors().at(0)->properties();
    QStringList names;
    QStringList visible;
    // The names are collected in table order, and separately the subset update-free defaults leave
    // visible.
    for (const KvProperty *q : p.properties()) {
        names.append(q->name());
        if (q->isVisible())
            visible.append(q->name());
    }
    EXPECT_EQ(names,
              QStringList({ "IDAC0", "IDAC1", "IDAC2", "RAW0", "RAW1", "RAW2", "BSLN0", "BSLN1",
                            "BSLN2", "DIFF", "STATUS", "NEG_BSLN_RST_CNT", "BSLN_EXT" }));
    EXPECT_EQ(visible, QStringList({ "IDAC0", "IDAC1", "IDAC2" }));
    EXPECT_EQ(p.raw(2)->displayName(), QStringLiteral("Raw count 2"));
    EXPECT_EQ(p.bsln(0)->displayName(), QStringLiteral("Baseline 0"));
    // idacProperty returns null outside channels 0..2 instead of throwing.
    EXPECT_EQ(p.idacProperty(3), nullptr);
    EXPECT_EQ(p.idacProperty(-1), nullptr);
    EXPECT_EQ(p.idacProperty(1), p.idac1());
    EXPECT_EQ(p.elementName(), QStringLiteral("SensorProperties"));
}

TEST_F(KvElectrodeSensorTest, SensorPropertiesUpdate)
{
    KvSensorProperties &s = add(WidgetType::SCV_BUTTON).sensors().at(0)->properties();
    KvSensorProperties &m = add(WidgetType::MCV_BUTTON).sensors().at(0)->properties();

    // With SCV compensation off, all SCV sensor IDACs are hidden. With multi-frequency scanning
    // on, all three MCV channels are shown and labelled by channel.
    scv->scvIdacCompEn()->setTypedValue(false);
    general->multiFreqScanEn()->setTypedValue(true);
    s.update(&configuration, false);
    m.update(&configuration, false);
    EXPECT_FALSE(s.idac0()->isVisible() || s.idac1()->isVisible() || s.idac2()->isVisible());
    EXPECT_TRUE(m.idac0()->isVisible() && m.idac1()->isVisible() && m.idac2()->isVisible());
    EXPECT_EQ(m.idac2()->displayName(), QStringLiteral("IDAC (Channel 2)"));

    scv->scvIdacCompEn()->setTypedValue(true);
    general->multiFreqScanEn()->setTypedValue(false);
    s.update(&configuration, false);
    m.update(&configuration, false);
    // With compensation on and multi-frequency off, SCV and MCV label channel 0 differently, and
    // only channel 0 stays visible.
    EXPECT_EQ(s.idac0()->displayName(), QStringLiteral("Compensation IDAC"));
    EXPECT_EQ(m.idac0()->displayName(), QStringLiteral("IDAC"));
    EXPECT_TRUE(s.idac0()->isVisible());
    EXPECT_FALSE(s.idac1()->isVisible() || m.idac2()->isVisible());
    // Auto-calibration is on by default: read-only, saying why.
    EXPECT_FALSE(s.idac0()->isEditable());
    EXPECT_EQ(s.idac0()->readOnlyText(), QStringLiteral("Auto-calibrated"));
    EXPECT_FALSE(m.idac0()->isEditable());

    // With both auto-calibration switches off, the update makes the SCV IDAC editable.
    scv->scvIdacAutocalEn()->setTypedValue(false);
    mcv->mcvIdacAutocalEn()->setTypedValue(false);
    s.update(&configuration, false);
    EXPECT_TRUE(s.idac0()->isEditable());
    // Tuner mode reading asynchronously locks both methods.
    configuration.tunerProperties()->readMode()->setTypedValue(KvEnum::ReadMode::Async);
    KvSensorProperties &fresh = add(WidgetType::MCV_BUTTON).sensors().at(0)->properties();
    // When the tuner reads asynchronously and update's second argument is true, IDACs are locked
    // even with auto-calibration off. This lock carries no read-only text.
    fresh.update(&configuration, true);
    s.update(&configuration, true);
    EXPECT_FALSE(fresh.idac0()->isEditable());
    EXPECT_FALSE(s.idac0()->isEditable());
    EXPECT_EQ(fresh.idac0()->readOnlyText(), QString());
    configuration.tunerProperties()->readMode()->setTypedValue(KvEnum::ReadMode::Sync);
    // Switching back to Sync and updating again restores editability.
    fresh.update(&configuration, true);
    EXPECT_TRUE(fresh.idac0()->isEditable());
}

TEST_F(KvElectrodeSensorTest, ElectrodePropertiesDefaultsAndPins)
{
    KvWidget &button = add(WidgetType::SCV_BUTTON, QStringLiteral("Btn"));
    KvElectrodeProperties &p = button.electrodes().at(0)->properties();
    EXPECT_EQ(p.elementName(), QStringLiteral("ElectrodeProperties"));
    QStringList names;
    for (const KvProperty *q : p.properties())
        names.append(q->name());
    // The electrode table is the three IDAC lists plus PINS.
    EXPECT_EQ(names, QStringList({ "IDAC0", "IDAC1", "IDAC2", "PINS" }));
    EXPECT_EQ(p.idac2()->value().toString(), QStringLiteral("32"));
    // The "Dedicated pin" item stands for the electrode's own pin. pins() expands it to the
    // electrode's full name, Btn_Sns0.
    EXPECT_EQ(p.pinsProperty()->value().toString(), QStringLiteral("Dedicated pin"));
    EXPECT_TRUE(p.usesDedicatedPin());
    EXPECT_EQ(p.pins(), QStringList({ "Btn_Sns0" }));
    EXPECT_EQ(p.idacProperty(3), nullptr);
    EXPECT_EQ(p.idacProperty(-1), nullptr);

    // Entries are comma separated, and the dedicated item can be combined with another electrode's
    // pin.
    p.pinsProperty()->setValue(QStringLiteral("Dedicated pin,Other_Sns0"));
    EXPECT_TRUE(p.usesDedicatedPin());
    EXPECT_EQ(p.pins(), QStringList({ "Btn_Sns0", "Other_Sns0" }));

    // The dedicated item is matched case-sensitively, so the lowercase text is kept as a literal
    // pin name.
    p.pinsProperty()->setValue(QStringLiteral("dedicated pin"));
    EXPECT_FALSE(p.usesDedicatedPin());
    EXPECT_EQ(p.pins(), QStringList({ "dedicated pin" }));

    // A cleared list means the electrode's own pin.
    p.pinsProperty()->setValue(QString());
    EXPECT_TRUE(p.usesDedicatedPin());
}

TEST_F(KvElectrodeSensorTest, ElectrodePropertiesUpdate)
{
    KvElectrodeProperties &s = add(WidgetType::SCV_BUTTON).electrodes().at(0)->properties();
    KvWidget &mcvPad = add(WidgetType::MCV_TOUCHPAD);
    KvElectrodeProperties &rx = mcvPad.electrodes().at(0)->properties();
    // Columns come first, so index 6 is the first Tx row of the six-by-six pad.
    KvElectrodeProperties &tx = mcvPad.electrodes().at(6)->properties();

    // With default settings, the SCV electrode shows only channel 0, labelled and locked like a
    // sensor under auto-calibration.
    s.update(&configuration, false);
    EXPECT_TRUE(s.idac0()->isVisible());
    EXPECT_EQ(s.idac0()->displayName(), QStringLiteral("Compensation IDAC"));
    EXPECT_FALSE(s.idac0()->isEditable());
    EXPECT_EQ(s.idac0()->readOnlyText(), QStringLiteral("Auto-calibrated"));
    EXPECT_FALSE(s.idac1()->isVisible() || s.idac2()->isVisible());

    scv->scvIdacCompEn()->setTypedValue(false);
    general->multiFreqScanEn()->setTypedValue(true);
    s.update(&configuration, false);
    EXPECT_FALSE(s.idac0()->isVisible() || s.idac1()->isVisible() || s.idac2()->isVisible());

    // Multi-frequency is still on from above, so every Rx channel is shown. With MCV
    // auto-calibration off they are editable, while Tx rows show no IDAC at all.
    mcv->mcvIdacAutocalEn()->setTypedValue(false);
    rx.update(&configuration, false);
    tx.update(&configuration, false);
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(rx.idacProperty(c)->isVisible());
        EXPECT_TRUE(rx.idacProperty(c)->isEditable());
        EXPECT_EQ(rx.idacProperty(c)->displayName(),
                  QStringLiteral("IDAC values (Channel %1)").arg(c));
        EXPECT_FALSE(tx.idacProperty(c)->isVisible());
    }
    // MCV locks follow the MCV switch alone.
    scv->scvIdacAutocalEn()->setTypedValue(false);
    mcv->mcvIdacAutocalEn()->setTypedValue(true);
    rx.update(&configuration, false);
    EXPECT_FALSE(rx.idac0()->isEditable());
    // PINS stays visible and editable whatever the IDAC switches say.
    EXPECT_TRUE(rx.pinsProperty()->isVisible() && rx.pinsProperty()->isEditable());
}

TEST_F(KvElectrodeSensorTest, PinChoicesAreTheOtherElectrodesOwnPins)
{
    // With the shield enabled, the pin model lists Cmod and Shield0 before the electrodes' own
    // pins.
    scv->scvShieldEn()->setTypedValue(true);
    KvWidget &a = add(WidgetType::SCV_BUTTON, QStringLiteral("A"));
    KvWidget &b = add(WidgetType::SCV_BUTTON, QStringLiteral("B"));
    // The pin assignments are pruned before the model's entries are read, so the list reflects the
    // current widgets.
    configuration.prunePinAssignments();
    QStringList rows;
    for (const KvPinEntry &e : configuration.pinModel()->entries())
        rows.append(e.name());
    ASSERT_EQ(rows, QStringList({ "Cmod", "Shield0", "A_Sns0", "B_Sns0" }));

    KvElectrodeProperties &p = a.electrodes().at(0)->properties();
    QStringList choices;
    for (const common::KvEnumItem &item : p.pinsProperty()->items())
        choices.append(item.text);
    // A's choices are "Dedicated pin" plus the other electrodes' own pins. Its own A_Sns0 and the
    // Cmod and Shield0 rows are not offered.
    EXPECT_EQ(choices, QStringList({ "Dedicated pin", "B_Sns0" }));
    // b only has to exist to supply B_Sns0. Q_UNUSED silences the unused-variable warning.
    Q_UNUSED(b);
}
