// The grammar and parser: precedence and associativity as printed trees, and
// every parser message, exactly.

#include "ExprTestUtil.h"

using namespace exprtest;

namespace {

// Empty fixture over ExprFixture; the parameterized suites and the plain TEST_F cases below all
// derive from it and so share one setup.
class ParserTest : public ExprFixture
{
};

// Each row pairs an input with its tree printed in prefix form, so a change of precedence or
// associativity shows as different nesting: "a - b - c" must give (- (- a b) c), grouped left to
// right.
class PrintedTree : public ParserTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(PrintedTree, Prints)
{
    EXPECT_EQ(str(printed(QLatin1String(GetParam().input))), GetParam().expected);
}

// The rows place concatenation between the additive and multiplicative levels (x . y + 1 groups
// the dot first, s . t * 2 the star first), put + above << and << above <, and give the eq, ne and
// lt words the levels of ==, != and <. Conditionals nest to the right, unary plus and parentheses
// build no node, a leading comma in a call is accepted, a cast keeps an unknown type name, and
// numeric literals print as their values, so 010 prints as 8.
const Case kTrees[] = {
    { "1 + 2 * 3", "(+ 1 (* 2 3))" },
    { "(1 + 2) * 3", "(* (+ 1 2) 3)" },
    { "a - b - c", "(- (- a b) c)" },
    { "a || b && c", "(|| a (&& b c))" },
    { "a | b ^ c & d", "(| a (^ b (& c d)))" },
    { "a ^ b | c", "(| (^ a b) c)" },
    { "a == b < c", "(== a (< b c))" },
    { "a < b == c >= d", "(== (< a b) (>= c d))" },
    { "x . y + 1", "(+ (cat x y) 1)" },
    { "s . t * 2", "(cat s (* t 2))" },
    { "s . t", "(cat s t)" },
    { "+x", "x" },
    { "-x", "(- x)" },
    { "-a * b", "(* (- a) b)" },
    { "!a && ~b", "(&& (! a) (~ b))" },
    { "1 - -2", "(- 1 (- 2))" },
    { "a << 1 + 2", "(<< a (+ 1 2))" },
    { "a >> b < c", "(< (>> a b) c)" },
    { "a % b / c * d", "(* (/ (% a b) c) d)" },
    { "a ? b : c ? d : e", "(if a then b else (if c then d else e))" },
    { "a ? b || c : d", "(if a then (|| b c) else d)" },
    { "a ? b ? c : d : e", "(if a then (if b then c else d) else e)" },
    { "a || b ? c : d", "(if (|| a b) then c else d)" },
    { "(a ? b : c) + 1", "(+ (if a then b else c) 1)" },
    { "c ? 1 : 2", "(if c then 1 else 2)" },
    { "f()", "(f)" },
    { "f(, a)", "(f a)" },
    { "f(, x)", "(f x)" },
    { "max(a, 2)", "(max a 2)" },
    { "f(g(1), h())", "(f (g 1) (h))" },
    { "cast(int64, x + 1)", "(cast (+ x 1) to int64)" },
    { "cast(int64, \"12\")", "(cast 12 to int64)" },
    { "cast(nosuch, 1)", "(cast 1 to nosuch)" },
    { "a eq \"x\"", "(streq a x)" },
    { "a ne b lt c", "(strne a (strlt b c))" },
    { "a gt b", "(strgt a b)" },
    { "a le b", "(strle a b)" },
    { "a ge b", "(strge a b)" },
    { "a != b", "(!= a b)" },
    { "a <= b", "(<= a b)" },
    { "a > b", "(> a b)" },
    { "$a.b", "$a.b" },
    { "\"abc\"", "abc" },
    { "true", "true" },
    { "false", "false" },
    { "0x10 + 010 + 10u", "(+ (+ 16 8) 10)" },
    { "1.5", "1.5" },
    { "((((1))))", "1" },
};
INSTANTIATE_TEST_SUITE_P(Parser, PrintedTree, ::testing::ValuesIn(kTrees));

// Each row must fail, and the whole message is compared, including the list of expected tokens
// that appears only in some states: "1 2" lists end of input, "(1 2" lists nothing.
class ParserMessage : public ParserTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(ParserMessage, IsExact)
{
    EXPECT_EQ(str(parseError(QLatin1String(GetParam().input))), GetParam().expected);
}

// Comparisons do not chain: a second ==, < or word operator on the same level fails at that token.
// An unterminated string reads as empty input, and a character with no token, such as a lone = or
// $, reaches the parser as the error token. The scanner makes ++ and -- one token each, so --x is
// never a double negation and gets its own message. A trailing comma in a call fails, though a
// leading one is accepted.
const Case kMessages[] = {
    { "", "Empty expression" },
    { "   ", "Empty expression" },
    { "\n\t", "Empty expression" },
    { "\"abc", "Empty expression" },
    { "a == b == c", "syntax error, unexpected ==" },
    { "a != b eq c", "syntax error, unexpected eq" },
    { "a < b < c", "syntax error, unexpected <" },
    { "a lt b ge c", "syntax error, unexpected ge" },
    { "1 2", "syntax error, unexpected INTEGER, expecting end of input" },
    { "1)", "syntax error, unexpected ), expecting end of input" },
    { "1 + 2 2", "syntax error, unexpected INTEGER, expecting end of input" },
    { "a.b(1)", "syntax error, unexpected (, expecting end of input" },
    { "1 +", "syntax error, unexpected end of input" },
    { "(1", "syntax error, unexpected end of input" },
    { "(1 2", "syntax error, unexpected INTEGER" },
    { "()", "syntax error, unexpected )" },
    { ")", "syntax error, unexpected )" },
    { "cast", "syntax error, unexpected end of input, expecting (" },
    { "cast 1", "syntax error, unexpected INTEGER, expecting (" },
    { "cast(", "syntax error, unexpected end of input, expecting IDENT" },
    { "cast(a.b, x)", "syntax error, unexpected EXT_IDENT, expecting IDENT" },
    { "cast(x", "syntax error, unexpected end of input, expecting \",\"" },
    { "cast(x)", "syntax error, unexpected ), expecting \",\"" },
    { "cast(x, 1", "syntax error, unexpected end of input" },
    { "f(1 2)", "syntax error, unexpected INTEGER, expecting ) or \",\"" },
    { "f(1", "syntax error, unexpected end of input, expecting ) or \",\"" },
    { "f(", "syntax error, unexpected end of input" },
    { "f(*)", "syntax error, unexpected *" },
    { "f(a,)", "syntax error, unexpected )" },
    { "f(,)", "syntax error, unexpected )" },
    { "f(1 +", "syntax error, unexpected end of input" },
    { "a ? b", "syntax error, unexpected end of input" },
    { "a ? b c", "syntax error, unexpected IDENT" },
    { "lt(1)", "syntax error, unexpected lt" },
    { "x = 1", "syntax error, unexpected error, expecting end of input" },
    { "1 $ 2", "syntax error, unexpected error, expecting end of input" },
    { "$", "syntax error, unexpected error" },
    { "12abc", "syntax error, unexpected error" },
    { "1 + 0b1", "syntax error, unexpected error" },
    { "--x", "auto decrement operator '--' is illegal." },
    { "++x", "auto increment operator '++' is illegal." },
    { "x++", "auto increment operator '++' is illegal." },
    { "x--", "auto decrement operator '--' is illegal." },
    { "-a++", "auto increment operator '++' is illegal." },
    { "1 + x-- * 2", "auto decrement operator '--' is illegal." },
    { "x-- -", "auto decrement operator '--' is illegal." },
};
INSTANTIATE_TEST_SUITE_P(Parser, ParserMessage, ::testing::ValuesIn(kMessages));

} // namespace

