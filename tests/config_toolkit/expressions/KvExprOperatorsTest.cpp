// The operators: every operator row with its kinds, 64-bit wrap, division by
// zero, the operand readers and the argument check of built-in functions.

#include "ExprTestUtil.h"

using namespace exprtest;

namespace {

// Evaluates each row's expression with a few identifiers of kinds that
// literals cannot write directly.
class OperatorRow : public ExprFixture, public ::testing::WithParamInterface<Case>
{
protected:
    // Identifiers for the INT64 minimum, the UINT64 maximum, a NaN and a FLOAT item holding
    // non-numeric text, all values that literals cannot write directly.
    OperatorRow()
    {
        script.identifiers[QStringLiteral("imin")] = [](const KvExprTypeMgr &m) {
            return KvExprItem(m.int64Type(), std::numeric_limits<qint64>::min());
        };
        script.identifiers[QStringLiteral("umax")] = [](const KvExprTypeMgr &m) {
            return KvExprItem(m.uint64Type(), std::numeric_limits<quint64>::max());
        };
        script.identifiers[QStringLiteral("nan")] = [](const KvExprTypeMgr &m) {
            return KvExprItem(m.floatType(), std::nan(""));
        };
        // A FLOAT item around a text that is no number: its type accepts the
        // variant, only reading it as a double fails.
        script.identifiers[QStringLiteral("floatabc")] = [](const KvExprTypeMgr &m) {
            return KvExprItem(m.floatType(), QStringLiteral("abc"));
        };
    }
};

// Each row's input is evaluated with the fixture's chain, and its describe() form is compared with
// the expected text.
TEST_P(OperatorRow, Evaluates)
{
    EXPECT_EQ(str(evalText(QString::fromUtf8(GetParam().input))), GetParam().expected);
}

// Text operands are read as numbers, with 1.5 as FLOAT and 0x10 as INT64 17, and booleans count as
// 1. A UINT64 meeting an INT64 computes in INT64, as 1u - 2 giving -1 shows. Only UINT64 with
// UINT64 stays unsigned.
const Case kArithmetic[] = {
    { "1 + 2", "INT64 3" },
    { "1.5 + 1", "FLOAT 2.5" },
    { "\"1.5\" + 1", "FLOAT 2.5" },
    { "\"2\" + 1", "INT64 3" },
    { "\"0x10\" + 1", "INT64 17" },
    { "true + true", "INT64 2" },
    { "1u + 2u", "UINT64 3" },
    { "1u + 2", "INT64 3" },
    { "\"abc\" + 1", "ERROR int expected for operator +: Unable to convert \"abc\" to int64." },
    { "1 + \"abc\"", "ERROR int expected for operator +: Unable to convert \"abc\" to int64." },
    { "floatabc + 1", "ERROR Expected double from variant" },
    { "1u - 2u", "UINT64 18446744073709551615" },
    { "1u - 2", "INT64 -1" },
    { "5 - 7", "INT64 -2" },
    { "2.5 - 1", "FLOAT 1.5" },
    { "6 * 7", "INT64 42" },
    { "1.5 * 2", "FLOAT 3" },
    { "3u * 4u", "UINT64 12" },
    { "7 / 2", "INT64 3" },
    { "-7 / 2", "INT64 -3" },
    { "7.0 / 2", "FLOAT 3.5" },
    { "7u / 2u", "UINT64 3" },
    { "-7 % 2", "INT64 -1" },
    { "7 % -2", "INT64 1" },
    { "5.5 % 2", "FLOAT 1.5" },
    { "-5.5 % 2", "FLOAT -1.5" },
    { "7u % 4u", "UINT64 3" },
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, OperatorRow, ::testing::ValuesIn(kArithmetic));

// Any division or remainder by zero gives a FLOAT, whatever the operand kinds. Division keeps the
// dividend's sign, but remainder by zero is +inf even for -7, and 0 by 0 is NaN.
const Case kDivisionByZero[] = {
    { "7 / 0", "FLOAT inf" },
    { "-7 / 0", "FLOAT -inf" },
    { "0 / 0", "FLOAT nan" },
    { "7 % 0", "FLOAT inf" },
    { "-7 % 0", "FLOAT inf" },
    { "0 % 0", "FLOAT nan" },
    { "7.0 / 0.0", "FLOAT inf" },
    { "-7.0 / 0", "FLOAT -inf" },
    { "0.0 / 0", "FLOAT nan" },
    { "7.5 % 0", "FLOAT inf" },
    { "7u / 0u", "FLOAT inf" },
    { "0u / 0u", "FLOAT nan" },
    { "7u % 0u", "FLOAT inf" },
    { "umax / 0u", "FLOAT inf" },
    // A NaN counts as "not equal to 0", so it divides to infinity.
    { "nan / 0", "FLOAT inf" },
};
INSTANTIATE_TEST_SUITE_P(DivisionByZero, OperatorRow, ::testing::ValuesIn(kDivisionByZero));

// Integer results wrap modulo 2^64. For example, 4294967296 * 4294967296 is 2^64, which is 0.
// (2^64 - 1) squared leaves 1. -(5u) is 2^64 - 5. imin % 10 truncates toward zero and gives -8.
const Case kWrap[] = {
    { "9223372036854775807 + 1", "INT64 -9223372036854775808" },
    { "-9223372036854775807 - 2", "INT64 9223372036854775807" },
    { "9223372036854775807 * 2", "INT64 -2" },
    { "4294967296 * 4294967296", "INT64 0" },
    { "umax + 1u", "UINT64 0" },
    { "umax * umax", "UINT64 1" },
    { "0u - 1u", "UINT64 18446744073709551615" },
    { "-imin", "INT64 -9223372036854775808" },
    { "-9223372036854775808", "INT64 -9223372036854775808" },
    { "-(5u)", "UINT64 18446744073709551611" },
    { "-umax", "UINT64 1" },
    { "-2.5", "FLOAT -2.5" },
    { "-\"1.5\"", "FLOAT -1.5" },
    { "-true", "INT64 -1" },
    // -2^63 / -1 does not fit: the quotient wraps (as the negation does) and
    // the remainder is 0, instead of a trap.
    { "imin / -1", "INT64 -9223372036854775808" },
    { "imin % -1", "INT64 0" },
    { "(-9223372036854775807 - 1) / -1", "INT64 -9223372036854775808" },
    { "7 / -1", "INT64 -7" },
    { "7 % -1", "INT64 0" },
    { "imin / 1", "INT64 -9223372036854775808" },
    { "imin % 10", "INT64 -8" },
};
INSTANTIATE_TEST_SUITE_P(SixtyFourBitWrap, OperatorRow, ::testing::ValuesIn(kWrap));

// Bitwise operators accept only integer-like operands; FLOAT and float-looking text are rejected
// with both type names. Shift counts must lie within 0 to 63. A fractional count is read as an
// integer, so 1 << 1.5 shifts by 1. A shift keeps the left operand's type. BOOL 8 then reads back
// as 1 in arithmetic, and 4 as text shifts to the text 8.
const Case kBitwise[] = {
    { "6 & 3", "INT64 2" },
    { "6 | 3", "INT64 7" },
    { "6 ^ 3", "INT64 5" },
    { "6u & 3u", "UINT64 2" },
    { "1 & 2.0", "ERROR Operator & not supported for types int64 and float" },
    { "1.0 | 2", "ERROR Operator | not supported for types float and int64" },
    { "\"1.5\" ^ 2", "ERROR Operator ^ not supported for types string and int64" },
    { "~0", "INT64 -1" },
    { "~0u", "UINT64 18446744073709551615" },
    { "~1.0", "ERROR Operator ~ not supported for type float" },
    { "~true", "INT64 -2" },
    { "1 << 64", "ERROR Cannot shift by 64 bits" },
    { "1 << -1", "ERROR Cannot shift by -1 bits" },
    { "1 >> 64", "ERROR Cannot shift by 64 bits" },
    { "1 << 63", "INT64 -9223372036854775808" },
    { "3 << 62", "INT64 -4611686018427387904" },
    { "-1 << 1", "INT64 -2" },
    { "-8 >> 1", "INT64 -4" },
    { "imin >> 63", "INT64 -1" },
    { "18446744073709551608u >> 1", "UINT64 9223372036854775804" },
    { "umax << 4", "UINT64 18446744073709551600" },
    { "1.5 << 1", "ERROR Operator << not supported for types float and int64" },
    { "1 << 1.5", "INT64 2" },
    // A shift keeps the left operand's own type.
    { "true << 3", "BOOL 8" },
    { "(true << 3) + 0.5", "FLOAT 1.5" },
    { "\"4\" << 1", "STRING 8" },
};
INSTANTIATE_TEST_SUITE_P(BitwiseAndShifts, OperatorRow, ::testing::ValuesIn(kBitwise));

// Logical operators give BOOL and treat empty text as false. NaN compares false with everything
// except through !=. The word operators compare as text: 10 lt 9 is true, and a gt B is true
// because a has the higher code. The dot operator joins the text forms.
const Case kLogicalAndComparisons[] = {
    { "1 && 0", "BOOL false" },
    { "1 && 2", "BOOL true" },
    { "0 || 0", "BOOL false" },
    { "0 || \"x\"", "BOOL true" },
    { "!0", "BOOL true" },
    { "!\"\"", "BOOL true" },
    { "!\"abc\"", "BOOL false" },
    { "1 == 1", "BOOL true" },
    { "1 != 1", "BOOL false" },
    { "1 < 2", "BOOL true" },
    { "2 > 1", "BOOL true" },
    { "2 <= 1", "BOOL false" },
    { "2 >= 2", "BOOL true" },
    { "10 < 9", "BOOL false" },
    { "1.5 > 1", "BOOL true" },
    { "nan == nan", "BOOL false" },
    { "nan != nan", "BOOL true" },
    { "nan < 1", "BOOL false" },
    { "true == 1", "BOOL true" },
    { "\"abc\" == 0", "ERROR int expected for operator ==: Unable to convert \"abc\" to int64." },
    // Kept as it is: a UINT64 meets an INT64 in INT64, where 2^63 is negative.
    { "9223372036854775808u < 0", "BOOL true" },
    { "umax < 1u", "BOOL false" },
    { "umax == -1", "BOOL true" },
    { "10 lt 9", "BOOL true" },
    { "2.0 eq 2", "BOOL true" },
    { "\"a\" lt \"B\"", "BOOL false" },
    { "\"a\" gt \"B\"", "BOOL true" },
    { "\"a\" le \"a\"", "BOOL true" },
    { "\"a\" ge \"b\"", "BOOL false" },
    { "\"a\" ne \"a\"", "BOOL false" },
    { "1 . 2", "STRING 12" },
    { "true . 1.5", "STRING true1.5" },
};
INSTANTIATE_TEST_SUITE_P(LogicalAndComparisons, OperatorRow,
                         ::testing::ValuesIn(kLogicalAndComparisons));

// A FLOAT argument makes both compare as FLOAT. With an INT64 present they compare as INT64;
// otherwise they compare as UINT64, so -3 as text becomes 2^64 - 3. With NaN, the first argument
// is kept. Exactly two arguments are required.
const Case kMinMax[] = {
    { "max(3, 2.5)", "FLOAT 3" },
    { "max(2, 3)", "INT64 3" },
    { "min(2, 3)", "INT64 2" },
    { "max(2u, 3u)", "UINT64 3" },
    // Kept as it is: values none of which is an INT64 compare in UINT64, so a
    // negative text is the larger value.
    { "max(\"-3\", \"4\")", "UINT64 18446744073709551613" },
    { "min(\"-3\", \"4\")", "UINT64 4" },
    { "max(1u, \"-1\")", "UINT64 18446744073709551615" },
    { "max(-1, 1u)", "INT64 1" },
    { "max(nan, 1)", "FLOAT nan" },
    { "max(1, nan)", "FLOAT 1" },
    { "min(1, nan)", "FLOAT 1" },
    { "max(\"x\", 1.5)",
      "ERROR float expected for operator max: Unable to convert \"x\" to float." },
    { "min(1, 2, 3)", "ERROR Function \"min\" requires 2 arguments" },
    { "max(1)", "ERROR Function \"max\" requires 2 arguments" },
};
INSTANTIATE_TEST_SUITE_P(MinMax, OperatorRow, ::testing::ValuesIn(kMinMax));

class OperatorsTest : public ExprFixture
{
};

} // namespace

