/*
 * Tests the signal parameter and its template against an in-memory design context. Each fixture
 * test builds a template from a set of texts, makes a param and attaches the fake context. It then
 * offers candidates and stores connections under sig[0], and checks the evaluation order, the
 * option table, the constraints, the value errors, value setting and auto-connection. Template
 * availability tests need no context and use a recording resource checker. Parameterized suites
 * keep each case in a struct whose label names the test and is what PrintTo shows.
 */
#include "KvParametersFixtures.h"
#include "config_toolkit/fitter/fitlib/KvDebugCapture.h"

#include "config_toolkit/parameters/KvParamSignal.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"

#include "common/KvTestUtil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using expressions::KvExprKind;
using parameters::KvConnectionCandidate;
using parameters::KvConnectionOptions;
using parameters::KvParamSignal;
using parameters::KvParamTemplateSignal;
using parameters::KvParamType;
using validation::KvConstraintTemplate;
using validation::KvConstraintType;

namespace {

using Details = std::vector<std::pair<QString, QString>>;

// The second field ("A0") is the name that messages and error details use for the port. portA and
// portB differ in their last field (0 and 1), and with requirePreferred on, only portA stays a
// visible option.
const KvConnectionCandidate portA { "a[0].p[0]", "A0", 0 };
const KvConnectionCandidate portB { "b[0].p[0]", "B0", 1 };

// The template texts of a signal; every test changes only what it is about.
struct SignalTexts
{
    // It must match the "sig[0]" key that offer() and connect() write, or the signal sees no
    // candidates or connections.
    QString port = "sig[0]";
    QString name = "Sig";
    QString group = "G";
    QString desc = "D";
    QString visible = "true";
    QString inSummary = "false";
    QString canBeEmpty = "false";
    // This filter is handed to the resource checker with each location it is asked about, e.g. {
    // "blk[0].port[3]", "ip" }.
    QString allowedIp = "ip";
    QString requirePreferred = "false";
    // With false, more than one connection is reported as an error even where the port allows
    // several.
    bool multiSelect = true;
    // Only a dependency makes isAvailable() ask the checker; any other template is available
    // without asking.
    bool isDependency = false;
    std::vector<KvConstraintTemplate> constraints;
};

// The texts are taken by value so the constraint templates can be moved into the template; the
// argument order must follow the constructor's.
std::unique_ptr<KvParamTemplateSignal> signalTemplate(SignalTexts texts)
{
    return std::make_unique<KvParamTemplateSignal>(
        texts.port, texts.name, texts.group, texts.desc, texts.visible, texts.inSummary,
        texts.canBeEmpty, texts.allowedIp, texts.requirePreferred, texts.multiSelect,
        texts.isDependency, std::move(texts.constraints));
}

// QString::split turns "" into one empty item, so the empty text is mapped to an empty list, which
// the fake context treats as a disconnect. KeepEmptyParts keeps "a;;b" as three items, so the
// empty-item cases reach the design.
QStringList connectionList(const QString &value)
{
    return value.isEmpty() ? QStringList() : value.split(';', Qt::KeepEmptyParts);
}

// A signal on the fake design context; its port is sig[0], so its
// candidates are those of the reference sig[0] and its connections those
// stored under sig[0].
class SignalTest : public ::testing::Test
{
protected:
    // The old param is released before its template is replaced, so it never outlives the template
    // that made it. The returned reference stays valid until the next make(); the downcast is
    // backed by the type check before it.
    KvParamSignal &make(SignalTexts texts = SignalTexts())
    {
        m_param.reset();
        m_template = signalTemplate(std::move(texts));
        m_param = m_template->createParam();
        EXPECT_EQ(m_param->type(), KvParamType::SIGNAL);
        m_param->setDesignContext(&context);
        return static_cast<KvParamSignal &>(*m_param);
    }

