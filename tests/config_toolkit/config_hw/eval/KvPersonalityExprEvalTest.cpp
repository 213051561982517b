// The personality evaluator on a small device built in code: the layout of
// the context chains and their lifetime, the caches each operation drops and
// the signals it sends, evaluateAll's order and filters, the results and
// notices of evaluating one personality, the location index and the
// registration with the exposed-members contexts.
//
// The device "chip": blk[0] (with blk[0].sub[0] and blk[0].sub[0].leaf[0]
// below it), blk[1] (an IP block instance sits there) and blk[2]. Its
// architecture view sorts locations into "blocks" (blk[0], blk[1], priority
// 5), "ghosts" (ghost[N], on no resource, priority 3), "subs" (blk[N].sub[N],
// priority 1) and "extra" (blk[2], priority 5, listed after "blocks").
#include "config_toolkit/config_hw/eval/KvPersonalityExprEval.h"
#include "config_toolkit/config_hw/eval/KvExprContextExternalTool.h"
#include "config_toolkit/config_hw/eval/KvExprContextPersonality.h"
#include "config_toolkit/config_hw/eval/KvExprContextPersonalityExposedMembers.h"
#include "config_toolkit/config_hw/eval/KvExprContextPersonalityGloballyExposedMembers.h"
#include "config_toolkit/devicecontexts/KvExprContextFitter.h"
#include "config_toolkit/devicecontexts/KvExprContextIpBlock.h"
#include "config_toolkit/devicecontexts/KvExprContextMpnCharacteristics.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/expressions/KvExprContextMath.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamString.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include "common/KvTestUtil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using namespace orvo::config_toolkit;
using config_hw::eval::KvExprContextPersonalityGloballyExposedMembers;
using expressions::IKvExprContext;
using expressions::KvExprContextChain;
using fitter::fitlib::KvFitChipLocation;
using personalities::KvPersonality;
using personalities::KvPersonalityExprEval;
using personalities::KvPersonalityTemplateData;
using validation::KvFixupDataKey;

// A text parameter whose value tells which problems it has: "bad1" one,
// "bad2" two; each problem offers value pairs for fix-ups.
class EvaluatorTestCheckedParam : public parameters::KvParamString
{
public:
    using KvParamString::KvParamString;

    // Answers problems from the current value alone: the default "ok", like any other text, gives
    // none, "bad1" gives one and "bad2" two. Each problem carries an error, the id of the
    // parameter it refers to and (value, display text) pairs that the evaluator turns into
    // fix-ups, such as "Set parameter value to 'One'".
    std::vector<parameters::KvParamValueError> valueErrors() const override
    {
        std::vector<parameters::KvParamValueError> problems;
        // Both bad values get the first problem, so "bad2" lists it before the second one. The
        // evaluator keeps that order in its notices and joins the messages in it, as "first
        // problem\nsecond problem".
        if (value() == QLatin1String("bad1") || value() == QLatin1String("bad2"))
            problems.push_back(
                { KvError(-1, "first problem"), id(), { { "1", "One" }, { "2", "Two" } } });
        // This problem names "other" rather than id(). That lets the tests show that the notice's
        // owner path follows the named reference while its fix-up still targets "mode".
        if (value() == QLatin1String("bad2"))
            problems.push_back({ KvError(-1, "second problem"), "other", { { "3", "Three" } } });
        return problems;
    }
};

// Makes every "mode" parameter of a personality built from the counter template an
// EvaluatorTestCheckedParam, so its valueErrors override is what the evaluator sees.
class EvaluatorTestCheckedTemplate : public parameters::KvParamTemplateString
{
public:
    using KvParamTemplateString::KvParamTemplateString;

    std::unique_ptr<parameters::KvParam> createParam() const override
    {
        return std::make_unique<EvaluatorTestCheckedParam>(*this);
    }
};

// Only the default and the editable flag vary between the tests' string parameters. The ones built
// with "false" ("name" and "calc") hold the expressions that the evaluator writes back or fails
// on.
std::unique_ptr<parameters::KvParamTemplate> evaluatorTestString(const QString &id,
                                                                 const QString &name,
                                                                 const QString &defaultValue,
                                                                 const QString &editable = "true")
{
    return std::make_unique<parameters::KvParamTemplateString>(id, name, "g", "d", defaultValue,
                                                               "true", editable, "false");
}

// Builds template data whose id also serves as its name, with path "lib/" plus the id and version
// 1.0. The exposed table is handed on as given, and every other part is left empty.
std::unique_ptr<KvPersonalityTemplateData>
evaluatorTestTemplate(const QString &id, QHash<QString, QString> exposed,
                      std::vector<std::unique_ptr<parameters::KvParamTemplate>> params)
{
    return std::make_unique<KvPersonalityTemplateData>(
        id, id, "lib/" + id, KvVersion(1, 0, -1, -1), QString(), QHash<QString, KvVersion>(),
        personalities::KvPersonalityDependencies(), std::move(exposed), std::move(params),
        std::vector<personalities::KvPersonalityDrc>(), personalities::KvPersonalityFirmware(),
        QFileInfo());
}

