/*
 * Tests how IP connectivity files are indexed from a directory tree and how one is looked up by
 * exact name and version for a device. readIpConnectivityIndex walks a directory and yields a map
 * from name to a map keyed by version. loadIpConnectivity reads the device's architecture view,
 * follows its Connectivity location, and takes the index from the cache the device points at. A
 * path that is in the cache must yield the same entry on every lookup. Errors from reading the
 * view come back unchanged, and a failed lookup has code -1.
 */
#include "config_toolkit/devicedb/KvIpConnectivityIndex.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;

namespace {

// Relative to the test data root; ipConnectivityFixture appends a path below it.
const char *const kVantry = "devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/vantry";

QString ipConnectivityFixture(const QString &relative)
{
    return kvtest::dataPath(QString(kVantry) + "/" + relative);
}

// Example: archIp("x", "1") gives <ArchIP xml_version='1' type='t' display_name='d' jux_name='x'
// jux_version='1'/>.
QByteArray archIp(const char *name, const char *version, const char *xmlVersion = "1")
{
    return QByteArray("<ArchIP xml_version='") + xmlVersion
        + "' type='t' display_name='d' jux_name='" + name + "' jux_version='" + version + "'/>";
}

// --- the index of a tree and the lookup -----------------------------------------------

TEST(ConnectivityIndex, FixtureTreeNestedDuplicateAndBroken)
{
    const auto index = readIpConnectivityIndex(ipConnectivityFixture("ip"), false);
    ASSERT_TRUE(index.hasValue());
    QStringList names = index.value()->keys();
    names.sort();
    // broken.xml and README.txt are left out; the nested .kvdata file is in.
    EXPECT_EQ(names, (QStringList { "sar", "tmr" }));
    // The inner map is keyed by version and its keys come unordered, so they are sorted before
    // being compared.
    QList<int> versions = index.value()->value("tmr").keys();
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, (QList<int> { 1, 2 })); // two files declare tmr 1: one stays
    EXPECT_EQ(index.value()->value("sar").keys(), QList<int> { 3 });
}

TEST(ConnectivityIndex, MissingOrEmptyDirectoryGivesAnEmptyIndex)
{
    QTemporaryDir tmp;
    // One path does not exist and the other is an existing empty directory; both must give a value
    // rather than an error.
    for (const QString &path : { tmp.filePath("none"), tmp.path() }) {
        const auto index = readIpConnectivityIndex(path, false);
        ASSERT_TRUE(index.hasValue());
        EXPECT_TRUE(index.value()->isEmpty());
    }
}

TEST(ConnectivityIndex, FirstFileReadWinsAndLinkedDirectoriesAreNotFollowed)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath("a");
    ASSERT_TRUE(kvtest::writeAll(tmp.filePath("a/one.xml"), archIp("x", "1")));
    ASSERT_TRUE(kvtest::writeAll(tmp.filePath("a/.hidden.xml"), archIp("hidden", "1")));
    // A link back to the top: followed, the walk would never end.
    ASSERT_TRUE(QFile::link(tmp.path(), tmp.filePath("a/loop")));
    // linked.xml would only add a second x version 1, so the single entry shows that at most one
    // file is kept for a name and version.
    ASSERT_TRUE(QFile::link(tmp.filePath("a/one.xml"), tmp.filePath("linked.xml")));
    const auto index = readIpConnectivityIndex(tmp.path(), false);
    ASSERT_TRUE(index.hasValue());
    // Only "x" is in the index, so the hidden file's "hidden" entry was not read.
    EXPECT_EQ(index.value()->keys(), QStringList { "x" });
    EXPECT_EQ(index.value()->value("x").size(), 1);
}

class ConnectivityLookup : public ::testing::Test
{
protected:
    // Every device made here points at the fixture's one cache, so successive lookups share what
    // earlier ones loaded.
    KvDcDevice device(const QString &archViewPath)
    {
        KvDcDevice d;
        d.name = QStringLiteral("DEV");
        d.archViewPath = archViewPath;
        d.cache = &cache;
        return d;
    }
    // A view in the temporary directory whose connectivity is `location`.
    QString view(const QByteArray &connectivity)
    {
        // Each call overwrites the same view.xml, so a test holds only one view at a time.
        const QString path = tmp.filePath("view.xml");
        EXPECT_TRUE(kvtest::writeAll(path, "<View xml_version='1'>" + connectivity + "</View>"));
        return path;
    }
    KvDeviceDataCache cache;
    QTemporaryDir tmp;
};

struct LookupCase
{
    const char *name;
    int version;
    // When false, the lookup must fail with code -1 and the not-found message.
    bool found;
};

