/*
 * Tests the behaviour shared by the string, bool, range, doc and custom parameter kinds. Most
 * tests build a template from literal or marked texts, make a parameter with createParam, script
 * the recorder's answers for the marked texts and run evaluate. They then compare the recorded
 * calls or the parameter's values. Tables cover each kind's fixed evaluation order, which texts
 * count as true, how an expression default treats editable and read-only parameters, and how range
 * values are snapped, checked and given decimals. Other tests cover setValue signalling, the
 * design context, custom arguments and template availability.
 */
#include "KvParametersFixtures.h"

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/parameters/KvParamBool.h"
#include "config_toolkit/parameters/KvParamCustom.h"
#include "config_toolkit/parameters/KvParamDoc.h"
#include "config_toolkit/parameters/KvParamRange.h"
#include "config_toolkit/parameters/KvParamString.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::parameters;
using expressions::KvExprKind;

namespace {

// A text that holds an expression mark, named after what it stands for.
QString kindsMarked(const char *what) { return QStringLiteral("`${%1}`").arg(QLatin1String(what)); }

// The recorded calls as "text:kind" with the text's mark stripped.
QStringList callsOf(const kvtest::KvRecordingCallback &recorder)
{
    QStringList calls;
    for (const auto &call : recorder.calls) {
        QString text = call.first;
        if (text.startsWith(QLatin1String("`${")) && text.endsWith(QLatin1String("}`")))
            text = text.mid(3, text.size() - 5);
        // Any kind other than BOOL or FLOAT prints as S.
        const char *kind = call.second == expressions::BOOL ? "B"
            : call.second == expressions::FLOAT             ? "F"
                                                            : "S";
        calls << text + QLatin1Char(':') + QLatin1String(kind);
    }
    return calls;
}

// Scripts every marked text of the common texts with neutral answers.
void scriptCommon(kvtest::KvRecordingCallback &recorder)
{
    // Each text answers with its own name, so "`${name}`" yields "name" and the pass has something
    // to store.
    for (const char *text : { "name", "group", "desc", "default" })
        recorder.script(kindsMarked(text), expressions::STRING, QString::fromLatin1(text));
    // The flags answer true, so the parameter becomes editable, and in PendingOrder its second
    // pass skips the default.
    for (const char *flag : { "visible", "editable", "inSummary" })
        recorder.script(kindsMarked(flag), expressions::BOOL, true);
}

struct KindsOrderCase
{
    const char *label;
    // A factory, because a template is held by unique_ptr while the case itself must be copyable.
    std::function<std::unique_ptr<KvParamTemplate>()> makeTemplate;
    std::function<void(kvtest::KvRecordingCallback &)> script;
    // The "text:kind" calls one pass must make, in order.
    QStringList expected;
};

class PendingOrder : public ::testing::TestWithParam<KindsOrderCase>
{
};

TEST_P(PendingOrder, PassRunsTheEvaluationsInTheirFixedOrder)
{
    const KindsOrderCase &c = GetParam();
    const std::unique_ptr<KvParamTemplate> t = c.makeTemplate();
    const std::unique_ptr<KvParam> param = t->createParam();
    kvtest::KvRecordingCallback recorder;
    scriptCommon(recorder);
    c.script(recorder);
    EXPECT_EQ(param->evaluate(recorder.callback()), KvError::success());
    EXPECT_EQ(callsOf(recorder), c.expected);
    // The list is kept: the next pass runs the same evaluations again
    // (the default of an editable parameter excepted once it is assigned).
    recorder.calls.clear();
    EXPECT_EQ(param->evaluate(recorder.callback()), KvError::success());
    QStringList again = c.expected;
    // Trace: string, range and custom get "editable" scripted true, so their second pass drops
    // "default:S". A doc parameter is never editable and evaluates its default again.
    if (param->isEditable())
        again.removeAll(QStringLiteral("default:S"));
    EXPECT_EQ(callsOf(recorder), again);
}

// The common texts in pass order; each kind puts its own texts before or after them.
const QStringList kCommonOrder = { "name:S",     "group:S",     "desc:S",   "visible:B",
                                   "editable:B", "inSummary:B", "default:S" };

// Traces: range evaluates resolution, max and min, the reverse of constructor order, before the
// common texts. Custom takes its arguments last first, skipping the literal one, and asks path and
// modal after the common texts. Doc has no editability text and asks its link last.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PendingOrder,
    ::testing::Values(
        KindsOrderCase { "string",
                    [] {
                        return std::make_unique<KvParamTemplateString>(
                            "s", kindsMarked("name"), kindsMarked("group"), kindsMarked("desc"), kindsMarked("default"),
                            kindsMarked("visible"), kindsMarked("editable"), kindsMarked("inSummary"));
                    },
                    [](kvtest::KvRecordingCallback &) {}, kCommonOrder },
        KindsOrderCase { "range",
                    [] {
                        return std::make_unique<KvParamTemplateRange>(
                            "r", kindsMarked("name"), kindsMarked("group"), kindsMarked("desc"), kindsMarked("default"),
                            kindsMarked("visible"), kindsMarked("editable"), kindsMarked("inSummary"),
                            kindsMarked("min"), kindsMarked("max"), kindsMarked("resolution"));
                    },
                    [](kvtest::KvRecordingCallback &r) {
                        r.script(kindsMarked("min"), expressions::FLOAT, 0.0);
                        r.script(kindsMarked("max"), expressions::FLOAT, 10.0);
                        r.script(kindsMarked("resolution"), expressions::FLOAT, 1.0);
                    },
                    QStringList { "resolution:F", "max:F", "min:F" } + kCommonOrder },
        KindsOrderCase { "custom",
                    [] {
                        return std::make_unique<KvParamTemplateCustom>(
                            "c", kindsMarked("name"), kindsMarked("group"), kindsMarked("desc"), kindsMarked("default"),
                            kindsMarked("visible"), kindsMarked("editable"), kindsMarked("inSummary"),
                            kindsMarked("path"), kindsMarked("modal"),
                            std::vector<QString> { kindsMarked("arg0"), "literal", kindsMarked("arg2") });
                    },
                    [](kvtest::KvRecordingCallback &r) {
                        r.script(kindsMarked("path"), expressions::STRING, "tool");
                        r.script(kindsMarked("modal"), expressions::BOOL, true);
                        r.script(kindsMarked("arg0"), expressions::STRING, "a0");
                        r.script(kindsMarked("arg2"), expressions::STRING, "a2");
                    },
                    QStringList { "arg2:S", "arg0:S" } + kCommonOrder
                        + QStringList { "path:S", "modal:B" } },
        KindsOrderCase { "doc",
                    [] {
                        return std::make_unique<KvParamTemplateDoc>(
                            "d", kindsMarked("name"), kindsMarked("group"), kindsMarked("desc"), kindsMarked("default"),
                            kindsMarked("visible"), kindsMarked("inSummary"), kindsMarked("link"));
                    },
                    [](kvtest::KvRecordingCallback &r) {
                        r.script(kindsMarked("link"), expressions::STRING, "manual");
                    },
                    QStringList { "name:S", "group:S", "desc:S", "visible:B", "inSummary:B",
                                  "default:S", "link:S" } }),
    [](const ::testing::TestParamInfo<KindsOrderCase> &info) { return info.param.label; });

