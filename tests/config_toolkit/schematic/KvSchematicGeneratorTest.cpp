// The clock or analog diagram generator: which reader's error wins, the
// instance name map's three passes, the numbering of styles and the style
// each shape takes, and the diagram fixture loaded to its goldens
// (tests/data/schematic/README.md derives them).
#include "KvSchematicGoldens.h"
#include "KvSchematicJsonDecoder.h"
#include "common/KvTestUtil.h"

#include "config_toolkit/schematic/KvSchematicGenerator.h"
#include "config_toolkit/schematic/KvSchematicJson.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::schematic;

namespace {

QString generatorData(const char *name)
{
    return kvtest::dataPath(QStringLiteral("schematic/") + QString::fromLatin1(name));
}

std::string generatorPortName(int number, int index)
{
    return "IOPORT[" + std::to_string(number) + "].PIN[" + std::to_string(index) + "]";
}

// --- Failure precedence ---------------------------------------------------

struct GeneratorFailureCase
{
    const char *name;
    const char *shapes;
    const char *instances;
    const char *table;
    // The message: a fixed text, with "%1" the path of the failing file.
    const char *message;
    int failingFile; // 0 shapes, 1 instances, 2 table, -1 none
};

void PrintTo(const GeneratorFailureCase &c, std::ostream *os) { *os << c.name; }

class SchematicGeneratorFailure : public ::testing::TestWithParam<GeneratorFailureCase>
{
};

TEST_P(SchematicGeneratorFailure, FirstFailingReaderWins)
{
    const GeneratorFailureCase &c = GetParam();
    const QString paths[] = { generatorData(c.shapes), generatorData(c.instances),
                              generatorData(c.table) };
    int portCalls = 0;
    int woundedCalls = 0;
    const auto result = KvSchematicGenerator::loadSchematicData(
        paths[0], paths[1], paths[2],
        [&portCalls](int number, int index) {
            ++portCalls;
            return generatorPortName(number, index);
        },
        [&woundedCalls](std::string) {
            ++woundedCalls;
            return false;
        });
    EXPECT_FALSE(result.hasValue());
    QString message = QString::fromLatin1(c.message);
    // A parse failure names no file; only a file that cannot be opened is
    // named in the message.
    if (c.failingFile >= 0 && message.contains(QLatin1String("%1")))
        message = message.arg(paths[c.failingFile]);
    EXPECT_EQ(result.error(), KvError(-1, message));
    // The shape file is read only once both other files are; the name map
    // (and with it the port names) only when both were read.
    EXPECT_EQ(portCalls, c.failingFile == 0 ? 1 : 0);
    EXPECT_EQ(woundedCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchematicGeneratorFailure,
    ::testing::Values(
        GeneratorFailureCase { "all_missing", "gone.xml", "gone_instances.xml", "gone.txt",
                               "Could not open file: %1", 1 },
        // The shape file is no XML at all: it is never looked at.
        GeneratorFailureCase { "instances_and_table_missing", "bad_instances.xml",
                               "gone_instances.xml", "gone.txt", "Could not open file: %1", 1 },
        GeneratorFailureCase { "instances_malformed_table_bad", "diagram/shapes.xml",
                               "bad_instances.xml", "table_not_a_number.txt",
                               "Error encountered during parsing: Opening and ending tag "
                               "mismatch.",
                               -1 },
        GeneratorFailureCase { "table_missing", "gone.xml", "diagram/instances.xml", "gone.txt",
                               "Cannot open file. %1", 2 },
        GeneratorFailureCase { "table_missing_field", "gone.xml", "diagram/instances.xml",
                               "table_missing_field.txt", "invalid vector<T> subscript", -1 },
        GeneratorFailureCase { "table_out_of_range", "diagram/shapes.xml", "diagram/instances.xml",
                               "table_out_of_range.txt", "stoi argument out of range", -1 },
        GeneratorFailureCase { "shapes_missing", "gone.xml", "diagram/instances.xml",
                               "diagram/table.txt", "Could not open file: %1", 0 },
        GeneratorFailureCase { "shapes_malformed", "bad_instances.xml", "diagram/instances.xml",
                               "diagram/table.txt",
                               "Error encountered during parsing: Opening and ending tag "
                               "mismatch.",
                               0 }),
    [](const auto &info) { return std::string(info.param.name); });

// --- Instance name map ------------------------------------------------------

using GeneratorNames = std::map<std::string, std::string>;

GeneratorNames generatorNameMap(const KvSchematicInstanceData &instances,
                                const KvSchematicTextTable &table,
                                const KvSchematicGenerator::PortNameFunction &portName)
{
    const auto names = schematicInstanceNameMap(instances, table, portName);
    return { names.begin(), names.end() };
}

// The diagram fixture's instances: a block, a block with port values, a
// switch with block values, a block the table does not name, and an
// instance without values.
TEST(SchematicGeneratorNames, DiagramFixture)
{
    const auto instances = readSchematicInstanceFile(generatorData("diagram/instances.xml"));
    const auto table = readSchematicTextTable(generatorData("diagram/table.txt"));
    ASSERT_TRUE(instances.hasValue() && table.hasValue());
    std::vector<std::pair<int, int>> calls;
    const GeneratorNames names =
        generatorNameMap(instances.value(), table.value(), [&calls](int number, int index) {
            calls.emplace_back(number, index);
            return generatorPortName(number, index);
        });
    EXPECT_EQ(names,
              (GeneratorNames { { "u_pll", "pll[0]" },
                                { "u_div", "clkdiv[1]" },
                                { "p0_1", "ioport[0].pin[1]" },
                                { "sw1", "sw1" } }));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>> { { 0, 1 } }));
}

