/*
 * Tests the typed property kinds one at a time: how each reads text from a configuration file, how
 * it refuses or keeps values outside its range, how it converts to and from an integer register
 * form, and what text it renders for generated code. Bool, unsigned integer, scaled double, string
 * and comma-separated string list each get a section. setValue with a null QVariant returns false
 * for every kind tested here. In the bool, integer and double cases, setIntValue changes the value
 * without emitting valueChanged. copyFrom brings over kind-specific settings such as range, scale,
 * entry default and count.
 */
#include "palpix/common/KvPropertyBool.h"
#include "palpix/common/KvPropertyDouble.h"
#include "palpix/common/KvPropertyInt.h"
#include "palpix/common/KvPropertyString.h"
#include "palpix/common/KvPropertyStringList.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace orvo::palpix::common;

// ---------------------------------------------------------------- Bool

struct BoolTextCase
{
    // Text handed to setValue in the form a configuration file supplies it.
    const char *text;
    bool expected;
};

class KvPropertyBoolText : public ::testing::TestWithParam<BoolTextCase>
{
};

TEST_P(KvPropertyBoolText, ReadsTextLikeTheConfigurationFile)
{
    // The property starts at the opposite of the expected value, so a passing case shows the text
    // was actually read.
    KvPropertyBool prop(QStringLiteral("B"), QString(), !GetParam().expected, nullptr);
    EXPECT_TRUE(prop.setValue(QString::fromLatin1(GetParam().text)));
    EXPECT_EQ(prop.typedValue(), GetParam().expected);
}

// Only empty text, "0" and the three casings of "false" read as false. The other texts here,
// including "no", read as true.
INSTANTIATE_TEST_SUITE_P(Texts, KvPropertyBoolText,
                         ::testing::Values(BoolTextCase { "", false }, BoolTextCase { "0", false },
                                           BoolTextCase { "false", false },
                                           BoolTextCase { "FALSE", false },
                                           BoolTextCase { "False", false },
                                           BoolTextCase { "true", true },
                                           BoolTextCase { "1", true }, BoolTextCase { "yes", true },
                                           BoolTextCase { "no", true }));

TEST(KvPropertyBool, ConversionsAndCodeText)
{
    KvPropertyBool prop(QStringLiteral("B"), QString(), false, nullptr);
    EXPECT_EQ(prop.value().toString(), QStringLiteral("false"));
    // The generated-code form of a bool is one of two macro names, not true/false text.
    EXPECT_EQ(prop.codeText(), QStringLiteral("KV_PALPIX_DISABLE"));
    EXPECT_EQ(prop.toInt(), 0);

    EXPECT_FALSE(prop.setValue(QVariant()));

    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    // A nonzero register value of 7 sets the bool true, and toInt then gives 1, not 7.
    prop.setIntValue(7);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(prop.typedValue());
    EXPECT_EQ(prop.toInt(), 1);
    EXPECT_EQ(prop.valueText(), QStringLiteral("true"));
    EXPECT_EQ(prop.codeText(), QStringLiteral("KV_PALPIX_ENABLE"));
    // The default text still reflects the construction value false after the current value
    // changed.
    EXPECT_EQ(prop.defaultValueText(), QStringLiteral("false"));
}

// ---------------------------------------------------------------- Int

TEST(KvPropertyInt, RangeRefusalsAreSilentAndStillReportSuccess)
{
    KvPropertyInt prop(QStringLiteral("I"), QString(), 2, nullptr);
    prop.setRange(1, 255);
    QSignalSpy spy(&prop, &KvProperty::valueChanged);

    // With range 1 to 255, each of these texts is refused. setValue still returns true, the value
    // stays 2 and no signal fires.
    for (const char *text : { "0", "not a number", "256", "-1" }) {
        EXPECT_TRUE(prop.setValue(QString::fromLatin1(text))) << text;
        EXPECT_EQ(prop.typedValue(), 2u) << text;
    }
    EXPECT_EQ(spy.count(), 0);

    EXPECT_TRUE(prop.setValue(QStringLiteral("255")));
    EXPECT_EQ(prop.typedValue(), 255u);
    EXPECT_TRUE(prop.setValue(QStringLiteral("1")));
    EXPECT_EQ(prop.typedValue(), 1u);
    EXPECT_EQ(spy.count(), 2);

    EXPECT_FALSE(prop.setValue(QVariant()));
    EXPECT_EQ(prop.typedValue(), 1u);
}