TEST(ParamEvaluation, LiteralTextsAreConvertedOnceAndLeaveNothingPending)
{
    // Default "false", then visibility "TRUE", editability "True" and in-summary "yes".
    KvParamTemplateBool t("b", "Enable", "General", "Turns it on", "false", "TRUE", "True", "yes");
    const std::unique_ptr<KvParam> param = t.createParam();
    EXPECT_EQ(param->type(), KvParamType::BOOL);
    EXPECT_EQ(param->id(), "b");
    EXPECT_EQ(&param->paramTemplate(), &t);
    EXPECT_EQ(param->displayName(), "Enable");
    EXPECT_EQ(param->group(), "General");
    EXPECT_EQ(param->description(), "Turns it on");
    EXPECT_EQ(param->value(), "false");
    EXPECT_TRUE(param->isVisible());
    EXPECT_TRUE(param->isEditable());
    EXPECT_FALSE(param->isInSummary()); // only "true" in any case is true
    kvtest::KvRecordingCallback recorder;
    // Literal texts were converted when the parameter was made, so the pass has nothing to ask.
    EXPECT_EQ(param->evaluate(recorder.callback()), KvError::success());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(param->valueErrors().empty());
    EXPECT_TRUE(param->constraints().empty());
}

class LiteralFlag : public ::testing::TestWithParam<std::pair<const char *, bool>>
{
};

