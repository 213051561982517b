// What a configuration file may ask of the model: counts up to the limits of
// the generated sources are read, one past them is refused before anything
// is built for it, and names that would meet in the generated sources are
// refused naming both sides.
#include "common/KvConfigShapes.h"
#include "common/KvTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvElectrode.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/codegen/KvSectionEmitters.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace orvo::palpix;
using orvo::config_toolkit::KvError;

namespace {

KvError readBody(KvConfiguration &configuration, const QByteArray &widgets,
                 const QByteArray &tables = QByteArray())
{
    const QByteArray xml =
        "<Configuration>" + tables + "<Widgets>" + widgets + "</Widgets></Configuration>";
    QXmlStreamReader reader(xml);
    EXPECT_TRUE(reader.readNextStartElement());
    const KvError result = configuration.readXml(reader);
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    return result;
}

using kvtest::electrodes;
using kvtest::touchpad;

QByteArray pinsOf(int entries)
{
    QByteArray pins = QByteArray("Dedicated pin,").repeated(entries);
    pins.chop(1);
    return "<Widget id=\"Key\" type=\"SCV_BUTTON\"><Electrodes><Electrode id=\"Sns0\" "
           "kind=\"Sensor\"><ElectrodeProperties><Property id=\"PINS\" value=\""
        + pins + "\"/></ElectrodeProperties></Electrode></Electrodes></Widget>";
}

// Two sliders of 129 electrodes, each with the most pins an electrode may
// have: 258 x 255 entries for a pin array of at most 65,535.
QByteArray manyPins()
{
    QByteArray pins = QByteArray("Dedicated pin,").repeated(255);
    pins.chop(1);
    QByteArray xml;
    for (int w = 0; w < 2; ++w) {
        xml += "<Widget id=\"S" + QByteArray::number(w) + "\" type=\"LINEAR_SLIDER\"><Electrodes>";
        for (int i = 0; i < 129; ++i) {
            xml += "<Electrode id=\"E" + QByteArray::number(i)
                + "\" kind=\"Sensor\"><ElectrodeProperties><Property id=\"PINS\" value=\"" + pins
                + "\"/></ElectrodeProperties></Electrode>";
        }
        xml += "</Electrodes></Widget>";
    }
    return xml;
}

} // namespace

TEST(KvLoadLimits, CountsAtTheLimitsAreRead)
{
    KvConfiguration configuration(2, 0);
    // 64 x 64 sensors: exactly the sensor limit.
    EXPECT_FALSE(readBody(configuration, touchpad("Pad", 64, 64)).isError());
    EXPECT_EQ(configuration.widgetSet()->at(0)->sensors().count(), KvConfiguration::maxSensorCount);

    EXPECT_FALSE(readBody(configuration, pinsOf(KvConfiguration::maxElectrodePins)).isError());

    const QByteArray widget = "<Widget type=\"PROXIMITY\"><Electrodes/></Widget>";
    EXPECT_FALSE(
        readBody(configuration, widget.repeated(KvConfiguration::maxWidgetCount)).isError());
    EXPECT_EQ(configuration.widgetSet()->count(), KvConfiguration::maxWidgetCount);

    EXPECT_FALSE(readBody(configuration, QByteArray(),
                          "<ScvProperties><Property id=\"SCV_VREF_CUSTOM\" value=\"true\"/>"
                          "<Property id=\"SCV_VREF\" value=\"65535\"/></ScvProperties>")
                     .isError());
    EXPECT_EQ(configuration.scvProperties()->scvVref()->typedValue(), 65535u);
}

struct OverLimit
{
    const char *name;
    QByteArray widgets;
    QByteArray tables;
    const char *message;
};

class KvLoadOverLimit : public ::testing::TestWithParam<OverLimit>
{
};

