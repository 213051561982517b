// The exposed-members contexts: the registration table of one device, the
// five device functions with every message, the answers across devices,
// and the lifetimes (an entry dropped with its personality, a device context
// leaving the design-wide list). Fixtures are built in code: a counter
// template that exposes its period (and one member whose parameter it
// lacks), a plain template that exposes nothing, and a reader template
// whose parameter reads the counter's period through an expression.
#include "config_toolkit/config_hw/eval/KvExprContextPersonalityExposedMembers.h"
#include "config_toolkit/config_hw/eval/KvExprContextPersonalityGloballyExposedMembers.h"
#include "config_toolkit/config_hw/eval/KvParamEvaluationResultObj.h"

#include "config_toolkit/parameters/KvParametersFixtures.h"

#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprException.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace orvo::config_toolkit;
using config_hw::KvParamEvaluationResultObj;
using config_hw::eval::KvExprContextPersonalityExposedMembers;
using config_hw::eval::KvExprContextPersonalityGloballyExposedMembers;
using expressions::KvExprItem;
using fitter::fitlib::KvFitChipLocation;
using personalities::KvPersonality;
using personalities::KvPersonalityTemplateData;

// "none" for no answer, else the type's name and the value's text.
QString exposedDescribe(const std::optional<KvExprItem> &item)
{
    // Turns an answer into comparable text: nullopt is "none" (the context gave no answer),
    // otherwise the type's name, a space and the value, such as "bool true", "string 100" or
    // "error <message>".
    if (!item)
        return QStringLiteral("none");
    return item->type()->name() + QLatin1Char(' ') + item->value().toString();
}

std::unique_ptr<KvPersonalityTemplateData>
exposedTemplate(const QString &id, QHash<QString, QString> exposed,
                std::vector<std::pair<QString, QString>> params)
{
    // Each parameter is a string template whose id is also its name and whose default is the given
    // text; the exposed hash maps a member name to a parameter id and may name an id no parameter
    // has.
    std::vector<std::unique_ptr<parameters::KvParamTemplate>> templates;
    for (const auto &param : params)
        templates.push_back(std::make_unique<parameters::KvParamTemplateString>(
            param.first, param.first, "g", "d", param.second, "true", "false", "false"));
    return std::make_unique<KvPersonalityTemplateData>(
        id, id, "lib/" + id, KvVersion(1, 0, -1, -1), QString(), QHash<QString, KvVersion>(),
        personalities::KvPersonalityDependencies(), std::move(exposed), std::move(templates),
        std::vector<personalities::KvPersonalityDrc>(), personalities::KvPersonalityFirmware(),
        QFileInfo());
}

// A design context that gives the personality its alias.
std::unique_ptr<kvtest::KvFakeDesignContext> exposedAliasContext(const QString &location,
                                                                 const QString &alias)
{
    // KvFakeDesignContext reports here as the current location and maps it to the alias;
    // getDefineNameFromSignal builds define names such as "counter1_tr_out" from that alias.
    auto context = std::make_unique<kvtest::KvFakeDesignContext>();
    context->here = location;
    context->aliases.insert(location, { alias });
    return context;
}

// The templates every test uses; they outlive the personalities made here.
struct ExposedTemplates
{
    // Exposes "period" (parameter period, value 100) and "ghost", whose
    // parameter id the template does not have.
    std::unique_ptr<KvPersonalityTemplateData> counter =
        exposedTemplate("counter", { { "period", "period" }, { "ghost", "missing" } },
                        { { "period", "100" }, { "mode", "up" } });
    // Exposes nothing, so any member asked for at its location is unknown.
    std::unique_ptr<KvPersonalityTemplateData> plain =
        exposedTemplate("plain", {}, { { "x", "1" } });
    // Its read-only parameter reads the counter's period at blk[0] on every pass.
    std::unique_ptr<KvPersonalityTemplateData> reader = exposedTemplate(
        "reader", {}, { { "copy", "`${getExposedMember(\"blk[0]\", \"period\")}`" } });
};

const ExposedTemplates &exposedTemplates()
{
    static const ExposedTemplates templates;
    return templates;
}

KvParamEvaluationResultObj exposedEvaluated(const parameters::KvParam *)
{
    // Default resolver: reports every parameter as evaluated with success (state 1), so
    // getExposedMember returns the parameter's current value.
    return KvParamEvaluationResultObj(KvError::success());
}

