// Expression values, the value types with their conversions, and the type
// manager.

#include "ExprTestUtil.h"

#include <QStringList>

#include <limits>

using namespace exprtest;

namespace {

// Each test gets a fresh type manager with two enumerations added: E names the values 1 and 2, and
// XY gives both of its names the value 1.
class ValuesTest : public ::testing::Test
{
protected:
    ValuesTest()
    {
        mgr.addType(QStringLiteral("E"),
                    { { QStringLiteral("A"), 1 }, { QStringLiteral("B"), 2 } });
        // Two names share one value here: converting 1 back to text gives Y, as the Enumerations
        // test checks.
        mgr.addType(QStringLiteral("XY"),
                    { { QStringLiteral("X"), 1 }, { QStringLiteral("Y"), 1 } });
    }

    // These helpers build checked items of the built-in types; the constructor refuses a value
    // that does not match the type, as the first test shows.
    KvExprItem S(const QString &v) { return KvExprItem(mgr.stringType(), v); }
    KvExprItem B(bool v) { return KvExprItem(mgr.boolType(), v); }
    KvExprItem F(double v) { return KvExprItem(mgr.floatType(), v); }
    KvExprItem I(qint64 v) { return KvExprItem(mgr.int64Type(), v); }
    KvExprItem U(quint64 v) { return KvExprItem(mgr.uint64Type(), v); }
    // findType returns nullptr for unknown names, so the name must be one added above or a
    // built-in.
    KvExprItem En(const char *type, int v)
    {
        return KvExprItem(mgr.findType(QLatin1String(type)), v);
    }
    // Converts through the target type and renders the result as KIND value text, as in "INT64 7".
    QString to(const char *type, const KvExprItem &item)
    {
        return describe(mgr.findType(QLatin1String(type))->convert(item));
    }

    KvExprTypeMgr mgr;
};

} // namespace

// ---------------------------------------------------------------- items

TEST_F(ValuesTest, ItemAcceptsWhatConvertsAndRefusesTheRest)
{
    // Construction accepts values that can convert: a double, an integer or a text for bool.
    EXPECT_NO_THROW(KvExprItem(mgr.boolType(), 2.5));
    EXPECT_NO_THROW(KvExprItem(mgr.boolType(), qint64(3)));
    EXPECT_NO_THROW(KvExprItem(mgr.boolType(), QStringLiteral("x")));
    // abc is accepted for float as a text; the failure only comes when readFloat is called.
    const KvExprItem abc(mgr.floatType(), QStringLiteral("abc"));
    try {
        abc.readFloat(QStringLiteral("+"));
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(), "Expected double from variant");
    }
    try {
        // A QStringList has no conversion to float, so the constructor throws with a message
        // naming the Qt type.
        KvExprItem(mgr.floatType(), QStringList { QStringLiteral("a") });
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(), "QStringList does not match type float");
    }
    try {
        // An invalid QVariant reports its type as UnknownType and is refused.
        KvExprItem(mgr.int64Type(), QVariant());
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(), "UnknownType does not match type int64");
    }
}

TEST_F(ValuesTest, Accessors)
{
    // asString on an error item keeps the error type and its message.
    const KvExprItem err = mgr.makeError(QStringLiteral("boom"));
    const KvExprItem s = err.asString();
    EXPECT_EQ(s.type(), err.type());
    EXPECT_EQ(s.value().toString(), QStringLiteral("boom"));
    EXPECT_EQ(describe(B(true).asInt64()), QStringLiteral("INT64 1"));
    EXPECT_EQ(describe(S(QStringLiteral("false")).asBool()), QStringLiteral("BOOL false"));
    // A failed conversion gives an ERROR item carrying the message instead of throwing.
    EXPECT_EQ(describe(S(QStringLiteral("abc")).asFloat()),
              QStringLiteral("ERROR Unable to convert \"abc\" to float."));
    EXPECT_EQ(describe(I(7).asUint64()), QStringLiteral("UINT64 7"));
    EXPECT_EQ(describe(I(7).asString()), QStringLiteral("STRING 7"));
}

