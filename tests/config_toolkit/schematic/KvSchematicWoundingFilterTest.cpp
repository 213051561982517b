/*
 * Tests the wounding filter, which resolves tag texts to resource locations, asks a predicate
 * whether each location is wounded, and prunes components, wires and shapes from a
 * KvSchematicContent. Tag cases come from a tab-separated fixture table and run against a fixed
 * wounded set and name map. Other tests cover the split and reference helpers, that the predicate
 * is asked for every location, that an empty predicate wounds nothing, and how pruning treats
 * component shapes, wire dots and junction dots. In every pruning test shown, ids leave shapeIds
 * while the shape objects stay in the shapes map.
 */
#include "config_toolkit/schematic/KvSchematicWoundingFilter.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace orvo::config_toolkit::schematic;

namespace {

using Ids = std::vector<std::string>;

// The locations the test predicate reports as wounded.
const std::set<std::string> kWounded = { "ioss[0].port[0]", "amux[0]", "tcpwm[0].cnt[3]" };

// Names that w: tags look up; the third key begins with non-ASCII bytes.
KvSchematicNameMap names()
{
    return { { "p0", "ioss[0].port[0]" }, { "amux", "amux[0]" }, { "\xC2\xB5name", "x[1]" } };
}

// Predicate that is true exactly for the locations in kWounded.
KvWoundedPredicate wounded()
{
    return [](std::string location) { return kWounded.count(location) > 0; };
}

// --- Tag texts, from the fixture table ------------------------------------

struct TagCase
{
    std::string tags;
    Ids locations;
    bool wounded;
};

std::ostream &operator<<(std::ostream &out, const TagCase &c)
{
    return out << '"' << c.tags << '"';
}

// A table that cannot be read gives no case; GoogleTest then fails the run
// for a parameterised suite that expands to nothing.
std::vector<TagCase> tagCases()
{
    QFile file(QStringLiteral(KV_TEST_DATA_DIR "/schematic/tag_cases.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<TagCase> cases;
    // Rows are tab-separated: tag text, locations joined by ';' or '-' for none, and "yes" when
    // wounded. Blank lines, '#' comments and rows without exactly three fields are skipped.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3)
            continue;
        TagCase c { fields[0].toStdString(), {}, fields[2] == "yes" };
        if (fields[1] != "-") {
            for (const QByteArray &l : fields[1].split(';'))
                c.locations.push_back(l.toStdString());
        }
        cases.push_back(c);
    }
    return cases;
}

class TagTable : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(TagTable, ResolvesAndTestsWounded)
{
    const TagCase &c = GetParam();
    const KvSchematicWoundingFilter filter(wounded(), names());
    EXPECT_EQ(filter.resolveTags(c.tags), c.locations);
    EXPECT_EQ(filter.areTagsWounded(c.tags), c.wounded);

    // A shape carrying the tag text goes exactly when the text is wounded;
    // its object stays in the shape table.
    std::vector<std::unique_ptr<KvShape>> shapes;
    shapes.push_back(std::make_unique<KvShapePolyline>("s", "", 0, c.tags, std::vector<KvPoint>()));
    KvSchematicContent content({}, {}, std::move(shapes));
    pruneWoundedResources(content, wounded(), names());
    EXPECT_EQ(content.shapeIds, c.wounded ? Ids() : Ids { "s" });
    EXPECT_EQ(content.shapes.count("s"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tags, TagTable, ::testing::ValuesIn(tagCases()));

TEST(WoundingFilter, SplitAndReferenceHelpers)
{
    // splitString splits on the whole separator string and drops empty pieces, so "a,b" stays
    // whole when the separator is ", ".
    EXPECT_EQ(splitString("a, b", ", "), (Ids { "a", "b" }));
    EXPECT_EQ(splitString(", a, , b, ", ", "), (Ids { "a", "b" }));
    EXPECT_EQ(splitString("a,b", ", "), (Ids { "a,b" }));
    EXPECT_EQ(splitString("", ", "), Ids());
    // True when every tag is a w: or wl: reference, and also for no tags at all.
    EXPECT_TRUE(hasOnlyReferenceTags({ "w:a", "wl:b" }));
    EXPECT_TRUE(hasOnlyReferenceTags({}));
    EXPECT_FALSE(hasOnlyReferenceTags({ "w:a", "x" }));
    const KvSchematicWoundingFilter filter(wounded(), names());
    // w: looks the name up in the map and gives an empty string when it is absent, wl: gives the
    // rest of the tag as the location, and any other prefix resolves to empty.
    EXPECT_EQ(filter.resolveTag("w:p0"), "ioss[0].port[0]");
    EXPECT_EQ(filter.resolveTag("w:absent"), "");
    EXPECT_EQ(filter.resolveTag("wl:a[1]"), "a[1]");
    EXPECT_EQ(filter.resolveTag("x:a"), "");
}

// Every location is asked, even after a "not wounded" answer.
TEST(WoundingFilter, AsksThePredicateForEveryLocation)
{
    Ids asked;
    auto record = [&asked](std::string location) {
        asked.push_back(location);
        return false;
    };
    // An empty name map is enough here, since wl: tags need no lookup.
    KvSchematicWoundingFilter filter(record, {});
    EXPECT_FALSE(filter.areTagsWounded("wl:a, wl:b, wl:c"));
    EXPECT_EQ(asked, (Ids { "a", "b", "c" }));

    asked.clear();
    // Both resource locations of the component are asked, and with none wounded the component
    // stays.
    KvSchematicContent content({ KvSchematicComponent("c", {}, { "r1", "r2" }, "", false) }, {},
                               {});
    filter.removeWoundedComponents(content);
    EXPECT_EQ(asked, (Ids { "r1", "r2" }));
    EXPECT_EQ(content.components.size(), 1u);
}

TEST(WoundingFilter, EmptyPredicateWoundsNothing)
{
    std::vector<std::unique_ptr<KvShape>> shapes;
    shapes.push_back(std::make_unique<KvShapeEllipse>("s", "", 0, "wl:amux[0]", 0, 0, 1));
    KvSchematicContent content(
        { KvSchematicComponent("c", { "s" }, { "amux[0]" }, "w:amux", false) }, {},
        std::move(shapes));
    // A default-constructed predicate is empty: the filter must treat it as never wounded rather
    // than call it.
    KvSchematicWoundingFilter filter(KvWoundedPredicate(), names());
    EXPECT_FALSE(filter.areTagsWounded("wl:amux[0]"));
    EXPECT_NO_THROW(pruneWoundedResources(content, KvWoundedPredicate(), names()));
    EXPECT_EQ(content.shapeIds, Ids { "s" });
    EXPECT_EQ(content.components.size(), 1u);
}

// --- Whole runs over a content ---------------------------------------------

std::unique_ptr<KvShape> line(const std::string &id, const std::string &tags = "")
{
    return std::make_unique<KvShapePolyline>(id, "", 0, tags, std::vector<KvPoint> { { 0, 0 } });
}

// An ellipse, which the junction check counts as a dot, unlike the polylines.
std::unique_ptr<KvShape> dot(const std::string &id, double cx, double cy)
{
    return std::make_unique<KvShapeEllipse>(id, "", 0, "", cx, cy, 0.5);
}

// Ids in content order, so removals can be compared as lists.
Ids componentIds(const KvSchematicContent &content)
{
    Ids ids;
    for (const auto &c : content.components)
        ids.push_back(c.id);
    return ids;
}

Ids wireIds(const KvSchematicContent &content)
{
    Ids ids;
    for (const auto &w : content.wires)
        ids.push_back(w.id);
    return ids;
}

TEST(WoundingFilter, ComponentByResourceGoesWithItsShapes)
{
    std::vector<std::unique_ptr<KvShape>> shapes;
    for (const char *id : { "a1", "a2", "b1", "c1" })
        shapes.push_back(line(id));
    KvSchematicContent content(
        { KvSchematicComponent("a", { "a1", "a2" }, { "amux[0]" }, "", true),
          KvSchematicComponent("b", { "b1" }, { "amux[0]", "sar[0]" }, "", false),
          KvSchematicComponent("c", { "c1" }, {}, "", false) },
        {}, std::move(shapes));
    // a's only resource is wounded, so a and both its shapes go; b, which also lists an unwounded
    // location, stays. The shapes map still holds all four objects.
    pruneWoundedResources(content, wounded(), names());
    EXPECT_EQ(componentIds(content), (Ids { "b", "c" }));
    EXPECT_EQ(content.shapeIds, (Ids { "b1", "c1" }));
    EXPECT_EQ(content.shapes.size(), 4u);
}

TEST(WoundingFilter, ComponentByTagsGoesWithItsShapes)
{
    std::vector<std::unique_ptr<KvShape>> shapes;
    for (const char *id : { "a1", "b1" })
        shapes.push_back(line(id));
    KvSchematicContent content({ KvSchematicComponent("a", { "a1" }, {}, "W:AMUX", false),
                                 KvSchematicComponent("b", { "b1" }, {}, "w:amux, x", false) },
                               {}, std::move(shapes));
    // An upper-case tag text still wounds a, while b's text, which adds the non-reference tag x,
    // leaves b in place.
    pruneWoundedResources(content, wounded(), names());
    EXPECT_EQ(componentIds(content), Ids { "b" });
    EXPECT_EQ(content.shapeIds, Ids { "b1" });
}

// A wounded wire goes with its line and every dot; its dots no longer count
// towards a junction, so the two dots left there go as well.
TEST(WoundingFilter, WoundedWireTakesItsDotsAlong)
{
    std::vector<std::unique_ptr<KvShape>> shapes;
    shapes.push_back(line("l1", "wl:amux[0]"));
    shapes.push_back(line("l2"));
    shapes.push_back(line("l3"));
    // d1, d2 and d3 lie within 0.1 of each other and form a junction of three until d1 goes.
    shapes.push_back(dot("d1", 5, 5));
    shapes.push_back(dot("d2", 5, 5));
    shapes.push_back(dot("d3", 5.01, 5));
    shapes.push_back(line("other"));
    KvSchematicContent content({},
                               { KvSchematicWire("w1", "n1", false, "l1", { "d1" }),
                                 KvSchematicWire("w2", "n2", false, "l2", { "d2" }),
                                 KvSchematicWire("w3", "n3", false, "l3", { "d3" }) },
                               std::move(shapes));
    pruneWoundedResources(content, wounded(), names());
    EXPECT_EQ(wireIds(content), (Ids { "w2", "w3" }));
    EXPECT_EQ(content.shapeIds, (Ids { "l2", "l3", "other" }));
}

TEST(WoundingFilter, JunctionsOfThreeDotsStay)
{
    std::vector<std::unique_ptr<KvShape>> shapes;
    // The three dots of one junction, centres within 0.1 of the first.
    shapes.push_back(dot("j1", 10.0, 5.0));
    shapes.push_back(dot("j2", 10.05, 5.05));
    shapes.push_back(dot("j3", 9.97, 4.98));
    shapes.push_back(dot("pair1", 20, 20));
    shapes.push_back(dot("pair2", 20, 20));
    shapes.push_back(dot("single", 30, 30));
    // Not a dot: skipped, and never counted.
    shapes.push_back(line("notADot"));
    KvSchematicContent content(
        {},
        { KvSchematicWire("w1", "n", false, "", { "j1", "pair1", "single" }),
          KvSchematicWire("w2", "n", false, "", { "j2", "pair2", "notADot" }),
          KvSchematicWire("w3", "n", false, "", { "j3", "absent" }) },
        std::move(shapes));
    // pair1 and pair2 form a group of two and single stands alone, so all three go; absent names
    // no shape and is ignored; the wires themselves all stay.
    pruneWoundedResources(content, [](std::string) { return false; }, {});
    EXPECT_EQ(content.shapeIds, (Ids { "j1", "j2", "j3", "notADot" }));
    EXPECT_EQ(content.wires.size(), 3u);
}

// Centres in a chain, each within the tolerance of the next: a dot joins the
// first group whose first centre is near enough, so the grouping depends only
// on the order in which dots are met, never on how a map compares them.
TEST(WoundingFilter, ChainedDotsGroupByTheFirstCentre)
{
    std::vector<std::unique_ptr<KvShape>> shapes;
    // In the order met, d1 (0.08) and d4 (0.04) lie within 0.1 of d0 at 0; d2 at 0.16 does not and
    // starts a group, which d3 (0.08 away) and d5 (0.04 away) join, giving two groups of three.
    const double xs[] = { 0, 0.08, 0.16, 0.24, 0.04, 0.2 };
    Ids names;
    for (std::size_t i = 0; i < 6; ++i) {
        names.push_back("d" + std::to_string(i));
        shapes.push_back(dot(names.back(), xs[i], 0));
    }
    shapes.push_back(dot("nan", std::numeric_limits<double>::quiet_NaN(), 0));
    shapes.push_back(dot("inf", std::numeric_limits<double>::infinity(), 0));
    std::vector<KvSchematicWire> wires;
    for (const std::string &name : names)
        wires.emplace_back("w" + name, "n", false, "", std::unordered_set<std::string> { name });
    // Both non-finite dots sit on one wire; neither can join a group, so both are pruned.
    wires.emplace_back("wnan", "n", false, "", std::unordered_set<std::string> { "nan", "inf" });
    KvSchematicContent content({}, std::move(wires), std::move(shapes));
    pruneWoundedResources(content, [](std::string) { return false; }, {});
    // d0 starts a group joined by d1 and d4 (within 0.1 of 0); d2 starts the
    // next, joined by d3 and d5. Dots at no finite point never form a group.
    EXPECT_EQ(content.shapeIds, (Ids { "d0", "d1", "d2", "d3", "d4", "d5" }));
}

TEST(SchematicContent, RemovalErasesFirstMatchesOnly)
{
    KvSchematicContent content;
    content.shapeIds = { "a", "b", "a", "c", "a" };
    // Each listed id erases only its first remaining match, and x, which is absent, changes
    // nothing: a,b,a,c,a becomes b,a,a.
    content.removeShapes({ "a", "x", "c" });
    EXPECT_EQ(content.shapeIds, (Ids { "b", "a", "a" }));
    // The first two a's remove the two left, and the third finds nothing.
    content.removeShapes({ "a", "a", "a" });
    EXPECT_EQ(content.shapeIds, Ids { "b" });

    content.components = { KvSchematicComponent("k", { "1" }, {}, "", false),
                           KvSchematicComponent("m", {}, {}, "", false),
                           KvSchematicComponent("k", { "2" }, {}, "", false) };
    // Components match by id alone: this removes the first k even though its other fields differ,
    // leaving the later k with shape 2.
    content.removeComponents({ KvSchematicComponent("k", {}, {}, "other", true) });
    ASSERT_EQ(componentIds(content), (Ids { "m", "k" }));
    EXPECT_EQ(content.components[1].shapeIds, Ids { "2" });

    content.wires = { KvSchematicWire("w", "first", false, "", {}),
                      KvSchematicWire("v", "", false, "", {}),
                      KvSchematicWire("w", "second", false, "", {}) };
    // Wires likewise match by id, so the first w goes, z matches nothing, and the w named "second"
    // remains.
    content.removeWires(
        { KvSchematicWire("w", "", false, "", {}), KvSchematicWire("z", "", false, "", {}) });
    ASSERT_EQ(wireIds(content), (Ids { "v", "w" }));
    EXPECT_EQ(content.wires[1].effectiveName, "second");
}

} // namespace