// The templates outlive every personality made from them.
struct EvaluatorTestTemplates
{
    // counter has "period" (default "100", its one exposed entry), the checked "mode" (default
    // "ok", so no problem until a test sets a bad value) and "name", whose expression evaluates to
    // "blk_0" at blk[0]. broken has "calc", which refers to a name no context defines so its
    // evaluation fails, and "after", which comes behind it to show that evaluation goes on past
    // the failure.
    EvaluatorTestTemplates()
    {
        std::vector<std::unique_ptr<parameters::KvParamTemplate>> counterParams;
        counterParams.push_back(evaluatorTestString("period", "Period", "100"));
        counterParams.push_back(std::make_unique<EvaluatorTestCheckedTemplate>(
            "mode", "Mode", "g", "d", "ok", "true", "true", "false"));
        counterParams.push_back(evaluatorTestString("name", "Name", "`${INST_NAME}`", "false"));
        counter =
            evaluatorTestTemplate("counter", { { "period", "period" } }, std::move(counterParams));

        std::vector<std::unique_ptr<parameters::KvParamTemplate>> brokenParams;
        brokenParams.push_back(evaluatorTestString("calc", "Calc", "`${noSuchName}`", "false"));
        brokenParams.push_back(evaluatorTestString("after", "After", "fine"));
        broken = evaluatorTestTemplate("broken", {}, std::move(brokenParams));
    }

    std::unique_ptr<KvPersonalityTemplateData> counter;
    std::unique_ptr<KvPersonalityTemplateData> broken;
};

const EvaluatorTestTemplates &evaluatorTestTemplates()
{
    // A function-local static is built once, on first use, and lives until the program ends. The
    // templates that KvPersonality is built from by reference therefore stay valid across all
    // tests.
    static const EvaluatorTestTemplates templates;
    return templates;
}

std::shared_ptr<KvPersonality> evaluatorTestCounter(const QString &location)
{
    // Shared ownership, because the design section's addPersonality takes a shared pointer.
    return std::make_shared<KvPersonality>(*evaluatorTestTemplates().counter,
                                           KvFitChipLocation(location));
}

// Only the name and evalPriority matter here. evaluateAll visits categories of lower priority
// first, as subs (1) coming before blocks (5) shows.
devicedb::KvResourceCategory evaluatorTestCategory(const QString &name, int evalPriority)
{
    devicedb::KvResourceCategory category;
    category.fileName = name;
    category.displayName = name;
    category.evalPriority = evalPriority;
    return category;
}

// The small device: hierarchy, architecture view (seeded into the device's
// cache), IP block table, BlockConfig section and the design's global
// exposed-members context.
class EvaluatorTestDevice : public ::testing::Test
{
protected:
    // section and global are built with a null argument. Each evaluator the tests build gets
    // pointers to these members and to hierarchy, device and ipBlocks.
    EvaluatorTestDevice() : section(nullptr), global(nullptr)
    {
        // addElement takes the parent (null for a top-level element), the name, the index and a
        // display name. The chip root is not added here, and it is the one element hasBlock leaves
        // out.
        auto *blk0 = hierarchy.addElement(nullptr, "blk", 0, "Block 0");
        auto *sub = hierarchy.addElement(blk0, "sub", 0, "Sub 0");
        hierarchy.addElement(sub, "leaf", 0, "Leaf 0");
        hierarchy.addElement(nullptr, "blk", 1, "Block 1");
        hierarchy.addElement(nullptr, "blk", 2, "Block 2");

        auto view = std::make_shared<devicedb::KvZuvVantryArchView>();
        // The regular expressions decide membership: "blocks" takes only blk[0] and blk[1], blk[2]
        // falls to "extra", and "ghosts" matches a location the hierarchy does not contain. The
        // list order breaks the tie between the two priority-5 categories.
        view->categories = {
            { evaluatorTestCategory("blocks", 5), QRegularExpression("^blk\\[[01]\\]$") },
            { evaluatorTestCategory("ghosts", 3), QRegularExpression("^ghost\\[\\d+\\]$") },
            { evaluatorTestCategory("subs", 1),
              QRegularExpression("^blk\\[\\d+\\]\\.sub\\[\\d+\\]$") },
            { evaluatorTestCategory("extra", 5), QRegularExpression("^blk\\[2\\]$") },
        };
        device.name = "MPN-X";
        device.archViewPath = "memory:arch";
        device.cache = &cache;
        // Seeds the device's cache under archViewPath with a loader that ignores its arguments and
        // hands back the view built above. The evaluator's lookup of that path through
        // device.cache then gets this view.
        cache.getOrLoad<devicedb::KvZuvVantryArchView>(
            device.archViewPath, false, [view](const QString &, bool) {
                return KvResultOrError<std::shared_ptr<devicedb::KvZuvVantryArchView>>(view);
            });

        ipBlock.type = "ipb";
        // Only blk[1] has an IP block instance, which is why a personality there gets an
        // eight-context chain that starts with the IP block context.
        ipBlocks.insert("blk[1]", &ipBlock);
    }