TEST(KvPropertyInt, DefaultRangeIsTheSignedMaximum)
{
    KvPropertyInt prop(QStringLiteral("I"), QString(), 0, nullptr);
    EXPECT_EQ(prop.minimum(), 0u);
    EXPECT_EQ(prop.maximum(), 2147483647u);
    EXPECT_TRUE(prop.setValue(QStringLiteral("2147483647")));
    EXPECT_EQ(prop.typedValue(), 2147483647u);
    // Without setRange the bounds run from 0 to the largest signed 32-bit value. 2147483648 is
    // therefore refused, and the value stays 2147483647.
    EXPECT_TRUE(prop.setValue(QStringLiteral("2147483648")));
    EXPECT_EQ(prop.typedValue(), 2147483647u);
    EXPECT_TRUE(prop.setValue(QStringLiteral("0")));
    EXPECT_EQ(prop.typedValue(), 0u);
}

TEST(KvPropertyInt, NumberPast32BitsDoesNotWrap)
{
    KvPropertyInt prop(QStringLiteral("I"), QString(), 7, nullptr);
    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    // 2^32 + 1 would wrap to 1, which is in range.
    EXPECT_TRUE(prop.setValue(QStringLiteral("4294967297")));
    EXPECT_EQ(prop.typedValue(), 7u);
    // The largest unsigned 64-bit number is refused as well, keeping 7.
    EXPECT_TRUE(prop.setValue(QStringLiteral("18446744073709551615")));
    EXPECT_EQ(prop.typedValue(), 7u);
    EXPECT_EQ(spy.count(), 0);
}

// Numbers the unsigned 64-bit conversion cannot take read as 0, which the
// default range accepts: past 64 bits and below zero they must still be
// refused as out of range.
TEST(KvPropertyInt, NumberPast64BitsOrNegativeKeepsTheValue)
{
    KvPropertyInt prop(QStringLiteral("I"), QString(), 7, nullptr);
    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    for (const char *text :
         { "18446744073709551616", "18446744073709551617", " 99999999999999999999999999 ",
           "+18446744073709551617", "-1", "-18446744073709551617" }) {
        EXPECT_TRUE(prop.setValue(QString::fromLatin1(text))) << text;
        EXPECT_EQ(prop.typedValue(), 7u) << text;
    }
    EXPECT_EQ(spy.count(), 0);
    // Text that is no number still reads as 0, and a sign alone is no number.
    for (const char *text : { "1e3", "+", "" }) {
        // Resetting to 7 before each text shows that the 0 comes from the text, not from the
        // previous case.
        prop.setValue(QStringLiteral("7"));
        EXPECT_TRUE(prop.setValue(QString::fromLatin1(text))) << text;
        EXPECT_EQ(prop.typedValue(), 0u) << text;
    }
}

TEST(KvPropertyInt, IntegerAndCodeForms)
{
    KvPropertyInt prop(QStringLiteral("I"), QString(), 1219, nullptr);
    prop.setRange(1, 255);
    EXPECT_EQ(prop.value().toString(), QStringLiteral("1219"));
    // The code text is the decimal value with a u suffix. It shows 1219 even though that lies
    // outside the range 1 to 255, because setRange leaves the current value alone.
    EXPECT_EQ(prop.codeText(), QStringLiteral("1219u"));
    EXPECT_EQ(prop.toInt(), 1219);

    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    prop.setIntValue(0); // register values bypass the range
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(prop.typedValue(), 0u);
    // 0 is below the minimum of 1 yet is taken, and renders as 0u.
    EXPECT_EQ(prop.codeText(), QStringLiteral("0u"));
}

