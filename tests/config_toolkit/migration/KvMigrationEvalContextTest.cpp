/*
 * Tests the expression context that answers only `value(...)` over an old personality's parameter
 * values, and the destination methods that evaluate text through it. Each test builds a
 * KvMigrationEvalContext from oldValues() and sets one field of a KvMigrationDestination: message,
 * valid or mappings. It then checks what evaluateMessage, isValid or evaluateParameters return,
 * either a value or the error's message. Marks are written as backquoted `${...}`, and text
 * outside them is kept as it is. The two parameterised suites share ExprCase, whose text is the
 * expected value on success and the expected error message on failure.
 */
#include "config_toolkit/migration/KvMigrationEvalContext.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/migration/KvMigrationDestination.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::migration;
using expressions::KvExprEval;
using expressions::KvExprItem;

namespace {

// The old personality's values: a plain one, one that holds a list, one whose
// id is a number.
QHash<QString, QString> oldValues()
{
    // "3" lets value(3) show that an integer argument finds the entry whose id is "3". "empty"
    // shows an empty value is still found, not reported missing. "count" holds "4" for the numeric
    // comparison in the Condition cases.
    return { { "mode", "fast" },
             { "pins", "P0_1;P0_2" },
             { "3", "three" },
             { "empty", "" },
             { "count", "4" } };
}

// One mark as a message: the value's text, or the error's.
struct ExprCase
{
    // In ValueFunction the text placed inside one mark; in Condition the whole valid text, as it
    // is.
    const char *expression;
    // Whether a value is expected rather than an error.
    bool ok;
    // The expected value or error message; in Condition an ok case expects true only when this is
    // exactly "true".
    const char *text;
};

// Runs each ExprCase of the Calls set below through a message made of one mark.
class ValueFunction : public ::testing::TestWithParam<ExprCase>
{
};

// The message holds only the mark, so the evaluated message equals the call's result; for example
// value("mode") gives "fast".
TEST_P(ValueFunction, AnswersOnlyValueOfAnOldParameter)
{
    KvMigrationEvalContext context(oldValues());
    KvMigrationDestination destination;
    // Wraps the expression in backquotes and `${...}`, so "value(3)" becomes the message
    // `${value(3)}`.
    destination.message = QStringLiteral("`${%1}`").arg(QString::fromUtf8(GetParam().expression));
    const KvResultOrError<QString> result = destination.evaluateMessage(context);
    // The streamed text is built only when the assertion fails, and shows the unexpected error.
    ASSERT_EQ(result.hasValue(), GetParam().ok) << result.error().message().toStdString();
    if (GetParam().ok) {
        EXPECT_EQ(result.value(), QString::fromUtf8(GetParam().text));
    } else {
        // Every failure in this suite carries code -1 together with its message.
        EXPECT_EQ(result.error().code, -1);
        EXPECT_EQ(result.error().message(), QString::fromUtf8(GetParam().text));
    }
}

// Ids are case sensitive ("Mode" is not found), exactly one argument is taken, and a failing inner
// call ends the outer one with the inner error. Function names are case sensitive, no function but
// value is accepted, and a bare old id is not an identifier.
INSTANTIATE_TEST_SUITE_P(
    Calls, ValueFunction,
    ::testing::Values(
        ExprCase { "value(\"mode\")", true, "fast" },
        ExprCase { "value(\"pins\")", true, "P0_1;P0_2" },
        ExprCase { "value(\"empty\")", true, "" }, ExprCase { "value(3)", true, "three" },
        ExprCase { "value(\"Mode\")", false, "Parameter 'Mode' not found." },
        ExprCase { "value(\"absent\")", false, "Parameter 'absent' not found." },
        ExprCase { "value()", false, "value: Expected 1 argument but got 0" },
        ExprCase { "value(\"mode\", \"pins\")", false, "value: Expected 1 argument but got 2" },
        // An argument that is already an error ends the call with it.
        ExprCase { "value(value(\"absent\"))", false, "Parameter 'absent' not found." },
        ExprCase { "Value(\"mode\")", false, "Unsupported function \"Value\"" },
        ExprCase { "sqrt(4)", false, "Unsupported function \"sqrt\"" },
        ExprCase { "max(1, 2)", false, "Unsupported function \"max\"" },
        ExprCase { "mode", false, "Undefined identifier \"mode\"" }));

// Calls the context without the evaluator. No name resolves as an identifier, and a function other
// than value gives an empty optional rather than an item.
TEST(MigrationEvalContext, CallFunctionDirectly)
{
    KvMigrationEvalContext context(oldValues());
    const auto &mgr = KvExprEval::instance().typeMgr();
    EXPECT_FALSE(context.lookupIdentifier(mgr, "mode").has_value());
    EXPECT_FALSE(
        context.callFunction(mgr, "abs", { KvExprItem(mgr.int64Type(), qint64(1)) }).has_value());

    // The integer 3 selects the entry with id "3". The answer is a STRING item holding "three",
    // not a number.
    const auto three =
        context.callFunction(mgr, "value", { KvExprItem(mgr.int64Type(), qint64(3)) });
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(three->kind(), expressions::STRING);
    EXPECT_EQ(three->value().toString(), QString("three"));
}

// Runs each ExprCase of the Texts set below as the destination's valid text.
class Condition : public ::testing::TestWithParam<ExprCase>
{
};

// Only text that is exactly one mark is evaluated. Any other text counts as true only when it is
// exactly "true".
TEST_P(Condition, WholeMarkEvaluatedOtherTextTrueOnlyAsTrue)
{
    KvMigrationEvalContext context(oldValues());
    KvMigrationDestination destination;
    destination.valid = QString::fromUtf8(GetParam().expression);
    const KvResultOrError<bool> result = destination.isValid(context);
    ASSERT_EQ(result.hasValue(), GetParam().ok) << result.error().message().toStdString();
    // Any ok case whose text is not "true" expects false.
    if (GetParam().ok)
        EXPECT_EQ(result.value(), QByteArray(GetParam().text) == "true");
    else
        EXPECT_EQ(result.error().message(), QString::fromUtf8(GetParam().text));
}

// "True", "1" and the empty text are all false. The leading space in " `${true}`" stops it from
// being a whole mark, so it is read as plain text and is false. In the numeric case the old value
// "4" equals 4.0. A failing lookup gives an error, not false.
INSTANTIATE_TEST_SUITE_P(
    Texts, Condition,
    ::testing::Values(
        ExprCase { "true", true, "true" }, ExprCase { "True", true, "false" },
        ExprCase { "1", true, "false" }, ExprCase { "", true, "false" },
        ExprCase { " `${true}`", true, "false" },
        ExprCase { "`${value(\"mode\") eq \"fast\"}`", true, "true" },
        ExprCase { "`${value(\"mode\") eq \"slow\"}`", true, "false" },
        // Numbers compare by value, texts by eq.
        ExprCase { "`${value(3) eq \"three\" && value(\"count\") == 4.0}`", true, "true" },
        ExprCase { "`${value(\"absent\") eq \"fast\"}`", false, "Parameter 'absent' not found." }));

// Each mark is replaced in place and the text between marks is kept; for example "Mode
// `${value("mode")}`" becomes "Mode fast". Call text outside backquotes stays literal. An empty
// message evaluates to an empty string.
TEST(MigrationDestination, MessageSubstitutesEveryMarkAndKeepsTheRest)
{
    KvMigrationEvalContext context(oldValues());
    KvMigrationDestination destination;
    destination.message = "Mode `${value(\"mode\")}`, pins `${value(\"pins\")}` kept.";
    EXPECT_EQ(destination.evaluateMessage(context).value(),
              QString("Mode fast, pins P0_1;P0_2 kept."));
    destination.message = "No marks: value(\"mode\")";
    EXPECT_EQ(destination.evaluateMessage(context).value(), destination.message);
    destination.message.clear();
    EXPECT_EQ(destination.evaluateMessage(context).value(), QString());
}

// Marks are substituted in ids as well as in values, so "speed_`${value("mode")}`" becomes the id
// "speed_fast". A value without a mark, even one that looks like a call, is kept verbatim.
TEST(MigrationDestination, ParametersSubstituteIdsAndValues)
{
    KvMigrationEvalContext context(oldValues());
    KvMigrationDestination destination;
    destination.mappings = { { "speed_`${value(\"mode\")}`", "on" },
                             { "pins", "`${value(\"pins\")}`" },
                             { "literal", "value(\"mode\")" } };
    const auto result = destination.evaluateParameters(context);
    ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
    const QHash<QString, QString> expected { { "speed_fast", "on" },
                                             { "pins", "P0_1;P0_2" },
                                             { "literal", "value(\"mode\")" } };
    EXPECT_EQ(result.value(), expected);
}

// The first id evaluates to "fast", the same as the second id, so the map keeps one key. The test
// accepts either value because it does not fix which mapping wins.
TEST(MigrationDestination, TwoMappingsToOneIdEnterOneValue)
{
    KvMigrationEvalContext context(oldValues());
    KvMigrationDestination destination;
    destination.mappings = { { "`${value(\"mode\")}`", "a" }, { "fast", "b" } };
    const auto result = destination.evaluateParameters(context);
    ASSERT_TRUE(result.hasValue());
    ASSERT_EQ(result.value().keys(), QStringList({ "fast" }));
    EXPECT_TRUE(result.value().value("fast") == "a" || result.value().value("fast") == "b");
}

// The first failing mapping's error is returned in place of any map; a failure in an id counts the
// same as one in a value.
TEST(MigrationDestination, FailingMappingGivesItsErrorAndNoMap)
{
    KvMigrationEvalContext context(oldValues());
    KvMigrationDestination destination;
    destination.mappings = { { "drive", "`${value(\"strength\")}`" } };
    auto result = destination.evaluateParameters(context);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().message(), QString("Parameter 'strength' not found."));

    destination.mappings = { { "`${value()}`", "1" } };
    result = destination.evaluateParameters(context);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().message(), QString("value: Expected 1 argument but got 0"));
}

} // namespace