std::shared_ptr<KvPersonality> exposedPersonality(const KvPersonalityTemplateData &t,
                                                  const QString &location,
                                                  const QString &alias = QString())
{
    auto personality = std::make_shared<KvPersonality>(t, KvFitChipLocation(location));
    // Only a non-empty alias installs a design context; a personality without one has no alias to
    // give.
    if (!alias.isEmpty())
        personality->setDesignContext(exposedAliasContext(location, alias));
    return personality;
}

void exposedRegister(KvExprContextPersonalityExposedMembers &context,
                     const KvPersonality &personality,
                     KvExprContextPersonalityExposedMembers::Resolver resolver = exposedEvaluated,
                     bool watch = false)
{
    // The location's text is the entry's key; the context keeps the parameter list, the template's
    // member table and the resolver. An owner is passed only when watch is set, and that entry is
    // then dropped when the personality is destroyed, as AnEntryGoesWithItsPersonality checks.
    context.registerPersonality(personality.chipLocation().text(), &personality.params(),
                                &personality.personalityTemplate()->exposedMembers(),
                                std::move(resolver), watch ? &personality : nullptr);
}

// The device's blocks: hasBlock answers from this set, so blk[2] and the nested blk[0].sub[0]
// exist while blk[9] does not.
QSet<QString> exposedBlocks() { return { "blk[0]", "blk[1]", "blk[2]", "blk[0].sub[0]" }; }

std::vector<KvExprItem> exposedArgs(const expressions::KvExprTypeMgr &types,
                                    const QStringList &texts)
{
    // Every argument is a string item built unchecked; a test that needs an error argument builds
    // it itself.
    std::vector<KvExprItem> args;
    for (const QString &text : texts)
        args.emplace_back(types.stringType(), QVariant(text), KvExprItem::Unchecked());
    return args;
}

// One device: a BlockConfig section with the counter "counter1" at blk[0]
// (registered) and the plain personality at blk[1] (configured only).
class ExposedDeviceTest : public ::testing::Test
{
protected:
    // Members are built in declaration order: types, section, counter (blk[0], alias counter1),
    // plain (blk[1]), then context, which takes the section pointer and the id devA.
    ExposedDeviceTest()
        : section(nullptr),
          counter(exposedPersonality(*exposedTemplates().counter, "blk[0]", "counter1")),
          plain(exposedPersonality(*exposedTemplates().plain, "blk[1]")),
          context(exposedBlocks(), &section, "devA")
    {
        section.addPersonality(counter);
        section.addPersonality(plain);
        // Only the counter is registered: plain is in the section but has no entry, which is what
        // separates isBlockUsed from getExposedMember.
        exposedRegister(context, *counter);
    }

    std::optional<KvExprItem> call(const QString &name, const QStringList &args)
    {
        // Returns the context's answer unchanged; nullopt means the function is not one this
        // context answers.
        return context.callFunction(types, name, exposedArgs(types, args));
    }
    QString describeCall(const QString &name, const QStringList &args)
    {
        return exposedDescribe(call(name, args));
    }

    expressions::KvExprTypeMgr types;
    projmgmt::KvDesignFileElementPersonalities section;
    std::shared_ptr<KvPersonality> counter;
    std::shared_ptr<KvPersonality> plain;
    KvExprContextPersonalityExposedMembers context;
};

struct ExposedCallCase
{
    const char *function;
    QStringList args;
    const char *expected;
};

void PrintTo(const ExposedCallCase &c, std::ostream *os)
{
    *os << c.function << "(" << c.args.join(", ").toStdString() << ")";
}

class ExposedDeviceCallTest : public ExposedDeviceTest,
                              public ::testing::WithParamInterface<ExposedCallCase>
{
};

TEST_P(ExposedDeviceCallTest, AnswersWithTheExactValueOrMessage)
{
    const ExposedCallCase &c = GetParam();
    EXPECT_EQ(describeCall(c.function, c.args), QString::fromUtf8(c.expected));
}

