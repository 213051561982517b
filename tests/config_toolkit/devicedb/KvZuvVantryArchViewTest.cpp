/*
 * Tests the reading of the vantry architecture view and the resource categories built from it.
 * readVantryArchView turns a View file into location paths joined to its directory, "$d"-free arg
 * patterns, an MCU flag and one category with a whole-location regex per Profile, or into
 * positioned error texts. Categories are then matched to locations with an "other" fallback and
 * sorted stably by display or evaluation priority. The per-device functions go through
 * KvDeviceDataCache, which keeps one parsed view, or its failure, per path.
 */
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"

#include "common/KvDataReaderChecks.h"
#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;

namespace {

const char *const kFam1 = "devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1";

// Absolute path of the fixture's vantry view, which is also the view the wounding tests use.
QString fixtureView() { return kvtest::dataPath(QString(kFam1) + "/vantry/view.xml"); }

// Builds a category for comparisons. The display name falls back to the file name only here, in
// the helper; the reader keeps an absent displayName empty.
KvResourceCategory category(const char *fileName, int eval, int display,
                            std::optional<KvDiagramType> diagram = std::nullopt, int purpose = 0,
                            const char *displayName = nullptr, const char *description = "")
{
    KvResourceCategory c;
    c.purpose = purpose;
    c.fileName = fileName;
    c.displayName = displayName ? displayName : fileName;
    c.description = description;
    c.evalPriority = eval;
    c.displayPriority = display;
    c.diagramType = diagram;
    return c;
}

// The fixture architecture's categories in file order, written out by hand.
QList<KvResourceCategory> fixtureCategories()
{
    // The fixture's five categories as (eval, display) priorities. Clocks (0) and routing (1) come
    // first in evaluation order, while pins (display 1) comes first in display order.
    return {
        category("pins", 2, 1, KvDiagramType::PACKAGE, 0, "Pins", "Pin configuration"),
        category("analog", 3, 2, KvDiagramType::ANALOG, 0, "Analog", "Analog blocks"),
        category("timers", 4, 2, std::nullopt, 0, "Timers", "Timer and counter blocks"),
        category("clocks", 0, 3, KvDiagramType::CLOCKS, 0, "Clocks", "Clock tree"),
        category("routing", 1, 4, KvDiagramType::GATEIO, 1, "Routing", "Signal routing"),
    };
}

// Keeps list order, so order checks compare file names only.
QStringList fileNames(const QList<KvResourceCategory> &list)
{
    QStringList names;
    for (const KvResourceCategory &c : list)
        names << c.fileName;
    return names;
}

class VantryViewViewFile : public ::testing::Test
{
protected:
    // Writes a view into the temporary directory and returns its path.
    QString write(const QByteArray &xml, const QString &name = QStringLiteral("view.xml"))
    {
        const QString path = tmp.filePath(name);
        EXPECT_TRUE(kvtest::writeAll(path, xml));
        return path;
    }
    // Returns an empty default view after a failed EXPECT, so the test goes on instead of
    // dereferencing nothing.
    std::shared_ptr<KvZuvVantryArchView> read(const QByteArray &xml)
    {
        const auto view = readVantryArchView(write(xml), false);
        EXPECT_TRUE(view.hasValue()) << view.error().message().toStdString();
        return view.hasValue() ? view.value() : std::make_shared<KvZuvVantryArchView>();
    }
    // Absolute directory path, the form in which the reader joins relative locations.
    QString dir() const { return QDir(tmp.path()).absolutePath(); }

