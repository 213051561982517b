// The trigger layout file: groups, inputs, outputs and targets with every
// field in file order, the last-wins lists, every failure with its position,
// containers, and what the schema refuses that the reader takes.
#include "config_toolkit/zuv_arch/KvTriggersReader.h"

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

// Builds the path of a trigger fixture under "zuv_arch/triggers/" in the shared test data
// directory, so every failure and schema case below names only its file.
QString triggersFixture(const char *name)
{
    return kvtest::dataPath(QStringLiteral("zuv_arch/triggers/") + QString::fromUtf8(name));
}

// The full file is the mini library's, where the die view names it.
QString triggersDieFile()
{
    return kvtest::dataPath(QStringLiteral(
        "devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/triggers.kvdata"));
}

// Spells a group type as its enumerator name. The switch has no default, so a value that matches
// none of the three cases falls out and prints as its number; the dump then shows an unexpected
// value instead of hiding it.
QString groupTypeText(KvHwTriggerGroupType type)
{
    switch (type) {
    case KvHwTriggerGroupType::MUX:
        return QStringLiteral("MUX");
    case KvHwTriggerGroupType::ONE_TO_ONE:
        return QStringLiteral("ONE_TO_ONE");
    case KvHwTriggerGroupType::OTHER:
        return QStringLiteral("OTHER");
    }
    return QString::number(int(type));
}

// Spells a trigger type the same way: EDGE, LEVEL or BOTH by name, and any other value as its
// number.
QString triggerTypeText(KvHwTriggerType type)
{
    switch (type) {
    case KvHwTriggerType::EDGE:
        return QStringLiteral("EDGE");
    case KvHwTriggerType::LEVEL:
        return QStringLiteral("LEVEL");
    case KvHwTriggerType::BOTH:
        return QStringLiteral("BOTH");
    }
    return QString::number(int(type));
}

// "number:block,inst,signal,wire,connectionIndex:trigger:define"
QString triggersDump(const KvHwTriggerTerminal &t)
{
    // The signal attributes go through the same location helper as the pad functions, so a default
    // terminal reads ",0,,0,-1": empty block and signal, inst 0, wire 0, connection index -1.
    const KvHwLocationName &s = t.signalAttributes;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(t.number)
        .arg(kvtest::locationText(s))
        .arg(triggerTypeText(t.triggerOn), t.define);
}

// Joins terminals with "; " in vector order. An empty list gives an empty string, which is how
// "in{}" and an empty output "[]" appear in the expected dumps.
QString triggersDump(const std::vector<KvHwTriggerTerminal> &terminals)
{
    QStringList out;
    for (const auto &t : terminals)
        out << triggersDump(t);
    return out.join(QLatin1String("; "));
}

// One line per group: "TYPE name[number] in{...} out{[...] [...]}".
QString triggersDump(const KvHwTriggers &triggersLayout)
{
    // Walks groups in the stored order, which the fixture expects to be file order, not sorted by
    // name or number.
    QStringList groups;
    for (const auto &g : triggersLayout.groups) {
        QStringList outputs;
        // Each output becomes its bracketed target list, and outputs are joined with a space. An
        // output's own number is not printed apart from its targets, so an output with no targets
        // shows only as "[]" and its number does not appear.
        for (const auto &targets : g.outputs)
            outputs << QLatin1Char('[') + triggersDump(targets) + QLatin1Char(']');
        groups << QStringLiteral("%1 %2[%3] in{%4} out{%5}")
                      .arg(groupTypeText(g.type), g.name)
                      .arg(g.number)
                      .arg(triggersDump(g.inputs), outputs.join(QLatin1Char(' ')));
    }
    // One line per group; a layout with no groups gives an empty string.
    return groups.join(QLatin1Char('\n'));
}