TEST_F(ValuesTest, ItemsCopyMoveAndAssignEveryStoredType)
{
    // Numbers, texts and other stored types take different ways through an
    // item's copy and destruction; every way keeps the value and its Qt type
    // (the sanitizers of the test build watch the memory).
    const QString heapText = QStringLiteral("text ") + QString::number(42);
    // The Unchecked tag builds items without the matching check. The bool and float items built
    // from a QString or a QByteArray keep that stored Qt type, as storedTypes lists.
    const std::vector<KvExprItem> items {
        KvExprItem(mgr.boolType(), true, KvExprItem::Unchecked()),
        KvExprItem(mgr.int64Type(), qint64(-5), KvExprItem::Unchecked()),
        KvExprItem(mgr.uint64Type(), quint64(7), KvExprItem::Unchecked()),
        KvExprItem(mgr.floatType(), 2.5, KvExprItem::Unchecked()),
        En("E", 2),
        S(heapText),
        KvExprItem(mgr.boolType(), QStringLiteral("yes")),
        KvExprItem(mgr.floatType(), QByteArray("1.5")),
        mgr.makeError(heapText),
    };
    // These are the stored Qt type names, in the order of items; the enumeration item stores int.
    const char *const storedTypes[] = { "bool",    "qlonglong", "qulonglong", "double", "int",
                                        "QString", "QString",   "QByteArray", "QString" };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const KvExprItem &original = items[i];
        EXPECT_STREQ(original.value().typeName(), storedTypes[i]) << i;
        KvExprItem copy(original);
        EXPECT_EQ(copy.type(), original.type());
        EXPECT_EQ(copy.value(), original.value()) << i;
        KvExprItem moved(std::move(copy));
        EXPECT_EQ(moved.value(), original.value()) << i;
        KvExprItem assigned = S(QStringLiteral("other"));
        // Copy assignment over an item that held a different text.
        assigned = moved;
        EXPECT_EQ(assigned.value(), original.value()) << i;
        // Self-assignment through a reference: the same call, without the
        // compiler's warning about the plain form.
        const KvExprItem &self = assigned;
        assigned = self;
        EXPECT_EQ(assigned.value(), original.value()) << i;
        KvExprItem moveAssigned = I(1);
        // Move assignment across types: the int64 item takes the original's type as well as its
        // value.
        moveAssigned = std::move(assigned);
        EXPECT_EQ(moveAssigned.type(), original.type());
        EXPECT_EQ(moveAssigned.value(), original.value()) << i;
    }
    // A copy of a text is independent of the text it came from.
    QString source = QStringLiteral("abc") + QString::number(1);
    const KvExprItem fromSource = S(source);
    // Writing to source detaches it from the shared text, so the item keeps abc1.
    source[0] = QLatin1Char('x');
    EXPECT_EQ(fromSource.value().toString(), QStringLiteral("abc1"));
}

// An item streams as (type) value, and a type as its name alone.
TEST_F(ValuesTest, StreamsTypeAndValue)
{
    std::ostringstream out;
    out << I(5);
    EXPECT_EQ(out.str(), "(int64) 5");
    std::ostringstream typeOut;
    typeOut << *mgr.uint64Type();
    EXPECT_EQ(typeOut.str(), "uint64");
}

// ---------------------------------------------------------------- conversions

TEST(ExprClassifyText, Classes)
{
    struct Row
    {
        const char *text;
        KvExprTextClass cls;
    };
    // Bool words match without regard to case or surrounding blanks. 08 counts as Float, not
    // Integer. A U suffix is allowed on an integer, even a negative one, but not on 1.5, and empty
    // text is Other.
    const Row rows[] = {
        { "true", KvExprTextClass::BoolWord }, { " FaLsE ", KvExprTextClass::BoolWord },
        { "1.5", KvExprTextClass::Float },     { "08", KvExprTextClass::Float },
        { "1e3", KvExprTextClass::Float },     { "42", KvExprTextClass::Integer },
        { "0x1F", KvExprTextClass::Integer },  { "10U", KvExprTextClass::Integer },
        { "-5U", KvExprTextClass::Integer },   { "18446744073709551615", KvExprTextClass::Integer },
        { "1.5U", KvExprTextClass::Other },    { "abc", KvExprTextClass::Other },
        { "", KvExprTextClass::Other },
    };
    for (const Row &row : rows)
        EXPECT_EQ(classifyText(QLatin1String(row.text)), row.cls) << row.text;
}