    std::unique_ptr<KvPersonalityExprEval> makeEvaluator()
    {
        // Each call creates a new evaluator with device id "dev0" and name "MPN-X". Constructing
        // one adds a device context to global and destroying it takes that context out again, as
        // the last test counts.
        return std::make_unique<KvPersonalityExprEval>(&hierarchy, &device, "dev0", "MPN-X",
                                                       nullptr, &ipBlocks, QFileInfo(), &section,
                                                       &global);
    }

    KvPersonality *place(const std::shared_ptr<KvPersonality> &personality)
    {
        // The section keeps a shared pointer, so the returned raw pointer stays valid while the
        // personality remains in the section. A failed add fails the test but still returns the
        // pointer.
        EXPECT_FALSE(section.addPersonality(personality).isError());
        return personality.get();
    }

    // The value of an expression in the chain, as text ("ERROR" when it fails).
    static QString evaluateIn(IKvExprContext *chain, const QString &text)
    {
        // Any failure collapses to "ERROR", so a test cannot tell an unknown name from a value
        // that is not yet evaluated. A success comes back as the value's text, such as "true",
        // "100" or "blk_0".
        const expressions::KvExprItem item =
            expressions::KvExprEval::evaluateAs(*chain, text, expressions::STRING);
        return item.isError() ? QStringLiteral("ERROR") : item.value().toString();
    }

    static QString hasPeriod(IKvExprContext *chain, const QString &location)
    {
        // Asks through the given chain whether the personality at the location exposes "period";
        // the answer is the text "true" or "false".
        return evaluateIn(
            chain, QStringLiteral("`${hasExposedMember(\"%1\", \"period\")}`").arg(location));
    }

    // Fixture members are built in this order and destroyed in reverse. Evaluators are locals of
    // the test bodies, so they go before any of these, including global, from which they
    // unregister.
    fitter::fitlib::KvResourceHierarchy hierarchy { "chip" };
    devicedb::KvDeviceDataCache cache;
    devicedb::KvDcDevice device;
    zuv_arch::KvHwIpBlockInstance ipBlock;
    KvPersonalityExprEval::IpBlockTable ipBlocks;
    projmgmt::KvDesignFileElementPersonalities section;
    KvExprContextPersonalityGloballyExposedMembers global;
};

template<typename T>
bool evaluatorTestIs(IKvExprContext *context)
{
    // Checks the dynamic type, so a subclass of T would pass too.
    return dynamic_cast<T *>(context) != nullptr;
}

TEST_F(EvaluatorTestDevice, OwnChainHasSevenOrEightContextsInOrder)
{
    KvPersonality *plain = place(evaluatorTestCounter("blk[0]"));
    KvPersonality *withIp = place(evaluatorTestCounter("blk[1]"));
    auto evaluator = makeEvaluator();

    // true asks for the personality's own chain and false for the design-wide one; both come back
    // as KvExprContextChain objects here.
    auto *own = dynamic_cast<KvExprContextChain *>(evaluator->contextChain(plain, true));
    ASSERT_NE(own, nullptr);
    const std::vector<IKvExprContext *> &seven = own->contexts();
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_TRUE(evaluatorTestIs<config_hw::eval::KvExprContextPersonality>(seven[0]));
    EXPECT_TRUE(evaluatorTestIs<config_hw::eval::KvExprContextExternalTool>(seven[1]));
    EXPECT_TRUE(evaluatorTestIs<expressions::KvExprContextMath>(seven[2]));
    EXPECT_TRUE(evaluatorTestIs<expressions::KvExprContextFormatting>(seven[3]));
    EXPECT_TRUE(evaluatorTestIs<config_hw::eval::KvExprContextFitter>(seven[4]));
    EXPECT_TRUE(evaluatorTestIs<config_hw::eval::KvExprContextMpnCharacteristics>(seven[5]));
    EXPECT_TRUE(evaluatorTestIs<config_hw::eval::KvExprContextPersonalityExposedMembers>(seven[6]));

    auto *ownIp = dynamic_cast<KvExprContextChain *>(evaluator->contextChain(withIp, true));
    ASSERT_NE(ownIp, nullptr);
    const std::vector<IKvExprContext *> &eight = ownIp->contexts();
    ASSERT_EQ(eight.size(), 8u);
    // With an IP block, the IP block context comes first, so every other context moves down by one
    // place.
    EXPECT_TRUE(evaluatorTestIs<config_hw::eval::KvExprContextIpBlock>(eight[0]));
    EXPECT_TRUE(evaluatorTestIs<config_hw::eval::KvExprContextPersonality>(eight[1]));
    // Every chain of the device shares the last two; the rest are its own.
    EXPECT_EQ(eight[6], seven[5]);
    EXPECT_EQ(eight[7], seven[6]);
    // Compares the five per-personality contexts at matching positions, eight[i + 1] against
    // seven[i], and requires them to be distinct objects.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(eight[i + 1], seven[i]) << i;

    // The design-wide chain: the global context, then the own chain.
    auto *wide = dynamic_cast<KvExprContextChain *>(evaluator->contextChain(plain, false));
    ASSERT_NE(wide, nullptr);
    // The wide chain holds pointers only: the fixture's global context first, then the very own
    // chain object returned above.
    EXPECT_EQ(wide->contexts(), (std::vector<IKvExprContext *> { &global, own }));
}