// The die's trigger file, read by hand. Targets carry their output's number: both of
// output 5's targets are 5.
const char *const triggersLayoutDump =
    "MUX TR_GROUP[0] in{1:tcpwm,0,tr_overflow,0,-1:EDGE:TRIG_IN_TCPWM0; "
    "2:scb,1,tr_rx,3,1:LEVEL:TRIG_IN_SCB1} "
    "out{[5:dma,0,tr_in,2,-1:BOTH:TRIG_OUT_DMA0; 5:TR_GROUP,1,input,0,-1:EDGE:TRIG_OUT_GRP1] "
    "[0:sar,0,tr_start,0,-1:LEVEL:TRIG_OUT_ADC]}\n"
    "ONE_TO_ONE TR_GROUP[1] in{0:TR_GROUP,0,output,5,-1:BOTH:TRIG_IN_GRP0} "
    "out{[3:port,4,pin,7,0:EDGE:TRIG_OUT_PORT]}\n"
    "OTHER TR_DEBUG[7] in{4:cpu,0,halted,0,-1:LEVEL:TRIG_IN_CPU} "
    "out{[1:cti,0,tr_in,1,-1:LEVEL:TRIG_OUT_CTI]}";

// Writes the content as "triggers.kvdata" inside tmp and returns its path. QTemporaryDir removes
// its directory when destroyed, so tmp must outlive the read.
QString triggersWriteTemp(const QTemporaryDir &tmp, const QByteArray &content)
{
    return kvtest::writeTempFile(tmp, QStringLiteral("triggers.kvdata"), content);
}

TEST(Triggers, FixtureReadsEveryFieldInFileOrder)
{
    // Reads once without and once with schema validation. Both must give the same dump, so the die
    // file has to stay schema-valid and validation must not change what is read.
    for (bool validate : { false, true }) {
        const auto r = readTriggers(triggersDieFile(), validate);
        ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
        EXPECT_EQ(triggersDump(*r.value()), QString::fromUtf8(triggersLayoutDump)) << validate;
    }
}

TEST(Triggers, FileAroundTheXmlAsEveryDataFile)
{
    // Hands the reader, the dumper, the die file's bytes and the name to write them under to the
    // shared file-frame check; the dump is how that helper compares results.
    kvtest::expectFileFrameOfReader(
        readTriggers, [](const KvHwTriggers &t) { return triggersDump(t); },
        kvtest::readAll(triggersDieFile()), QStringLiteral("triggers.kvdata"));
}

TEST(Triggers, NewRecordsHoldTheirDefaults)
{
    // A default group is MUX with an empty name, number 0 and no inputs or outputs.
    const KvHwTriggerGroup group;
    EXPECT_EQ(group.type, KvHwTriggerGroupType::MUX);
    EXPECT_TRUE(group.name.isEmpty());
    EXPECT_EQ(group.number, 0);
    EXPECT_TRUE(group.inputs.empty());
    EXPECT_TRUE(group.outputs.empty());
    const KvHwTriggerTerminal terminal;
    EXPECT_EQ(triggersDump(terminal), QStringLiteral("0:,0,,0,-1:EDGE:"));
    // Pins the numbers behind the enumerators, so reordering them fails here and not only in a
    // file read.
    EXPECT_EQ(int(KvHwTriggerGroupType::OTHER), 2);
    EXPECT_EQ(int(KvHwTriggerType::LEVEL), 1);
    EXPECT_EQ(int(KvHwTriggerType::BOTH), 2);
}

// --- edge cases read from small documents -------------------------------------------

struct TriggersReadCase
{
    const char *title;
    QByteArray content;
    const char *expected;
};

class TriggersRead : public ::testing::TestWithParam<TriggersReadCase>
{
};