// The conversion matrix: every source kind to every target type.
TEST_F(ValuesTest, ConversionMatrix)
{
    // Each row holds a source item and its expected texts for the seven targets, in the order of
    // targets below.
    struct Row
    {
        KvExprItem source;
        const char *expected[7];
    };
    // Each row: the source converted to bool, E, error, float, int64, uint64, string.
    const Row rows[] = {
        { B(true),
          { "BOOL true", "ENUM 1", "ERROR true", "FLOAT 1", "INT64 1", "UINT64 1",
            "STRING true" } },
        { B(false),
          { "BOOL false", "ENUM 0", "ERROR false", "FLOAT 0", "INT64 0", "UINT64 0",
            "STRING false" } },
        { En("E", 2),
          { "BOOL true", "ENUM 2", "ERROR B", "FLOAT 2", "INT64 2", "UINT64 2", "STRING B" } },
        { En("E", -1),
          { "BOOL true", "ENUM -1", "ERROR -1", "FLOAT -1", "INT64 -1",
            "UINT64 18446744073709551615", "STRING -1" } },
        { F(2.5),
          { "BOOL true", "ENUM 2", "ERROR 2.5", "FLOAT 2.5", "INT64 2", "UINT64 2",
            "STRING 2.5" } },
        { F(-1.5),
          { "BOOL true", "ENUM -1", "ERROR -1.5", "FLOAT -1.5", "INT64 -1",
            "UINT64 18446744073709551615", "STRING -1.5" } },
        { I(-3),
          { "BOOL true", "ENUM -3", "ERROR -3", "FLOAT -3", "INT64 -3",
            "UINT64 18446744073709551613", "STRING -3" } },
        { I(0),
          { "BOOL false", "ENUM 0", "ERROR 0", "FLOAT 0", "INT64 0", "UINT64 0", "STRING 0" } },
        { U(5),
          { "BOOL true", "ENUM 5", "ERROR 5", "FLOAT 5", "INT64 5", "UINT64 5", "STRING 5" } },
        { U(18446744073709551615ULL),
          { "BOOL true", "ENUM -1", "ERROR 18446744073709551615", "FLOAT 1.84467440737096e+19",
            "INT64 -1", "UINT64 18446744073709551615", "STRING 18446744073709551615" } },
        { S("7"),
          { "BOOL true", "ENUM 7", "ERROR 7", "FLOAT 7", "INT64 7", "UINT64 7", "STRING 7" } },
        { S("B"),
          { "BOOL true", "ENUM 2", "ERROR B", "ERROR Unable to convert \"B\" to float.",
            "ERROR Unable to convert \"B\" to int64.", "ERROR Unable to convert \"B\" to uint64.",
            "STRING B" } },
        { S("true"),
          { "BOOL true", "ENUM 1", "ERROR true", "FLOAT 1", "INT64 1", "UINT64 1",
            "STRING true" } },
        { S("2.9"),
          { "BOOL true", "ENUM 2", "ERROR 2.9", "FLOAT 2.9", "INT64 2", "UINT64 2",
            "STRING 2.9" } },
    };
    // Traces from the rows: float to int64 truncates toward zero (2.5 gives 2, -1.5 gives -1), and
    // negatives to uint64 wrap, so -3 gives 2^64 - 3 = 18446744073709551613. An enumeration
    // converts to text by name when one matches (2 gives B) and by number otherwise (-1 gives -1).
    // The text B converts to E by name as 2, but it fails as a number.
    const char *targets[] = { "bool", "E", "error", "float", "int64", "uint64", "string" };
    for (const Row &row : rows) {
        for (int t = 0; t < 7; ++t)
            EXPECT_EQ(str(to(targets[t], row.source)), row.expected[t])
                << describe(row.source).toStdString() << " to " << targets[t];
    }
}

