// The instance file of a diagram: which instances become blocks, port pins
// and switches, their tooltips, and the two failures.
#include "common/KvTestUtil.h"

#include "config_toolkit/schematic/KvSchematicInstanceData.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::schematic;

namespace {

using InstanceFfbs = std::map<std::string, std::pair<std::string, int>>;
using InstancePorts = std::map<std::string, std::pair<int, int>>;
using InstanceTips = std::map<std::string, std::string>;

// One row of the parameterized table: the XML handed to the reader and the three maps and set it
// must produce, all compared whole, so an extra or missing entry fails the case.
struct InstanceCase
{
    // Labels the case in gtest output, both through PrintTo and through the name generator at the
    // end of INSTANTIATE_TEST_SUITE_P.
    const char *name;
    std::string xml;
    // Instance name to its FFBType text and Index number; an instance appears here only when it
    // has both and the index is not -1, as type_without_index shows.
    InstanceFfbs ffbs;
    // Instance name to PortNumber and PortIndex; port_needs_both_values shows that one of the two
    // alone commits nothing.
    InstancePorts ports;
    // Keyed by the instance name with ASCII letters lowered: in block_and_port_both the name
    // "Both" yields the key "both", while the other maps keep "Both".
    InstanceTips toolTips;
    // Names of instances whose component attribute is exactly "swh", "swhv" or "swh_darkbg";
    // switch_components shows that case and trailing spaces both disqualify.
    std::set<std::string> switches;
};

// gtest prints a failing parameter with this; printing only the name keeps the long XML out of the
// failure line.
void PrintTo(const InstanceCase &c, std::ostream *os) { *os << c.name; }

// Wraps the instance elements in an XML declaration and an Instances root; cases that need another
// root, a cut-off document or no bytes at all build their text by hand instead.
std::string instanceXml(const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Instances>\n" + body + "</Instances>\n";
}

// Name and value are pasted in unescaped, so a value can carry markup of its own, as the CDATA
// section in text_tokens_replace does.
std::string instanceParam(const std::string &name, const std::string &value)
{
    return "<Parameter name=\"" + name + "\"><Value>" + value + "</Value></Parameter>";
}

// Copies any map, including the reader's unordered ones, into a std::map so it compares equal to
// the expected std::map regardless of hash order.
template<typename Map>
std::map<typename Map::key_type, typename Map::mapped_type> instanceSorted(const Map &map)
{
    return { map.begin(), map.end() };
}

// Each test gets a fresh temporary directory, removed with the fixture, so the fixed file name
// never collides between cases.
class SchematicInstanceFile : public ::testing::TestWithParam<InstanceCase>
{
protected:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot return from a function with a
    // value; the path comes back even if writing failed, and the read then reports the problem.
    QString write(const std::string &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("instances.xml"));
        EXPECT_TRUE(kvtest::writeAll(path, QByteArray::fromStdString(bytes)));
        return path;
    }

    QTemporaryDir dir;
};

// Reads each case's XML through a real file and compares every collection the reader fills.
TEST_P(SchematicInstanceFile, ReadsTheCommittedInstances)
{
    const InstanceCase &c = GetParam();
    const auto result = readSchematicInstanceFile(write(c.xml));
    // Stops before value() is touched on a failed read and shows the reader's message.
    ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
    // A successful result still carries an error value, and it must equal KvError::success().
    EXPECT_EQ(result.error(), KvError::success());
    const KvSchematicInstanceData &data = result.value();
    EXPECT_EQ(instanceSorted(data.ffbInstances), c.ffbs);
    EXPECT_EQ(instanceSorted(data.portInstances), c.ports);
    EXPECT_EQ(instanceSorted(data.toolTips), c.toolTips);
    // The switch container is turned into a std::set, so only membership counts, not its order or
    // type.
    EXPECT_EQ(std::set<std::string>(data.switchInstances.begin(), data.switchInstances.end()),
              c.switches);
}

