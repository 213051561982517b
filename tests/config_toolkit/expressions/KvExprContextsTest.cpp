// Contexts: the chain's first-wins asking, and the math and formatting
// built-ins.

#include "ExprTestUtil.h"

using namespace exprtest;

namespace {

// Tests the chain alone, with a type manager of its own and no evaluator.
class ChainTest : public ::testing::Test
{
protected:
    // v is captured by value, so the identifier stays valid after this call returns.
    static ScriptContext::Identifier constant(double v)
    {
        return [v](const KvExprTypeMgr &m) { return KvExprItem(m.floatType(), v); };
    }
    KvExprTypeMgr mgr;
};

} // namespace

TEST_F(ChainTest, FirstAnswerWins)
{
    ScriptContext first, second;
    // Both contexts know PI; the chain asks in list order and stops at the first answer.
    first.identifiers[QStringLiteral("PI")] = constant(3);
    second.identifiers[QStringLiteral("PI")] = constant(4);
    KvExprContextChain chain { &first, &second };
    EXPECT_EQ(describe(*chain.lookupIdentifier(mgr, QStringLiteral("PI"))),
              QStringLiteral("FLOAT 3"));
    EXPECT_TRUE(second.asked.isEmpty());
}

// An ERROR item counts as an answer. A later context that knows the name is never asked, so it
// cannot replace the error.
TEST_F(ChainTest, ErrorAnswerHidesLaterContexts)
{
    ScriptContext first, second;
    first.identifiers[QStringLiteral("x")] = [](const KvExprTypeMgr &m) {
        return m.makeError(QStringLiteral("x broken"));
    };
    second.identifiers[QStringLiteral("x")] = constant(1);
    KvExprContextChain chain { &first, &second };
    EXPECT_EQ(describe(*chain.lookupIdentifier(mgr, QStringLiteral("x"))),
              QStringLiteral("ERROR x broken"));
    EXPECT_TRUE(second.asked.isEmpty());
}

// A context without the name returns nothing, and the chain passes the call on with the same
// arguments in the same order.
TEST_F(ChainTest, EmptyAnswerPassesTheCallOn)
{
    ScriptContext first, second;
    std::vector<KvExprItem> seen;
    second.functions[QStringLiteral("f")] = [&](const KvExprTypeMgr &m,
                                                const std::vector<KvExprItem> &args) {
        seen = args;
        return KvExprItem(m.int64Type(), qint64(args.size()));
    };
    // Built from a vector rather than a brace list; both forms must behave the same.
    KvExprContextChain chain(std::vector<IKvExprContext *> { &first, &second });
    const std::vector<KvExprItem> args { KvExprItem(mgr.int64Type(), qint64(7)),
                                         KvExprItem(mgr.stringType(), QStringLiteral("s")) };
    EXPECT_EQ(describe(*chain.callFunction(mgr, QStringLiteral("f"), args)),
              QStringLiteral("INT64 2"));
    EXPECT_EQ(first.asked, QStringList { QStringLiteral("fn:f") });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(describe(seen[0]), QStringLiteral("INT64 7"));
    EXPECT_EQ(describe(seen[1]), QStringLiteral("STRING s"));
}

// With no contexts, every question goes unanswered. The evaluator turns the empty answers into its
// undefined-identifier and unsupported-function errors.
TEST_F(ChainTest, EmptyChainAnswersNothing)
{
    KvExprContextChain chain(std::vector<IKvExprContext *> {});
    EXPECT_FALSE(chain.lookupIdentifier(mgr, QStringLiteral("PI")).has_value());
    EXPECT_FALSE(chain.callFunction(mgr, QStringLiteral("sqrt"), {}).has_value());
    KvExprEval evaluator;
    EXPECT_EQ(describe(evaluator.evaluate(chain, QStringLiteral("PI"))),
              QStringLiteral("ERROR Undefined identifier \"PI\""));
    EXPECT_EQ(describe(evaluator.evaluate(chain, QStringLiteral("sqrt(4)"))),
              QStringLiteral("ERROR Unsupported function \"sqrt\""));
}

// A chain is a context itself, so a nested chain answers at its place in the outer list. Here a is
// asked and passes, inner answers 2, and c is never reached.
TEST_F(ChainTest, NestedChainAnswersAtItsPosition)
{
    ScriptContext a, inner, c;
    inner.identifiers[QStringLiteral("v")] = constant(2);
    c.identifiers[QStringLiteral("v")] = constant(3);
    KvExprContextChain nested { &inner };
    KvExprContextChain chain { &a, &nested, &c };
    EXPECT_EQ(describe(*chain.lookupIdentifier(mgr, QStringLiteral("v"))),
              QStringLiteral("FLOAT 2"));
    EXPECT_EQ(a.asked, QStringList { QStringLiteral("id:v") });
    EXPECT_TRUE(c.asked.isEmpty());
}