// Worked answers: blk[0] is registered and blk[1] only in the section, so both are used but only
// blk[0] can give a member. hasExposedMember is false for an unmapped name ("mode"), for a mapping
// to a missing parameter ("ghost") and for an unregistered location. getDefineNameFromSignal
// splits "blk[0].tr_out" into blk[0] and tr_out and joins alias and signal with '_'
// ("counter1_tr_out"); an empty signal gives the alias alone, and a text with no location before a
// dot is rejected.
INSTANTIATE_TEST_SUITE_P(
    Functions, ExposedDeviceCallTest,
    ::testing::Values(
        // Registered, configured only, neither.
        ExposedCallCase { "isBlockUsed", { "blk[0]" }, "bool true" },
        ExposedCallCase { "isBlockUsed", { "blk[1]" }, "bool true" },
        ExposedCallCase { "isBlockUsed", { "blk[2]" }, "bool false" },
        ExposedCallCase { "hasBlock", { "blk[2]" }, "bool true" },
        ExposedCallCase { "hasBlock", { "blk[0].sub[0]" }, "bool true" },
        ExposedCallCase { "hasBlock", { "blk[9]" }, "bool false" },
        ExposedCallCase { "hasExposedMember", { "blk[0]", "period" }, "bool true" },
        ExposedCallCase { "hasExposedMember", { "blk[0]", "ghost" }, "bool false" },
        ExposedCallCase { "hasExposedMember", { "blk[0]", "mode" }, "bool false" },
        ExposedCallCase { "hasExposedMember", { "blk[1]", "period" }, "bool false" },
        ExposedCallCase { "getExposedMember", { "blk[0]", "period" }, "string 100" },
        // Configured but its chain not built: not visible yet.
        ExposedCallCase { "getExposedMember",
                          { "blk[1]", "period" },
                          "error Unable to evaluate getExposedMember(blk[1], period). Referenced "
                          "element 'blk[1]' does not appear to be enabled." },
        ExposedCallCase { "getExposedMember",
                          { "blk[0]", "mode" },
                          "error Unable to evaluate getExposedMember(blk[0], mode). Hardware "
                          "element 'blk[0]' does not have a member 'mode'." },
        ExposedCallCase { "getExposedMember",
                          { "blk[0]", "ghost" },
                          "error Unable to evaluate getExposedMember(blk[0], ghost). Hardware "
                          "element 'blk[0]' does not have a parameter 'missing' referenced by "
                          "'ghost'." },
        ExposedCallCase {
            "getDefineNameFromSignal", { "blk[0].tr_out" }, "string counter1_tr_out" },
        ExposedCallCase { "getDefineNameFromSignal", { "blk[0]." }, "string counter1" },
        ExposedCallCase { "getDefineNameFromSignal",
                          { "out" },
                          "error 'out' is not in a format to process as a signal." },
        ExposedCallCase { "getDefineNameFromSignal",
                          { ".out" },
                          "error '.out' is not in a format to process as a signal." },
        // The last '.' splits: the location part keeps its own dots.
        ExposedCallCase { "getDefineNameFromSignal",
                          { "blk[0].sub[0].out" },
                          "error No personality found for location 'blk[0].sub[0]'." },
        // Names compare exactly: nothing answers, the chain asks on.
        ExposedCallCase { "isblockused", { "blk[0]" }, "none" },
        ExposedCallCase {
            "hasExposedMemberFromIdentifierName", { "counter1", "period" }, "none" }));

TEST_F(ExposedDeviceTest, AnswersNoIdentifier)
{
    // The context answers calls only: neither a function name nor a block location resolves as an
    // identifier.
    EXPECT_FALSE(context.lookupIdentifier(types, "isBlockUsed"));
    EXPECT_FALSE(context.lookupIdentifier(types, "blk[0]"));
}

TEST_F(ExposedDeviceTest, WrongArgumentCountsAndErrorArgumentsThrow)
{
    // A wrong argument count throws rather than returning an error item, as does an argument that
    // is itself an error.
    EXPECT_THROW(call("hasBlock", {}), expressions::KvExprException);
    EXPECT_THROW(call("getExposedMember", { "blk[0]" }), expressions::KvExprException);
    EXPECT_THROW(call("getDefineNameFromSignal", { "a.b", "c" }), expressions::KvExprException);
    const std::vector<KvExprItem> failed { types.makeError("broken") };
    EXPECT_THROW(context.callFunction(types, "isBlockUsed", failed), expressions::KvExprException);
}

// The stored result decides: none recorded, failed (the prefix added once),
// evaluated.
struct ExposedResultCase
{
    KvParamEvaluationResultObj result;
    const char *expected;
};

class ExposedResultTest : public ExposedDeviceTest,
                          public ::testing::WithParamInterface<ExposedResultCase>
{
};