TEST_P(LiteralFlag, OnlyTrueInAnyCaseIsTrue)
{
    const char *text = GetParam().first;
    // The same text is used for visibility, editability and in-summary, so all three must agree.
    KvParamTemplateString t("s", "S", "g", "d", "", text, text, text);
    const std::unique_ptr<KvParam> param = t.createParam();
    EXPECT_EQ(param->isVisible(), GetParam().second);
    EXPECT_EQ(param->isEditable(), GetParam().second);
    EXPECT_EQ(param->isInSummary(), GetParam().second);
}

// Only the spelling of "true" counts, in any case; "yes", "1" and the empty text are false.
INSTANTIATE_TEST_SUITE_P(Texts, LiteralFlag,
                         ::testing::Values(std::make_pair("true", true),
                                           std::make_pair("True", true),
                                           std::make_pair("TRUE", true),
                                           std::make_pair("yes", false), std::make_pair("1", false),
                                           std::make_pair("", false)));

TEST(ParamEvaluation, PendingTextsHoldTheirPendingValuesUntilTheFirstPass)
{
    KvParamTemplateString t("s", kindsMarked("name"), "g", "d", kindsMarked("default"), kindsMarked("visible"),
                            kindsMarked("editable"), kindsMarked("inSummary"));
    const std::unique_ptr<KvParam> param = t.createParam();
    // Before any pass, a marked name and default read empty, marked visibility and in-summary read
    // false, and a marked editability reads true.
    EXPECT_EQ(param->displayName(), QString());
    EXPECT_EQ(param->value(), QString());
    EXPECT_FALSE(param->isVisible());
    EXPECT_TRUE(param->isEditable());
    EXPECT_FALSE(param->isInSummary());

    kvtest::KvRecordingCallback recorder;
    recorder.script(kindsMarked("name"), expressions::STRING, "Speed");
    recorder.script(kindsMarked("visible"), expressions::BOOL, true);
    recorder.script(kindsMarked("editable"), expressions::BOOL, false);
    recorder.script(kindsMarked("inSummary"), expressions::BOOL, true);
    recorder.script(kindsMarked("default"), expressions::STRING, "fast");
    QSignalSpy spy(param.get(), &KvParam::modified);
    EXPECT_EQ(param->evaluate(recorder.callback()), KvError::success());
    EXPECT_EQ(param->displayName(), "Speed");
    EXPECT_TRUE(param->isVisible());
    EXPECT_FALSE(param->isEditable());
    EXPECT_TRUE(param->isInSummary());
    EXPECT_EQ(param->value(), "fast");
    EXPECT_EQ(spy.count(), 0); // evaluation never signals
}

TEST(ParamEvaluation, AFailureEndsThePassAndLeavesItsMemberUnchanged)
{
    KvParamTemplateString t("s", kindsMarked("name"), kindsMarked("group"), "d", kindsMarked("default"), "true",
                            "true", "false");
    const std::unique_ptr<KvParam> param = t.createParam();
    kvtest::KvRecordingCallback recorder;
    recorder.script(kindsMarked("name"), expressions::STRING, "First");
    recorder.script(kindsMarked("group"), expressions::STRING, "G");
    recorder.script(kindsMarked("default"), expressions::STRING, "dflt");
    ASSERT_EQ(param->evaluate(recorder.callback()), KvError::success());

    recorder.script(kindsMarked("name"), expressions::STRING, "name went wrong", true);
    recorder.script(kindsMarked("default"), expressions::STRING, "later");
    recorder.calls.clear();
    EXPECT_EQ(param->evaluate(recorder.callback()), KvError(-1, "name went wrong"));
    // The name is the first text evaluated, so the pass stops before group or default.
    EXPECT_EQ(callsOf(recorder), QStringList { "name:S" });
    // The failed evaluation leaves the last good display name in place.
    EXPECT_EQ(param->displayName(), "First");

    // Every pass starts again from the front.
    recorder.script(kindsMarked("name"), expressions::STRING, "Second");
    recorder.calls.clear();
    EXPECT_EQ(param->evaluate(recorder.callback()), KvError::success());
    // The default is not asked again, because editability is literal "true" and the first pass
    // already gave the parameter its value.
    EXPECT_EQ(callsOf(recorder), (QStringList { "name:S", "group:S" }));
    EXPECT_EQ(param->displayName(), "Second");
}

