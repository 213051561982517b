// The personality code generator over a fake evaluator whose contexts the
// tests fill: firmware entries (the enable define first, then the
// template's), tool commands in each personality's design-wide context, and
// the preview cache with every event that empties it, a cached failure and
// the evaluation brought up to date on every preview.
#include "KvCodeGenFixtures.h"

#include "config_toolkit/config_hw/codegen/KvCodeGenerator.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orvo::config_toolkit;
using config_hw::KvToolCommand;
using fitter::fitlib::KvFitChipLocation;
using kvcodegentest::codeGenDefine;
using kvcodegentest::codeGenTemplate;
using kvcodegentest::codeGenTool;
using kvcodegentest::KvCodeGenTestContext;
using personalities::IKvPersonalityEvaluator;
using personalities::KvCodeGenerator;
using personalities::KvPersonality;
using personalities::KvPersonalityFirmware;
using personalities::KvPersonalityFirmwareEntry;
using personalities::KvPersonalityFwDefine;

// Hands out one test context per personality and records what the
// generator asks of it. personalityModified emits as the real evaluator
// does: personalityChanged (when forgetting) before markedDirty.
class CodeGeneratorFakeEvaluator : public IKvPersonalityEvaluator
{
public:
    CodeGeneratorFakeEvaluator() : section(nullptr) { }

    std::vector<KvDesignNotice> notices() override { return {}; }
    // The fixtures set aliases on this section, and the collected firmware entries are expected to
    // carry exactly those aliases.
    projmgmt::KvDesignFileElementPersonalities *designPersonalities() override { return &section; }
    // Counts calls so the preview tests can check that every previewCode call brings the
    // evaluation up to date, cache hit or not.
    std::vector<KvDesignNotice> evaluateAll() override
    {
        ++evaluateAllCalls;
        // A notice comes back on every call, yet the previews are still expected to succeed.
        return { KvDesignNotice({ "hw" }, "hw", 0, "ignored") };
    }
    KvPersonality *personalityAt(const QString &) override { return nullptr; }
    const PersonalityTable &personalitiesByLocation() override { return table; }
    // Records the personality and the ownOnly flag of each request and hands back the same
    // per-personality context for either flag, so tests can tell which chain was asked only from
    // the recorded flag.
    expressions::IKvExprContext *contextChain(const KvPersonality *personality,
                                              bool ownOnly) override
    {
        chainRequests.push_back({ personality, ownOnly });
        return &context(personality);
    }
    // The cache tests expect this signal to drop every cached preview.
    void markDirty() override { emit markedDirty(); }
    // The order matters: the signals test expects the personality reset from personalityChanged
    // and then the full reset from markedDirty, one each.
    void personalityModified(const KvPersonality *personality, bool forget) override
    {
        if (forget)
            emit personalityChanged(personality);
        markDirty();
    }
    void clearEvaluationCaches() override { }
    void forgetPersonality(const KvPersonality *) override { }

    // Creates a personality's context on first use. The unique_ptr keeps its address fixed, so the
    // pointer a firmware entry holds can be compared with this reference later.
    KvCodeGenTestContext &context(const KvPersonality *personality)
    {
        auto &slot = contexts[personality];
        if (!slot)
            slot = std::make_unique<KvCodeGenTestContext>();
        return *slot;
    }

    projmgmt::KvDesignFileElementPersonalities section;
    PersonalityTable table;
    std::map<const KvPersonality *, std::unique_ptr<KvCodeGenTestContext>> contexts;
    // One pair per contextChain call: the personality and whether only its own chain was asked
    // for.
    std::vector<std::pair<const KvPersonality *, bool>> chainRequests;
    int evaluateAllCalls = 0;
};

