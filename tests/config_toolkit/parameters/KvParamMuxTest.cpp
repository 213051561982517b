/*
 * Tests the multiplexer parameter that the mux template creates: the order in which its arms' and
 * its own texts are evaluated, the option table its arms share, the problems it reports per arm,
 * how an arm's value is stored, and the helper that fills an arm with its only choice. The MuxTest
 * fixture builds a template with common ports p[0], q[0], ..., creates the parameter and attaches
 * a fake design context. offer() puts candidates for each common port into that context, and
 * connect() writes an arm's ports there directly. Because the arm option table is cached until the
 * next evaluation, candidates are offered before the table is first asked for.
 */
#include "KvParametersFixtures.h"

#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamMuxArm.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"

#include "common/KvTestUtil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using expressions::KvExprKind;
using parameters::KvConnectionCandidate;
using parameters::KvConnectionOptions;
using parameters::KvParamMux;
using parameters::KvParamMuxArm;
using parameters::KvParamMuxArmTemplate;
using parameters::KvParamTemplateMux;
using parameters::KvParamType;

namespace {

using Candidates = std::vector<KvConnectionCandidate>;

// The third field is the candidate's state; in the cases below state 1 is the one that counts as
// not preferred, so portBOther shares the port and display name of muxPortB but not its state.
const KvConnectionCandidate muxPortA { "a[0].p[0]", "A0", 0 };
const KvConnectionCandidate muxPortB { "b[0].p[0]", "B0", 0 };
const KvConnectionCandidate portC { "c[0].p[0]", "C0", 0 };
const KvConnectionCandidate portBOther { "b[0].p[0]", "B0", 1 };

// Fixed description "d", group "g", visible "true" and inSummary "false", in the field order used
// by the evaluation-order test; only the name and canBeEmpty vary.
KvParamMuxArmTemplate arm(const QString &name, const QString &canBeEmpty)
{
    return { name, "d", "g", "true", "false", canBeEmpty };
}

// A mux m over the fake design context; its common ports' candidates are
// those of the references p[0], q[0], r[0] ... as many as a test offers.
class MuxTest : public ::testing::Test
{
protected:
    // ports = 2 gives common ports p[0] and q[0], and offer() fills candidates under those same
    // names.
    KvParamMux &make(std::vector<KvParamMuxArmTemplate> arms, const QString &requirePreferred,
                     int ports = 2, const QString &name = "Mux", const QString &group = "G")
    {
        std::vector<QString> commons;
        for (int i = 0; i < ports; ++i)
            commons.push_back(QStringLiteral("%1[0]").arg(QChar('p' + i)));
        // The previous parameter is destroyed before the template that created it is replaced.
        m_param.reset();
        m_template = std::make_unique<KvParamTemplateMux>("m", name, group, std::move(commons),
                                                          std::move(arms), "ip", requirePreferred);
        m_param = m_template->createParam();
        // EXPECT rather than ASSERT, since a fatal assertion can't return from a function that
        // yields a reference; the static_cast below relies on this type.
        EXPECT_EQ(m_param->type(), KvParamType::MUX);
        m_param->setDesignContext(&context);
        return static_cast<KvParamMux &>(*m_param);
    }

    // The candidates of each common port in turn.
    void offer(const std::vector<Candidates> &perPort)
    {
        for (size_t i = 0; i < perPort.size(); ++i) {
            KvConnectionOptions options;
            // Every port may take several connections, so the tests only exercise sharing and
            // preference.
            options.multipleAllowed = true;
            options.candidates.insert(perPort[i].begin(), perPort[i].end());
            // The key is built like the common port names in make(), so the i-th list reaches the
            // i-th common port.
            context.candidates.insert(QStringLiteral("%1[0]").arg(QChar('p' + int(i))), options);
        }
    }

    void connect(int arm, const QString &value)
    {
        // Empty parts are dropped, so "" connects nothing and "a;;b" connects two ports.
        context.setMuxArmPorts("m", arm, value.split(';', Qt::SkipEmptyParts));
    }

    // Ports are kept under (parameter name, arm index); an arm that was never connected yields an
    // empty list.
    QStringList armPorts(int arm) const { return context.arms.value(qMakePair(QString("m"), arm)); }