    QTemporaryDir tmp;
};

// --- the reader ------------------------------------------------------------------

TEST_F(VantryViewViewFile, FixtureReadsWholeAndValidates)
{
    // The fixture must read the same with and without schema validation.
    for (const bool validate : { false, true }) {
        const auto view = readVantryArchView(fixtureView(), validate);
        ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
        // The expected base is absolute: the reader joins locations to the view's absolute
        // directory.
        const QString base = QDir(kvtest::dataPath(QString(kFam1) + "/vantry")).absolutePath();
        EXPECT_EQ(view.value()->connectivityPath, base + "/ip");
        EXPECT_EQ(view.value()->woundingPath, base + "/woundings.kvdata");
        EXPECT_EQ(view.value()->pinResourceType, "ovak[0].port[%1].pin[%2]");
        EXPECT_EQ(view.value()->portResourceType, "ovak[0].port[%1]");
        EXPECT_FALSE(view.value()->hasUserControllableMcu);
        QList<KvResourceCategory> categories;
        for (const auto &entry : view.value()->categories)
            categories << entry.first;
        EXPECT_EQ(categories, fixtureCategories());
    }
}

// Every "$d" is removed from a pattern, so "%1$d" becomes the QString::arg placeholder "%1". For
// example, "p$d$d[%1$d]" reduces to "p[%1]" and arg(7) gives "p[7]".
TEST_F(VantryViewViewFile, PatternsAreFilledWithArg)
{
    const auto view =
        read("<View xml_version='1'><PinResourceType value='ovak[0].port[%1$d].pin[%2$d]'/>"
             "<PortResourceType value='p$d$d[%1$d]'/></View>");
    EXPECT_EQ(view->pinResourceType.arg(2).arg(5), "ovak[0].port[2].pin[5]");
    EXPECT_EQ(view->portResourceType.arg(7), "p[7]");
}

// With none of the elements, every path and pattern stays empty and the MCU flag defaults to true.
TEST_F(VantryViewViewFile, DefaultsWithoutElements)
{
    const auto view = read("<View xml_version='1'/>");
    EXPECT_TRUE(view->connectivityPath.isEmpty());
    EXPECT_TRUE(view->woundingPath.isEmpty()); // no woundings at all
    EXPECT_TRUE(view->pinResourceType.isEmpty());
    EXPECT_TRUE(view->portResourceType.isEmpty());
    EXPECT_TRUE(view->hasUserControllableMcu);
    EXPECT_TRUE(view->categories.empty());
}

struct LocationCase
{
    const char *title;
    const char *attribute; // the whole attribute, or nothing
    const char *expected; // "$" stands for the view's directory
};

class ViewLocations : public VantryViewViewFile, public ::testing::WithParamInterface<LocationCase>
{
};

// The same attribute goes on Connectivity and on Wounding, and both must be joined identically.
TEST_P(ViewLocations, JoinedToTheViewDirectory)
{
    const QByteArray a = GetParam().attribute;
    const auto view =
        read("<View xml_version='1'><Connectivity " + a + "/><Wounding " + a + "/></View>");
    const QString expected = QString(GetParam().expected).replace("$", dir());
    EXPECT_EQ(view->connectivityPath, expected);
    EXPECT_EQ(view->woundingPath, expected);
}

// Relative locations are joined without normalising. Absolute ones are kept as written. An empty
// or missing location gives the view's directory itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewLocations,
    ::testing::Values(LocationCase { "Relative", "location='ip'", "$/ip" },
                      LocationCase { "RelativeNotNormalised", "location='../x/./ip'",
                                     "$/../x/./ip" },
                      LocationCase { "Absolute", "location='/lib/ip'", "/lib/ip" },
                      // ":" would name the program's own resources.
                      LocationCase { "ResourcePrefix", "location=':/dtd'", "$/:/dtd" },
                      LocationCase { "Empty", "location=''", "$" },
                      LocationCase { "Missing", "", "$" }),
    [](const auto &info) { return std::string(info.param.title); });

struct VantryViewMcuCase
{
    const char *title;
    const char *element;
    bool expected;
};

class ViewMcu : public VantryViewViewFile, public ::testing::WithParamInterface<VantryViewMcuCase>
{
};

// The element is wrapped in a minimal View, and only the flag is compared.
TEST_P(ViewMcu, TrueUnlessSaidOtherwise)
{
    EXPECT_EQ(read(QByteArray("<View xml_version='1'>") + GetParam().element + "</View>")
                  ->hasUserControllableMcu,
              GetParam().expected);
}