namespace {

struct TextCase
{
    const char *text;
    const char *target;
    const char *expected;
};

// Prints a case in gtest failure output as text to target -> expected.
std::ostream &operator<<(std::ostream &os, const TextCase &c)
{
    return os << '"' << c.text << "\" to " << c.target << " -> \"" << c.expected << '"';
}

class TextConversion : public ValuesTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(TextConversion, Converts)
{
    EXPECT_EQ(str(to(GetParam().target, S(QLatin1String(GetParam().text)))), GetParam().expected);
}

// Bool words ignore case and blanks, and numeric text is true unless its value is zero (0, 0.0,
// 0x0). Other text such as abc is true; the empty text is false, but blanks alone are true. -5U
// fails with the int64 message.
const TextCase kTextToBool[] = {
    { "true", "bool", "BOOL true" },
    { "TRUE", "bool", "BOOL true" },
    { "True", "bool", "BOOL true" },
    { " true ", "bool", "BOOL true" },
    { "false", "bool", "BOOL false" },
    { "FALSE", "bool", "BOOL false" },
    { "0", "bool", "BOOL false" },
    { "5", "bool", "BOOL true" },
    { "0x10", "bool", "BOOL true" },
    { "1e3", "bool", "BOOL true" },
    { "0.0", "bool", "BOOL false" },
    { "0x0", "bool", "BOOL false" },
    { "abc", "bool", "BOOL true" },
    { "", "bool", "BOOL false" },
    { "   ", "bool", "BOOL true" },
    { "-5U", "bool", "ERROR Unable to convert \"-5U\" to int64." },
};
INSTANTIATE_TEST_SUITE_P(Bool, TextConversion, ::testing::ValuesIn(kTextToBool));

// A leading zero means octal only when the digits allow it: 010 is 8, but 08 and 09 read as
// decimal. Fractions truncate toward zero, the all-ones 20-digit value wraps to -1, and a value
// below the int64 minimum, such as -9223372036854775809, clamps to that minimum.
const TextCase kTextToInt64[] = {
    { "42", "int64", "INT64 42" },
    { " 42 ", "int64", "INT64 42" },
    { "0x1F", "int64", "INT64 31" },
    { "010", "int64", "INT64 8" },
    { "08", "int64", "INT64 8" },
    { "09", "int64", "INT64 9" },
    { "1e3", "int64", "INT64 1000" },
    { "2.9", "int64", "INT64 2" },
    { "-2.9", "int64", "INT64 -2" },
    { "10U", "int64", "INT64 10" },
    { "10u", "int64", "INT64 10" },
    { "true", "int64", "INT64 1" },
    { "18446744073709551615", "int64", "INT64 -1" },
    { "abc", "int64", "ERROR Unable to convert \"abc\" to int64." },
    { "1.5U", "int64", "ERROR Unable to convert \"1.5U\" to int64." },
    { "-5U", "int64", "ERROR Unable to convert \"-5U\" to int64." },
    // Around the short plain-decimal reading and Qt's parsers behind it.
    { "-0", "int64", "INT64 0" },
    { "000", "int64", "INT64 0" },
    { "+5", "int64", "INT64 5" },
    { " -42 ", "int64", "INT64 -42" },
    { "123456789012345678", "int64", "INT64 123456789012345678" },
    { "1234567890123456789", "int64", "INT64 1234567890123456789" },
    { "9223372036854775807", "int64", "INT64 9223372036854775807" },
    { "-9223372036854775808", "int64", "INT64 -9223372036854775808" },
    { "-9223372036854775809", "int64", "INT64 -9223372036854775808" },
    { "0x7fffffffffffffff", "int64", "INT64 9223372036854775807" },
};
INSTANTIATE_TEST_SUITE_P(Int64, TextConversion, ::testing::ValuesIn(kTextToInt64));

// -5U is accepted for uint64, wrapping to 2^64 - 5, yet to float or E it fails with the int64
// message. Enumeration names are case sensitive, but blanks around them are dropped, while
// conversion to string keeps the blanks.
const TextCase kTextToOthers[] = {
    { "-1", "uint64", "UINT64 18446744073709551615" },
    { "-5U", "uint64", "UINT64 18446744073709551611" },
    { "0xFFFFFFFFFFFFFFFF", "uint64", "UINT64 18446744073709551615" },
    { "abc", "uint64", "ERROR Unable to convert \"abc\" to uint64." },
    { "0x10", "float", "FLOAT 16" },
    { "false", "float", "FLOAT 0" },
    { " 2.5 ", "float", "FLOAT 2.5" },
    { "", "float", "ERROR Unable to convert \"\" to float." },
    { "-5U", "float", "ERROR Unable to convert \"-5U\" to int64." },
    { "-5U", "E", "ERROR Unable to convert \"-5U\" to int64." },
    { "B", "E", "ENUM 2" },
    { " B ", "E", "ENUM 2" },
    { "b", "E", "ERROR Unable to convert \"b\" to E." },
    { "7", "E", "ENUM 7" },
    { "true", "E", "ENUM 1" },
    { "2.9", "E", "ENUM 2" },
    { "true", "error", "ERROR true" },
    { " x ", "string", "STRING  x " },
};
INSTANTIATE_TEST_SUITE_P(Others, TextConversion, ::testing::ValuesIn(kTextToOthers));

} // namespace

