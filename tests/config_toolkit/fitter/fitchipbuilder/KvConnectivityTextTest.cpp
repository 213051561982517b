// Connectivity texts for one instance: index placeholders, the three
// evaluations, bus expansion and the limits on repeats, in the chain the
// chip builder uses (IP block, formatting, pin package) over the mini
// library's die1: sar instance 0 has channels 8 and resolution 12, version
// 3; the QFN32 package names the port pins 0.0, 0.1 and 1.0 P0[0], P0[1] and P1[0].
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvConnectivityText.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"

#include "config_toolkit/devicecontexts/KvExprContextIpBlock.h"
#include "config_toolkit/devicecontexts/KvExprContextPinPackage.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvIpBlocksReader.h"
#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/expressions/KvExprEval.h"

#include "common/KvTestUtil.h"

#include <QDir>

#include <gtest/gtest.h>

#include <limits>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter::fitlib;
using orvo::config_toolkit::fitter::fitlib::fitchipbuilder::KvFitChipBuilderException;

namespace {

// Angle brackets make empty names visible: "a,,b" becomes "<a> <> <b>".
QString joined(const std::vector<QString> &names)
{
    QStringList list;
    for (const QString &name : names)
        list << QLatin1Char('<') + name + QLatin1Char('>');
    return list.join(QLatin1Char(' '));
}

// One die1 device, its sar instance 0 and its pin package for the whole
// suite: the device-data cache reads each file once.
class Die1Chain
{
public:
    // Each step calls value() without checking for an error. The chain keeps raw pointers to
    // ipBlock, formatting and pins, which this object owns, so the chain stays valid for as long
    // as the object lives.
    Die1Chain()
    {
        const QString dir = kvtest::dataPath(
            QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/DEV-AVAIL"));
        auto created = devicedb::createDcDevice(QDir(dir), &cache);
        device = std::move(created.value());
        sar0 =
            &devicedb::getOrLoadIpBlocks(*device).value()->blocks.at(QStringLiteral("sar")).at(0);
        package = devicedb::loadPinPackage(*device).value();
        ipBlock = std::make_unique<config_hw::eval::KvExprContextIpBlock>(sar0);
        pins = std::make_unique<config_hw::eval::KvExprContextPinPackage>(package);
        chain = std::make_unique<expressions::KvExprContextChain>(
            std::vector<expressions::IKvExprContext *> { ipBlock.get(), &formatting, pins.get() });
    }

    // Declared before device, so it is destroyed after the device that was created with it.
    devicedb::KvDeviceDataCache cache;
    std::unique_ptr<devicedb::KvDcDevice> device;
    const zuv_arch::KvHwIpBlockInstance *sar0 = nullptr;
    const devicedb::KvPinPackage *package = nullptr;
    std::unique_ptr<config_hw::eval::KvExprContextIpBlock> ipBlock;
    expressions::KvExprContextFormatting formatting;
    std::unique_ptr<config_hw::eval::KvExprContextPinPackage> pins;
    std::unique_ptr<expressions::KvExprContextChain> chain;
};

expressions::IKvExprContext &die1Chain()
{
    // Built on the first call and never deleted, so every test in the process shares one loaded
    // device.
    static Die1Chain *chain = new Die1Chain; // kept to process exit, like the cache it reads
    return *chain->chain;
}

// For ExpandBusNames, expected is the joined, angle-bracketed form of the result.
struct TextCase
{
    KvInstanceIndexList indices;
    const char *text;
    const char *expected;
};

// gtest prints a parameter with this in failure messages: the indices, then the input text.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << "(";
    for (int i : c.indices)
        *os << i << " ";
    *os << ") " << c.text;
}

class SubstituteIndices : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(SubstituteIndices, Replaces)
{
    EXPECT_EQ(substituteInstanceIndices(QString::fromUtf8(GetParam().text), GetParam().indices),
              QString::fromUtf8(GetParam().expected));
}

// $idx takes entry 0, $inst takes entry 1, and $idx{n} takes entry n; an absent entry gives -1.
// Example: with {3,4,9}, "$idx{2}_$inst_$idx{0}_$idx" becomes "9_4_3_3".
INSTANTIATE_TEST_SUITE_P(
    Rows, SubstituteIndices,
    ::testing::Values(TextCase { { 2, 5 }, "$idx", "2" }, TextCase { { 2, 5 }, "$inst", "5" },
                      TextCase { { 2, 5 }, "$idx{0}", "2" }, TextCase { { 2, 5 }, "$idx{1}", "5" },
                      // No third entry: only the plain $idx inside is replaced.
                      TextCase { { 2, 5 }, "$idx{2}", "2{2}" },
                      TextCase { { 2, 5 }, "$idx{1}-$idx", "5-2" },
                      TextCase { { 7 }, "$inst", "-1" }, TextCase { {}, "$idx/$inst", "-1/-1" },
                      TextCase { { 3, 4, 9 }, "$idx{2}_$inst_$idx{0}_$idx", "9_4_3_3" },
                      // Plain text replacement, inside longer words too; case-sensitive.
                      TextCase { { 2, 5 }, "p$idxq $instance", "p2q 5ance" },
                      TextCase { { 2, 5 }, "$IDX $Inst", "$IDX $Inst" },
                      TextCase { { -3, 10 }, "w[$idx]$inst", "w[-3]10" },
                      TextCase { { 2, 5 }, "plain", "plain" }));

TEST(ReplaceByNumber, EveryOccurrenceCaseSensitive)
{
    // Every match is replaced and the sign of the number is kept, so "k-k" gives "-12--12"; the
    // uppercase K is left alone.
    EXPECT_EQ(replaceByNumber(QStringLiteral("k-k-K"), QStringLiteral("k"), -12),
              QStringLiteral("-12--12-K"));
    EXPECT_EQ(replaceByNumber(QStringLiteral("none"), QStringLiteral("$x"), 1),
              QStringLiteral("none"));
}

class ExpandBusNames : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ExpandBusNames, Expands)
{
    EXPECT_EQ(
        joined(expandBusNames(die1Chain(), GetParam().indices, QString::fromUtf8(GetParam().text))),
        QString::fromUtf8(GetParam().expected));
}