// divideWithRemainder ignores the sign of a zero divisor: 5 by -0.0 gives +inf for both parts, -5
// by 0.0 gives -inf, and -0.0 by 0.0 gives NaN for both.
TEST(ExprDivideWithRemainder, SignedZeroAndInfinity)
{
    const auto byNegativeZero = divideWithRemainder(5, -0.0);
    EXPECT_TRUE(std::isinf(byNegativeZero.first) && byNegativeZero.first > 0);
    EXPECT_TRUE(std::isinf(byNegativeZero.second) && byNegativeZero.second > 0);
    const auto negative = divideWithRemainder(-5, 0.0);
    EXPECT_TRUE(std::isinf(negative.first) && negative.first < 0);
    const auto both = divideWithRemainder(-0.0, 0.0);
    EXPECT_TRUE(std::isnan(both.first) && std::isnan(both.second));
}

// Reading an ERROR item rethrows its own message without a prefix. Other read failures are
// prefixed with the expected kind and the operator's name.
TEST_F(OperatorsTest, ReadersAndConvertArguments)
{
    const KvExprItem err = mgr().makeError(QStringLiteral("inner"));
    try {
        err.readInt64(QStringLiteral("+"));
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(), "inner");
    }
    const KvExprItem abc(mgr().stringType(), QStringLiteral("abc"));
    try {
        abc.readUint64(QStringLiteral("x"));
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(),
                     "uint expected for operator x: Unable to convert \"abc\" to uint64.");
    }
    try {
        abc.readFloat(QStringLiteral("y"));
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(),
                     "float expected for operator y: Unable to convert \"abc\" to float.");
    }
    EXPECT_EQ(abc.readString(QStringLiteral("z")), QStringLiteral("abc"));
    // Only text with a fractional form counts as float text; 15 does not.
    EXPECT_TRUE(KvExprItem(mgr().stringType(), QStringLiteral("1.5")).isFloatText());
    EXPECT_FALSE(KvExprItem(mgr().stringType(), QStringLiteral("15")).isFloatText());

    // The argument count is checked before any conversion, so two unconvertible arguments still
    // report the count.
    const std::vector<KvExprItem> two { abc, abc };
    try {
        convertArguments(QStringLiteral("sqrt"), two, { mgr().floatType() });
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(), "Expected 1 arguments for sqrt but got 2");
    }
    try {
        // A failed conversion here reports the bare conversion message, with no operator prefix.
        convertArguments(QStringLiteral("sqrt"), { abc }, { mgr().floatType() });
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(), "Unable to convert \"abc\" to float.");
    }
    // A convertible argument comes back converted to the requested type, so the text 2 becomes
    // INT64 2.
    const auto ok = convertArguments(QStringLiteral("f"),
                                     { KvExprItem(mgr().stringType(), QStringLiteral("2")) },
                                     { mgr().int64Type() });
    EXPECT_EQ(describe(ok.at(0)), QStringLiteral("INT64 2"));
}
