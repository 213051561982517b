// The interrupt layout file: lines by number with their source signal and
// deep-sleep flag, every failure with its position, containers, and what the
// schema refuses that the reader takes.
#include "config_toolkit/zuv_arch/KvInterruptsReader.h"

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

// Resolves a fixture under zuv_arch/interrupts/ through kvtest::dataPath, so the failure and
// schema tests below name their files bare, as in "duplicate.xml".
QString interruptsFixture(const char *name)
{
    return kvtest::dataPath(QStringLiteral("zuv_arch/interrupts/") + QString::fromUtf8(name));
}

// The shipped die1 interrupt file, compared against die1InterruptsDump below; its interrupts are
// listed 7, 0, 5 in the file.
const QString die1Interrupts = kvtest::dataPath(
    QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/interrupts.kvdata"));

// "number:block,inst,signal,wire,connectionIndex:sleep" per line, sleep
// being "deep" or "-".
QString interruptsDump(const KvHwInterrupts &interruptsLayout)
{
    QStringList lines;
    // The expected dumps in this file show entries coming out ascending by number whatever their
    // order in the document, as in die1, listed 7, 0, 5 and dumped 0, 5, 7.
    for (const auto &entry : interruptsLayout.interrupts) {
        const KvHwLocationName &s = entry.second.location;
        lines << QStringLiteral("%1:%2:%3")
                     .arg(entry.first)
                     .arg(kvtest::locationText(s))
                     .arg(entry.second.deepSleep ? QStringLiteral("deep") : QStringLiteral("-"));
    }
    // No trailing newline, and a layout with no interrupts dumps as the empty string, which
    // EmptyRootIsAnEmptyLayout expects.
    return lines.join(QLatin1Char('\n'));
}

// die1's interrupts.kvdata, read by hand: listed 7, 0, 5.
const char *const die1InterruptsDump = "0:ioss,0,interrupt_gpio,0,-1:deep\n"
                                       "5:uart,1,interrupt,2,3:-\n"
                                       "7:sense,0,interrupt,0,-1:deep";

TEST(Interrupts, FixtureReadsEveryFieldByNumber)
{
    // Read once without and once with schema validation: the shipped file must pass the schema and
    // give the same dump either way.
    for (bool validate : { false, true }) {
        const auto r = readInterrupts(die1Interrupts, validate);
        ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
        EXPECT_EQ(interruptsDump(*r.value()), QString::fromUtf8(die1InterruptsDump)) << validate;
    }
}

TEST(Interrupts, FileAroundTheXmlAsEveryDataFile)
{
    // The raw bytes of the die1 file go to the shared check together with the reader and this
    // dump, under the name interrupts.kvdata.
    kvtest::expectFileFrameOfReader(
        readInterrupts, [](const KvHwInterrupts &i) { return interruptsDump(i); },
        kvtest::readAll(die1Interrupts), QStringLiteral("interrupts.kvdata"));
}

TEST(Interrupts, NewRecordsHoldTheirDefaults)
{
    EXPECT_TRUE(KvHwInterrupts().interrupts.empty());
    KvHwInterrupts one;
    // A default KvHwInterrupt dumps as empty block and signal, inst 0, wire 0, connectionIndex -1
    // and no deep sleep.
    one.interrupts[0] = KvHwInterrupt();
    EXPECT_EQ(interruptsDump(one), QStringLiteral("0:,0,,0,-1:-"));
}

// --- edge cases read from small documents -------------------------------------------

struct InterruptsReadCase
{
    // Names the generated test through the lambda at the end of the instantiation.
    const char *title;
    // The whole document, written to a temporary file before it is read.
    QByteArray content;
    // The dump the read must give, in the form of interruptsDump.
    const char *expected;
};

class InterruptsRead : public ::testing::TestWithParam<InterruptsReadCase>
{
};

TEST_P(InterruptsRead, GivesTheLayout)
{
    // The reader takes a path, so each document is written into this directory first; the
    // directory and its file are removed when the test ends.
    QTemporaryDir tmp;
    // Validation is off, so documents the schema would refuse, such as a number of "x7" or wire
    // -1, still show what the reader makes of them.
    const auto r = readInterrupts(
        kvtest::writeTempFile(tmp, QStringLiteral("interrupts.kvdata"), GetParam().content), false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(interruptsDump(*r.value()), QString::fromUtf8(GetParam().expected));
}

// Interrupt `number` from block "b<number>", signal s, wire 0.
QByteArray interrupt(const char *number, const char *deepSleep)
{
    // The number also names the block, so in a dump "5:b5,..." the block ties each line back to
    // the number it was written with.
    QByteArray element = QByteArray("<Interrupt number=\"") + number + "\" block=\"b" + number
        + "\" inst=\"0\" signal=\"s\" wire=\"0\"";
    // A null deepSleep leaves the attribute out; interrupt 4 of DeepSleepOtherwiseFalse expects
    // that to read as no deep sleep.
    if (deepSleep)
        element += QByteArray(" deep_sleep=\"") + deepSleep + "\"";
    return element + "/>";
}

QByteArray interruptsLayout(const QByteArray &content)
{
    return "<InterruptLayout xml_version=\"1\">" + content + "</InterruptLayout>";
}

// The deep-sleep cases show "TRUE", "True", "true" and "1" read as deep, while "yes" and " true"
// with a leading space do not. A number that does not parse, "x7", becomes 0, while inst "007"
// reads as 7. Interrupts inside an unknown Group element are skipped, and so is the Interrupt
// nested inside interrupt 3; read as an interrupt, that nested element would be a second interrupt
// 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptsRead,
    ::testing::Values(
        InterruptsReadCase {
            "ByNumber",
            interruptsLayout(interrupt("5", "1") + interrupt("0", "1") + interrupt("2", "1")),
            "0:b0,0,s,0,-1:deep\n2:b2,0,s,0,-1:deep\n5:b5,0,s,0,-1:deep" },
        InterruptsReadCase { "DeepSleepTrueInAnyCaseOrOne",
                             interruptsLayout(interrupt("1", "TRUE") + interrupt("2", "True")
                                              + interrupt("3", "true") + interrupt("4", "1")),
                             "1:b1,0,s,0,-1:deep\n2:b2,0,s,0,-1:deep\n3:b3,0,s,0,-1:deep\n"
                             "4:b4,0,s,0,-1:deep" },
        InterruptsReadCase { "DeepSleepOtherwiseFalse",
                             interruptsLayout(interrupt("1", "false") + interrupt("2", "0")
                                              + interrupt("3", "yes") + interrupt("4", nullptr)
                                              + interrupt("5", " true")),
                             "1:b1,0,s,0,-1:-\n2:b2,0,s,0,-1:-\n3:b3,0,s,0,-1:-\n4:b4,0,s,0,-1:-\n"
                             "5:b5,0,s,0,-1:-" },
        InterruptsReadCase {
            "BadNumberIsZero",
            interruptsLayout("<Interrupt number=\"x7\" block=\"a\" inst=\"007\" signal=\"s\" "
                             "wire=\"-1\" connectionIndex=\"4\"/>"),
            "0:a,7,s,-1,4:-" },
        InterruptsReadCase {
            "UnknownElementsSkippedWithTheirContent",
            interruptsLayout("<Group>" + interrupt("1", "1") + "</Group>" + interrupt("2", "0")
                             + "<Interrupt number=\"3\" block=\"c\" inst=\"0\" signal=\"s\" "
                               "wire=\"0\"><Interrupt number=\"3\"/></Interrupt>"),
            "2:b2,0,s,0,-1:-\n3:c,0,s,0,-1:-" },
        InterruptsReadCase { "EmptyRootIsAnEmptyLayout", "<InterruptLayout xml_version=\"-1\"/>",
                             "" }),
    [](const auto &info) { return std::string(info.param.title); });

// --- failures, one fixture each; positions counted by hand ---------------------------

using FailureCase = kvtest::ReaderFailureCase;

class InterruptsFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(InterruptsFailure, FailsWholeAtThePositionOfTheFault)
{
    const QString path = interruptsFixture(GetParam().file);
    // The case carries the fixture name, the expected line and column, and the message that the
    // failure must report.
    kvtest::expectReadFailure(
        readInterrupts(path, false), [](const auto &r) { return interruptsDump(r); }, path,
        GetParam());
}

// Lines count from 1, columns are the characters consumed on the line: a
// fault raised on an element stops at the end of its start tag.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, InterruptsFailure,
    ::testing::Values(FailureCase { "duplicate.xml", 4, 83, "Duplicate interrupt 7" },
                      // Without a number an interrupt is number 0.
                      FailureCase { "missing_number.xml", 3, 53, "Duplicate interrupt 0" },
                      FailureCase { "empty_inst.xml", 2, 78, "Expected signal attributes" },
                      // Both wrong: the duplicate is raised last.
                      FailureCase { "empty_inst_duplicate.xml", 3, 78, "Duplicate interrupt 1" },
                      FailureCase { "no_block.xml", 1, 85, "Expected signal attributes" },
                      FailureCase { "other_root.xml", 1, 33,
                                    "Unrecognized element interruptLayout" },
                      // The version fails before the duplicate interrupts are read.
                      FailureCase { "version_2.xml", 1, 33, "Unsupported version 2" },
                      FailureCase { "version_missing.xml", 1, 17, "Unsupported version " },
                      FailureCase { "tag_mismatch.xml", 3, 18, "Opening and ending tag mismatch." },
                      FailureCase { "truncated.xml", 2, 23, "Premature end of document." }),
    [](const auto &info) {
        // The test name is the file name up to its first dot, so "duplicate.xml" runs as
        // "duplicate", since the dot cannot appear in a test name.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// --- what the schema refuses --------------------------------------------------------

// Each fixture breaks only the schema (a negative wire, a deep_sleep word
// that is no boolean, no interrupt at all); the reader takes them all
// unvalidated.
TEST(InterruptsSchema, RefusesWhatTheReaderTakes)
{
    // Each second value is the number of interrupts the unvalidated read must give;
    // no_interrupts.xml gives none and still reads.
    const std::pair<const char *, size_t> files[] = { { "negative_wire.xml", 1 },
                                                      { "deep_sleep_word.xml", 1 },
                                                      { "no_interrupts.xml", 0 } };
    for (const auto &file : files) {
        const auto validated = readInterrupts(interruptsFixture(file.first), true);
        ASSERT_FALSE(validated.hasValue()) << file.first;
        // Only the prefix of the message is checked; what follows it comes from the schema
        // validator.
        EXPECT_TRUE(
            validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
            << validated.error().message().toStdString();
        // The same fixture read without validation must succeed.
        const auto plain = readInterrupts(interruptsFixture(file.first), false);
        ASSERT_TRUE(plain.hasValue()) << plain.error().message().toStdString();
        EXPECT_EQ(plain.value()->interrupts.size(), file.second) << file.first;
    }
}

} // namespace