TEST_F(EvaluatorTestDevice, DesignWideChainFirstBuildsTheOwnChain)
{
    KvPersonality *counter = place(evaluatorTestCounter("blk[0]"));
    auto evaluator = makeEvaluator();
    // No chain has been built yet, so no personality is listed by location; the listing fills as
    // chains are made.
    EXPECT_TRUE(evaluator->personalitiesByLocation().isEmpty());

    auto *wide = dynamic_cast<KvExprContextChain *>(evaluator->contextChain(counter, false));
    ASSERT_NE(wide, nullptr);
    // Building the wide chain first creates and keeps the own chain, so the later request for the
    // own chain returns that same object, and blk[0] gets its listing entry.
    EXPECT_EQ(wide->contexts().at(1), evaluator->contextChain(counter, true));
    EXPECT_EQ(evaluator->personalitiesByLocation(),
              (KvPersonalityExprEval::PersonalityTable { { "blk[0]", counter } }));
    // The global context finds the member through this device's context.
    EXPECT_EQ(evaluateIn(wide, "`${getExposedMember(\"blk[0]\", \"period\")}`"), "ERROR")
        << "not evaluated yet";
    // evaluateAll stores the evaluated values, after which the exposed member resolves to the
    // default "100".
    evaluator->evaluateAll();
    EXPECT_EQ(evaluateIn(wide, "`${getExposedMember(\"blk[0]\", \"period\")}`"), "100");
}

TEST_F(EvaluatorTestDevice, OneChainUntilForgottenThenNewAndRegisteredAgain)
{
    KvPersonality *counter = place(evaluatorTestCounter("blk[0]"));
    KvPersonality *other = place(evaluatorTestCounter("blk[2]"));
    auto evaluator = makeEvaluator();
    // Built before counter's chains, so the checks below watch other's chain see blk[0] appear,
    // vanish and reappear along with counter's registration.
    IKvExprContext *otherChain = evaluator->contextChain(other, true);

    IKvExprContext *own = evaluator->contextChain(counter, true);
    IKvExprContext *wide = evaluator->contextChain(counter, false);
    // Chains are kept per personality and per flag: asking again returns the same objects.
    EXPECT_EQ(evaluator->contextChain(counter, true), own);
    EXPECT_EQ(evaluator->contextChain(counter, false), wide);
    EXPECT_EQ(hasPeriod(otherChain, "blk[0]"), "true");

    // Neither marking dirty nor dropping results rebuilds the chains.
    evaluator->markDirty();
    evaluator->clearEvaluationCaches();
    EXPECT_EQ(evaluator->contextChain(counter, true), own);
    EXPECT_EQ(evaluator->contextChain(counter, false), wide);

    // Forgetting drops counter's chains and its registration but leaves blk[2] listed.
    evaluator->forgetPersonality(counter);
    EXPECT_FALSE(evaluator->personalitiesByLocation().contains("blk[0]"));
    EXPECT_TRUE(evaluator->personalitiesByLocation().contains("blk[2]"));
    EXPECT_EQ(hasPeriod(otherChain, "blk[0]"), "false");

    // Rebuilt: new contexts (the old personality context is gone), the
    // personality registered and listed again.
    auto *rebuilt = dynamic_cast<KvExprContextChain *>(evaluator->contextChain(counter, true));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(evaluator->personalitiesByLocation().value("blk[0]"), counter);
    EXPECT_EQ(hasPeriod(otherChain, "blk[0]"), "true");
    // The new chain evaluates INST_NAME from the location, so blk[0] gives "blk_0".
    EXPECT_EQ(evaluateIn(rebuilt, "`${INST_NAME}`"), "blk_0");

    // Forgetting one the evaluator never saw changes nothing.
    auto stranger = evaluatorTestCounter("blk[1]");
    // stranger sits at blk[1] but was never placed in the section or given a chain, so forgetting
    // it leaves both listed personalities in place.
    evaluator->forgetPersonality(stranger.get());
    EXPECT_EQ(evaluator->personalitiesByLocation().size(), 2);
}