TEST_P(ExposedResultTest, TheResolverResultShapesTheValue)
{
    // Copied so the lambda returns one fixed result however often it is called.
    const KvParamEvaluationResultObj stored = GetParam().result;
    const parameters::KvParam *asked = nullptr;
    // Registering the counter again at blk[0] swaps in this resolver, which records the parameter
    // it is asked for.
    exposedRegister(context, *counter, [&](const parameters::KvParam *param) {
        asked = param;
        return stored;
    });
    EXPECT_EQ(describeCall("getExposedMember", { "blk[0]", "period" }),
              QString::fromUtf8(GetParam().expected));
    // The resolver is handed the parameter the member maps to, the counter's "period".
    EXPECT_EQ(asked, counter->param("period"));
}

// The stored state decides the answer: nothing recorded (state 0) gives the ordering error, with
// the call quoted and no space after the comma; a failure gets "Parameter evaluation failed. " in
// front unless its message already starts with it; success returns the value "100".
INSTANTIATE_TEST_SUITE_P(
    States, ExposedResultTest,
    ::testing::Values(
        ExposedResultCase { KvParamEvaluationResultObj(),
                            "error Unable to evaluate 'getExposedMember(blk[0],period)'. Internal "
                            "error: Incorrect parameter ordering." },
        ExposedResultCase { KvParamEvaluationResultObj(KvError(-1, "Range exceeded")),
                            "error Parameter evaluation failed. Range exceeded" },
        ExposedResultCase {
            KvParamEvaluationResultObj(KvError(-1, "Parameter evaluation failed. Bad text")),
            "error Parameter evaluation failed. Bad text" },
        ExposedResultCase { KvParamEvaluationResultObj(KvError::success()), "string 100" }));

TEST(ExposedResultObjTest, StateFollowsTheError)
{
    // Default: state 0 with a success error; a success error gives state 1; any other error gives
    // state 2.
    EXPECT_EQ(KvParamEvaluationResultObj().state, 0);
    EXPECT_EQ(KvParamEvaluationResultObj().error, KvError::success());
    EXPECT_EQ(KvParamEvaluationResultObj(KvError::success()).state, 1);
    const KvParamEvaluationResultObj failed(KvError(-1, "x"));
    EXPECT_EQ(failed.state, 2);
    EXPECT_EQ(failed.error.message(), "x");
    // A failed result counts as evaluated for the expression evaluator.
    EXPECT_TRUE(failed.exprEvaluation().evaluated);
    EXPECT_FALSE(KvParamEvaluationResultObj().exprEvaluation().evaluated);
}

// Texts that look like placeholders arrive in the messages as they are.
TEST_F(ExposedDeviceTest, ArgumentsThatLookLikePlaceholdersStayVerbatim)
{
    // A location text holding "%4$s" is registered as it stands.
    const auto odd = exposedPersonality(*exposedTemplates().counter, "odd%4$s[1]");
    exposedRegister(context, *odd);
    EXPECT_EQ(describeCall("getExposedMember", { "odd%4$s[1]", "ghost" }),
              "error Unable to evaluate getExposedMember(odd%4$s[1], ghost). Hardware element "
              "'odd%4$s[1]' does not have a parameter 'missing' referenced by 'ghost'.");
    // Neither "x%3" nor "%2" is substituted: each argument appears exactly where written.
    EXPECT_EQ(describeCall("getExposedMember", { "x%3", "%2" }),
              "error Unable to evaluate getExposedMember(x%3, %2). Referenced element 'x%3' does "
              "not appear to be enabled.");
    EXPECT_EQ(describeCall("getDefineNameFromSignal", { "%1$s" }),
              "error '%1$s' is not in a format to process as a signal.");
}

