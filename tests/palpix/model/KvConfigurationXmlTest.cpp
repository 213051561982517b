// The body of the configuration file as the model reads it. The exact text
// the writer produces is checked end to end against hand-written files
// (tests/app); here the reader's results on the model are.
#include "common/KvTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/properties/KvGeneralProperties.h"

#include <QMetaEnum>
#include <QSignalSpy>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace orvo::palpix;
using orvo::config_toolkit::KvError;
using WidgetType = KvEnum::WidgetType;

namespace {

// Reads a whole document's body the way the configuration-file manager
// does: the reader stands on the root element, and the load ends with the
// configuration's refresh.
KvError readBody(KvConfiguration &configuration, const QByteArray &xml)
{
    // The helper uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in
    // functions returning void. A failed step is recorded, and the read still runs.
    QXmlStreamReader reader(xml);
    EXPECT_TRUE(reader.readNextStartElement());
    const KvError result = configuration.readXml(reader);
    // hasError reports faults in the XML text itself, apart from the KvError that readXml returns.
    // The reader's own message is printed so a malformed data file is easy to tell from a model
    // error.
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    // The refresh runs even when readXml returned an error, so every caller inspects the refreshed
    // model. The read's result is handed back afterwards for the caller to assert on.
    configuration.onConfigLoaded();
    return result;
}

// Gives one string per electrode, the kind's enum key then the name, e.g. a Column named Rx0 gives
// "Column Rx0". The list follows electrodes().objects(), so comparing lists also checks the order.
QStringList electrodesOf(const KvWidget *widget)
{
    // QMetaEnum::fromType needs the enum registered with Qt's meta-object system. valueToKey then
    // turns the stored integer back into the declared key text.
    const QMetaEnum kinds = QMetaEnum::fromType<KvEnum::ElectrodeKind>();
    QStringList list;
    for (const KvElectrode *e : widget->electrodes().objects())
        list.append(QStringLiteral("%1 %2").arg(kinds.valueToKey(int(e->kind())), e->name()));
    return list;
}

// Lists only the sensor names, in the order the widget's sensor set holds them, so the expected
// lists below pin down that order too.
QStringList configurationXmlSensorsOf(const KvWidget *widget)
{
    QStringList list;
    for (const KvSensor *s : widget->sensors().objects())
        list.append(s->name());
    return list;
}

// Holds one parameter row. It gives a data file under configs/widgets, the widget type and name
// expected after reading, the electrodes in electrodesOf's format, the derived sensor names, and
// one property name and value the file sets.
struct WidgetFile
{
    const char *file;
    WidgetType type;
    const char *name;
    QStringList electrodes;
    QStringList sensors;
    const char *property; // a widget property the file sets, with its value
    // This is compared with the property's value turned to text, so enum-like values are given by
    // their text, e.g. "SCV5X5".
    const char *value;
};

// The fixture is empty and only fixes the parameter type for TEST_P.
class KvConfigurationXmlWidget : public ::testing::TestWithParam<WidgetFile>
{
};

} // namespace

TEST_P(KvConfigurationXmlWidget, ReadsTypeNameElectrodesAndDerivesTheSensors)
{
    const WidgetFile &w = GetParam();
    KvConfiguration configuration(2, 0);
    const QByteArray xml =
        kvtest::readAll(kvtest::dataPath(QStringLiteral("configs/widgets/%1").arg(w.file)));
    // An empty buffer means the data file could not be read or holds nothing. Stopping here keeps
    // a missing file from showing up as a parse failure.
    ASSERT_FALSE(xml.isEmpty());
    ASSERT_FALSE(readBody(configuration, xml).isError());

    // Each data file describes exactly one widget, so index 0 is the one under test.
    ASSERT_EQ(configuration.widgetSet()->count(), 1);
    const KvWidget *widget = configuration.widgetSet()->at(0);
    EXPECT_EQ(widget->type(), w.type);
    EXPECT_EQ(widget->name(), QString::fromLatin1(w.name));
    EXPECT_EQ(electrodesOf(widget), w.electrodes);
    // Sensors are never in the file; they are derived from the electrodes. For mcv-button, three
    // Rx columns and one Tx row give the three sensors Rx0..Rx2. For mcv-matrix-buttons, two
    // columns by three rows give six crossings, listed column by column: Rx0_Tx0, Rx0_Tx1,
    // Rx0_Tx2, Rx1_Tx0…
    EXPECT_EQ(configurationXmlSensorsOf(widget), w.sensors);
    const auto *property = widget->properties().findProperty(QString::fromLatin1(w.property));
    // findProperty yields null for a name the widget's table lacks; the assert stops before the
    // dereference below.
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->value().toString(), QString::fromLatin1(w.value));
}