TEST(ParamEvaluation, AFailingDefaultOfANewParameterStopsBeforeLaterEvaluations)
{
    // Default and path are marked, and in a custom pass the path comes after the default.
    KvParamTemplateCustom t("c", "C", "g", "d", kindsMarked("default"), "true", "true", "false",
                            kindsMarked("path"), "false", {});
    const std::unique_ptr<KvParam> param = t.createParam();
    kvtest::KvRecordingCallback recorder;
    recorder.script(kindsMarked("default"), expressions::STRING, "no default", true);
    recorder.script(kindsMarked("path"), expressions::STRING, "tool");
    EXPECT_EQ(param->evaluate(recorder.callback()), KvError(-1, "no default"));
    // The path is never asked, so the parameter keeps an empty path as well as an empty value.
    EXPECT_EQ(callsOf(recorder), QStringList { "default:S" });
    EXPECT_EQ(param->value(), QString());
    EXPECT_EQ(static_cast<KvParamCustom &>(*param).path(), QString());
}

struct DefaultCase
{
    const char *label;
    const char *editable;
    const char *userValue; // set after the first pass; null for none
    const char *afterSecondPass;
};

class ExpressionDefault : public ::testing::TestWithParam<DefaultCase>
{
};

TEST_P(ExpressionDefault, EditableKeepsItsValueReadOnlyFollowsTheDefault)
{
    const DefaultCase &c = GetParam();
    // Editability is the literal c.editable, so the default is the only evaluated text.
    KvParamTemplateString t("s", "S", "g", "d", kindsMarked("default"), "true", c.editable, "false");
    const std::unique_ptr<KvParam> param = t.createParam();
    kvtest::KvRecordingCallback recorder;
    recorder.script(kindsMarked("default"), expressions::STRING, "first");
    ASSERT_EQ(param->evaluate(recorder.callback()), KvError::success());
    EXPECT_EQ(param->value(), "first");
    if (c.userValue)
        param->setValue(c.userValue);
    recorder.script(kindsMarked("default"), expressions::STRING, "second");
    ASSERT_EQ(param->evaluate(recorder.callback()), KvError::success());
    EXPECT_EQ(param->value(), c.afterSecondPass);
}

// Traces: an editable parameter without a user value keeps "first", because the default is taken
// only once, and with a user value it keeps "mine". A read-only one takes "second" on every pass,
// whether or not "mine" was refused.
INSTANTIATE_TEST_SUITE_P(
    Defaults, ExpressionDefault,
    ::testing::Values(DefaultCase { "editable_taken_once", "true", nullptr, "first" },
                      DefaultCase { "editable_user_value_kept", "true", "mine", "mine" },
                      DefaultCase { "readonly_reset_every_pass", "false", nullptr, "second" },
                      DefaultCase { "readonly_refuses_user_value", "false", "mine", "second" }),
    [](const ::testing::TestParamInfo<DefaultCase> &info) { return info.param.label; });

TEST(ParamSetValue, AChangeSignalsAndNotifiesTheDesignOnceAnEqualValueDoesNothing)
{
    KvParamTemplateString t("s", "S", "g", "d", "a", "true", "true", "false");
    const std::unique_ptr<KvParam> param = t.createParam();
    kvtest::KvFakeDesignContext context;
    param->setDesignContext(&context);
    EXPECT_EQ(param->designContext(), &context);
    QSignalSpy spy(param.get(), &KvParam::modified);

    EXPECT_EQ(param->setValue("a"), KvError::success());
    // An equal value neither signals nor notifies the design.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(context.changes, 0);

    EXPECT_EQ(param->setValue("b"), KvError::success());
    EXPECT_EQ(param->value(), "b");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(context.changes, 1);

    // setValueChecked signals and notifies on a change, as setValue does.
    EXPECT_EQ(param->setValueChecked("c"), KvError::success());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(context.changes, 2);
}

