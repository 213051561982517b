/*
 * Checks how the nabro and vantry die views are read from XML and how the catalogue's cache shares
 * them. readNabroDieView maps children of a "Files" root to data-file paths relative to the view's
 * absolute folder, appending ".kvdata" without normalising, and collects core types with counts.
 * readVantryDieView reads schematics, modules, the svd path and an MCU flag from a "View" root,
 * resolving against the view's folder as given. Both check xml_version, report parse failures as
 * "path(line,column): message", and can validate against a schema first. The cache tests show that
 * devices of one die get one record per view path, and that a failure stays cached.
 */
#include "config_toolkit/devicedb/KvDieViews.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using orvo::config_toolkit::zuv_arch::KvHwZuvNabroDieView;

namespace {

// Die1 has complete nabro and vantry views. Die2's nabro view names no data files and fails its
// schema.
const QString family =
    kvtest::dataPath(QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1"));

QString dieViewsFixture(const char *relative) { return family + QLatin1Char('/') + relative; }

// A view file of the given content in its own temporary directory.
struct DieViewsViewFile
{
    // Writes the content to a file of the given name in a fresh temporary folder, so each case
    // gets its own view file.
    explicit DieViewsViewFile(const QByteArray &content, const char *name = "view.xml")
    {
        path = dir.filePath(QLatin1String(name));
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(kvtest::writeAll(path, content));
    }
    // The absolute folder of the view, which replaces the "@" prefix in expected paths.
    QString base() const { return QFileInfo(path).absolutePath(); }
    QTemporaryDir dir;
    QString path;
};

using Cores = std::vector<std::pair<QString, int>>;

// --- the fixture's die views --------------------------------------------------

TEST(NabroDieView, FixtureNamesEveryDataFileBesideTheView)
{
    // Each of die1's seven data paths is the view folder plus "/../<name>.kvdata". The cores come
    // back in file order.
    const QString path = dieViewsFixture("die1/nabro/view.xml");
    const auto view = readNabroDieView(path, true);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    const QString base = QFileInfo(path).absolutePath();
    const KvHwZuvNabroDieView &v = *view.value();
    EXPECT_EQ(v.clocksPath, base + "/../clocks.kvdata");
    EXPECT_EQ(v.woxPath, base + "/../woxs.kvdata");
    EXPECT_EQ(v.interruptsPath, base + "/../interrupts.kvdata");
    EXPECT_EQ(v.ipBlocksPath, base + "/../ips.kvdata");
    EXPECT_EQ(v.pinsPath, base + "/../pins.kvdata");
    EXPECT_EQ(v.triggersPath, base + "/../triggers.kvdata");
    EXPECT_EQ(v.amuxBusPath, base + "/../amuxbus.kvdata");
    EXPECT_EQ(v.cores, (Cores { { "CM0P", 1 }, { "CM4", 2 } }));
    // The resolved pins path points at a real file, so the fixture's layout matches the resolution
    // rule.
    EXPECT_TRUE(QFileInfo::exists(v.pinsPath));
}

// With validation on, the reader returns the validator's own message. With it off, the same file
// reads as a view with seven empty paths.
TEST(NabroDieView, SchemaRefusedViewStillReadsUnvalidated)
{
    // The second die names no data file, which its schema does not allow.
    const QString path = dieViewsFixture("die2/nabro/view.xml");
    // The schema comes from a Qt resource path, and the failure message starts with a fixed prefix
    // followed by the details.
    const KvError valid = xml_utils::validateXmlFile(path, ":/dtd/kvnabroviewdie_v1.xsd");
    EXPECT_TRUE(valid.message().startsWith("schema validation failed: \n"))
        << valid.message().toStdString();
    const auto refused = readNabroDieView(path, true);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().message(), valid.message());

    const auto view = readNabroDieView(path, false);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    const KvHwZuvNabroDieView &v = *view.value();
    for (const QString *p : { &v.clocksPath, &v.woxPath, &v.interruptsPath, &v.ipBlocksPath,
                              &v.pinsPath, &v.triggersPath, &v.amuxBusPath })
        EXPECT_TRUE(p->isEmpty()) << p->toStdString();
    EXPECT_EQ(v.cores, (Cores { { "CM0P", 1 } }));
}

TEST(VantryDieView, FixtureNamesSchematicsModulesAndSvd)
{
    const QString path = dieViewsFixture("die1/vantry/view.xml");
    const auto view = readVantryDieView(path, true);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    // The base is path(), not absolutePath(), so vantry results keep the form of the path that was
    // given.
    const QString base = QFileInfo(path).path();
    const KvZuvVantryDieView &v = *view.value();
    EXPECT_EQ(v.clocksSchematic.visPath, base + "/clocks.vis");
    EXPECT_EQ(v.clocksSchematic.semPath, base + "/clocks.sem");
    EXPECT_EQ(v.clocksSchematic.ipPath, base + "/clocks.ip");
    EXPECT_EQ(v.analogSchematic.visPath, base + "/analog.vis");
    EXPECT_EQ(v.analogSchematic.ipPath, base + "/analog.ip");
    ASSERT_EQ(v.modules.size(), 1u);
    // Module paths resolve against the view folder, so "../mod40.kvdata" keeps its "..".
    EXPECT_EQ(v.modules.at("MOD40"), base + "/../mod40.kvdata");
    // The svd path is stored as written and is not resolved against the view folder.
    EXPECT_EQ(v.svdPath, QStringLiteral("die1.svd"));
    EXPECT_EQ(v.hasUserControllableMcu, std::optional<bool>(true));
}

TEST(VantryDieView, FixtureWithoutFilesIsEmptyAndValid)
{
    // Die2's vantry view passes its schema with no files, and the MCU flag stays unset.
    const auto view = readVantryDieView(dieViewsFixture("die2/vantry/view.xml"), true);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    EXPECT_TRUE(view.value()->modules.empty());
    EXPECT_TRUE(view.value()->svdPath.isEmpty());
    EXPECT_TRUE(view.value()->clocksSchematic.visPath.isEmpty());
    EXPECT_FALSE(view.value()->hasUserControllableMcu.has_value());
}

// --- nabro die view -----------------------------------------------------------

struct NabroCase
{
    const char *title;
    const char *content;
    // Expected pins and clocks path: "" empty, "@" prefix replaced by the
    // view's absolute directory.
    const char *pins;
    // The cores expected, in file order.
    const char *clocks;
    Cores cores;
};

class NabroDieViewCases : public ::testing::TestWithParam<NabroCase>
{
};

// "" stays empty and "@/x" becomes base + "/x". For example, "@/p.kvdata" becomes "<absolute view
// folder>/p.kvdata".
QString expandPath(const char *text, const QString &base)
{
    QString s = QString::fromUtf8(text);
    return s.startsWith('@') ? base + s.mid(1) : s;
}

TEST_P(NabroDieViewCases, Reads)
{
    DieViewsViewFile file(GetParam().content);
    // Read unvalidated, so contents the schema would refuse can still be read.
    const auto view = readNabroDieView(file.path, false);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    EXPECT_EQ(view.value()->pinsPath, expandPath(GetParam().pins, file.base()));
    EXPECT_EQ(view.value()->clocksPath, expandPath(GetParam().clocks, file.base()));
    EXPECT_EQ(view.value()->cores, GetParam().cores);
}

// A Pins element without a file attribute gives "<base>/.kvdata". Relative values are joined
// without cleaning, and absolute ones only get the suffix. A ":/" value counts as relative, and a
// repeated element or Cores block replaces the earlier one. A bad count reads as 0, and non-Core
// children are skipped. Unknown elements are skipped with everything inside them, namespace
// prefixes are ignored, and version 0 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, NabroDieViewCases,
    ::testing::Values(
        NabroCase { "NoPinsElement", "<Files xml_version='1'/>", "", "", {} },
        NabroCase {
            "PinsWithoutFile", "<Files xml_version='1'><Pins/></Files>", "@/.kvdata", "", {} },
        NabroCase { "RelativeNotNormalised",
                    "<Files xml_version='1'><Pins file='sub/../pins'/><Clocks file='./c'/></Files>",
                    "@/sub/../pins.kvdata",
                    "@/./c.kvdata",
                    {} },
        NabroCase { "AbsoluteOnlySuffixed",
                    "<Files xml_version='1'><Pins file='/lib/die1/pins'/></Files>",
                    "/lib/die1/pins.kvdata",
                    "",
                    {} },
        NabroCase { "ResourceNameIsRelative",
                    "<Files xml_version='1'><Pins file=':/dtd/x'/></Files>",
                    "@/:/dtd/x.kvdata",
                    "",
                    {} },
        NabroCase { "RepeatedElementOverwrites",
                    "<Files xml_version='1'><Clocks file='a'/><Clocks file='b'/></Files>",
                    "",
                    "@/b.kvdata",
                    {} },
        NabroCase { "ChildrenInAnyOrder",
                    "<Files xml_version='0'><Pins file='p'/><Cores><Core type='A' count='2'/>"
                    "</Cores></Files>",
                    "@/p.kvdata",
                    "",
                    { { "A", 2 } } },
        NabroCase { "CoresInFileOrderBadCountIsZero",
                    "<Files xml_version='1'><Cores><Core type='B' count='x'/><Note/>"
                    "<Core type='A' count='3'><Inner/></Core></Cores></Files>",
                    "",
                    "",
                    { { "B", 0 }, { "A", 3 } } },
        NabroCase { "SecondCoresReplacesFirst",
                    "<Files xml_version='1'><Cores><Core type='A' count='1'/></Cores>"
                    "<Cores><Core type='B' count='2'/></Cores></Files>",
                    "",
                    "",
                    { { "B", 2 } } },
        NabroCase { "UnknownElementSkippedWithContent",
                    "<Files xml_version='1'><Extra><Pins file='inner'/></Extra></Files>",
                    "",
                    "",
                    {} },
        NabroCase { "NamespaceIgnored",
                    "<n:Files xmlns:n='urn:x' xml_version='1'><n:Pins file='p'/></n:Files>",
                    "@/p.kvdata",
                    "",
                    {} }),
    [](const auto &info) { return std::string(info.param.title); });

