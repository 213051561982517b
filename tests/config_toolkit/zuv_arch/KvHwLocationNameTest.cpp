// Signal attributes: what the reader accepts and refuses, the key order and
// the hash (vectors computed apart from the code, from the combining step).
#include "config_toolkit/zuv_arch/KvHwLocationName.h"

#include <QHash>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using orvo::config_toolkit::devicedb::readSignalAttributes;
using orvo::config_toolkit::zuv_arch::KvHwLocationName;

namespace {

struct AttributesCase
{
    const char *name;
    const char *attributes;
    bool accepted;
    KvHwLocationName expected; // checked also when refused: the record is returned
};

class SignalAttributes : public ::testing::TestWithParam<AttributesCase>
{
};

TEST_P(SignalAttributes, ReadsOrRaises)
{
    const AttributesCase &c = GetParam();
    QXmlStreamReader reader(QByteArray("<E ") + c.attributes + "/>");
    ASSERT_TRUE(reader.readNextStartElement());
    const KvHwLocationName name = readSignalAttributes(reader, reader.attributes());
    EXPECT_EQ(name.block, c.expected.block);
    EXPECT_EQ(name.inst, c.expected.inst);
    EXPECT_EQ(name.signal, c.expected.signal);
    EXPECT_EQ(name.wire, c.expected.wire);
    EXPECT_EQ(name.connectionIndex, c.expected.connectionIndex);
    if (c.accepted) {
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    } else {
        EXPECT_EQ(reader.error(), QXmlStreamReader::CustomError);
        EXPECT_EQ(reader.errorString(), QStringLiteral("Expected signal attributes"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignalAttributes,
    ::testing::Values(
        AttributesCase { "AllFive",
                         R"(block="ovak" inst="2" signal="amuxa" wire="3" connectionIndex="4")",
                         true,
                         { "ovak", 2, "amuxa", 3, 4 } },
        AttributesCase { "NoConnectionIndex",
                         R"(block="b" inst="0" signal="s" wire="0")",
                         true,
                         { "b", 0, "s", 0, -1 } },
        AttributesCase { "EmptyConnectionIndex",
                         R"(block="b" inst="1" signal="s" wire="1" connectionIndex="")",
                         true,
                         { "b", 1, "s", 1, -1 } },
        AttributesCase { "LeadingZeros",
                         R"(block="b" inst="007" signal="s" wire="010")",
                         true,
                         { "b", 7, "s", 10, -1 } },
        // The schemas refuse it; unvalidated it is stored as written.
        AttributesCase { "NegativeWire",
                         R"(block="b" inst="0" signal="s" wire="-1")",
                         true,
                         { "b", 0, "s", -1, -1 } },
        AttributesCase { "BadConnectionIndex",
                         R"(block="b" inst="0" signal="s" wire="0" connectionIndex="x")",
                         false,
                         { "b", 0, "s", 0, 0 } },
        AttributesCase {
            "NoInst", R"(block="b" signal="s" wire="2")", false, { "b", 0, "s", 2, -1 } },
        AttributesCase { "EmptyInst",
                         R"(block="b" inst="" signal="s" wire="0")",
                         false,
                         { "b", 0, "s", 0, -1 } },
        AttributesCase { "HexInst",
                         R"(block="b" inst="0x1" signal="s" wire="0")",
                         false,
                         { "b", 0, "s", 0, -1 } },
        AttributesCase {
            "NoWire", R"(block="b" inst="1" signal="s")", false, { "b", 1, "s", 0, -1 } },
        AttributesCase {
            "NoBlock", R"(inst="1" signal="s" wire="0")", false, { "", 1, "s", 0, -1 } },
        AttributesCase { "EmptySignal",
                         R"(block="b" inst="1" signal="" wire="0")",
                         false,
                         { "b", 1, "", 0, -1 } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HwLocationName, DefaultRecord)
{
    const KvHwLocationName name;
    EXPECT_TRUE(name.block.isEmpty());
    EXPECT_TRUE(name.signal.isEmpty());
    EXPECT_EQ(name.inst, 0);
    EXPECT_EQ(name.wire, 0);
    EXPECT_EQ(name.connectionIndex, -1);
}

TEST(HwLocationName, OrdersFieldByFieldInDeclarationOrder)
{
    // Each pair differs first in the field named; the later fields point the
    // other way, so a comparison that looked at them first would fail.
    const std::vector<std::pair<KvHwLocationName, KvHwLocationName>> ascending = {
        { { "A", 9, "z", 9, 9 }, { "a", 0, "a", 0, -1 } }, // block, by code unit: 'A' < 'a'
        { { "b", 1, "z", 9, 9 }, { "b", 2, "a", 0, -1 } },
        { { "b", -1, "z", 9, 9 }, { "b", 0, "a", 0, -1 } },
        { { "b", 0, "S", 9, 9 }, { "b", 0, "s", 0, -1 } },
        { { "b", 0, "s", 1, 9 }, { "b", 0, "s", 2, -1 } },
        { { "b", 0, "s", 0, -1 }, { "b", 0, "s", 0, 0 } },
        { { "b", 0, "s", 0, 1 }, { "b", 0, "s", 0, 2 } },
    };
    for (const auto &pair : ascending) {
        EXPECT_TRUE(pair.first < pair.second) << pair.first.block.toStdString();
        EXPECT_FALSE(pair.second < pair.first);
        EXPECT_NE(pair.first, pair.second);
    }
    const KvHwLocationName a { "b", 0, "s", 0, 1 };
    EXPECT_FALSE(a < a);
    EXPECT_EQ(a, (KvHwLocationName { "b", 0, "s", 0, 1 }));

    // Records that differ only in connectionIndex are two map keys.
    std::map<KvHwLocationName, int> keys { { { "b", 0, "s", 0, 3 }, 1 },
                                           { { "b", 0, "s", 0, 1 }, 2 } };
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.begin()->first.connectionIndex, 1);
}

struct HashCase
{
    KvHwLocationName name;
    uint seed;
    uint expected;
};

class HwLocationNameHash : public ::testing::TestWithParam<HashCase>
{
};

TEST_P(HwLocationNameHash, MatchesTheCombiningStep)
{
    EXPECT_EQ(qHash(GetParam().name, GetParam().seed), GetParam().expected);
}

// Expected values: h = 0, then for k in (seed, qHash(block), inst, qHash(signal),
// wire, connectionIndex): k *= m; k ^= k >> 47; k *= m; h ^= k; h *= m;
// h += 0xe6546b64 over 64 bits (m = 0xc6a4a7935bd1e995), low 32 bits kept.
// qHash("ovak") = 3423313 and qHash("amuxa") = 92945010 (31 * h + code unit).
INSTANTIATE_TEST_SUITE_P(
    Vectors, HwLocationNameHash,
    ::testing::Values(HashCase { {}, 0, 0xd08c3e3du },
                      HashCase { { "ovak", 0, "amuxa", 3, -1 }, 0, 0x428fbee3u },
                      HashCase { { "ovak", 0, "amuxa", 3, -1 }, 42, 0x41739fbfu },
                      HashCase { { "ovak", 0, "amuxa", 3, 0 }, 0, 0x346b106eu },
                      // Negative fields enter sign-extended; the seed zero-extended.
                      HashCase { { "b", -2, "s", 1, 5 }, 0xffffffffu, 0x098119f2u }));

TEST(HwLocationNameHash, TextHashesAreQtsWithSeedZero)
{
    EXPECT_EQ(qHash(QStringLiteral("ovak"), 0), 3423313u);
    EXPECT_EQ(qHash(QStringLiteral("amuxa"), 0), 92945010u);
    QHash<KvHwLocationName, int> hash;
    hash.insert({ "b", 0, "s", 0, 1 }, 1);
    hash.insert({ "b", 0, "s", 0, 2 }, 2);
    EXPECT_EQ(hash.value({ "b", 0, "s", 0, 2 }), 2);
    EXPECT_EQ(hash.size(), 2);
}

} // namespace