// Two templates (one with defines and tools, one with no firmware at all)
// and three personalities: timer[0] with two aliases, timer[1] without,
// plain[0] of the empty template.
struct CodeGeneratorFixture
{
    // Builds a template whose items name identifiers that only timer[0] and timer[1] answer.
    // plain[0] gets a context with no values, which it never needs because its template has no
    // firmware.
    CodeGeneratorFixture()
    {
        KvPersonalityFirmware firmware;
        firmware.includes = { { { QString(), "false", "timer.h" }, "true" } };
        firmware.defines = { codeGenDefine("`${name}`_PERIOD", "100"),
                             codeGenDefine("`${name}`_MODE", "2", "`${on}`") };
        firmware.instructions = { { { QString(), "false", "start();" }, "true" } };
        // The middle tool's include is "false", so the expected commands skip it. For timer[0] the
        // other two become "/kit/gen --name t0" and "/kit/post".
        firmware.tools = { codeGenTool("`${dir}`/gen", { "--name", "`${name}`" }),
                           codeGenTool("never", {}, "false"), codeGenTool("`${dir}`/post", {}) };
        timerTemplate = codeGenTemplate("timer", std::move(firmware));
        plainTemplate = codeGenTemplate("plain", KvPersonalityFirmware());

        timer0 = std::make_unique<KvPersonality>(*timerTemplate, KvFitChipLocation("timer[0]"));
        timer1 = std::make_unique<KvPersonality>(*timerTemplate, KvFitChipLocation("timer[1]"));
        plain0 = std::make_unique<KvPersonality>(*plainTemplate, KvFitChipLocation("plain[0]"));
        // Only timer[0] gets aliases; the other two are expected to carry an empty alias list.
        evaluator.section.setAliases(timer0->location(), { "led", "blink" });
        evaluator.context(timer0.get()).values = { { "name", "t0" }, { "dir", "/kit" } };
        evaluator.context(timer1.get()).values = { { "name", "t1" }, { "dir", "/other" } };
    }

    std::unique_ptr<personalities::KvPersonalityTemplateData> timerTemplate;
    std::unique_ptr<personalities::KvPersonalityTemplateData> plainTemplate;
    std::unique_ptr<KvPersonality> timer0;
    std::unique_ptr<KvPersonality> timer1;
    std::unique_ptr<KvPersonality> plain0;
    CodeGeneratorFakeEvaluator evaluator;
};

// Compares every field of a define, its include condition included, so a define whose condition
// was evaluated or rewritten would fail here.
void codeGeneratorExpectDefine(
    const personalities::KvConditionalFirmware<KvPersonalityFwDefine> &actual,
    const personalities::KvConditionalFirmware<KvPersonalityFwDefine> &expected)
{
    EXPECT_EQ(expected.item.guard, actual.item.guard);
    EXPECT_EQ(expected.item.replicateForAliases, actual.item.replicateForAliases);
    EXPECT_EQ(expected.item.name, actual.item.name);
    EXPECT_EQ(expected.item.value, actual.item.value);
    EXPECT_EQ(expected.item.public_, actual.item.public_);
    EXPECT_EQ(expected.item.preventOverride, actual.item.preventOverride);
    EXPECT_EQ(expected.include, actual.include);
}

TEST(CodeGeneratorCollectFirmware, EmptyListLeavesTheOutputAsItWas)
{
    CodeGeneratorFixture f;
    KvCodeGenerator generator(&f.evaluator);
    // A pre-existing entry shows that collectFirmware appends to the output and does not clear it.
    std::vector<KvPersonalityFirmwareEntry> output(1);
    output[0].aliases = QStringList { "earlier" };

    generator.collectFirmware(output, {});

    ASSERT_EQ(1u, output.size());
    EXPECT_EQ(QStringList { "earlier" }, output[0].aliases);
    EXPECT_TRUE(output[0].firmware.defines.empty());
    // No personality means no context is asked for.
    EXPECT_TRUE(f.evaluator.chainRequests.empty());
}

TEST(CodeGeneratorCollectFirmware, AppendsOneEntryPerPersonalityWithTheEnableDefineFirst)
{
    CodeGeneratorFixture f;
    KvCodeGenerator generator(&f.evaluator);
    std::vector<KvPersonalityFirmwareEntry> output(1);

    // The order of the input list is kept in the output, which starts after the entry already
    // there.
    generator.collectFirmware(output, { f.timer0.get(), f.plain0.get(), f.timer1.get() });

    ASSERT_EQ(4u, output.size());
    // The pre-existing entry keeps its default null context.
    EXPECT_EQ(nullptr, output[0].context);
    // The enable define every entry is expected to begin with: no guard, replicated for aliases,
    // value 1U, public, overridable, always included.
    const personalities::KvConditionalFirmware<KvPersonalityFwDefine> enable = {
        { QString(), "true", "`${INST_NAME}`_ENABLED", "1U", "true", "false" }, "true"
    };
    const KvPersonality *expectedOrder[] = { f.timer0.get(), f.plain0.get(), f.timer1.get() };
    const QStringList expectedAliases[] = { { "led", "blink" }, {}, {} };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const KvPersonalityFirmwareEntry &entry = output[std::size_t(i) + 1];
        const KvPersonality *personality = expectedOrder[i];
        // The entry points at the very context the evaluator handed out for that personality.
        EXPECT_EQ(&f.evaluator.context(personality), entry.context);
        EXPECT_EQ(expectedAliases[i], entry.aliases);
        const KvPersonalityFirmware &source = personality->personalityTemplate()->firmware();
        // The enable define, then the template's own in template order; also
        // for a template without defines.
        ASSERT_EQ(source.defines.size() + 1, entry.firmware.defines.size());
        codeGeneratorExpectDefine(entry.firmware.defines[0], enable);
        for (std::size_t d = 0; d < source.defines.size(); ++d)
            codeGeneratorExpectDefine(entry.firmware.defines[d + 1], source.defines[d]);
        // The other kinds are the template's.
        EXPECT_EQ(source.includes.size(), entry.firmware.includes.size());
        EXPECT_EQ(source.instructions.size(), entry.firmware.instructions.size());
        ASSERT_EQ(source.tools.size(), entry.firmware.tools.size());
        for (std::size_t t = 0; t < source.tools.size(); ++t)
            EXPECT_EQ(source.tools[t].item.value, entry.firmware.tools[t].item.value);
    }
    // The design-wide chains, never a personality's own.
    for (const auto &request : f.evaluator.chainRequests)
        EXPECT_FALSE(request.second);
    // The template keeps its firmware.
    EXPECT_EQ(2u, f.timerTemplate->firmware().defines.size());
    EXPECT_TRUE(f.plainTemplate->firmware().defines.empty());
}