// Each operation against the caches and signals.
struct EvaluatorCacheCase
{
    // Also the test name suffix, through the name generator of INSTANTIATE_TEST_SUITE_P.
    const char *name;
    std::function<void(KvPersonalityExprEval &, const KvPersonality *)> operation;
    // Whether other's stored result survives the operation (state 1) or is dropped (state 0).
    bool otherResultsKept;
    // Whether the location index is emptied and rebuilt, which makes the late personality at
    // blk[1] visible.
    bool indexEmptied;
    // Whether target's chains go, which takes blk[0] out of personalitiesByLocation.
    bool chainsDropped;
    // The expected signals in emission order, as recorded by the connected lambdas.
    QStringList signalOrder;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const EvaluatorCacheCase &c, std::ostream *os) { *os << c.name; }

class EvaluatorCacheTable : public EvaluatorTestDevice,
                            public ::testing::WithParamInterface<EvaluatorCacheCase>
{
};

TEST_P(EvaluatorCacheTable, DropsItsCachesAndSignals)
{
    const EvaluatorCacheCase &c = GetParam();
    KvPersonality *target = place(evaluatorTestCounter("blk[0]"));
    KvPersonality *other = place(evaluatorTestCounter("blk[2]"));
    auto evaluator = makeEvaluator();
    // Before the operation, every cache that an operation may drop is filled. evaluateAll stores
    // results for both personalities (all values are fine, so there are no notices), personalityAt
    // fills the location index, and contextChain builds the chains.
    EXPECT_TRUE(evaluator->evaluateAll().empty());
    ASSERT_EQ(evaluator->personalityAt("blk[0]"), target);
    evaluator->contextChain(target, false);

    // Changes that only show once the caches in question are dropped: the
    // target's value gets a problem (no markDirty), and a personality
    // appears at blk[1] behind the filled location index.
    ASSERT_FALSE(target->setParamValue("mode", "bad1").isError());
    auto late = evaluatorTestCounter("blk[1]");
    // Placed after the index was built, so personalityAt("blk[1]") finds it only if the operation
    // empties the index.
    place(late);

    QStringList order;
    QObject::connect(evaluator.get(), &KvPersonalityExprEval::markedDirty,
                     [&order]() { order << "markedDirty"; });
    QObject::connect(evaluator.get(), &KvPersonalityExprEval::personalityChanged,
                     [&order](const KvPersonality *) { order << "personalityChanged"; });
    // The spy keeps the emitted argument, so the test can check that personalityChanged names the
    // target.
    QSignalSpy changed(evaluator.get(), &KvPersonalityExprEval::personalityChanged);

    c.operation(*evaluator, target);

    EXPECT_EQ(order, c.signalOrder);
    if (c.signalOrder.contains("personalityChanged")) {
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).value<const KvPersonality *>(), target);
    }
    const parameters::KvParam *targetPeriod = target->param("period");
    const parameters::KvParam *otherPeriod = other->param("period");
    // Target's stored result is gone after every operation; lookupParameterResult reports state 0
    // when nothing is stored.
    EXPECT_EQ(evaluator->lookupParameterResult(target, targetPeriod).state, 0);
    EXPECT_EQ(evaluator->lookupParameterResult(other, otherPeriod).state,
              c.otherResultsKept ? 1 : 0);
    EXPECT_EQ(evaluator->personalityAt("blk[1]") == late.get(), c.indexEmptied);
    EXPECT_EQ(!evaluator->personalitiesByLocation().contains("blk[0]"), c.chainsDropped);
    EXPECT_TRUE(evaluator->personalitiesByLocation().contains("blk[2]"));
    // The target's notices were dropped in every case: it is evaluated anew.
    ASSERT_EQ(evaluator->evaluatePersonality(target).size(), 1u);
}

