/*
 * Tests readIpBlocks, which files each IP instance of a die under its type name and instance
 * number, and getOrLoadIpBlocks, which finds that file through a device's die view and caches the
 * result. Records are flattened by dump into one comparable string, and documents are built line
 * by line so that error positions can be counted. The cases cover how rows and instances are
 * matched, how loose numbers read, exact failure positions, schema validation against the
 * unvalidated reader, and caching per die view and per file path, failures included. A file read
 * unvalidated is taken in one pass, so only IpBlock rows met before an instance give it a version.
 */
#include "config_toolkit/devicedb/KvIpBlocksReader.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"

#include "common/KvDataReaderChecks.h"
#include "common/KvTestUtil.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using orvo::config_toolkit::zuv_arch::KvHwIpBlocks;

namespace {

// The record as one line, in its own order: "key/inst:type@version{name=value,...}"
// per instance, types and instances as the maps hold them, parameter names
// sorted (their hash order means nothing).
QString dump(const KvHwIpBlocks &record)
{
    // Type names come in the outer map's order and instance numbers in the inner map's order, so
    // the string also checks how the reader keys both maps.
    QStringList out;
    for (const auto &type : record.blocks) {
        for (const auto &entry : type.second) {
            QStringList parameters;
            // Each parameter is printed as name=value; a missing name prints as an empty string,
            // as in "{=9}".
            for (auto it = entry.second.parameters.begin(); it != entry.second.parameters.end();
                 ++it)
                parameters << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
            // Sorting by the whole "name=value" text removes any dependence on the container's
            // iteration order.
            parameters.sort();
            out << QStringLiteral("%1/%2:%3@%4{%5}")
                       .arg(type.first)
                       .arg(entry.first)
                       .arg(entry.second.type)
                       .arg(entry.second.version)
                       .arg(parameters.join(QLatin1Char(',')));
        }
    }
    // An empty record dumps to an empty string, as the VersionZeroPasses case expects.
    return out.join(QLatin1Char(' '));
}

// A document whose root stands alone on line 1 and whose other lines follow
// unindented, so that error positions can be counted by hand.
QByteArray document(std::initializer_list<const char *> lines,
                    const char *root = "<IpBlocks xml_version=\"1\">")
{
    QByteArray text = root;
    // Lines are joined with a newline and never indented, so a column equals the number of
    // characters read on that line.
    for (const char *line : lines)
        text += QByteArray("\n") + line;
    // The closing root tag goes on its own line, with a trailing newline after it.
    return text + "\n</IpBlocks>\n";
}

QString ipBlocksWriteTemp(const QTemporaryDir &tmp, const QByteArray &content)
{
    // Every write in one temporary directory uses the same name, so a later write replaces the
    // earlier file.
    return kvtest::writeTempFile(tmp, QStringLiteral("ips.kvdata"), content);
}

// --- records read ---------------------------------------------------------------

struct IpBlocksReadCase
{
    // Names the generated test instance.
    const char *title;
    QByteArray content;
    // The dump of the record the reader must return.
    const char *expected;
};

class IpBlocksRead : public ::testing::TestWithParam<IpBlocksReadCase>
{
};

// A type's version comes from the IpBlock row with that type; each instance is filed under its
// type attribute, or under its block when type is missing or empty.
TEST_P(IpBlocksRead, FilesEveryInstanceUnderItsTypeAndNumber)
{
    QTemporaryDir tmp;
    const auto r = readIpBlocks(ipBlocksWriteTemp(tmp, GetParam().content), false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(dump(*r.value()), QString::fromUtf8(GetParam().expected));
}

// Worked rules from the cases: an instance whose type has no earlier row gets version 0; a row
// with no instances leaves no entry; instance numbers sort numerically (0, 2, 10) and type names
// by code unit ("B" before "a"); a value that is not a plain decimal or that overflows int, such
// as "0x10", "1.5" or "2147483648", reads as 0, while "-3" stays; a missing inst or value reads as
// 0; a missing parameter name reads as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, IpBlocksRead,
    ::testing::Values(
        IpBlocksReadCase { "OneTypeTwoInstances",
                           document({ "<IpBlock type=\"A\" version=\"2\"/>", "<IpParameters>",
                                      "<IpParameter type=\"A\" block=\"a\" inst=\"0\">"
                                      "<Parameter name=\"p\" value=\"1\"/>"
                                      "<Parameter name=\"q\" value=\"7\"/></IpParameter>",
                                      "<IpParameter type=\"A\" block=\"a\" inst=\"1\">"
                                      "<Parameter name=\"p\" value=\"2\"/></IpParameter>",
                                      "</IpParameters>" }),
                           "A/0:A@2{p=1,q=7} A/1:A@2{p=2}" },
        IpBlocksReadCase { "NoTypeFilesUnderBlock",
                           document({ "<IpBlock type=\"blk\" version=\"3\"/>", "<IpParameters>",
                                      "<IpParameter block=\"blk\" inst=\"0\">"
                                      "<Parameter name=\"p\" value=\"1\"/></IpParameter>",
                                      "<IpParameter type=\"\" block=\"blk\" inst=\"1\">"
                                      "<Parameter name=\"p\" value=\"2\"/></IpParameter>",
                                      "</IpParameters>" }),
                           "blk/0:blk@3{p=1} blk/1:blk@3{p=2}" },
        IpBlocksReadCase { "TypeWinsOverBlock",
                           document({ "<IpBlock type=\"blk\" version=\"3\"/>",
                                      "<IpBlock type=\"A\" version=\"1\"/>", "<IpParameters>",
                                      "<IpParameter type=\"A\" block=\"blk\" inst=\"0\">"
                                      "<Parameter name=\"p\" value=\"1\"/></IpParameter>",
                                      "</IpParameters>" }),
                           "A/0:A@1{p=1}" },
        IpBlocksReadCase { "UnlistedTypeHasVersionZero",
                           document({ "<IpBlock type=\"A\" version=\"2\"/>", "<IpParameters>",
                                      "<IpParameter type=\"Z\" block=\"z\" inst=\"4\">"
                                      "<Parameter name=\"p\" value=\"1\"/></IpParameter>",
                                      "</IpParameters>" }),
                           "Z/4:Z@0{p=1}" },
        IpBlocksReadCase { "TypeWithoutInstanceIsAbsent",
                           document({ "<IpBlock type=\"A\" version=\"2\"/>",
                                      "<IpBlock type=\"B\" version=\"5\"/>", "<IpParameters>",
                                      "<IpParameter type=\"A\" block=\"a\" inst=\"0\">"
                                      "<Parameter name=\"p\" value=\"1\"/></IpParameter>",
                                      "</IpParameters>" }),
                           "A/0:A@2{p=1}" },
        IpBlocksReadCase { "OneBlockTwoTypesDoNotCollide",
                           document({ "<IpBlock type=\"A\" version=\"1\"/>",
                                      "<IpBlock type=\"B\" version=\"2\"/>", "<IpParameters>",
                                      "<IpParameter type=\"A\" block=\"x\" inst=\"0\">"
                                      "<Parameter name=\"p\" value=\"1\"/></IpParameter>",
                                      "<IpParameter type=\"B\" block=\"x\" inst=\"0\">"
                                      "<Parameter name=\"p\" value=\"2\"/></IpParameter>",
                                      "</IpParameters>" }),
                           "A/0:A@1{p=1} B/0:B@2{p=2}" },
        IpBlocksReadCase {
            "InstancesAscendingNumerically",
            document({ "<IpBlock type=\"A\" version=\"1\"/>", "<IpParameters>",
                       "<IpParameter type=\"A\" block=\"a\" inst=\"10\"/>",
                       "<IpParameter type=\"A\" block=\"a\" inst=\"2\"/>",
                       "<IpParameter type=\"A\" block=\"a\" inst=\"0\"/>", "</IpParameters>" }),
            "A/0:A@1{} A/2:A@1{} A/10:A@1{}" },
        IpBlocksReadCase {
            "TypesByCodeUnitUpperCaseFirst",
            document({ "<IpBlock type=\"b\" version=\"1\"/>", "<IpBlock type=\"B\" version=\"2\"/>",
                       "<IpBlock type=\"a\" version=\"3\"/>", "<IpParameters>",
                       "<IpParameter type=\"b\" block=\"x\" inst=\"0\"/>",
                       "<IpParameter type=\"B\" block=\"x\" inst=\"0\"/>",
                       "<IpParameter type=\"a\" block=\"x\" inst=\"0\"/>", "</IpParameters>" }),
            "B/0:B@2{} a/0:a@3{} b/0:b@1{}" },
        // Only the rows above an instance count: the schema puts them all
        // first, and a file read unvalidated is not looked ahead in.
        IpBlocksReadCase { "RowAfterInstancesComesTooLate",
                           document({ "<IpParameters>",
                                      "<IpParameter type=\"A\" block=\"a\" inst=\"0\">"
                                      "<Parameter name=\"p\" value=\"1\"/></IpParameter>",
                                      "</IpParameters>", "<IpBlock type=\"A\" version=\"2\"/>" }),
                           "A/0:A@0{p=1}" },
        IpBlocksReadCase {
            "NumbersOnlyInDecimal",
            document({ "<IpBlock type=\"A\" version=\"two\"/>",
                       "<IpBlock type=\"B\" version=\"0x2\"/>", "<IpParameters>",
                       "<IpParameter type=\"A\" block=\"a\" inst=\"0x1\">"
                       "<Parameter name=\"hex\" value=\"0x10\"/>"
                       "<Parameter name=\"word\" value=\"ten\"/>"
                       "<Parameter name=\"fraction\" value=\"1.5\"/>"
                       "<Parameter name=\"wide\" value=\"2147483648\"/>"
                       "<Parameter name=\"max\" value=\"2147483647\"/>"
                       "<Parameter name=\"negative\" value=\"-3\"/>"
                       "<Parameter name=\"missing\"/></IpParameter>",
                       "<IpParameter type=\"B\" block=\"b\">"
                       "<Parameter value=\"9\"/></IpParameter>",
                       "</IpParameters>" }),
            "A/0:A@0{fraction=0,hex=0,max=2147483647,missing=0,negative=-3,wide=0,word=0} "
            "B/0:B@0{=9}" },
        IpBlocksReadCase {
            "UnknownChildrenIgnoredAtEveryLevel",
            document({ "<Note><IpBlock type=\"A\" version=\"9\"/></Note>",
                       "<IpBlock type=\"A\" version=\"2\"><Extra/></IpBlock>", "<IpParameters>",
                       "<Comment><IpParameter type=\"A\" block=\"a\" inst=\"5\"/></Comment>",
                       "<IpParameter type=\"A\" block=\"a\" inst=\"0\">"
                       "<Remark><Parameter name=\"r\" value=\"1\"/></Remark>"
                       "<Parameter name=\"p\" value=\"1\"><Sub/></Parameter>"
                       "</IpParameter>",
                       "</IpParameters>" }),
            "A/0:A@2{p=1}" },
        IpBlocksReadCase {
            "TwoParameterListsAddUp",
            document({ "<IpBlock type=\"A\" version=\"1\"/>", "<IpParameters>",
                       "<IpParameter type=\"A\" block=\"a\" inst=\"0\"/>", "</IpParameters>",
                       "<IpParameters>", "<IpParameter type=\"A\" block=\"a\" inst=\"1\"/>",
                       "</IpParameters>" }),
            "A/0:A@1{} A/1:A@1{}" },
        IpBlocksReadCase { "VersionZeroPasses", document({}, "<IpBlocks xml_version=\"0\">"), "" },
        IpBlocksReadCase {
            "NamespaceNotLookedAt",
            document({ "<v:IpBlock xmlns:v=\"urn:other\" type=\"A\" version=\"1\"/>",
                       "<IpParameters>", "<IpParameter type=\"A\" block=\"a\" inst=\"0\"/>",
                       "</IpParameters>" },
                     "<IpBlocks xmlns=\"urn:x\" xml_version=\"1\">"),
            "A/0:A@1{}" }),
    [](const auto &info) { return std::string(info.param.title); });

// --- failures -------------------------------------------------------------------

struct IpBlocksFailureCase
{
    // Names the generated test instance.
    const char *title;
    QByteArray content;
    int line;
    // 0 when the parser fails at the start of a line or on empty input.
    int column;
    const char *text;
};

class IpBlocksFailure : public ::testing::TestWithParam<IpBlocksFailureCase>
{
};

// Any fault refuses the whole file: no partial record comes back.
TEST_P(IpBlocksFailure, FailsWholeAtThePositionOfTheFault)
{
    QTemporaryDir tmp;
    const QString path = ipBlocksWriteTemp(tmp, GetParam().content);
    const auto r = readIpBlocks(path, false);
    // The dump after << is evaluated only when the assertion fails, that is when r holds a value,
    // so the dereference cannot meet an error result.
    ASSERT_FALSE(r.hasValue()) << dump(*r.value()).toStdString();
    EXPECT_EQ(r.error().code, -1);
    EXPECT_EQ(r.error().message(),
              kvtest::positionedError(path, GetParam().line, GetParam().column,
                                      QString::fromUtf8(GetParam().text)));
}

// Columns count the characters consumed on the line: the whole start tag when
// the fault is raised on it, the whole line for an instance filed at its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, IpBlocksFailure,
    ::testing::Values(
        IpBlocksFailureCase {
            "DuplicateType",
            document({ "<IpBlock type=\"A\" version=\"1\"/>", "<IpBlock type=\"A\" version=\"2\"/>",
                       "<IpParameters/>" }),
            3, 31, "Duplicate IpBlock type A" },
        IpBlocksFailureCase { "DuplicateEmptyType",
                              document({ "<IpBlock version=\"1\"/>", "<IpBlock type=\"\"/>" }), 3,
                              18, "Duplicate IpBlock type " },
        IpBlocksFailureCase {
            "DuplicateParameter",
            document({ "<IpBlock type=\"A\" version=\"1\"/>", "<IpParameters>",
                       "<IpParameter type=\"A\" block=\"a\" inst=\"0\">",
                       "<Parameter name=\"p\" value=\"1\"/>", "<Parameter name=\"p\" value=\"2\"/>",
                       "</IpParameter>", "</IpParameters>" }),
            6, 31, "Duplicate parameter p" },
        IpBlocksFailureCase {
            "DuplicateInstance",
            document({ "<IpBlock type=\"A\" version=\"1\"/>", "<IpParameters>",
                       "<IpParameter type=\"A\" block=\"a\" inst=\"1\"/>",
                       "<IpParameter block=\"A\" inst=\"1\"/>", "</IpParameters>" }),
            5, 33, "Duplicate IpParameter instance 1" },
        IpBlocksFailureCase { "DuplicateInstanceAfterItsParameters",
                              document({ "<IpParameters>", "<IpParameter block=\"A\" inst=\"0\"/>",
                                         "<IpParameter block=\"A\" inst=\"x\">",
                                         "<Parameter name=\"p\" value=\"2\"/>", "</IpParameter>",
                                         "</IpParameters>" }),
                              6, 14, "Duplicate IpParameter instance 0" },
        IpBlocksFailureCase { "OtherRoot", document({}, "<Files xml_version=\"1\">"), 1, 23,
                              "Unrecognized element Files" },
        IpBlocksFailureCase { "VersionTwo", document({}, "<IpBlocks xml_version=\"2\">"), 1, 26,
                              "Unsupported version 2" },
        IpBlocksFailureCase { "VersionWithFraction", document({}, "<IpBlocks xml_version=\"1.0\">"),
                              1, 28, "Unsupported version 1.0" },
        IpBlocksFailureCase { "VersionMissing", document({}, "<IpBlocks>"), 1, 10,
                              "Unsupported version " },
        IpBlocksFailureCase { "Malformed",
                              "<IpBlocks xml_version=\"1\">\n<IpBlock type=\"A\" version=\"1\">\n",
                              3, 0, "Premature end of document." },
        IpBlocksFailureCase { "Empty", "", 1, 0, "Premature end of document." }),
    [](const auto &info) { return std::string(info.param.title); });