    // The options for sig[0] are replaced as a whole, so a second call drops the candidates of the
    // first. multipleAllowed false makes several connections an error even on a multi-select
    // signal.
    void offer(std::vector<KvConnectionCandidate> candidates, bool multipleAllowed = true)
    {
        KvConnectionOptions options;
        options.multipleAllowed = multipleAllowed;
        options.candidates.insert(candidates.begin(), candidates.end());
        context.candidates.insert("sig[0]", options);
    }

    // The stored list replaces any earlier one; "" removes sig[0] from the connections.
    void connect(const QString &value)
    {
        context.setConnectionsOf("sig[0]", connectionList(value));
    }

    // Shared by make(), offer() and connect(); its changes counter counts each parameterChanged
    // call the signal makes.
    kvtest::KvFakeDesignContext context;
    kvtest::KvRecordingCallback recorder;

private:
    // Members are destroyed in reverse order, so m_param goes before the template that created it.
    std::unique_ptr<KvParamTemplateSignal> m_template;
    std::unique_ptr<parameters::KvParam> m_param;
};

// The pending evaluations of a signal whose texts all hold marks, in the
// order a pass runs them; the first failure ends the pass.
struct SignalOrderCase
{
    const char *label;
    bool withConstraint;
    const char *failing; // the text whose evaluation fails, or null
    // The exact texts the callback is asked, in order; texts that are never asked are absent.
    QStringList expected;
};

// gtest prints a case through this, so failures show only its label.
void PrintTo(const SignalOrderCase &c, std::ostream *os) { *os << c.label; }

class SignalEvaluationOrder : public SignalTest, public ::testing::WithParamInterface<SignalOrderCase>
{
};

TEST_P(SignalEvaluationOrder, RunsInOrderAndStopsAtTheFirstFailure)
{
    const SignalOrderCase &c = GetParam();
    SignalTexts texts;
    // Each text is a distinct mark, so every recorded call shows which text was evaluated.
    texts.name = "`${name}`";
    texts.group = "`${group}`";
    texts.desc = "`${desc}`";
    texts.visible = "`${visible}`";
    texts.inSummary = "`${summary}`";
    texts.canBeEmpty = "`${empty}`";
    texts.requirePreferred = "`${preferred}`";
    if (c.withConstraint)
        texts.constraints.emplace_back(KvConstraintType::DENY, "x.*", "`${valid}`");
    KvParamSignal &signal = make(std::move(texts));
    // Before any pass the flags are false, because their texts are marks and not "true".
    EXPECT_FALSE(signal.canBeEmpty());
    EXPECT_FALSE(signal.requirePreferred());

    // Answers are keyed by text and kind, so asking a string text as BOOL would get the unscripted
    // error.
    for (const char *text : { "`${name}`", "`${group}`", "`${desc}`" })
        recorder.script(text, KvExprKind::STRING, "shown");
    for (const char *text :
         { "`${visible}`", "`${summary}`", "`${empty}`", "`${preferred}`", "`${valid}`" })
        recorder.script(text, KvExprKind::BOOL, true);
    // A later script for the same text and kind overwrites the earlier one, turning that text into
    // an error; only the name is a STRING text.
    if (c.failing)
        recorder.script(c.failing,
                        c.failing == QString("`${name}`") ? KvExprKind::STRING : KvExprKind::BOOL,
                        "failed here", true);

    const KvError result = signal.evaluate(recorder.callback());

    QStringList asked;
    for (const auto &call : recorder.calls)
        asked << call.first;
    EXPECT_EQ(asked, c.expected);
    // A pass returns the error of the failing text (code -1); success is code 0.
    EXPECT_EQ(result.code, c.failing ? -1 : 0);
    if (c.failing) {
        EXPECT_EQ(result.message(), "failed here");
    }
    // A failing flag keeps its value, and the flags after it are not asked.
    EXPECT_EQ(signal.canBeEmpty(),
              asked.contains("`${empty}`") && c.failing != QString("`${empty}`"));
    EXPECT_EQ(signal.requirePreferred(),
              asked.contains("`${preferred}`") && c.failing != QString("`${preferred}`"));
}

// The order in which a pass asks the plain texts: name, group and description, then the four
// flags.
const QStringList allTexts { "`${name}`",    "`${group}`", "`${desc}`",     "`${visible}`",
                             "`${summary}`", "`${empty}`", "`${preferred}`" };

// With a constraint template, `${valid}` is asked before the name, so a name failure still shows
// it. An `${empty}` failure stops after six texts, so `${preferred}` is never asked.
INSTANTIATE_TEST_SUITE_P(
    Signal, SignalEvaluationOrder,
    ::testing::Values(
        SignalOrderCase { "ConstraintRebuildAfterCacheClear", true, nullptr,
                    QStringList { "`${valid}`" } + allTexts },
        SignalOrderCase { "NoRebuildWithoutConstraintTemplates", false, nullptr, allTexts },
        SignalOrderCase { "NameFailureEndsThePass", true, "`${name}`", { "`${valid}`", "`${name}`" } },
        SignalOrderCase { "CanBeEmptyFailureSkipsRequirePreferred", false, "`${empty}`",
                    allTexts.mid(0, 6) },
        SignalOrderCase { "RequirePreferredLast", false, "`${preferred}`", allTexts }),
    [](const auto &info) { return std::string(info.param.label); });

// The option table is built on the first options() call and kept. A pass rebuilds it from the
// current offer before the unscripted name fails: A, then B.
TEST_F(SignalTest, EveryPassBuildsTheOptionsAfreshEvenWhenItFails)
{
    SignalTexts texts;
    texts.name = "`${name}`";
    KvParamSignal &signal = make(std::move(texts));
    offer({ portA });
    ASSERT_EQ(signal.options().order, std::list<QString> { "a[0].p[0]" });
    offer({ portB });
    // Between passes the table is kept, whatever the design offers now.
    EXPECT_EQ(signal.options().order, std::list<QString> { "a[0].p[0]" });

    EXPECT_TRUE(signal.evaluate(recorder.callback()).isError()); // the name is not scripted
    EXPECT_EQ(signal.options().order, std::list<QString> { "b[0].p[0]" });
}

// The constraints follow the connections the last pass saw, and their
// target patterns rule connections out.
TEST_F(SignalTest, ConstraintsAreRebuiltFromTheConnectionsByEachPass)
{
    // The target pattern matches ports of block b[0]; the condition "true" always holds, and the
    // one rule names the parameter "mode".
    SignalTexts texts;
    texts.constraints.emplace_back(KvConstraintType::DENY, "b\\[0\\].*", "true",
                                   kvtest::namedParamRules({ "mode" }));
    KvParamSignal &signal = make(std::move(texts));
    offer({ portA, portB });
    connect("b[0].p[0]");
    // Before a pass there are no constraints and no errors even though b[0].p[0] is connected,
    // because both come from the last pass.
    EXPECT_TRUE(signal.constraints().empty());
    EXPECT_TRUE(signal.valueErrors().empty());

    ASSERT_FALSE(signal.evaluate(recorder.callback()).isError());
    const auto constraints = signal.constraints();
    ASSERT_EQ(constraints.size(), 1u);
    // "dev" is the fake context's device id; the target is the block of the connected port,
    // b[0].p[0] giving b[0].
    EXPECT_EQ(constraints[0]->deviceId(), "dev");
    EXPECT_EQ(constraints[0]->targetLocation(), "b[0]");
    EXPECT_EQ(constraints[0]->paramId(), "mode");
    const auto errors = signal.valueErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The message names the port by its candidate name B0, not by its location.
    EXPECT_EQ(errors[0].error.message(),
              "The current personality does not support the following connection(s) : B0");

    // After reconnecting to a[0].p[0], nothing matches the pattern, so the next pass leaves no
    // constraint and no error.
    connect("a[0].p[0]");
    ASSERT_FALSE(signal.evaluate(recorder.callback()).isError());
    EXPECT_TRUE(signal.constraints().empty());
    EXPECT_TRUE(signal.valueErrors().empty());
}

// One signal changed step by step: the design holds the value, an equal
// list (same ports, same order) is no change, anything else is stored as
// split and announced once.
struct SetStep
{
    // The text given to setValue.
    const char *text;
    // The list the design must then hold under sig[0]; empty means the key is absent.
    QStringList stored;
    // Whether the change is announced, both as modified and as a parameterChanged call.
    bool announced;
};

// The steps run in sequence on one signal: repeating a list is no change, reversing it is one, an
// empty item is kept as "", and "" disconnects once.
TEST_F(SignalTest, SetValueStoresInTheDesignAndAnnouncesOnlyChanges)
{
    KvParamSignal &signal = make();
    QSignalSpy spy(&signal, &parameters::KvParam::modified);
    const std::vector<SetStep> steps {
        { "a[0].p[0];b[0].p[0]", { "a[0].p[0]", "b[0].p[0]" }, true },
        { "a[0].p[0];b[0].p[0]", { "a[0].p[0]", "b[0].p[0]" }, false },
        { "b[0].p[0];a[0].p[0]", { "b[0].p[0]", "a[0].p[0]" }, true },
        { "a[0].p[0];;b[0].p[0]", { "a[0].p[0]", "", "b[0].p[0]" }, true },
        { "", {}, true },
        { "", {}, false },
    };
    for (const SetStep &step : steps) {
        SCOPED_TRACE(step.text);
        // The counts are read before each step, so only what that step announces is compared.
        const int emitted = spy.count();
        const int changes = context.changes;
        EXPECT_EQ(signal.setValue(step.text), KvError::success());
        EXPECT_EQ(context.connections.value("sig[0]"), step.stored);
        // The design holds a key only while there are connections; "" removes it rather than
        // storing an empty list.
        EXPECT_EQ(context.connections.contains("sig[0]"), !step.stored.isEmpty());
        EXPECT_EQ(signal.value(), step.stored.join(';'));
        EXPECT_EQ(spy.count() - emitted, step.announced ? 1 : 0);
        EXPECT_EQ(context.changes - changes, step.announced ? 1 : 0);
    }
}

// Without a design context the value round-trips through the param itself, while the port text,
// which is not a location, leaves signalLocation() with an error.
TEST(SignalWithoutDesign, APortThatDoesNotResolveKeepsTheEmptyContextsList)
{
    SignalTexts texts;
    texts.port = "no location";
    const auto made = signalTemplate(std::move(texts));
    const auto param = made->createParam();
    EXPECT_TRUE(param->value().isEmpty());
    EXPECT_EQ(param->setValue("p[0];q[1]"), KvError::success());
    EXPECT_EQ(param->value(), "p[0];q[1]");
    EXPECT_TRUE(static_cast<KvParamSignal &>(*param).signalLocation().error().isError());
}

// The value check: empty values, the single-port rule, unsupported and
// unknown ports. The port names shown by the design are "PORTA p0" etc.
struct CheckCase
{
    const char *label;
    // A text so case is tested: "TRUE" counts as true.
    const char *canBeEmpty;
    bool multiSelect;
    // The design's rule for the port, separate from the template's multiSelect; either one set to
    // false forbids several connections.
    bool multipleAllowed;
    const char *requirePreferred;
    std::vector<KvConnectionCandidate> candidates;
    const char *value;
    // Error details are (port, candidate name) pairs, given only for ports that are candidates.
    const char *message; // empty when the value is fine
    Details details;
};

void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.label; }

