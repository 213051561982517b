// The device expression contexts: every function with its argument checks
// and messages, asked directly and through a chain, over records made in
// code and over the mini library's die1 (IP blocks and QFN32 package).
#include "config_toolkit/devicecontexts/KvExprContextFitter.h"
#include "config_toolkit/devicecontexts/KvExprContextIpBlock.h"
#include "config_toolkit/devicecontexts/KvExprContextMpnCharacteristics.h"
#include "config_toolkit/devicecontexts/KvExprContextPinPackage.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvIpBlocksReader.h"
#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprException.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include "common/KvTestUtil.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::config_hw::eval;
using namespace orvo::config_toolkit::expressions;

namespace {

// "none" for no answer, else the type's name and the value's text.
QString describe(const std::optional<KvExprItem> &item)
{
    if (!item)
        return QStringLiteral("none");
    return item->type()->name() + QLatin1Char(' ') + item->value().toString();
}

struct Call
{
    const char *function;
    std::vector<KvExprItem> args;
    QString expected;
};

class DeviceContexts : public ::testing::Test
{
protected:
    DeviceContexts() : scope(evaluator) { }

    KvExprItem str(const char *text) const
    {
        return KvExprItem(types().stringType(), QString::fromUtf8(text));
    }
    KvExprItem num(qint64 value) const { return KvExprItem(types().int64Type(), value); }
    KvExprItem error(const char *text) const { return types().makeError(QString::fromUtf8(text)); }
    const KvExprTypeMgr &types() const { return evaluator.typeMgr(); }

    void expectCalls(IKvExprContext &context, const std::vector<Call> &calls)
    {
        for (const Call &call : calls) {
            SCOPED_TRACE(call.function + (" -> " + call.expected.toStdString()));
            EXPECT_EQ(describe(context.callFunction(types(), QString::fromUtf8(call.function),
                                                    call.args)),
                      call.expected);
        }
    }

    QString evaluate(IKvExprContext &chain, const char *expression)
    {
        return describe(evaluator.evaluate(chain, QString::fromUtf8(expression)));
    }