// Traced per case: clearEvaluationCaches drops every result and nothing else, without a signal.
// markDirty also empties the index and emits markedDirty. forgetPersonality drops only target's
// results and chains. personalityModified with false acts like markDirty, and with true it also
// drops target's chains and emits personalityChanged before markedDirty.
INSTANTIATE_TEST_SUITE_P(
    Operations, EvaluatorCacheTable,
    ::testing::Values(EvaluatorCacheCase { "clearEvaluationCaches",
                                           [](KvPersonalityExprEval &e, const KvPersonality *) {
                                               e.clearEvaluationCaches();
                                           },
                                           false,
                                           false,
                                           false,
                                           {} },
                      EvaluatorCacheCase {
                          "markDirty",
                          [](KvPersonalityExprEval &e, const KvPersonality *) { e.markDirty(); },
                          false,
                          true,
                          false,
                          { "markedDirty" } },
                      EvaluatorCacheCase { "forgetPersonality",
                                           [](KvPersonalityExprEval &e, const KvPersonality *p) {
                                               e.forgetPersonality(p);
                                           },
                                           true,
                                           false,
                                           true,
                                           {} },
                      EvaluatorCacheCase { "modifiedKept",
                                           [](KvPersonalityExprEval &e, const KvPersonality *p) {
                                               e.personalityModified(p, false);
                                           },
                                           false,
                                           true,
                                           false,
                                           { "markedDirty" } },
                      EvaluatorCacheCase { "modifiedForgotten",
                                           [](KvPersonalityExprEval &e, const KvPersonality *p) {
                                               e.personalityModified(p, true);
                                           },
                                           false,
                                           true,
                                           true,
                                           { "personalityChanged", "markedDirty" } }),
    [](const ::testing::TestParamInfo<EvaluatorCacheCase> &info) { return info.param.name; });

// Every personality gets "bad1", so each evaluated one adds exactly one notice, and the notice
// order shows the evaluation order.
TEST_F(EvaluatorTestDevice, EvaluateAllFollowsCategoryPriorityAndSkipsWhatIsNoResource)
{
    // Placed in reverse of the expected order, so the notice order cannot come from placement
    // order.
    const char *const locations[] = { "blk[2]", "blk[1]", "blk[0]", "blk[0].sub[0]", "ghost[0]" };
    std::vector<KvPersonality *> placed;
    for (const char *location : locations) {
        placed.push_back(place(evaluatorTestCounter(location)));
        ASSERT_FALSE(placed.back()->setParamValue("mode", "bad1").isError());
    }
    auto evaluator = makeEvaluator();

    const std::vector<KvDesignNotice> all = evaluator->evaluateAll();
    QStringList owners;
    for (const KvDesignNotice &notice : all)
        owners << notice.ownerPath.at(2);
    // subs (1), then blocks and extra (5, in the view's order); ghost[0] is
    // in a category but on no resource of the device.
    EXPECT_EQ(owners, QStringList({ "blk[0].sub[0]", "blk[0]", "blk[1]", "blk[2]" }));
    KvPersonality *ghost = placed.back();
    // ghost[0]'s parameters were never evaluated, and no chain was built for it.
    EXPECT_EQ(evaluator->lookupParameterResult(ghost, ghost->param("period")).state, 0);
    EXPECT_FALSE(evaluator->personalitiesByLocation().contains("ghost[0]"));

    // Kept until the caches go: a later problem is not seen, and notices()
    // answers the same list.
    ASSERT_FALSE(placed[0]->setParamValue("mode", "bad2").isError());
    // placed[0] is blk[2]. Its new second problem stays unseen, because notices() answers from the
    // stored list instead of evaluating again.
    const std::vector<KvDesignNotice> again = evaluator->notices();
    ASSERT_EQ(again.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(again[i].ownerPath, all[i].ownerPath);
        EXPECT_EQ(again[i].message, all[i].message);
    }
    evaluator->markDirty();
    // Once markDirty drops the stored results, blk[2] is evaluated anew and contributes its second
    // problem, so there is one more notice.
    EXPECT_EQ(evaluator->evaluateAll().size(), all.size() + 1);
}