class SignalCheck : public SignalTest, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(SignalCheck, ReportsTheValuesProblem)
{
    const CheckCase &c = GetParam();
    SignalTexts texts;
    texts.canBeEmpty = c.canBeEmpty;
    texts.multiSelect = c.multiSelect;
    texts.requirePreferred = c.requirePreferred;
    KvParamSignal &signal = make(std::move(texts));
    offer(c.candidates, c.multipleAllowed);
    // Messages name ports by these pin names; x[0].p[0] has a pin name but is never a candidate.
    context.pinNames = { { "a[0].p[0]", "PORTA p0" },
                         { "b[0].p[0]", "PORTB p0" },
                         { "x[0].p[0]", "PORTX p0" } };
    // No pass is run: valueErrors() is checked straight from the stored connections and the offer.
    connect(c.value);

    const auto errors = signal.valueErrors();
    if (QString(c.message).isEmpty()) {
        // The streamed message is only evaluated when the check fails, that is when errors holds
        // at least one entry.
        EXPECT_TRUE(errors.empty()) << errors.front().error.message().toStdString();
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error.code, -1);
    EXPECT_EQ(errors[0].error.message(), c.message);
    EXPECT_EQ(errors[0].reference, "sig[0]");
    EXPECT_EQ(errors[0].details, c.details);
}