TEST_P(TriggersRead, GivesTheLayout)
{
    QTemporaryDir tmp;
    const auto r = readTriggers(triggersWriteTemp(tmp, GetParam().content), false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(triggersDump(*r.value()), QString::fromUtf8(GetParam().expected));
}

// Builds the four signal attributes with inst 0 and signal "s" and no connectionIndex attribute,
// so that index reads back as -1; for example sig("a", "1") dumps as "a,0,s,1,-1".
QByteArray sig(const char *block, const char *wire = "0")
{
    return QByteArray("block=\"") + block + "\" inst=\"0\" signal=\"s\" wire=\"" + wire + "\"";
}

// An input numbered n with define "Dn", edge-triggered.
QByteArray input(const char *n, const char *block)
{
    // For example input("3", "a") dumps as "3:a,0,s,0,-1:EDGE:D3".
    return QByteArray("<Input number=\"") + n + "\" define=\"D" + n + "\" " + sig(block)
        + " trigger_on=\"EDGE\"/>";
}

QByteArray target(const char *block, const char *wire = "0")
{
    // A target is always LEVEL with define "T" and carries no number attribute; the dump shows the
    // enclosing output's number on it instead.
    return "<Target define=\"T\" " + sig(block, wire) + " trigger_on=\"LEVEL\"/>";
}

QByteArray triggersOutput(const char *number, const QByteArray &targets)
{
    return QByteArray("<Output number=\"") + number + "\">" + targets + "</Output>";
}

// Defaults to name G and number 0. Callers pass their own attribute text to test a repeated name
// and number, or a missing name with a non-numeric number.
QByteArray group(const char *type, const QByteArray &content,
                 const char *nameAndNumber = "name=\"G\" number=\"0\"")
{
    return QByteArray("<TriggerGroup type=\"") + type + "\" " + nameAndNumber + ">" + content
        + "</TriggerGroup>";
}

QByteArray triggersLayout(const QByteArray &groups)
{
    return "<TriggerLayout xml_version=\"1\">" + groups + "</TriggerLayout>";
}

// A group number of "x" and an input number of "0x2" both read as 0, and missing names and defines
// stay empty. A later Inputs or Outputs list replaces the earlier one. Unknown elements are
// skipped with all their content, even when they hold otherwise valid TriggerGroup, Inputs or
// Target elements. An Output inside Inputs, an Input inside Outputs, and a Target inside an Input
// are skipped the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggersRead,
    ::testing::Values(
        TriggersReadCase {
            "SameNameAndNumberBothKept",
            triggersLayout(group("MUX", "<Inputs>" + input("0", "a") + "</Inputs>",
                                 "name=\"G\" number=\"1\"")
                           + group("OTHER", "<Inputs>" + input("0", "b") + "</Inputs>",
                                   "name=\"G\" number=\"1\"")),
            "MUX G[1] in{0:a,0,s,0,-1:EDGE:D0} out{}\n"
            "OTHER G[1] in{0:b,0,s,0,-1:EDGE:D0} out{}" },
        TriggersReadCase {
            "LastInputsAndOutputsCount",
            triggersLayout(group("MUX",
                                 "<Inputs>" + input("0", "a") + input("1", "a")
                                     + "</Inputs><Outputs>" + triggersOutput("0", target("x"))
                                     + "</Outputs><Inputs>" + input("7", "b") + "</Inputs><Outputs>"
                                     + triggersOutput("3", target("y", "1")) + "</Outputs>")),
            "MUX G[0] in{7:b,0,s,0,-1:EDGE:D7} out{[3:y,0,s,1,-1:LEVEL:T]}" },
        TriggersReadCase {
            "OutputNumberGoesToEveryTarget",
            triggersLayout(group("ONE_TO_ONE",
                                 "<Outputs>" + triggersOutput("5", target("x") + target("y"))
                                     + "<Output number=\"9\"/></Outputs>")),
            "ONE_TO_ONE G[0] in{} out{[5:x,0,s,0,-1:LEVEL:T; 5:y,0,s,0,-1:LEVEL:T] []}" },
        TriggersReadCase {
            "MissingTextsAndNumbersAreEmptyOrZero",
            triggersLayout(group("MUX",
                                 "<Inputs><Input number=\"0x2\" " + sig("a")
                                     + " trigger_on=\"BOTH\"/></Inputs><Outputs><Output><Target "
                                     + sig("b") + " trigger_on=\"EDGE\"/></Output></Outputs>",
                                 "number=\"x\"")),
            "MUX [0] in{0:a,0,s,0,-1:BOTH:} out{[0:b,0,s,0,-1:EDGE:]}" },
        TriggersReadCase { "NegativeWireStored",
                           triggersLayout(group("MUX",
                                                "<Inputs><Input number=\"0\" " + sig("a", "-1")
                                                    + " trigger_on=\"EDGE\"/></Inputs>")),
                           "MUX G[0] in{0:a,0,s,-1,-1:EDGE:} out{}" },
        TriggersReadCase {
            "UnknownElementsSkippedWithTheirContent",
            triggersLayout("<Note><TriggerGroup type=\"bad\"/></Note>"
                           + group("MUX",
                                   "<Extra><Inputs>" + input("9", "z") + "</Inputs></Extra><Inputs>"
                                       + triggersOutput("1", target("z")) + input("1", "a")
                                       + "<Input number=\"2\" " + sig("a", "1")
                                       + " trigger_on=\"EDGE\"><Target trigger_on=\"bad\"/></Input>"
                                         "</Inputs><Outputs><Input number=\"3\"/>"
                                       + triggersOutput("4",
                                                        "<Input trigger_on=\"bad\"/>" + target("c"))
                                       + "</Outputs>")),
            "MUX G[0] in{1:a,0,s,0,-1:EDGE:D1; 2:a,0,s,1,-1:EDGE:} out{[4:c,0,s,0,-1:LEVEL:T]}" },
        TriggersReadCase { "EmptyRootIsAnEmptyLayout", "<TriggerLayout xml_version=\"0\"/>", "" }),
    [](const auto &info) { return std::string(info.param.title); });