TEST_F(EvaluatorTestDevice, EvaluatingOnePersonalityStoresResultsAndNotices)
{
    KvPersonality *counter = place(evaluatorTestCounter("blk[0]"));
    auto broken = std::make_shared<KvPersonality>(*evaluatorTestTemplates().broken,
                                                  KvFitChipLocation("blk[1]"));
    place(broken);
    ASSERT_FALSE(counter->setParamValue("mode", "bad2").isError());
    auto evaluator = makeEvaluator();

    // Takes a reference to the stored notice list. It stays valid for the checks below because
    // nothing drops the caches in between.
    const std::vector<KvDesignNotice> &notices = evaluator->evaluatePersonality(counter);
    ASSERT_EQ(notices.size(), 2u);
    const QString key = evaluatorTestTemplates().counter->key();

    const KvDesignNotice &first = notices[0];
    // The owner path is "hw", the device id, the location, the template key and the parameter id.
    EXPECT_EQ(first.ownerPath, (std::vector<QString> { "hw", "dev0", "blk[0]", key, "mode" }));
    // The display path joins the device name, the location and the parameter's display name in
    // brackets.
    EXPECT_EQ(first.ownerPathDisplay, "MPN-X: blk[0] [Mode]");
    EXPECT_EQ(first.severity, 0);
    EXPECT_EQ(first.message, "first problem");
    EXPECT_TRUE(first.isRootCause);
    ASSERT_EQ(first.fixups.size(), 2u);
    // There is one fix-up per value pair of the problem, in pair order. Its description quotes the
    // display text and its data carries the value.
    EXPECT_EQ(first.fixups[0].action, validation::KvFixupAction::PARAMETER_VALUE);
    EXPECT_EQ(first.fixups[0].description, "Set parameter value to 'One'");
    const std::unordered_map<int, QString> oneData {
        { KvFixupDataKey::DEVICE_ID, "dev0" },
        { KvFixupDataKey::LOCATION, "blk[0]" },
        { KvFixupDataKey::LOCATION_DISPLAY_NAME, "blk[0]" },
        { KvFixupDataKey::PARAM_ID, "mode" },
        { KvFixupDataKey::PARAM_VALUE, "1" },
        { KvFixupDataKey::PARAM_DISPLAY_NAME, "Mode" },
    };
    EXPECT_EQ(first.fixups[0].data, oneData);
    EXPECT_EQ(first.fixups[1].description, "Set parameter value to 'Two'");
    EXPECT_EQ(first.fixups[1].data.at(KvFixupDataKey::PARAM_VALUE), "2");

    // The second problem names another reference; its fix-up still sets
    // the parameter that has the problem.
    const KvDesignNotice &second = notices[1];
    EXPECT_EQ(second.ownerPath, (std::vector<QString> { "hw", "dev0", "blk[0]", key, "other" }));
    EXPECT_EQ(second.message, "second problem");
    ASSERT_EQ(second.fixups.size(), 1u);
    EXPECT_EQ(second.fixups[0].description, "Set parameter value to 'Three'");
    EXPECT_EQ(second.fixups[0].data.at(KvFixupDataKey::PARAM_ID), "mode");

    // The parameter with problems has state 2. Its error keeps the problems' code, -1, and joins
    // their messages with a newline.
    const auto mode = evaluator->lookupParameterResult(counter, counter->param("mode"));
    EXPECT_EQ(mode.state, 2);
    EXPECT_EQ(mode.error.code, -1);
    EXPECT_EQ(mode.error.message(), "first problem\nsecond problem");
    const auto period = evaluator->lookupParameterResult(counter, counter->param("period"));
    // A parameter without problems is stored with state 1 and a success error.
    EXPECT_EQ(period.state, 1);
    EXPECT_EQ(period.error.message(), KvError::success().message());
    // Evaluated in the personality's own chain: its instance name.
    EXPECT_EQ(counter->param("name")->value(), "blk_0");
    // A second call returns the same stored vector rather than a newly evaluated one.
    EXPECT_EQ(&evaluator->evaluatePersonality(counter), &notices) << "kept, not evaluated again";

    // A failed evaluation: one notice without fix-ups carrying the error,
    // and the parameters after it are still evaluated.
    const std::vector<KvDesignNotice> &failed = evaluator->evaluatePersonality(broken.get());
    // broken sits at blk[1], so its own chain includes the IP block context, and still nothing
    // there defines noSuchName.
    ASSERT_EQ(failed.size(), 1u);
    const auto calc = evaluator->lookupParameterResult(broken.get(), broken->param("calc"));
    EXPECT_EQ(calc.state, 2);
    // The failing evaluation's error has a nonzero code and a message that names the unknown
    // identifier; the notice reuses that message.
    EXPECT_NE(calc.error.code, 0);
    EXPECT_TRUE(calc.error.message().contains("noSuchName")) << calc.error.message().toStdString();
    EXPECT_EQ(failed[0].message, calc.error.message());
    EXPECT_TRUE(failed[0].fixups.empty());
    EXPECT_EQ(failed[0].ownerPath.back(), "calc");
    // "after" is evaluated and stored even though "calc" before it failed.
    EXPECT_EQ(evaluator->lookupParameterResult(broken.get(), broken->param("after")).state, 1);
}

TEST_F(EvaluatorTestDevice, PersonalityAtBuildsItsIndexOnDemand)
{
    // Made before anything is placed in the section.
    auto evaluator = makeEvaluator();
    // Nothing configured: null for every text, and the index is looked for
    // again on the next call.
    EXPECT_EQ(evaluator->personalityAt("blk[0]"), nullptr);
    // The empty text is accepted and also answers null.
    EXPECT_EQ(evaluator->personalityAt(""), nullptr);
    EXPECT_TRUE(evaluator->evaluateAll().empty());

    // Two personalities at one location: the first of the section wins.
    KvPersonality *first = place(std::make_shared<KvPersonality>(*evaluatorTestTemplates().broken,
                                                                 KvFitChipLocation("blk[0]")));
    place(evaluatorTestCounter("blk[0]"));
    // Checks that the broken personality's id sorts before "blk[0]:" followed by the counter's
    // key, so the personality taken as first is the broken one.
    ASSERT_LT(first->id(), QString("blk[0]:") + evaluatorTestTemplates().counter->key());
    // The earlier calls found nothing to keep, so the index is built now; the duplicate at blk[0]
    // does not replace the first.
    EXPECT_EQ(evaluator->personalityAt("blk[0]"), first);
    EXPECT_EQ(evaluator->personalityAt("blk[1]"), nullptr);
    // designPersonalities hands back the section pointer given to the constructor.
    EXPECT_EQ(evaluator->designPersonalities(), &section);
}