    kvtest::KvFakeDesignContext context;
    kvtest::KvRecordingCallback recorder;

private:
    std::unique_ptr<KvParamTemplateMux> m_template;
    std::unique_ptr<parameters::KvParam> m_param;
};

// A pass runs the option cache clear, the last arm's texts first (name,
// group, desc, inSummary, visible, canBeEmpty), down to arm 0, then the
// mux's own texts and requirePreferred last; the first failure ends it.
struct MuxOrderCase
{
    const char *label;
    // Scripted as an error in the recorder, so the pass ends at this text.
    const char *failing; // the text whose evaluation fails, or null
    // A prefix length of the full 15-item sequence built in the test.
    int asked; // how many evaluations run
};

void PrintTo(const MuxOrderCase &c, std::ostream *os) { *os << c.label; }

class MuxEvaluationOrder : public MuxTest, public ::testing::WithParamInterface<MuxOrderCase>
{
};

// Wraps a name so that each text is an expression the recorder is asked to evaluate and can answer
// by that exact text.
QString mark(const QString &name) { return "`${" + name + "}`"; }

TEST_P(MuxEvaluationOrder, LastArmFirstAndStopsAtTheFirstFailure)
{
    const MuxOrderCase &c = GetParam();
    std::vector<KvParamMuxArmTemplate> arms;
    // Arm a0 is first in the template; its texts differ from a1's only by the prefix, so the order
    // of the calls shows which arm was evaluated when.
    for (const QString prefix : { "a0", "a1" })
        arms.push_back({ mark(prefix + "name"), mark(prefix + "desc"), mark(prefix + "group"),
                         mark(prefix + "visible"), mark(prefix + "summary"),
                         mark(prefix + "empty") });
    KvParamMux &mux = make(std::move(arms), mark("preferred"), 2, mark("name"), mark("group"));
    QStringList all;
    // The expected sequence is 6 texts for arm a1, then 6 for a0, then the mux's name, group and
    // requirePreferred: 15 in all, matching AllRun.
    for (const QString prefix : { "a1", "a0" }) {
        for (const QString text : { "name", "group", "desc" }) {
            all << mark(prefix + text);
            recorder.script(all.back(), KvExprKind::STRING, prefix + text);
        }
        for (const QString flag : { "summary", "visible", "empty" }) {
            all << mark(prefix + flag);
            recorder.script(all.back(), KvExprKind::BOOL, true);
        }
    }
    all << mark("name") << mark("group") << mark("preferred");
    recorder.script(mark("name"), KvExprKind::STRING, "Mux");
    recorder.script(mark("group"), KvExprKind::STRING, "G");
    recorder.script(mark("preferred"), KvExprKind::BOOL, true);
    // Scripting the same text again with the error flag set makes that evaluation fail; only name
    // texts are strings, and every failing text used here is a flag.
    if (c.failing)
        recorder.script(c.failing,
                        QString(c.failing).contains("name") ? KvExprKind::STRING : KvExprKind::BOOL,
                        "failed here", true);
    // Until the first pass the texts with marks are empty and the flags false.
    const KvParamMuxArm &arm0 = *mux.arms()[0];
    EXPECT_TRUE(arm0.name().isEmpty());
    EXPECT_FALSE(arm0.canBeEmpty());

    const KvError result = mux.evaluate(recorder.callback());

    QStringList asked;
    for (const auto &call : recorder.calls)
        asked << call.first;
    // Failing at a0visible, for example, is the 11th call, so the recorder holds exactly the first
    // 11 texts and nothing after.
    EXPECT_EQ(asked, all.mid(0, c.asked));
    EXPECT_EQ(result.code, c.failing ? -1 : 0);
    // Arm 0's name, group and desc are calls 7 to 9 and its canBeEmpty is call 12, so more than 6
    // calls set its name, more than 8 its description, and only a pass that got past call 12 or
    // did not fail sets canBeEmpty.
    const bool arm0Done = c.asked > 12 || !c.failing;
    EXPECT_EQ(arm0.name(), arm0Done || c.asked > 6 ? "a0name" : "");
    EXPECT_EQ(arm0.description(), arm0Done || c.asked > 8 ? "a0desc" : "");
    EXPECT_EQ(arm0.canBeEmpty(), arm0Done);
    // Arm 1 is evaluated first; even when a1empty fails at call 6, its name from call 1 has
    // already been kept.
    EXPECT_EQ(mux.arms()[1]->name(), "a1name");
    // requirePreferred stays false in every failing case: either its text is never reached or its
    // own evaluation is the one that fails.
    EXPECT_EQ(mux.requirePreferred(), !c.failing);
}

INSTANTIATE_TEST_SUITE_P(
    Mux, MuxEvaluationOrder,
    ::testing::Values(MuxOrderCase { "AllRun", nullptr, 15 },
                      MuxOrderCase { "LastArmFailureSkipsTheArmBefore", "`${a1empty}`", 6 },
                      MuxOrderCase { "FirstArmFailureSkipsTheMuxTexts", "`${a0visible}`", 11 },
                      MuxOrderCase { "RequirePreferredLast", "`${preferred}`", 15 }),
    [](const auto &info) { return std::string(info.param.label); });

// The first table stays cached, so a second offer is not seen until evaluate() runs, and
// evaluate() rebuilds the table even though it returns an error.
TEST_F(MuxTest, EveryPassBuildsTheArmOptionsAfreshEvenWhenItFails)
{
    // The arm name is an expression the recorder has no answer for, so evaluate() is sure to fail.
    KvParamMux &mux = make({ arm("`${name}`", "false") }, "false", 1);
    offer({ { muxPortA } });
    ASSERT_EQ(mux.armOptions(true).order, std::list<QString> { "a[0].p[0]" });
    offer({ { muxPortB } });
    EXPECT_EQ(mux.armOptions(true).order, std::list<QString> { "a[0].p[0]" });

    EXPECT_TRUE(mux.evaluate(recorder.callback()).isError()); // the arm name is not scripted
    EXPECT_EQ(mux.armOptions(true).order, std::list<QString> { "b[0].p[0]" });
}

// The arms' shared table: the candidates that the common ports share (the
// same port, state and display name), a port without candidates passed over
// while nothing is shared yet.
struct SharedCase
{
    const char *label;
    // One candidate list per common port, and the number of lists sets the number of ports.
    std::vector<Candidates> perPort;
    const char *requirePreferred;
    // Semicolon-separated ports written to arm 0 before the table is read.
    const char *connected; // arm 0
    // The table in its listed order.
    std::vector<std::pair<QString, bool>> expected; // value, visible
};

void PrintTo(const SharedCase &c, std::ostream *os) { *os << c.label; }

class MuxSharedOptions : public MuxTest, public ::testing::WithParamInterface<SharedCase>
{
};

TEST_P(MuxSharedOptions, IntersectTheCommonPortsCandidates)
{
    const SharedCase &c = GetParam();
    // In0 must be connected and In1 may stay empty; this does not change the shared table.
    KvParamMux &mux = make({ arm("In0", "false"), arm("In1", "true") }, c.requirePreferred,
                           int(c.perPort.size()));
    offer(c.perPort);
    connect(0, c.connected);
    // In these cases the table lists the same values with and without usage marks.
    for (const bool withUsage : { false, true }) {
        const parameters::KvParamOptions options = mux.armOptions(withUsage);
        std::vector<std::pair<QString, bool>> listed;
        for (const QString &value : options.order)
            listed.emplace_back(value, options.find(value)->visible);
        EXPECT_EQ(listed, c.expected);
    }
    // Every arm offers the same table, with usage marks.
    std::vector<std::pair<QString, bool>> ofArm;
    // Read from arm 1 without an evaluation pass, so the arm presents the mux's current table.
    for (const parameters::KvParamOption &option : mux.arms()[1]->options())
        ofArm.emplace_back(option.value, option.visible);
    EXPECT_EQ(ofArm, c.expected);
}

// Sharing means the same port, state and display name on every port; for example p offering A
// only, q offering C and r offering B leaves A and C with nothing shared, so r's B is taken as it
// is. Arm 0's connection to x, which no port offers, comes after the offered a[0].p[0] and is
// hidden.
INSTANTIATE_TEST_SUITE_P(
    Mux, MuxSharedOptions,
    ::testing::Values(
        SharedCase { "SharedCandidateOnly",
                     { { muxPortA, muxPortB }, { muxPortB, portC } },
                     "false",
                     "",
                     { { "b[0].p[0]", true } } },
        SharedCase { "OtherStateIsNotShared",
                     { { muxPortA, muxPortB }, { muxPortA, portBOther } },
                     "false",
                     "",
                     { { "a[0].p[0]", true } } },
        SharedCase { "SameNameOnAnotherPortIsNotShared",
                     { { { "a[0].p[0]", "X", 0 } }, { { "b[0].p[0]", "X", 0 } } },
                     "false",
                     "",
                     {} },
        SharedCase { "EarlyPortWithoutCandidatesPassedOver",
                     { {}, { muxPortB } },
                     "false",
                     "",
                     { { "b[0].p[0]", true } } },
        SharedCase { "NothingSharedTakesTheNextPortAsItIs",
                     { { muxPortA }, { portC }, { muxPortB } },
                     "false",
                     "",
                     { { "b[0].p[0]", true } } },
        SharedCase { "LastPortWithoutCandidatesSharesNothing", { { muxPortA }, {} }, "false", "", {} },
        SharedCase { "PreferredOnlyHidesTheOthers",
                     { { muxPortA, portBOther } },
                     "true",
                     "",
                     { { "a[0].p[0]", true }, { "b[0].p[0]", false } } },
        SharedCase { "ConnectedNonCandidateAddedHidden",
                     { { muxPortA } },
                     "false",
                     "x[0].p[0];a[0].p[0]",
                     { { "a[0].p[0]", true }, { "x[0].p[0]", false } } }),
    [](const auto &info) { return std::string(info.param.label); });

// The arms' problems, in arm order and within an arm in item order, each
// under its arm's reference. Arm 0 (In0) must be connected, arm 1 (In1) may
// stay empty; the common ports share A and B (B not preferred).
struct ErrorCase
{
    const char *label;
    const char *requirePreferred;
    const char *arm0;
    const char *arm1;
    // The arm's reference and the message, in reporting order.
    std::vector<std::pair<QString, QString>> expected; // reference, message
};

void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.label; }

