// The digital-interconnect layout file: records with every field and both map
// orders, the first-wins and last-wins rules, every failure with its position,
// containers, and what the schema refuses that the reader takes.
#include "config_toolkit/zuv_arch/KvWoxLayoutReader.h"

#include "common/KvDataReaderChecks.h"
#include "common/KvLocationText.h"
#include "common/KvTestUtil.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using orvo::config_toolkit::zuv_arch::KvHwWox;
using orvo::config_toolkit::zuv_arch::KvHwZafArray;

namespace {

QString woxLayoutFixture(const char *name)
{
    return kvtest::dataPath(QStringLiteral("zuv_arch/wox/") + QString::fromUtf8(name));
}

// The full file is the mini library's, where the die view names it.
QString woxLayoutDieFile()
{
    return kvtest::dataPath(
        QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/woxs.kvdata"));
}

std::string typeText(KvHwWox::ConnectionType type)
{
    std::ostringstream out;
    out << type;
    return out.str();
}

// The layout in its own map orders: "key#number{TYPE:bit=[b,i,s,w,c;...] ...}"
// per WOX, WOXes separated by spaces.
QString woxLayoutDump(const KvHwZafArray &woxLayout)
{
    QStringList woxs;
    for (const auto &entry : woxLayout.woxs) {
        QStringList terminals;
        for (const auto &terminal : entry.second.connections) {
            QStringList signalTexts;
            for (const auto &s : terminal.second)
                signalTexts << kvtest::locationText(s);
            terminals << QStringLiteral("%1:%2=[%3]")
                             .arg(QString::fromStdString(typeText(terminal.first.first)))
                             .arg(terminal.first.second)
                             .arg(signalTexts.join(QLatin1Char(';')));
        }
        woxs << QStringLiteral("%1#%2{%3}")
                    .arg(entry.first)
                    .arg(entry.second.number)
                    .arg(terminals.join(QLatin1Char(' ')));
    }
    return woxs.join(QLatin1Char(' '));
}

// The die's WOX file, read by hand: WOX 0 before WOX 1; within WOX 1 the terminals
// by type value (IN_P, OUT_P, OUT_T, PORT_OE) then bit, and the two signals
// on IN_P bit 3 in file order.
const char *const woxLayoutFileDump =
    "0#0{OUT_P:1=[scb,0,uart_rx,0,0]} "
    "1#1{IN_P:0=[scb,1,uart_tx,0,2] IN_P:3=[port,2,pin,5,-1;port,3,pin,1,-1] "
    "OUT_P:15=[tcpwm,10,tr_in,4,-1] OUT_T:2=[tcpwm,0,line,1,-1] PORT_OE:7=[port,2,pin,5,-1]}";

QString woxLayoutWriteTemp(const QTemporaryDir &tmp, const QByteArray &content)
{
    return kvtest::writeTempFile(tmp, QStringLiteral("woxs.kvdata"), content);
}

TEST(WoxLayout, FixtureReadsEveryFieldInMapOrder)
{
    for (bool validate : { false, true }) {
        const auto r = readWoxLayout(woxLayoutDieFile(), validate);
        ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
        EXPECT_EQ(woxLayoutDump(*r.value()), QString::fromUtf8(woxLayoutFileDump)) << validate;
    }
}

TEST(WoxLayout, FileAroundTheXmlAsEveryDataFile)
{
    kvtest::expectFileFrameOfReader(
        readWoxLayout, [](const KvHwZafArray &l) { return woxLayoutDump(l); },
        kvtest::readAll(woxLayoutDieFile()), QStringLiteral("woxs.kvdata"));
}

TEST(WoxLayout, ConnectionTypeKeysAndText)
{
    const QMetaEnum &e = KvHwWox::connectionTypeMetaEnum();
    EXPECT_STREQ(e.name(), "ConnectionType");
    ASSERT_EQ(e.keyCount(), 5);
    const char *const keys[] = { "IN_P", "OUT_P", "OUT_T", "PORT_OE", "PORT_IF" };
    for (int value = 0; value < 5; ++value) {
        EXPECT_STREQ(e.valueToKey(value), keys[value]);
        EXPECT_EQ(typeText(KvHwWox::ConnectionType(value)), keys[value]);
    }
    // 7 names no type but lies within the enumeration's range (three bits).
    EXPECT_EQ(typeText(KvHwWox::ConnectionType(7)), "7");
}

// --- edge cases read from small documents -------------------------------------------

struct WoxLayoutReadCase
{
    const char *title;
    QByteArray content;
    const char *expected;
};

class WoxLayoutRead : public ::testing::TestWithParam<WoxLayoutReadCase>
{
};

TEST_P(WoxLayoutRead, GivesTheLayout)
{
    QTemporaryDir tmp;
    const auto r = readWoxLayout(woxLayoutWriteTemp(tmp, GetParam().content), false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(woxLayoutDump(*r.value()), QString::fromUtf8(GetParam().expected));
}

// One "Connection" with the given type, bit and signal attributes.
QByteArray conn(const char *type, const char *bit, const char *block, const char *wire = "0")
{
    return QByteArray("<Connection type=\"") + type + "\" bit=\"" + bit + "\" block=\"" + block
        + "\" inst=\"0\" signal=\"s\" wire=\"" + wire + "\"/>";
}

// A layout of the given WOX elements.
QByteArray woxLayout(const QByteArray &woxs, const char *root = "<WOXLayout xml_version=\"1\">")
{
    return root + woxs + "</WOXLayout>";
}

QByteArray wox(const char *number, const QByteArray &content)
{
    return QByteArray("<WOX number=\"") + number + "\">" + content + "</WOX>";
}

QByteArray connections(const QByteArray &content)
{
    return "<Connections>" + content + "</Connections>";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WoxLayoutRead,
    ::testing::Values(
        WoxLayoutReadCase { "FirstWoxOfANumberWins",
                            woxLayout(wox("4", connections(conn("IN_P", "1", "a")))
                                      + wox("4", connections(conn("OUT_P", "2", "b")))),
                            "4#4{IN_P:1=[a,0,s,0,-1]}" },
        WoxLayoutReadCase { "LastConnectionsOfAWoxCounts",
                            woxLayout(wox("0",
                                          connections(conn("IN_P", "1", "a"))
                                              + connections(conn("OUT_T", "2", "b", "3")))),
                            "0#0{OUT_T:2=[b,0,s,3,-1]}" },
        WoxLayoutReadCase { "PortIfLoadsUnvalidated",
                            woxLayout(wox("2", connections(conn("PORT_IF", "6", "port", "6")))),
                            "2#2{PORT_IF:6=[port,0,s,6,-1]}" },
        WoxLayoutReadCase { "NumbersThatAreNoNumbersReadAsZero",
                            woxLayout(wox("two",
                                          connections(conn("IN_P", "0x3", "a")
                                                      + "<Connection type=\"OUT_P\" block=\"b\" "
                                                        "inst=\"1\" signal=\"s\" wire=\"0\"/>"))),
                            "0#0{IN_P:0=[a,0,s,0,-1] OUT_P:0=[b,1,s,0,-1]}" },
        // Without the schema nothing stops a negative wire; it is stored.
        WoxLayoutReadCase { "NegativeWireStored",
                            woxLayout(wox("0", connections(conn("IN_P", "0", "a", "-1")))),
                            "0#0{IN_P:0=[a,0,s,-1,-1]}" },
        WoxLayoutReadCase { "EmptyRootIsAnEmptyLayout", "<WOXLayout xml_version=\"1\"/>", "" },
        WoxLayoutReadCase { "WoxWithoutConnections", woxLayout("<WOX number=\"3\"/>"), "3#3{}" },
        WoxLayoutReadCase {
            "UnknownElementsSkippedWithTheirContent",
            woxLayout("<Note><WOX number=\"9\"/></Note>"
                      + wox("1",
                            "<Extra>" + connections(conn("IN_P", "5", "x")) + "</Extra>"
                                + connections("<Remark>" + conn("IN_P", "6", "y")
                                              + "</Remark>"
                                                "<Connection type=\"OUT_P\" bit=\"1\" "
                                                "block=\"z\" inst=\"0\" signal=\"s\" "
                                                "wire=\"0\"><Connection type=\"bad\"/>"
                                                "</Connection>"))),
            "1#1{OUT_P:1=[z,0,s,0,-1]}" },
        WoxLayoutReadCase { "VersionZeroPasses",
                            woxLayout("<WOX number=\"0\"/>", "<WOXLayout xml_version=\"0\">"),
                            "0#0{}" },
        WoxLayoutReadCase { "NegativeVersionPasses",
                            woxLayout("<WOX number=\"1\"/>", "<WOXLayout xml_version=\"-3\">"),
                            "1#1{}" },
        WoxLayoutReadCase { "NothingAfterTheRootIsRead",
                            woxLayout("<WOX number=\"0\"/>")
                                + woxLayout("<WOX number=\"1\"/>", "<WOXLayout xml_version=\"9\">"),
                            "0#0{}" },
        WoxLayoutReadCase {
            "PrefixesAndNamespacesNotLookedAt",
            "<w:WOXLayout xmlns:w=\"urn:x\" xml_version=\"1\"><w:WOX number=\"0\">"
            "<w:Connections><w:Connection type=\"IN_P\" bit=\"1\" block=\"a\" inst=\"0\" "
            "signal=\"s\" wire=\"0\"/></w:Connections></w:WOX></w:WOXLayout>",
            "0#0{IN_P:1=[a,0,s,0,-1]}" }),
    [](const auto &info) { return std::string(info.param.title); });

// --- failures, one fixture each; positions counted by hand ---------------------------

using FailureCase = kvtest::ReaderFailureCase;

class WoxLayoutFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(WoxLayoutFailure, FailsWholeAtThePositionOfTheFault)
{
    const QString path = woxLayoutFixture(GetParam().file);
    kvtest::expectReadFailure(
        readWoxLayout(path, false), [](const auto &r) { return woxLayoutDump(r); }, path,
        GetParam());
}

// Lines count from 1, columns are the characters consumed on the line: a
// fault raised on an element stops at the end of its start tag.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, WoxLayoutFailure,
    ::testing::Values(
        FailureCase { "bad_type_case.xml", 4, 75, "Unrecognized connection_type in_p" },
        FailureCase { "missing_type.xml", 4, 63, "Unrecognized connection_type " },
        FailureCase { "route_enable.xml", 5, 85, "Unrecognized connection_type ROUTE_ENABLE" },
        FailureCase { "missing_block.xml", 5, 63, "Expected signal attributes" },
        FailureCase { "bad_inst_second_wox.xml", 9, 76, "Expected signal attributes" },
        // Both the type and the signal are wrong: the signal attributes are
        // read after the type, so theirs is the message raised last.
        FailureCase { "type_and_signal_bad.xml", 4, 63, "Expected signal attributes" },
        FailureCase { "other_root.xml", 1, 27, "Unrecognized element woxLayout" },
        FailureCase { "version_2.xml", 1, 27, "Unsupported version 2" },
        FailureCase { "version_missing.xml", 1, 11, "Unsupported version " },
        FailureCase { "version_text.xml", 1, 29, "Unsupported version one" },
        FailureCase { "tag_mismatch.xml", 4, 6, "Opening and ending tag mismatch." },
        FailureCase { "truncated.xml", 3, 0, "Premature end of document." },
        FailureCase { "empty.xml", 1, 0, "Premature end of document." }),
    [](const auto &info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// --- what the schema refuses --------------------------------------------------------

// Each fixture is the valid layout but for one thing the schema forbids; the
// reader, unvalidated, takes all but ROUTE_ENABLE (no connection type).
TEST(WoxLayoutSchema, RefusesWhatTheReaderMayTake)
{
    struct Case
    {
        const char *file;
        bool loadsUnvalidated;
    };
    for (const Case &c : { Case { "port_if.xml", true }, Case { "negative_wire.xml", true },
                           Case { "route_enable.xml", false } }) {
        const auto validated = readWoxLayout(woxLayoutFixture(c.file), true);
        ASSERT_FALSE(validated.hasValue()) << c.file;
        EXPECT_EQ(validated.error().code, -1);
        EXPECT_TRUE(
            validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
            << validated.error().message().toStdString();
        EXPECT_EQ(readWoxLayout(woxLayoutFixture(c.file), false).hasValue(), c.loadsUnvalidated)
            << c.file;
    }
}

} // namespace