// --- schema -----------------------------------------------------------------------

const char *const fixtureDump = "sar/0:sar@3{channels=8,resolution=12} "
                                "sar/1:sar@3{channels=4,resolution=10} serial/0:serial@0{fifo=16} "
                                "tmr/0:tmr@2{width=16} tmr/1:tmr@2{width=32} tmr/2:tmr@2{width=16}";

// Relative to the test data root that kvtest::dataPath resolves against.
const char *const fixtureIps =
    "devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/ips.kvdata";

// With validation on, the fixture must pass the schema and still dump to fixtureDump.
TEST(IpBlocksFile, FixtureValidatesAndReads)
{
    const auto r = readIpBlocks(kvtest::dataPath(QString::fromUtf8(fixtureIps)), true);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(dump(*r.value()), QString::fromUtf8(fixtureDump));
}

// The schema fixes the order (rows before instances) and asks for at least
// one parameter; the reader keeps to its own checks when not validating.
TEST(IpBlocksFile, FileTheSchemaRefusesReadsUnvalidated)
{
    QTemporaryDir tmp;
    // The rows come after the instances here, so the schema refuses the file while the plain
    // reader accepts it.
    const QString path = ipBlocksWriteTemp(
        tmp,
        "<IpBlocks xmlns=\"http://orvo.example/xsd/kvdataipblocks_v1\" xml_version=\"1\">\n"
        "<IpParameters><IpParameter block=\"A\" inst=\"0\"/></IpParameters>\n"
        "<IpBlock type=\"A\" version=\"1\"/>\n"
        "</IpBlocks>\n");

    const auto validated = readIpBlocks(path, true);
    ASSERT_FALSE(validated.hasValue());
    // Only the opening of the message is fixed; the validator's detail after it is not compared.
    EXPECT_TRUE(validated.error().message().startsWith(
        QStringLiteral("schema validation failed: \nIn file ")))
        << validated.error().message().toStdString();

    const auto plain = readIpBlocks(path, false);
    ASSERT_TRUE(plain.hasValue()) << plain.error().message().toStdString();
    // Version 0 because the IpBlock row comes after the instance and is not looked ahead to.
    EXPECT_EQ(dump(*plain.value()), QStringLiteral("A/0:A@0{}"));
}

