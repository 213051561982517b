/*
 * Checks version parsing, printing, ordering and masking, then the result and error types that the
 * parser returns. Two parameterized tables run fromString over valid and invalid texts: valid rows
 * give the expected four parts with a success error, and invalid rows give no value, code -1 and
 * an exact message. The remaining tests cover toString, the comparison operators, masked,
 * KvResultOrError's throwing value() and KvError's builders and equality.
 */
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/KvVersion.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::config_toolkit;

namespace {

// One valid input and the four parts it must parse to; -1 marks a part that is absent.
struct ParseCase
{
    const char *text;
    int major, minor, patch, build;
};

class KvVersionParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(KvVersionParse, ParsesParts)
{
    const ParseCase c = GetParam();
    const auto result = KvVersion::fromString(QString::fromUtf8(c.text));
    ASSERT_TRUE(result.hasValue()) << c.text;
    EXPECT_EQ(result.value(), KvVersion(c.major, c.minor, c.patch, c.build)) << c.text;
    EXPECT_FALSE(result.error().isError());
}

// A bare major gives minor 0 but patch and build -1, as "2" shows. Spaces around the whole text or
// around a part are accepted, and so is a sign on any part: "+1.-2" gives major 1, minor -2.
INSTANTIATE_TEST_SUITE_P(Valid, KvVersionParse,
                         ::testing::Values(ParseCase { "2", 2, 0, -1, -1 },
                                           ParseCase { "2.0", 2, 0, -1, -1 },
                                           ParseCase { "1.2.3.4", 1, 2, 3, 4 },
                                           ParseCase { "  3.1  ", 3, 1, -1, -1 },
                                           ParseCase { "2 . 1", 2, 1, -1, -1 },
                                           ParseCase { "+1.-2", 1, -2, -1, -1 },
                                           ParseCase { "2.0.0.1483", 2, 0, 0, 1483 }));

struct InvalidCase
{
    const char *text;
    const char *message;
};

class KvVersionInvalid : public ::testing::TestWithParam<InvalidCase>
{
};

TEST_P(KvVersionInvalid, FailsWithMessage)
{
    const InvalidCase c = GetParam();
    const auto result = KvVersion::fromString(QString::fromUtf8(c.text));
    EXPECT_FALSE(result.hasValue()) << c.text;
    EXPECT_EQ(result.error().code, -1);
    EXPECT_EQ(result.error().message(), QString::fromUtf8(c.message));
}

// A blank text counts as empty. Other messages quote the text trimmed of outer spaces, so " .1 "
// is reported as ".1". Rejected forms include five parts, an empty part, a non-digit, a space
// inside a part and a number too big for an int.
INSTANTIATE_TEST_SUITE_P(
        Invalid, KvVersionInvalid,
        ::testing::Values(InvalidCase { "", "String version is empty" },
                          InvalidCase { "   ", "String version is empty" },
                          InvalidCase { "1.2.3.4.5", "Invalid version number: 1.2.3.4.5" },
                          InvalidCase { " .1 ", "Invalid version number: .1" },
                          InvalidCase { "1.", "Invalid version number: 1." },
                          InvalidCase { "1..2", "Invalid version number: 1..2" },
                          InvalidCase { "1.x", "Invalid version number: 1.x" },
                          InvalidCase { "1 2.0", "Invalid version number: 1 2.0" },
                          InvalidCase { "99999999999", "Invalid version number: 99999999999" }));

TEST(KvVersion, PrintsShortAndFull)
{
    EXPECT_EQ(KvVersion(1, 2, 3, 4).toString(true), "1.2.3.4");
    // With false only major.minor is printed, even when patch and build are set.
    EXPECT_EQ(KvVersion(1, 2, 3, 4).toString(false), "1.2");
    EXPECT_EQ(KvVersion(2, 0, 0, 1483).toString(true), "2.0.0.1483");
    // A build part is never printed without a patch part.
    EXPECT_EQ(KvVersion(2, 0, -1, 7).toString(true), "2.0");
    // A negative major is printed as it stands.
    EXPECT_EQ(KvVersion(-1, 3, -1, -1).toString(true), "-1.3");
}

TEST(KvVersion, ComparesFieldByField)
{
    // An absent patch (-1) sorts below patch 0, and minor decides before patch and build do: 2.1
    // is greater than 2.0.5.5.
    EXPECT_LT(KvVersion(2, 0, -1, -1), KvVersion(2, 0, 0, -1));
    EXPECT_GT(KvVersion(2, 1, -1, -1), KvVersion(2, 0, 5, 5));
    EXPECT_EQ(KvVersion(2, 0, 0, 1483), KvVersion(2, 0, 0, 1483));
    EXPECT_NE(KvVersion(2, 0, 0, 1483), KvVersion(2, 0, 0, 1484));
    EXPECT_LE(KvVersion(2, 0, 0, 1483), KvVersion(2, 0, 0, 1483));
    EXPECT_GE(KvVersion(2, 0, 0, 1483), KvVersion(2, 0, 0, 1483));
    EXPECT_FALSE(KvVersion(2, 0, 0, 1483) < KvVersion(2, 0, 0, 1483));
    EXPECT_FALSE(KvVersion(2, 0, 0, 1483) > KvVersion(2, 0, 0, 1483));
}

// Wherever the pattern holds -1 the result keeps -1, and every other part is taken from the
// version: pattern (0,0,0,-1) over (5,6,7,8) gives (5,6,7,-1).
TEST(KvVersion, MaskedKeepsPatternParts)
{
    EXPECT_EQ(KvVersion::masked(KvVersion(2, 0, -1, -1), KvVersion(2, 0, 3, 77)),
              KvVersion(2, 0, -1, -1));
    EXPECT_EQ(KvVersion::masked(KvVersion(-1, -1, -1, -1), KvVersion(2, 0, 3, 77)),
              KvVersion(-1, -1, -1, -1));
    EXPECT_EQ(KvVersion::masked(KvVersion(0, 0, 0, -1), KvVersion(5, 6, 7, 8)),
              KvVersion(5, 6, 7, -1));
}

TEST(KvResultOrError, FailureHasNoValueAndThrowsItsMessage)
{
    // value() of a failure throws std::runtime_error whose what() is the error message.
    KvResultOrError<int> failed(KvError(QStringLiteral("broken thing")));
    EXPECT_FALSE(failed.hasValue());
    try {
        failed.value();
        FAIL() << "value() of a failure must throw";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "broken thing");
    }
    // Built from a success code it still has no value.
    KvResultOrError<int> noValue(KvError::success());
    EXPECT_FALSE(noValue.hasValue());
    EXPECT_THROW(noValue.value(), std::runtime_error);
}