// ---------------------------------------------------------------- Double

class KvPropertyDoubleTest : public ::testing::Test
{
protected:
    // Fixture property with value 0.16 and scale 1000; the integer and code forms are the value
    // times the scale.
    KvPropertyDouble prop { QStringLiteral("D"), QString(), 0.16, 1000.0, nullptr };
};

TEST_F(KvPropertyDoubleTest, ScaledIntegerAndCodeForms)
{
    // 0.16 × 1000 = 160, giving toInt 160 and code text 160u.
    EXPECT_EQ(prop.toInt(), 160);
    EXPECT_EQ(prop.codeText(), QStringLiteral("160u"));

    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    // setIntValue divides by the scale, so 250 / 1000 = 0.25, set without a signal.
    prop.setIntValue(250);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_DOUBLE_EQ(prop.typedValue(), 0.25);
    EXPECT_EQ(prop.value().toString(), QStringLiteral("0.25"));
}

TEST_F(KvPropertyDoubleTest, BoundsAreWidenedByTheToleranceAndNeverClamp)
{
    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    // A value just past a bound but within a small tolerance is stored as given, not clamped. -0.1
    // lies beyond the tolerance, and unlike the integer kind, setValue then returns false.
    EXPECT_TRUE(prop.setValue(QStringLiteral("-0.000001")));
    EXPECT_DOUBLE_EQ(prop.typedValue(), -0.000001);
    EXPECT_FALSE(prop.setValue(QStringLiteral("-0.1")));
    EXPECT_DOUBLE_EQ(prop.typedValue(), -0.000001);
    EXPECT_FALSE(prop.setValue(QStringLiteral("abc")));
    EXPECT_FALSE(prop.setValue(QVariant()));
    // Only the first, accepted set emitted. Refused numbers, non-numeric text and a null QVariant
    // all return false and emit nothing.
    EXPECT_EQ(spy.count(), 1);

    prop.setRange(1.0, 2.0);
    // With range 1 to 2, 2.000009 passes and 2.0001 fails. The tolerance therefore lies between
    // excesses of 0.000009 and 0.0001.
    EXPECT_TRUE(prop.setValue(QStringLiteral("2.000009")));
    EXPECT_FALSE(prop.setValue(QStringLiteral("2.0001")));
    EXPECT_DOUBLE_EQ(prop.typedValue(), 2.000009);
}

TEST_F(KvPropertyDoubleTest, FileTextHasSixSignificantDigitsButDefaultTextDoesNot)
{
    KvPropertyDouble big(QStringLiteral("D"), QString(), 1234567.0, 1.0, nullptr);
    // Value text and project text use six significant digits, so 1234567 becomes 1.23457e+06. The
    // default text keeps every digit.
    EXPECT_EQ(big.value().toString(), QStringLiteral("1.23457e+06"));
    EXPECT_EQ(big.projectValueText(), QStringLiteral("1.23457e+06"));
    EXPECT_EQ(big.defaultValueText(), QStringLiteral("1234567"));
}

TEST(KvPropertyDouble, RoundsHalvesAwayFromZeroAndKeepsUnsignedRange)
{
    KvPropertyDouble prop(QStringLiteral("D"), QString(), 2.5, 1.0, nullptr);
    // 2.5 × scale 1 rounds away from zero to 3.
    EXPECT_EQ(prop.toInt(), 3);
    prop.setTypedValue(3000000000.0);
    // 3000000000 exceeds the signed 32-bit maximum, but the code text shows it whole, as an
    // unsigned value.
    EXPECT_EQ(prop.codeText(), QStringLiteral("3000000000u"));
    prop.setIntValue(-1); // taken as unsigned 32-bit
    // -1 read as unsigned 32-bit is 4294967295, divided by scale 1.
    EXPECT_DOUBLE_EQ(prop.typedValue(), 4294967295.0);
    prop.setTypedValue(std::nan(""));
    // NaN has no integer form here, so toInt yields 0.
    EXPECT_EQ(prop.toInt(), 0);
}