TEST(CodeGeneratorToolCommands, SubstitutedPerPersonalityInOrderAfterTheCallersCommands)
{
    CodeGeneratorFixture f;
    KvCodeGenerator generator(&f.evaluator);
    std::vector<KvToolCommand> commands = { { "other-device", {} } };

    // plain[0] has no tools and adds nothing. The commands already in the vector stay first, and
    // the others follow in personality order, timer[1] before timer[0].
    const KvError result =
        generator.toolCommands(commands, { f.timer1.get(), f.plain0.get(), f.timer0.get() });

    EXPECT_EQ(KvError::success(), result);
    const std::vector<KvToolCommand> expected = {
        { "other-device", {} }, { "/other/gen", { "--name", "t1" } },
        { "/other/post", {} },  { "/kit/gen", { "--name", "t0" } },
        { "/kit/post", {} },
    };
    EXPECT_EQ(expected, commands);
    // Chains were requested, and each was the design-wide one.
    ASSERT_FALSE(f.evaluator.chainRequests.empty());
    for (const auto &request : f.evaluator.chainRequests)
        EXPECT_FALSE(request.second);
}

TEST(CodeGeneratorToolCommands, FirstFailureStopsAndEarlierCommandsStay)
{
    CodeGeneratorFixture f;
    KvCodeGenerator generator(&f.evaluator);
    // timer[1] cannot name its tool directory.
    f.evaluator.context(f.timer1.get()).values.remove("dir");
    // Errors are checked before values in lookupIdentifier, so `${dir}` now evaluates to an ERROR
    // carrying this message.
    f.evaluator.context(f.timer1.get()).errors = { { "dir", "no tool directory" } };
    std::vector<KvToolCommand> commands;

    // timer[0] appears again after the failing timer[1], and its commands are expected only once,
    // so nothing after the first failure is evaluated.
    const KvError result =
        generator.toolCommands(commands, { f.timer0.get(), f.timer1.get(), f.timer0.get() });

    EXPECT_NE(0, result.code);
    // The message of the failing identifier's ERROR item becomes the returned error's message.
    EXPECT_EQ(QStringLiteral("no tool directory"), result.message());
    const std::vector<KvToolCommand> expected = { { "/kit/gen", { "--name", "t0" } },
                                                  { "/kit/post", {} } };
    EXPECT_EQ(expected, commands);
}

// A preview whose include condition reads "probe" in the personality's
// context: it fails while "probe" fails and counts a look-up when built.
struct CodeGeneratorPreviewFixture
{
    // Both personalities answer "probe" with "true", so X is included and each preview is expected
    // to match the fixed text below.
    CodeGeneratorPreviewFixture()
    {
        KvPersonalityFirmware firmware;
        firmware.defines = { codeGenDefine("X", "1", "`${probe}`") };
        probeTemplate = codeGenTemplate("probe", std::move(firmware));
        first = std::make_unique<KvPersonality>(*probeTemplate, KvFitChipLocation("blk[0]"));
        second = std::make_unique<KvPersonality>(*probeTemplate, KvFitChipLocation("blk[1]"));
        evaluator.context(first.get()).values = { { "probe", "true" } };
        evaluator.context(second.get()).values = { { "probe", "true" } };
    }