// --- failures, one fixture each; positions counted by hand ---------------------------

using FailureCase = kvtest::ReaderFailureCase;

class TriggersFailure : public ::testing::TestWithParam<FailureCase>
{
};

// The shared helper checks the failed result against the fixture path and the case's expected
// line, column and message; the dumper lets it print any value that was read by mistake.
TEST_P(TriggersFailure, FailsWholeAtThePositionOfTheFault)
{
    const QString path = triggersFixture(GetParam().file);
    kvtest::expectReadFailure(
        readTriggers(path, false), [](const auto &r) { return triggersDump(r); }, path, GetParam());
}

// Lines count from 1, columns are the characters consumed on the line: a
// fault raised on an element stops at the end of its start tag.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, TriggersFailure,
    ::testing::Values(
        FailureCase { "group_type_case.xml", 2, 45, "Unrecognized trigger group type mux" },
        FailureCase { "group_type_missing.xml", 2, 34, "Unrecognized trigger group type " },
        // Nothing inside a group is read once its type failed: the input
        // without a block below it is never reached.
        FailureCase { "group_type_and_input_bad.xml", 2, 48,
                      "Unrecognized trigger group type FANOUT" },
        FailureCase { "trigger_on_case.xml", 4, 87, "Unrecognized trigger type edge" },
        FailureCase { "trigger_on_missing_target.xml", 9, 59, "Unrecognized trigger type " },
        FailureCase { "target_no_signal.xml", 5, 66, "Expected signal attributes" },
        FailureCase { "bad_connection_index.xml", 5, 107, "Expected signal attributes" },
        // Signal attributes and trigger type both wrong: the trigger type is
        // checked second, so its message is the one raised last.
        FailureCase { "signal_and_trigger_bad.xml", 4, 79, "Unrecognized trigger type RISING" },
        FailureCase { "other_root.xml", 1, 31, "Unrecognized element triggerLayout" },
        FailureCase { "version_2.xml", 1, 31, "Unsupported version 2" },
        FailureCase { "version_missing.xml", 1, 15, "Unsupported version " },
        FailureCase { "tag_mismatch.xml", 4, 15, "Opening and ending tag mismatch." },
        FailureCase { "truncated.xml", 3, 0, "Premature end of document." },
        FailureCase { "empty.xml", 1, 0, "Premature end of document." }),
    [](const auto &info) {
        // Test names are the file name up to its first dot, so "group_type_case.xml" becomes
        // "group_type_case". Every fixture name before the dot uses only letters and underscores,
        // as gtest requires of parameter names.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// --- what the schema refuses --------------------------------------------------------

// Each fixture breaks only the schema (outputs before inputs, a negative
// wire); the reader takes both unvalidated.
TEST(TriggersSchema, RefusesWhatTheReaderTakes)
{
    for (const char *file : { "outputs_first.xml", "negative_wire.xml" }) {
        // Only the "schema validation failed" prefix is checked here, not the error code or the
        // rest of the message.
        const auto validated = readTriggers(triggersFixture(file), true);
        ASSERT_FALSE(validated.hasValue()) << file;
        EXPECT_TRUE(
            validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
            << validated.error().message().toStdString();
        // Read again without validation, each fixture must yield exactly one group, showing that
        // the reader accepts what the schema refused.
        const auto plain = readTriggers(triggersFixture(file), false);
        ASSERT_TRUE(plain.hasValue()) << plain.error().message().toStdString();
        EXPECT_EQ(plain.value()->groups.size(), 1u);
    }
}

} // namespace