// An empty value gets a different message depending on whether any candidate exists. A
// non-candidate among several is named in the message but left out of the details. An empty item
// among several counts as an empty value.
INSTANTIATE_TEST_SUITE_P(
    Signal, SignalCheck,
    ::testing::Values(
        CheckCase { "EmptyWithCandidates",
                    "false",
                    true,
                    true,
                    "false",
                    { portA },
                    "",
                    "The 'Sig' parameter must not be empty.",
                    {} },
        CheckCase { "EmptyWithoutCandidates",
                    "false",
                    true,
                    true,
                    "false",
                    {},
                    "",
                    "Signal 'Sig' requires a connection, but no connections are possible on the "
                    "currently selected device.",
                    {} },
        CheckCase { "EmptyAllowed", "true", true, true, "false", {}, "", "", {} },
        CheckCase { "EmptyAllowedByAnyCase", "TRUE", true, true, "false", { portA }, "", "", {} },
        CheckCase {
            "OneCandidate", "false", true, true, "false", { portA, portB }, "a[0].p[0]", "", {} },
        CheckCase { "SeveralWhereAllowed",
                    "false",
                    true,
                    true,
                    "false",
                    { portA, portB },
                    "a[0].p[0];b[0].p[0]",
                    "",
                    {} },
        CheckCase { "SeveralOnASingleSelectSignal",
                    "false",
                    false,
                    true,
                    "false",
                    { portA, portB },
                    "a[0].p[0];b[0].p[0]",
                    "Parameter 'Sig' can only be connected to a single port, but it is connected "
                    "to: PORTA p0, PORTB p0",
                    { { "a[0].p[0]", "A0" }, { "b[0].p[0]", "B0" } } },
        CheckCase { "SeveralOnAPortThatAllowsOne",
                    "false",
                    true,
                    false,
                    "false",
                    { portA, portB },
                    "a[0].p[0];b[0].p[0]",
                    "Parameter 'Sig' can only be connected to a single port, but it is connected "
                    "to: PORTA p0, PORTB p0",
                    { { "a[0].p[0]", "A0" }, { "b[0].p[0]", "B0" } } },
        CheckCase { "SeveralWithANonCandidateDetailsOnlyTheOffered",
                    "false",
                    false,
                    true,
                    "false",
                    { portA },
                    "a[0].p[0];x[0].p[0]",
                    "Parameter 'Sig' can only be connected to a single port, but it is connected "
                    "to: PORTA p0, PORTX p0",
                    { { "a[0].p[0]", "A0" } } },
        CheckCase { "NoCandidateIsNamedByItsPin",
                    "false",
                    true,
                    true,
                    "false",
                    { portA },
                    "x[0].p[0]",
                    "'PORTX p0' is not a valid choice for the 'Sig' parameter.",
                    {} },
        CheckCase { "EmptyItemAmongSeveral",
                    "false",
                    true,
                    true,
                    "false",
                    { portA, portB },
                    "a[0].p[0];;b[0].p[0]",
                    "The 'Sig' parameter must not be empty.",
                    {} },
        CheckCase { "NotPreferredWhenPreferredRequired",
                    "false",
                    true,
                    true,
                    "true",
                    { portA, portB },
                    "b[0].p[0]",
                    "The current personality does not support the following connection(s) : B0",
                    {} },
        CheckCase { "PreferredWhenPreferredRequired",
                    "false",
                    true,
                    true,
                    "true",
                    { portA, portB },
                    "a[0].p[0]",
                    "",
                    {} }),
    [](const auto &info) { return std::string(info.param.label); });