    KvResultOrError<QString> preview(const KvPersonality *personality,
                                     const QStringList &aliases = {})
    {
        // The base name stays fixed here; the caching test passes another one directly to show it
        // does not affect a cached entry.
        return generator.previewCode(aliases, personality, "kvcfg_blk");
    }
    // The only identifier a build reads is "probe", so the look-up count of a personality's
    // context is its number of builds.
    int builds(const KvPersonality *personality) { return evaluator.context(personality).lookups; }

    std::unique_ptr<personalities::KvPersonalityTemplateData> probeTemplate;
    std::unique_ptr<KvPersonality> first;
    std::unique_ptr<KvPersonality> second;
    CodeGeneratorFakeEvaluator evaluator;
    // Declared after the evaluator, so the evaluator exists before the generator takes its
    // address.
    KvCodeGenerator generator { &evaluator };
};

// The note, the section break after the (absent) includes, the define and
// the break after the defines.
const QString codeGeneratorPreview = QStringLiteral(
    "/* NOTE: This is a preview only. It combines elements of the .c and .h files. */\n\n"
    "\n#define X 1\n\n");

TEST(CodeGeneratorPreview, BuiltOncePerPersonalityAndEvaluatedOnEveryCall)
{
    CodeGeneratorPreviewFixture f;

    const KvResultOrError<QString> built = f.preview(f.first.get(), { "led" });
    // Different aliases and a different base name still get the cached text, so the cache is per
    // personality only.
    const KvResultOrError<QString> cached =
        f.generator.previewCode({ "other", "names" }, f.first.get(), "kvcfg_else");

    ASSERT_TRUE(built.hasValue());
    ASSERT_TRUE(cached.hasValue());
    EXPECT_EQ(codeGeneratorPreview, built.value());
    EXPECT_EQ(built.value(), cached.value());
    EXPECT_EQ(1, f.builds(f.first.get()));
    // Two calls and two evaluations, although only the first call built anything.
    EXPECT_EQ(2, f.evaluator.evaluateAllCalls);
    // The design-wide chain, asked once.
    ASSERT_EQ(1u, f.evaluator.chainRequests.size());
    EXPECT_FALSE(f.evaluator.chainRequests[0].second);

    // Another personality has its own entry.
    ASSERT_TRUE(f.preview(f.second.get()).hasValue());
    // A build of `second` leaves the count of `first` untouched.
    EXPECT_EQ(1, f.builds(f.second.get()));
    EXPECT_EQ(3, f.evaluator.evaluateAllCalls);
}

// Each event, applied after a preview of `first` failed and the failure's
// cause has gone: whether `first` is built again (success) or its cached
// failure comes back, and whether `second`'s cached preview survives.
struct CodeGeneratorCacheCase
{
    const char *name;
    std::function<void(CodeGeneratorPreviewFixture &)> event;
    // True when the event drops `first`'s cached failure, so the next preview builds again and
    // succeeds.
    bool firstRebuilt;
    // True when the event drops `second`'s cached success, so its next preview counts a second
    // build.
    bool secondRebuilt;
};

// Makes gtest print the case by its name instead of dumping the struct's bytes.
void PrintTo(const CodeGeneratorCacheCase &c, std::ostream *os) { *os << c.name; }

class CodeGeneratorCacheTest : public ::testing::TestWithParam<CodeGeneratorCacheCase>
{
};