    KvExprEval evaluator;
    KvExprEval::ScopedInstance scope;
};

TEST_F(DeviceContexts, DeviceAttributesThroughTheTwoAcceptedNames)
{
    devicedb::KvDcDevice device;
    device.attributes = { { QStringLiteral("Speed_MHz"), QStringLiteral("150") },
                          { QStringLiteral("Power_Modes"), QStringLiteral("Active,Sleep") } };
    devicedb::KvDcDevice bare;
    KvExprContextMpnCharacteristics context(QStringLiteral("dev0"), QStringLiteral("MPN-1"),
                                            &device);
    KvExprContextMpnCharacteristics bareContext(QStringLiteral("dev1"), QStringLiteral("MPN-2"),
                                                &bare);
    expectCalls(context,
                {
                    { "getDeviceAttr", { str("CPU_MAX_MHZ") }, "string 150" },
                    { "getDeviceAttr", { str("POWER_MODES") }, "string Active,Sleep" },
                    // Only the two names: attribute names and other spellings are refused.
                    { "getDeviceAttr",
                      { str("Speed_MHz") },
                      "error getDeviceAttr: Attribute not found: Speed_MHz" },
                    { "getDeviceAttr",
                      { str("cpu_max_mhz") },
                      "error getDeviceAttr: Attribute not found: cpu_max_mhz" },
                    { "getDeviceAttr", {}, "error getDeviceAttr: Expected 1 argument but got 0" },
                    { "getDeviceAttr",
                      { str("CPU_MAX_MHZ"), str("x") },
                      "error getDeviceAttr: Expected 1 argument but got 2" },
                    { "getDeviceAttr", { error("bad argument") }, "error bad argument" },
                    // Function names are case-sensitive; other names are not its own.
                    { "getdeviceattr", { str("CPU_MAX_MHZ") }, "none" },
                    { "getVersion", {}, "none" },
                });
    // A device without the attribute answers the empty text, not an error.
    expectCalls(bareContext, { { "getDeviceAttr", { str("CPU_MAX_MHZ") }, "string " } });
    EXPECT_EQ(describe(context.lookupIdentifier(types(), QStringLiteral("CPU_MAX_MHZ"))),
              QStringLiteral("none"));
}

TEST_F(DeviceContexts, InstanceOfALocationLevel)
{
    KvExprContextFitter context;
    QString parserMessage;
    try {
        fitter::fitlib::KvFitChipLocation::fromString(QStringLiteral("blk"));
    } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
        parserMessage = QString::fromUtf8(e.what());
    }
    ASSERT_FALSE(parserMessage.isEmpty());
    expectCalls(
        context,
        {
            { "getInstFromLocation", { str("blk[0].port[3]"), str("port") }, "int64 3" },
            { "getInstFromLocation", { str("blk[0].port[3]"), str("blk") }, "int64 0" },
            // The outermost level of a repeated name answers.
            { "getInstFromLocation", { str("a[1].b[2].a[3]"), str("a") }, "int64 1" },
            // Level names are case-sensitive.
            { "getInstFromLocation",
              { str("blk[0].port[3]"), str("PORT") },
              "error getInstFromLocation: Cannot find hierarchy 'PORT' in 'blk[0].port[3]'" },
            { "getInstFromLocation",
              { str("blk[0].port[3]"), str("pin") },
              "error getInstFromLocation: Cannot find hierarchy 'pin' in 'blk[0].port[3]'" },
            // A malformed text is an ERROR carrying the parser's message, not an exception.
            { "getInstFromLocation", { str("blk"), str("blk") }, "error " + parserMessage },
            { "getInstFromLocation",
              { str("blk[0]") },
              "error getInstFromLocation: Expected 2 arguments but got 1" },
            { "getInstFromLocation",
              { str("a"), str("b"), str("c") },
              "error getInstFromLocation: Expected 2 arguments but got 3" },
            // The first ERROR argument is the answer.
            { "getInstFromLocation", { error("first"), error("second") }, "error first" },
            { "getInstFromLocation", { str("blk[0]"), error("second") }, "error second" },
            { "getDeviceAttr", { str("CPU_MAX_MHZ") }, "none" },
        });
    EXPECT_EQ(describe(context.lookupIdentifier(types(), QStringLiteral("blk"))),
              QStringLiteral("none"));
}

TEST_F(DeviceContexts, IpBlockParametersVersionAndLookup)
{
    zuv_arch::KvHwIpBlockInstance block;
    block.type = QStringLiteral("sar");
    block.version = 3;
    block.parameters.insert(QStringLiteral("NUM_CH"), 8);
    KvExprContextIpBlock context(&block);
    expectCalls(
        context,
        {
            { "getVersion", {}, "int64 3" },
            { "getVersion", { num(1) }, "error getVersion: Expected 0 arguments but got 1" },
            { "lookupExpression", { str("NUM_CH") }, "int64 8" },
            { "lookupExpression", { str("NUM_CH"), num(5) }, "int64 8" },
            { "lookupExpression", { str("MISSING"), num(0) }, "int64 0" },
            // The default is returned as passed, whatever its kind.
            { "lookupExpression", { str("MISSING"), str("x") }, "string x" },
            { "lookupExpression", { str("MISSING"), error("bad default") }, "error bad default" },
            { "lookupExpression",
              { str("MISSING") },
              "error lookupExpression: Parameter \"MISSING\" not found" },
            { "lookupExpression",
              { str("num_ch") },
              "error lookupExpression: Parameter \"num_ch\" not found" },
            { "lookupExpression",
              {},
              "error lookupExpression: Expected 1 or 2 arguments but got 0" },
            { "lookupExpression",
              { str("NUM_CH"), num(1), num(2) },
              "error lookupExpression: Expected 1 or 2 arguments but got 3" },
            { "lookupExpression", { error("bad name") }, "error bad name" },
            { "getInstFromLocation", { str("blk[0]"), str("blk") }, "none" },
            { "getPadDisplayName", { num(0), num(0) }, "none" },
        });
    EXPECT_EQ(describe(context.lookupIdentifier(types(), QStringLiteral("NUM_CH"))),
              QStringLiteral("int64 8"));
    EXPECT_EQ(describe(context.lookupIdentifier(types(), QStringLiteral("OTHER"))),
              QStringLiteral("none"));

    // In a chain the bare parameter is an identifier, and an earlier context
    // shadows the same name in a later one.
    zuv_arch::KvHwIpBlockInstance other;
    other.parameters.insert(QStringLiteral("NUM_CH"), 4);
    other.parameters.insert(QStringLiteral("DEPTH"), 2);
    KvExprContextIpBlock later(&other);
    KvExprContextChain chain { &context, &later };
    EXPECT_EQ(evaluate(chain, "NUM_CH + DEPTH"), QStringLiteral("int64 10"));
    EXPECT_EQ(evaluate(chain, "lookupExpression(\"DEPTH\", 7)"), QStringLiteral("int64 7"));
}