TEST(SchematicGeneratorNames, PassesAndTheirOrder)
{
    KvSchematicTextTable table;
    table.parseLine("blk 0 BLK[0]");
    table.parseLine("blk 1 Other[1]");
    KvSchematicInstanceData instances;
    // Names that differ only in letter case: walked in sorted order, so
    // "aB" (after "Ab") decides.
    instances.ffbInstances["aB"] = { "blk", 0 };
    instances.ffbInstances["Ab"] = { "blk", 1 };
    // Unnamed by the table: nothing stored.
    instances.ffbInstances["Lost"] = { "blk", 5 };
    // A block and a port pin at once: the port pin's name.
    instances.ffbInstances["Both"] = { "blk", 0 };
    instances.portInstances["Both"] = { 2, 3 };
    // An empty port name is stored too.
    instances.portInstances["Blank"] = { 9, 9 };
    // A switch stands for itself, whatever else it is.
    instances.ffbInstances["SW"] = { "blk", 0 };
    instances.portInstances["SW"] = { 1, 1 };
    instances.switchInstances = { "SW", "sw2", "\xC3\x84Sw" };
    const GeneratorNames names =
        generatorNameMap(instances, table, [](int number, int index) -> std::string {
            if (number == 9)
                return std::string();
            return generatorPortName(number, index);
        });
    EXPECT_EQ(names,
              (GeneratorNames { { "ab", "blk[0]" },
                                { "both", "ioport[2].pin[3]" },
                                { "blank", "" },
                                { "sw", "sw" },
                                { "sw2", "sw2" },
                                // Only ASCII letters fold.
                                { "\xC3\x84sw", "\xC3\x84sw" } }));
}

// An instance named beyond ASCII keeps its tooltip: the instance file keys
// it the way the shape reader looks it up.
TEST(SchematicGeneratorNames, TooltipOfANameBeyondAscii)
{
    QTemporaryDir dir;
    const QString shapes = dir.filePath(QStringLiteral("shapes.xml"));
    const QString instances = dir.filePath(QStringLiteral("instances.xml"));
    const QString table = dir.filePath(QStringLiteral("table.txt"));
    ASSERT_TRUE(kvtest::writeAll(shapes,
                                 "<D><Instance zorder=\"1\" name=\"\xC3\x84MP\">"
                                 "<Line zorder=\"1\"><Point x=\"0\" y=\"0\"/>"
                                 "<Point x=\"1\" y=\"1\"/></Line></Instance></D>"));
    ASSERT_TRUE(kvtest::writeAll(instances,
                                 "<I><Instance name=\"\xC3\x84MP\"><Parameter "
                                 "name=\"ToolTip\"><Value>Amplifier</Value>"
                                 "</Parameter></Instance></I>"));
    ASSERT_TRUE(kvtest::writeAll(table, "blk 0 blk[0]\n"));
    const auto loaded = KvSchematicGenerator::loadSchematicData(
        shapes, instances, table, generatorPortName, [](std::string) { return false; });
    ASSERT_TRUE(loaded.hasValue()) << loaded.error().message().toStdString();
    const KvSchematicContent &content = loaded.value()->schematicData();
    ASSERT_EQ(content.shapeIds, std::vector<std::string> { "1" });
    EXPECT_EQ(content.shapes.at("1")->tooltip, "Amplifier");
}