struct DieViewsFailureCase
{
    const char *title;
    const char *content;
    // Appended to the view's path to form the whole expected message.
    const char *message; // after "<path>"
};

class NabroDieViewFailures : public ::testing::TestWithParam<DieViewsFailureCase>
{
};

TEST_P(NabroDieViewFailures, FailWithPosition)
{
    DieViewsViewFile file(GetParam().content);
    const auto view = readNabroDieView(file.path, false);
    ASSERT_FALSE(view.hasValue());
    EXPECT_EQ(view.error().code, -1);
    // Every failure has code -1 and starts with the file path, then the line and column.
    EXPECT_EQ(view.error().message(), file.path + QString::fromUtf8(GetParam().message));
}

// The column is where the parser stands after the root start tag. For example, `<Files
// xml_version="2">` is 23 characters, giving (1,23). A missing version leaves the text after
// "version " empty. An empty file fails at (1,0).
INSTANTIATE_TEST_SUITE_P(
    Cases, NabroDieViewFailures,
    ::testing::Values(
        DieViewsFailureCase { "VersionTwo", "<Files xml_version=\"2\">\n</Files>",
                              "(1,23): Unsupported version 2" },
        DieViewsFailureCase { "VersionMissing", "<Files>\n</Files>",
                              "(1,7): Unsupported version " },
        DieViewsFailureCase { "VersionDecimal", "<Files xml_version=\"1.0\">\n</Files>",
                              "(1,25): Unsupported version 1.0" },
        DieViewsFailureCase { "RootView", "<View xml_version=\"1\">\n</View>",
                              "(1,22): Unrecognized element View" },
        DieViewsFailureCase { "Malformed", "<Files xml_version=\"1\">\n<Pins file=\"p\">\n</Files>",
                              "(3,8): Opening and ending tag mismatch." },
        DieViewsFailureCase { "Empty", "", "(1,0): Premature end of document." }),
    [](const auto &info) { return std::string(info.param.title); });