// The last argument names each instance after InstanceCase::name, so every name must be unique and
// consist only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchematicInstanceFile,
    ::testing::Values(
        InstanceCase { "block_and_port_both",
                       instanceXml("<Instance name=\"Both\" component=\"blk\">"
                                   + instanceParam("FFBType", "peri") + instanceParam("Index", "2")
                                   + instanceParam("PortNumber", "3")
                                   + instanceParam("PortIndex", "4")
                                   + instanceParam("ToolTip", "A tip") + "</Instance>"),
                       { { "Both", { "peri", 2 } } },
                       { { "Both", { 3, 4 } } },
                       { { "both", "A tip" } },
                       {} },
        InstanceCase { "type_without_index",
                       instanceXml("<Instance name=\"a\">" + instanceParam("FFBType", "peri")
                                   + "</Instance><Instance name=\"b\">"
                                   + instanceParam("FFBType", "peri") + instanceParam("Index", "-1")
                                   + "</Instance><Instance name=\"c\">"
                                   + instanceParam("Index", "1") + "</Instance>"),
                       {},
                       {},
                       {},
                       {} },
        InstanceCase { "port_needs_both_values",
                       instanceXml("<Instance name=\"a\">" + instanceParam("PortNumber", "1")
                                   + "</Instance><Instance name=\"b\">"
                                   + instanceParam("PortIndex", "1") + "</Instance>"),
                       {},
                       {},
                       {},
                       {} },
        // Not a number reads 0, a valid index; Qt's conversion skips the
        // white space around digits.
        InstanceCase { "numbers_as_qt_reads_them",
                       instanceXml("<Instance name=\"a\">" + instanceParam("FFBType", "peri")
                                   + instanceParam("Index", "two")
                                   + instanceParam("PortNumber", " 7\n")
                                   + instanceParam("PortIndex", "+0") + "</Instance>"),
                       { { "a", { "peri", 0 } } },
                       { { "a", { 7, 0 } } },
                       {},
                       {} },
        InstanceCase { "type_and_tooltip_verbatim",
                       instanceXml("<Instance name=\"a\">" + instanceParam("FFBType", "  peri\n")
                                   + instanceParam("Index", "1")
                                   + instanceParam("ToolTip", " two  words ") + "</Instance>"),
                       { { "a", { "  peri\n", 1 } } },
                       {},
                       { { "a", " two  words " } },
                       {} },
        // The later instance overwrites what it commits and leaves the rest.
        InstanceCase {
            "same_name_twice",
            instanceXml("<Instance name=\"x\">" + instanceParam("FFBType", "peri")
                        + instanceParam("Index", "1") + instanceParam("ToolTip", "first")
                        + "</Instance><Instance name=\"x\">" + instanceParam("PortNumber", "2")
                        + instanceParam("PortIndex", "5") + "</Instance>" + "<Instance name=\"y\">"
                        + instanceParam("FFBType", "blk") + instanceParam("Index", "1")
                        + "</Instance><Instance name=\"y\">" + instanceParam("FFBType", "zaf")
                        + instanceParam("Index", "3") + "</Instance>"),
            { { "x", { "peri", 1 } }, { "y", { "zaf", 3 } } },
            { { "x", { 2, 5 } } },
            { { "x", "first" } },
            {} },
        // A Value outside a Parameter belongs to the last parameter named,
        // here one of the previous instance.
        InstanceCase { "stray_value_takes_last_parameter",
                       instanceXml("<Instance name=\"a\">" + instanceParam("Index", "1")
                                   + "</Instance><Instance name=\"b\"><Value>6</Value>"
                                   + instanceParam("FFBType", "peri") + "</Instance>"),
                       { { "b", { "peri", 6 } } },
                       {},
                       {},
                       {} },
        // Each text token replaces the one before: the CDATA section wins.
        InstanceCase { "text_tokens_replace",
                       instanceXml("<Instance name=\"a\">" + instanceParam("FFBType", "peri")
                                   + instanceParam("Index", "12<![CDATA[34]]>") + "</Instance>"),
                       { { "a", { "peri", 34 } } },
                       {},
                       {},
                       {} },
        InstanceCase { "switch_components",
                       instanceXml("<Instance name=\"s1\" component=\"swhv\"/>"
                                   "<Instance name=\"s2\" component=\"swh\"/>"
                                   "<Instance name=\"s3\" component=\"swh_darkbg\"/>"
                                   "<Instance name=\"n1\" component=\"SWH\"/>"
                                   "<Instance name=\"n2\" component=\"swh \"/>"
                                   "<Instance name=\"n3\"/>"),
                       {},
                       {},
                       {},
                       { "s1", "s2", "s3" } },
        // Only the three element names count, wherever they stand, in any
        // root; other parameter names and other letter cases are ignored.
        InstanceCase { "nesting_and_names",
                       "<Root><Group><Instance name=\"a\"><Extra><Parameter name=\"FFBType\">"
                       "<Wrap><Value>peri</Value></Wrap></Parameter></Extra>"
                           + instanceParam("Index", "4") + instanceParam("ffbtype", "zaf")
                           + instanceParam("Colour", "red")
                           + "</Instance></Group><instance name=\"b\"/></Root>",
                       { { "a", { "peri", 4 } } },
                       {},
                       {},
                       {} },
        // Tooltip keys fold ASCII letters only, as the shape reader folds
        // the names it looks them up by.
        InstanceCase { "tooltip_key_lowered",
                       instanceXml("<Instance name=\"\xC3\x84Mp\">" + instanceParam("ToolTip", "T")
                                   + "</Instance><Instance>" + instanceParam("ToolTip", "nameless")
                                   + "</Instance>"),
                       {},
                       {},
                       { { "\xC3\x84mp", "T" }, { "", "nameless" } },
                       {} },
        // A document that ends early keeps what was complete.
        InstanceCase { "cut_off",
                       "<Instances><Instance name=\"done\">" + instanceParam("FFBType", "peri")
                           + instanceParam("Index", "0") + "</Instance><Instance name=\"open\">"
                           + instanceParam("FFBType", "blk") + instanceParam("Index", "1"),
                       { { "done", { "peri", 0 } } },
                       {},
                       {},
                       {} },
        InstanceCase { "empty_file", "", {}, {}, {}, {} }),
    [](const auto &info) { return std::string(info.param.name); });