// An exception is not treated as "no answer". It leaves the chain at once, and later contexts are
// not asked.
TEST_F(ChainTest, ExceptionLeavesTheChain)
{
    ScriptContext first, second;
    first.functions[QStringLiteral("f")] =
        [](const KvExprTypeMgr &, const std::vector<KvExprItem> &) -> std::optional<KvExprItem> {
        throw KvExprException("bad call");
    };
    second.functions[QStringLiteral("f")] = [](const KvExprTypeMgr &m,
                                               const std::vector<KvExprItem> &) {
        return KvExprItem(m.int64Type(), qint64(1));
    };
    KvExprContextChain chain { &first, &second };
    EXPECT_THROW(chain.callFunction(mgr, QStringLiteral("f"), {}), KvExprException);
    EXPECT_TRUE(second.asked.isEmpty());
}

// ---------------------------------------------------------------- built-ins

namespace {

// Adds an enum type Mode (AUTO = 0, Manual = 1) and an identifier holding Manual. toLower(mode)
// then shows that an enum item is formatted by its name, giving "manual".
class BuiltInsTest : public ExprFixture
{
protected:
    BuiltInsTest()
    {
        evaluator.typeMgr().addType(
            QStringLiteral("Mode"),
            { { QStringLiteral("AUTO"), 0 }, { QStringLiteral("Manual"), 1 } });
        script.identifiers[QStringLiteral("mode")] = [](const KvExprTypeMgr &m) {
            return KvExprItem(m.findType(QStringLiteral("Mode")), 1);
        };
    }
};

// Constant and function names match case-sensitively. sqrt(-1) and log(0) give nan and -inf as
// FLOAT values, not errors. toHex keeps the low 32 bits: -1 gives 0xFFFFFFFF, 2^32 gives 0x0 and
// 2^32 + 1 gives 0x1. 3.9 truncates to 3, and a hex text converts first.
const Case kMathRows[] = {
    { "PI", "FLOAT 3.14159265358979" },
    { "E", "FLOAT 2.71828182845905" },
    { "pi", "ERROR Undefined identifier \"pi\"" },
    { "Pi", "ERROR Undefined identifier \"Pi\"" },
    { "e", "ERROR Undefined identifier \"e\"" },
    { "ceil(2.1)", "FLOAT 3" },
    { "floor(-2.1)", "FLOAT -3" },
    { "abs(\"-2.5\")", "FLOAT 2.5" },
    { "sqrt(-1)", "FLOAT nan" },
    { "sqrt(16)", "FLOAT 4" },
    { "exp(0)", "FLOAT 1" },
    { "log(0)", "FLOAT -inf" },
    { "log(-1)", "FLOAT nan" },
    { "log10(1000)", "FLOAT 3" },
    { "pow(2, 10)", "FLOAT 1024" },
    { "sqrt()", "ERROR Expected 1 arguments for sqrt but got 0" },
    { "sqrt(1, 2)", "ERROR Expected 1 arguments for sqrt but got 2" },
    { "sqrt(\"abc\")", "ERROR Unable to convert \"abc\" to float." },
    { "pow(2)", "ERROR Expected 2 arguments for pow but got 1" },
    { "Sqrt(4)", "ERROR Unsupported function \"Sqrt\"" },
    { "toHex(255)", "STRING 0xFF" },
    { "toHex(0)", "STRING 0x0" },
    { "toHex(-1)", "STRING 0xFFFFFFFF" },
    { "toHex(4294967296)", "STRING 0x0" },
    { "toHex(4294967297)", "STRING 0x1" },
    { "toHex(3.9)", "STRING 0x3" },
    { "toHex(\"0x1f\")", "STRING 0x1F" },
    { "toHex()", "ERROR Expected 1 arguments for toHex but got 0" },
};

// A width below the text length, a negative width or an empty fill leaves the text as it is. Only
// the first fill character repeats, so "xy" gives "xxa". 4294967299 is 2^32 + 3, so its low 32
// bits give width 3 and "00a".
const Case kFormattingRows[] = {
    { "padLeft(\"7\", 3, \"0\")", "STRING 007" },
    { "padRight(\"ab\", 5, \".\")", "STRING ab..." },
    { "padLeft(\"abcdef\", 3, \"0\")", "STRING abcdef" },
    { "padLeft(\"a\", 3, \"xy\")", "STRING xxa" },
    { "padLeft(5, 3, 0)", "STRING 005" },
    { "padLeft(\"a\", -4, \"0\")", "STRING a" },
    { "padLeft(\"a\", 3, \"\")", "STRING a" },
    { "padLeft(\"a\", 3)", "ERROR Function \"padLeft\" requires 3 arguments" },
    { "padRight(\"a\", \"w\", \"0\")",
      "ERROR int expected for operator padRight: Unable to convert \"w\" to int64." },
    // Mended: a width from an expression cannot allocate without bound.
    { "padLeft(\"a\", 100000000, \"0\")",
      "ERROR Function \"padLeft\": width 100000000 exceeds the limit of 65536" },
    { "padRight(\"a\", 2147483647, \"0\")",
      "ERROR Function \"padRight\": width 2147483647 exceeds the limit of 65536" },
    // The width is the low 32 bits of the value.
    { "padLeft(\"a\", 4294967299, \"0\")", "STRING 00a" },
    { "toUpper(true)", "STRING TRUE" },
    { "toLower(\"AbC\")", "STRING abc" },
    { "toLower(mode)", "STRING manual" },
    { "toUpper()", "ERROR Expected 1 arguments for toUpper but got 0" },
    { "formatFrequency(12000000, 0.5)", "STRING 12 MHz \xc2\xb1 0.5%" },
    { "formatFrequency(48000, 1)", "STRING 48 kHz \xc2\xb1 1%" },
    { "formatFrequency(32768, 2)", "STRING 32.77 kHz \xc2\xb1 2%" },
    { "formatFrequency(1000, 1)", "STRING 1 kHz \xc2\xb1 1%" },
    { "formatFrequency(999999, 1)", "STRING 1000 kHz \xc2\xb1 1%" },
    { "formatFrequency(2400000, 1, 3)", "STRING 2.4 MHz \xc2\xb1 1%" },
    { "formatFrequency(123456, 10, 2)", "STRING 123 kHz \xc2\xb1 10%" },
    { "formatFrequency(500, 1)", "STRING 500 Hz \xc2\xb1 1%" },
    { "formatFrequency(8000000, 0.25, 4, 1)", "STRING 8 MHz \xc2\xb1 0.3%" },
    { "formatFrequency(1)", "ERROR Function \"formatFrequency\" requires 2-4 arguments" },
    { "formatFrequency(1, 2, 3, 4, 5)",
      "ERROR Function \"formatFrequency\" requires 2-4 arguments" },
    { "formatFrequency(\"x\", 1)",
      "ERROR float expected for operator formatFrequency: Unable to convert \"x\" to float." },
};

// One parameterized fixture serves both tables. Each row runs as a separate test, printed through
// the Case operator<<.
class BuiltInRow : public BuiltInsTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(BuiltInRow, Evaluates)
{
    // Both sides are compared as UTF-8 std::string, so rows with non-ASCII expected text match
    // byte for byte.
    EXPECT_EQ(str(evalText(QString::fromUtf8(GetParam().input))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Math, BuiltInRow, ::testing::ValuesIn(kMathRows));
INSTANTIATE_TEST_SUITE_P(Formatting, BuiltInRow, ::testing::ValuesIn(kFormattingRows));

} // namespace

// Zero, negative, nan, huge and extreme digit counts must still give a STRING. The text itself is
// not checked, only that no ERROR comes back.
TEST_F(BuiltInsTest, DegenerateFrequenciesDoNotFail)
{
    for (const char *text :
         { "formatFrequency(0, 1)", "formatFrequency(-5, 1)", "formatFrequency(1000, 0)",
           "formatFrequency(1000, -1)", "formatFrequency(0.0 / 0, 0.0 / 0)",
           "formatFrequency(1e308, 1e-308)", "formatFrequency(1, 1, 2147483647, -2147483648)" }) {
        EXPECT_EQ(eval(QLatin1String(text)).kind(), STRING) << text;
    }
}

TEST(ExprFormatSignificant, Rows)
{
    struct Row
    {
        double value;
        int digits;
        const char *text;
    };
    const Row rows[] = {
        { 32.768, 4, "32.77" }, { 12.0, 5, "12" }, { 0.5, 2, "0.5" },     { 123.456, 2, "123" },
        { 999.999, 4, "1000" }, { 2.4, 3, "2.4" }, { 48.0, 4, "48" },     { 1.0, 2, "1" },
        { 0.25, 1, "0.3" },     { 10.0, 2, "10" }, { 1234.5, 3, "1234" }, { 0.001234, 2, "0.0012" },
    };
    for (const Row &row : rows)
        EXPECT_EQ(str(formatSignificant(row.value, row.digits)), row.text)
            << row.value << " " << row.digits;
}