// A missing file gives the path followed by the system's open error.
TEST(NabroDieView, OpenFailures)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("none/view.xml");
    const auto view = readNabroDieView(missing, false);
    ASSERT_FALSE(view.hasValue());
    EXPECT_EQ(view.error().message(), missing + ": No such file or directory");

    // The empty path is not refused up front: opening it fails.
    QFile empty;
    // Opening a QFile with no name yields the error string expected for the empty path; the open
    // itself is meant to fail.
    empty.open(QIODevice::ReadOnly);
    const auto none = readNabroDieView(QString(), false);
    ASSERT_FALSE(none.hasValue());
    EXPECT_EQ(none.error().message(), ": " + empty.errorString());
}

// --- vantry die view ----------------------------------------------------------

TEST(VantryDieView, ResolvesAgainstTheViewDirectory)
{
    // The first Module of a name is kept, the last Svd is kept as written, and Unknown is ignored.
    // An empty or missing schematic attribute resolves to the folder itself.
    DieViewsViewFile file("<View xml_version='1'><Files>"
                          "<Clocks visPath='v' semPath=''/>"
                          "<Analog visPath='/abs/a.vis' semPath='s' ipPath='i'/>"
                          "<GateIO visPath='g' semPath='g' ipPath='g'/>"
                          "<Module name='m' path='m.xml'/><Module name='m' path='second.xml'/>"
                          "<Module name='n' path='/abs/n.xml'><Inner/></Module>"
                          "<Svd path='x.svd'/><Svd path='y/z.svd'/>"
                          "<Unknown path='u'/>"
                          "</Files></View>");
    const auto view = readVantryDieView(file.path, false);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    const QString base = QFileInfo(file.path).path();
    const KvZuvVantryDieView &v = *view.value();
    EXPECT_EQ(v.clocksSchematic.visPath, base + "/v");
    // A missing or empty attribute gives the directory itself.
    EXPECT_EQ(v.clocksSchematic.semPath, base);
    EXPECT_EQ(v.clocksSchematic.ipPath, base);
    EXPECT_EQ(v.analogSchematic.visPath, QStringLiteral("/abs/a.vis"));
    EXPECT_EQ(v.analogSchematic.semPath, base + "/s");
    ASSERT_EQ(v.modules.size(), 2u);
    EXPECT_EQ(v.modules.at("m"), base + "/m.xml"); // the first of a name stays
    EXPECT_EQ(v.modules.at("n"), QStringLiteral("/abs/n.xml"));
    EXPECT_EQ(v.svdPath, QStringLiteral("y/z.svd")); // the last, as written
    EXPECT_FALSE(v.hasUserControllableMcu.has_value());
}