// Both candidates stay in the table in offer order; the other candidate is hidden, and its
// guidance is 1.
TEST_F(SignalTest, RequirePreferredHidesTheOtherCandidates)
{
    SignalTexts texts;
    texts.requirePreferred = "true";
    KvParamSignal &signal = make(std::move(texts));
    offer({ portA, portB });
    const auto options = signal.options();
    ASSERT_EQ(options.order, (std::list<QString> { "a[0].p[0]", "b[0].p[0]" }));
    EXPECT_TRUE(options.find("a[0].p[0]")->visible);
    EXPECT_FALSE(options.find("b[0].p[0]")->visible);
    EXPECT_EQ(options.find("b[0].p[0]")->guidance, 1);
}

// setValueChecked keeps, in the text's order, the items that are options
// (hidden ones included), and sets the rest through setValue.
struct CheckedCase
{
    const char *label;
    // The connections stored before the call.
    const char *current;
    const char *text;
    // What the design must hold afterwards, in the order of the text.
    QStringList stored;
};

void PrintTo(const CheckedCase &c, std::ostream *os) { *os << c.label; }

class SignalSetChecked : public SignalTest, public ::testing::WithParamInterface<CheckedCase>
{
};

// The current connections are stored first, because a connected non-candidate becomes a hidden
// option and so survives the filter.
TEST_P(SignalSetChecked, DropsWhatIsNotOffered)
{
    const CheckedCase &c = GetParam();
    KvParamSignal &signal = make();
    offer({ portA, portB });
    connect(c.current);
    EXPECT_EQ(signal.setValueChecked(c.text), KvError::success());
    EXPECT_EQ(context.connections.value("sig[0]"), c.stored);
}