// gtest runs one instance per row, named
// EveryType/KvConfigurationXmlWidget.ReadsTypeNameElectrodesAndDerivesTheSensors/0, /1 and so on,
// in the order listed.
INSTANTIATE_TEST_SUITE_P(
    EveryType, KvConfigurationXmlWidget,
    ::testing::Values(
        WidgetFile { "scv-button.kvpalpix",
                     WidgetType::SCV_BUTTON,
                     "Power",
                     { "Sensor Pad" },
                     { "Pad" },
                     "FINGER_TH",
                     "150" },
        WidgetFile { "mcv-button.kvpalpix",
                     WidgetType::MCV_BUTTON,
                     "Keys",
                     { "Column Rx0", "Column Rx1", "Column Rx2", "Row Tx" },
                     { "Rx0", "Rx1", "Rx2" },
                     "TX_CLK",
                     "64" },
        WidgetFile { "linear-slider.kvpalpix",
                     WidgetType::LINEAR_SLIDER,
                     "Volume",
                     { "Sensor Sns0", "Sensor Sns1", "Sensor Sns2" },
                     { "Sns0", "Sns1", "Sns2" },
                     "MAX_POS_X",
                     "1000" },
        // No electrode list: the default electrodes stay.
        WidgetFile { "radial-slider.kvpalpix",
                     WidgetType::RADIAL_SLIDER,
                     "Dial",
                     { "Sensor Sns0", "Sensor Sns1", "Sensor Sns2", "Sensor Sns3", "Sensor Sns4" },
                     { "Sns0", "Sns1", "Sns2", "Sns3", "Sns4" },
                     "MAX_POS_X",
                     "359" },
        // Rows before columns in the file: the columns still come first.
        WidgetFile { "scv-matrix-buttons.kvpalpix",
                     WidgetType::SCV_MATRIX_BUTTONS,
                     "Keypad",
                     { "Column Col0", "Column Col1", "Column Col2", "Row Row0", "Row Row1" },
                     { "Col0", "Col1", "Col2", "Row0", "Row1" },
                     "ROW_SNS_CLK",
                     "20" },
        WidgetFile { "mcv-matrix-buttons.kvpalpix",
                     WidgetType::MCV_MATRIX_BUTTONS,
                     "Panel",
                     { "Column Rx0", "Column Rx1", "Row Tx0", "Row Tx1", "Row Tx2" },
                     { "Rx0_Tx0", "Rx0_Tx1", "Rx0_Tx2", "Rx1_Tx0", "Rx1_Tx1", "Rx1_Tx2" },
                     "NUM_CONV",
                     "120" },
        WidgetFile {
            "scv-touchpad.kvpalpix",
            WidgetType::SCV_TOUCHPAD,
            "Trackpad",
            { "Column Col0", "Column Col1", "Column Col2", "Row Row0", "Row Row1", "Row Row2" },
            { "Col0", "Col1", "Col2", "Row0", "Row1", "Row2" },
            "CENTROID_TYPE",
            "SCV5X5" },
        WidgetFile { "mcv-touchpad.kvpalpix",
                     WidgetType::MCV_TOUCHPAD,
                     "Screen",
                     { "Column Rx0", "Column Rx1", "Column Rx2", "Row Tx0", "Row Tx1", "Row Tx2",
                       "Row Tx3" },
                     { "Rx0_Tx0", "Rx0_Tx1", "Rx0_Tx2", "Rx0_Tx3", "Rx1_Tx0", "Rx1_Tx1", "Rx1_Tx2",
                       "Rx1_Tx3", "Rx2_Tx0", "Rx2_Tx1", "Rx2_Tx2", "Rx2_Tx3" },
                     "VELOCITY",
                     "30000" },
        WidgetFile { "proximity.kvpalpix",
                     WidgetType::PROXIMITY,
                     "Approach",
                     { "Sensor Loop" },
                     { "Loop" },
                     "PROX_TOUCH_TH",
                     "400" }));