// Ranges expand in ascending order whichever bound comes first. In the expression row, indices {1}
// give channels 8 - 6 + 1 = 3, so "ch[3:1]" yields ch[1], ch[2] and ch[3].
INSTANTIATE_TEST_SUITE_P(
    Rows, ExpandBusNames,
    ::testing::Values(
        TextCase { { 0 }, "x[3:3]", "<x[3]>" },
        TextCase { { 0 }, "w[3:0]", "<w[0]> <w[1]> <w[2]> <w[3]>" },
        TextCase { { 0 }, "w[0:3]", "<w[0]> <w[1]> <w[2]> <w[3]>" },
        TextCase { { 0 }, " a , b", "<a> <b>" }, TextCase { { 0 }, "a,,b", "<a> <> <b>" },
        TextCase { { 0 }, "", "<>" }, TextCase { { 0 }, "a, b[1:2]", "<a> <b[1]> <b[2]>" },
        // Not a range: a single bit, no brackets, a suffix, a character outside the name set.
        TextCase { { 0 }, "w[5],w", "<w[5]> <w>" },
        TextCase { { 0 }, "w[1:2]x,bus-a[0:1],w[:1]", "<w[1:2]x> <bus-a[0:1]> <w[:1]>" },
        // A bound past the int range reads as 0.
        TextCase { { 0 }, "w[99999999999:1]", "<w[0]> <w[1]>" },
        // Bounds at the int maximum end the expansion.
        TextCase { { 0 }, "w[2147483647:2147483646]", "<w[2147483646]> <w[2147483647]>" },
        TextCase { { 2 }, "d$idx[1:0]", "<d2[0]> <d2[1]>" },
        // Expression marks over the block's parameters, the formatting and
        // the pin package, after the index substitution.
        TextCase { { 0 }, "`${toLower(\"BUS\")}`[1:0]", "<bus[0]> <bus[1]>" },
        TextCase { { 1 }, "ch[`${channels - 6 + $idx}`:1]", "<ch[1]> <ch[2]> <ch[3]>" },
        TextCase { { 1, 0 }, "`${getPadDisplayName($inst, $idx)}`, p$idx{1}", "<P0[1]> <p0>" }));