// An absent element, an absent value or an empty value keeps true. Any other value is true only
// when it reads "true" in any case, so "0", "1" and "FALSE" all give false.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewMcu,
    ::testing::Values(
        VantryViewMcuCase { "NoElement", "", true },
        VantryViewMcuCase { "NoValue", "<HasUserControllableMcu/>", true },
        VantryViewMcuCase { "EmptyValue", "<HasUserControllableMcu value=''/>", true },
        VantryViewMcuCase { "UpperFalse", "<HasUserControllableMcu value='FALSE'/>", false },
        VantryViewMcuCase { "Zero", "<HasUserControllableMcu value='0'/>", false },
        VantryViewMcuCase { "One", "<HasUserControllableMcu value='1'/>", false },
        VantryViewMcuCase { "MixedTrue", "<HasUserControllableMcu value='True'/>", true }),
    [](const auto &info) { return std::string(info.param.title); });

// Numbers that do not parse, such as evalPriority 'x', become 0. purpose and diagramType match
// only upper case: 'ROUTING' gives 1 and 'PACKAGE' gives PACKAGE, while 'routing' and 'analog'
// give the defaults. Non-Profile children, child elements of a Profile and Profiles inside unknown
// elements are skipped. Each Profiles section adds to the list.
TEST_F(VantryViewViewFile, ProfileAttributesAsWritten)
{
    const auto view =
        read("<View xml_version='1'><Profiles>"
             "<Profile fileName='a' displayName='A' description='d' evalPriority='x' "
             "displayPriority='7' purpose='routing' diagramType='analog' resources='a'/>"
             "<Profile fileName='b' purpose='ROUTING' diagramType='PACKAGE' "
             "resources='b'><Inner/></Profile>"
             "<Other fileName='skipped'/>"
             "<Profile/><Profile fileName='same'/><Profile fileName='same'/>"
             "</Profiles><Profiles><Profile fileName='later' diagramType='CLOCKS'/></Profiles>"
             "<Unknown><Profile fileName='inside_unknown'/></Unknown></View>");
    QList<KvResourceCategory> categories;
    for (const auto &entry : view->categories)
        categories << entry.first;
    QList<KvResourceCategory> expected = {
        category("a", 0, 7, std::nullopt, 0, "A", "d"),
        category("b", 0, 0, KvDiagramType::PACKAGE, 1, "", ""),
        category("", 0, 0, std::nullopt, 0, "", ""),
        category("same", 0, 0, std::nullopt, 0, "", ""),
        category("same", 0, 0, std::nullopt, 0, "", ""), // duplicates stay in the view
        category("later", 0, 0, KvDiagramType::CLOCKS, 0, "", ""),
    };
    EXPECT_EQ(categories, expected);
    // Categories compare equal field by field, and the diagram type takes part in the comparison.
    EXPECT_EQ(category("x", 0, 0, KvDiagramType::GATEIO),
              category("x", 0, 0, KvDiagramType::GATEIO));
    EXPECT_NE(category("x", 0, 0, KvDiagramType::ANALOG), category("x", 0, 0));
}

struct VersionCase
{
    const char *title;
    const char *rootTag;
    const char *error; // empty: accepted
};

class ViewVersions : public VantryViewViewFile, public ::testing::WithParamInterface<VersionCase>
{
};

// An empty error text in the row means the version is accepted.
TEST_P(ViewVersions, OneOrLessOnly)
{
    const QString path = write(QByteArray(GetParam().rootTag) + "<Profiles/></View>");
    const auto view = readVantryArchView(path, false);
    if (!*GetParam().error) {
        EXPECT_TRUE(view.hasValue()) << view.error().message().toStdString();
        return;
    }
    ASSERT_FALSE(view.hasValue());
    // Read failures carry code -1; the text carries the path and position.
    EXPECT_EQ(view.error().code, -1);
    EXPECT_EQ(view.error().message(), path + GetParam().error);
}

// The positions are those just past the root's start tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewVersions,
    ::testing::Values(
        VersionCase { "One", "<View xml_version='1'>", "" },
        VersionCase { "Zero", "<View xml_version='0'>", "" },
        VersionCase { "Negative", "<View xml_version='-3'>", "" },
        VersionCase { "Two", "<View xml_version='2'>", "(1,22): Unsupported version 2" },
        VersionCase { "Text", "<View xml_version='v1'>", "(1,23): Unsupported version v1" },
        VersionCase { "Decimal", "<View xml_version='1.0'>", "(1,24): Unsupported version 1.0" },
        VersionCase { "Missing", "<View >", "(1,7): Unsupported version " }),
    [](const auto &info) { return std::string(info.param.title); });