// forgetPersonality takes the personality out of the location index too, so
// that it is never handed out after it was deleted.
TEST_F(EvaluatorTestDevice, ForgottenPersonalityLeavesTheLocationIndex)
{
    auto removed = evaluatorTestCounter("blk[0]");
    place(removed);
    KvPersonality *kept = place(evaluatorTestCounter("blk[2]"));
    auto evaluator = makeEvaluator();
    ASSERT_EQ(evaluator->personalityAt("blk[0]"), removed.get());
    // The wide chain registers the personality as well, so forgetting has chains and a
    // registration to drop besides the index entry.
    evaluator->contextChain(removed.get(), false);

    evaluator->forgetPersonality(removed.get());
    // The section gives back the same shared pointer, and resetting it then destroys the
    // personality.
    ASSERT_EQ(section.removePersonality(removed->id()), removed);
    removed.reset();

    // The entry for the deleted personality is gone, while blk[2]'s entry stays.
    EXPECT_EQ(evaluator->personalityAt("blk[0]"), nullptr);
    EXPECT_EQ(evaluator->personalityAt("blk[2]"), kept);
}

TEST_F(EvaluatorTestDevice, ExposedMembersCoverEveryResourceButTheRoot)
{
    KvPersonality *counter = place(evaluatorTestCounter("blk[0]"));
    auto evaluator = makeEvaluator();
    // blk[1] and blk[2] hold no personality in this test, yet hasBlock still counts them: the
    // answer follows the hierarchy.
    IKvExprContext *chain = evaluator->contextChain(counter, true);
    const auto hasBlock = [chain](const QString &location) {
        return evaluateIn(chain, QStringLiteral("`${hasBlock(\"%1\")}`").arg(location));
    };
    for (const char *location :
         { "blk[0]", "blk[0].sub[0]", "blk[0].sub[0].leaf[0]", "blk[1]", "blk[2]" })
        EXPECT_EQ(hasBlock(location), "true") << location;
    // The root's location text is "chip[0]", taken from the hierarchy's name; it is the one
    // element that answers false.
    ASSERT_EQ(hierarchy.root().location.text(), "chip[0]");
    EXPECT_EQ(hasBlock("chip[0]"), "false");
    EXPECT_EQ(hasBlock("blk[3]"), "false");

    // A device without elements has no blocks.
    fitter::fitlib::KvResourceHierarchy empty("chip");
    // ipBlocks and global may be null: this evaluator has no IP block table and no design-wide
    // context to register with.
    KvPersonalityExprEval bare(&empty, &device, "dev1", "MPN-Y", nullptr, nullptr, QFileInfo(),
                               &section, nullptr);
    // The counter still gets a chain here, but blk[0] is not an element of the empty hierarchy.
    EXPECT_EQ(evaluateIn(bare.contextChain(counter, true), "`${hasBlock(\"blk[0]\")}`"), "false");
}

TEST_F(EvaluatorTestDevice, RegistrationsEndWithTheirOwners)
{
    auto counter = evaluatorTestCounter("blk[0]");
    place(counter);
    KvPersonality *other = place(evaluatorTestCounter("blk[2]"));
    auto first = makeEvaluator();
    auto second = makeEvaluator();
    // Each evaluator added its own device context at construction, in creation order.
    ASSERT_EQ(global.deviceContexts().size(), 2u);

    IKvExprContext *otherChain = first->contextChain(other, true);
    first->contextChain(counter.get(), true);
    // Building counter's chain in the first evaluator registers its exposed members, which other's
    // chain in that same evaluator then sees.
    ASSERT_EQ(hasPeriod(otherChain, "blk[0]"), "true");
    // The personality goes without being forgotten: its exposed members go
    // with it.
    section.removePersonality(counter->id());
    // Removing and resetting destroys the personality without forgetPersonality; its registration
    // ends with its destruction.
    counter.reset();
    EXPECT_EQ(hasPeriod(otherChain, "blk[0]"), "false");

    // A destroyed evaluator leaves the design's list; the other stays.
    const auto *secondContext = global.deviceContexts().at(1);
    first.reset();
    ASSERT_EQ(global.deviceContexts().size(), 1u);
    // The survivor is the second evaluator's context, now first in the list.
    EXPECT_EQ(global.deviceContexts().front(), secondContext);
    second.reset();
    EXPECT_TRUE(global.deviceContexts().empty());
}

} // namespace
