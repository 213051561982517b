/*
 * Golden-file tests for the schematic JSON writer. Each table case builds a KvSchematicData,
 * writes it with schematicToJson or schematicStylesToJson, and compares the output byte for byte
 * with a stored golden file. The same output then goes to the decoder helpers, which check that it
 * reads back to the data it came from. A second parameterised test checks that every golden is
 * already in Qt's compact form, so the byte comparison cannot pass or fail on layout alone.
 * Standalone tests cover non-ASCII text passing through unchanged, exact round trips of awkward
 * doubles, and wire dot ids following the line shape id.
 */
#include "KvSchematicJsonDecoder.h"

#include "config_toolkit/schematic/KvSchematicJson.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace orvo::config_toolkit::schematic;

namespace {

using Shapes = std::vector<std::unique_ptr<KvShape>>;

// Wraps each raw pointer in a unique_ptr, in argument order, through a fold over the comma
// operator; the list takes ownership, so callers pass freshly allocated shapes and never delete
// them.
template<typename... T>
Shapes shapeList(T... shapes)
{
    Shapes list;
    (list.push_back(std::unique_ptr<KvShape>(shapes)), ...);
    return list;
}

// Builds data with only drawing content, leaving the style list and the last constructor argument
// default-initialised.
KvSchematicData drawing(std::vector<KvSchematicComponent> components,
                        std::vector<KvSchematicWire> wires, Shapes shapes)
{
    return KvSchematicData(
        KvSchematicContent(std::move(components), std::move(wires), std::move(shapes)), {}, {});
}

// Builds data with empty content and the given styles, for the cases that write only the style
// text.
KvSchematicData styleList(std::vector<KvSchematicStyle> styles)
{
    return KvSchematicData(KvSchematicContent(), std::move(styles), {});
}

// Ellipses built here share the same geometry and differ only in id and tooltip, so the tooltip
// cases vary nothing else.
KvShapeEllipse *unitCircle(const std::string &id, const std::string &tooltip)
{
    return new KvShapeEllipse(id, tooltip, 0, "", 0, 0, 1, 1);
}

// Non-finite values whose written form is fixed by not_finite.json, since JSON has no spelling for
// them.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One golden case: the file name under the test data's schematic/json folder, which writer to
// call, and a factory so each test builds its own data.
struct JsonCase
{
    const char *golden;
    bool styles; // the style text, else the drawing
    std::function<KvSchematicData()> build;
};

// GoogleTest prints a case by its golden file name.
std::ostream &operator<<(std::ostream &out, const JsonCase &c) { return out << c.golden; }

// Between them the entries cover minimal examples, empty lists, every shape kind, tooltips, enum
// codes outside their named values, non-finite numbers, wires, duplicate shape ids, non-ASCII text
// and style edge cases.
const JsonCase kCases[] = {
    { "drawing_example.json", false,
      [] {
          return drawing({ KvSchematicComponent("0", { "7" }, {}, "", false) }, {},
                         shapeList(new KvShapeEllipse("7", "", 0, "", 10, 20, 15)));
      } },
    { "style_example.json", true,
      [] {
          // One draw style is reused for all four states of style 0.
          const KvDrawStyle d(brushGreen(), penGrey());
          return styleList({ KvSchematicStyle("0", d, d, d, d) });
      } },
    { "empty_drawing.json", false, [] { return drawing({}, {}, {}); } },
    { "empty_styles.json", true, [] { return styleList({}); } },
    { "every_shape_kind.json", false,
      [] {
          // One shape of each kind, plus a polyline with no points, so the golden fixes every
          // kind's field set.
          return drawing(
              {}, {},
              shapeList(new KvShapeEllipse("e", "", 0, "", 1, 2, 3, 4),
                        new KvShapeArc("a", "", 0, "", 0, 0, 10, 20, 30, -90),
                        new KvShapePolygon("pg", "", 0, "", { { 0, 0 }, { 4, 0 }, { 2, 3 } }),
                        new KvShapePolyline("pl", "", 0, "", { { 0.5, 1 }, { 2.25, -1 } }),
                        new KvShapePolyline("pe", "", 0, "", {}),
                        new KvShapeText("t", "", 0, "", 5, 6, "P0[1]",
                                        KvHorizontalAlignment::CENTER, KvVerticalAlignment::BOTTOM,
                                        KvTextOrientation::TOP_DOWN, 8),
                        new KvShapeImage("i", "", 0, "", "images/chip.png", 10, 20, 64, 32)));
      } },
    { "switch_component.json", false,
      [] {
          // sw1 carries two resource locations, a tag text and the flag set; its two shapes'
          // tooltips differ only by surrounding spaces.
          return drawing(
              { KvSchematicComponent("sw1", { "s1", "s2" }, { "ioss[0].port[2]", "amux[0]" },
                                     "wl:x", true),
                KvSchematicComponent("c2", { "s2" }, {}, "", false) },
              {},
              shapeList(new KvShapeEllipse("s1", "  Switch AMUX  ", 0, "", 0, 0, 2),
                        new KvShapePolyline("s2", "Switch AMUX", 0, "", { { 0, 0 }, { 10, 0 } })));
      } },
    { "tooltips.json", false,
      [] {
          // Components share shapes whose tooltips repeat, differ in whitespace or are blank, and
          // the last component names a shape id that has no shape.
          return drawing({ KvSchematicComponent("aba", { "tA1", "tB", "tA2" }, {}, "", false),
                           KvSchematicComponent("aa", { "tA1", "tA2" }, {}, "", false),
                           KvSchematicComponent("abb", { "tA1", "tB", "tB2" }, {}, "", false),
                           KvSchematicComponent("missing", { "nope", "tE" }, {}, "", false) },
                         {},
                         shapeList(unitCircle("tA1", "A"), unitCircle("tB", "B"),
                                   unitCircle("tA2", " A\t"), unitCircle("tB2", "B"),
                                   unitCircle("tE", "   ")));
      } },
    { "text_code_out_of_range.json", false,
      [] {
          // Integers cast to the enums lie outside the named enumerators, so the golden records
          // what the writer emits for unknown codes.
          return drawing({}, {},
                         shapeList(new KvShapeText("t", "", 0, "", 0, 0, "X",
                                                   static_cast<KvHorizontalAlignment>(3),
                                                   static_cast<KvVerticalAlignment>(-1),
                                                   static_cast<KvTextOrientation>(7), 10.5)));
      } },
    { "not_finite.json", false,
      [] {
          // NaN and both infinities in one shape, with the last value left finite.
          return drawing({}, {},
                         shapeList(new KvShapeEllipse("n", "", 0, "", kNaN, kInf, -kInf, 0.1)));
      } },
    { "wires.json", false,
      [] {
          // Wires with and without a line shape and dots; w2 sets the flag and has a bus-style
          // name.
          return drawing({},
                         { KvSchematicWire("w1", "net1", false, "l1", { "d1" }),
                           KvSchematicWire("w2", "bus[3:0]", true, "", {}),
                           KvSchematicWire("w3", "n3", false, "l3", {}) },
                         {});
      } },
    { "duplicate_shape_id.json", false,
      [] {
          // Both shapes use id s; the content keeps the later object under s but lists the id
          // twice, and the golden records how that is written.
          return drawing({}, {},
                         shapeList(new KvShapeEllipse("s", "", 0, "", 0, 0, 1, 1),
                                   new KvShapeEllipse("s", "", 0, "", 5, 5, 2, 2)));
      } },
    { "non_ascii.json", false,
      [] {
          // The tooltip mixes non-ASCII bytes, a control byte and a tab, and the text field is
          // non-ASCII as well.
          return drawing({ KvSchematicComponent("u", { "t" }, {}, "", false) }, {},
                         shapeList(new KvShapeText(
                             "t",
                             "1 \xC2\xB5"
                             "A\x01\t2",
                             0, "", 0, 0, "\xCE\xA9", KvHorizontalAlignment::LEFT,
                             KvVerticalAlignment::TOP, KvTextOrientation::LEFT_RIGHT, 9)));
      } },
    { "style_edge_cases.json", true,
      [] {
          // Default brush, and a pen with an empty colour but width 1.
          const KvDrawStyle noColoursWidth1(KvBrush(), KvPen("", 1));
          const KvDrawStyle brushOnly(brushRed(), noPen());
          const KvDrawStyle penOnly(noBrush(), KvPen(colorBlack(), 1.5));
          const KvDrawStyle green(brushGreen(), KvPen(colorGrey(), 2));
          // A NaN pen width, to fix how the style writer spells it.
          const KvDrawStyle nanPen(noBrush(), KvPen(colorGrey(), kNaN));
          // Style 1 uses the same draw style in all four states.
          KvSchematicStyle one("1", green, green, green, green);
          return styleList(
              { KvSchematicStyle("0", noColoursWidth1, styleNone(), brushOnly, penOnly), one,
                KvSchematicStyle("2", nanPen, styleNone(), styleNone(), styleNone()) });
      } },
};

// Reads the golden as raw bytes from KV_TEST_DATA_DIR; a failed open records a failure but goes
// on, and the comparison that follows then reports the mismatch as well.
std::string readGolden(const char *name)
{
    QFile file(QStringLiteral(KV_TEST_DATA_DIR "/schematic/json/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    // The size is passed explicitly so embedded NUL bytes survive the conversion.
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Empty fixture that exists only to take JsonCase parameters.
class SchematicJsonGolden : public ::testing::TestWithParam<JsonCase>
{
};

TEST_P(SchematicJsonGolden, WriterMatchesGoldenAndReadsBack)
{
    const JsonCase &c = GetParam();
    const KvSchematicData data = c.build();
    const std::string golden = readGolden(c.golden);
    // Exact byte comparison, so key order, spacing and number spelling all count.
    const std::string written = c.styles ? schematicStylesToJson(data) : schematicToJson(data);
    EXPECT_EQ(written, golden);
    // Matching bytes are not enough: the output must also decode back to the same data.
    if (c.styles)
        kvtest::expectStylesOf(written, data);
    else
        kvtest::expectDrawingOf(written, data);
}

// A golden is itself compact, canonical JSON: Qt's strict parse written back
// compactly gives the same bytes, so no golden can hide a stray blank, a key
// out of order or a number in a second spelling.
TEST_P(SchematicJsonGolden, GoldenIsCanonical)
{
    const std::string golden = readGolden(GetParam().golden);
    const QJsonDocument document = kvtest::parseStrict(golden);
    const QByteArray again = document.toJson(QJsonDocument::Compact);
    EXPECT_EQ(std::string(again.constData(), std::size_t(again.size())), golden);
}

// Runs both parameterised tests once for each entry of kCases.
INSTANTIATE_TEST_SUITE_P(Goldens, SchematicJsonGolden, ::testing::ValuesIn(kCases));

TEST(SchematicJson, NonAsciiIsEncodedOnce)
{
    const KvSchematicData data = drawing(
        {}, {},
        shapeList(new KvShapeText("t", "", 0, "", 0, 0, "\xC2\xB5", KvHorizontalAlignment::LEFT,
                                  KvVerticalAlignment::TOP, KvTextOrientation::LEFT_RIGHT, 1)));
    const std::string json = schematicToJson(data);
    // The text's bytes must appear unchanged as the value of the text key.
    EXPECT_NE(json.find("\"text\":\"\xC2\xB5\""), std::string::npos) << json;
    // This byte pair shows up only if already-encoded bytes pass through the encoder a second
    // time.
    EXPECT_EQ(json.find("\xC3\x82"), std::string::npos) << "encoded twice: " << json;
}

// Numbers that a golden would not show plainly (Qt's own exponent forms)
// still read back to the very same double.
TEST(SchematicJson, NumbersReadBackExactly)
{
    // Non-terminating binary fractions, tiny and huge exponents, an integer literal above 2^53 and
    // negative zero; each is checked by round trip only, never by its text.
    const std::vector<double> values = { 0.1, -0.25, 1e-7,     1e21,  123456789.123,      1.0 / 3,
                                         -5,  30,    2.5e-300, 1e300, 9007199254740993.0, -0.0 };
    Shapes shapes;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // Each arc puts the value in every numeric slot, negated, doubled or halved, and the ids
        // a0, a1, and so on stay unique.
        shapes.emplace_back(
            new KvShapeArc("a" + std::to_string(i), "", 0, "", v, -v, v * 2, v / 2, v, -v));
    }
    std::vector<KvPoint> points;
    for (const double v : values)
        points.push_back({ v, v * 3 });
    // One polygon with a point per value, y being three times x.
    shapes.emplace_back(new KvShapePolygon("p", "", 0, "", points));
    const KvSchematicData data = drawing({}, {}, std::move(shapes));
    kvtest::expectDrawingOf(schematicToJson(data), data);

    std::vector<KvSchematicStyle> styles;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The same values as pen widths, so the style writer's numbers are checked too.
        const KvDrawStyle d(noBrush(), KvPen(colorRed(), values[i]));
        styles.emplace_back(std::to_string(i), d, d, d, d);
    }
    const KvSchematicData styleData = styleList(styles);
    kvtest::expectStylesOf(schematicStylesToJson(styleData), styleData);
}

TEST(SchematicJson, WireDotsFollowTheLineShapeInAnyOrder)
{
    const KvSchematicData data =
        drawing({}, { KvSchematicWire("w", "n", false, "line", { "d1", "d2", "d3" }) }, {});
    const std::string json = schematicToJson(data);
    // rfind from position 0 can only match at the start, so this checks the whole prefix: empty
    // component and shape lists, keys in sorted order, and the line id first in shapeID. The three
    // dot ids, held in an unordered set, may follow in any order.
    EXPECT_EQ(json.rfind("{\"components\":[],\"shapes\":[],\"wires\":[{\"effectiveName\":\"n\","
                         "\"id\":\"w\",\"shapeID\":[\"line\",",
                         0),
              0u)
        << json;
    kvtest::expectDrawingOf(json, data);
}

} // namespace