TEST(VantryDieView, DirectoryOfARelativePathStaysRelative)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("die/vantry");
    ASSERT_TRUE(kvtest::writeAll(dir.filePath("die/vantry/view.xml"),
                                 "<View xml_version='1'><Files><Module name='m' path='m.xml'/>"
                                 "</Files></View>"));
    // The working folder is restored before any assertion, so a failure cannot leave later tests
    // in the temporary folder.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const auto view = readVantryDieView("die/vantry/view.xml", false);
    QDir::setCurrent(saved);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    // A relative view path gives relative module paths, because the folder comes from path().
    EXPECT_EQ(view.value()->modules.at("m"), QStringLiteral("die/vantry/m.xml"));
}

struct DieViewsMcuCase
{
    const char *title;
    const char *elements;
    // The expected flag; nullopt means no HasUserControllableMcu element.
    std::optional<bool> flag;
};

class VantryMcuFlag : public ::testing::TestWithParam<DieViewsMcuCase>
{
};

TEST_P(VantryMcuFlag, Reads)
{
    DieViewsViewFile file(QByteArray("<View xml_version='1'><Files/>") + GetParam().elements
                          + "</View>");
    const auto view = readVantryDieView(file.path, false);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    EXPECT_EQ(view.value()->hasUserControllableMcu, GetParam().flag);
}