TEST(ParamSetValue, AReadOnlyParameterRefusesAnotherValueButAcceptsItsOwn)
{
    KvParamTemplateString t("mode", "Mode", "g", "d", "up", "true", "false", "false");
    const std::unique_ptr<KvParam> param = t.createParam();
    kvtest::KvFakeDesignContext context;
    param->setDesignContext(&context);
    QSignalSpy spy(param.get(), &KvParam::modified);
    EXPECT_EQ(param->setValue("up"), KvError::success());
    // The message names the parameter by its id, not its display name "Mode".
    EXPECT_EQ(param->setValue("down"),
              KvError(-1, "Parameter 'mode' is readonly and cannot be modified"));
    EXPECT_EQ(param->value(), "up");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(context.changes, 0);
}

TEST(ParamSetValue, DocumentationIsReadOnlyWhateverTheFileSays)
{
    // Default "see manual", visibility "true", in-summary "false" and link "chapter 3". There is
    // no editability text, and editable() reports "false".
    KvParamTemplateDoc t("doc", "Manual", "g", "d", "see manual", "true", "false", "chapter 3");
    EXPECT_EQ(t.editable(), "false");
    const std::unique_ptr<KvParam> param = t.createParam();
    EXPECT_EQ(param->type(), KvParamType::DOC);
    EXPECT_EQ(static_cast<KvParamDoc &>(*param).linkText(), "chapter 3");
    EXPECT_FALSE(param->isEditable());
    EXPECT_EQ(param->setValue("other"),
              KvError(-1, "Parameter 'doc' is readonly and cannot be modified"));
}

TEST(ParamDesignContext, ANewParameterOwnsAnEmptyContextUntilOneIsHandedIn)
{
    KvParamTemplateString t("s", "S", "g", "d", "a", "true", "true", "false");
    const std::unique_ptr<KvParam> param = t.createParam();
    // The parameter's own context, used until one is handed in.
    IKvPersonalityDesignContext *own = param->designContext();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(param->setValue("b"), KvError::success()); // the empty context takes the note

    kvtest::KvFakeDesignContext context;
    param->setDesignContext(&context);
    param->setDesignContext(&context); // the same again changes nothing
    EXPECT_EQ(param->designContext(), &context);
    EXPECT_EQ(param->setValue("c"), KvError::success());
    // Only the value set after the context was handed in reaches it.
    EXPECT_EQ(context.changes, 1);

    // Taken out of the design: a context of its own again, never none.
    param->setDesignContext(nullptr);
    ASSERT_NE(param->designContext(), nullptr);
    EXPECT_NE(param->designContext(), &context);
    EXPECT_EQ(param->setValue("d"), KvError::success());
    EXPECT_EQ(context.changes, 1);
}

TEST(ParamCustom, ArgumentsKeepTheirPlacesLiteralOrEvaluated)
{
    // The path is literal; the modality and the first and third arguments are marked, and the
    // second argument is literal.
    KvParamTemplateCustom t("c", "Tool", "g", "d", "", "true", "true", "false", "bin/tool",
                            kindsMarked("modal"), { kindsMarked("first"), "--fixed", kindsMarked("third") });
    EXPECT_EQ(t.args().size(), 3u);
    const std::unique_ptr<KvParam> param = t.createParam();
    auto &custom = static_cast<KvParamCustom &>(*param);
    EXPECT_EQ(custom.type(), KvParamType::CUSTOM);
    EXPECT_EQ(custom.path(), "bin/tool");
    EXPECT_FALSE(custom.isModal());
    // Marked arguments read empty until the pass but keep their places, and a marked modality
    // reads false.
    EXPECT_EQ(custom.arguments(), (QStringList { "", "--fixed", "" }));

    kvtest::KvRecordingCallback recorder;
    recorder.script(kindsMarked("modal"), expressions::BOOL, true);
    recorder.script(kindsMarked("first"), expressions::STRING, "-a");
    recorder.script(kindsMarked("third"), expressions::STRING, "-c");
    EXPECT_EQ(param->evaluate(recorder.callback()), KvError::success());
    EXPECT_TRUE(custom.isModal());
    EXPECT_EQ(custom.arguments(), (QStringList { "-a", "--fixed", "-c" }));
}