// --- Styles and shape styles ------------------------------------------------

KvDrawStyle generatorPen(const std::string &colour, double width = 1)
{
    return KvDrawStyle(noBrush(), KvPen(colour, width));
}

std::unique_ptr<KvShape> generatorLine(const std::string &id)
{
    return std::make_unique<KvShapePolyline>(id, "", 0, "", std::vector<KvPoint> {});
}

// A hand-made content: shapes with explicit looks per state.
class SchematicGeneratorStyles : public ::testing::Test
{
protected:
    // Ids "a" to "e" listed; "hidden" is a shape that is not listed.
    KvSchematicContent content(std::vector<KvSchematicComponent> components,
                               std::vector<KvSchematicWire> wires)
    {
        std::vector<std::unique_ptr<KvShape>> shapes;
        for (const char *id : { "a", "b", "c", "d", "e" })
            shapes.push_back(generatorLine(id));
        shapes[0]->setStyle("unused", KvStyle(generatorPen("0xCC0000")));
        shapes[0]->setStyle("used", KvStyle(generatorPen("0x00CC00")));
        shapes[1]->setStyle("unused", KvStyle(generatorPen("0xCC0000")));
        shapes[1]->setStyle("used", KvStyle(generatorPen("0x0000CC")));
        // Only a "used" look: unused is the empty style.
        shapes[2]->setStyle("used", KvStyle(generatorPen("0x00CC00")));
        shapes[3]->setStyle("unused", KvStyle(generatorPen("0xCC0000", 2)));
        shapes[3]->setStyle("used", KvStyle(generatorPen("0x00CC00")));
        shapes[4]->setStyle("unused", KvStyle(generatorPen("0xCC0000")));
        shapes[4]->setStyle("used", KvStyle(generatorPen("0x00CC00")));
        // Other states count for the numbering too.
        shapes[4]->setStyle("parsed motif", KvStyle(generatorPen("0x000001")));
        auto hidden = generatorLine("hidden");
        hidden->setStyle("used", KvStyle(generatorPen("0xFFFFFF")));
        KvSchematicContent made(std::move(components), std::move(wires), std::move(shapes));
        made.shapes.emplace("hidden", std::move(hidden));
        // Listed without a shape: contributes nothing, gets no entry.
        made.shapeIds.push_back("ghost");
        return made;
    }
};

TEST_F(SchematicGeneratorStyles, NumberedInStyleOrderOnce)
{
    const KvSchematicGenerator generator(content({}, {}));
    const std::vector<KvSchematicStyle> styles = generator.styles();
    // Pen colours order them, not the order met; equal styles count once;
    // the hidden shape's look is not numbered.
    const std::vector<KvStyle> expected {
        KvStyle(generatorPen("0x000001")),    KvStyle(generatorPen("0x0000CC")),
        KvStyle(generatorPen("0x00CC00")),    KvStyle(generatorPen("0xCC0000")),
        KvStyle(generatorPen("0xCC0000", 2)),
    };
    ASSERT_EQ(styles.size(), expected.size());
    for (std::size_t i = 0; i < styles.size(); ++i) {
        EXPECT_EQ(styles[i].id, std::to_string(i));
        EXPECT_FALSE(styles[i].style < expected[i] || expected[i] < styles[i].style) << i;
    }
}

TEST_F(SchematicGeneratorStyles, UnusedForEveryListedShape)
{
    const KvSchematicGenerator generator(content({}, {}));
    using Map = std::unordered_map<std::string, std::string>;
    // "c" has no unused look, and no shape has the empty style: "".
    EXPECT_EQ(generator.shapeStyles({}),
              (Map { { "a", "3" }, { "b", "3" }, { "c", "" }, { "d", "4" }, { "e", "3" } }));
}

TEST_F(SchematicGeneratorStyles, MissingLookIsTheEmptyStyleWhenNumbered)
{
    KvSchematicContent made = content({}, {});
    made.shapes.at("e")->setStyle("parsed motif", styleSetNone());
    const KvSchematicGenerator generator(std::move(made));
    // The empty style sorts first and takes "0".
    EXPECT_EQ(generator.shapeStyles({}).at("c"), "0");
    EXPECT_EQ(generator.styles().front().id, "0");
}