TEST(KvPropertyDouble, CopyFromTakesRangeAndScale)
{
    KvPropertyDouble prop(QStringLiteral("D"), QString(), 1.0, 1.0, nullptr);
    KvPropertyDouble other(QStringLiteral("E"), QString(), 0.5, 100.0, nullptr);
    other.setRange(0.25, 0.75);
    // copyFrom takes the other's scale 100 and value 0.5, giving toInt 0.5 × 100 = 50. It also
    // takes the range 0.25 to 0.75.
    prop.copyFrom(other);
    EXPECT_EQ(prop.toInt(), 50);
    EXPECT_DOUBLE_EQ(prop.minimum(), 0.25);
    EXPECT_DOUBLE_EQ(prop.maximum(), 0.75);
}

// ---------------------------------------------------------------- String

TEST(KvPropertyString, TextIsItsOwnCodeAndHasNoIntegerForm)
{
    KvPropertyString prop(QStringLiteral("S"), QString(), QStringLiteral("abc"), nullptr);
    // The code text is the string itself, commas included, with no quoting.
    EXPECT_EQ(prop.codeText(), QStringLiteral("abc"));
    EXPECT_TRUE(prop.setValue(QStringLiteral("x,y")));
    EXPECT_EQ(prop.value().toString(), QStringLiteral("x,y"));
    EXPECT_EQ(prop.codeText(), QStringLiteral("x,y"));
    // A string has no integer form: setIntValue leaves the text unchanged, and toInt is 0.
    prop.setIntValue(5);
    EXPECT_EQ(prop.toInt(), 0);
    EXPECT_EQ(prop.typedValue(), QStringLiteral("x,y"));
    EXPECT_FALSE(prop.setValue(QVariant()));
}

// ---------------------------------------------------------------- StringList

class KvPropertyStringListTest : public ::testing::Test
{
protected:
    // With entry default X and no fixed count, the value starts as the single entry X.
    KvPropertyStringList prop { QStringLiteral("PINS"), QString(), QStringLiteral("X"), nullptr };

    // Splits at every comma and keeps empty parts; used to build expected lists.
    QStringList list(const char *joined) { return QString::fromLatin1(joined).split(','); }
};

TEST_F(KvPropertyStringListTest, StartsAsOneEntryDefault)
{
    EXPECT_EQ(prop.value().toString(), QStringLiteral("X"));
    EXPECT_EQ(prop.typedValue(), list("X"));
    EXPECT_EQ(prop.typedProjectValue(), list("X"));
    EXPECT_EQ(prop.typedDefaultValue(), list("X"));
    EXPECT_EQ(prop.storedProjectValue(), list("X"));
    EXPECT_EQ(prop.checkedItems(), list("X"));
    // A count of -1 means no fixed count, so the list takes as many entries as the text has. This
    // list has no code text and an integer form of 0.
    EXPECT_EQ(prop.count(), -1);
    EXPECT_EQ(prop.codeText(), QString());
    EXPECT_EQ(prop.toInt(), 0);
}

TEST_F(KvPropertyStringListTest, SplitsAtCommasKeepingEmptyParts)
{
    // Splitting keeps empty parts, so ",a,,b" gives four entries, and the value text joins them
    // back unchanged.
    EXPECT_TRUE(prop.setValue(QStringLiteral(",a,,b")));
    EXPECT_EQ(prop.typedValue(), (QStringList { "", "a", "", "b" }));
    EXPECT_EQ(prop.checkedItems(), prop.typedValue());
    EXPECT_EQ(prop.value().toString(), QStringLiteral(",a,,b"));

    // Empty text falls back to the one-entry default X.
    EXPECT_TRUE(prop.setValue(QString()));
    EXPECT_EQ(prop.typedValue(), list("X"));
    EXPECT_FALSE(prop.setValue(QVariant()));
}