TEST_P(KvLoadOverLimit, IsRefusedWithTheCountAndTheLimit)
{
    KvConfiguration configuration(2, 0);
    const KvError error = readBody(configuration, GetParam().widgets, GetParam().tables);
    EXPECT_EQ(error.code, -1);
    EXPECT_EQ(error.message(), QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KvLoadOverLimit,
    ::testing::Values(
        OverLimit { "Pins",
                    pinsOf(256),
                    {},
                    "Electrode Sns0 of widget Key: Property PINS has 256 entries; at most 255 "
                    "are possible" },
        // The rows after the offending column are counted, not built.
        OverLimit { "Rows",
                    touchpad("Pad", 2, 300),
                    {},
                    "Widget Pad has 2 columns and 300 rows of electrodes; at most 255 of each "
                    "are possible" },
        OverLimit { "Sensors",
                    touchpad("Pad", 64, 64) + "<Widget id=\"Key\" type=\"SCV_BUTTON\"/>",
                    {},
                    "Total sensor count 4097 exceeds the maximum of 4096 with widget Key" },
        OverLimit { "Widgets",
                    QByteArray("<Widget type=\"PROXIMITY\"><Electrodes/></Widget>").repeated(257),
                    {},
                    "Widget count 257 exceeds the maximum of 256" },
        OverLimit {
            "PinTotal", manyPins(), {}, "Total pin count 65790 exceeds the maximum of 65535" },
        OverLimit { "Vref",
                    {},
                    "<ScvProperties><Property id=\"SCV_VREF_CUSTOM\" value=\"true\"/>"
                    "<Property id=\"SCV_VREF\" value=\"65536\"/></ScvProperties>",
                    "Property SCV_VREF value 65536 exceeds the maximum of 65535" },
        // The same name in another letter case is the same full name.
        OverLimit { "FullNames",
                    "<Widget id=\"A\" type=\"SCV_BUTTON\"><Electrodes><Electrode id=\"b_c\" "
                    "kind=\"Sensor\"/></Electrodes></Widget>"
                    "<Widget id=\"A_B\" type=\"SCV_BUTTON\"><Electrodes><Electrode id=\"C\" "
                    "kind=\"Sensor\"/></Electrodes></Widget>",
                    {},
                    "Electrode b_c of widget A and electrode C of widget A_B have the same full "
                    "name A_B_C" },
        // The sensor element ids of an SCV touchpad against an electrode
        // named like one of them.
        OverLimit { "SensorElementId",
                    "<Widget id=\"Pad\" type=\"SCV_TOUCHPAD\"><Electrodes>"
                    "<Electrode id=\"Sns1\" kind=\"Column\"/><Electrode id=\"Col1\" "
                    "kind=\"Column\"/><Electrode id=\"Row0\" kind=\"Row\"/>"
                    "</Electrodes></Widget>",
                    {},
                    "The generated identifier KV_PALPIX_PAD_SNS1_ID would stand for both sensor "
                    "Sns1 of widget Pad and sensor element 1 of widget Pad" },
        OverLimit { "WidgetIdOfAnotherWidget",
                    "<Widget id=\"A\" type=\"SCV_BUTTON\"><Electrodes><Electrode id=\"B_WDGT\" "
                    "kind=\"Sensor\"/></Electrodes></Widget><Widget id=\"A_B\" "
                    "type=\"PROXIMITY\"/>",
                    {},
                    "The generated identifier KV_PALPIX_A_B_WDGT_ID would stand for both widget "
                    "A_B and sensor B_WDGT of widget A" }),
    [](const ::testing::TestParamInfo<OverLimit> &info) { return std::string(info.param.name); });

// Thirty thousand electrodes of one slider: refused at once, without the
// pairwise name comparison that took seconds.
TEST(KvLoadLimits, LongElectrodeListIsRefusedInLinearTime)
{
    KvConfiguration configuration(2, 0);
    QElapsedTimer timer;
    timer.start();
    const KvError error =
        readBody(configuration,
                 "<Widget id=\"S\" type=\"LINEAR_SLIDER\"><Electrodes>"
                     + electrodes("Sensor", "E", 30000) + "</Electrodes></Widget>");
    EXPECT_EQ(error.message(),
              QStringLiteral("Widget S has 30000 columns and 0 rows of "
                             "electrodes; at most 255 of each are possible"));
    EXPECT_LT(timer.elapsed(), 10000);
}

// Names unique in a widget but repeated in another letter case further on
// are still found with the set of taken names.
TEST(KvLoadLimits, ElectrodeNamesOfOneWidgetDifferInMoreThanCase)
{
    KvConfiguration configuration(2, 0);
    const KvError error = readBody(configuration,
                                   "<Widget id=\"S\" type=\"LINEAR_SLIDER\"><Electrodes>"
                                       + electrodes("Sensor", "E", 200)
                                       + "<Electrode id=\"e17\" kind=\"Sensor\"/>"
                                         "</Electrodes></Widget>");
    EXPECT_EQ(error.message(),
              QStringLiteral("Electrode with name e17 already exists in widget S"));
}

TEST(KvLoadLimits, ACommandLineApplicationRunsWithoutGui) { EXPECT_TRUE(runsWithoutGui()); }

// The clash check knows the identifier families of the generated header by
// itself; it must name exactly the identifiers the header defines, for
// every widget type (the configuration of every type, SCV and MCV).
TEST(KvLoadLimits, ClashCheckCoversEveryIdentifierOfTheHeader)
{
    KvConfiguration configuration(2, 0);
    const QByteArray file =
        kvtest::readAll(kvtest::dataPath(QStringLiteral("configs/all-widgets.kvpalpix")));
    ASSERT_FALSE(file.isEmpty());
    QXmlStreamReader reader(file);
    ASSERT_TRUE(reader.readNextStartElement());
    ASSERT_FALSE(configuration.readXml(reader).isError());
    configuration.onConfigLoaded();

    QSet<QString> defined;
    const QRegularExpression define(QStringLiteral("^#define (\\S+)"),
                                    QRegularExpression::MultilineOption);
    const QString header = writeHMacros(configuration, KvPointerTables(configuration));
    for (auto it = define.globalMatch(header); it.hasNext();)
        defined.insert(it.next().captured(1));
    ASSERT_FALSE(defined.isEmpty());

    QSet<QString> checked;
    for (const auto &identifier : configuration.generatedIdentifiers())
        checked.insert(identifier.first);
    EXPECT_EQ(checked, defined);
    EXPECT_FALSE(configuration.checkIdentifierClashes().isError());
}