// Only "true" in any letter case gives true. "1", a missing value and "no" give false, and the
// last element wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, VantryMcuFlag,
    ::testing::Values(
        DieViewsMcuCase { "Absent", "", std::nullopt },
        DieViewsMcuCase { "UpperCaseTrue", "<HasUserControllableMcu value='TRUE'/>", true },
        DieViewsMcuCase { "One", "<HasUserControllableMcu value='1'/>", false },
        DieViewsMcuCase { "NoValue", "<HasUserControllableMcu/>", false },
        DieViewsMcuCase {
            "LaterWins",
            "<HasUserControllableMcu value='true'/><HasUserControllableMcu value='no'/>", false }),
    [](const auto &info) { return std::string(info.param.title); });

// Unlike the nabro reader, which refuses a "View" root, the vantry reader reads another root as an
// empty view without error.
TEST(VantryDieView, OtherRootReadsAsEmptyView)
{
    DieViewsViewFile file("<Files xml_version='1'><Module name='m' path='m'/></Files>");
    const auto view = readVantryDieView(file.path, false);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    EXPECT_TRUE(view.value()->modules.empty());
}

class VantryDieViewFailures : public ::testing::TestWithParam<DieViewsFailureCase>
{
};

TEST_P(VantryDieViewFailures, FailWithPosition)
{
    // A null content still creates the file to fix a path, then removes it so the read fails to
    // open.
    DieViewsViewFile file(GetParam().content ? GetParam().content : "");
    if (!GetParam().content)
        QFile::remove(file.path);
    const auto view = readVantryDieView(file.path, false);
    ASSERT_FALSE(view.hasValue());
    EXPECT_EQ(view.error().code, -1);
    EXPECT_EQ(view.error().message(), file.path + QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VantryDieViewFailures,
    ::testing::Values(
        DieViewsFailureCase { "VersionTwo", "<View xml_version=\"2\">\n</View>",
                              "(1,22): Unsupported version 2" },
        DieViewsFailureCase { "VersionMissing", "<View>\n</View>", "(1,6): Unsupported version " },
        DieViewsFailureCase { "Malformed", "<View xml_version=\"1\">\n<Files>\n</View>",
                              "(3,7): Opening and ending tag mismatch." },
        DieViewsFailureCase { "Missing", nullptr, ": No such file or directory" }),
    [](const auto &info) { return std::string(info.param.title); });

// Version 0 passes the version check, as in the nabro reader.
TEST(VantryDieView, VersionZeroPasses)
{
    DieViewsViewFile file("<View xml_version='0'><Files><Svd path='s'/></Files></View>");
    const auto view = readVantryDieView(file.path, false);
    ASSERT_TRUE(view.hasValue()) << view.error().message().toStdString();
    EXPECT_EQ(view.value()->svdPath, QStringLiteral("s"));
}

// --- the die views through the catalogue's cache -----------------------------

// Two devices of one die: their directories share a parent, which holds the
// die's "nabro" and "vantry" views.
struct DieViewsTwoDevices
{
    // Only the view folders are made; dev1 and dev2 are never created. The tests rely on both
    // device folders mapping to the die's "nabro/view.xml" and "vantry/view.xml", so the two
    // devices share one cache entry per view.
    DieViewsTwoDevices()
    {
        const QDir die(dir.path());
        for (KvDcDevice *device : { &one, &two }) {
            const QDir deviceDir(die.filePath(device == &one ? "dev1" : "dev2"));
            device->cache = &cache;
            device->nabroDieViewPath = nabroDieViewPathOf(deviceDir);
            device->vantryDieViewPath = vantryDieViewPathOf(deviceDir);
        }
        nabro = die.filePath(QStringLiteral("nabro/view.xml"));
        vantry = die.filePath(QStringLiteral("vantry/view.xml"));
        QDir().mkpath(QFileInfo(nabro).path());
        QDir().mkpath(QFileInfo(vantry).path());
    }
    QTemporaryDir dir;
    KvDeviceDataCache cache;
    KvDcDevice one, two;
    QString nabro, vantry;
};

// After device one reads both views, the files are deleted. Device two must still get the same
// records, so each view was read once.
TEST(DieViewsCache, DevicesOfOneDieShareEachViewReadOnce)
{
    DieViewsTwoDevices die;
    ASSERT_TRUE(
        kvtest::writeAll(die.nabro, "<Files xml_version=\"1\"><Pins file=\"../pins\"/></Files>"));
    ASSERT_TRUE(kvtest::writeAll(die.vantry, "<View xml_version=\"1\"/>"));
    const auto nabroOne = getOrLoadNabroDieView(die.one);
    ASSERT_TRUE(nabroOne.hasValue()) << nabroOne.error().message().toStdString();
    const auto vantryOne = getOrLoadVantryDieView(die.one);
    ASSERT_TRUE(vantryOne.hasValue()) << vantryOne.error().message().toStdString();
    // Gone from disk: the second device still gets the records read before.
    QFile::remove(die.nabro);
    QFile::remove(die.vantry);
    EXPECT_EQ(getOrLoadNabroDieView(die.two).value(), nabroOne.value());
    EXPECT_EQ(getOrLoadVantryDieView(die.two).value(), vantryOne.value());
    EXPECT_TRUE(nabroOne.value()->pinsPath.endsWith(QLatin1String("pins.kvdata")));
}

// The first read fails on a missing file. Writing the file afterwards does not help, because
// device two gets the cached failure with the same code and message.
TEST(DieViewsCache, AMissingViewStaysMissingWhenRestored)
{
    DieViewsTwoDevices die;
    const auto first = getOrLoadNabroDieView(die.one);
    ASSERT_FALSE(first.hasValue());
    ASSERT_TRUE(kvtest::writeAll(die.nabro, "<Files xml_version=\"1\"/>"));
    const auto again = getOrLoadNabroDieView(die.two);
    ASSERT_FALSE(again.hasValue());
    EXPECT_EQ(again.error().code, first.error().code);
    EXPECT_EQ(again.error().message(), first.error().message());
}

// The first read succeeds on a schema-invalid view, so getOrLoadNabroDieView reads unvalidated. A
// later request with validation on returns the cached record without validating again.
TEST(DieViewsCache, AValidatingRequestOnAHitValidatesNothing)
{
    // The second fixture die fails its schema but reads unvalidated.
    KvDeviceDataCache cache;
    KvDcDevice device;
    device.cache = &cache;
    device.nabroDieViewPath = dieViewsFixture("die2/nabro/view.xml");
    const auto unvalidated = getOrLoadNabroDieView(device);
    ASSERT_TRUE(unvalidated.hasValue()) << unvalidated.error().message().toStdString();
    const auto validating =
        cache.getOrLoad<KvHwZuvNabroDieView>(device.nabroDieViewPath, true, readNabroDieView);
    ASSERT_TRUE(validating.hasValue()) << validating.error().message().toStdString();
    EXPECT_EQ(validating.value(), unvalidated.value());
}

} // namespace