TEST_F(SchematicGeneratorStyles, UsedComponentsAndWires)
{
    std::vector<KvSchematicComponent> components;
    components.emplace_back("k1", std::vector<std::string> { "a" },
                            std::vector<std::string> { "blk[0]", "PERI[0]" }, "", false);
    components.emplace_back("k2", std::vector<std::string> { "b", "hidden", "nowhere" },
                            std::vector<std::string> { "zaf[1]" }, "", false);
    // No resources: never used.
    components.emplace_back("k3", std::vector<std::string> { "c" }, std::vector<std::string> {}, "",
                            false);
    std::vector<KvSchematicWire> wires;
    wires.emplace_back("w1", "NET_A", false, "d", std::unordered_set<std::string> { "e", "void" });
    const KvSchematicGenerator generator(content(std::move(components), std::move(wires)));
    using Map = std::unordered_map<std::string, std::string>;
    const Map unused { { "a", "3" }, { "b", "3" }, { "c", "" }, { "d", "4" }, { "e", "3" } };

    // The second resource of k1, whatever the case of the component's text.
    Map expected = unused;
    expected["a"] = "2";
    EXPECT_EQ(generator.shapeStyles({ "peri[0]" }), expected);
    // The set must be lower-case.
    EXPECT_EQ(generator.shapeStyles({ "PERI[0]", "NET_A" }), unused);

    // A used wire takes its line and its dots; a used component its shapes,
    // an unlisted one too (its look is not numbered: "").
    expected = unused;
    expected["b"] = "1";
    expected["hidden"] = "";
    expected["d"] = "2";
    expected["e"] = "2";
    EXPECT_EQ(generator.shapeStyles({ "zaf[1]", "net_a", "unknown" }), expected);
}

// --- The diagram fixture ---------------------------------------------------

// Read with ioport[0].pin[1], clkdiv[7] and pll[3] wounded; in use: pll[0]
// and the bus data[7:0]. The goldens are the shape file reader's for the
// same run (diagram/README.md), derived by hand there and here alike.
class SchematicGeneratorDiagram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto loaded = KvSchematicGenerator::loadSchematicData(
            generatorData("diagram/shapes.xml"), generatorData("diagram/instances.xml"),
            generatorData("diagram/table.txt"), generatorPortName, [this](std::string location) {
                asked.push_back(location);
                return location == "ioport[0].pin[1]" || location == "clkdiv[7]"
                    || location == "pll[3]";
            });
        ASSERT_TRUE(loaded.hasValue()) << loaded.error().message().toStdString();
        EXPECT_EQ(loaded.error(), KvError::success());
        generator = std::move(loaded.value());
    }

    std::vector<std::string> asked;
    std::unique_ptr<IKvSchematicGenerator> generator;
};

TEST_F(SchematicGeneratorDiagram, LoadsToTheGoldens)
{
    const KvSchematicData data(generator->schematicData(), generator->styles(),
                               generator->shapeStyles({ "pll[0]", "data[7:0]" }));
    const std::string drawing = schematicToJson(data);
    kvtest::expectSameDrawingJson(drawing, kvtest::readAll(generatorData("diagram/drawing.json")));
    kvtest::expectDrawingOf(drawing, data);
    EXPECT_EQ(schematicStylesToJson(data),
              kvtest::readAll(generatorData("diagram/styles.json")).trimmed().toStdString());
    EXPECT_EQ(kvtest::sortedShapeStyles(data.shapeStyles),
              kvtest::readShapeStyles(generatorData("diagram/shape_styles.json")));
}

TEST_F(SchematicGeneratorDiagram, AnswersDependOnlyOnTheNames)
{
    const auto once = generator->shapeStyles({ "pll[0]", "data[7:0]" });
    EXPECT_EQ(generator->shapeStyles({}), generator->shapeStyles({}));
    EXPECT_EQ(generator->shapeStyles({ "pll[0]", "data[7:0]" }), once);
    // The wounded test is asked while reading only.
    const std::size_t asks = asked.size();
    generator->shapeStyles({ "clkdiv[7]" });
    EXPECT_EQ(asked.size(), asks);
    EXPECT_FALSE(asked.empty());
}

} // namespace
