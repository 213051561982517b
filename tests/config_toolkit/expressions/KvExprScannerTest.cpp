// The scanner: the token sequence of every rule and of the overlaps that the
// order of the rules and the longest match decide.

#include "ExprTestUtil.h"

#include "config_toolkit/expressions/KvExprParseDriver.h"

using namespace exprtest;
using orvo::config_toolkit::expressions::parser::KvExprParseDriver;

namespace {

// Tokens as "name" or "name(text)", blank-separated.
QString tokens(const QString &text)
{
    // A fresh type manager and driver are built for each call; tokenize returns the token list of
    // the whole text, which in every row ends with the end of input token.
    KvExprTypeMgr mgr;
    KvExprParseDriver driver(mgr);
    QStringList out;
    for (const auto &token : driver.tokenize(text)) {
        // Only the kinds whose spelling varies show their text; operators, keywords and the end
        // token print by name alone.
        const bool hasText = token.name == QLatin1String("INTEGER")
            || token.name == QLatin1String("FLOAT") || token.name == QLatin1String("IDENT")
            || token.name == QLatin1String("EXT_IDENT") || token.name == QLatin1String("QSTRING")
            || token.name == QLatin1String("error");
        // The token text is bytes, read back one byte per character as Latin-1, which the
        // eight-bit test relies on.
        out << (hasText ? token.name + QLatin1Char('(')
                        + QString::fromLatin1(token.text.constData(), token.text.size())
                        + QLatin1Char(')')
                        : token.name);
    }
    return out.join(QLatin1Char(' '));
}

// The rows need no fixture, so the plain parameterized base is used.
class ScannerRow : public ::testing::TestWithParam<Case>
{
};

TEST_P(ScannerRow, Tokens)
{
    EXPECT_EQ(str(tokens(QString::fromLatin1(GetParam().input))), GetParam().expected);
}

// Longest match decides the overlaps: +++ gives ++ then +, <<= gives << then a lone =, ltx is one
// IDENT, and a.b without blanks is one EXT_IDENT, while a . b is concatenation. Keywords are lower
// case only. Malformed numbers become error tokens, so 12abc gives error(12a) then IDENT(bc), yet
// 1u8 splits after the suffix. In a string, a backslash keeps the next character as is, so \n
// gives n, and a string lacking its closing quote yields no token.
const Case kTokens[] = {
    // names and concatenation
    { "a.b + 1", "EXT_IDENT(a.b) + INTEGER(1) end of input" },
    { "a . b", "IDENT(a) . IDENT(b) end of input" },
    { "a. lt.x $abc $a.b",
      "EXT_IDENT(a.) EXT_IDENT(lt.x) EXT_IDENT($abc) EXT_IDENT($a.b) end of input" },
    { "$1", "error($) INTEGER(1) end of input" },
    { "$_a", "error($) error(_) IDENT(a) end of input" },
    { "abc_9 Z", "IDENT(abc_9) IDENT(Z) end of input" },
    // operators and keywords
    { "x = 1", "IDENT(x) error(=) INTEGER(1) end of input" },
    { "x == 1", "IDENT(x) == INTEGER(1) end of input" },
    { "+ - * / % ? : & | ^ ~ && || ! < > <= >= == != << >> ++ -- . ( ) ,",
      "+ - * / % ? : & | ^ ~ && || ! < > <= >= == != << >> ++ -- . ( ) \",\" end of input" },
    { "+++ &&& <<=", "++ + && & << error(=) end of input" },
    { "lt gt le ge eq ne cast true false", "lt gt le ge eq ne cast true false end of input" },
    { "True EQ Cast", "IDENT(True) IDENT(EQ) IDENT(Cast) end of input" },
    { "ltx castle", "IDENT(ltx) IDENT(castle) end of input" },
    // numbers
    { "0x1F 0X1fU 17u 017", "INTEGER(0x1F) INTEGER(0X1fU) INTEGER(17u) INTEGER(017) end of input" },
    { "0x", "error(0x) end of input" },
    { "12abc", "error(12a) IDENT(bc) end of input" },
    { ".5 1. 1e5 1.5e-3 1E+5",
      "FLOAT(.5) FLOAT(1.) FLOAT(1e5) FLOAT(1.5e-3) FLOAT(1E+5) end of input" },
    { "1.5", "FLOAT(1.5) end of input" },
    { "1 . 5", "INTEGER(1) . INTEGER(5) end of input" },
    { "1..2", "FLOAT(1.) FLOAT(.2) end of input" },
    { "1.2.3", "FLOAT(1.2) FLOAT(.3) end of input" },
    { "0b101", "error(0b) INTEGER(101) end of input" },
    { "0u 12u", "INTEGER(0u) INTEGER(12u) end of input" },
    { "0x1FuA", "INTEGER(0x1Fu) IDENT(A) end of input" },
    { "0x1FG", "error(0x1FG) end of input" },
    { "0xG", "error(0xG) end of input" },
    { "078 07e5", "INTEGER(078) FLOAT(07e5) end of input" },
    { "1u8", "INTEGER(1u) INTEGER(8) end of input" },
    { "07u8", "error(07u8) end of input" },
    { "12e+", "error(12e) + end of input" },
    { "1.5e+", "error(1.5e) + end of input" },
    { "1.5x 1.x 1e5x", "error(1.5x) error(1.x) error(1e5x) end of input" },
    // strings
    { "\"a\\\"b\"", "QSTRING(a\"b) end of input" },
    { "\"a\\\\b\"", "QSTRING(a\\b) end of input" },
    { "\"a\\nb\"", "QSTRING(anb) end of input" },
    { "\"line\nbreak\ttab\"", "QSTRING(line\nbreak\ttab) end of input" },
    { "\"\"", "QSTRING() end of input" },
    { "\"abc", "end of input" },
    { "1 \"abc", "INTEGER(1) end of input" },
    // blanks and line breaks
    { "", "end of input" },
    { "   \t ", "end of input" },
    { "a\r\nb\n\nc", "IDENT(a) IDENT(b) IDENT(c) end of input" },
    { "a\rb", "IDENT(a) error(\r) IDENT(b) end of input" },
    { "# ; [ ] { } ' \\ @",
      "error(#) error(;) error([) error(]) error({) error(}) error(') error(\\) error(@) end "
      "of input" },
};
INSTANTIATE_TEST_SUITE_P(ExprScanner, ScannerRow, ::testing::ValuesIn(kTokens));

} // namespace