// A missing path fails with code -1 and a message that ends with the path exactly as it was passed
// in.
TEST(SchematicInstanceFileErrors, MissingFileIsNamed)
{
    // The directory exists, but absent.xml is never created in it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.xml"));
    const auto result = readSchematicInstanceFile(path);
    EXPECT_FALSE(result.hasValue());
    EXPECT_EQ(result.error(), KvError(-1, QStringLiteral("Could not open file: ") + path));
    // A directory is not a file either.
    EXPECT_EQ(readSchematicInstanceFile(dir.path()).error(),
              KvError(-1, QStringLiteral("Could not open file: ") + dir.path()));
}

// A parse failure keeps code -1 and puts a fixed prefix in front of the XML reader's own message;
// the malformed input comes from the test data directory.
TEST(SchematicInstanceFileErrors, MalformedXmlFailsWithTheReadersText)
{
    const auto result = readSchematicInstanceFile(kvtest::dataPath("schematic/bad_instances.xml"));
    EXPECT_FALSE(result.hasValue());
    EXPECT_EQ(result.error(),
              KvError(-1,
                      QStringLiteral("Error encountered during parsing: Opening and ending tag "
                                     "mismatch.")));
}

// The device entry point accepts an already opened QIODevice; the root element named "I" shows
// that any root name is accepted.
TEST(SchematicInstanceFileErrors, DeviceEntryReadsTheSame)
{
    QByteArray bytes("<I><Instance name=\"a\" component=\"swh\"/></I>");
    QBuffer buffer(&bytes);
    // The buffer has to be opened for reading before it is handed over.
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const auto result = readSchematicInstanceData(buffer);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value().switchInstances.count("a"), 1u);
}

// The accessors answer for names that were never stored with "" for a type and -1 for every
// number; lookups are case sensitive.
TEST(SchematicInstanceData, AccessorsOfAbsentNames)
{
    KvSchematicInstanceData data;
    data.ffbInstances["B"] = { "peri", 3 };
    data.ffbInstances["a"] = { "blk", 0 };
    data.portInstances["p"] = { 1, 2 };
    // The name sets are std::sets, so "B" sorts before "a" in byte order.
    EXPECT_EQ(data.ffbInstanceNames(), (std::set<std::string> { "B", "a" }));
    EXPECT_EQ(data.portInstanceNames(), (std::set<std::string> { "p" }));
    EXPECT_EQ(data.ffbType("B"), "peri");
    // Index 0 is a real stored value, distinct from the -1 returned for an absent name.
    EXPECT_EQ(data.ffbIndex("a"), 0);
    EXPECT_EQ(data.ffbType("b"), "");
    // "p" exists only as a port, so asking for its block index falls through to -1.
    EXPECT_EQ(data.ffbIndex("p"), -1);
    EXPECT_EQ(data.portNumber("p"), 1);
    EXPECT_EQ(data.portIndex("p"), 2);
    EXPECT_EQ(data.portNumber("a"), -1);
    EXPECT_EQ(data.portIndex("a"), -1);
}

} // namespace