// Items that are not options are dropped, as are empty items, while repeats and order are kept.
// When nothing is left the signal is disconnected.
INSTANTIATE_TEST_SUITE_P(
    Signal, SignalSetChecked,
    ::testing::Values(
        CheckedCase { "UnofferedItemDropped", "", "a[0].p[0];x[0].p[0]", { "a[0].p[0]" } },
        CheckedCase { "NothingOfferedDisconnects", "a[0].p[0]", "x[0].p[0]", {} },
        CheckedCase { "OrderAndRepeatsKept",
                      "",
                      "b[0].p[0];a[0].p[0];b[0].p[0]",
                      { "b[0].p[0]", "a[0].p[0]", "b[0].p[0]" } },
        CheckedCase {
            "EmptyItemsDropped", "", "a[0].p[0];;b[0].p[0]", { "a[0].p[0]", "b[0].p[0]" } },
        CheckedCase { "ConnectedNonCandidateStaysAsAHiddenOption",
                      "x[0].p[0]",
                      "x[0].p[0];a[0].p[0]",
                      { "x[0].p[0]", "a[0].p[0]" } }),
    [](const auto &info) { return std::string(info.param.label); });

// One auto-connect case: the offer, the two flag texts, the connections stored beforehand, and the
// expected return and resulting value.
struct AutoCase
{
    const char *label;
    std::vector<KvConnectionCandidate> candidates;
    const char *canBeEmpty;
    const char *requirePreferred;
    const char *current;
    bool connected;
    const char *value;
};

void PrintTo(const AutoCase &c, std::ostream *os) { *os << c.label; }

class SignalAutoConnect : public SignalTest, public ::testing::WithParamInterface<AutoCase>
{
};

TEST_P(SignalAutoConnect, ConnectsOnlyTheSingleVisibleOption)
{
    const AutoCase &c = GetParam();
    SignalTexts texts;
    texts.canBeEmpty = c.canBeEmpty;
    texts.requirePreferred = c.requirePreferred;
    KvParamSignal &signal = make(std::move(texts));
    offer(c.candidates);
    connect(c.current);
    // The spy is attached after connect(), so it counts only what autoConnectSingleOption
    // announces.
    QSignalSpy spy(&signal, &parameters::KvParam::modified);
    EXPECT_EQ(signal.autoConnectSingleOption(), c.connected);
    EXPECT_EQ(signal.value(), c.value);
    EXPECT_EQ(spy.count(), c.connected ? 1 : 0);
}