// When two faults are present, the one reached first while reading left to right is the one
// reported.
TEST_F(ParserTest, FirstFailureInInputOrder)
{
    // The increment rule is reduced before the later syntax error is seen.
    EXPECT_EQ(parseError(QStringLiteral("x++ )")),
              QStringLiteral("auto increment operator '++' is illegal."));
    // Here the ) fails before x++ is reached, so the plain syntax error is reported.
    EXPECT_EQ(parseError(QStringLiteral(") x++")), QStringLiteral("syntax error, unexpected )"));
}

// evalText shows the type and value a literal holds, in the form TYPE value.
TEST_F(ParserTest, LiteralsAreComputedWhileParsing)
{
    EXPECT_EQ(evalText(QStringLiteral("0x10")), QStringLiteral("INT64 16"));
    EXPECT_EQ(evalText(QStringLiteral("017")), QStringLiteral("INT64 15"));
    // 08 is not an octal number, yet it still reads as 8, while 017 above is octal 15.
    EXPECT_EQ(evalText(QStringLiteral("08")), QStringLiteral("INT64 8"));
    EXPECT_EQ(evalText(QStringLiteral("10u")), QStringLiteral("UINT64 10"));
    EXPECT_EQ(evalText(QStringLiteral("0xFFFFFFFFFFFFFFFFu")),
              QStringLiteral("UINT64 18446744073709551615"));
    // Without the u suffix, the all-ones 64-bit pattern lands in int64 as -1.
    EXPECT_EQ(evalText(QStringLiteral("18446744073709551615")), QStringLiteral("INT64 -1"));
    EXPECT_EQ(evalText(QStringLiteral("1e3")), QStringLiteral("FLOAT 1000"));
    EXPECT_EQ(evalText(QStringLiteral("\"s\"")), QStringLiteral("STRING s"));
    EXPECT_EQ(evalText(QStringLiteral("true")), QStringLiteral("BOOL true"));
    // Too large for any integer reading, the text reads as a float, and a
    // float beyond the 64-bit range converts to -2^63.
    EXPECT_EQ(evalText(QStringLiteral("99999999999999999999999")),
              QStringLiteral("INT64 -9223372036854775808"));
    // A literal that does not convert holds the conversion's ERROR value.
    EXPECT_EQ(evalText(QStringLiteral("1 + 99999999999999999999999u")),
              QStringLiteral("ERROR Unable to convert \"99999999999999999999999u\" to uint64."));
}