struct VantryViewFailureCase
{
    const char *title;
    QByteArray content; // null: no file is written
    const char *error; // "$" stands for the path
};

class ViewFailures : public VantryViewViewFile,
                     public ::testing::WithParamInterface<VantryViewFailureCase>
{
};

TEST_P(ViewFailures, ExactTexts)
{
    const QString path =
        GetParam().content.isNull() ? tmp.filePath("missing.xml") : write(GetParam().content);
    const auto view = readVantryArchView(path, false);
    ASSERT_FALSE(view.hasValue());
    EXPECT_EQ(view.error().code, -1);
    EXPECT_EQ(view.error().message(), QString(GetParam().error).replace("$", path));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewFailures,
    ::testing::Values(
        VantryViewFailureCase { "Missing", QByteArray(), "$: No such file or directory" },
        VantryViewFailureCase { "Empty", QByteArray(""), "$(1,0): Premature end of document." },
        VantryViewFailureCase { "Malformed", "<View xml_version='1'>\n<Profiles>\n</View>",
                                "$(3,7): Opening and ending tag mismatch." }),
    [](const auto &info) { return std::string(info.param.title); });

// A Profile's file name names the category's generated sources: the reader
// refuses only what could leave their directory or name something other than
// a file there, and the refusal fails the view.
struct VantryViewFileNameCase
{
    const char *title;
    const char *attribute; // as written in the file
    const char *name; // the text it stands for
    bool accepted;
};

class ViewFileNames : public VantryViewViewFile,
                      public ::testing::WithParamInterface<VantryViewFileNameCase>
{
};

TEST_P(ViewFileNames, RefusesOnlyWhatCouldLeaveTheDirectory)
{
    const VantryViewFileNameCase &row = GetParam();
    const QByteArray profile = QByteArray("<Profile fileName='") + row.attribute + "'>";
    const QString path =
        write("<View xml_version='1'><Profiles>\n" + profile + "</Profile></Profiles></View>");
    const auto view = readVantryArchView(path, false);
    const QString name = QString::fromUtf8(row.name);
    if (row.accepted) {
        ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
        ASSERT_EQ(view.value()->categories.size(), 1u);
        EXPECT_EQ(view.value()->categories.front().first.fileName, name);
    } else {
        // Refused at the end of the Profile's start tag (ASCII lines only).
        ASSERT_FALSE(view.hasValue());
        EXPECT_EQ(view.error().message(),
                  kvtest::positionedError(path, 2, profile.size(),
                                          QStringLiteral("Invalid file name %1").arg(name)));
    }
}

// Refused: path separators, "..", a leading dot or colon, tab, newline, DEL and C1 controls
// (a&#133; is U+0085). Accepted: empty, dashes, inner or trailing dots, blanks, inner colons and
// non-ASCII letters. Character references are decoded before the check.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewFileNames,
    ::testing::Values(VantryViewFileNameCase { "Plain", "touch_0", "touch_0", true },
                      VantryViewFileNameCase { "Empty", "", "", true },
                      VantryViewFileNameCase { "Dash", "cap-sense", "cap-sense", true },
                      VantryViewFileNameCase { "InnerDot", "cap.v2", "cap.v2", true },
                      VantryViewFileNameCase { "TrailingDot", "cap.", "cap.", true },
                      VantryViewFileNameCase { "Blank", "a b", "a b", true },
                      VantryViewFileNameCase { "InnerColon", "a:b", "a:b", true },
                      VantryViewFileNameCase { "NonAscii", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9",
                                               true },
                      VantryViewFileNameCase { "UpDirectory", "../x", "../x", false },
                      VantryViewFileNameCase { "Slash", "a/b", "a/b", false },
                      VantryViewFileNameCase { "Backslash", "a\\b", "a\\b", false },
                      VantryViewFileNameCase { "LeadingDot", ".hidden", ".hidden", false },
                      VantryViewFileNameCase { "DotDot", "..", "..", false },
                      VantryViewFileNameCase { "LeadingColon", ":res", ":res", false },
                      VantryViewFileNameCase { "Tab", "a&#9;b", "a\tb", false },
                      VantryViewFileNameCase { "Newline", "a&#10;", "a\n", false },
                      VantryViewFileNameCase { "Delete", "a&#127;", "a\x7f", false },
                      VantryViewFileNameCase { "C1Control", "a&#133;", "a\xc2\x85", false }),
    [](const auto &info) { return std::string(info.param.title); });