TEST(IpBlocksFile, ValidationRefusesNegativeValueAndMissingBlock)
{
    QTemporaryDir tmp;
    const char *const head =
        "<IpBlocks xmlns=\"http://orvo.example/xsd/kvdataipblocks_v1\" xml_version=\"1\">"
        "<IpBlock type=\"A\" version=\"1\"/><IpParameters>";
    // A negative value and a missing block attribute are refused only by the schema; the
    // unvalidated read of each accepts them.
    for (const char *instance : { "<IpParameter block=\"A\" inst=\"0\">"
                                  "<Parameter name=\"p\" value=\"-1\"/></IpParameter>",
                                  "<IpParameter type=\"A\" inst=\"0\">"
                                  "<Parameter name=\"p\" value=\"1\"/></IpParameter>" }) {
        // Both cases reuse the same file name, so the second write replaces the first.
        const QString path =
            ipBlocksWriteTemp(tmp, QByteArray(head) + instance + "</IpParameters></IpBlocks>");
        const auto r = readIpBlocks(path, true);
        ASSERT_FALSE(r.hasValue()) << instance;
        EXPECT_TRUE(r.error().message().startsWith(QStringLiteral("schema validation failed: \n")));
        EXPECT_TRUE(readIpBlocks(path, false).hasValue()) << instance;
    }
}

