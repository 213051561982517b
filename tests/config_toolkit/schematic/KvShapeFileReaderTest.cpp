/*
 * Tests for reading a schematic shape XML file into KvSchematicContent: shapes, wires with their
 * solder dots, components, ids, z-orders, the move to the origin, tooltips, resources and
 * per-state styles. Most tests pass an inline document through readXml. It writes the document to
 * a temporary file and calls readSchematicShapeFile with name and tooltip maps keyed by lowered
 * Instance names, plus a predicate asked about resource locations. readOk also requires success,
 * and shapeOf and stateOf throw on a missing id or state so that absence fails loudly. The last
 * test compares a full fixture with JSON goldens after sorting solder-dot ids.
 */
#include "KvSchematicJsonDecoder.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/schematic/KvSchematicJson.h"
#include "config_toolkit/schematic/KvShapeFileReader.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::schematic;

namespace {

using NameMap = std::unordered_map<std::string, std::string>;
using Predicate = std::function<bool(const std::string &)>;
using ShapeIdList = std::vector<std::string>;

KvResultOrError<KvSchematicContent> readXml(const QByteArray &xml, const NameMap &names = {},
                                            const NameMap &tips = {}, const Predicate &wounded = {})
{
    // The temporary directory lives only for this call, so the reader must be done with the file
    // before returning. A failed write marks the test failed, but the read is still attempted.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shapes.xml"));
    EXPECT_TRUE(kvtest::writeAll(path, xml));
    return readSchematicShapeFile(path, names, tips, wounded);
}

// A document around the body.
QByteArray doc(const char *body)
{
    // Wraps the body in an XML declaration and a Drawing root element.
    return QByteArray("<?xml version=\"1.0\"?>\n<Drawing>") + body + "</Drawing>\n";
}

KvSchematicContent readOk(const QByteArray &xml, const NameMap &names = {},
                          const NameMap &tips = {}, const Predicate &wounded = {})
{
    auto result = readXml(xml, names, tips, wounded);
    // The error is checked before the value so that the reader's message is printed on failure.
    // With no value an empty content comes back, and later lookups then fail through shapeOf.
    EXPECT_EQ(result.error().code, 0) << result.error().message().toStdString();
    if (!result.hasValue())
        return KvSchematicContent();
    return std::move(result.value());
}

const KvShape &shapeOf(const KvSchematicContent &c, const std::string &id)
{
    // Throws std::runtime_error naming the id when it is absent, rather than dereferencing end().
    const auto found = c.shapes.find(id);
    if (found == c.shapes.end())
        throw std::runtime_error("no shape " + id);
    return *found->second;
}

std::vector<double> coordinates(const KvShape &shape)
{
    std::vector<double> out;
    for (const KvPoint &p : static_cast<const KvShapePolyline &>(shape).points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

std::vector<double> box(const KvShape &shape)
{
    const auto &e = static_cast<const KvShapeEllipse &>(shape);
    return { e.x, e.y, e.width, e.height };
}

// Two styles count as the same only when all four variants match.
bool sameStyle(const KvStyle &a, const KvStyle &b)
{
    return a.normal == b.normal && a.selected == b.selected && a.error == b.error
        && a.selectable == b.selectable;
}

KvStyle stateOf(const KvShape &shape, const std::string &state)
{
    // Throws when the shape has no style for the named state, in the same way as shapeOf.
    const auto found = shape.styles.find(state);
    if (found == shape.styles.end())
        throw std::runtime_error("no state " + state);
    return found->second;
}

// --- Failures -------------------------------------------------------------------

TEST(ShapeFileReader, FileThatCannotBeOpened)
{
    QTemporaryDir dir;
    // Each path fails to open: a missing file, a directory and an empty path. The message is the
    // fixed prefix followed by the path as given.
    for (const QString &path :
         { dir.filePath(QStringLiteral("missing.xml")), dir.path(), QString() }) {
        const auto result = readSchematicShapeFile(path, {}, {}, {});
        EXPECT_EQ(result.error().code, -1);
        EXPECT_EQ(result.error().message(), QStringLiteral("Could not open file: ") + path);
        EXPECT_FALSE(result.hasValue());
    }
}

struct FailureCase
{
    const char *file;
    const char *message;
};

std::ostream &operator<<(std::ostream &out, const FailureCase &c) { return out << c.file; }

class ShapeFileReaderFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(ShapeFileReaderFailure, ExactMessageAndNoContent)
{
    // The fixture files hold the XML. Their messages either name the element and the line where it
    // ends, or pass on the parser's error text.
    const auto result = readSchematicShapeFile(
        kvtest::dataPath(QStringLiteral("schematic/diagram/failures/")) + GetParam().file, {}, {},
        {});
    EXPECT_EQ(result.error().code, -1);
    EXPECT_EQ(result.error().message(), QString::fromUtf8(GetParam().message));
    EXPECT_FALSE(result.hasValue());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShapeFileReaderFailure,
    ::testing::Values(
        FailureCase { "malformed.xml",
                      "Error encountered during parsing: Opening and ending tag mismatch." },
        FailureCase { "pointless_arc.xml", "The element \"Arc\" ending on line 10 has no point." },
        FailureCase { "pointless_ellipse.xml",
                      "The element \"Ellipse\" ending on line 10 has no point." },
        FailureCase { "pointless_rectangle.xml",
                      "The element \"Rectangle\" ending on line 10 has no point." },
        FailureCase { "pointless_annotation.xml",
                      "The element \"Annotation\" ending on line 7 has no point." }),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(ShapeFileReader, FileEndingEarlyKeepsWhatWasReadUnmovedAndUnsorted)
{
    // truncated.xml stops before its document closes, yet the reader keeps what it read and still
    // reports success.
    const KvSchematicContent c = readOk(
        kvtest::readAll(kvtest::dataPath(QStringLiteral("schematic/diagram/truncated.xml"))));
    // A (z 1) before B (z 0): the file's order, no sort; no move to the origin.
    EXPECT_EQ(c.shapeIds, (ShapeIdList { "1", "4" }));
    EXPECT_EQ(coordinates(shapeOf(c, "1")), (std::vector<double> { 100, 50, 200, 80 }));
    EXPECT_EQ(coordinates(shapeOf(c, "4")), (std::vector<double> { 300, 90, 400, 95 }));
    ASSERT_EQ(c.components.size(), 2u);
    EXPECT_EQ(c.components[0].id, "2");
    EXPECT_EQ(c.components[1].id, "5");
    // The filter and the styling still ran.
    EXPECT_EQ(shapeOf(c, "1").styles.count("used"), 1u);
}

TEST(ShapeFileReader, EmptyFileIsAnEmptyDrawing)
{
    const KvSchematicContent c = readOk(QByteArray());
    EXPECT_TRUE(c.shapeIds.empty());
    EXPECT_TRUE(c.components.empty());
}

TEST(ShapeFileReader, ExceptionsOfTheWoundedTestPassThrough)
{
    const QByteArray xml = doc("<Instance name=\"A\"><ShapeTags>wl:x[0]</ShapeTags></Instance>");
    // Also an out-of-range error: only the factories' are turned into a result.
    EXPECT_THROW(readXml(xml, {}, {},
                         [](const std::string &) -> bool { throw std::out_of_range("caller"); }),
                 std::out_of_range);
    EXPECT_THROW(readXml(xml, {}, {},
                         [](const std::string &) -> bool { throw std::runtime_error("caller"); }),
                 std::runtime_error);
}

// --- ShapeIdList and z-order ------------------------------------------------------------

TEST(ShapeFileReader, OneCounterNumbersShapesDotsWiresAndComponents)
{
    // Worked: the line is 1, the wire shape 2, its two dots 3 and 4, the wire record 5 and the
    // component 6. So one counter runs through shapes and records, and each record gets its id
    // after the shapes inside it.
    const KvSchematicContent c = readOk(doc(R"(
        <Instance zorder="1" name="A">
          <Line><Point x="0" y="0"/><Point x="5" y="0"/></Line>
          <Wire effectiveName="n">
            <Point x="0" y="0" solderDot="TRUE"/><Point x="5" y="0" solderDot="TRUE"/>
          </Wire>
        </Instance>)"));
    ASSERT_EQ(c.components.size(), 1u);
    EXPECT_EQ(c.components[0].id, "6");
    EXPECT_EQ(c.components[0].shapeIds, (ShapeIdList { "1", "2" }));
    ASSERT_EQ(c.wires.size(), 1u);
    EXPECT_EQ(c.wires[0].id, "5");
    EXPECT_EQ(c.wires[0].shapeId, "2");
    EXPECT_EQ(c.wires[0].dotShapeIds, (std::unordered_set<std::string> { "3", "4" }));
    // shapes holds the dots as well, four entries in all.
    EXPECT_EQ(c.shapes.size(), 4u);
}

TEST(ShapeFileReader, DerivedZOrders)
{
    const KvSchematicContent c = readOk(doc(R"(
        <Instance zorder="10" name="A">
          <Line><Point x="0" y="0"/></Line>
          <Line><Point x="0" y="0"/></Line>
          <GroupedShape>
            <Line><Point x="0" y="0"/></Line>
          </GroupedShape>
          <Line><Point x="0" y="0"/></Line>
          <Line zorder="3.5"><Point x="0" y="0"/></Line>
          <Line zorder="x"><Point x="0" y="0"/></Line>
          <Line zorder="-4"><Point x="0" y="0"/></Line>
        </Instance>
        <Instance name="B"><Line><Point x="0" y="0"/></Line></Instance>)"));
    // Each pair is a shape id and its expected z-order. Shapes with no zorder of their own take
    // the Instance's value plus 0.01 for each earlier child: 10, 10.01, then 10.03 for the fourth
    // child. EXPECT_DOUBLE_EQ absorbs the rounding of those sums.
    const std::pair<const char *, double> expected[] = {
        { "1", 10 }, { "2", 10.01 }, { "3", -1 + 0.02 }, { "4", 10.03 },
        { "5", 0 },  { "6", 0 },     { "7", -4 },        { "10", 0 },
    };
    for (const auto &e : expected)
        EXPECT_DOUBLE_EQ(shapeOf(c, e.first).zOrder, e.second) << e.first;
}

TEST(ShapeFileReader, ShapesSortedByZOrderKeepFileOrderAmongEquals)
{
    QByteArray body = "<Instance name=\"A\">";
    // Odd i gets zorder 1 and even i zorder 2, and the shape id is i + 1.
    for (int i = 0; i < 40; ++i)
        body += QByteArray("<Line zorder=\"") + (i % 2 ? "1" : "2")
            + "\"><Point x=\"0\" y=\"0\"/></Line>";
    body += "</Instance>";
    const KvSchematicContent c = readOk(doc(body.constData()));
    ShapeIdList expected;
    // Expected order: the zorder-1 shapes (ids 2, 4, ..., 40) first, then ids 1, 3, ..., 39, each
    // group in file order, which needs a stable sort.
    for (int parity : { 1, 0 }) {
        for (int i = 0; i < 40; ++i) {
            if (i % 2 == parity)
                expected.push_back(std::to_string(i + 1));
        }
    }
    EXPECT_EQ(c.shapeIds, expected);
}

// --- Geometry -----------------------------------------------------------------

TEST(ShapeFileReader, DrawingMovesToTheOrigin)
{
    // Worked: the smallest x and y, 100 and 50, are subtracted from every point, giving (0, 0) and
    // (100, 30).
    const KvSchematicContent c = readOk(doc(R"(
        <Instance name="A"><Line><Point x="100" y="50"/><Point x="200" y="80"/></Line></Instance>)"));
    EXPECT_EQ(coordinates(shapeOf(c, "1")), (std::vector<double> { 0, 0, 100, 30 }));
}

TEST(ShapeFileReader, WithoutACountedPointNothingMoves)
{
    // An arc counts no point: its box stays where the file puts it.
    const KvSchematicContent c = readOk(doc(R"(
        <Instance name="A">
          <Arc><Location x="180" y="60"/><Size width="10" height="5"/><Angles start="180" sweep="180"/></Arc>
          <Arc><Location x="7" y="8"/><Size width="3" height="4"/><Angles start="45" sweep="0"/></Arc>
        </Instance>)"));
    // Same numbers as the arc factory test: point (180, 60), size 10 by 5, start 180 and sweep 180
    // give box (180, 55, 10, 10), unmoved.
    const auto &half = static_cast<const KvShapeArc &>(shapeOf(c, "1"));
    EXPECT_EQ((std::vector<double> { half.x, half.y, half.width, half.height }),
              (std::vector<double> { 180, 55, 10, 10 }));
    const auto &flat = static_cast<const KvShapeArc &>(shapeOf(c, "2"));
    EXPECT_EQ((std::vector<double> { flat.x, flat.y, flat.width, flat.height, flat.spanAngle }),
              (std::vector<double> { 7, 8, 3, 4, 0 }));
}

TEST(ShapeFileReader, SolderDots)
{
    const KvSchematicContent c = readOk(doc(R"(
        <Instance name="A">
          <Wire zorder="4" effectiveName="N">
            <Point x="10" y="20" solderDot="true"/><Point x="40" y="20" solderDot="yes"/>
            <Outline weight="1"><SolidBrush color="0,0,0"/></Outline>
          </Wire>
        </Instance>)"),
                                        {}, { { "a", "Instance tip" } });
    // Moved by (-10, -20).
    const KvShape &dot = shapeOf(c, "2");
    // The dot at (10, 20) moves to (0, 0) and becomes a 3 by 3 box centred there, hence the corner
    // at -1.5. Its z-order is the wire's 4 plus 1, and it takes the wire's parsed style but no
    // tooltip.
    EXPECT_EQ(box(dot), (std::vector<double> { -1.5, -1.5, 3, 3 }));
    EXPECT_EQ(dot.zOrder, 5);
    EXPECT_EQ(dot.tooltip, "");
    EXPECT_TRUE(sameStyle(stateOf(dot, "parsed motif"), stateOf(shapeOf(c, "1"), "parsed motif")));
    // Only solderDot "true" makes a dot, matched regardless of case (TRUE elsewhere), so "yes" on
    // the second point adds none.
    EXPECT_EQ(c.wires[0].dotShapeIds.size(), 1u);
    EXPECT_EQ(c.components[0].shapeIds, (ShapeIdList { "1" }));
    // The wire's tooltip comes from its Instance's tips entry, found under the lowered name "a",
    // and it replaces the net name.
    EXPECT_EQ(shapeOf(c, "1").tooltip, "Instance tip");
    // A lone dot is no junction.
    EXPECT_EQ(std::count(c.shapeIds.begin(), c.shapeIds.end(), "2"), 0);
}

struct BusCase
{
    const char *name;
    bool bus;
};

class ShapeFileReaderBus : public ::testing::TestWithParam<BusCase>
{
};

TEST_P(ShapeFileReaderBus, NameMarksABusAndIsStoredLowerCase)
{
    // The root element here is D, not Drawing, so reading does not depend on the root's name.
    const QByteArray xml = QByteArray("<D><Instance name=\"A\"><Wire effectiveName=\"")
        + GetParam().name + "\"><Point x=\"0\" y=\"0\"/></Wire></Instance></D>";
    const KvSchematicContent c = readOk(xml);
    ASSERT_EQ(c.wires.size(), 1u);
    EXPECT_EQ(c.wires[0].isBus, GetParam().bus);
    EXPECT_EQ(c.wires[0].effectiveName, QString::fromUtf8(GetParam().name).toLower().toStdString());
    EXPECT_EQ(shapeOf(c, "1").tooltip, GetParam().name);
}

// A bus needs a bracketed range with a colon after a non-empty prefix. A single index, a range
// with nothing before it, or no bracket gives a plain wire. The tooltip keeps the name's original
// case.
INSTANTIATE_TEST_SUITE_P(Names, ShapeFileReaderBus,
                         ::testing::Values(BusCase { "DATA[7:0]", true },
                                           BusCase { "data[7]", false },
                                           BusCase { "a_bus[3:0]_x", true },
                                           BusCase { "[7:0]", false }, BusCase { "Clk", false }),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

// --- Names, tooltips, texts ------------------------------------------------------

TEST(ShapeFileReader, InstanceTooltipReplacesWhatItsShapesWereMadeWith)
{
    // tips maps "outer" to an empty string, and shape 1 then shows the lowered name "outer".
    // "Inner tip" replaces the tooltips of Inner's shapes, its wire's net name included, while the
    // wire in Outer keeps "Other".
    const KvSchematicContent c = readOk(doc(R"(
        <Instance name="Outer">
          <Line><Point x="0" y="0"/></Line>
          <Instance name="Inner">
            <Line><Point x="0" y="0"/></Line>
            <Wire effectiveName="Net"><Point x="0" y="0"/></Wire>
          </Instance>
          <Wire effectiveName="Other"><Point x="0" y="0"/></Wire>
        </Instance>)"),
                                        {}, { { "inner", "Inner tip" }, { "outer", "" } });
    EXPECT_EQ(shapeOf(c, "1").tooltip, "outer");
    EXPECT_EQ(shapeOf(c, "3").tooltip, "Inner tip");
    EXPECT_EQ(shapeOf(c, "4").tooltip, "Inner tip");
    EXPECT_EQ(shapeOf(c, "7").tooltip, "Other");
    // A nested Instance keeps its shapes to itself.
    ASSERT_EQ(c.components.size(), 2u);
    // The inner component is listed first, ahead of the Instance that encloses it.
    EXPECT_EQ(c.components[0].shapeIds, (ShapeIdList { "3", "4" }));
    EXPECT_EQ(c.components[1].shapeIds, (ShapeIdList { "1", "7" }));
}

TEST(ShapeFileReader, NamesFoldAsciiLettersOnly)
{
    // The generator's maps are keyed by names with their ASCII letters
    // lowered; other letters stay, so a Unicode fold here would miss them.
    const KvSchematicContent c = readOk(
        doc("<Instance name=\"\xC3\x84U_1\"><Line><Point x=\"0\" y=\"0\"/></Line></Instance>"),
        { { "\xC3\x84u_1", "r[0]" }, { "\xC3\xA4u_1", "wrong[0]" } });
    // The non-ASCII first letter keeps its case while U becomes u, so only the first map entry
    // matches.
    ASSERT_EQ(c.components.size(), 1u);
    EXPECT_EQ(c.components[0].resources, (ShapeIdList { "r[0]" }));
    // The tooltip is the folded name, since tips is empty here.
    EXPECT_EQ(shapeOf(c, "1").tooltip, "\xC3\x84u_1");
}

TEST(ShapeFileReader, ResourcesTagsAndSwitches)
{
    // names maps "empty" to an empty string, which leaves that component with no resource at all
    // rather than an empty one.
    const KvSchematicContent c = readOk(doc(R"(
        <Instance name="S1" component="swh"><ShapeTags>w:s2</ShapeTags></Instance>
        <Instance name="S2" component="swhv"/>
        <Instance name="S3" component="swh_darkbg"/>
        <Instance name="S4" component="SWH"/>
        <Instance name="Empty"/>)"),
                                        { { "s1", "sw[1]" }, { "empty", "" } });
    ASSERT_EQ(c.components.size(), 5u);
    EXPECT_EQ(c.components[0].resources, (ShapeIdList { "sw[1]" }));
    EXPECT_EQ(c.components[0].tags, "w:s2");
    // swh, swhv and swh_darkbg mark a switch but the upper-case SWH does not, so the match is
    // case-sensitive. An Instance with no component attribute is no switch.
    const bool switches[] = { true, true, true, false, false };
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(c.components[i].isSwitch, switches[i]) << i;
    EXPECT_TRUE(c.components[4].resources.empty());
}

TEST(ShapeFileReader, LastTextChunkWins)
{
    const KvSchematicContent c = readOk(doc(R"(
        <Instance name="A">
          <Annotation><Location x="0" y="0"/><Font value="Arial"/><Text>first</Text><Text>second</Text></Annotation>
          <Annotation><Location x="0" y="0"/><Font value="Arial"/><Text>abc<![CDATA[def]]></Text></Annotation>
          <Annotation><Location x="0" y="0"/><Font value="Arial"/><Text>ab<!-- c -->cd</Text></Annotation>
          <Line><ShapeTags>wl:a[0]<!-- x -->wl:b[0]</ShapeTags></Line>
        </Instance>)"));
    // Each chunk of character data replaces the one before. A second Text element, a CDATA section
    // and text after a comment all win over what came earlier, and ShapeTags behave the same way.
    EXPECT_EQ(static_cast<const KvShapeText &>(shapeOf(c, "1")).text, "second");
    EXPECT_EQ(static_cast<const KvShapeText &>(shapeOf(c, "2")).text, "def");
    EXPECT_EQ(static_cast<const KvShapeText &>(shapeOf(c, "3")).text, "cd");
    EXPECT_EQ(shapeOf(c, "4").tags, "wl:b[0]");
}

TEST(ShapeFileReader, AnnotationWithoutTextOrFontLeavesNoTrace)
{
    const KvSchematicContent c = readOk(doc(R"(
        <Instance name="A">
          <Annotation><Location x="0" y="0"/><Font value="Arial"/></Annotation>
          <Annotation><Location x="0" y="0"/><Text>t</Text></Annotation>
          <Line><Point x="0" y="0"/></Line>
        </Instance>)"));
    // Both annotations are dropped yet use up ids 1 and 2, so the line is 3 and the component 4.
    EXPECT_EQ(c.shapeIds, (ShapeIdList { "3" }));
    EXPECT_EQ(c.components[0].shapeIds, (ShapeIdList { "3" }));
    EXPECT_EQ(c.components[0].id, "4");
}

// --- Broken nesting ---------------------------------------------------------------

TEST(ShapeFileReader, ElementsOutsideTheirOwnersAreIgnored)
{
    // Points, properties and texts with no open element; shapes with no
    // Instance (even one that cannot be drawn) are dropped, their ids used up.
    const KvSchematicContent c = readOk(doc(R"(
        <Point x="-500" y="-500"/><Size width="1" height="1"/><Fill/><SolidBrush color="1,2,3"/>
        <Text>stray</Text><ShapeTags>wl:x[0]</ShapeTags>
        <Line><Point x="-100" y="-100"/></Line>
        <Arc><Size width="1" height="1"/></Arc>
        <Wire effectiveName="W"><Point x="-50" y="-50" solderDot="TRUE"/></Wire>
        <GroupedShape><Line><Point x="-100" y="-100"/></Line></GroupedShape>
        <Instance name="A"><Line><Point x="10" y="10"/><Point x="20" y="20"/></Line></Instance>)"),
                                        {}, {}, [](const std::string &) { return true; });
    // Only the Instance's line remains, as id 5, and no wire record exists. The predicate answers
    // true for everything, yet the component carries no tags, since the stray ShapeTags were
    // ignored.
    EXPECT_EQ(c.shapeIds, (ShapeIdList { "5" }));
    EXPECT_TRUE(c.wires.empty());
    ASSERT_EQ(c.components.size(), 1u);
    EXPECT_EQ(c.components[0].id, "6");
    EXPECT_EQ(c.components[0].tags, "");
    // The stray points at -500 and -100 play no part in the move to the origin, which (10, 10)
    // alone sets.
    EXPECT_EQ(coordinates(shapeOf(c, "5")), (std::vector<double> { 0, 0, 10, 10 }));
    EXPECT_EQ(shapeOf(c, "5").zOrder, 0);
}

// --- Styles -----------------------------------------------------------------------

KvStyle componentShapeUsed()
{
    // Both helpers give the look of a shape that belongs to a resource. They differ only in the
    // normal variant: used fill when used, idle fill when unused.
    return KvStyle(styleUsedFill(), styleSelectedFill(), styleRedFill(), styleSelectableOutline());
}
KvStyle componentShapeUnused()
{
    return KvStyle(styleIdleFill(), styleSelectedFill(), styleRedFill(), styleSelectableOutline());
}

// The four expected looks. Parsed keeps the file's own style in every state, and UsedFill applies
// the used fill where the file gives none. ComponentShape and ComponentText are the looks of
// resource-backed shapes and texts.
enum class Look { Parsed, UsedFill, ComponentShape, ComponentText };

struct StateCase
{
    const char *name;
    const char *element;
    bool resource;
    Look look;
};

std::ostream &operator<<(std::ostream &out, const StateCase &c) { return out << c.name; }

class ShapeFileReaderStates : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(ShapeFileReaderStates, UsedAndUnused)
{
    const StateCase &p = GetParam();
    // U1 is resource-backed when names maps its lowered name "u1" to a location. In each case the
    // element under test is shape 1.
    const QByteArray xml = QByteArray("<D><Instance name=\"U1\">") + p.element + "</Instance></D>";
    NameMap names;
    if (p.resource)
        names["u1"] = "blk[0]";
    const KvSchematicContent c = readOk(xml, names);
    const KvShape &shape = shapeOf(c, "1");
    const KvStyle used = stateOf(shape, "used");
    const KvStyle unused = stateOf(shape, "unused");
    switch (p.look) {
    case Look::Parsed: {
        // A parsed style unlike styleSetNone shows that the element's own Fill or Outline was
        // read.
        const KvStyle parsed = stateOf(shape, "parsed motif");
        EXPECT_FALSE(sameStyle(parsed, styleSetNone()));
        EXPECT_TRUE(sameStyle(used, parsed));
        EXPECT_TRUE(sameStyle(unused, parsed));
        break;
    }
    case Look::UsedFill:
        EXPECT_TRUE(sameStyle(stateOf(shape, "parsed motif"), styleSetNone()));
        EXPECT_TRUE(sameStyle(used, KvStyle(styleUsedFill())));
        EXPECT_TRUE(sameStyle(unused, KvStyle(styleUsedFill())));
        break;
    case Look::ComponentShape:
        EXPECT_TRUE(sameStyle(used, componentShapeUsed()));
        EXPECT_TRUE(sameStyle(unused, componentShapeUnused()));
        break;
    case Look::ComponentText:
        EXPECT_TRUE(sameStyle(used, KvStyle(styleBlackFill())));
        EXPECT_TRUE(sameStyle(
            unused, KvStyle(styleGreyFill(), styleBlackFill(), styleGreyFill(), styleBlackFill())));
        break;
    }
}

// Snippets joined by adjacent string literals: a black pen of weight 1, a fill, a 4 by 4 box at
// (5, 5), and a full text with location, font and body.
#define KV_PEN "<Outline weight=\"1\"><SolidBrush color=\"0,0,0\"/></Outline>"
#define KV_FILL "<Fill><SolidBrush color=\"1,2,3\"/></Fill>"
#define KV_AT "<Location x=\"5\" y=\"5\"/><Size width=\"4\" height=\"4\"/>"
#define KV_TEXT "<Location x=\"5\" y=\"5\"/><Font value=\"Arial\"/><Text>t</Text>"

// Resource-backed shapes take the component look whether or not they carry their own fill or pen.
// A bare line, a bare rectangle and a text without fill fall back to the used fill.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShapeFileReaderStates,
    ::testing::Values(
        StateCase { "line", "<Line><Point x=\"0\" y=\"0\"/>" KV_PEN "</Line>", false,
                    Look::Parsed },
        StateCase { "line bare", "<Line><Point x=\"0\" y=\"0\"/></Line>", false, Look::UsedFill },
        StateCase { "line of a resource", "<Line><Point x=\"0\" y=\"0\"/>" KV_PEN "</Line>", true,
                    Look::ComponentShape },
        StateCase { "closed shape",
                    "<ClosedShape><Point x=\"0\" y=\"0\"/>" KV_FILL "</ClosedShape>", false,
                    Look::Parsed },
        StateCase { "closed shape of a resource",
                    "<ClosedShape><Point x=\"0\" y=\"0\"/>" KV_FILL "</ClosedShape>", true,
                    Look::ComponentShape },
        StateCase { "rectangle", "<Rectangle>" KV_AT KV_FILL "</Rectangle>", false, Look::Parsed },
        StateCase { "rectangle bare", "<Rectangle>" KV_AT "</Rectangle>", false, Look::UsedFill },
        StateCase { "rectangle of a resource", "<Rectangle>" KV_AT "</Rectangle>", true,
                    Look::ComponentShape },
        StateCase { "ellipse", "<Ellipse>" KV_AT KV_PEN KV_FILL "</Ellipse>", false, Look::Parsed },
        StateCase { "ellipse of a resource", "<Ellipse>" KV_AT "</Ellipse>", true,
                    Look::ComponentShape },
        StateCase { "arc", "<Arc>" KV_AT KV_PEN "</Arc>", false, Look::Parsed },
        StateCase { "arc of a resource", "<Arc>" KV_AT KV_PEN "</Arc>", true,
                    Look::ComponentShape },
        StateCase { "text", "<Annotation>" KV_TEXT "</Annotation>", false, Look::UsedFill },
        StateCase { "text with a fill", "<Annotation>" KV_TEXT KV_FILL "</Annotation>", false,
                    Look::Parsed },
        StateCase { "text of a resource", "<Annotation>" KV_TEXT KV_FILL "</Annotation>", true,
                    Look::ComponentText }),
    [](const auto &info) { return "case" + std::to_string(info.index); });

#undef KV_PEN
#undef KV_FILL
#undef KV_AT
#undef KV_TEXT

TEST(ShapeFileReader, WiresAndDotsTakeNetLooksWhateverTheirInstance)
{
    // Three wires meet at one point, so every dot stays.
    const KvSchematicContent c = readOk(doc(R"(
        <Instance name="U1">
          <Wire effectiveName="a"><Point x="0" y="0" solderDot="TRUE"/></Wire>
          <Wire effectiveName="b[1:0]"><Point x="0" y="0" solderDot="TRUE"/></Wire>
          <Wire effectiveName="c"><Point x="0" y="0" solderDot="TRUE"/></Wire>
        </Instance>)"),
                                        { { "u1", "blk[0]" } });
    // Expected looks: plain wires dark green when used and idle when unused, the bus b[1:0] the
    // wide variants, and dots solid dark green or grey. All of these apply even though U1 is a
    // resource.
    const KvStyle wireUsed(styleDarkGreenLine(), styleBlueLine(), styleRedOutline(),
                           styleBlueLine());
    const KvStyle wireUnused(styleIdleFill(), styleBlueLine(), styleRedOutline(), styleBlueLine());
    const KvStyle busUsed(styleDarkGreenLineWide(), styleBlueLineWide(), styleRedOutlineWide(),
                          styleBlueLineWide());
    const KvStyle busUnused(styleIdleWide(), styleBlueLineWide(), styleRedOutlineWide(),
                            styleBlueLineWide());
    const KvStyle dotUsed(styleDarkGreenSolid(), styleBlueSolid(), styleRedSolid(),
                          styleDarkGreenSolid());
    const KvStyle dotUnused(styleGreySolid(), styleBlueSolid(), styleRedSolid(), styleGreySolid());
    EXPECT_TRUE(sameStyle(stateOf(shapeOf(c, "1"), "used"), wireUsed));
    EXPECT_TRUE(sameStyle(stateOf(shapeOf(c, "1"), "unused"), wireUnused));
    EXPECT_TRUE(sameStyle(stateOf(shapeOf(c, "4"), "used"), busUsed));
    EXPECT_TRUE(sameStyle(stateOf(shapeOf(c, "4"), "unused"), busUnused));
    // Each Wire yields its shape, its dot and then its record, so the dots are 2, 5 and 8 and the
    // bus shape is 4.
    for (const char *dot : { "2", "5", "8" }) {
        EXPECT_TRUE(sameStyle(stateOf(shapeOf(c, dot), "used"), dotUsed)) << dot;
        EXPECT_TRUE(sameStyle(stateOf(shapeOf(c, dot), "unused"), dotUnused)) << dot;
    }
    // Six listed shapes: three wires and three dots, since each dot meets two others.
    EXPECT_EQ(c.shapeIds.size(), 6u);
}

TEST(ShapeFileReader, DeviceEntryReadsTheSameAsTheFile)
{
    // The same bytes go through both entry points, and the results are compared after wrapping
    // each in KvSchematicData with empty extra arguments.
    const QByteArray xml =
        kvtest::readAll(kvtest::dataPath(QStringLiteral("schematic/diagram/shapes.xml")));
    QBuffer buffer;
    buffer.setData(xml);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const auto fromDevice = readSchematicShapes(buffer, {}, {}, {});
    const auto fromFile = readXml(xml);
    ASSERT_TRUE(fromDevice.hasValue());
    ASSERT_TRUE(fromFile.hasValue());
    const KvSchematicData a(fromDevice.value(), {}, {});
    const KvSchematicData b(fromFile.value(), {}, {});
    EXPECT_EQ(a.shapeIds, b.shapeIds);
    EXPECT_EQ(a.components.size(), b.components.size());
}

// --- The diagram fixture against its hand-derived goldens ---------------------------

// Solder-dot ids come in the set's order: sorted here so that texts compare
// byte for byte.
std::string sortedDots(const std::string &json)
{
    // The first shapeID entry is the wire's own shape and stays first, and only the dot ids after
    // it are sorted, as strings.
    QJsonObject root = kvtest::parseStrict(json).object();
    QJsonArray wires = root[QStringLiteral("wires")].toArray();
    for (int i = 0; i < wires.size(); ++i) {
        QJsonObject wire = wires[i].toObject();
        const QJsonArray ids = wire[QStringLiteral("shapeID")].toArray();
        QStringList dots;
        for (int d = 1; d < ids.size(); ++d)
            dots << ids[d].toString();
        dots.sort();
        QJsonArray sorted;
        // A wire with no ids keeps an empty list.
        if (!ids.isEmpty())
            sorted.append(ids[0]);
        for (const QString &dot : dots)
            sorted.append(dot);
        wire[QStringLiteral("shapeID")] = sorted;
        wires[i] = wire;
    }
    root[QStringLiteral("wires")] = wires;
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

std::string diagramGolden(const char *name)
{
    // Trimmed so that a trailing newline in the golden file does not matter.
    return kvtest::readAll(kvtest::dataPath(QStringLiteral("schematic/diagram/")) + name)
        .trimmed()
        .toStdString();
}

// Every style of every state of the listed shapes, numbered in ascending
// style order: what the diagram's style list holds.
std::vector<KvSchematicStyle> diagramStyleList(const KvSchematicContent &content)
{
    // std::set orders the styles and drops duplicates, so each distinct style gets one number,
    // counting up from "0" in that order.
    std::set<KvStyle> all;
    for (const std::string &id : content.shapeIds) {
        for (const auto &state : content.shapes.at(id)->styles)
            all.insert(state.second);
    }
    std::vector<KvSchematicStyle> list;
    for (const KvStyle &style : all) {
        list.emplace_back(std::to_string(list.size()), style.normal, style.selected, style.error,
                          style.selectable);
    }
    return list;
}

TEST(ShapeFileReader, DiagramFixtureReadsToTheGoldens)
{
    // Keys are lowered Instance names and values are resource locations. The wounded set also
    // holds locations that the names map lacks but the fixture still asks about.
    const NameMap names = { { "u_pll", "pll[0]" },
                            { "u_div", "clkdiv[1]" },
                            { "sw1", "sw1" },
                            { "p0_1", "ioport[0].pin[1]" } };
    const NameMap tips = { { "u_div", "Clock divider" } };
    const std::set<std::string> wounded = { "ioport[0].pin[1]", "clkdiv[7]", "pll[3]" };
    std::vector<std::string> asked;
    const auto result =
        readSchematicShapeFile(kvtest::dataPath(QStringLiteral("schematic/diagram/shapes.xml")),
                               names, tips, [&](const std::string &location) {
                                   asked.push_back(location);
                                   return wounded.count(location) > 0;
                               });
    ASSERT_EQ(result.error(), KvError::success());
    // The style list is built from the content itself, so the styles golden also pins the set's
    // order.
    const KvSchematicData data(result.value(), diagramStyleList(result.value()), {});

    const std::string drawing = schematicToJson(data);
    const std::string expectedDrawing = diagramGolden("drawing.json");
    // The golden must already be in sorted form, or the sorted output could never match it.
    EXPECT_EQ(sortedDots(expectedDrawing), expectedDrawing) << "golden not in canonical form";
    EXPECT_EQ(sortedDots(drawing), expectedDrawing);
    kvtest::expectDrawingOf(drawing, data);

    const std::string styles = schematicStylesToJson(data);
    EXPECT_EQ(styles, diagramGolden("styles.json"));
    kvtest::expectStylesOf(styles, data);

    // Sorted because the order of calls is not part of the check. The repeated entries show that
    // some locations are asked about twice.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked,
              (std::vector<std::string> { "clkdiv[1]", "clkdiv[7]", "clkdiv[7]", "ioport[0].pin[1]",
                                          "pll[0]", "pll[0]", "pll[3]", "sw1", "sw1" }));
}

} // namespace