TEST_F(ValuesTest, FloatConversions)
{
    // The rows fit a fixed-point form with at most twelve decimals and trailing zeros dropped: 1/3
    // gives twelve threes, 1e-13 rounds to 0, and 1e20 prints every digit.
    const std::pair<double, const char *> texts[] = {
        { 0.1, "STRING 0.1" },
        { 2.0, "STRING 2" },
        { 2.5, "STRING 2.5" },
        { 1.0 / 3, "STRING 0.333333333333" },
        { 1e-13, "STRING 0" },
        { -0.0, "STRING -0" },
        { 1e20, "STRING 100000000000000000000" },
    };
    for (const auto &row : texts)
        EXPECT_EQ(str(to("string", F(row.first))), row.second) << row.first;
    // To bool, 1e-8 is still false while 2e-8 and -2e-8 are true, and NaN is false.
    EXPECT_EQ(to("bool", F(1e-8)), QStringLiteral("BOOL false"));
    EXPECT_EQ(to("bool", F(2e-8)), QStringLiteral("BOOL true"));
    EXPECT_EQ(to("bool", F(-2e-8)), QStringLiteral("BOOL true"));
    EXPECT_EQ(to("bool", F(std::nan(""))), QStringLiteral("BOOL false"));
    // A float out of int64 range gives the int64 minimum, and so does NaN.
    EXPECT_EQ(to("int64", F(1e19)), QStringLiteral("INT64 -9223372036854775808"));
    EXPECT_EQ(to("int64", F(std::nan(""))), QStringLiteral("INT64 -9223372036854775808"));
    // 1e19 fits uint64 and converts exactly, while 2e19, -1e19 and NaN all give 2^63.
    EXPECT_EQ(to("uint64", F(1e19)), QStringLiteral("UINT64 10000000000000000000"));
    EXPECT_EQ(to("uint64", F(2e19)), QStringLiteral("UINT64 9223372036854775808"));
    EXPECT_EQ(to("uint64", F(-1e19)), QStringLiteral("UINT64 9223372036854775808"));
    EXPECT_EQ(to("uint64", F(std::nan(""))), QStringLiteral("UINT64 9223372036854775808"));
}