// ---- range ----

std::unique_ptr<KvParamTemplateRange> rangeTemplate(const QString &min, const QString &max,
                                                    const QString &resolution,
                                                    const QString &editable = "true")
{
    // Empty default and in-summary "false"; editability can be switched for read-only cases.
    return std::make_unique<KvParamTemplateRange>("freq", "Frequency", "g", "d", "", "true",
                                                  editable, "false", min, max, resolution);
}

struct SnapCase
{
    const char *resolution;
    const char *assigned;
    const char *stored;
};

class RangeSnapping : public ::testing::TestWithParam<SnapCase>
{
};

TEST_P(RangeSnapping, AssignedNumbersAreSnappedToTheResolution)
{
    const SnapCase &c = GetParam();
    const auto t = rangeTemplate("0", "10", c.resolution);
    const std::unique_ptr<KvParam> param = t->createParam();
    // assignValue snaps the number; the base path used in RangeCheck does not.
    param->assignValue(c.assigned);
    EXPECT_EQ(param->value(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RangeSnapping,
    ::testing::Values(SnapCase { "0.5", "3.3", "3.5" }, SnapCase { "0.5", "7", "7.0" },
                      SnapCase { "0.5", "#A", "10.0" }, SnapCase { "0.5", "abc", "abc" },
                      SnapCase { "0.5", "-0.3", "-0.5" }, // half away from zero
                      SnapCase { "1", "#A", "0xA" }, SnapCase { "1", "0x10", "0x10" },
                      SnapCase { "1", "2.6", "3" }, SnapCase { "1", "2.5", "3" },
                      SnapCase { "1", "012", "012" }, // octal 10, same whole number
                      SnapCase { "1", "08", "08" }, // no number: stored as given
                      SnapCase { "1", "#zz", "0xzz" }, SnapCase { "0.25", "1.1", "1.00" },
                      SnapCase { "0.01", "3.14159", "3.14" },
                      // Without a usable resolution nothing is snapped.
                      SnapCase { "0", "3.14159", "3.14159" }, SnapCase { "-1", "2.6", "2.6" },
                      SnapCase { "abc", "#A", "0xA" }, SnapCase { "0.0", "1.26", "1.26" }));

struct RangeCheckCase
{
    const char *min;
    const char *max;
    const char *resolution;
    const char *value;
    const char *message; // empty when the value is fine
};

class RangeCheck : public ::testing::TestWithParam<RangeCheckCase>
{
};

TEST_P(RangeCheck, ValueErrorsReportTheRangeTest)
{
    const RangeCheckCase &c = GetParam();
    const auto t = rangeTemplate(c.min, c.max, c.resolution);
    const std::unique_ptr<KvParam> param = t->createParam();
    // Stored through the base path, so that the text checked is the one given.
    static_cast<KvParam &>(*param).KvParam::assignValue(c.value);
    const auto &range = static_cast<const KvParamRange &>(*param);
    // Both valueErrors and checkRange are checked, and they must agree.
    const std::vector<KvParamValueError> errors = param->valueErrors();
    if (QString(c.message).isEmpty()) {
        EXPECT_TRUE(errors.empty()) << errors.front().error.message().toStdString();
        EXPECT_EQ(range.checkRange(c.value), KvError::success());
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, KvError(-1, c.message));
    EXPECT_EQ(errors[0].reference, "freq");
    EXPECT_TRUE(errors[0].details.empty());
    EXPECT_EQ(range.checkRange(c.value), KvError(-1, c.message));
}

// Traces: at resolution 1, "10.0000001" passes while "10.2" fails. At 0.01, "5.0009" passes while
// "5.01" fails. The bounds show the resolution's decimals, [0.00-5.00]. "#B" is 11 and fails,
// quoted as given. "08" is a bad octal number, and "#zz" is reported as "0xzz".
INSTANTIATE_TEST_SUITE_P(
    Values, RangeCheck,
    ::testing::Values(
        RangeCheckCase { "0", "10", "1", "10", "" }, RangeCheckCase { "0", "10", "1", "0", "" },
        RangeCheckCase { "0", "10", "1", "10.0000001", "" },
        RangeCheckCase { "0", "10", "1", "10.2",
                         "'10.2' is not within the legal range of [0-10] for parameter "
                         "'Frequency'" },
        RangeCheckCase { "0", "10", "1", "-0.2",
                         "'-0.2' is not within the legal range of [0-10] for parameter "
                         "'Frequency'" },
        RangeCheckCase { "0", "5", "0.01", "5.01",
                         "'5.01' is not within the legal range of [0.00-5.00] for parameter "
                         "'Frequency'" },
        RangeCheckCase { "0", "5", "0.01", "5.0009", "" },
        RangeCheckCase { "0", "10", "1", "#B",
                         "'#B' is not within the legal range of [0-10] for parameter "
                         "'Frequency'" },
        RangeCheckCase { "0", "10", "1", "0xA", "" },
        RangeCheckCase { "0", "10", "1", "08", "'08' is not a valid number." },
        RangeCheckCase { "0", "10", "1", "0.8", "" },
        RangeCheckCase { "0", "10", "1", "#zz", "'0xzz' is not a valid number." },
        RangeCheckCase { "0", "10", "1", "abc", "'abc' is not a valid number." },
        RangeCheckCase { "0", "10", "1", "", "Parameter value must not be empty." },
        // A resolution that is no positive number shows no decimals.
        RangeCheckCase { "0", "10", "0", "11",
                         "'11' is not within the legal range of [0-10] for parameter "
                         "'Frequency'" }));

TEST(RangeNumbers, ParseNumberReadsCNotationAndDecimals)
{
    const auto t = rangeTemplate("0", "10", "1");
    const std::unique_ptr<KvParam> param = t->createParam();
    const auto &range = static_cast<const KvParamRange &>(*param);
    // A leading 0 means octal, so 017 is 15 and "09" is rejected below.
    EXPECT_EQ(range.parseNumber("017").value(), 15.0);
    // "#" is a hex prefix, so #1F is 31.
    EXPECT_EQ(range.parseNumber("#1F").value(), 31.0);
    EXPECT_EQ(range.parseNumber("-3").value(), -3.0);
    EXPECT_EQ(range.parseNumber("0.8").value(), 0.8);
    EXPECT_EQ(range.parseNumber("2.5e1").value(), 25.0);
    EXPECT_EQ(range.parseNumber("09").error(), KvError(-1, "'09' is not a valid number."));
}

struct DecimalsCase
{
    const char *label;
    const char *resolutionText; // a marked text is evaluated to `evaluated`
    double evaluated;
    int decimals;
};

class RangeDecimals : public ::testing::TestWithParam<DecimalsCase>
{
};

TEST_P(RangeDecimals, FollowTheLiteralTextOrTheEvaluatedResolution)
{
    const DecimalsCase &c = GetParam();
    const auto t = rangeTemplate("0", "10", c.resolutionText);
    const std::unique_ptr<KvParam> param = t->createParam();
    kvtest::KvRecordingCallback recorder;
    // Literal resolutions are never evaluated, so this script is only used by the marked cases.
    recorder.script(c.resolutionText, expressions::FLOAT, c.evaluated);
    ASSERT_EQ(param->evaluate(recorder.callback()), KvError::success());
    const auto &range = static_cast<const KvParamRange &>(*param);
    // Traces: a literal resolution gives as many decimals as its text has, so "0.50" gives two and
    // "5" none. An evaluated one gives three for 0.001, one for 0.25 and none for 2.5, whereas the
    // literal "0.25" gives two. Zero, negative, infinite and NaN give none.
    EXPECT_EQ(range.decimals(), c.decimals);
    // Whatever the resolution, assigning a number never fails or crashes,
    // and without a usable resolution it is stored as given.
    param->assignValue("3.7");
    // Example: 1e-320 is positive and finite, but 3.7 divided by it overflows to infinity, so it
    // is not usable.
    const bool usable =
        c.evaluated > 0 && std::isfinite(c.evaluated) && std::isfinite(3.7 / c.evaluated);
    // The literal resolutions here, "0.50" and "5", are usable, so only marked ones can reach the
    // unusable case.
    if (hasExpressionMark(c.resolutionText) && !usable) {
        EXPECT_EQ(param->value(), "3.7");
    }
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Resolutions, RangeDecimals,
    ::testing::Values(DecimalsCase { "literal_two_places", "0.50", 0, 2 },
                      DecimalsCase { "literal_whole", "5", 0, 0 },
                      DecimalsCase { "evaluated_thousandth", "`${res}`", 0.001, 3 },
                      DecimalsCase { "evaluated_quarter", "`${res}`", 0.25, 1 },
                      DecimalsCase { "evaluated_above_one", "`${res}`", 2.5, 0 },
                      DecimalsCase { "evaluated_zero", "`${res}`", 0.0, 0 },
                      DecimalsCase { "evaluated_negative", "`${res}`", -0.1, 0 },
                      DecimalsCase { "evaluated_infinite", "`${res}`", kInf, 0 },
                      DecimalsCase { "evaluated_nan", "`${res}`", kNaN, 0 },
                      // No finite inverse: as many decimals as a double can show.
                      DecimalsCase { "evaluated_subnormal", "`${res}`", 1e-320, 330 }),
    [](const ::testing::TestParamInfo<DecimalsCase> &info) { return info.param.label; });

TEST(RangeNumbers, AnExpressionDefaultIsSnappedWithThisPassesResolution)
{
    // Read-only, with a marked default and resolution; a range pass evaluates the resolution
    // before the default.
    KvParamTemplateRange t("r", "R", "g", "d", kindsMarked("default"), "true", "false", "false", "0",
                           "100", kindsMarked("resolution"));
    const std::unique_ptr<KvParam> param = t.createParam();
    kvtest::KvRecordingCallback recorder;
    recorder.script(kindsMarked("resolution"), expressions::FLOAT, 0.5);
    recorder.script(kindsMarked("default"), expressions::STRING, "42.3");
    ASSERT_EQ(param->evaluate(recorder.callback()), KvError::success());
    // 42.3 at resolution 0.5 is 84.6 steps, rounded to 85, which gives "42.5".
    EXPECT_EQ(param->value(), "42.5");
    EXPECT_TRUE(param->valueErrors().empty());
}

// ---- templates ----

TEST(ParamTemplates, EveryKindMakesItsOwnParameterOverItselfAndIsAlwaysAvailable)
{
    // Each template paired with the type its parameter must report.
    std::vector<std::pair<std::unique_ptr<KvParamTemplate>, KvParamType>> kinds;
    kinds.emplace_back(std::make_unique<KvParamTemplateString>("a", "", "", "", "", "", "", ""),
                       KvParamType::STRING);
    kinds.emplace_back(std::make_unique<KvParamTemplateBool>("a", "", "", "", "", "", "", ""),
                       KvParamType::BOOL);
    kinds.emplace_back(rangeTemplate("0", "1", "1"), KvParamType::RANGE);
    kinds.emplace_back(std::make_unique<KvParamTemplateDoc>("a", "", "", "", "", "", "", ""),
                       KvParamType::DOC);
    kinds.emplace_back(std::make_unique<KvParamTemplateCustom>("a", "", "", "", "", "", "", "", "",
                                                               "", std::vector<QString>()),
                       KvParamType::CUSTOM);
    kvtest::KvRecordingChecker checker;
    // The checker answers false to every question, so a template that asked it would report itself
    // unavailable.
    checker.answer = false;
    const auto location = fitter::fitlib::KvFitChipLocation::fromString("blk[0]");
    for (const auto &kind : kinds) {
        const std::unique_ptr<KvParam> param = kind.first->createParam();
        EXPECT_EQ(param->type(), kind.second);
        EXPECT_EQ(&param->paramTemplate(), kind.first.get());
        // A new parameter has no parent object.
        EXPECT_EQ(param->parent(), nullptr);
        EXPECT_TRUE(kind.first->isAvailable(checker, location));
    }
    // No kind asked the checker anything.
    EXPECT_TRUE(checker.asked.empty());
}

} // namespace
