/*
 * Tests choice parameters and the block template built on them, making each parameter with its
 * template's createParam and casting the result. A table of cases checks that setValue stores any
 * text, while valueErrors and validateValue report the same single message for it. Other tests
 * check that options keep template order and the first entry of a value, the order in which a pass
 * evaluates option texts and how a failure stops it, how selected values are split, when a change
 * signals, and the fixed texts a block template reports.
 */
#include "KvParametersFixtures.h"

#include "config_toolkit/parameters/KvParamBlock.h"
#include "config_toolkit/parameters/KvParamChoice.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::parameters;

namespace {

// Wraps a name in the expression mark, so "cName" gives "`${cName}`", the form the recorder is
// scripted with.
QString choiceMarked(const char *what) { return QStringLiteral("`${%1}`").arg(QLatin1String(what)); }

// The leading texts are id "mode", display name "X", group, description and default, then literal
// visibility, editability and in-summary texts, so no pass is needed before checking values.
std::unique_ptr<KvParamTemplateChoice> choiceTemplate(std::vector<KvParamChoiceEntry> entries,
                                                      bool multiSelect,
                                                      const QString &defaultValue = "a")
{
    return std::make_unique<KvParamTemplateChoice>("mode", "X", "g", "d", defaultValue, "true",
                                                   "true", "false", multiSelect,
                                                   std::move(entries));
}

struct ValidationCase
{
    const char *label;
    bool multiSelect;
    // Sets the "a" entry's visibility to "false", so its display text "Alpha" is what the messages
    // show.
    bool alphaHidden;
    bool noEntries;
    const char *value;
    const char *message; // empty when valid
};

class ChoiceValidation : public ::testing::TestWithParam<ValidationCase>
{
};

TEST_P(ChoiceValidation, ItemsMustNameVisibleOptions)
{
    const ValidationCase &c = GetParam();
    std::vector<KvParamChoiceEntry> entries;
    if (!c.noEntries)
        entries = { { "a", "Alpha", c.alphaHidden ? "false" : "true" }, { "b", "b", "true" } };
    const auto t = choiceTemplate(std::move(entries), c.multiSelect);
    const std::unique_ptr<KvParam> param = t->createParam();
    auto &choice = static_cast<KvParamChoice &>(*param);
    // Any text is accepted; its problem is reported, not refused.
    ASSERT_EQ(param->setValue(c.value), KvError::success());
    EXPECT_EQ(param->value(), c.value);

    const std::vector<KvParamValueError> errors = param->valueErrors();
    // The same text is checked directly, so valueErrors and validateValue must agree on it.
    const KvParamValueCheck check = choice.validateValue(c.value);
    EXPECT_TRUE(check.details.empty());
    if (QString(c.message).isEmpty()) {
        // gtest evaluates a streamed message only when the check fails, so front() is reached only
        // when errors is non-empty.
        EXPECT_TRUE(errors.empty()) << errors.front().error.message().toStdString();
        EXPECT_EQ(check.error, KvError::success());
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, KvError(-1, c.message));
    EXPECT_EQ(errors[0].reference, "mode");
    EXPECT_TRUE(errors[0].details.empty());
    EXPECT_EQ(check.error, KvError(-1, c.message));
}

// Traces: in single mode "a;b" is one unknown item. In multi mode each ';' item is checked, and
// one empty item fails the whole value. Unknown and hidden items are joined with ';' in one
// message, hidden ones by display text, as in "Alpha;c". "A" fails because matching is case
// sensitive. With no entries, an empty value gets the no-valid-value message, and any other value
// is simply not a choice.
INSTANTIATE_TEST_SUITE_P(
    Values, ChoiceValidation,
    ::testing::Values(ValidationCase { "single_valid", false, false, false, "a", "" },
                      ValidationCase { "single_unknown", false, false, false, "c",
                                       "'c' is not a valid choice for the 'X' parameter." },
                      ValidationCase { "single_empty", false, false, false, "",
                                       "The 'X' parameter must not be empty." },
                      ValidationCase { "single_blank", false, false, false, "  ",
                                       "The 'X' parameter must not be empty." },
                      ValidationCase { "single_joined_is_one_item", false, false, false, "a;b",
                                       "'a;b' is not a valid choice for the 'X' parameter." },
                      ValidationCase { "hidden_shows_display_text", false, true, false, "a",
                                       "'Alpha' is not a valid choice for the 'X' parameter." },
                      ValidationCase { "multi_valid", true, false, false, "a;b", "" },
                      ValidationCase { "multi_empty_middle", true, false, false, "a;;b",
                                       "The 'X' parameter must not be empty." },
                      ValidationCase { "multi_two_unknown", true, false, false, "a;c;d",
                                       "'c;d' is not a valid choice for the 'X' parameter." },
                      ValidationCase { "multi_hidden_and_unknown", true, true, false, "a;b;c",
                                       "'Alpha;c' is not a valid choice for the 'X' parameter." },
                      ValidationCase { "multi_empty", true, false, false, "",
                                       "The 'X' parameter must not be empty." },
                      ValidationCase { "case_sensitive", true, false, false, "A",
                                       "'A' is not a valid choice for the 'X' parameter." },
                      ValidationCase {
                          "no_entries_empty", false, false, true, "",
                          "The 'X' parameter requires a value, but no valid value is available." },
                      ValidationCase { "no_entries_value", false, false, true, "a",
                                       "'a' is not a valid choice for the 'X' parameter." }),
    [](const ::testing::TestParamInfo<ValidationCase> &info) { return info.param.label; });

TEST(Choice, OptionsKeepTemplateOrderAndTheFirstEntryOfAValue)
{
    // The third entry repeats the value "b", and "c" has both a marked name and a marked
    // visibility.
    const auto t = choiceTemplate({ { "b", "Bee", "true" },
                                    { "a", "Alpha", "false" },
                                    { "b", "Second bee", "false" },
                                    { "c", choiceMarked("cName"), choiceMarked("cVisible") } },
                                  false);
    const std::unique_ptr<KvParam> param = t->createParam();
    auto &choice = static_cast<KvParamChoice &>(*param);
    EXPECT_EQ(choice.type(), KvParamType::CHOICE);
    EXPECT_EQ(&choice.paramTemplate(), t.get());
    EXPECT_FALSE(choice.isMultiSelect());

    KvParamOptions options = choice.options();
    // "b" keeps its first place, and the repeated "b" entry adds nothing.
    EXPECT_EQ(options.order, (std::list<QString> { "b", "a", "c" }));
    ASSERT_EQ(options.table.size(), 3u);
    const KvParamOption &b = options.table.at("b");
    // The first "b" entry wins, so "Second bee" and its "false" visibility are ignored.
    EXPECT_EQ(b.displayName, "Bee");
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(b.guidance, 3);
    const KvParamOption &c = options.table.at("c");
    EXPECT_EQ(c.nameText, choiceMarked("cName"));
    EXPECT_EQ(c.visibleText, choiceMarked("cVisible"));
    EXPECT_EQ(c.displayName, QString()); // hidden and nameless until evaluated
    EXPECT_FALSE(c.visible);
    // Falls back to the value itself when no option has it, as "zz" shows.
    EXPECT_EQ(optionDisplayText("a", options), "Alpha");
    EXPECT_EQ(optionDisplayText("zz", options), "zz");

    // The copy is the caller's.
    options.table.at("b").displayName = "changed";
    options.order.clear();
    EXPECT_EQ(choice.options().table.at("b").displayName, "Bee");
    EXPECT_EQ(choice.options().order.size(), 3u);
}

TEST(Choice, PassEvaluatesOptionsLastFirstVisibilityBeforeName)
{
    // The display name is marked too, and the parameter is multi-select, so "a;b" is checked item
    // by item.
    const auto t = std::make_unique<KvParamTemplateChoice>(
        "mode", choiceMarked("name"), "g", "d", "a", "true", "true", "false", true,
        std::vector<KvParamChoiceEntry> { { "a", choiceMarked("aName"), choiceMarked("aVisible") },
                                          { "b", "B", choiceMarked("bVisible") },
                                          { "c", choiceMarked("cName"), "true" } });
    const std::unique_ptr<KvParam> param = t->createParam();
    auto &choice = static_cast<KvParamChoice &>(*param);
    kvtest::KvRecordingCallback recorder;
    recorder.script(choiceMarked("name"), expressions::STRING, "Mode");
    recorder.script(choiceMarked("aName"), expressions::STRING, "Alpha");
    recorder.script(choiceMarked("aVisible"), expressions::BOOL, true);
    recorder.script(choiceMarked("bVisible"), expressions::BOOL, false);
    recorder.script(choiceMarked("cName"), expressions::STRING, "Gamma");

    // Hidden until the pass: a pending visibility counts as hidden.
    EXPECT_EQ(choice.validateValue("b").error,
              KvError(-1, "'B' is not a valid choice for the '' parameter."));
    ASSERT_EQ(param->evaluate(recorder.callback()), KvError::success());
    // Trace: entries are taken last first (c, b, a), each with visibility before name. Literal
    // texts such as "B" and c's "true" make no call, and the parameter's own name comes after the
    // options.
    std::vector<std::pair<QString, expressions::KvExprKind>> expected = {
        { choiceMarked("cName"), expressions::STRING },  { choiceMarked("bVisible"), expressions::BOOL },
        { choiceMarked("aVisible"), expressions::BOOL }, { choiceMarked("aName"), expressions::STRING },
        { choiceMarked("name"), expressions::STRING },
    };
    EXPECT_EQ(recorder.calls, expected);
    const KvParamOptions options = choice.options();
    EXPECT_EQ(options.table.at("a").displayName, "Alpha");
    EXPECT_TRUE(options.table.at("a").visible);
    EXPECT_FALSE(options.table.at("b").visible);
    EXPECT_EQ(options.table.at("c").displayName, "Gamma");
    EXPECT_TRUE(choice.valueErrors().empty());
    // "a" is now shown, so only "B" fails, and the message carries the evaluated name "Mode".
    EXPECT_EQ(choice.validateValue("a;b").error,
              KvError(-1, "'B' is not a valid choice for the 'Mode' parameter."));
}

TEST(Choice, AFailingOptionEvaluationEndsThePassAndLeavesTheOptionAlone)
{
    const auto t = std::make_unique<KvParamTemplateChoice>(
        "mode", choiceMarked("name"), "g", "d", "a", "true", "true", "false", false,
        std::vector<KvParamChoiceEntry> { { "a", choiceMarked("aName"), "true" },
                                          { "b", "B", choiceMarked("bVisible") } });
    const std::unique_ptr<KvParam> param = t->createParam();
    auto &choice = static_cast<KvParamChoice &>(*param);
    kvtest::KvRecordingCallback recorder;
    // "b" is the last entry, so its visibility is the first evaluation of the pass, and it fails.
    recorder.script(choiceMarked("bVisible"), expressions::BOOL, "no such symbol", true);
    recorder.script(choiceMarked("aName"), expressions::STRING, "Alpha");
    EXPECT_EQ(param->evaluate(recorder.callback()), KvError(-1, "no such symbol"));
    // The pass ends at the failure, so a's name is never asked.
    EXPECT_EQ(recorder.calls.size(), 1u);
    // A visibility still pending reads as hidden, and the name that was never asked stays empty.
    EXPECT_FALSE(choice.options().table.at("b").visible);
    EXPECT_EQ(choice.options().table.at("a").displayName, QString());
}

TEST(Choice, SelectedValuesDropEmptyItemsAndAChangeSignals)
{
    // Multi-select with an empty default, so nothing is selected at first.
    const auto t = choiceTemplate({ { "a", "A", "true" }, { "b", "B", "true" } }, true, "");
    const std::unique_ptr<KvParam> param = t->createParam();
    auto &choice = static_cast<KvParamChoice &>(*param);
    EXPECT_TRUE(choice.isMultiSelect());
    EXPECT_TRUE(choice.selectedValues().isEmpty());
    QSignalSpy spy(param.get(), &KvParam::modified);
    // Empty items around and between separators are dropped from selectedValues rather than
    // rejected.
    ASSERT_EQ(param->setValueChecked(";a;;b;"), KvError::success());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(choice.selectedValues(), (QStringList { "a", "b" }));
    ASSERT_EQ(param->setValue(";a;;b;"), KvError::success());
    // The text equals the stored one, so there is no second signal.
    EXPECT_EQ(spy.count(), 1);
}

TEST(Block, IsAnEditableChoiceWithoutEntries)
{
    std::vector<validation::KvConstraintTemplate> constraints;
    constraints.emplace_back(validation::KvConstraintType::REQUIRE, "blk\\[0\\]", "true",
                             kvtest::namedParamRules({ "mode" }));
    // Whatever its texts, the block template reports an empty default, "true" editability, single
    // selection and no entries, as checked below.
    KvParamTemplateBlock t("clk", "Clock", "g", "d", "true", "false", "clock", "true",
                           std::move(constraints));
    EXPECT_EQ(t.defaultValue(), QString());
    EXPECT_EQ(t.editable(), "true");
    EXPECT_FALSE(t.multiSelect());
    EXPECT_TRUE(t.entries().empty());
    EXPECT_EQ(t.blockType(), "clock");
    EXPECT_EQ(t.canBeEmpty(), "true");
    EXPECT_EQ(t.constraints().size(), 1u);

    const std::unique_ptr<KvParam> param = t.createParam();
    auto &block = static_cast<KvParamBlock &>(*param);
    EXPECT_EQ(block.type(), KvParamType::BLOCK);
    EXPECT_EQ(&block.paramTemplate(), &t);
    EXPECT_TRUE(block.isEditable());
    // With only the parameter's own empty context, no personality is found and nothing is offered.
    EXPECT_TRUE(block.options().table.empty());
    EXPECT_TRUE(block.constraints().empty());
    // canBeEmpty "true": the empty value passes although nothing is offered.
    EXPECT_TRUE(block.valueErrors().empty());
    // setValue stores any text, as for choices; only the value check rejects it.
    EXPECT_EQ(block.setValue("blk[1]"), KvError::success());
    EXPECT_EQ(block.validateValue("blk[1]").error,
              KvError(-1, "'blk[1]' is not a valid choice for the 'Clock' parameter."));
}

} // namespace
