/*
 * Tests the helpers that classify device data value texts and that parse semicolon-separated
 * number lists. One table runs every spelling through the true, boolean, NA and integer checks
 * together. Another table compares parseNumberList output, where one malformed or overflowing
 * entry makes the whole result empty. A last test checks the isNumberList pattern alone, and it
 * accepts some texts the parser rejects.
 */
#include "config_toolkit/devicedb/KvDeviceDataValues.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit::devicedb;

namespace {

// The expected answer of each of the four classifiers for one text.
struct SpellingCase
{
    const char *text;
    bool isTrue;
    bool isBoolean;
    bool isNa;
    bool isInteger;
};

class ValueSpellings : public ::testing::TestWithParam<SpellingCase>
{
};

// From the table: true is yes, y or true in the listed cases, or an integer above zero, so "42" is
// true while "0", "-1" and "-7" are boolean false. Every integer that fits in an int counts as
// boolean. "2147483648", one past the int maximum, fails all four checks, as do padded text, "on",
// "N/A" and "0x10". NA matches as NA, na or Na.
TEST_P(ValueSpellings, ClassifyAsTheDeviceDataSpellsThem)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(isTrueValue(text), GetParam().isTrue);
    EXPECT_EQ(isBooleanValue(text), GetParam().isBoolean);
    EXPECT_EQ(isNaValue(text), GetParam().isNa);
    EXPECT_EQ(isIntegerValue(text), GetParam().isInteger);
}

//                                   text     true   bool   NA     int
INSTANTIATE_TEST_SUITE_P(Cases, ValueSpellings,
                         ::testing::Values(SpellingCase { "yes", true, true, false, false },
                                           SpellingCase { "Yes", true, true, false, false },
                                           SpellingCase { "y", true, true, false, false },
                                           SpellingCase { "TRUE", true, true, false, false },
                                           SpellingCase { "true", true, true, false, false },
                                           SpellingCase { "1", true, true, false, true },
                                           SpellingCase { "42", true, true, false, true },
                                           SpellingCase { "no", false, true, false, false },
                                           SpellingCase { "No", false, true, false, false },
                                           SpellingCase { "n", false, true, false, false },
                                           SpellingCase { "FALSE", false, true, false, false },
                                           SpellingCase { "0", false, true, false, true },
                                           SpellingCase { "-1", false, true, false, true },
                                           SpellingCase { "-7", false, true, false, true },
                                           SpellingCase { "NA", false, false, true, false },
                                           SpellingCase { "na", false, false, true, false },
                                           SpellingCase { "Na", false, false, true, false },
                                           SpellingCase { "N/A", false, false, false, false },
                                           SpellingCase { "", false, false, false, false },
                                           SpellingCase { " ", false, false, false, false },
                                           SpellingCase { " yes", false, false, false, false },
                                           SpellingCase { "yes ", false, false, false, false },
                                           SpellingCase { "on", false, false, false, false },
                                           SpellingCase { "2147483647", true, true, false, true },
                                           SpellingCase { "2147483648", false, false, false,
                                                          false },
                                           SpellingCase { "0x10", false, false, false, false }));

// numbers is the expected parse; an empty vector means the text is rejected.
struct ListCase
{
    const char *text;
    std::vector<int> numbers;
};

class NumberList : public ::testing::TestWithParam<ListCase>
{
};

// Entries are decimal or 0x/0X hex numbers joined by single semicolons, and leading zeros are
// allowed, so "007" gives 7. An empty entry, a space, a sign or a value above 2147483647 rejects
// the whole list: "1;2147483648" gives an empty result, not {1}.
TEST_P(NumberList, ParsesWholeListsOnly)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(parseNumberList(text), GetParam().numbers);
}

// 2147483647 and 0x7fffffff are the largest values accepted, and duplicates are kept in order, as
// "3;3;007" shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberList,
    ::testing::Values(ListCase { "1;2;3", { 1, 2, 3 } }, ListCase { "0x10;7", { 16, 7 } },
                      ListCase { "0XfF", { 255 } }, ListCase { "5", { 5 } },
                      ListCase { "3;3;007", { 3, 3, 7 } },
                      ListCase { "2147483647;0x7fffffff", { 2147483647, 2147483647 } },
                      ListCase { "1;;2", {} }, ListCase { "1;2;", {} }, ListCase { ";1", {} },
                      ListCase { "1; 2", {} }, ListCase { "-1", {} }, ListCase { "", {} },
                      ListCase { "abc", {} }, ListCase { "0x", {} }, ListCase { "0xg", {} },
                      // Entries beyond 32 bits match the pattern, but would
                      // read as 0 and so select index 0: no numbers at all.
                      ListCase { "4294967296", {} }, ListCase { "1;2147483648", {} },
                      ListCase { "0x80000000;1", {} }));

// isNumberList checks only the form: "99999999999" passes although parseNumberList rejects it,
// while a trailing semicolon, a plus sign or a comma separator fail.
TEST(NumberList, PatternAcceptsWhatParsesAndOverlongEntries)
{
    EXPECT_TRUE(isNumberList(QStringLiteral("1;0x1F;0XA")));
    EXPECT_TRUE(isNumberList(QStringLiteral("99999999999")));
    EXPECT_FALSE(isNumberList(QStringLiteral("1;")));
    EXPECT_FALSE(isNumberList(QStringLiteral("+1")));
    EXPECT_FALSE(isNumberList(QStringLiteral("1,2")));
}

} // namespace