// The lookup asks the context's own identifier operation, so what a
// subclass answers there is what lookupExpression finds.
TEST_F(DeviceContexts, LookupExpressionGoesThroughTheIdentifierOperation)
{
    class Renamed : public KvExprContextIpBlock
    {
    public:
        using KvExprContextIpBlock::KvExprContextIpBlock;
        std::optional<KvExprItem> lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                                   const QString &name) override
        {
            if (name == QLatin1String("ALIAS"))
                return KvExprItem(typeMgr.int64Type(), qint64(42));
            return KvExprContextIpBlock::lookupIdentifier(typeMgr, name);
        }
    };
    zuv_arch::KvHwIpBlockInstance block;
    Renamed context(&block);
    expectCalls(context, { { "lookupExpression", { str("ALIAS") }, "int64 42" } });
}

class DeviceContextsOnDie1 : public DeviceContexts
{
protected:
    void SetUp() override
    {
        const QString dir = kvtest::dataPath(
            QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/DEV-AVAIL"));
        auto created = devicedb::createDcDevice(QDir(dir), &cache);
        ASSERT_TRUE(created.hasValue()) << created.error().message().toStdString();
        device = std::move(created.value());
        const auto blocks = devicedb::getOrLoadIpBlocks(*device);
        ASSERT_TRUE(blocks.hasValue()) << blocks.error().message().toStdString();
        sar0 = &blocks.value()->blocks.at(QStringLiteral("sar")).at(0);
        const auto package = devicedb::loadPinPackage(*device);
        ASSERT_TRUE(package.hasValue()) << package.error().message().toStdString();
        pinPackage = package.value();
    }

    devicedb::KvDeviceDataCache cache;
    std::unique_ptr<devicedb::KvDcDevice> device;
    const zuv_arch::KvHwIpBlockInstance *sar0 = nullptr;
    const devicedb::KvPinPackage *pinPackage = nullptr;
};

// The chain the chip builder evaluates IP connectivity texts in.
TEST_F(DeviceContextsOnDie1, ChipBuilderChainAnswersParametersAndPads)
{
    KvExprContextIpBlock ipBlock(sar0);
    KvExprContextFormatting formatting;
    KvExprContextPinPackage pins(pinPackage);
    KvExprContextChain chain { &ipBlock, &formatting, &pins };
    EXPECT_EQ(evaluate(chain, "channels * 2 + resolution"), QStringLiteral("int64 28"));
    EXPECT_EQ(evaluate(chain, "getVersion()"), QStringLiteral("int64 3"));
    EXPECT_EQ(evaluate(chain, "getPadDisplayName(0, 1)"), QStringLiteral("string P0[1]"));
    EXPECT_EQ(evaluate(chain, "toLower(getPadDisplayName(1, 0))"), QStringLiteral("string p1[0]"));
    // A port pin that no package pin carries has the empty name.
    EXPECT_EQ(evaluate(chain, "getPadDisplayName(2, 5)"), QStringLiteral("string "));
    // A number past the int range names no port pin: cut to 32 bits,
    // 4294967296 would be port 0.
    EXPECT_EQ(evaluate(chain, "getPadDisplayName(0, 0)"), QStringLiteral("string P0[0]"));
    EXPECT_EQ(evaluate(chain, "getPadDisplayName(4294967296, 0)"), QStringLiteral("string "));
    // Argument errors are thrown by the conversion and become the
    // evaluation's ERROR result.
    EXPECT_EQ(evaluate(chain, "getPadDisplayName(0)"),
              QStringLiteral("error Expected 2 arguments for getPadDisplayName but got 1"));
    EXPECT_EQ(evaluate(chain, "getDeviceAttr(\"CPU_MAX_MHZ\")"),
              QStringLiteral("error Unsupported function \"getDeviceAttr\""));
}

TEST_F(DeviceContextsOnDie1, PadNamesAskedDirectly)
{
    KvExprContextPinPackage pins(pinPackage);
    expectCalls(pins,
                {
                    { "getPadDisplayName", { num(0), num(0) }, "string P0[0]" },
                    // Arguments are converted to numbers.
                    { "getPadDisplayName", { str("0"), str("1") }, "string P0[1]" },
                    { "getPadDisplayName", { num(0), num(-1) }, "string " },
                    { "getVersion", {}, "none" },
                    { "getpaddisplayname", { num(0), num(0) }, "none" },
                });
    EXPECT_EQ(describe(pins.lookupIdentifier(types(), QStringLiteral("P0"))),
              QStringLiteral("none"));
    const QString name = QStringLiteral("getPadDisplayName");
    try {
        pins.callFunction(types(), name, { num(0) });
        ADD_FAILURE() << "no exception";
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(), "Expected 2 arguments for getPadDisplayName but got 1");
    }
    try {
        pins.callFunction(types(), name, { num(0), error("bad pin") });
        ADD_FAILURE() << "no exception";
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(), "bad pin");
    }
}

