// The analog-mux bus file: the fixture read field by field with both map
// orders, the last-wins and skip rules, every failure with its position,
// containers, and what the schema refuses that the reader takes.
#include "config_toolkit/zuv_arch/KvAmuxBusReader.h"

#include "common/KvDataReaderChecks.h"
#include "common/KvLocationText.h"
#include "common/KvTestUtil.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using orvo::config_toolkit::zuv_arch::KvHwAmuxBus;
using orvo::config_toolkit::zuv_arch::KvHwAmuxSegment;
using orvo::config_toolkit::zuv_arch::KvHwAmuxSwitch;

namespace {

// Resolves a failure or schema fixture inside the `zuv_arch/amux` folder of the test data.
QString amuxBusFixture(const char *name)
{
    return kvtest::dataPath(QStringLiteral("zuv_arch/amux/") + QString::fromUtf8(name));
}

// The full file is the mini library's, where the die view names it.
QString amuxBusDieFile()
{
    // The die's bus file is the one every reader test compares against, with and without
    // validation.
    return kvtest::dataPath(
        QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/amuxbus.kvdata"));
}

// Every document is written as `amux.kvdata` in the given temporary folder, so one document fits
// per folder.
QString amuxBusWriteTemp(const QTemporaryDir &tmp, const QByteArray &content)
{
    return kvtest::writeTempFile(tmp, QStringLiteral("amux.kvdata"), content);
}

// A segment as "name/bus/define{pads}{connections}", maps in their own
// order: "number=name" and "name=block,inst,signal,wire,connectionIndex".
QString amuxBusDump(const KvHwAmuxSegment &segment)
{
    QStringList pads;
    for (const auto &pad : segment.pads)
        pads << QStringLiteral("%1=%2").arg(pad.first).arg(pad.second);
    QStringList connections;
    for (const auto &c : segment.connections) {
        // `locationText` writes block, instance, signal, wire and connection index separated by
        // commas.
        connections << QStringLiteral("%1=%2").arg(c.first, kvtest::locationText(c.second));
    }
    // A bus of 0, meaning no character was kept, prints as the literal text `\0`, so it stays
    // distinct from a real character.
    return QStringLiteral("%1/%2/%3{%4}{%5}")
        .arg(segment.name)
        .arg(segment.bus ? QString(QLatin1Char(segment.bus)) : QStringLiteral("\\0"))
        .arg(segment.define, pads.join(QLatin1Char(' ')), connections.join(QLatin1Char(' ')));
}

// Fields are joined by bars in a fixed order, so empty text fields show as adjacent bars; a switch
// with no attributes dumps as `0|||||||||`.
QString amuxBusDump(const KvHwAmuxSwitch &s)
{
    return QStringList { QString::number(s.number),
                         s.registerName,
                         s.leftA,
                         s.leftAMask,
                         s.leftB,
                         s.leftBMask,
                         s.rightA,
                         s.rightAMask,
                         s.rightB,
                         s.rightBMask }
        .join(QLatin1Char('|'));
}

// Segments come first, then bracketed switches, all separated by spaces; a bus with nothing in it
// dumps as the empty string.
QString amuxBusDump(const KvHwAmuxBus &bus)
{
    QStringList parts;
    for (const auto &segment : bus.segments)
        parts << amuxBusDump(segment);
    for (const auto &s : bus.switches)
        parts << QStringLiteral("[%1]").arg(amuxBusDump(s));
    return parts.join(QLatin1Char(' '));
}

// The die's bus file read by hand: segments and switches in file order, pads by number,
// connections by name (code units), the masks exactly as written (the
// entity resolved).
const QStringList busDump = {
    "amux_a_left/a/AMUX_A_LEFT{2=P0.2 12=P1.4}"
    "{ctb_oa0=ctb,0,oa0_out,1,2 sar_vplus=sar,0,vplus,0,-1}",
    "amux_a_right/a/AMUX_A_RIGHT{}{}",
    "amux_b_left/b/AMUX_B_LEFT{1=P0.1 3=P2.0}{a=sense,1,shield,0,-1 x=sense,1,sense,3,-1}",
    "amux_b_right/b/AMUX_B_RIGHT{2=P3.1}{}",
    "[1|AMUX_SPLIT_CTL1|amux_a_left|0x01|amux_b_left|0x10|amux_a_right|0x02|amux_b_right|0x20]",
    "[0|AMUX_SPLIT_CTL0|amux_a_right|1u << 2|amux_b_right||amux_a_left|0X4|amux_b_left|0x40]",
};

// Both validation settings must give the identical dump. The masks include shift expressions, an
// upper-case hex prefix and an empty value, so they are kept as text.
TEST(AmuxBus, FixtureReadsEveryFieldInOrder)
{
    for (bool validate : { false, true }) {
        const auto r = readAmuxBus(amuxBusDieFile(), validate);
        ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
        EXPECT_EQ(amuxBusDump(*r.value()), busDump.join(QLatin1Char(' '))) << validate;
    }
}

// The shared check receives the reader, the dump, the die file's raw bytes and the name the copies
// are written under.
TEST(AmuxBus, FileAroundTheXmlAsEveryDataFile)
{
    kvtest::expectFileFrameOfReader(
        readAmuxBus, [](const KvHwAmuxBus &b) { return amuxBusDump(b); },
        kvtest::readAll(amuxBusDieFile()), QStringLiteral("amux.kvdata"));
}

TEST(AmuxBus, MagicAloneIsAnEmptyDocument)
{
    QTemporaryDir tmp;
    const QString path = amuxBusWriteTemp(tmp, dataFileMagic());
    const auto r = readAmuxBus(path, false);
    ASSERT_FALSE(r.hasValue());
    EXPECT_EQ(r.error().message(), QStringLiteral("%1(1,0): Premature end of document.").arg(path));
}

// --- edge cases read from small documents -------------------------------------------

struct AmuxBusReadCase
{
    // Also used as the generated test name.
    const char *title;
    // Written to a temporary file and read with validation off.
    QByteArray content;
    // The dump the read must produce, in UTF-8.
    const char *expected;
};

class AmuxBusRead : public ::testing::TestWithParam<AmuxBusReadCase>
{
};

// Every case here reads unvalidated, so it shows what the reader alone takes.
TEST_P(AmuxBusRead, GivesTheBus)
{
    QTemporaryDir tmp;
    const auto r = readAmuxBus(amuxBusWriteTemp(tmp, GetParam().content), false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(amuxBusDump(*r.value()), QString::fromUtf8(GetParam().expected));
}

// A switch with every attribute set, whose number and register suffix are both `n`; it dumps as
// `[n|rn|la|1|lb|2|ra|3|rb|4]`.
#define SWITCH(n)                                                                                  \
    "<Switch number=\"" n "\" register=\"r" n "\" leftA=\"la\" leftAMask=\"1\" leftB=\"lb\" "      \
    "leftBMask=\"2\" rightA=\"ra\" rightAMask=\"3\" rightB=\"rb\" rightBMask=\"4\"/>"

// A later `Segments` or `Switches` list replaces the earlier one whole, while duplicate switch
// numbers within one list are both kept. Pads sort by number and connections by name whatever the
// file order. Non-numbers, including "0x2", read as 0, and an empty connection index as -1.
// Unknown elements are skipped with everything inside them, even a `Pad` nested in a `Pad`.
// Reading stops at the first root's end, and prefixes are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmuxBusRead,
    ::testing::Values(
        AmuxBusReadCase {
            "OnlySwitches",
            "<AmuxBus xml_version=\"1\"><Switches>" SWITCH("2") "</Switches></AmuxBus>",
            "[2|r2|la|1|lb|2|ra|3|rb|4]" },
        AmuxBusReadCase {
            "LaterListsReplaceEarlierOnes",
            "<AmuxBus xml_version=\"1\">"
            "<Segments><Segment name=\"s0\" bus=\"a\" define=\"D0\"/></Segments>"
            "<Switches>" SWITCH(
                "0") "</Switches>"
                     "<Segments><Segment name=\"s1\" bus=\"b\" define=\"D1\"/></Segments>"
                     "<Switches>" SWITCH("5") SWITCH("5") "</Switches>"
                                                          "</AmuxBus>",
            "s1/b/D1{}{} [5|r5|la|1|lb|2|ra|3|rb|4] [5|r5|la|1|lb|2|ra|3|rb|4]" },
        AmuxBusReadCase {
            "PadsAndConnectionsInAnyOrder",
            "<AmuxBus xml_version=\"1\"><Segments><Segment name=\"s\" bus=\"b\" define=\"D\">"
            "<Connection name=\"x\" block=\"k\" inst=\"0\" signal=\"s\" wire=\"0\"/>"
            "<Pad number=\"3\" name=\"P3\"/>"
            "<Connection name=\"a\" block=\"k\" inst=\"1\" signal=\"s\" wire=\"2\"/>"
            "<Pad number=\"1\" name=\"P1\"/>"
            "</Segment></Segments></AmuxBus>",
            "s/b/D{1=P1 3=P3}{a=k,1,s,2,-1 x=k,0,s,0,-1}" },
        // No uniqueness across segments: names, pads and connections repeat.
        AmuxBusReadCase {
            "SegmentsMayShareNamesAndPads",
            "<AmuxBus xml_version=\"1\"><Segments>"
            "<Segment name=\"s\" bus=\"a\" define=\"D\"><Pad number=\"4\" name=\"P\"/>"
            "<Connection name=\"c\" block=\"k\" inst=\"0\" signal=\"s\" wire=\"0\"/></Segment>"
            "<Segment name=\"s\" bus=\"a\" define=\"D\"><Pad number=\"4\" name=\"P\"/>"
            "<Connection name=\"c\" block=\"k\" inst=\"0\" signal=\"s\" wire=\"0\"/></Segment>"
            "</Segments></AmuxBus>",
            "s/a/D{4=P}{c=k,0,s,0,-1} s/a/D{4=P}{c=k,0,s,0,-1}" },
        // The schema wants one lower-case letter; unvalidated any single
        // character is a bus.
        AmuxBusReadCase {
            "AnySingleCharacterIsABus",
            "<AmuxBus xml_version=\"1\"><Segments>"
            "<Segment name=\"u\" bus=\"A\" define=\"\"/><Segment name=\"d\" bus=\"7\"/>"
            "<Segment name=\"l\" bus=\"&#xe9;\" define=\"E\"/>"
            // Beyond Latin-1 there is no code to keep: the bus is 0.
            "<Segment name=\"e\" bus=\"&#x20ac;\"/>"
            "</Segments></AmuxBus>",
            "u/A/{}{} d/7/{}{} l/\xc3\xa9/E{}{} e/\\0/{}{}" },
        AmuxBusReadCase {
            "NumbersThatAreNoNumbersReadAsZero",
            "<AmuxBus xml_version=\"1\"><Segments><Segment name=\"s\" bus=\"a\" define=\"D\">"
            "<Pad number=\"x\" name=\"P\"/></Segment></Segments>"
            "<Switches><Switch number=\"0x2\"/><Switch/></Switches></AmuxBus>",
            "s/a/D{0=P}{} [0|||||||||] [0|||||||||]" },
        AmuxBusReadCase {
            "NegativeWireStored",
            "<AmuxBus xml_version=\"1\"><Segments><Segment name=\"s\" bus=\"a\" define=\"D\">"
            "<Connection name=\"c\" block=\"k\" inst=\"0\" signal=\"s\" wire=\"-1\" "
            "connectionIndex=\"\"/></Segment></Segments></AmuxBus>",
            "s/a/D{}{c=k,0,s,-1,-1}" },
        AmuxBusReadCase { "UnknownElementsSkippedWithTheirContent",
                          "<AmuxBus xml_version=\"1\">"
                          "<Note><Segments><Segment name=\"n\" bus=\"a\"/></Segments></Note>"
                          "<Segments><Extra><Segment name=\"e\" bus=\"xx\"/></Extra>"
                          "<Segment name=\"s\" bus=\"a\" define=\"D\">"
                          "<Wrap><Pad number=\"9\" name=\"P9\"/></Wrap>"
                          "<Pad number=\"1\" name=\"P1\"><Pad number=\"1\" name=\"again\"/></Pad>"
                          "<Connection name=\"c\" block=\"k\" inst=\"0\" signal=\"s\" wire=\"0\">"
                          "<Connection name=\"c\"/></Connection>"
                          "</Segment></Segments>"
                          "<Switches><Other/>" SWITCH("3") "</Switches></AmuxBus>",
                          "s/a/D{1=P1}{c=k,0,s,0,-1} [3|r3|la|1|lb|2|ra|3|rb|4]" },
        AmuxBusReadCase { "EmptyRootIsAnEmptyBus", "<AmuxBus xml_version=\"0\"/>", "" },
        AmuxBusReadCase { "NegativeVersionPasses",
                          "<AmuxBus xml_version=\"-1\"><Segments><Segment name=\"s\" bus=\"a\"/>"
                          "</Segments></AmuxBus>",
                          "s/a/{}{}" },
        AmuxBusReadCase { "NothingAfterTheRootIsRead",
                          "<AmuxBus xml_version=\"1\"/><AmuxBus xml_version=\"9\"><Segments>"
                          "<Segment name=\"s\" bus=\"toolong\"/></Segments></AmuxBus>",
                          "" },
        AmuxBusReadCase {
            "PrefixesAndNamespacesNotLookedAt",
            "<m:AmuxBus xmlns:m=\"urn:x\" xml_version=\"1\"><m:Segments>"
            "<m:Segment name=\"s\" bus=\"b\" define=\"D\"><m:Pad number=\"2\" name=\"P\"/>"
            "</m:Segment></m:Segments></m:AmuxBus>",
            "s/b/D{2=P}{}" }),
    [](const auto &info) { return std::string(info.param.title); });

#undef SWITCH

// --- failures, one fixture each; positions counted by hand ---------------------------

using FailureCase = kvtest::ReaderFailureCase;

// Each case names a fixture under the `amux` folder, the expected line and column, and the
// message.
class AmuxBusFailure : public ::testing::TestWithParam<FailureCase>
{
};

// The read is unvalidated, so the reader's own checks produce each failure, not the schema.
TEST_P(AmuxBusFailure, FailsWholeAtThePositionOfTheFault)
{
    const QString path = amuxBusFixture(GetParam().file);
    kvtest::expectReadFailure(
        readAmuxBus(path, false), [](const auto &r) { return amuxBusDump(r); }, path, GetParam());
}

// Lines count from 1; the column is the characters consumed on the line: a
// fault raised on an element stops at the end of its start tag.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, AmuxBusFailure,
    ::testing::Values(
        FailureCase { "bus_two_letters.xml", 3, 38, "Invalid bus ID ab" },
        FailureCase { "bus_missing.xml", 4, 31, "Invalid bus ID " },
        // "03" is pad 3 again.
        FailureCase { "duplicate_pad.xml", 6, 30, "Duplicate AMUX segment pad 3" },
        FailureCase { "duplicate_connection.xml", 5, 69, "Duplicate AMUX connection x" },
        FailureCase { "connection_no_wire.xml", 4, 58, "Expected signal attributes" },
        FailureCase { "bad_connection_index.xml", 4, 91, "Expected signal attributes" },
        // No block and a repeated name: the name is checked after the signal
        // attributes, so its message is the one raised last.
        FailureCase { "connection_bad_and_duplicate.xml", 5, 55, "Duplicate AMUX connection c" },
        FailureCase { "other_root.xml", 1, 25, "Unrecognized element amuxBus" },
        FailureCase { "version_2.xml", 1, 25, "Unsupported version 2" },
        FailureCase { "version_missing.xml", 1, 9, "Unsupported version " },
        FailureCase { "tag_mismatch.xml", 4, 11, "Opening and ending tag mismatch." },
        FailureCase { "truncated.xml", 4, 0, "Premature end of document." },
        FailureCase { "empty.xml", 1, 0, "Premature end of document." }),
    [](const auto &info) {
        // The test name is the fixture name up to its first dot, so "bus_two_letters.xml" becomes
        // "bus_two_letters".
        std::string name = info.param.file;
        // A name without a dot would be used whole, since `find` then returns `npos`.
        return name.substr(0, name.find('.'));
    });

// --- what the schema refuses --------------------------------------------------------

// Each fixture is the die's bus file but for one thing the schema forbids; unvalidated,
// the reader takes every one of them.
TEST(AmuxBusSchema, RefusesWhatTheReaderTakes)
{
    // Each fixture must fail validated with code -1 and the validator's header, yet read without
    // error unvalidated.
    for (const char *file :
         { "bus_upper_case.xml", "negative_wire.xml", "pad_after_connection.xml" }) {
        const auto validated = readAmuxBus(amuxBusFixture(file), true);
        ASSERT_FALSE(validated.hasValue()) << file;
        EXPECT_EQ(validated.error().code, -1);
        EXPECT_TRUE(
            validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
            << validated.error().message().toStdString();
        EXPECT_TRUE(readAmuxBus(amuxBusFixture(file), false).hasValue()) << file;
    }
}

} // namespace