TEST(ExprScanner, EightBitInput)
{
    // Latin-1 characters are single bytes that start no token; characters
    // beyond Latin-1 become question marks, the ? operator.
    EXPECT_EQ(tokens(QString::fromUtf8("a\xc3\xa9")),
              QString::fromUtf8("IDENT(a) error(\xc3\xa9) end of input"));
    // The three UTF-8 bytes make one character here, hence a single ? token between the two names.
    EXPECT_EQ(tokens(QString::fromUtf8("a\xe2\x82\xac"
                                       "b")),
              QStringLiteral("IDENT(a) ? IDENT(b) end of input"));
    // A NUL character does not end the input: it becomes an error token and scanning goes on to
    // the 1.
    EXPECT_EQ(tokens(QString(QChar(0)) + QStringLiteral("1")),
              QStringLiteral("error(") + QChar(0) + QStringLiteral(") INTEGER(1) end of input"));
    // Inside quotes, a Latin-1 byte is kept as string content rather than becoming an error.
    EXPECT_EQ(tokens(QString::fromUtf8("\"\xc3\xa9\"")),
              QString::fromUtf8("QSTRING(\xc3\xa9) end of input"));
}

TEST(ExprScanner, LongInputGrowsTheBuffer)
{
    // Much longer than the first buffer and than one read.
    const QString name(40000, QLatin1Char('n'));
    // A 40000-character name comes back as one IDENT holding all its text.
    EXPECT_EQ(tokens(name + QStringLiteral(" + 1")),
              QStringLiteral("IDENT(") + name + QStringLiteral(") + INTEGER(1) end of input"));
    const QString literal(30000, QLatin1Char('s'));
    // A 30000-character literal likewise stays one QSTRING.
    EXPECT_EQ(tokens(QLatin1Char('"') + literal + QLatin1Char('"')),
              QStringLiteral("QSTRING(") + literal + QStringLiteral(") end of input"));
}
