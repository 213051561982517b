// The wounding map file: the mini library's map, merging, the version
// rule, what is skipped, and the map of a device through the cache.
#include "config_toolkit/devicedb/KvZuvWoundingResourceMap.h"
#include "config_toolkit/devicedb/KvDcDevice.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;

namespace {

using Blocks = std::vector<QString>;

// The fam1 folder of the test data: the library's wounding map lies under "vantry", and the device
// folders used by the cache tests lie under "die1" and "die3".
const QString woundingMapFam1 =
    kvtest::dataPath(QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1"));

// Writes the XML under one fixed file name in the temporary folder and reads it back without
// schema validation. A failed write throws, so the test stops instead of reading an absent or
// stale file. Each call on the same folder overwrites the text of the call before it.
KvResultOrError<std::shared_ptr<KvZuvWoundingResourceMap>> readText(const QTemporaryDir &dir,
                                                                    const QByteArray &xml)
{
    const QString path = dir.filePath("woundings.kvdata");
    if (!kvtest::writeAll(path, xml))
        throw std::runtime_error("cannot write");
    return readWoundingResourceMap(path, false);
}

// True only when all four kinds of wounding are empty.
bool isEmpty(const KvZuvWoundingResourceMap &map)
{
    return map.booleanWoundings.isEmpty() && map.naWoundings.isEmpty()
        && map.removeListWoundings.isEmpty() && map.indexResourceWoundings.isEmpty();
}

// The same file is read once without schema validation and once with it, and both reads must give
// the same merged map.
TEST(WoundingMap, LibraryMapMergesRepeatedNamesAndIndicesAndPassesItsSchema)
{
    for (const bool validate : { false, true }) {
        const auto read =
            readWoundingResourceMap(woundingMapFam1 + "/vantry/woundings.kvdata", validate);
        ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
        const KvZuvWoundingResourceMap &map = *read.value();
        EXPECT_EQ(map.booleanWoundings.size(), 2);
        // Blocks of a repeated name are joined with duplicates kept, so "tmr[1]" appears twice.
        // Names are case-sensitive, so "feature_y" is found but "FEATURE_Y" is not.
        EXPECT_EQ(map.booleanWoundings.value("FEATURE_X"), (Blocks { "tmr[1]", "adc", "tmr[1]" }));
        EXPECT_EQ(map.booleanWoundings.value("feature_y"), Blocks { "comp" });
        EXPECT_FALSE(map.booleanWoundings.contains("FEATURE_Y"));
        EXPECT_EQ(map.naWoundings.value("MODE"), Blocks { "clk[3]" });
        EXPECT_EQ(map.removeListWoundings.value("REMOVED"), Blocks { "ser" });
        ASSERT_EQ(map.indexResourceWoundings.size(), 1);
        // Indices under one name share one inner hash, so the distinct indices 2 and 7 give two
        // entries.
        const QHash<int, Blocks> inst = map.indexResourceWoundings.value("INST");
        EXPECT_EQ(inst.size(), 2);
        EXPECT_EQ(inst.value(2), (Blocks { "wox", "dma[0]" }));
        EXPECT_EQ(inst.value(7), Blocks { "ser[2]" });
    }
}

TEST(WoundingMap, SkipsWhatItDoesNotKnowInAnyOrder)
{
    QTemporaryDir dir;
    // No namespace, NaWounding first, unknown elements at every level, a
    // Block with content, a Block without a name, an index that is no
    // number, a ResourceIndex repeated across two elements.
    const auto read = readText(dir,
                               "<Woundings xml_version='0'>"
                               "  <Unknown><BooleanWounding name='HIDDEN'/></Unknown>"
                               "  <NaWounding name='N'><Block name='a'/><Other/></NaWounding>"
                               "  <BooleanWounding name='B'>"
                               "    <Block name='b'><Block name='inner'/>text</Block><Block/>"
                               "  </BooleanWounding>"
                               "  <IndexResourceWounding name='I'>"
                               "    <ResourceIndex index='x'><Block name='c'/></ResourceIndex>"
                               "    <Block name='ignored'/>"
                               "    <ResourceIndex index='3'><Block name='d'/></ResourceIndex>"
                               "  </IndexResourceWounding>"
                               "  <IndexResourceWounding name='I'>"
                               "    <ResourceIndex index='3'><Block name='e'/></ResourceIndex>"
                               "  </IndexResourceWounding>"
                               "  <RemoveListWounding><Block name='f'/></RemoveListWounding>"
                               "</Woundings>");
    ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
    const KvZuvWoundingResourceMap &map = *read.value();
    // The BooleanWounding inside Unknown is never read, so "B" is the only boolean key.
    EXPECT_EQ(map.booleanWoundings.keys(), QStringList { "B" });
    // A Block nested in a Block and the text beside it add nothing. A Block without a name adds an
    // empty string, which gives "b" then "".
    EXPECT_EQ(map.booleanWoundings.value("B"), (Blocks { "b", "" }));
    EXPECT_EQ(map.naWoundings.value("N"), Blocks { "a" });
    const QHash<int, Blocks> i = map.indexResourceWoundings.value("I");
    EXPECT_EQ(i.size(), 2);
    // The index "x" is not a number and is stored under 0. The bare Block directly under
    // IndexResourceWounding is dropped.
    EXPECT_EQ(i.value(0), Blocks { "c" });
    // The two elements named "I" merge, so index 3 collects "d" and then "e" in document order.
    EXPECT_EQ(i.value(3), (Blocks { "d", "e" }));
    // A RemoveListWounding without a name is kept under the empty key.
    EXPECT_EQ(map.removeListWoundings.value(""), Blocks { "f" });
}

// A different root element is not an error: the read succeeds with an empty map, even though it
// contains a BooleanWounding.
TEST(WoundingMap, OtherRootReadsAsEmptyMap)
{
    QTemporaryDir dir;
    const auto read = readText(dir,
                               "<Parameters xml_version='9'><BooleanWounding name='A'>"
                               "<Block name='a'/></BooleanWounding></Parameters>");
    ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
    EXPECT_TRUE(isEmpty(*read.value()));
}

// Each parameter is a rejected xml_version value. A null parameter means the attribute is left
// out.
class UnsupportedVersion : public ::testing::TestWithParam<const char *>
{
};

TEST_P(UnsupportedVersion, FailsWithItsPosition)
{
    QTemporaryDir dir;
    // A null parameter drops the attribute entirely, while "" writes xml_version=''.
    const QByteArray attribute = GetParam() ? QByteArray(" xml_version='") + GetParam() + "'" : "";
    const auto read = readText(dir,
                               "<Woundings" + attribute
                                   + "><NaWounding name='N'><Block name='a'/></NaWounding>"
                                     "</Woundings>");
    ASSERT_FALSE(read.hasValue());
    // The expected message is "path(1,column): Unsupported version X". The line is 1 because the
    // whole text is one line, any column digits are accepted, and X is empty for both the empty
    // and the absent attribute.
    const QString expected = QRegularExpression::escape(dir.filePath("woundings.kvdata"))
        + QStringLiteral("\\(1,\\d+\\): Unsupported version ")
        + QRegularExpression::escape(QString::fromUtf8(GetParam() ? GetParam() : "")) + "$";
    EXPECT_TRUE(QRegularExpression(expected).match(read.error().message()).hasMatch())
        << read.error().message().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Versions, UnsupportedVersion,
                         ::testing::Values("2", "1.0", "", static_cast<const char *>(nullptr)));

TEST(WoundingMap, VersionsZeroAndOneAreRead)
{
    QTemporaryDir dir;
    // Both reads reuse the same file, and the second overwrites the first.
    for (const char *version : { "0", "1" }) {
        const auto read = readText(dir, QByteArray("<Woundings xml_version='") + version + "'/>");
        EXPECT_TRUE(read.hasValue()) << version;
    }
}

TEST(WoundingMap, MalformedXmlAndMissingFileFail)
{
    QTemporaryDir dir;
    // The unclosed elements end the document early, so the error carries a position and its
    // message starts with the path and "(".
    const auto malformed = readText(dir, "<Woundings xml_version='1'><NaWounding name='N'>");
    ASSERT_FALSE(malformed.hasValue());
    EXPECT_TRUE(malformed.error().message().startsWith(dir.filePath("woundings.kvdata") + "("));

    const QString missing = dir.filePath("missing.kvdata");
    const auto absent = readWoundingResourceMap(missing, false);
    ASSERT_FALSE(absent.hasValue());
    // A file that does not exist gives code -1 and a message made of the path, a colon and the
    // system's text.
    EXPECT_EQ(absent.error().code, -1);
    EXPECT_EQ(absent.error().message(), missing + ": No such file or directory");
}

// Two devices from different die folders built through one cache.
TEST(WoundingMapOfDevice, DevicesOfOneArchitectureViewShareTheMap)
{
    KvDeviceDataCache cache;
    auto first = createDcDevice(QDir(woundingMapFam1 + "/die3/DEV3-A"), &cache);
    auto second = createDcDevice(QDir(woundingMapFam1 + "/die1/DEV-AVAIL"), &cache);
    ASSERT_TRUE(first.hasValue() && second.hasValue());
    const auto a = woundingResourceMapOf(*first.value());
    ASSERT_TRUE(a.hasValue()) << a.error().message().toStdString();
    // Comparing the shared pointers checks identity: both devices get the very same map object,
    // not just equal contents.
    EXPECT_EQ(woundingResourceMapOf(*second.value()).value(), a.value());
    EXPECT_TRUE(a.value()->booleanWoundings.contains("FEATURE_X"));
}

// The device is filled by hand, with only the cache and the view path set.
TEST(WoundingMapOfDevice, ViewWithoutWoundingGivesEmptyMapAndBrokenViewItsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(kvtest::writeAll(dir.filePath("plain.xml"), "<View xml_version='1'/>"));
    ASSERT_TRUE(kvtest::writeAll(dir.filePath("broken.xml"), "<View xml_version='1'>"));
    KvDeviceDataCache cache;
    KvDcDevice device;
    device.cache = &cache;
    device.archViewPath = dir.filePath("plain.xml");
    // A view that names no wounding map still succeeds, with an empty map.
    const auto empty = woundingResourceMapOf(device);
    ASSERT_TRUE(empty.hasValue()) << empty.error().message().toStdString();
    EXPECT_TRUE(isEmpty(*empty.value()));

    device.archViewPath = dir.filePath("broken.xml");
    const auto broken = woundingResourceMapOf(device);
    ASSERT_FALSE(broken.hasValue());
    // The error of the malformed view starts with that view's own path and "(" for the position.
    EXPECT_TRUE(broken.error().message().startsWith(dir.filePath("broken.xml") + "("));
}

} // namespace