// Nesting is limited to kMaxExprNestingDepth levels, 500 by the message; going past the limit
// shows in evalText as an ERROR item carrying that message.
TEST_F(ParserTest, NestingLimit)
{
    const QString message = QStringLiteral("Expression nesting exceeds the limit of 500 levels");
    const QString open(kMaxExprNestingDepth, QLatin1Char('('));
    const QString close(kMaxExprNestingDepth, QLatin1Char(')'));
    // 500 pairs of parentheses around 1 stay within the limit; the next line adds one more pair
    // and fails.
    EXPECT_EQ(evalText(open + QStringLiteral("1") + close), QStringLiteral("INT64 1"));
    EXPECT_EQ(evalText(open + QStringLiteral("(1)") + close), QStringLiteral("ERROR ") + message);

    QString sum = QStringLiteral("1");
    // The loop appends 499 "+1" to the first 1, giving 500 operands whose left-nested sum is 500;
    // one more operand exceeds the limit.
    for (int i = 1; i < kMaxExprNestingDepth; ++i)
        sum += QStringLiteral("+1");
    EXPECT_EQ(evalText(sum), QStringLiteral("INT64 500"));
    EXPECT_EQ(evalText(sum + QStringLiteral("+1")), QStringLiteral("ERROR ") + message);

    // Deep enough to overflow the stack of a recursive walk, were it allowed.
    QString negations(200000, QLatin1Char('-'));
    // Replacing each "--" with "- " turns the 200000 dashes into 100000 separate unary minuses, so
    // the scanner forms no -- token and the decrement message cannot fire.
    negations.replace(QLatin1String("--"), QLatin1String("- "));
    EXPECT_EQ(evalText(negations + QStringLiteral("1")), QStringLiteral("ERROR ") + message);
    // 200000 unclosed parentheses report the nesting limit rather than the missing ), so the limit
    // is hit before the end of input.
    EXPECT_EQ(evalText(QString(200000, QLatin1Char('(')) + QStringLiteral("1")),
              QStringLiteral("ERROR ") + message);
    QString conditional;
    // 100000 conditionals chained in the else branch nest to the right, one level each.
    for (int i = 0; i < 100000; ++i)
        conditional += QStringLiteral("a ? b : ");
    EXPECT_EQ(evalText(conditional + QStringLiteral("c")), QStringLiteral("ERROR ") + message);
    // Unary plus builds no node: many of them are fine.
    EXPECT_EQ(
        evalText(QString(100000, QLatin1Char(' ')).replace(QLatin1Char(' '), QLatin1String("+ "))
                 + QStringLiteral("1")),
        QStringLiteral("INT64 1"));
}