TEST(IpBlocksFile, FileAroundTheXmlAsEveryDataFile)
{
    // Runs the shared check used for every data file reader on the ips fixture bytes, comparing
    // records through dump.
    kvtest::expectFileFrameOfReader(
        readIpBlocks, [](const KvHwIpBlocks &b) { return dump(b); },
        kvtest::readAll(kvtest::dataPath(QString::fromUtf8(fixtureIps))),
        QStringLiteral("ips.kvdata"));
}

// --- a device's IP blocks, through its die view -------------------------------------

const char *const fixtureDies = "devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/";

// Only the name, the die view path and the cache are set; the cache is held by raw pointer, so it
// must outlive every lookup made through the device.
KvDcDevice deviceOfDie(const QString &nabroDieView, KvDeviceDataCache *cache)
{
    KvDcDevice device;
    device.name = QStringLiteral("DEV");
    device.nabroDieViewPath = nabroDieView;
    device.cache = cache;
    return device;
}

QString fixtureDieView(const char *die)
{
    // Builds fam1/<die>/nabro/view.xml under the test data root.
    return kvtest::dataPath(QString::fromUtf8(fixtureDies) + QString::fromUtf8(die)
                            + QStringLiteral("/nabro/view.xml"));
}

TEST(DeviceIpBlocks, DieViewNamesTheFileReadOncePerDie)
{
    KvDeviceDataCache cache;
    const KvDcDevice first = deviceOfDie(fixtureDieView("die1"), &cache);
    const KvDcDevice second = deviceOfDie(fixtureDieView("die1"), &cache);
    // The die view is read to find the IP blocks file, which is then read and stored in the cache.
    const auto a = getOrLoadIpBlocks(first);
    ASSERT_TRUE(a.hasValue()) << a.error().message().toStdString();
    EXPECT_EQ(dump(*a.value()), QString::fromUtf8(fixtureDump));
    const auto b = getOrLoadIpBlocks(second);
    ASSERT_TRUE(b.hasValue());
    // Compares the returned pointers, so the second device with the same die view must get the
    // very record object the first one got.
    EXPECT_EQ(b.value(), a.value());
}

