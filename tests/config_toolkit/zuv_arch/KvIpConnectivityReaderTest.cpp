// The IP connectivity file: every record field in file order, the defaults
// of absent attributes, what the reader takes beyond the schema, every
// failure with its exact text (only XML errors carry a position), containers,
// and what the schema refuses.
#include "config_toolkit/zuv_arch/KvIpConnectivityReader.h"

#include "common/KvDataReaderChecks.h"
#include "common/KvTestUtil.h"

#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using namespace orvo::config_toolkit::zuv_orvo;
namespace fitlib = orvo::config_toolkit::fitter::fitlib;

namespace {

// Builds the path of a fixture under the test data folder "zuv_arch/ipconnectivity/". The name is
// appended as UTF-8 with no separator added, so it must be a bare file name. The failure and
// schema tests read only from here.
QString ipConnectivityFixture(const char *name)
{
    return kvtest::dataPath(QStringLiteral("zuv_arch/ipconnectivity/") + QString::fromUtf8(name));
}

// The mini library's descriptions: tmr 2 holds every field and includes sar 3.
QString libraryFile(const char *name)
{
    // Unlike the fixtures, these are the mini library's own description files. The library tests
    // read them both with and without the schema.
    return kvtest::dataPath(
        QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/vantry/ip/")
        + QString::fromUtf8(name));
}

// Fields are joined with '|' and nothing is escaped. An empty field shows as two adjacent bars, so
// the default header dumps as "ArchIP ||||0".
QString join(const QStringList &fields) { return fields.join(QLatin1Char('|')); }

// Prints a register as its name, mask and control. The control passes to fitlib as an int, so the
// dump shows key names such as FIRMWARE or ROUTE_ENABLE rather than numbers.
QString ipConnectivityDump(const KvIpRegister &r)
{
    return QStringLiteral("register ")
        + join({ r.name, r.mask, fitlib::registerControlToString(int(r.control)) });
}

// One line per record, sub-records indented by one space; connections sorted
// by wire, since their map keeps no order.
QString ipConnectivityDump(const KvIpConnectivity &ip)
{
    // Kinds are written in a fixed order: header, root registers, ports, wires, muxes, switches,
    // blocks, includes. Order holds only within a kind, so the expected texts regroup records that
    // the file interleaves.
    QStringList out;
    // The header holds type, display name, display path, jux name and the numeric jux version. A
    // jux_version that is absent or not a number prints 0, as in the case where the version text
    // is "v2".
    out << QStringLiteral("ArchIP ")
            + join({ ip.type, ip.displayName, ip.displayPath, ip.juxName,
                     QString::number(ip.juxVersion) });
    // Only root-level registers are listed here. A register placed after a Switch still prints
    // before every port and the switch, as the root-register case expects.
    for (const auto &r : ip.registers)
        out << ipConnectivityDump(r);
    // routable is a bool printed through QString::number, so it shows as 1 or 0. Direction and
    // signal type go through fitlib's text conversion.
    for (const auto &p : ip.ports)
        out << QStringLiteral("port ")
                + join({ p.name, p.displayName, p.width,
                         fitlib::directionToString(int(p.direction)),
                         fitlib::signalTypeToString(int(p.type)), QString::number(p.routable) });
    // A wire's width is kept as text, so "-1" or a template such as "`${aw}`" passes through
    // unchanged.
    for (const auto &w : ip.wires)
        out << QStringLiteral("wire ") + join({ w.name, w.width });
    // Each mux prints all its inputs, then all its outputs, each line indented one space. In the
    // mixed-order case, an Output written before an Input still comes out after it.
    for (const auto &m : ip.muxes) {
        out << QStringLiteral("mux ")
                + join({ m.name, m.count, m.capacity, fitlib::signalTypeToString(int(m.type)),
                         QString::number(m.bidirectional), QString::number(m.physical) });
        // The fourth input field is the value text, left empty when the attribute is absent, which
        // gives the trailing bar in " input in1|0|cnt_w|".
        for (const auto &i : m.inputs)
            out << QStringLiteral(" input ") + join({ i.name, i.count, i.wire, i.value });
        // Output fields run: name, count, wire, register, shift, mask, define, generateCode. A
        // bare output such as "out2" shows five empty fields before its generateCode.
        for (const auto &o : m.outputs)
            out << QStringLiteral(" output ")
                    + join({ o.name, o.count, o.wire, o.register_, o.shift, o.mask, o.define,
                             o.generateCode });
    }
    // The input and output wires and the signal type come first. Switch registers follow with a
    // one-space indent, through the same printer as root registers.
    for (const auto &s : ip.switches) {
        out << QStringLiteral("switch ")
                + join(
                    { s.name, s.inputWire, s.outputWire, fitlib::signalTypeToString(int(s.type)) });
        // The space is prepended to the register line, so these lines read " register ..." and
        // cannot be confused with root registers.
        for (const auto &r : s.registers)
            out << QLatin1Char(' ') + ipConnectivityDump(r);
    }
    // Block display name and path are printed as read, with no fallback to the type. The prescaler
    // block with only a type and count therefore dumps as "block prescaler|||1".
    for (const auto &b : ip.blocks) {
        out << QStringLiteral("block ") + join({ b.type, b.displayName, b.displayPath, b.count });
        for (const auto &t : b.terms)
            out << QStringLiteral(" term ")
                    + join({ t.name, t.displayName, t.wire,
                             fitlib::directionToString(int(t.direction)),
                             fitlib::signalTypeToString(int(t.type)) });
        // Dependent blocks are plain type texts, kept in file order.
        for (const auto &d : b.dependentBlocks)
            out << QStringLiteral(" dependent ") + d;
    }
    // Includes print ref name, numeric ref version, subBlock as 0 or 1, and count text. A refVer
    // that is not a number prints 0, as include "s" shows.
    for (const auto &i : ip.includes) {
        out << QStringLiteral("include ")
                + join(
                    { i.refName, QString::number(i.refVer), QString::number(i.subBlock), i.count });
        // Connections sit in a map keyed by wire, so the keys are sorted to give a stable text.
        // Each entry prints as "wire>first|second", for example "a>p2|true" for ref port p2 with
        // an empty valid attribute.
        QStringList wires = i.connections.keys();
        std::sort(wires.begin(), wires.end());
        for (const auto &w : wires)
            out << QStringLiteral(" connection %1>%2")
                       .arg(w,
                            join({ i.connections.value(w).first, i.connections.value(w).second }));
    }
    // The lines are joined by '\n' with no trailing newline, matching the expected constants
    // exactly.
    return out.join(QLatin1Char('\n'));
}

// tmr_v2.xml read by hand.
const char *const fullDump = "ArchIP tmr|Timer|Peripherals/Timers|tmr|2\n"
                             "port cnt|cnt|32|OUTPUT|DIGITAL|0\n"
                             "port clk|Clock in|1|INPUT|DIGITAL|1\n"
                             "port `${ain}`|`${ain}`|`${width}`|IN_OUT|ANALOG|0\n"
                             "wire cnt_w|32\n"
                             "wire `${aw}`|-1\n"
                             "mux clk_sel$idx|`${channels}`|2|DIGITAL|1|0\n"
                             " input in0|0|clk|0\n"
                             " input in1|0|cnt_w|\n"
                             " output out|0|mux_out|TMR_CTL$inst|4|0x30|TMR_CLK_SEL|true\n"
                             " output out2|0|mux_out2|||||false\n"
                             "mux amux|1|4|ANALOG|0|1\n"
                             " input a|0|`${aw}`|\n"
                             " output o|0|cnt_w|||||true\n"
                             "switch sw0|`${aw}`|cnt_w|ANALOG\n"
                             " register SW_CTL|0x1|FIRMWARE\n"
                             " register SW_HW$idx{2}|0x2|WOX\n"
                             "switch sw1|clk|cnt_w|DIGITAL\n"
                             "block counter|Counter $inst|Timer/Counter|`${channels}`\n"
                             " term clk|clk|clk|INPUT|DIGITAL\n"
                             " term ov|Overflow|cnt_w|OUTPUT|DIGITAL\n"
                             " dependent prescaler\n"
                             " dependent capture\n"
                             "block prescaler|||1\n"
                             "include sar|3|1|2\n"
                             " connection clk>clk|true\n"
                             " connection cnt_w>vin|`${channels > 1}`\n"
                             "include comp|1|0|1";

// Both modes must give the same dump. This shows the schema accepts tmr_v2.xml and that validation
// changes no field read.
TEST(IpConnectivity, LibraryFileReadsEveryFieldInFileOrder)
{
    for (bool validate : { false, true }) {
        const auto r = readIpConnectivity(libraryFile("tmr_v2.xml"), validate);
        // An ASSERT failure inside the loop returns from the whole test, so a failure in the
        // unvalidated pass hides the validated pass.
        ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
        EXPECT_EQ(ipConnectivityDump(*r.value()), QString::fromUtf8(fullDump)) << validate;
    }
}

// Only success is checked for these files, with the schema on; their contents are not compared.
TEST(IpConnectivity, OtherLibraryFilesPassTheSchema)
{
    for (const char *name : { "tmr_v1.xml", "nested/deeper/sar_v3.kvdata" }) {
        const auto r = readIpConnectivity(libraryFile(name), true);
        EXPECT_TRUE(r.hasValue()) << name << ": " << r.error().message().toStdString();
    }
}

// Packed, the file reads the same and fails validation; a cut stream fails
// to decompress; a missing file gives this reader's own text, the path only.
TEST(IpConnectivity, FileAroundTheXml)
{
    // QTemporaryDir deletes its directory when the test ends, so the packed, cut and missing paths
    // never outlive it.
    QTemporaryDir tmp;
    const QByteArray plain = kvtest::readAll(libraryFile("tmr_v2.xml"));
    // The same XML wrapped in the kvtest container must read unvalidated to the unchanged dump.
    // Validated, it must fail with code -1 and the schema failure prefix.
    const QString packed = kvtest::writeTempFile(tmp, "tmr.kvdata", kvtest::containerOf(plain));
    const auto fromPacked = readIpConnectivity(packed, false);
    ASSERT_TRUE(fromPacked.hasValue()) << fromPacked.error().message().toStdString();
    EXPECT_EQ(ipConnectivityDump(*fromPacked.value()), QString::fromUtf8(fullDump));
    const auto validated = readIpConnectivity(packed, true);
    ASSERT_FALSE(validated.hasValue());
    EXPECT_EQ(validated.error().code, -1);
    EXPECT_TRUE(
        validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
        << validated.error().message().toStdString();

    // Dropping the second half of the gzip stream leaves data that cannot be fully inflated. The
    // error is then the path plus ": File failed to decompress.", with no position.
    QByteArray stream = kvtest::gzipOf(plain);
    stream.chop(stream.size() / 2);
    const QString cut = kvtest::writeTempFile(tmp, "cut.kvdata", kvtest::containerOfStream(stream));
    const auto broken = readIpConnectivity(cut, false);
    ASSERT_FALSE(broken.hasValue());
    EXPECT_EQ(broken.error().code, -1);
    EXPECT_EQ(broken.error().message(), cut + QStringLiteral(": File failed to decompress."));

    // The file is never created. Both modes fail with code -1, but only the unvalidated text is
    // pinned, as "Could not open file: " followed by the path.
    const QString missing = tmp.filePath("missing.kvdata");
    for (bool validate : { false, true }) {
        const auto none = readIpConnectivity(missing, validate);
        ASSERT_FALSE(none.hasValue());
        EXPECT_EQ(none.error().code, -1);
        if (!validate) {
            EXPECT_EQ(none.error().message(), QStringLiteral("Could not open file: ") + missing);
        }
    }
}

// A fresh mux is physical but not bidirectional, the same values an unattributed Mux reads as in
// the boolean case. A fresh include has ref version 0 and is not a sub-block.
TEST(IpConnectivity, NewRecordsHoldTheirDefaults)
{
    const KvIpMux mux;
    EXPECT_FALSE(mux.bidirectional);
    EXPECT_TRUE(mux.physical);
    const KvIpInclude include;
    EXPECT_EQ(include.refVer, 0);
    EXPECT_FALSE(include.subBlock);
    const KvIpConnectivity ip;
    EXPECT_EQ(ipConnectivityDump(ip), QStringLiteral("ArchIP ||||0"));
}

// --- small documents read unvalidated ----------------------------------------------

struct IpConnectivityReadCase
{
    // Names the generated test instance, so each title must be unique and a valid gtest name.
    const char *title;
    // Raw XML written to ip.xml and read without the schema.
    QByteArray content;
    // The complete dump the content must produce, compared as one string.
    const char *expected;
};

class IpConnectivityRead : public ::testing::TestWithParam<IpConnectivityReadCase>
{
};

// Each case gets its own temporary directory. Because validate is false, a document may break the
// schema as long as the reader accepts it.
TEST_P(IpConnectivityRead, GivesTheDescription)
{
    QTemporaryDir tmp;
    const auto r =
        readIpConnectivity(kvtest::writeTempFile(tmp, "ip.xml", GetParam().content), false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(ipConnectivityDump(*r.value()), QString::fromUtf8(GetParam().expected));
}

// Wraps children in a root with type and jux name "t", display name "d", jux_version 1 and no
// display_path. Every header in these cases therefore reads "ArchIP t|d||t|1", whatever the
// version argument puts in xml_version.
QByteArray archIp(const QByteArray &children, const char *version = "1")
{
    return QByteArray("<ArchIP xml_version=\"") + version
        + "\" type=\"t\" display_name=\"d\" jux_name=\"t\" jux_version=\"1\">" + children
        + "</ArchIP>";
}

// Builds a self-closing Port fixed at width 1, ANALOG and INPUT. The extra attributes go in raw,
// so passing "" leaves display_name and routable absent.
QByteArray port(const char *name, const char *extra)
{
    return QByteArray("<Port name=\"") + name
        + "\" width=\"1\" type=\"ANALOG\" direction=\"INPUT\" " + extra + "/>";
}

// Builds a Mux named m with count 1, capacity 2 and type ANALOG. The attributes go in raw before
// '>', and the children between the tags.
QByteArray mux(const char *attributes, const QByteArray &children)
{
    return QByteArray("<Mux name=\"m\" count=\"1\" capacity=\"2\" type=\"ANALOG\" ") + attributes
        + ">" + children + "</Mux>";
}

// From these cases: display_name, absent or empty, falls back to the name for ports and terms but
// not blocks. "TRUE", "1" and "True" read as true, while "yes", "0" and "" read false. Only an
// absent boolean keeps its default, so physical="" gives 0. An empty count becomes "0", but an
// unparseable count text is kept. An empty valid becomes "true". Unknown elements are skipped with
// everything inside them, and so is anything after the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, IpConnectivityRead,
    ::testing::Values(
        IpConnectivityReadCase {
            "RootOnlyHasEmptyLists",
            "<ArchIP xml_version=\"1\" type=\"t\" display_name=\"d\" jux_name=\"n\" "
            "jux_version=\"4\"/>",
            "ArchIP t|d||n|4" },
        IpConnectivityReadCase { "VersionZeroAccepted", archIp("", "0"), "ArchIP t|d||t|1" },
        IpConnectivityReadCase { "VersionNegativeAccepted", archIp("", "-3"), "ArchIP t|d||t|1" },
        IpConnectivityReadCase { "MissingRootTextsEmptyJuxVersionTextZero",
                                 "<ArchIP xml_version=\"1\" jux_version=\"v2\"/>", "ArchIP ||||0" },
        IpConnectivityReadCase {
            "DisplayNamesDefaultToTheNameButNotForBlocks",
            archIp(port("a", "") + port("b", "display_name=\"\"")
                   + "<Block type=\"k\" count=\"1\"><Term name=\"t\" wire=\"w\" "
                     "type=\"DIGITAL\" direction=\"OUTPUT\" display_name=\"\"/></Block>"),
            "ArchIP t|d||t|1\nport a|a|1|INPUT|ANALOG|0\nport b|b|1|INPUT|ANALOG|0\n"
            "block k|||1\n term t|t|w|OUTPUT|DIGITAL" },
        IpConnectivityReadCase {
            "BooleanTexts",
            archIp(port("a", "routable=\"TRUE\"") + port("b", "routable=\"1\"")
                   + port("c", "routable=\"yes\"") + port("d", "routable=\"0\"")
                   + port("e", "routable=\"\"") + mux("", "<Input name=\"i\" wire=\"w\"/>")
                   + mux("physical=\"\" bidirectional=\"True\"", "")),
            "ArchIP t|d||t|1\nport a|a|1|INPUT|ANALOG|1\nport b|b|1|INPUT|ANALOG|1\n"
            "port c|c|1|INPUT|ANALOG|0\nport d|d|1|INPUT|ANALOG|0\n"
            "port e|e|1|INPUT|ANALOG|0\nmux m|1|2|ANALOG|0|1\n input i|0|w|\n"
            "mux m|1|2|ANALOG|1|0" },
        IpConnectivityReadCase { "CountsAndGenerateCodeDefaultsMixedOrder",
                                 archIp(mux("",
                                            "<Output name=\"o\" wire=\"w\" count=\"\"/>"
                                            "<Input name=\"i\" wire=\"v\" count=\"`${n}`\"/>"
                                            "<Output name=\"p\" wire=\"x\" count=\"$idx{1}\" "
                                            "generateCode=\"no\"/>")),
                                 "ArchIP t|d||t|1\nmux m|1|2|ANALOG|0|1\n input i|`${n}`|v|\n"
                                 " output o|0|w|||||true\n output p|$idx{1}|x|||||no" },
        IpConnectivityReadCase {
            "LaterConnectionOfAWireReplacesAndOtherChildrenSkipped",
            archIp("<Include refName=\"r\" count=\"1\">"
                   "<Connection wire=\"a\" ref_port=\"p1\" valid=\"false\"/>"
                   "<Note><Connection wire=\"z\" ref_port=\"q\"/></Note>"
                   "<Connection wire=\"a\" ref_port=\"p2\" valid=\"\">"
                   "<Connection wire=\"y\" ref_port=\"q\"/></Connection>"
                   "</Include><Include refName=\"s\" refVer=\"x\" subBlock=\"1\" "
                   "count=\"`${k}`\"/>"),
            "ArchIP t|d||t|1\ninclude r|0|0|1\n connection a>p2|true\n"
            "include s|0|1|`${k}`" },
        IpConnectivityReadCase {
            "DuplicatesKeptInFileOrder",
            archIp(port("a", "") + "<Wire name=\"w\" width=\"1\"/>"
                   + port("a", "display_name=\"again\"") + "<Wire name=\"w\" width=\"2\"/>"),
            "ArchIP t|d||t|1\nport a|a|1|INPUT|ANALOG|0\nport a|again|1|INPUT|ANALOG|0\n"
            "wire w|1\nwire w|2" },
        IpConnectivityReadCase {
            "RootRegistersApartFromSwitchRegisters",
            archIp("<Register control=\"ROUTE_ENABLE\" name=\"R\" mask=\"1\">text</Register>"
                   "<Switch name=\"s\" type=\"DIGITAL\" inputWire=\"a\" outputWire=\"b\">"
                   "<Register control=\"CLEAR\" name=\"S\" mask=\"2\"/>"
                   "<Port name=\"x\" type=\"bad\"/></Switch>"
                   "<Register control=\"HARDWARE\" name=\"T\" mask=\"3\"/>"),
            "ArchIP t|d||t|1\nregister R|1|ROUTE_ENABLE\nregister T|3|HARDWARE\n"
            "switch s|a|b|DIGITAL\n register S|2|CLEAR" },
        IpConnectivityReadCase {
            "UnknownElementsSkippedWithTheirContent",
            archIp("<Note><Port name=\"x\" type=\"bad\"/></Note>"
                   + mux("",
                         "<Extra><Input name=\"no\" wire=\"w\"/></Extra>"
                         "<Input name=\"i\" wire=\"w\"><Output name=\"no\"/></Input>")
                   + "<Block type=\"k\" display_name=\"K\" count=\"1\">"
                     "<DependentBlock type=\"d\"><Term direction=\"bad\"/></DependentBlock>"
                     "<Extra><Term direction=\"bad\"/></Extra>"
                     "<Term name=\"t\" wire=\"w\" type=\"ANALOG\" direction=\"IN_OUT\"/>"
                     "</Block>"),
            "ArchIP t|d||t|1\nmux m|1|2|ANALOG|0|1\n input i|0|w|\n"
            "block k|K||1\n term t|t|w|IN_OUT|ANALOG\n dependent d" },
        IpConnectivityReadCase { "NothingAfterTheRootIsRead",
                                 archIp("") + "<ArchIP><Port type=\"bad\"", "ArchIP t|d||t|1" }),
    [](const auto &info) { return std::string(info.param.title); });

// --- failures, one fixture each ------------------------------------------------------

struct IpConnectivityFailureCase
{
    // Fixture name under ipconnectivity. Its text up to the first dot also becomes the test name.
    const char *file;
    // The exact message expected, before any position is added.
    const char *text;
    int line = 0; // 0: the description's own error, without a position
    int column = 0;
};

class IpConnectivityFailure : public ::testing::TestWithParam<IpConnectivityFailureCase>
{
};

// The read is unvalidated, so each failure comes from the reader or the XML parser, and the code
// is -1 in every case. A non-zero line means the message is built by kvtest::positionedError from
// the path, line and column. Otherwise the bare text must match.
TEST_P(IpConnectivityFailure, FailsWholeWithTheExactText)
{
    const QString path = ipConnectivityFixture(GetParam().file);
    const auto r = readIpConnectivity(path, false);
    // The streamed dump is evaluated only when the assertion fails, which is exactly when r holds
    // a value. It shows what was read by mistake.
    ASSERT_FALSE(r.hasValue()) << ipConnectivityDump(*r.value()).toStdString();
    EXPECT_EQ(r.error().code, -1);
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(r.error().message(),
              GetParam().line
                  ? kvtest::positionedError(path, GetParam().line, GetParam().column, text)
                  : text);
}

// Positions: lines count from 1, the column is the characters consumed on
// the line where the XML reader stopped.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, IpConnectivityFailure,
    ::testing::Values(
        IpConnectivityFailureCase { "other_root.xml", "Unrecognized element archIP" },
        IpConnectivityFailureCase { "version_2.xml", "Unsupported version 2" },
        IpConnectivityFailureCase { "version_missing.xml", "Unsupported version " },
        IpConnectivityFailureCase { "version_text.xml", "Unsupported version 1.0" },
        IpConnectivityFailureCase { "port_type_case.xml", "Unrecognized signal type analog" },
        // Both wrong: a port names its signal type, a term its direction.
        IpConnectivityFailureCase { "port_type_and_direction.xml",
                                    "Unrecognized signal type MIXED" },
        IpConnectivityFailureCase { "term_direction_and_type.xml", "Unrecognized direction BOTH" },
        IpConnectivityFailureCase { "port_direction.xml", "Unrecognized direction INOUT" },
        IpConnectivityFailureCase { "term_type.xml", "Unrecognized signal type DIGITAl" },
        IpConnectivityFailureCase { "mux_type_missing.xml", "Unrecognized signal type " },
        IpConnectivityFailureCase { "switch_type.xml", "Unrecognized signal type HYBRID" },
        IpConnectivityFailureCase { "root_register_control_case.xml",
                                    "Unrecognized register control type route_enable" },
        IpConnectivityFailureCase { "switch_register_control_missing.xml",
                                    "Unrecognized register control type " },
        // The bad port ends the read before the broken XML below it is met.
        IpConnectivityFailureCase { "bad_port_then_broken.xml", "Unrecognized direction SIDEWAYS" },
        // The unclosed wire swallows the bad port, skipped unread; the
        // mismatch is met at the root's end tag.
        IpConnectivityFailureCase { "broken_then_bad_port.xml", "Opening and ending tag mismatch.",
                                    4, 9 },
        IpConnectivityFailureCase { "tag_mismatch.xml", "Opening and ending tag mismatch.", 4, 8 },
        IpConnectivityFailureCase { "truncated.xml", "Premature end of document.", 3, 20 },
        IpConnectivityFailureCase { "empty.xml", "Premature end of document.", 1, 0 },
        IpConnectivityFailureCase { "text.xml", "Start tag expected.", 1, 1 }),
    [](const auto &info) {
        // Takes the file name up to its first dot, for example "tag_mismatch" from
        // "tag_mismatch.xml". gtest needs unique names, so no two fixtures may share a stem.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// --- what the schema refuses ---------------------------------------------------------

// Each fixture breaks only the schema: a register control it lacks, a
// register under the root, wires before ports. The reader takes them all.
TEST(IpConnectivitySchema, RefusesWhatTheReaderTakes)
{
    // Each fixture must fail validation with code -1 and the schema prefix, then read without
    // error when unvalidated. This pins these three points as ones where the reader is looser than
    // the schema.
    for (const char *file : { "route_enable.xml", "root_register.xml", "wires_before_ports.xml" }) {
        const auto validated = readIpConnectivity(ipConnectivityFixture(file), true);
        ASSERT_FALSE(validated.hasValue()) << file;
        EXPECT_EQ(validated.error().code, -1);
        EXPECT_TRUE(
            validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
            << validated.error().message().toStdString();
        const auto plain = readIpConnectivity(ipConnectivityFixture(file), false);
        EXPECT_TRUE(plain.hasValue()) << file << ": " << plain.error().message().toStdString();
    }
}

} // namespace