TEST_F(ExposedDeviceTest, ReRegisteringALocationReplacesTheWholeEntry)
{
    // Another counter at the same text: its resolver is the one asked now.
    const auto other = exposedPersonality(*exposedTemplates().counter, "blk[0]");
    // Same location text, so this replaces the counter's entry; its resolver reports failure for
    // every parameter.
    exposedRegister(context, *other, [](const parameters::KvParam *) {
        return KvParamEvaluationResultObj(KvError(-1, "other"));
    });
    EXPECT_EQ(describeCall("getExposedMember", { "blk[0]", "period" }),
              "error Parameter evaluation failed. other");
    // The plain personality: its table and declaration replace the counter's.
    const auto moved = exposedPersonality(*exposedTemplates().plain, "blk[0]");
    // plain declares no members, so once it replaces the entry "period" is unknown even though the
    // counter's parameters still exist.
    exposedRegister(context, *moved);
    EXPECT_EQ(describeCall("hasExposedMember", { "blk[0]", "period" }), "bool false");
    EXPECT_EQ(describeCall("getExposedMember", { "blk[0]", "period" }),
              "error Unable to evaluate getExposedMember(blk[0], period). Hardware element "
              "'blk[0]' does not have a member 'period'.");
    // Three registrations under one text still leave a single entry.
    EXPECT_EQ(context.entryCount(), 1u);
    // And back: the counter's table and declaration answer again.
    exposedRegister(context, *counter);
    EXPECT_EQ(describeCall("getExposedMember", { "blk[0]", "period" }), "string 100");
}

TEST_F(ExposedDeviceTest, UnregisterRemovesOnlyItsExactText)
{
    // Neither text matches the registered "blk[0]": removal compares texts, not parsed locations.
    context.unregisterPersonality("blk[7]");
    context.unregisterPersonality("blk[00]");
    EXPECT_EQ(context.entryCount(), 1u);
    EXPECT_EQ(describeCall("hasExposedMember", { "blk[0]", "period" }), "bool true");
    // Another text of the same location finds nothing.
    EXPECT_EQ(describeCall("hasExposedMember", { "blk[00]", "period" }), "bool false");

    // Removing the exact text empties the table, while the counter itself stays in the section.
    context.unregisterPersonality("blk[0]");
    EXPECT_EQ(context.entryCount(), 0u);
    EXPECT_EQ(describeCall("hasExposedMember", { "blk[0]", "period" }), "bool false");
    // Still configured in the section.
    EXPECT_EQ(describeCall("isBlockUsed", { "blk[0]" }), "bool true");
}

TEST_F(ExposedDeviceTest, AnEntryGoesWithItsPersonality)
{
    auto moved = exposedPersonality(*exposedTemplates().counter, "blk[2]");
    // watch = true passes moved as the owner, so its destruction removes the blk[2] entry.
    exposedRegister(context, *moved, exposedEvaluated, true);
    EXPECT_TRUE(context.hasEntry("blk[2]"));
    moved.reset();
    EXPECT_FALSE(context.hasEntry("blk[2]"));
    // With the entry gone, blk[2] answers like a block never registered.
    EXPECT_EQ(describeCall("getExposedMember", { "blk[2]", "period" }),
              "error Unable to evaluate getExposedMember(blk[2], period). Referenced element "
              "'blk[2]' does not appear to be enabled.");
    // Only the destroyed owner's location is dropped; blk[0] is untouched.
    EXPECT_TRUE(context.hasEntry("blk[0]"));
}

TEST_F(ExposedDeviceTest, AReplacedOrUnregisteredOwnerNoLongerDropsTheLocation)
{
    // The first owner of blk[2] is replaced, then destroyed: the new entry stays.
    auto first = exposedPersonality(*exposedTemplates().plain, "blk[2]");
    auto second = exposedPersonality(*exposedTemplates().counter, "blk[2]");
    // Both are registered with watch: second replaces first, so first's destruction must leave
    // second's entry in place.
    exposedRegister(context, *first, exposedEvaluated, true);
    exposedRegister(context, *second, exposedEvaluated, true);
    first.reset();
    EXPECT_EQ(describeCall("getExposedMember", { "blk[2]", "period" }), "string 100");

    // Unregistered, then registered without an owner: the old owner's end
    // changes nothing.
    context.unregisterPersonality("blk[2]");
    const auto third = exposedPersonality(*exposedTemplates().counter, "blk[2]");
    // third is registered without an owner.
    exposedRegister(context, *third);
    // second owned the entry before it was unregistered; its end now leaves third's entry alone.
    second.reset();
    EXPECT_TRUE(context.hasEntry("blk[2]"));
    EXPECT_EQ(describeCall("getExposedMember", { "blk[2]", "period" }), "string 100");
}