TEST(DeviceIpBlocks, DieViewWithoutIpsGivesOneSharedEmptyRecord)
{
    KvDeviceDataCache cache;
    KvDeviceDataCache otherCache;
    // The die2 view names no IP blocks file, which is not an error; an empty record is returned.
    const auto a = getOrLoadIpBlocks(deviceOfDie(fixtureDieView("die2"), &cache));
    ASSERT_TRUE(a.hasValue()) << a.error().message().toStdString();
    EXPECT_TRUE(a.value()->blocks.empty());
    const auto again = getOrLoadIpBlocks(deviceOfDie(fixtureDieView("die2"), &cache));
    const auto elsewhere = getOrLoadIpBlocks(deviceOfDie(fixtureDieView("die2"), &otherCache));
    ASSERT_TRUE(again.hasValue());
    ASSERT_TRUE(elsewhere.hasValue());
    EXPECT_EQ(again.value(), a.value());
    // Even a second, separate cache hands back the same empty record, so this record is shared
    // beyond one cache.
    EXPECT_EQ(elsewhere.value(), a.value());
}

TEST(DeviceIpBlocks, DieViewFailureIsTheResult)
{
    QTemporaryDir tmp;
    KvDeviceDataCache cache;
    const QString view = tmp.filePath(QStringLiteral("nabro/view.xml"));
    // Neither the view nor its directory exists, so the view read itself fails and its error is
    // what is returned.
    const auto r = getOrLoadIpBlocks(deviceOfDie(view, &cache));
    ASSERT_FALSE(r.hasValue());
    // The message names the view path, not any IP blocks file.
    EXPECT_EQ(r.error().message(), QStringLiteral("%1: No such file or directory").arg(view));
}