class FixtureConnectivity : public ConnectivityLookup,
                            public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(FixtureConnectivity, ByExactNameAndVersion)
{
    const auto found = loadIpConnectivity(device(ipConnectivityFixture("view.xml")),
                                          GetParam().name, GetParam().version);
    if (!GetParam().found) {
        ASSERT_FALSE(found.hasValue());
        // For { "tmr", 7 } the expected message is "IP Connectivity with name 'tmr', version '7'
        // not found.".
        EXPECT_EQ(found.error().code, -1);
        EXPECT_EQ(found.error().message(),
                  QStringLiteral("IP Connectivity with name '%1', version '%2' not found.")
                      .arg(GetParam().name)
                      .arg(GetParam().version));
        return;
    }
    ASSERT_TRUE(found.hasValue()) << found.error().message().toStdString();
    EXPECT_EQ(found.value()->juxName, GetParam().name);
    EXPECT_EQ(found.value()->juxVersion, GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixtureConnectivity,
    ::testing::Values(LookupCase { "tmr", 1, true }, LookupCase { "tmr", 2, true },
                      LookupCase { "sar", 3, true }, // nested
                      LookupCase { "tmr", 7, false }, // name known, version not
                      LookupCase { "sar", -1, false },
                      LookupCase { "TMR", 1, false }, // names are exact
                      LookupCase { "comp", 1, false }, // its file is broken
                      LookupCase { "", 0, false }));

TEST_F(ConnectivityLookup, TreeIsReadOnceAndSharedByDevices)
{
    QDir(tmp.path()).mkpath("ip");
    ASSERT_TRUE(kvtest::writeAll(tmp.filePath("ip/a.xml"), archIp("a", "1")));
    const QString path = view("<Connectivity location='ip'/>");
    // The first lookup reads the ip directory and stores its index in the shared cache.
    const auto first = loadIpConnectivity(device(path), "a", 1);
    ASSERT_TRUE(first.hasValue());
    // Files added later are not seen while the cache lives.
    ASSERT_TRUE(kvtest::writeAll(tmp.filePath("ip/b.xml"), archIp("b", "1")));
    // A new device with the same view path gets the cached index, which has no entry for b.
    EXPECT_FALSE(loadIpConnectivity(device(path), "b", 1).hasValue());
    // The same pointer comes back, so the entry is shared, not built again.
    EXPECT_EQ(loadIpConnectivity(device(path), "a", 1).value(), first.value());
}

TEST_F(ConnectivityLookup, ViewErrorComesBackUnchanged)
{
    const QString path = tmp.filePath("view.xml");
    ASSERT_TRUE(kvtest::writeAll(path, "<View xml_version='2'>"));
    const auto found = loadIpConnectivity(device(path), "a", 1);
    ASSERT_FALSE(found.hasValue());
    EXPECT_EQ(found.error().message(), path + "(1,22): Unsupported version 2");
    // An empty view path fails before any file is opened, and that message is passed through as it
    // is.
    EXPECT_EQ(loadIpConnectivity(device(QString()), "a", 1).error().message(),
              "No file name specified.");
}

TEST_F(ConnectivityLookup, LocationCachedAsAnotherKind)
{
    // The connectivity location was read first as an architecture view: the
    // cache cannot give an index for it.
    const QString path = view("<Connectivity location='other.xml'/>");
    ASSERT_TRUE(kvtest::writeAll(tmp.filePath("other.xml"), "<View xml_version='1'/>"));
    // This puts an architecture view into the cache under other.xml's path, the same path the
    // connectivity location names.
    ASSERT_TRUE(archViewOf(device(tmp.filePath("other.xml"))).hasValue());
    const auto found = loadIpConnectivity(device(path), "a", 1);
    ASSERT_FALSE(found.hasValue());
    EXPECT_EQ(found.error().code, -1);
    EXPECT_EQ(found.error().message(), "Cannot parse IP connectivity files.");
}

TEST_F(ConnectivityLookup, ViewWithoutConnectivityReadsNoDirectory)
{
    // Without a location nothing is found, whatever the working directory holds.
    ASSERT_TRUE(kvtest::writeAll(tmp.filePath("a.xml"), archIp("a", "1")));
    const QString before = QDir::currentPath();
    // The working directory holds a.xml, so the lookup would find it if an absent location were
    // read as the current directory.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    // view("") writes <View xml_version='1'></View>, a view with no Connectivity element.
    const auto found = loadIpConnectivity(device(view("")), "a", 1);
    // Restored before the asserts, because a failing ASSERT returns early and would leave the
    // directory changed for later tests.
    QDir::setCurrent(before);
    ASSERT_FALSE(found.hasValue());
    EXPECT_EQ(found.error().message(), "IP Connectivity with name 'a', version '1' not found.");
}

} // namespace