// Only a single visible option is connected: a hidden one does not count against it. No connection
// is made when there are two, none, any existing connection (even to a non-candidate), or when the
// value may stay empty.
INSTANTIATE_TEST_SUITE_P(
    Signal, SignalAutoConnect,
    ::testing::Values(
        AutoCase { "OneVisible", { portA }, "false", "false", "", true, "a[0].p[0]" },
        AutoCase {
            "OneVisibleOneHidden", { portA, portB }, "false", "true", "", true, "a[0].p[0]" },
        AutoCase { "TwoVisible", { portA, portB }, "false", "false", "", false, "" },
        AutoCase { "NoOptions", {}, "false", "false", "", false, "" },
        AutoCase {
            "AlreadyConnected", { portA }, "false", "false", "b[0].p[0]", false, "b[0].p[0]" },
        AutoCase { "MayStayEmpty", { portA }, "true", "false", "", false, "" }),
    [](const auto &info) { return std::string(info.param.label); });

// Whether a signal template can be satisfied at a location: only a
// dependency asks the device, about its port under the placed block.
struct AvailabilityCase
{
    const char *label;
    bool isDependency;
    // The port text of the template; only its last part is joined to the placed block.
    const char *port;
    bool answer;
    // The (location, allowed-IP) pairs the checker must have been asked, in order.
    std::vector<std::pair<QString, QString>> asked;
    bool available;
};

void PrintTo(const AvailabilityCase &c, std::ostream *os) { *os << c.label; }

// No design context is involved; availability is a question for the template and the checker
// alone.
class SignalAvailability : public ::testing::TestWithParam<AvailabilityCase>
{
};

TEST_P(SignalAvailability, AsksTheCheckerAboutThePortOfTheBlock)
{
    const AvailabilityCase &c = GetParam();
    SignalTexts texts;
    texts.port = c.port;
    texts.isDependency = c.isDependency;
    const auto made = signalTemplate(std::move(texts));
    kvtest::KvRecordingChecker checker;
    checker.answer = c.answer;
    KvDebugCapture debug;
    EXPECT_EQ(made->isAvailable(checker, fitter::fitlib::KvFitChipLocation::fromString("blk[0]")),
              c.available);
    EXPECT_EQ(checker.asked, c.asked);
}

// A non-dependency is available even though the checker would say no. A port that does not parse
// counts as available without asking, and its failure is only logged.
INSTANTIATE_TEST_SUITE_P(
    Signal, SignalAvailability,
    ::testing::Values(
        AvailabilityCase { "NotADependency", false, "no port", false, {}, true },
        AvailabilityCase {
            "PortOfTheBlock", true, "port[3]", false, { { "blk[0].port[3]", "ip" } }, false },
        AvailabilityCase {
            "LastPartOnly", true, "a[0].b[2]", true, { { "blk[0].b[2]", "ip" } }, true },
        AvailabilityCase { "UnparsablePort", true, "port", false, {}, true }),
    [](const auto &info) { return std::string(info.param.label); });

// The one debug line names the port text and the parse error; only its start is compared.
TEST(SignalAvailabilityLog, AnUnparsablePortIsNamedInTheDebugLog)
{
    SignalTexts texts;
    texts.port = "port";
    texts.isDependency = true;
    const auto made = signalTemplate(std::move(texts));
    kvtest::KvRecordingChecker checker;
    KvDebugCapture debug;
    EXPECT_TRUE(
        made->isAvailable(checker, fitter::fitlib::KvFitChipLocation::fromString("blk[0]")));
    ASSERT_EQ(debug.lines().size(), 1);
    EXPECT_TRUE(debug.lines().front().startsWith(
        "Failed to parse 'port' location from KvParamTemplateSignal. Port: port. Failed to parse "
        "location 'port'."))
        << debug.lines().front().toStdString();
}

} // namespace