TEST_F(ValuesTest, Enumerations)
{
    // Texts to E are rows of the TextConversion table.
    EXPECT_EQ(to("string", En("E", 7)), QStringLiteral("STRING 7"));
    // A value with a name converts to that name, and one without a name, such as 7 above, converts
    // to its number.
    EXPECT_EQ(to("string", En("E", 2)), QStringLiteral("STRING B"));
    // XY gives X and Y the value 1, and the conversion yields Y.
    EXPECT_EQ(to("string", En("XY", 1)), QStringLiteral("STRING Y"));
    // An item of another enumeration goes through its number.
    EXPECT_EQ(to("E", En("XY", 1)), QStringLiteral("ENUM 1"));
    // The converted item takes the target type E, not XY.
    EXPECT_EQ(mgr.findType(QStringLiteral("E"))->convert(En("XY", 1)).type(),
              mgr.findType(QStringLiteral("E")));
}

TEST_F(ValuesTest, ErrorsPassThroughEveryConversion)
{
    // An error item converted to any target, the enumeration and error included, stays an error
    // with its first message.
    const KvExprItem err = mgr.makeError(QStringLiteral("first"));
    for (const char *target : { "bool", "E", "error", "float", "int64", "uint64", "string" }) {
        const KvExprItem out = mgr.findType(QLatin1String(target))->convert(err);
        EXPECT_EQ(out.type(), err.type()) << target;
        EXPECT_EQ(out.value().toString(), QStringLiteral("first")) << target;
    }
    // A non-error item converted to error becomes an error whose message is the item's text.
    const KvExprItem fromText = mgr.errorType()->convert(S(QStringLiteral("true")));
    EXPECT_EQ(describe(fromText), QStringLiteral("ERROR true"));
}

// ---------------------------------------------------------------- type manager

TEST(ExprTypeMgr, BuiltInTypes)
{
    // The six built-in types are found by their exact lower-case names, and each one points back
    // to its manager.
    KvExprTypeMgr mgr;
    for (const char *name : { "bool", "error", "float", "int64", "uint64", "string" }) {
        const KvExprType *type = mgr.findType(QLatin1String(name));
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->name(), QLatin1String(name));
        EXPECT_EQ(type->typeMgr(), &mgr);
    }
    // Lookup is case sensitive, and an empty name finds nothing.
    EXPECT_EQ(mgr.findType(QStringLiteral("Bool")), nullptr);
    EXPECT_EQ(mgr.findType(QStringLiteral("INT64")), nullptr);
    EXPECT_EQ(mgr.findType(QString()), nullptr);
    // The getters return the same types that findType does.
    EXPECT_EQ(mgr.findType(QStringLiteral("bool")), mgr.boolType());
    EXPECT_EQ(mgr.findType(QStringLiteral("error")), mgr.errorType());
    EXPECT_EQ(mgr.findType(QStringLiteral("float")), mgr.floatType());
    EXPECT_EQ(mgr.findType(QStringLiteral("int64")), mgr.int64Type());
    EXPECT_EQ(mgr.findType(QStringLiteral("uint64")), mgr.uint64Type());
    EXPECT_EQ(mgr.findType(QStringLiteral("string")), mgr.stringType());
    EXPECT_EQ(mgr.boolType()->kind(), BOOL);
    EXPECT_EQ(mgr.errorType()->kind(), ERROR);
    EXPECT_EQ(mgr.stringType()->kind(), STRING);
}

TEST(ExprTypeMgr, AddType)
{
    // A duplicate name throws std::runtime_error and leaves the existing type in place.
    KvExprTypeMgr mgr;
    try {
        mgr.addType(QStringLiteral("int64"), {});
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Cannot add duplicate type \"int64\"");
    }
    EXPECT_EQ(mgr.findType(QStringLiteral("int64")), mgr.int64Type());
    // An enumeration is added from name-value pairs and gets kind ENUM.
    mgr.addType(QStringLiteral("mode"),
                { { QStringLiteral("auto"), 0 }, { QStringLiteral("manual"), 1 } });
    const KvExprType *mode = mgr.findType(QStringLiteral("mode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->kind(), ENUM);
    EXPECT_EQ(mode->typeMgr(), &mgr);
    try {
        // A name added later is refused as a duplicate too.
        mgr.addType(QStringLiteral("mode"), {});
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Cannot add duplicate type \"mode\"");
    }
}
