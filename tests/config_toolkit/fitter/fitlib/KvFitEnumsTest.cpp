// The architecture enums as the device-data files spell them: every key with
// its value through the namespace's meta-object, and the exact-key lookup.
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::config_toolkit::fitter::fitlib;

namespace {

// One enum: its expected name, its meta-enum accessor, its text conversions, and its keys in
// declaration order with their values.
struct EnumCase
{
    const char *enumName;
    const QMetaEnum &(*metaEnum)();
    std::function<int(const QString &, bool *)> fromString;
    std::function<QString(int)> toString;
    std::vector<std::pair<const char *, int>> keys;
};

// Values run from 0 in steps of one, so the key count is also the first value beyond the last key.
std::vector<EnumCase> enumCases()
{
    return {
        { "KvFitSignalType",
          signalTypeMetaEnum,
          signalTypeFromString,
          signalTypeToString,
          { { "ANALOG", 0 }, { "DIGITAL", 1 } } },
        { "KvFitDirection",
          directionMetaEnum,
          directionFromString,
          directionToString,
          { { "INPUT", 0 }, { "OUTPUT", 1 }, { "IN_OUT", 2 } } },
        { "KvFitRegisterControl",
          registerControlMetaEnum,
          registerControlFromString,
          registerControlToString,
          { { "FIRMWARE", 0 },
            { "CLEAR", 1 },
            { "HARDWARE", 2 },
            { "WOX", 3 },
            { "ROUTE_ENABLE", 4 } } },
    };
}

class FitEnum : public ::testing::TestWithParam<EnumCase>
{
};

// The enclosing meta-object must be the namespace's staticMetaObject, and keys are compared by
// position, so a reordered declaration fails here.
TEST_P(FitEnum, RegisteredOnTheNamespaceWithEveryKeyAndValue)
{
    const EnumCase &c = GetParam();
    const QMetaEnum &e = c.metaEnum();
    ASSERT_TRUE(e.isValid());
    EXPECT_STREQ(e.name(), c.enumName);
    EXPECT_EQ(e.enclosingMetaObject(), &staticMetaObject);
    ASSERT_EQ(e.keyCount(), int(c.keys.size()));
    for (int i = 0; i < e.keyCount(); ++i) {
        EXPECT_STREQ(e.key(i), c.keys[i].first);
        EXPECT_EQ(e.value(i), c.keys[i].second);
    }
}

// Values just outside the range, -1 and the key count, map to an empty string.
TEST_P(FitEnum, TextAndValueRoundTripForEveryKey)
{
    const EnumCase &c = GetParam();
    for (const auto &key : c.keys) {
        bool ok = false;
        EXPECT_EQ(c.fromString(QString::fromLatin1(key.first), &ok), key.second) << key.first;
        EXPECT_TRUE(ok) << key.first;
        EXPECT_EQ(c.toString(key.second), QLatin1String(key.first));
    }
    EXPECT_EQ(c.toString(-1), QString());
    EXPECT_EQ(c.toString(int(c.keys.size())), QString());
}

INSTANTIATE_TEST_SUITE_P(Enums, FitEnum, ::testing::ValuesIn(enumCases()),
                         [](const auto &info) { return std::string(info.param.enumName); });

struct LookupCase
{
    const char *text;
    int value;
};

class DirectionLookup : public ::testing::TestWithParam<LookupCase>
{
};

// ok starts as the opposite of the expected outcome, so the check proves the function writes it; a
// failed lookup returns -1.
TEST_P(DirectionLookup, KeysAreExactAndCaseSensitive)
{
    bool ok = !(GetParam().value >= 0);
    EXPECT_EQ(directionFromString(QString::fromUtf8(GetParam().text), &ok), GetParam().value);
    EXPECT_EQ(ok, GetParam().value >= 0);
}

// Leading or trailing spaces, a different case, a digit, the scoped spelling and a look-alike
// letter are all rejected: only the exact key matches.
INSTANTIATE_TEST_SUITE_P(
    Texts, DirectionLookup,
    ::testing::Values(LookupCase { "IN_OUT", 2 }, LookupCase { "in_out", -1 },
                      LookupCase { "INOUT", -1 }, LookupCase { "", -1 },
                      LookupCase { " INPUT", -1 }, LookupCase { "INPUT ", -1 },
                      LookupCase { "1", -1 },
                      // Qt's own lookup would take the scoped spelling.
                      LookupCase { "KvFitDirection::OUTPUT", -1 },
                      // Key names compare in UTF-8: a look-alike letter is no key.
                      LookupCase { "\xce\x99NPUT", -1 }));

// 7 lies past the last key, 4, so it has no name.
TEST(FitEnumText, RegisterControlNamesItsValues)
{
    EXPECT_EQ(registerControlToString(3), QStringLiteral("WOX"));
    EXPECT_EQ(registerControlToString(7), QString());
    EXPECT_EQ(int(KvFitRegisterControl::ROUTE_ENABLE), 4);
}

} // namespace