// An empty path fails with its own text and no position.
TEST_F(VantryViewViewFile, EmptyPathIsRefusedBeforeOpening)
{
    const auto view = readVantryArchView(QString(), false);
    ASSERT_FALSE(view.hasValue());
    EXPECT_EQ(view.error().message(), "No file name specified.");
}

// A root other than View is read as an empty view with the defaults. Its xml_version of 9 goes
// unchecked.
TEST_F(VantryViewViewFile, OtherRootGivesTheEmptyView)
{
    const auto view = read("<Files xml_version='9'><Connectivity location='ip'/></Files>");
    EXPECT_TRUE(view->connectivityPath.isEmpty());
    EXPECT_TRUE(view->hasUserControllableMcu);
}

TEST_F(VantryViewViewFile, SchemaRefusalOnlyWhenValidating)
{
    // No Wounding and the elements out of order: the schema refuses it, the
    // reader takes what it finds.
    const QString path = write("<View xmlns='http://orvo.example/xsd/kvvantryzuvviewarch_v1' "
                               "xml_version='1'><Profiles/><Connectivity location='ip'/>"
                               "<PinResourceType value='p'/></View>");
    const auto validated = readVantryArchView(path, true);
    ASSERT_FALSE(validated.hasValue());
    const QString message = validated.error().message();
    // Schema failures start with a fixed prefix and then name the file, line and column.
    EXPECT_TRUE(message.startsWith("schema validation failed: \nIn file "));
    EXPECT_TRUE(message.contains(path + ", line 1, column ")) << message.toStdString();
    const auto read = readVantryArchView(path, false);
    ASSERT_TRUE(read.hasValue());
    // Without validation, the reader still reads the elements it finds, whatever their order.
    EXPECT_EQ(read.value()->connectivityPath, dir() + "/ip");
    EXPECT_EQ(read.value()->pinResourceType, "p");
}

// --- categories by location ------------------------------------------------------

struct MatchCase
{
    const char *resources;
    const char *location;
    bool matches;
};

class CategoryPatterns : public VantryViewViewFile, public ::testing::WithParamInterface<MatchCase>
{
};

// The single category "hit" carries the row's pattern. A location that fails the pattern gets the
// fallback category "other".
TEST_P(CategoryPatterns, MatchWholeLocations)
{
    const auto view =
        read(QByteArray("<View xml_version='1'><Profiles><Profile fileName='hit' resources='")
             + GetParam().resources + "'/></Profiles></View>");
    const KvResourceCategory found = matchResourceCategory(view->categories, GetParam().location);
    EXPECT_EQ(found.fileName, GetParam().matches ? "hit" : "other") << GetParam().location;
}

// A pattern must cover the whole location: a prefix, a suffix or a trailing newline fails it. An
// alternation is anchored as a whole. A pattern that does not compile never matches, and an empty
// pattern matches only the empty location.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryPatterns,
    ::testing::Values(MatchCase { "tmr\\[\\d+\\]", "tmr[3]", true },
                      MatchCase { "tmr\\[\\d+\\]", "tmr[3].cnt[0]", false },
                      MatchCase { "tmr\\[\\d+\\]", "x.tmr[3]", false },
                      MatchCase { "tmr\\[\\d+\\]", "tmr[3]\n", false },
                      // An alternation matches whole locations too.
                      MatchCase { "adc\\[\\d+\\]|comp\\[\\d+\\]", "comp[1]", true },
                      MatchCase { "adc\\[\\d+\\]|comp\\[\\d+\\]", "adc[0].x", false },
                      MatchCase { "adc\\[\\d+\\]|comp\\[\\d+\\]", "x.comp[1]", false },
                      MatchCase { "(tmr", "(tmr", false }, // never valid
                      MatchCase { "", "", true }));