// The IDAC lists of the file reach the sensors: one entry per sensor of an
// Rx electrode, column by column.
TEST(KvConfigurationXml, ElectrodeIdacListsReachTheSensors)
{
    KvConfiguration configuration(2, 0);
    ASSERT_FALSE(readBody(configuration,
                          kvtest::readAll(kvtest::dataPath(
                              QStringLiteral("configs/widgets/mcv-matrix-buttons.kvpalpix"))))
                     .isError());
    // The panel has columns Rx0 and Rx1 and rows Tx0..Tx2. Its six sensors therefore run
    // Rx0_Tx0..Rx0_Tx2, then Rx1_Tx0..Rx1_Tx2.
    const KvWidget *panel = configuration.widgetSet()->at(0);
    QStringList idac;
    for (const KvSensor *sensor : panel->sensors().objects())
        idac.append(sensor->properties().idac0()->value().toString());
    // The first three values come from Rx0's list (10,11,12) and the last three from Rx1's (32
    // each). This shows each list entry lands on the sensor of the matching row in that column.
    EXPECT_EQ(idac, QStringList({ "10", "11", "12", "32", "32", "32" }));
    // at(1) is Rx1, since columns come first. Its list keeps one entry per row, three here.
    EXPECT_EQ(panel->electrodes().at(1)->properties().idac0()->value().toString(),
              QStringLiteral("32,32,32"));
}

TEST(KvConfigurationXml, ReadingStartsFromTheDefaults)
{
    KvConfiguration configuration(2, 0);
    // A widget and two changed values are set up, so the test can show that reading an empty root
    // wipes all three.
    configuration.widgetSet()->addWidget(WidgetType::SCV_BUTTON);
    configuration.generalProperties()->numCentroids()->setTypedValue(3);
    configuration.scvProperties()->scvVref()->setTypedValue(1500);

    ASSERT_FALSE(readBody(configuration, "<Configuration/>").isError());
    // isEmpty turning true shows the widget added before the read was dropped, not merged with the
    // file's contents.
    EXPECT_TRUE(configuration.isEmpty());
    // The values set before the read (3 and 1500) do not survive. An empty root leaves 1 and 1219.
    EXPECT_EQ(configuration.generalProperties()->numCentroids()->typedValue(), 1u);
    EXPECT_EQ(configuration.scvProperties()->scvVref()->typedValue(), 1219u);
}

TEST(KvConfigurationXml, ASecondWidgetListReplacesTheFirst)
{
    KvConfiguration configuration(2, 0);
    ASSERT_FALSE(readBody(configuration,
                          "<Configuration>"
                          "<Widgets><Widget id=\"A\" type=\"PROXIMITY\"/></Widgets>"
                          "<Widgets><Widget id=\"B\" type=\"MCV_BUTTON\"/></Widgets>"
                          "</Configuration>")
                     .isError());
    // Only B remains, so a later Widgets element clears the list rather than appending to it.
    ASSERT_EQ(configuration.widgetSet()->count(), 1);
    EXPECT_EQ(configuration.widgetSet()->at(0)->name(), QStringLiteral("B"));
}

// The tables' own signals stay quiet while they are read, so reading marks
// nothing modified; the signal of a position count still rebuilds the
// position groups.
TEST(KvConfigurationXml, ReadingMarksNothingModified)
{
    KvConfiguration configuration(2, 0);
    // The spy counts value-change signals from the SCV table during the read; SCV_VREF does
    // change, to 1500.
    QSignalSpy tableChanges(configuration.scvProperties(),
                            &common::KvProperties::propertyValueChanged);
    QXmlStreamReader reader(
        QByteArray("<Configuration>"
                   "<ScvProperties><Property id=\"SCV_VREF\" value=\"1500\"/>"
                   "</ScvProperties>"
                   "<Widgets><Widget id=\"S\" type=\"LINEAR_SLIDER\"/></Widgets>"
                   "<GeneralProperties>"
                   "<Property id=\"NUM_CENTROIDS\" value=\"2\"/>"
                   "</GeneralProperties>"
                   "</Configuration>"));
    ASSERT_TRUE(reader.readNextStartElement());
    // readXml is called directly, without onConfigLoaded. The checks below therefore see the state
    // the read alone leaves.
    ASSERT_FALSE(configuration.readXml(reader).isError());

    EXPECT_FALSE(configuration.isModified());
    EXPECT_EQ(tableChanges.count(), 0);
    EXPECT_EQ(configuration.scvProperties()->scvVref()->typedValue(), 1500u);
    // Two positions follow NUM_CENTROIDS=2, even though GeneralProperties comes after the Widgets
    // element. The slider created earlier is resized by the count's signal.
    EXPECT_EQ(configuration.widgetSet()->at(0)->properties().positions().size(), 2u);
    // Signal blocking used during the read is lifted again on both tables afterwards.
    EXPECT_FALSE(configuration.scvProperties()->signalsBlocked());
    EXPECT_FALSE(configuration.generalProperties()->signalsBlocked());
}