TEST_F(KvPropertyStringListTest, FixedCountPadsButNeverShortens)
{
    // With a fixed count of 3, empty text gives three X entries and a single entry is copied into
    // every slot. Two entries are padded with X, and four entries are kept as they are.
    prop.setCount(3);
    EXPECT_TRUE(prop.setValue(QString()));
    EXPECT_EQ(prop.typedValue(), list("X,X,X"));
    EXPECT_TRUE(prop.setValue(QStringLiteral("a")));
    EXPECT_EQ(prop.typedValue(), list("a,a,a"));
    EXPECT_TRUE(prop.setValue(QStringLiteral("a,b")));
    EXPECT_EQ(prop.typedValue(), list("a,b,X"));
    EXPECT_TRUE(prop.setValue(QStringLiteral("a,b,c,d")));
    EXPECT_EQ(prop.typedValue(), list("a,b,c,d"));
}

TEST_F(KvPropertyStringListTest, CountChangesKeepCutProjectEntries)
{
    prop.setValue(QStringLiteral("a,b,c"));
    prop.storeProjectValue();
    EXPECT_EQ(prop.storedProjectValue(), list("a,b,c"));

    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    // Shrinking to 2 cuts the current and project lists and rebuilds the default from X, all
    // without a signal. The stored project value still holds the cut c.
    prop.setCount(2);
    EXPECT_EQ(prop.typedValue(), list("a,b"));
    EXPECT_EQ(prop.typedProjectValue(), list("a,b"));
    EXPECT_EQ(prop.typedDefaultValue(), list("X,X"));

    // Growing back to 3 pads the current value with X but brings c back into the project value, so
    // the two now differ.
    prop.setCount(3);
    EXPECT_EQ(prop.typedValue(), list("a,b,X"));
    EXPECT_EQ(prop.typedProjectValue(), list("a,b,c"));
    EXPECT_EQ(prop.typedDefaultValue(), list("X,X,X"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(prop.differsFromProject());
}

TEST_F(KvPropertyStringListTest, EmptyEntriesBecomeTheEntryDefaultOnResize)
{
    prop.setValue(QStringLiteral("a,,c"));
    // Resizing replaces empty entries with the entry default, so a,,c becomes a,X,c.
    prop.setCount(3);
    EXPECT_EQ(prop.typedValue(), list("a,X,c"));
    // Count 0 empties the list, yet the value text still shows X.
    prop.setCount(0);
    EXPECT_TRUE(prop.typedValue().isEmpty());
    EXPECT_EQ(prop.value().toString(), QStringLiteral("X"));
}

TEST_F(KvPropertyStringListTest, ChangeDetectionComparesEntries)
{
    prop.setValue(QStringLiteral("a,b"));
    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    // Setting the same entries emits nothing. A changed entry emits once, and so does an extra
    // empty entry at the end.
    prop.setValue(QStringLiteral("a,b"));
    EXPECT_EQ(spy.count(), 0);
    prop.setValue(QStringLiteral("a,c"));
    EXPECT_EQ(spy.count(), 1);
    prop.setValue(QStringLiteral("a,c,"));
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(KvPropertyStringListTest, CopyFromTakesCountEntryDefaultAndStoredProject)
{
    KvPropertyStringList other(QStringLiteral("PINS"), QString(), QStringLiteral("Y"), nullptr);
    other.setValue(QStringLiteral("p,q,r"));
    other.storeProjectValue();
    other.setCount(2);
    // copyFrom brings the entry default Y, the count 2 and the stored project value that still
    // holds r. Growing to 3 then restores r to the project value and pads the current value with
    // Y.
    prop.copyFrom(other);
    EXPECT_EQ(prop.entryDefault(), QStringLiteral("Y"));
    EXPECT_EQ(prop.count(), 2);
    EXPECT_EQ(prop.storedProjectValue(), list("p,q,r"));
    prop.setCount(3);
    EXPECT_EQ(prop.typedProjectValue(), list("p,q,r"));
    EXPECT_EQ(prop.typedValue(), list("p,q,Y"));
}