// With no categories every location gets "other", with priorities 1 and 1.
TEST(ResourceCategory, OtherIsTheFallback)
{
    const KvResourceCategory other = matchResourceCategory({}, "tmr[0]");
    EXPECT_EQ(
        other,
        category("other", 1, 1, std::nullopt, 0, "Other", "Other Hardware Block configuration"));
}

// The patterns are tried in list order, so the broader first pattern wins over the exact second
// one.
TEST(ResourceCategory, FirstMatchInFileOrderWins)
{
    const KvResourceCategoryPatterns patterns = {
        { category("first", 0, 0), QRegularExpression("\\A(?:tmr.*)\\z") },
        { category("second", 0, 0), QRegularExpression("\\A(?:tmr\\[0\\])\\z") },
    };
    EXPECT_EQ(matchResourceCategory(patterns, "tmr[0]").fileName, "first");
}

struct OrderCase
{
    const char *title;
    std::vector<std::pair<int, int>> priorities; // (eval, display) of c0, c1, ...
    QStringList display;
    QStringList evaluation;
};

class CategoryOrder : public ::testing::TestWithParam<OrderCase>
{
};

// Categories are named c0, c1 and so on in input order. Both sorts are stable: in TwoOneTwo,
// display priorities 2, 1, 2 give c1, c0, c2, while equal evaluation priorities of 5 keep c0, c1,
// c2.
TEST_P(CategoryOrder, StableByPriority)
{
    QList<KvResourceCategory> list;
    for (const auto &p : GetParam().priorities)
        list << category(QStringLiteral("c%1").arg(list.size()).toUtf8().constData(), p.first,
                         p.second);
    EXPECT_EQ(fileNames(categoriesInDisplayOrder(list)), GetParam().display);
    EXPECT_EQ(fileNames(categoriesInEvaluationOrder(list)), GetParam().evaluation);
    EXPECT_EQ(fileNames(list).size(), GetParam().display.size()); // the input is left alone
}

INSTANTIATE_TEST_SUITE_P(Cases, CategoryOrder,
                         ::testing::Values(OrderCase { "Empty", {}, {}, {} },
                                           OrderCase { "TwoOneTwo",
                                                       { { 5, 2 }, { 5, 1 }, { 5, 2 } },
                                                       { "c1", "c0", "c2" },
                                                       { "c0", "c1", "c2" } },
                                           OrderCase { "Opposite",
                                                       { { 0, 3 }, { 1, 2 }, { 2, 1 } },
                                                       { "c2", "c1", "c0" },
                                                       { "c0", "c1", "c2" } }),
                         [](const auto &info) { return std::string(info.param.title); });

// --- categories of devices, through the cache ----------------------------------------

class DeviceCategories : public VantryViewViewFile
{
protected:
    // Each device shares the fixture's cache, so views are parsed once per path across devices.
    KvDcDevice device(const QString &archViewPath)
    {
        KvDcDevice d;
        d.name = QStringLiteral("DEV");
        d.archViewPath = archViewPath;
        d.cache = &cache;
        return d;
    }
    KvDeviceDataCache cache;
};

// Display order (1, 2, 2, 3, 4) and evaluation order (0..4 starting at clocks) follow the
// fixture's priorities; the two categories with display 2 keep file order.
TEST_F(DeviceCategories, FixtureInFileDisplayAndEvaluationOrder)
{
    QList<KvResourceCategory> list;
    collectResourceCategories(list, device(fixtureView()));
    EXPECT_EQ(list, fixtureCategories());
    EXPECT_EQ(fileNames(categoriesInDisplayOrder(list)),
              (QStringList { "pins", "analog", "timers", "clocks", "routing" }));
    EXPECT_EQ(fileNames(categoriesInEvaluationOrder(list)),
              (QStringList { "clocks", "routing", "pins", "analog", "timers" }));
}

struct LocationCategoryCase
{
    const char *location;
    const char *fileName;
};

class FixtureLocations : public DeviceCategories,
                         public ::testing::WithParamInterface<LocationCategoryCase>
{
};