class MuxValueErrors : public MuxTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(MuxValueErrors, ListTheArmsProblems)
{
    const ErrorCase &c = GetParam();
    KvParamMux &mux = make({ arm("In0", "false"), arm("In1", "true") }, c.requirePreferred);
    // Both common ports offer A in state 0 and B in state 1, so the shared table holds A and B,
    // with B not preferred.
    offer({ { muxPortA, portBOther }, { muxPortA, portBOther } });
    connect(0, c.arm0);
    connect(1, c.arm1);
    std::vector<std::pair<QString, QString>> listed;
    for (const parameters::KvParamValueError &problem : mux.valueErrors()) {
        // Every problem carries code -1 and no details.
        EXPECT_EQ(problem.error.code, -1);
        EXPECT_TRUE(problem.details.empty());
        listed.emplace_back(problem.reference, problem.error.message());
    }
    EXPECT_EQ(listed, c.expected);
}

// References have the form m#MUX#<arm index>. When a connection is not offered, it is reported as
// missing or invalid, and a[0].p[0] between y and x is passed over. With requirePreferred true,
// both B (named by its display name B0) and an unoffered port (named by its own text) fall under
// the personality message instead.
INSTANTIATE_TEST_SUITE_P(
    Mux, MuxValueErrors,
    ::testing::Values(
        ErrorCase { "NoConnections",
                    "false",
                    "",
                    "",
                    { { "m#MUX#0", "The connection list for signal \"In0\" can't be empty" } } },
        ErrorCase { "Connected", "false", "a[0].p[0]", "b[0].p[0]", {} },
        ErrorCase {
            "NotOffered",
            "false",
            "x[0].p[0]",
            "",
            { { "m#MUX#0",
                "The connection \"x[0].p[0]\" for signal \"In0\" is missing or invalid" } } },
        ErrorCase {
            "ArmOrderThenItemOrder",
            "false",
            "y[0].p[0];a[0].p[0];x[0].p[0]",
            "z[0].p[0]",
            { { "m#MUX#0",
                "The connection \"y[0].p[0]\" for signal \"In0\" is missing or invalid" },
              { "m#MUX#0",
                "The connection \"x[0].p[0]\" for signal \"In0\" is missing or invalid" },
              { "m#MUX#1",
                "The connection \"z[0].p[0]\" for signal \"In1\" is missing or invalid" } } },
        ErrorCase { "NotPreferred",
                    "true",
                    "b[0].p[0]",
                    "",
                    { { "m#MUX#0",
                        "The current personality does not support the following "
                        "connection(s) : B0" } } },
        ErrorCase { "NotOfferedWhilePreferredRequired",
                    "true",
                    "x[0].p[0]",
                    "",
                    { { "m#MUX#0",
                        "The current personality does not support the following "
                        "connection(s) : x[0].p[0]" } } }),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(MuxTest, TheMuxItselfHasNoValueToSet)
{
    KvParamMux &mux = make({ arm("In0", "false") }, "false");
    QSignalSpy spy(&mux, &parameters::KvParam::modified);
    // Both setters refuse with the same error.
    EXPECT_EQ(mux.setValue("a[0].p[0]"), KvError(-1, "Invalid function"));
    EXPECT_EQ(mux.setValueChecked("a[0].p[0]"), KvError(-1, "Invalid function"));
    // The mux's value stays empty: nothing is stored for any arm, no modified() is emitted and the
    // design context is never changed.
    EXPECT_EQ(mux.value(), "");
    EXPECT_TRUE(mux.constraints().empty());
    EXPECT_TRUE(armPorts(0).isEmpty());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(context.changes, 0);
}

// An arm changed step by step: the value is compared as joined text, stored
// split with empty parts dropped, and a change reaches the mux's modified().
struct ArmStep
{
    // The text given to setValue.
    const char *text;
    // What the design context holds for the arm afterwards.
    QStringList stored;
    // Whether modified() and a context change are expected.
    bool announced;
};

// A value counts as unchanged only when it equals the stored ports joined with ';'. After "a;;b"
// is stored as a;b, "a;b" is no change, but "a;;b" again differs as text and is set once more.
TEST_F(MuxTest, ArmSetValueStoresInTheDesignAndSignalsThroughTheMux)
{
    KvParamMux &mux = make({ arm("In0", "false"), arm("In1", "false") }, "false");
    KvParamMuxArm &arm1 = *mux.arms()[1];
    QSignalSpy armSpy(&arm1, &KvParamMuxArm::modified);
    QSignalSpy muxSpy(&mux, &parameters::KvParam::modified);
    const std::vector<ArmStep> steps {
        { "a[0].p[0];;b[0].p[0]", { "a[0].p[0]", "b[0].p[0]" }, true },
        { "a[0].p[0];b[0].p[0]", { "a[0].p[0]", "b[0].p[0]" }, false },
        // Not the joined text, so set again (to the same two ports).
        { "a[0].p[0];;b[0].p[0]", { "a[0].p[0]", "b[0].p[0]" }, true },
        { "", {}, true },
    };
    for (const ArmStep &step : steps) {
        SCOPED_TRACE(step.text);
        const int emitted = armSpy.count();
        const int changes = context.changes;
        EXPECT_EQ(arm1.setValue(step.text), KvError::success());
        EXPECT_EQ(armPorts(1), step.stored);
        EXPECT_EQ(arm1.value(), step.stored.join(';'));
        EXPECT_EQ(armSpy.count() - emitted, step.announced ? 1 : 0);
        // Each arm signal is matched by one mux signal, so the totals stay equal.
        EXPECT_EQ(muxSpy.count(), armSpy.count());
        EXPECT_EQ(context.changes - changes, step.announced ? 1 : 0);
    }
    EXPECT_TRUE(armPorts(0).isEmpty());
    // Arm 1's reference has the same form as those in the value errors.
    EXPECT_EQ(arm1.reference(), "m#MUX#1");
}

// With no design context set, each arm still keeps its ports under its own index; q[1] is stored
// although it is not a common port.
TEST(MuxWithoutDesign, ArmsKeepTheirPortsPerIndexInTheEmptyContext)
{
    KvParamTemplateMux made("m", "Mux", "G", { "p[0]" },
                            { arm("In0", "false"), arm("In1", "true") }, "", "false");
    const auto param = made.createParam();
    auto &mux = static_cast<KvParamMux &>(*param);
    EXPECT_EQ(mux.arms()[1]->setValue("p[0];q[1]"), KvError::success());
    EXPECT_EQ(mux.arms()[1]->value(), "p[0];q[1]");
    EXPECT_EQ(mux.arms()[0]->value(), "");
}

TEST_F(MuxTest, PossibleConnectionsAreTheCommonPortsThatResolve)
{
    // Besides p[0] and q[1], the common ports include text that is not a location and a repeated
    // p[0].
    KvParamTemplateMux made("m", "Mux", "G", { "p[0]", "no location", "q[1]", "p[0]" },
                            { arm("In0", "false") }, "", "false");
    const auto param = made.createParam();
    param->setDesignContext(&context);
    const parameters::KvFitChipLocationSet locations =
        static_cast<KvParamMux &>(*param).possibleConnections();
    QStringList texts;
    for (const auto &location : locations)
        texts << location.text();
    texts.sort();
    // What does not resolve is left out, and the repeated p[0] appears once.
    EXPECT_EQ(texts, (QStringList { "p[0]", "q[1]" }));
}

// The first arm that must be connected and has exactly one visible option
// is set to it; arm 0 may stay empty and is never touched.
struct SingleCase
{
    const char *label;
    Candidates candidates;
    const char *requirePreferred;
    const char *arm1;
    bool result;
    const char *arm1After;
    // Whether the mux emits modified() once.
    bool announced;
};

void PrintTo(const SingleCase &c, std::ostream *os) { *os << c.label; }

class MuxSingleChoice : public MuxTest, public ::testing::WithParamInterface<SingleCase>
{
};

TEST_P(MuxSingleChoice, SetsTheFirstRequiredArmToTheOnlyOption)
{
    const SingleCase &c = GetParam();
    // In0 may stay empty, so In1 is the first required arm and In2, also required, is never
    // touched; there is a single common port.
    KvParamMux &mux = make({ arm("In0", "true"), arm("In1", "false"), arm("In2", "false") },
                           c.requirePreferred, 1);
    offer({ c.candidates });
    connect(1, c.arm1);
    QSignalSpy spy(&mux, &parameters::KvParam::modified);
    // The helper is called on the whole mux and reports whether the first required arm now holds
    // its only visible option.
    EXPECT_EQ(parameters::applySingleMuxArmChoice(mux), c.result);
    EXPECT_TRUE(armPorts(0).isEmpty());
    EXPECT_EQ(mux.arms()[1]->value(), c.arm1After);
    EXPECT_TRUE(armPorts(2).isEmpty());
    EXPECT_EQ(spy.count(), c.announced ? 1 : 0);
}

// With requirePreferred true, portBOther is hidden, leaving one visible option. A connection to x
// is replaced by the only option. An arm already holding that option succeeds without a signal,
// and two visible options or none leave the arm as it was and return false.
INSTANTIATE_TEST_SUITE_P(
    Mux, MuxSingleChoice,
    ::testing::Values(
        SingleCase { "OneVisible", { muxPortA }, "false", "", true, "a[0].p[0]", true },
        SingleCase { "TwoVisible", { muxPortA, muxPortB }, "false", "", false, "", false },
        SingleCase {
            "HiddenOptionsDoNotCount", { muxPortA, portBOther }, "true", "", true, "a[0].p[0]", true },
        SingleCase { "ConnectedElsewhereIsSwitched",
                     { muxPortA },
                     "false",
                     "x[0].p[0]",
                     true,
                     "a[0].p[0]",
                     true },
        SingleCase { "AlreadyConnectedSucceedsWithoutAChange",
                     { muxPortA },
                     "false",
                     "a[0].p[0]",
                     true,
                     "a[0].p[0]",
                     false },
        SingleCase { "NoOptions", {}, "false", "", false, "", false }),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
