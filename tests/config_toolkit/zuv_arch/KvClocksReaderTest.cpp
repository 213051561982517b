// The clock layout file: roots keyed and ordered by signal then wire with
// their connections, divider types in file order, outputs by number; the
// last-wins sections, every failure with its position, containers, and what
// the schema refuses that the reader takes.
#include "config_toolkit/zuv_arch/KvClocksReader.h"

#include "common/KvDataReaderChecks.h"
#include "common/KvLocationText.h"
#include "common/KvTestUtil.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using namespace orvo::config_toolkit::zuv_arch;

namespace {

// Resolves a failure or schema fixture inside the `zuv_arch/clocks` folder of the test data.
QString clocksFixture(const char *name)
{
    return kvtest::dataPath(QStringLiteral("zuv_arch/clocks/") + QString::fromUtf8(name));
}

// Built once when the test program starts, and shared by the fixture and frame tests.
const QString die1Clocks = kvtest::dataPath(
    QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/clocks.kvdata"));

// "block,inst,signal,wire,connectionIndex"
QString clocksDump(const KvHwLocationName &s) { return kvtest::locationText(s); }

// One line per root ("key <- connections"), per divider type
// ("divider int/fract/count") and per output ("output n = signal"), each
// kind in the record's own order.
QString clocksDump(const KvHwClocks &clocks)
{
    // A root's key is dumped through `locationText`, and its connections are joined by "; ". A
    // root without connections leaves a trailing arrow, as in `vekt,0,b,0,-1 <- `.
    QStringList lines;
    for (const auto &root : clocks.roots) {
        QStringList connections;
        for (const auto &c : root.second)
            connections << clocksDump(c);
        // Every root key dumps with block `vekt` and instance 0, though the documents give only a
        // signal and a wire.
        lines << clocksDump(root.first) + QStringLiteral(" <- ")
                + connections.join(QLatin1String("; "));
    }
    for (const auto &t : clocks.peri.dividers)
        lines << QStringLiteral("divider %1/%2/%3").arg(t.intSize).arg(t.fractSize).arg(t.count);
    // Outputs are pairs of number and location, dumped in the map's own order.
    for (const auto &o : clocks.peri.outputs)
        lines << QStringLiteral("output %1 = ").arg(o.first) + clocksDump(o.second);
    // The parts are joined by newlines, so an empty layout dumps as the empty string.
    return lines.join(QLatin1Char('\n'));
}

// die1's clocks.kvdata, read by hand: the roots listed clk_lf[0], clk_hf[1],
// clk_hf[0] iterate by signal and then wire; outputs listed 2, 0, 1 iterate
// by number.
const char *const die1ClocksDump =
    "vekt,0,clk_hf,0,-1 <- cpuss,0,clk_fast,0,-1; peri,1,clk_hf,3,0\n"
    "vekt,0,clk_hf,1,-1 <- sense,0,clk_hf,0,2\n"
    "vekt,0,clk_lf,0,-1 <- wdt,0,clk,0,-1\n"
    "divider 8/0/4\n"
    "divider 16/5/2\n"
    "output 0 = uart,0,clock,0,-1\n"
    "output 1 = sense,0,clock,0,-1\n"
    "output 2 = tcpwm,0,clock_counter_en,1,1";

// Both validation settings must give the identical dump, roots sorted as in the comment above.
TEST(Clocks, FixtureReadsEveryFieldInKeyOrder)
{
    for (bool validate : { false, true }) {
        const auto r = readClocks(die1Clocks, validate);
        ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
        EXPECT_EQ(clocksDump(*r.value()), QString::fromUtf8(die1ClocksDump)) << validate;
    }
}

// The same shared container check as for every data file, under the name `clocks.kvdata`.
TEST(Clocks, FileAroundTheXmlAsEveryDataFile)
{
    kvtest::expectFileFrameOfReader(
        readClocks, [](const KvHwClocks &c) { return clocksDump(c); }, kvtest::readAll(die1Clocks),
        QStringLiteral("clocks.kvdata"));
}

// A default record has no roots, dividers or outputs, and a default divider type is all zeros.
TEST(Clocks, NewRecordsAreEmpty)
{
    const KvHwClocks clocks;
    EXPECT_TRUE(clocks.roots.empty());
    EXPECT_TRUE(clocks.peri.dividers.empty());
    EXPECT_TRUE(clocks.peri.outputs.empty());
    const KvHwClockDividerType type;
    EXPECT_EQ(type.intSize, 0);
    EXPECT_EQ(type.fractSize, 0);
    EXPECT_EQ(type.count, 0);
}

// --- edge cases read from small documents -------------------------------------------

struct ClocksReadCase
{
    // Also used as the generated test name.
    const char *title;
    QByteArray content;
    // The dump the read must produce; lines are joined by newlines.
    const char *expected;
};

class ClocksRead : public ::testing::TestWithParam<ClocksReadCase>
{
};

// Read unvalidated from `clocks.kvdata` in a temporary folder, so only the reader's own rules
// apply.
TEST_P(ClocksRead, GivesTheLayout)
{
    QTemporaryDir tmp;
    const auto r = readClocks(
        kvtest::writeTempFile(tmp, QStringLiteral("clocks.kvdata"), GetParam().content), false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(clocksDump(*r.value()), QString::fromUtf8(GetParam().expected));
}

// A connection with instance 0 and signal `s`. It has no connection index, so it dumps with -1
// last.
QByteArray connection(const char *block, const char *wire = "0")
{
    return QByteArray("<Connection block=\"") + block + "\" inst=\"0\" signal=\"s\" wire=\"" + wire
        + "\"/>";
}

// The content is inserted raw, so callers may nest foreign elements inside a root.
QByteArray root(const char *signal, const char *wire, const QByteArray &content)
{
    return QByteArray("<Root signal=\"") + signal + "\" wire=\"" + wire + "\">" + content
        + "</Root>";
}

// A `Connection` carrying a `number` attribute, the form used in `Outputs`.
QByteArray clocksOutput(const char *number, const char *block)
{
    return QByteArray("<Connection number=\"") + number + "\" block=\"" + block
        + "\" inst=\"0\" signal=\"s\" wire=\"0\"/>";
}

// The sizes and count are passed as text, so cases can give values that are not numbers.
QByteArray divider(const char *intSize, const char *fractSize, const char *count)
{
    return QByteArray("<Type int_size=\"") + intSize + "\" fract_size=\"" + fractSize
        + "\" count=\"" + count + "\"/>";
}

// Wraps content in a version-1 root; the empty-layout case writes its own version-0 root.
QByteArray clocksLayout(const QByteArray &content)
{
    return "<ClockLayout xml_version=\"1\">" + content + "</ClockLayout>";
}

// Roots sort by signal and then by wire as a number, so 9 comes before 10. A missing or
// non-numeric wire is 0. Equal divider types are both kept, outputs sort by number and bad numbers
// read as 0. A later `Peri`, or a later section inside one `Peri`, replaces the earlier one whole,
// and a later `Roots` replaces the earlier roots. Negative values are kept, and an empty
// connection index reads as -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClocksRead,
    ::testing::Values(
        ClocksReadCase { "RootsBySignalThenWire",
                         clocksLayout("<Roots>" + root("b", "0", connection("x"))
                                      + root("a", "10", connection("y"))
                                      + root("a", "9", connection("z"))
                                      + root("a", "0", connection("w")) + "</Roots>"),
                         "vekt,0,a,0,-1 <- w,0,s,0,-1\n"
                         "vekt,0,a,9,-1 <- z,0,s,0,-1\n"
                         "vekt,0,a,10,-1 <- y,0,s,0,-1\n"
                         "vekt,0,b,0,-1 <- x,0,s,0,-1" },
        ClocksReadCase { "RootWithoutWireIsWireZero",
                         clocksLayout("<Roots><Root signal=\"a\">" + connection("x")
                                      + "</Root><Root signal=\"b\" wire=\"x1\"/></Roots>"),
                         "vekt,0,a,0,-1 <- x,0,s,0,-1\n"
                         "vekt,0,b,0,-1 <- " },
        ClocksReadCase {
            "OnlyConnectionsOfARootAreStored",
            clocksLayout("<Roots>"
                         + root("a", "0",
                                "<Signal block=\"q\"/>" + connection("x") + "<Note>"
                                    + connection("hidden") + "</Note>" + connection("y", "1"))
                         + "</Roots>"),
            "vekt,0,a,0,-1 <- x,0,s,0,-1; y,0,s,1,-1" },
        ClocksReadCase { "EqualDividerTypesBothKeptInFileOrder",
                         clocksLayout("<Peri><Dividers>" + divider("16", "5", "2")
                                      + divider("8", "0", "4") + divider("16", "5", "2")
                                      + "</Dividers></Peri>"),
                         "divider 16/5/2\ndivider 8/0/4\ndivider 16/5/2" },
        ClocksReadCase { "OutputsByNumberAndBadNumbersAreZero",
                         clocksLayout("<Peri><Outputs>" + clocksOutput("3", "c")
                                      + clocksOutput("1", "a") + clocksOutput("2", "b")
                                      + clocksOutput("x", "z") + "</Outputs><Dividers>"
                                      + divider("x", "", "0x4") + "</Dividers></Peri>"),
                         "divider 0/0/0\n"
                         "output 0 = z,0,s,0,-1\n"
                         "output 1 = a,0,s,0,-1\n"
                         "output 2 = b,0,s,0,-1\n"
                         "output 3 = c,0,s,0,-1" },
        ClocksReadCase { "PeriBeforeRootsLoadsTheSame",
                         clocksLayout("<Peri><Dividers>" + divider("8", "0", "1")
                                      + "</Dividers><Outputs>" + clocksOutput("0", "a")
                                      + "</Outputs></Peri><Roots>" + root("a", "0", connection("x"))
                                      + "</Roots>"),
                         "vekt,0,a,0,-1 <- x,0,s,0,-1\ndivider 8/0/1\noutput 0 = a,0,s,0,-1" },
        // The second "Peri" has no dividers: it replaces the first whole.
        ClocksReadCase { "LastPeriReplacesDividersAndOutputs",
                         clocksLayout("<Peri><Dividers>" + divider("8", "0", "1")
                                      + "</Dividers><Outputs>" + clocksOutput("0", "a")
                                      + "</Outputs></Peri><Peri><Outputs>" + clocksOutput("5", "b")
                                      + "</Outputs></Peri>"),
                         "output 5 = b,0,s,0,-1" },
        ClocksReadCase {
            "LastSectionsInsidePeriCount",
            clocksLayout("<Peri><Dividers>" + divider("1", "1", "1") + "</Dividers><Outputs>"
                         + clocksOutput("0", "a") + "</Outputs><Dividers>" + divider("2", "2", "2")
                         + "</Dividers><Outputs>" + clocksOutput("1", "b") + "</Outputs></Peri>"),
            "divider 2/2/2\noutput 1 = b,0,s,0,-1" },
        ClocksReadCase { "LastRootsReplacesTheFirst",
                         clocksLayout("<Roots>" + root("a", "0", connection("x"))
                                      + "</Roots><Roots>" + root("b", "0", connection("y"))
                                      + "</Roots>"),
                         "vekt,0,b,0,-1 <- y,0,s,0,-1" },
        // A duplicate key in a later "Roots" is checked only against that
        // section's own roots.
        ClocksReadCase { "SameRootInTwoSectionsIsNoDuplicate",
                         clocksLayout("<Roots>" + root("a", "0", connection("x"))
                                      + "</Roots><Roots>" + root("a", "0", connection("y"))
                                      + "</Roots>"),
                         "vekt,0,a,0,-1 <- y,0,s,0,-1" },
        ClocksReadCase {
            "NegativeWireAndIndexStored",
            clocksLayout("<Roots>"
                         + root("a", "-3",
                                "<Connection block=\"x\" inst=\"-1\" signal=\"s\" wire=\"-1\" "
                                "connectionIndex=\"\"/>")
                         + "</Roots>"),
            "vekt,0,a,-3,-1 <- x,-1,s,-1,-1" },
        ClocksReadCase {
            "UnknownElementsSkippedWithTheirContent",
            clocksLayout("<Extra><Roots>" + root("hidden", "0", connection("x"))
                         + "</Roots></Extra><Roots><Peri/>" + root("a", "0", connection("x"))
                         + "</Roots><Peri><Roots/><Dividers><Note>" + divider("9", "9", "9")
                         + "</Note>" + divider("1", "2", "3") + "</Dividers><Outputs><Type/>"
                         + clocksOutput("4", "d") + "</Outputs></Peri>"),
            "vekt,0,a,0,-1 <- x,0,s,0,-1\ndivider 1/2/3\noutput 4 = d,0,s,0,-1" },
        ClocksReadCase { "EmptyRootIsAnEmptyLayout", "<ClockLayout xml_version=\"0\"/>", "" }),
    [](const auto &info) { return std::string(info.param.title); });

// --- failures, one fixture each; positions counted by hand ---------------------------

using FailureCase = kvtest::ReaderFailureCase;

// Each case names a fixture under the `clocks` folder, the expected line and column, and the
// message.
class ClocksFailure : public ::testing::TestWithParam<FailureCase>
{
};

// Unvalidated, so each failure comes from the reader's own checks.
TEST_P(ClocksFailure, FailsWholeAtThePositionOfTheFault)
{
    const QString path = clocksFixture(GetParam().file);
    kvtest::expectReadFailure(
        readClocks(path, false), [](const auto &r) { return clocksDump(r); }, path, GetParam());
}

// Lines count from 1, columns are the characters consumed on the line: a
// fault raised on an element stops at the end of its start tag; a duplicate
// root is known only after its connections, at the end of its end tag.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ClocksFailure,
    ::testing::Values(
        FailureCase { "duplicate_root.xml", 5, 94, "Duplicate root clock clk_hf[0]" },
        FailureCase { "root_no_wire_duplicate.xml", 2, 55, "Duplicate root clock clk_lf[0]" },
        FailureCase { "root_connection_bad.xml", 4, 57, "Expected signal attributes" },
        // The connection's fault stops the read where it was raised; the
        // duplicate root is raised last.
        FailureCase { "root_connection_bad_duplicate.xml", 5, 48,
                      "Duplicate root clock clk_hf[2]" },
        FailureCase { "duplicate_output.xml", 6, 69, "Duplicate clock output connection 1" },
        FailureCase { "output_no_signal.xml", 4, 58, "Expected signal attributes" },
        FailureCase { "output_no_signal_duplicate.xml", 5, 58,
                      "Duplicate clock output connection 1" },
        FailureCase { "bad_connection_index.xml", 2, 100, "Expected signal attributes" },
        FailureCase { "other_root.xml", 1, 30, "Unrecognized element clockLayout" },
        // The version fails before the duplicate roots below are read.
        FailureCase { "version_2.xml", 1, 29, "Unsupported version 2" },
        FailureCase { "version_missing.xml", 1, 13, "Unsupported version " },
        FailureCase { "tag_mismatch.xml", 4, 10, "Opening and ending tag mismatch." },
        FailureCase { "truncated.xml", 3, 0, "Premature end of document." }),
    [](const auto &info) {
        // The test name is the fixture name up to its first dot; a name without a dot is used
        // whole.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// --- what the schema refuses --------------------------------------------------------

// Each fixture breaks only the schema ("Peri" before "Roots", a negative
// wire, a root without a wire); the reader takes them all unvalidated.
TEST(ClocksSchema, RefusesWhatTheReaderTakes)
{
    // Unvalidated, each fixture must give exactly one root and one output, so nothing in it was
    // dropped.
    for (const char *file : { "peri_first.xml", "negative_wire.xml", "root_no_wire.xml" }) {
        const auto validated = readClocks(clocksFixture(file), true);
        ASSERT_FALSE(validated.hasValue()) << file;
        EXPECT_TRUE(
            validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
            << validated.error().message().toStdString();
        // Asserted so that the size checks below never read from a failed result.
        const auto plain = readClocks(clocksFixture(file), false);
        ASSERT_TRUE(plain.hasValue()) << plain.error().message().toStdString();
        EXPECT_EQ(plain.value()->roots.size(), 1u) << file;
        EXPECT_EQ(plain.value()->peri.outputs.size(), 1u) << file;
    }
}

} // namespace