TEST(ExposedLifetimeTest, APersonalityOutlivingTheContextIsHarmless)
{
    auto personality = exposedPersonality(*exposedTemplates().counter, "blk[0]");
    {
        // An empty block set and no section: only the registration matters here.
        KvExprContextPersonalityExposedMembers context({}, nullptr, "devA");
        exposedRegister(context, *personality, exposedEvaluated, true);
    }
    // The watch ended with the context: destroying the personality now must
    // not reach it (the sanitizers would report a use after free).
    personality.reset();
    // Reaching this point means destroying the personality did not touch the destroyed context.
    SUCCEED();
}

// Without a section nothing is configured.
TEST(ExposedLifetimeTest, NoSectionMeansNoConfiguredPersonalities)
{
    expressions::KvExprTypeMgr types;
    // blk[0] is a block of the device, but with no section and no entry nothing uses it.
    KvExprContextPersonalityExposedMembers context({ "blk[0]" }, nullptr, "devA");
    EXPECT_EQ(exposedDescribe(
                  context.callFunction(types, "isBlockUsed", exposedArgs(types, { "blk[0]" }))),
              "bool false");
    // The signal's location part, blk[0], has no personality to give an alias.
    EXPECT_EQ(exposedDescribe(context.callFunction(types, "getDefineNameFromSignal",
                                                   exposedArgs(types, { "blk[0].out" }))),
              "error No personality found for location 'blk[0]'.");
}

// A design that finds "counter1" on one device.
class ExposedDesign : public config_hw::IKvGlobalDesignContext
{
public:
    // Id of the device the design places counter1 on; the global fixture names its first device
    // devA and its second devB.
    QString deviceId = "devB";
    KvResultOrError<config_hw::KvPersonalityInfo>
    personalityByName(const QString &name) const override
    {
        // Any other name is left to the base class's answer.
        if (name != QLatin1String("counter1"))
            return IKvGlobalDesignContext::personalityByName(name);
        // counter1 sits at blk[0] on deviceId.
        return config_hw::KvPersonalityInfo { KvFitChipLocation("blk[0]"), deviceId, "label", name };
    }
};

// What one device holds at blk[0]: nothing, the counter or the plain personality.
enum class ExposedAt { NOTHING, COUNTER, PLAIN };

struct ExposedGlobalCase
{
    const char *title;
    std::vector<ExposedAt> devices;
    const char *function;
    QStringList args;
    const char *expected;
};

void PrintTo(const ExposedGlobalCase &c, std::ostream *os) { *os << c.title; }

class ExposedGlobalFixture : public ::testing::Test
{
protected:
    void build(const std::vector<ExposedAt> &devices)
    {
        // Device i gets the id "dev" followed by 'A' + i (devA, devB, ...) and its own context
        // over exposedBlocks with no section; unless NOTHING, one counter or plain personality at
        // blk[0] is registered there. The global context gets raw pointers, so deviceContexts owns
        // each context and personalities keeps each personality alive.
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const QString id = QStringLiteral("dev%1").arg(QChar('A' + int(i)));
            auto context = std::make_unique<KvExprContextPersonalityExposedMembers>(exposedBlocks(),
                                                                                    nullptr, id);
            if (devices[i] != ExposedAt::NOTHING) {
                personalities.push_back(exposedPersonality(devices[i] == ExposedAt::COUNTER
                                                               ? *exposedTemplates().counter
                                                               : *exposedTemplates().plain,
                                                           "blk[0]"));
                exposedRegister(*context, *personalities.back());
            }
            // Added before the unique_ptr moves into the vector; the pointer does not change with
            // that move.
            global.addDeviceContext(context.get());
            deviceContexts.push_back(std::move(context));
        }
    }
    std::optional<KvExprItem> call(const QString &name, const QStringList &args)
    {
        return global.callFunction(types, name, exposedArgs(types, args));
    }

    expressions::KvExprTypeMgr types;
    ExposedDesign design;
    std::vector<std::shared_ptr<KvPersonality>> personalities;
    // Declared before deviceContexts, so the device contexts are destroyed first and leave the
    // global list while it still exists.
    KvExprContextPersonalityGloballyExposedMembers global { &design };
    std::vector<std::unique_ptr<KvExprContextPersonalityExposedMembers>> deviceContexts;
};

class ExposedGlobalTest : public ExposedGlobalFixture,
                          public ::testing::WithParamInterface<ExposedGlobalCase>
{
};

TEST_P(ExposedGlobalTest, AnswersAcrossDevices)
{
    const ExposedGlobalCase &c = GetParam();
    build(c.devices);
    EXPECT_EQ(exposedDescribe(call(c.function, c.args)), QString::fromUtf8(c.expected));
}

