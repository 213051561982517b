/*
 * Tests the register helpers: C type names for 1, 2 and 4-byte registers, rounding an offset up to
 * an alignment, size checks, bit-to-byte rounding, access text and HTML rows. Bad sizes must throw
 * std::runtime_error with fixed messages, which runtimeErrorOf turns into strings to compare.
 */
#include "palpix/codegen/KvRegUtils.h"

#include "common/KvTestUtil.h"

#include <stdexcept>

#include <gtest/gtest.h>

using namespace orvo::palpix;

namespace {

// Returns what() of a std::runtime_error thrown by f, or "no exception" when f returns; other
// exception types pass through.
template<typename F>
std::string runtimeErrorOf(F f)
{
    try {
        f();
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return "no exception";
}

TEST(KvRegUtils, RegisterTypeNames)
{
    EXPECT_EQ(registerTypeName(1), QStringLiteral("uint8_t"));
    EXPECT_EQ(registerTypeName(2), QStringLiteral("uint16_t"));
    EXPECT_EQ(registerTypeName(4), QStringLiteral("uint32_t"));
    // Only 1, 2 and 4 have names; zero, negative and other sizes throw.
    for (int size : { 0, 3, 8, -1 })
        EXPECT_EQ(runtimeErrorOf([size] { registerTypeName(size); }),
                  "Unhandled register byte size")
            << size;
}

struct AlignCase
{
    quint64 offset;
    int alignment;
    quint64 expected;
};

class KvRegAlignOffset : public ::testing::TestWithParam<AlignCase>
{
};

TEST_P(KvRegAlignOffset, RoundsUp)
{
    quint64 offset = GetParam().offset;
    alignOffset(offset, GetParam().alignment);
    EXPECT_EQ(offset, GetParam().expected);
}

// Offsets already on a boundary stay put; 7 rounds to 8 for alignment 2, and 5 to 8 and 9 to 12
// for alignment 4.
INSTANTIATE_TEST_SUITE_P(Cases, KvRegAlignOffset,
                         ::testing::Values(AlignCase { 7, 1, 7 }, AlignCase { 0, 2, 0 },
                                           AlignCase { 7, 2, 8 }, AlignCase { 8, 2, 8 },
                                           AlignCase { 5, 4, 8 }, AlignCase { 8, 4, 8 },
                                           AlignCase { 9, 4, 12 }, AlignCase { 0, 4, 0 }));

TEST(KvRegUtils, SizeChecks)
{
    for (int n : { 1, 2, 4 }) {
        EXPECT_EQ(checkedRegisterSize(n), n);
        EXPECT_EQ(checkedByteSize(quint64(n)), n);
    }
    for (int n : { 0, 3, 8, -4 }) {
        // alignOffset rejects the same alignments as checkedRegisterSize, with the same message.
        EXPECT_EQ(runtimeErrorOf([n] { checkedRegisterSize(n); }), "Unhandled register size") << n;
        EXPECT_EQ(runtimeErrorOf([n] {
                      quint64 offset = 1;
                      alignOffset(offset, n);
                  }),
                  "Unhandled register size")
            << n;
    }
    // A huge size must not pass by truncation to a small int.
    for (quint64 n : { quint64(0), quint64(3), quint64(0x100000002ull) })
        EXPECT_EQ(runtimeErrorOf([n] { checkedByteSize(n); }), "Unhandled register byte size") << n;
}

TEST(KvRegUtils, BitsToBytesAccessTextAndRows)
{
    // bitsToBytes rounds up: 9 bits need 2 bytes.
    EXPECT_EQ(bitsToBytes(0), 0u);
    EXPECT_EQ(bitsToBytes(1), 1u);
    EXPECT_EQ(bitsToBytes(8), 1u);
    EXPECT_EQ(bitsToBytes(9), 2u);

    EXPECT_EQ(accessText(0), QStringLiteral("RO"));
    EXPECT_EQ(accessText(1), QStringLiteral("RW"));
    EXPECT_EQ(accessText(2), QStringLiteral("[Unknown value]"));
    EXPECT_EQ(accessText(-1), QStringLiteral("[Unknown value]"));

    // Cell text goes in unchanged, so "%1" is not substituted; an empty list still yields the row
    // tags.
    EXPECT_EQ(htmlTableRow({ QStringLiteral("a"), QStringLiteral("%1") }),
              QStringLiteral("<tr><td>a</td><td>%1</td></tr>"));
    EXPECT_EQ(htmlTableRow({}), QStringLiteral("<tr></tr>"));
}

} // namespace