TEST_P(CodeGeneratorCacheTest, CachedFailureUntilTheEntryIsDropped)
{
    CodeGeneratorPreviewFixture f;
    KvCodeGenTestContext &context = f.evaluator.context(f.first.get());
    // Clears the values so "probe" is answered only as an ERROR.
    context.values.clear();
    context.errors = { { "probe", "probe failed" } };
    const KvResultOrError<QString> failed = f.preview(f.first.get());
    ASSERT_FALSE(failed.hasValue());
    EXPECT_EQ(QStringLiteral("probe failed"), failed.error().message());
    // Caches a successful preview of `second` before the event, so a rebuild of it shows as a
    // second look-up.
    ASSERT_TRUE(f.preview(f.second.get()).hasValue());
    // With the failure's cause gone, any new build of `first` would now succeed.
    context.errors.clear();
    context.values = { { "probe", "true" } };

    // Kept until something drops it: no second attempt.
    const KvResultOrError<QString> again = f.preview(f.first.get());
    ASSERT_FALSE(again.hasValue());
    EXPECT_EQ(failed.error(), again.error());
    // Still one build: the cached failure came back without reading "probe" again.
    EXPECT_EQ(1, f.builds(f.first.get()));

    GetParam().event(f);

    const KvResultOrError<QString> after = f.preview(f.first.get());
    if (GetParam().firstRebuilt) {
        ASSERT_TRUE(after.hasValue()) << after.error().message().toStdString();
        EXPECT_EQ(codeGeneratorPreview, after.value());
        // One more build than before the event, and its result is the success.
        EXPECT_EQ(2, f.builds(f.first.get()));
    } else {
        ASSERT_FALSE(after.hasValue());
        EXPECT_EQ(failed.error(), after.error());
        EXPECT_EQ(1, f.builds(f.first.get()));
    }
    ASSERT_TRUE(f.preview(f.second.get()).hasValue());
    // `second` was built once before the event, so a drop shows as 2 and a kept entry as 1.
    EXPECT_EQ(GetParam().secondRebuilt ? 2 : 1, f.builds(f.second.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Events, CodeGeneratorCacheTest,
    ::testing::Values(
        CodeGeneratorCacheCase { "nothing", [](CodeGeneratorPreviewFixture &) {}, false, false },
        CodeGeneratorCacheCase { "markedDirty",
                                 [](CodeGeneratorPreviewFixture &f) { f.evaluator.markDirty(); },
                                 true, true },
        CodeGeneratorCacheCase { "personalityChangedOfIt",
                                 [](CodeGeneratorPreviewFixture &f) {
                                     // Drops only the named personality's entry; `second` keeps
                                     // its cached preview.
                                     emit f.evaluator.personalityChanged(f.first.get());
                                 },
                                 true, false },
        CodeGeneratorCacheCase { "personalityChangedOfAnother",
                                 [](CodeGeneratorPreviewFixture &f) {
                                     emit f.evaluator.personalityChanged(f.second.get());
                                 },
                                 false, true },
        // Forgetting one personality ends with markedDirty: all entries go.
        CodeGeneratorCacheCase { "personalityModifiedForget",
                                 [](CodeGeneratorPreviewFixture &f) {
                                     // Forgets `second` by name, yet `first` is rebuilt too,
                                     // because markedDirty follows.
                                     f.evaluator.personalityModified(f.second.get(), true);
                                 },
                                 true, true },
        CodeGeneratorCacheCase {
            "reset", [](CodeGeneratorPreviewFixture &f) { f.generator.reset(); }, true, true },
        CodeGeneratorCacheCase {
            "resetPersonality",
            [](CodeGeneratorPreviewFixture &f) { f.generator.resetPersonality(f.first.get()); },
            true, false },
        // A personality with no entry: nothing changes.
        CodeGeneratorCacheCase { "resetPersonalityWithoutEntry",
                                 [](CodeGeneratorPreviewFixture &f) {
                                     // A personality the generator never previewed. It dies with
                                     // the lambda and is only passed as a pointer to
                                     // resetPersonality.
                                     KvPersonality absent(*f.probeTemplate,
                                                          KvFitChipLocation("blk[9]"));
                                     f.generator.resetPersonality(&absent);
                                 },
                                 false, false }),
    [](const ::testing::TestParamInfo<CodeGeneratorCacheCase> &info) {
        // The case name becomes the test name, which is why the names contain only letters.
        return std::string(info.param.name);
    });

// A class over the generator receives the evaluator's signals through its
// overrides.
class CodeGeneratorCountingReset : public KvCodeGenerator
{
public:
    using KvCodeGenerator::KvCodeGenerator;
    // Counts the call and then runs the base, so the cache still behaves as in the other tests.
    void reset() override
    {
        ++resets;
        KvCodeGenerator::reset();
    }
    void resetPersonality(const KvPersonality *personality) override
    {
        ++personalityResets;
        KvCodeGenerator::resetPersonality(personality);
    }
    int resets = 0;
    int personalityResets = 0;
};

TEST(CodeGeneratorSignals, ReachOverridesAndStopWithTheGenerator)
{
    CodeGeneratorPreviewFixture f;
    auto generator = std::make_unique<CodeGeneratorCountingReset>(&f.evaluator);
    ASSERT_TRUE(generator->previewCode({}, f.first.get(), "kvcfg_blk").hasValue());

    // The forgetting path emits personalityChanged and then markedDirty, reaching resetPersonality
    // once and reset once.
    f.evaluator.personalityModified(f.first.get(), true);
    EXPECT_EQ(1, generator->personalityResets);
    EXPECT_EQ(1, generator->resets);

    // A destroyed generator is no longer reached.
    generator = nullptr;
    f.evaluator.personalityModified(f.first.get(), true);
    f.evaluator.markDirty();
}

} // namespace