// Without a package (loading it failed) the function answers an ERROR item
// and never reaches through the missing package; argument errors still
// throw first.
TEST_F(DeviceContexts, PadNameWithoutAPackageIsAnError)
{
    KvExprContextPinPackage pins(nullptr);
    expectCalls(pins,
                { { "getPadDisplayName",
                    { num(0), num(0) },
                    "error getPadDisplayName: The device's pin package is not available" } });
    EXPECT_THROW(pins.callFunction(types(), QStringLiteral("getPadDisplayName"), {}),
                 KvExprException);
}

// A function that one context does not own gets no value from it, so the
// chain goes on to the context that owns it.
TEST_F(DeviceContexts, ChainPassesForeignFunctionsOn)
{
    zuv_arch::KvHwIpBlockInstance block;
    block.version = 5;
    KvExprContextFitter fitterContext;
    KvExprContextMpnCharacteristics mpn(QString(), QString(), nullptr);
    KvExprContextPinPackage pins(nullptr);
    KvExprContextIpBlock ipBlock(&block);
    KvExprContextChain chain { &fitterContext, &mpn, &pins, &ipBlock };
    EXPECT_EQ(evaluate(chain, "getVersion()"), QStringLiteral("int64 5"));
    EXPECT_EQ(evaluate(chain, "getInstFromLocation(\"x[0].y[7]\", \"y\")"),
              QStringLiteral("int64 7"));
    // A context without a device record answers the empty text.
    EXPECT_EQ(evaluate(chain, "getDeviceAttr(\"POWER_MODES\")"), QStringLiteral("string "));
}

} // namespace