TEST(KvResultOrError, ValueCarriesSuccess)
{
    KvResultOrError<QString> ok(QStringLiteral("v"));
    ASSERT_TRUE(ok.hasValue());
    EXPECT_EQ(ok.value(), "v");
    EXPECT_EQ(ok.error(), KvError::success());
    EXPECT_EQ(ok.error().code, 0);
    EXPECT_EQ(ok.error().message(), "Success!");
    // A copy carries the value too; a success result's error has code 0 and the message
    // "Success!".
    KvResultOrError<QString> copy(ok);
    EXPECT_EQ(copy.value(), "v");
}

TEST(KvError, EqualityAndBuilders)
{
    // Equality compares both code and message; a KvError built from a message alone gets code -1.
    EXPECT_NE(KvError(-1, QStringLiteral("a")), KvError(-1, QStringLiteral("b")));
    EXPECT_NE(KvError(-1, QStringLiteral("a")), KvError(1, QStringLiteral("a")));
    EXPECT_EQ(KvError(QStringLiteral("a")), KvError(-1, QStringLiteral("a")));
    EXPECT_TRUE(KvError::silentFailure().isError());
    EXPECT_TRUE(KvError::silentFailure().message().isEmpty());
    EXPECT_FALSE(KvError::success().isError());
    // success() returns the same object on every call.
    EXPECT_EQ(&KvError::success(), &KvError::success());

    // fromException reads what() as UTF-8 and uses code -1; the two-argument form keeps the code
    // it is given.
    const KvError fromException = KvError::fromException(std::runtime_error("caf\xc3\xa9"));
    EXPECT_EQ(fromException.code, -1);
    EXPECT_EQ(fromException.message(), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(KvError(7, std::runtime_error("x")).code, 7);

    EXPECT_EQ(errorWithPath(QStringLiteral("The file '%1' is empty."), QStringLiteral("/a")).message(),
              "The file '/a' is empty.");
    // Both texts are replaced in one step: a %2 in the first text stays.
    EXPECT_EQ(errorWithArgs(QStringLiteral("%1 and %2"), QStringLiteral("x%2"), QStringLiteral("y"))
                      .message(),
              "x%2 and y");
}

} // namespace