// getExposedMember wants exactly one device exposing the member: no devices, two exposing devices
// (even with equal values) or differing errors give this; a single exposing device wins over empty
// ones and ones without the member, and one error shared by every device is returned as is.
const char *const kExposedTooMany =
    "error Unable to evaluate 'getExposedMember' call. Too many exposed members found.";
using EA = ExposedAt;

// hasExposedMember is true only when exactly one device answers true. The by-name functions ask
// the design for counter1, then only devB's context: with devB empty its error comes back, with no
// devB the get form reports "Cannot find device" and the has form false; an unknown name is an
// error, and device-only functions get no answer.
INSTANTIATE_TEST_SUITE_P(
    Devices, ExposedGlobalTest,
    ::testing::Values(
        ExposedGlobalCase {
            "no devices", {}, "getExposedMember", { "blk[0]", "period" }, kExposedTooMany },
        ExposedGlobalCase {
            "no devices has", {}, "hasExposedMember", { "blk[0]", "period" }, "bool false" },
        ExposedGlobalCase { "two exposing, equal values",
                            { EA::COUNTER, EA::COUNTER },
                            "getExposedMember",
                            { "blk[0]", "period" },
                            kExposedTooMany },
        ExposedGlobalCase { "two exposing has",
                            { EA::COUNTER, EA::COUNTER },
                            "hasExposedMember",
                            { "blk[0]", "period" },
                            "bool false" },
        ExposedGlobalCase { "one exposing, one empty",
                            { EA::NOTHING, EA::COUNTER },
                            "getExposedMember",
                            { "blk[0]", "period" },
                            "string 100" },
        ExposedGlobalCase { "one exposing has",
                            { EA::COUNTER, EA::NOTHING },
                            "hasExposedMember",
                            { "blk[0]", "period" },
                            "bool true" },
        ExposedGlobalCase { "one exposing, one without the member",
                            { EA::PLAIN, EA::COUNTER },
                            "getExposedMember",
                            { "blk[0]", "period" },
                            "string 100" },
        ExposedGlobalCase { "both empty: one shared error",
                            { EA::NOTHING, EA::NOTHING },
                            "getExposedMember",
                            { "blk[0]", "period" },
                            "error Unable to evaluate getExposedMember(blk[0], period). Referenced "
                            "element 'blk[0]' does not appear to be enabled." },
        ExposedGlobalCase { "two different errors, none exposing",
                            { EA::NOTHING, EA::PLAIN },
                            "getExposedMember",
                            { "blk[0]", "period" },
                            kExposedTooMany },
        // The design finds counter1 on devB.
        ExposedGlobalCase { "by name on its device",
                            { EA::NOTHING, EA::COUNTER },
                            "getExposedMemberFromIdentifierName",
                            { "counter1", "period" },
                            "string 100" },
        ExposedGlobalCase { "by name, has",
                            { EA::NOTHING, EA::COUNTER },
                            "hasExposedMemberFromIdentifierName",
                            { "counter1", "period" },
                            "bool true" },
        ExposedGlobalCase { "by name, its device answers the error",
                            { EA::COUNTER, EA::NOTHING },
                            "getExposedMemberFromIdentifierName",
                            { "counter1", "period" },
                            "error Unable to evaluate getExposedMember(blk[0], period). Referenced "
                            "element 'blk[0]' does not appear to be enabled." },
        ExposedGlobalCase { "by name, its device has no context",
                            { EA::COUNTER },
                            "hasExposedMemberFromIdentifierName",
                            { "counter1", "period" },
                            "bool false" },
        ExposedGlobalCase { "by name, its device has no context (get)",
                            { EA::COUNTER },
                            "getExposedMemberFromIdentifierName",
                            { "counter1", "period" },
                            "error Unable to evaluate getExposedMemberFromIdentifierName(counter1, "
                            "period). Cannot find device." },
        ExposedGlobalCase { "unknown name",
                            { EA::COUNTER, EA::COUNTER },
                            "hasExposedMemberFromIdentifierName",
                            { "timer9", "period" },
                            "error Unable to evaluate hasExposedMemberFromIdentifierName(timer9, "
                            "period). No personality with the name 'timer9' was found." },
        ExposedGlobalCase { "device functions are not answered here",
                            { EA::COUNTER },
                            "isBlockUsed",
                            { "blk[0]" },
                            "none" }));

