/*
 * Tests how location texts of the form name[index].name[index] parse into name and index parts
 * while keeping their exact text, and the exact error message for each malformed text. Parsing has
 * two entry points: parse returns a result holding a value or an error, and fromString throws
 * KvFitChipLocationParseException with that same message. Further tests cover the derived parent
 * and child locations, ordering by parts against equality and hashing by text, and the cache
 * behind fromString, whose real parses are counted by parseCount.
 */
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using orvo::config_toolkit::fitter::fitlib::KvFitChipLocation;
using orvo::config_toolkit::fitter::fitlib::KvFitChipLocationParseException;

namespace {

// One accepted text with the name and index it must yield for each of its parts, in order.
struct ParseCase
{
    const char *text;
    std::vector<QString> names;
    std::vector<int> indices;
};

class LocationParse : public ::testing::TestWithParam<ParseCase>
{
};

// A successful parse still carries an error whose code is 0, and the stored text is the input
// exactly as written, not rebuilt from the parts.
TEST_P(LocationParse, AcceptsWithPartsAndKeepsTheText)
{
    const ParseCase &c = GetParam();
    const auto parsed = KvFitChipLocation::parse(QString::fromUtf8(c.text));
    ASSERT_TRUE(parsed.hasValue()) << parsed.error().message().toStdString();
    EXPECT_EQ(parsed.error().code, 0);
    EXPECT_EQ(parsed.value().text(), QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.value().names(), c.names);
    EXPECT_EQ(parsed.value().indices(), c.indices);
}

// The cases fix a lenient grammar: a part splits at its last '[', so "a[1][2]" is name "a[1]" with
// index 2, and the index is the text up to but not including the part's final character, whatever
// that is, so "a[12)" gives 12 and "a[12" gives 1. Signs and surrounding spaces are accepted, a
// name may hold a space or be empty, and "a[01]" yields index 1 while keeping its text.
INSTANTIATE_TEST_SUITE_P(Texts, LocationParse,
                         ::testing::Values(ParseCase { "a[0].b[3]", { "a", "b" }, { 0, 3 } },
                                           ParseCase { "a[12", { "a" }, { 1 } },
                                           ParseCase { "a[12)", { "a" }, { 12 } },
                                           ParseCase { "a[-1]", { "a" }, { -1 } },
                                           ParseCase { "a[+7]", { "a" }, { 7 } },
                                           ParseCase { "a[ 5 ]", { "a" }, { 5 } },
                                           ParseCase { "my blk[2]", { "my blk" }, { 2 } },
                                           ParseCase { "[5]", { "" }, { 5 } },
                                           ParseCase { "a[1][2]", { "a[1]" }, { 2 } },
                                           ParseCase { "a[01]", { "a" }, { 1 } }));

// One rejected text and the full message both entry points must give for it.
struct BadCase
{
    const char *text;
    const char *message;
};

class LocationParseFailure : public ::testing::TestWithParam<BadCase>
{
};

// Both entry points are checked on every case: parse must report code -1 and the message, and
// fromString must throw with what() equal to that same message.
TEST_P(LocationParseFailure, GivesTheExactMessage)
{
    const BadCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const auto parsed = KvFitChipLocation::parse(text);
    EXPECT_FALSE(parsed.hasValue());
    EXPECT_EQ(parsed.error().code, -1);
    EXPECT_EQ(parsed.error().message(), QString::fromUtf8(c.message));
    try {
        KvFitChipLocation::fromString(text);
        ADD_FAILURE() << "no exception";
    } catch (const KvFitChipLocationParseException &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
    }
}

// Both macros splice string literals, so t and i must be literals; the message always quotes the
// whole location text, and BAD_INDEX also quotes the index text that failed, e.g. "1]" for
// "a[1]b".
#define NO_BRACKET(t)                                                                              \
    BadCase { t, "Failed to parse location '" t "'. symbol '[' is expected but was not found." }
#define BAD_INDEX(t, i)                                                                            \
    BadCase { t, "Failed to parse location '" t "'. Cannot parse '" i "' as integer" }

INSTANTIATE_TEST_SUITE_P(Texts, LocationParseFailure,
                         ::testing::Values(NO_BRACKET(""), NO_BRACKET("."), NO_BRACKET(".a[0]"),
                                           NO_BRACKET("a[0]."), NO_BRACKET("a[0]..b[1]"),
                                           NO_BRACKET("abc"), BAD_INDEX("a[]", ""),
                                           BAD_INDEX("a[", ""), BAD_INDEX("[", ""),
                                           BAD_INDEX("a[1]b", "1]"), BAD_INDEX("a[x]", "x"),
                                           BAD_INDEX("a[4294967296]", "4294967296"),
                                           BAD_INDEX("a[0].b[y]", "y")));

// A null QString gives the same message as an empty text, quoting '' as the location.
TEST(KvFitChipLocation, NullTextFailsLikeAnEmptyOne)
{
    const auto parsed = KvFitChipLocation::parse(QString());
    ASSERT_FALSE(parsed.hasValue());
    EXPECT_EQ(parsed.error().message(),
              "Failed to parse location ''. symbol '[' is expected but was not found.");
}

// parent drops the last part, so "a[0].b[3]" gives "a[0]", then a location with no parts and a
// null text, whose parent is again empty. The (name, index, parent) constructor writes the parent
// text, a dot and "name[index]", and with an empty parent the result is the child alone.
TEST(KvFitChipLocation, DerivedLocations)
{
    const KvFitChipLocation loc = KvFitChipLocation::fromString("a[0].b[3]");
    EXPECT_EQ(loc.namePath(), "a.b");
    const KvFitChipLocation parent = loc.parent();
    EXPECT_EQ(parent.text(), "a[0]");
    EXPECT_EQ(parent.names(), std::vector<QString> { "a" });
    EXPECT_EQ(parent.indices(), std::vector<int> { 0 });
    const KvFitChipLocation top = parent.parent();
    EXPECT_TRUE(top.text().isNull());
    EXPECT_TRUE(top.names().empty());
    EXPECT_TRUE(top.parent().names().empty());

    EXPECT_EQ(KvFitChipLocation("port", -2).text(), "port[-2]");
    EXPECT_EQ(KvFitChipLocation("pin", 4, KvFitChipLocation::fromString("blk[0]")).text(),
              "blk[0].pin[4]");
    const KvFitChipLocation child("pin", 4, top);
    EXPECT_EQ(child.text(), "pin[4]");
    EXPECT_EQ(child.names(), std::vector<QString> { "pin" });
}

// Ordering compares parts: names first, in code-unit order, so "B" sorts before "a" and "a[10]"
// before "b[0]"; then indices as numbers, so 2 < 10 and -1 < 0; a shorter prefix sorts first.
// Equality and qHash go by text instead, so "a[01]" and "a[1]" are neither less than each other
// nor equal, and the hash with seed 7 equals that of the text "a[1]" with seed 0.
TEST(KvFitChipLocation, OrderingByPartsEqualityByText)
{
    auto L = [](const char *t) { return KvFitChipLocation::fromString(t); };
    const std::vector<std::pair<const char *, const char *>> less = {
        { "a[1]", "a[1].b[0]" }, { "a[1].b[0]", "a[2]" }, { "a[10]", "b[0]" },
        { "a[2]", "a[10]" },     { "B[0]", "a[0]" },      { "a[-1]", "a[0]" },
    };
    for (const auto &p : less) {
        EXPECT_TRUE(L(p.first) < L(p.second)) << p.first << " < " << p.second;
        EXPECT_FALSE(L(p.second) < L(p.first)) << p.second << " < " << p.first;
    }
    const KvFitChipLocation a01 = L("a[01]"), a1 = L("a[1]");
    EXPECT_FALSE(a01 < a1);
    EXPECT_FALSE(a1 < a01);
    EXPECT_FALSE(a01 == a1);
    EXPECT_NE(qHash(a01, 7), qHash(a1, 7));
    EXPECT_EQ(qHash(a1, 7), qHash(QStringLiteral("a[1]"), 0));
    // Ordered containers take both for one key.
    std::set<KvFitChipLocation> set { a01, a1 };
    EXPECT_EQ(set.size(), 1u);
}

// Two fromString calls on one text give equal locations; a malformed text must throw on the second
// call just as on the first.
TEST(KvFitChipLocation, CacheReturnsEqualLocationsAndNeverStoresFailures)
{
    const KvFitChipLocation first = KvFitChipLocation::fromString("cache[3].x[1]");
    const KvFitChipLocation second = KvFitChipLocation::fromString("cache[3].x[1]");
    EXPECT_EQ(first, second);
    EXPECT_EQ(second.indices(), (std::vector<int> { 3, 1 }));
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(KvFitChipLocation::fromString("bad"), KvFitChipLocationParseException);
}

// parseCount is a process-wide counter, so the test measures only differences from its starting
// value: one parse for a new text, none for repeats, one for the differently written
// "counted[07].y[2]", and one for each failing call, 4 in all.
TEST(KvFitChipLocation, CacheParsesEachDistinctTextOnce)
{
    const auto parses = [] { return KvFitChipLocation::parseCount(); };
    const std::uint64_t before = parses();
    const KvFitChipLocation first = KvFitChipLocation::fromString("counted[7].y[2]");
    EXPECT_EQ(parses(), before + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(KvFitChipLocation::fromString("counted[7].y[2]").names(), first.names());
    EXPECT_EQ(parses(), before + 1);
    // The key is the exact text: a differently written index is a new entry
    // with its own text.
    const KvFitChipLocation padded = KvFitChipLocation::fromString("counted[07].y[2]");
    EXPECT_EQ(parses(), before + 2);
    EXPECT_EQ(padded.text(), "counted[07].y[2]");
    EXPECT_EQ(padded.indices(), first.indices());
    // A malformed text is parsed (and fails) on every call: nothing is kept.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(KvFitChipLocation::fromString("counted"), KvFitChipLocationParseException);
    EXPECT_EQ(parses(), before + 4);
}

// Names holding %1 or %2 are copied verbatim into built texts, so "p%2" with index 1 and child
// "c%1" with index 3 give "p%2[1].c%1[3]".
TEST(KvFitChipLocation, BuiltTextsKeepPlaceholderLikeNames)
{
    // A name that looks like a placeholder is copied, never filled.
    EXPECT_EQ(KvFitChipLocation("a%1", 2).text(), "a%1[2]");
    const KvFitChipLocation parent("p%2", 1);
    const KvFitChipLocation child("c%1", 3, parent);
    EXPECT_EQ(child.text(), "p%2[1].c%1[3]");
    EXPECT_EQ(child.names(), (std::vector<QString> { "p%2", "c%1" }));
    EXPECT_EQ(child.indices(), (std::vector<int> { 1, 3 }));
}

} // namespace