// A widget whose id is empty gets its default name, the first of its type
// that no widget bears in any letter case.
TEST(KvConfigurationXml, DefaultNamesAreFreeInAnyLetterCase)
{
    KvConfiguration configuration(2, 0);
    ASSERT_FALSE(readBody(configuration,
                          "<Configuration><Widgets>"
                          "<Widget type=\"SCV_BUTTON\"/>"
                          "<Widget id=\"\" type=\"MCV_BUTTON\"/>"
                          "</Widgets></Configuration>")
                     .isError());
    // Both elements count as having no name: the first lacks the id attribute and the second has
    // an empty one. SCV and MCV buttons share the Button prefix, so the MCV one takes Button1.
    EXPECT_EQ(configuration.widgetSet()->at(0)->name(), QStringLiteral("Button0"));
    EXPECT_EQ(configuration.widgetSet()->at(1)->name(), QStringLiteral("Button1"));

    // This second read goes into the same configuration and replaces the earlier widgets.
    ASSERT_FALSE(readBody(configuration,
                          "<Configuration><Widgets>"
                          "<Widget id=\"button0\" type=\"SCV_BUTTON\"/>"
                          "<Widget id=\"BUTTON1\" type=\"SCV_BUTTON\"/>"
                          "<Widget id=\"\" type=\"SCV_BUTTON\"/>"
                          "<Widget type=\"MCV_BUTTON\"/>"
                          "</Widgets></Configuration>")
                     .isError());
    // button0 and BUTTON1 occupy Button0 and Button1 regardless of case, so the unnamed widgets
    // get Button2 and Button3.
    EXPECT_EQ(configuration.widgetSet()->at(2)->name(), QStringLiteral("Button2"));
    EXPECT_EQ(configuration.widgetSet()->at(3)->name(), QStringLiteral("Button3"));
}

// A widget element without an electrode list gets the electrodes (and so
// the sensors) of a new widget of its type; its properties are still read.
TEST(KvConfigurationXml, WidgetWithoutElectrodesGetsTheDefaultOnes)
{
    const QMetaEnum types = QMetaEnum::fromType<WidgetType>();
    // The loop runs over every key the WidgetType enum declares, so a new type is covered without
    // editing the test.
    for (int i = 0; i < types.keyCount(); ++i) {
        const auto type = WidgetType(types.value(i));
        KvConfiguration read(2, 0);
        ASSERT_FALSE(readBody(read,
                              QByteArray("<Configuration><Widgets><Widget id=\"W\" type=\"")
                                  + types.key(i)
                                  + "\"><WidgetProperties><Property id=\"FINGER_TH\" "
                                    "value=\"77\"/></WidgetProperties></Widget></Widgets>"
                                    "</Configuration>")
                         .isError())
            << types.key(i);
        KvConfiguration made(2, 0);
        made.widgetSet()->addWidget(type, QStringLiteral("W"));
        // The hand-made widget goes through the same refresh as the read one, so the two are
        // compared in like states.
        made.onConfigLoaded();
        ASSERT_EQ(read.widgetSet()->count(), 1) << types.key(i);
        const KvWidget *widget = read.widgetSet()->at(0);
        // This guards against both lists being empty, which would make the equality checks below
        // pass vacuously.
        EXPECT_FALSE(widget->electrodes().objects().empty()) << types.key(i);
        EXPECT_EQ(electrodesOf(widget), electrodesOf(made.widgetSet()->at(0))) << types.key(i);
        EXPECT_EQ(configurationXmlSensorsOf(widget),
                  configurationXmlSensorsOf(made.widgetSet()->at(0)))
            << types.key(i);
        const auto *threshold = widget->properties().findProperty(QStringLiteral("FINGER_TH"));
        // Not every widget type has FINGER_TH. The value is checked only where the type's property
        // table holds it.
        if (threshold) {
            EXPECT_EQ(threshold->value().toString(), QStringLiteral("77")) << types.key(i);
        }
    }
}