TEST_F(ExposedGlobalFixture, ArgumentsReachTheDevicesUnconverted)
{
    build({ ExposedAt::COUNTER });
    // The global context resolves no identifiers either.
    EXPECT_FALSE(global.lookupIdentifier(types, "hasExposedMember"));
    // The first device asked throws for the wrong count.
    EXPECT_THROW(call("hasExposedMember", { "blk[0]" }), expressions::KvExprException);
    EXPECT_THROW(call("getExposedMemberFromIdentifierName", { "counter1" }),
                 expressions::KvExprException);
}

TEST_F(ExposedGlobalFixture, ADestroyedDeviceContextLeavesTheList)
{
    build({ ExposedAt::COUNTER, ExposedAt::COUNTER });
    // Two exposing devices: too many.
    EXPECT_EQ(exposedDescribe(call("getExposedMember", { "blk[0]", "period" })), kExposedTooMany);
    // Destroying devA's context removes it from the global list, leaving only devB's, which now
    // answers alone.
    deviceContexts.front().reset();
    ASSERT_EQ(global.deviceContexts().size(), 1u);
    EXPECT_EQ(global.deviceContexts().front(), deviceContexts.back().get());
    EXPECT_EQ(exposedDescribe(call("getExposedMember", { "blk[0]", "period" })), "string 100");
}

TEST(ExposedGlobalLifetimeTest, DeviceContextsMayOutliveTheGlobalOne)
{
    KvExprContextPersonalityExposedMembers device({}, nullptr, "devA");
    {
        KvExprContextPersonalityGloballyExposedMembers global(nullptr);
        // global is destroyed before device here, the reverse of the fixture's order.
        global.addDeviceContext(&device);
    }
    // The device's later end must not reach the global context that is gone.
    SUCCEED();
}

TEST(ExposedGlobalLifetimeTest, WithoutADesignNoNameIsFound)
{
    expressions::KvExprTypeMgr types;
    KvExprContextPersonalityGloballyExposedMembers global(nullptr);
    // With a null design no name resolves, and the has form answers false rather than an error.
    EXPECT_EQ(exposedDescribe(global.callFunction(types, "hasExposedMemberFromIdentifierName",
                                                  exposedArgs(types, { "a", "b" }))),
              "bool false");
}

// The reader's parameter reads the counter's period through an expression,
// first in the device's chain, then in the design-wide one.
TEST_F(ExposedDeviceTest, AnotherPersonalityReadsTheExposedMember)
{
    expressions::KvExprEval evaluator;
    const expressions::KvExprEval::ScopedInstance scoped(evaluator);
    auto reader = exposedPersonality(*exposedTemplates().reader, "blk[2]");
    parameters::KvParam *copy = reader->param("copy");
    ASSERT_NE(copy, nullptr);

    // A chain holding only this device's context.
    expressions::KvExprContextChain own { &context };
    // Evaluates the reader's "copy" parameter, handing each expression text to the given chain;
    // the result is that evaluation's KvError.
    const auto evaluateIn = [&](expressions::IKvExprContext &chain) {
        return copy->evaluate([&](const QString &text, expressions::KvExprKind kind) {
            return expressions::KvExprEval::evaluateAs(chain, text, kind);
        });
    };
    // The counter is registered with the success resolver, so its period "100" becomes copy's
    // value.
    EXPECT_EQ(evaluateIn(own), KvError::success());
    EXPECT_EQ(copy->value(), "100");

    // Once the counter is forgotten, the reader's evaluation fails.
    context.unregisterPersonality("blk[0]");
    const KvError failed = evaluateIn(own);
    EXPECT_EQ(failed.code, -1);
    EXPECT_TRUE(failed.message().contains("Referenced element 'blk[0]' does not appear to be "
                                          "enabled."))
        << failed.message().toStdString();

    // Design-wide: the global context answers first, from this device.
    exposedRegister(context, *counter);
    ExposedDesign design;
    KvExprContextPersonalityGloballyExposedMembers global(&design);
    global.addDeviceContext(&context);
    // The global context comes first in the chain; with only this device added it finds one
    // exposing entry and answers "100".
    expressions::KvExprContextChain designWide { &global, &own };
    EXPECT_EQ(evaluateIn(designWide), KvError::success());
    EXPECT_EQ(copy->value(), "100");
}

} // namespace