TEST_P(FixtureLocations, CategoryOfLocation)
{
    const auto found = resourceCategoryFor(device(fixtureView()), GetParam().location);
    ASSERT_TRUE(found.hasValue());
    EXPECT_EQ(found.value().fileName, GetParam().fileName) << GetParam().location;
}

// A port location matches no profile and falls to "other", and so do "tmr[3].cnt[0]" and the empty
// location.
INSTANTIATE_TEST_SUITE_P(Cases, FixtureLocations,
                         ::testing::Values(LocationCategoryCase { "ovak[0].port[2].pin[5]",
                                                                  "pins" },
                                           LocationCategoryCase { "ovak[0].port[2]", "other" },
                                           LocationCategoryCase { "adc[0]", "analog" },
                                           LocationCategoryCase { "comp[1]", "analog" },
                                           LocationCategoryCase { "tmr[3]", "timers" },
                                           LocationCategoryCase { "tmr[3].cnt[0]", "other" },
                                           LocationCategoryCase { "clk[0]", "clocks" },
                                           LocationCategoryCase { "wox[2]", "routing" },
                                           LocationCategoryCase { "", "other" }));

// A category is added only when no equal one is in the list. Reading the same view twice adds
// nothing, while a "clocks" that differs only in description is added once.
TEST_F(DeviceCategories, EachCategoryOnceOverDevices)
{
    // Two devices share the fixture view; a third adds a category that
    // differs only in its description, and one it already has.
    const QString third = write(
        "<View xml_version='1'><Profiles>"
        "<Profile fileName='clocks' displayName='Clocks' description='Clock tree' evalPriority='0' "
        "displayPriority='3' diagramType='CLOCKS' resources='c'/>"
        "<Profile fileName='clocks' displayName='Clocks' description='Clocks again' "
        "evalPriority='0' "
        "displayPriority='3' diagramType='CLOCKS' resources='c'/>"
        "</Profiles></View>");
    QList<KvResourceCategory> list;
    collectResourceCategories(list, device(fixtureView()));
    collectResourceCategories(list, device(fixtureView()));
    collectResourceCategories(list, device(third));
    QList<KvResourceCategory> expected = fixtureCategories();
    expected << category("clocks", 0, 3, KvDiagramType::CLOCKS, 0, "Clocks", "Clocks again");
    EXPECT_EQ(list, expected);
}

TEST_F(DeviceCategories, ViewWithoutProfilesPutsAllInOther)
{
    // With no profiles, nothing is collected and every location resolves to the "other" category.
    const KvDcDevice d = device(write("<View xml_version='1'><Profiles/></View>"));
    QList<KvResourceCategory> list;
    collectResourceCategories(list, d);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(resourceCategoryFor(d, "tmr[0]").value(), otherResourceCategory());
}

// A failed view adds nothing and keeps the list as it was. Lookups return the view's error text.
TEST_F(DeviceCategories, UnreadableViewAddsNothingAndItsErrorStays)
{
    const QString path = write("<View xml_version='2'>");
    const KvDcDevice d = device(path);
    QList<KvResourceCategory> list { category("kept", 0, 0) };
    collectResourceCategories(list, d);
    EXPECT_EQ(fileNames(list), QStringList { "kept" });
    const QString error = path + "(1,22): Unsupported version 2";
    EXPECT_EQ(resourceCategoryFor(d, "tmr[0]").error().message(), error);
    // The cache keeps the failure for this path, so rewriting the file does not change the result.
    write("<View xml_version='1'/>"); // repaired, but the cache keeps the failure
    EXPECT_EQ(resourceCategoryFor(d, "tmr[0]").error().message(), error);
    EXPECT_EQ(resourceCategoryFor(device(QString()), "tmr[0]").error().message(),
              "No file name specified.");
}

// The same path yields the same shared view, so the pointers compare equal.
TEST_F(DeviceCategories, OneParsedViewPerPath)
{
    const auto a = archViewOf(device(fixtureView()));
    const auto b = archViewOf(device(fixtureView()));
    ASSERT_TRUE(a.hasValue());
    EXPECT_EQ(a.value(), b.value());
}

} // namespace