TEST(ExpandBusNames, RangesPastTheLimitFailNamingTheText)
{
    const KvInstanceIndexList indices { 0 };
    // At the limit: expanded.
    EXPECT_EQ(expandBusNames(die1Chain(), indices, QStringLiteral("w[0:65535]")).size(),
              std::size_t(kMaxConnectivityRepeat));
    // Each range in the third text is under the limit, but together they give 80002 names, so the
    // limit applies to the whole list. In the fourth text, channels 8 gives 80000.
    const char *tooLarge[] = { "w[0:65536]", "w[0:2147483647]", "a[0:40000], b[40000:0]",
                               "x[`${channels * 10000}`:0]" };
    for (const char *text : tooLarge) {
        SCOPED_TRACE(text);
        try {
            expandBusNames(die1Chain(), indices, QString::fromUtf8(text));
            ADD_FAILURE() << "no exception";
        } catch (const KvFitChipBuilderException &e) {
            // The message must quote the offending text and name the 65536 limit.
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("65536"), std::string::npos) << e.what();
        }
    }
}

TEST(ConnectivityText, SubstitutesIndicesThenMarks)
{
    auto &chain = die1Chain();
    EXPECT_EQ(evaluateConnectivityText(chain, { 1, 0 }, QStringLiteral("plain $inst")),
              QStringLiteral("plain 0"));
    // Indices are replaced before the marks are evaluated: with {1,0}, channels + 1 = 9 and $inst
    // = 0, giving "sar0_ch9".
    EXPECT_EQ(evaluateConnectivityText(chain, { 1, 0 },
                                       QStringLiteral("sar$inst_ch`${channels + $idx}`")),
              QStringLiteral("sar0_ch9"));
    EXPECT_EQ(evaluateConnectivityText(chain, { 0, 1 },
                                       QStringLiteral("pin `${getPadDisplayName(0, $idx{1})}`")),
              QStringLiteral("pin P0[1]"));
    // getVersion gives the instance version 3; the lookup of the absent "x" with 7 supplied yields
    // 7 in this test.
    EXPECT_EQ(
        evaluateConnectivityText(
            chain, { 0 }, QStringLiteral("v`${getVersion()}`.`${lookupExpression(\"x\", 7)}`")),
        QStringLiteral("v3.7"));
}

TEST(ConnectivityText, ExpressionErrorsAreBuilderExceptions)
{
    auto &chain = die1Chain();
    const struct
    {
        const char *text;
        const char *message;
    } rows[] = {
        { "`${nothere}`", "Undefined identifier \"nothere\"" },
        { "a `${getPadDisplayName(0)}` b", "Expected 2 arguments for getPadDisplayName but got 1" },
        { "`${lookupExpression(\"missing\")}`",
          "lookupExpression: Parameter \"missing\" not found" },
    };
    // Evaluator errors must come through as builder exceptions carrying the evaluator's message
    // unchanged.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        try {
            evaluateConnectivityText(chain, { 0 }, QString::fromUtf8(row.text));
            ADD_FAILURE() << "no exception";
        } catch (const KvFitChipBuilderException &e) {
            EXPECT_STREQ(e.what(), row.message);
        }
    }
}