// A failed IP-blocks file stays failed for the catalogue's life: mending the
// file afterwards changes nothing until the cache is new.
TEST(DeviceIpBlocks, FileFailureIsRememberedForItsPath)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("die/nabro")));
    const QString view = tmp.filePath(QStringLiteral("die/nabro/view.xml"));
    // The view names "../ips", which resolves against the view's directory to die/ips.kvdata;
    // cleanPath removes the "..".
    ASSERT_TRUE(kvtest::writeAll(view, "<Files xml_version=\"1\"><IPs file=\"../ips\"/></Files>"));
    const QString ips = QDir::cleanPath(tmp.filePath(QStringLiteral("die/ips.kvdata")));

    KvDeviceDataCache cache;
    const KvDcDevice device = deviceOfDie(view, &cache);
    // The first lookup fails because the ips file does not exist yet, and that failure is cached
    // under the file's path.
    const auto missing = getOrLoadIpBlocks(device);
    ASSERT_FALSE(missing.hasValue());
    EXPECT_TRUE(missing.error().message().endsWith(QStringLiteral(": No such file or directory")))
        << missing.error().message().toStdString();

    ASSERT_TRUE(
        kvtest::writeAll(ips,
                         document({ "<IpParameters>", "<IpParameter block=\"A\" inst=\"0\"/>",
                                    "</IpParameters>" })));
    // The file is now valid, but the same cache returns the stored failure unchanged, with the
    // same message.
    const auto still = getOrLoadIpBlocks(device);
    ASSERT_FALSE(still.hasValue());
    EXPECT_EQ(still.error().message(), missing.error().message());

    KvDeviceDataCache fresh;
    // A new cache reads the file afresh and succeeds; version 0 because the file has no IpBlock
    // row.
    const auto read = getOrLoadIpBlocks(deviceOfDie(view, &fresh));
    ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
    EXPECT_EQ(dump(*read.value()), QStringLiteral("A/0:A@0{}"));
}

} // namespace