TEST(ConnectivityText, Integers)
{
    auto &chain = die1Chain();
    EXPECT_EQ(evaluateConnectivityInt(chain, { 0 }, QStringLiteral("8")), 8);
    EXPECT_EQ(evaluateConnectivityInt(chain, { 0 }, QStringLiteral("`${channels * 2}`")), 16);
    EXPECT_EQ(evaluateConnectivityInt(chain, { 4, 2 }, QStringLiteral("`${$idx + $inst}`")), 6);
    // The result is 64-bit: 2^32 comes through without truncation.
    EXPECT_EQ(evaluateConnectivityInt(chain, { 0 }, QStringLiteral("`${4294967296}`")),
              Q_INT64_C(4294967296));
    EXPECT_EQ(evaluateConnectivityInt(chain, { 0 }, QStringLiteral("-3")), -3);
    EXPECT_THROW(evaluateConnectivityInt(chain, { 0 }, QStringLiteral("eight")),
                 KvFitChipBuilderException);
    try {
        evaluateConnectivityInt(chain, { 0 }, QStringLiteral("`${width}`"));
        ADD_FAILURE() << "no exception";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_STREQ(e.what(), "Undefined identifier \"width\"");
    }
}

// Counts and widths: bounded above, while zero and negative ("none") pass.
TEST(ConnectivityText, CountsAreBounded)
{
    auto &chain = die1Chain();
    // 65536 is the largest count accepted; 65537 throws.
    EXPECT_EQ(evaluateConnectivityCount(chain, { 0 }, QStringLiteral("65536")), 65536);
    EXPECT_EQ(evaluateConnectivityCount(chain, { 0 }, QStringLiteral("0")), 0);
    EXPECT_EQ(evaluateConnectivityCount(chain, { 0 }, QStringLiteral("`${-channels}`")), -8);
    // A very negative count is clamped to the int minimum rather than rejected.
    EXPECT_EQ(evaluateConnectivityCount(chain, { 0 }, QStringLiteral("-99999999999")),
              std::numeric_limits<int>::min());
    const char *tooLarge[] = { "65537", "`${channels * 100000}`", "4294967297" };
    for (const char *text : tooLarge) {
        SCOPED_TRACE(text);
        try {
            evaluateConnectivityCount(chain, { 0 }, QString::fromUtf8(text));
            ADD_FAILURE() << "no exception";
        } catch (const KvFitChipBuilderException &e) {
            // The message must quote the text as written, not the evaluated number.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + text + "'"), std::string::npos)
                << e.what();
        }
    }
}

TEST(ConnectivityText, Conditions)
{
    auto &chain = die1Chain();
    // Only the exact lowercase text "true" counts as true; "TRUE" and an empty text are false.
    EXPECT_FALSE(evaluateConnectivityBool(chain, { 0 }, QStringLiteral("false")));
    EXPECT_FALSE(evaluateConnectivityBool(chain, { 0 }, QStringLiteral("TRUE")));
    EXPECT_FALSE(evaluateConnectivityBool(chain, { 0 }, QString()));
    EXPECT_TRUE(evaluateConnectivityBool(chain, { 0 }, QStringLiteral("true")));
    EXPECT_TRUE(evaluateConnectivityBool(chain, { 0 }, QStringLiteral("`${channels > 4}`")));
    EXPECT_TRUE(evaluateConnectivityBool(chain, { 1 }, QStringLiteral("`${$idx == 1}`")));
    EXPECT_FALSE(evaluateConnectivityBool(chain, { 2 }, QStringLiteral("`${$idx == 1}`")));
    try {
        evaluateConnectivityBool(chain, { 0 }, QStringLiteral("`${nothere}`"));
        ADD_FAILURE() << "no exception";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_STREQ(e.what(), "Undefined identifier \"nothere\"");
    }
}

TEST(FitChipBuilderException, CarriesTheErrorMessage)
{
    // The message must survive the round trip to UTF-8, including the non-ASCII character.
    const KvFitChipBuilderException e(KvError(QStringLiteral("Wire 'w\u00e9' does not exist.")));
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Wire 'w\u00e9' does not exist."));
    const KvFitChipBuilderException copy(e);
    EXPECT_STREQ(copy.what(), e.what());
    // Copies, and the object seen through its std::runtime_error base, report the same what()
    // text.
    const std::runtime_error &base = copy;
    EXPECT_STREQ(base.what(), e.what());
}

} // namespace
