/*
 * Tests KvConnectionHelper on several fronts. It checks how options are built from connection
 * candidates and a fake design context (order, alias text, usage marks, repeated ports), and how
 * options are cached per flag. It checks which values the preferred-only rule and
 * constraint-template patterns rule out, and how constraints are built from a list of port
 * locations. The fixture creates the helper lazily, so a test can fill templates and set
 * requirePreferred before first use. The helper reads requirePreferred through a lambda, so later
 * changes to the flag reach it too.
 */
#include "KvParametersFixtures.h"
#include "config_toolkit/fitter/fitlib/KvDebugCapture.h"

#include "config_toolkit/parameters/KvConnectionHelper.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using parameters::KvConnectionCandidate;
using parameters::KvConnectionCandidateSet;
using parameters::KvConnectionHelper;
using parameters::KvParamOption;
using parameters::KvParamOptions;
using validation::KvConstraintTemplate;
using validation::KvConstraintType;

namespace {

// Option values in the order the option set keeps them.
QStringList orderOf(const KvParamOptions &options)
{
    return QStringList(options.order.begin(), options.order.end());
}

// Throws instead of returning null, so a missing option fails the test with its value named.
const KvParamOption &optionOf(const KvParamOptions &options, const char *value)
{
    const KvParamOption *option = options.find(QString::fromUtf8(value));
    if (!option)
        throw std::runtime_error(std::string("no option ") + value);
    return *option;
}

// A helper over constraint templates of its own, with a switchable
// preferred-only rule.
class ConnectionHelper : public ::testing::Test
{
protected:
    // The helper gets a pointer to templates, so the member must be filled before the helper uses
    // it.
    KvConnectionHelper &helper()
    {
        if (!m_helper)
            m_helper = std::make_unique<KvConnectionHelper>([this] { return requirePreferred; },
                                                            &templates);
        return *m_helper;
    }

    // Installs the target patterns of the templates (none of them holds a
    // mark, so the callback is never asked).
    void patterns(std::vector<KvConstraintTemplate> &&made)
    {
        // The templates are assigned before the build because the build is what picks up their
        // target patterns; the later tests rely on that.
        templates = std::move(made);
        ASSERT_FALSE(
            helper().buildConstraintsFromLocations("dev", "", recorder.callback()).isError());
    }

    // Each option is visible with display and name text "<value>" and the given guidance, e.g.
    // {"a", 1} gives "<a>" with guidance 1. The "<a>" form is what the error messages below show.
    static KvParamOptions options(std::initializer_list<std::pair<const char *, int>> values)
    {
        KvParamOptions made;
        for (const auto &value : values) {
            KvParamOption option;
            option.value = value.first;
            option.displayName = QStringLiteral("<%1>").arg(value.first);
            option.nameText = option.displayName;
            option.visibleText = "true";
            option.visible = true;
            option.guidance = value.second;
            made.add(option);
        }
        return made;
    }

    bool requirePreferred = false;
    std::vector<KvConstraintTemplate> templates;
    kvtest::KvRecordingCallback recorder;
    kvtest::KvFakeDesignContext context;

private:
    std::unique_ptr<KvConnectionHelper> m_helper;
};

TEST_F(ConnectionHelper, BuildsOptionsInCandidateOrderWithAliasesAndUsageMarks)
{
    // blk[0] has a personality, blk[1] has aliases and one connection, and blk[2] has two
    // connections; these produce the ENABLED, USED-with-aliases and SHARED marks.
    context.personalities << "blk[0]";
    context.aliases.insert("blk[1]", { "a", "b" });
    context.connections.insert("blk[1].p[0]", { "x[0].y[0]" });
    context.connections.insert("blk[2].p[0]", { "x[0].y[0]", "x[0].y[1]" });
    const KvConnectionCandidateSet candidates {
        { "blk[0].p[0]", "P1", 0 }, { "blk[1].p[0]", "P1", 1 }, { "blk[2].p[0]", "P10", 0 },
        { "blk[3].p[0]", "P2", 0 }, { "bad location", "Q", 2 },
    };

    const KvParamOptions marked = helper().buildOptions(context, candidates, true);
    // Guidance-0 entries come first, with P2 before P10, then guidance 1, then 2. Within equal
    // guidance, numbers in names therefore compare by value.
    EXPECT_EQ(orderOf(marked),
              (QStringList { "blk[0].p[0]", "blk[3].p[0]", "blk[2].p[0]", "blk[1].p[0]",
                             "bad location" }));
    EXPECT_EQ(optionOf(marked, "blk[0].p[0]").displayName, "P1 [ENABLED]");
    EXPECT_EQ(optionOf(marked, "blk[1].p[0]").displayName, "P1 (a, b) [USED]");
    EXPECT_EQ(optionOf(marked, "blk[2].p[0]").displayName, "P10 [SHARED]");
    // No connection and no personality at the block: no mark.
    EXPECT_EQ(optionOf(marked, "blk[3].p[0]").displayName, "P2");
    // A location that does not parse gets no mark even when marks are requested.
    EXPECT_EQ(optionOf(marked, "bad location").displayName, "Q");

    const KvParamOption &used = optionOf(marked, "blk[1].p[0]");
    EXPECT_EQ(used.nameText, used.displayName);
    EXPECT_EQ(used.visibleText, "true");
    EXPECT_TRUE(used.visible);
    EXPECT_EQ(used.guidance, 1);

    // Without marks, the alias text still follows the name.
    const KvParamOptions plain = helper().buildOptions(context, candidates, false);
    EXPECT_EQ(optionOf(plain, "blk[0].p[0]").displayName, "P1");
    EXPECT_EQ(optionOf(plain, "blk[1].p[0]").displayName, "P1 (a, b)");
}

TEST_F(ConnectionHelper, KeepsTheFirstOptionOfARepeatedPort)
{
    // Two candidates of one port (offered twice, shown differently).
    const KvConnectionCandidateSet candidates { { "blk[0].p[0]", "B", 1 },
                                                { "blk[0].p[0]", "A", 0 } };
    // The kept option is "A" with guidance 0, which sorts first under the ordering above even
    // though it is written second.
    const KvParamOptions built = helper().buildOptions(context, candidates, false);
    EXPECT_EQ(orderOf(built), QStringList { "blk[0].p[0]" });
    EXPECT_EQ(optionOf(built, "blk[0].p[0]").displayName, "A");
    EXPECT_EQ(optionOf(built, "blk[0].p[0]").guidance, 0);
}

TEST_F(ConnectionHelper, CachesOneOptionSetPerFlagUntilCleared)
{
    const KvConnectionCandidateSet first { { "blk[0].p[0]", "P1", 0 } };
    const KvConnectionCandidateSet second { { "blk[5].p[0]", "P5", 0 } };
    // The cache is keyed by the flag alone: the false slot still returns the first set for
    // different candidates, while the true slot is filled by the second.
    EXPECT_EQ(orderOf(helper().cachedOptions(context, first, false)),
              QStringList { "blk[0].p[0]" });
    EXPECT_EQ(orderOf(helper().cachedOptions(context, second, false)),
              QStringList { "blk[0].p[0]" });
    EXPECT_EQ(orderOf(helper().cachedOptions(context, second, true)),
              QStringList { "blk[5].p[0]" });
    // A change of the design is seen only after the cache is emptied.
    context.personalities << "blk[0]";
    // The true slot still holds the blk[5] set, ignoring both the new personality and the
    // candidates passed.
    EXPECT_EQ(optionOf(helper().cachedOptions(context, first, true), "blk[5].p[0]").displayName,
              "P5");
    EXPECT_FALSE(helper().clearOptionCache().isError());
    EXPECT_EQ(optionOf(helper().cachedOptions(context, first, true), "blk[0].p[0]").displayName,
              "P1 [ENABLED]");
}

TEST_F(ConnectionHelper, CachedOptionsHideWhatThePersonalityDoesNotSupport)
{
    // With preferred-only on, the guidance-1 candidate stays in the set but is hidden, and its
    // name text carries no mark.
    requirePreferred = true;
    const KvConnectionCandidateSet candidates { { "blk[0].p[0]", "P1", 0 },
                                                { "blk[1].p[0]", "P2", 1 } };
    const KvParamOptions &cached = helper().cachedOptions(context, candidates, false);
    EXPECT_EQ(orderOf(cached), (QStringList { "blk[0].p[0]", "blk[1].p[0]" }));
    EXPECT_TRUE(optionOf(cached, "blk[0].p[0]").visible);
    const KvParamOption &hidden = optionOf(cached, "blk[1].p[0]");
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(hidden.visibleText, "false");
    EXPECT_EQ(hidden.nameText, "P2");
    EXPECT_EQ(hidden.displayName, "P2");
    EXPECT_EQ(hidden.guidance, 1);
}

TEST_F(ConnectionHelper, KeepsCurrentConnectionsThatAreNoCandidatesRepresentable)
{
    context.pinNames.insert("far[0].q[1]", "FAR q1");
    const KvConnectionCandidateSet candidates { { "blk[0].p[0]", "P1", 0 } };
    // blk[0].p[0] is already an option. far[0].q[1] is named twice but added once, with the pin
    // name as its text, hidden and with guidance 3.
    const KvParamOptions options = helper().optionsFor(
        context, candidates, false, { "blk[0].p[0]", "far[0].q[1]", "far[0].q[1]" });
    EXPECT_EQ(orderOf(options), (QStringList { "blk[0].p[0]", "far[0].q[1]" }));
    const KvParamOption &extra = optionOf(options, "far[0].q[1]");
    EXPECT_EQ(extra.displayName, "FAR q1");
    EXPECT_EQ(extra.nameText, "FAR q1");
    EXPECT_FALSE(extra.visible);
    EXPECT_EQ(extra.visibleText, "false");
    EXPECT_EQ(extra.guidance, 3);
    // The cached set itself is left alone.
    EXPECT_EQ(orderOf(helper().cachedOptions(context, candidates, false)),
              QStringList { "blk[0].p[0]" });
}

// name becomes the test suffix, and each pattern becomes a template with condition "true".
// unsupported lists the expected values in option order.
struct RuleCase
{
    const char *name;
    bool requirePreferred;
    std::vector<std::pair<KvConstraintType, const char *>> patterns;
    QStringList unsupported;
};

class ConnectionRules : public ConnectionHelper, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(ConnectionRules, RuleOutValuesInOptionOrder)
{
    const RuleCase &c = GetParam();
    requirePreferred = c.requirePreferred;
    std::vector<KvConstraintTemplate> made;
    for (const auto &pattern : c.patterns)
        made.emplace_back(pattern.first, pattern.second, "true");
    patterns(std::move(made));
    // y1 is the only option with non-zero guidance, so preferred-only rules out y1 alone.
    const KvParamOptions values = options({ { "x1", 0 }, { "y1", 1 }, { "z1", 0 } });
    const std::vector<QString> keys = helper().unsupportedKeys(values);
    EXPECT_EQ(QStringList(keys.begin(), keys.end()), c.unsupported);
}

using T = KvConstraintType;
// For example, in RequireWholeText the pattern "x" does not match all of "x1", so every value is
// ruled out. In BothRules, y1 fails both preferred-only and "x.", so it is named twice, while z1
// fails only the pattern.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionRules,
    ::testing::Values(
        RuleCase { "NothingRuledOut", false, {}, {} },
        RuleCase { "PreferredOnly", true, {}, { "y1" } },
        // Patterns match whole location texts.
        RuleCase { "Require", false, { { T::REQUIRE, "x." } }, { "y1", "z1" } },
        RuleCase { "RequireWholeText", false, { { T::REQUIRE, "x" } }, { "x1", "y1", "z1" } },
        RuleCase { "Deny", false, { { T::DENY, "x1|y1" } }, { "x1", "y1" } },
        // The first pattern's type decides: DENY x then ACCEPT y denies x only.
        RuleCase {
            "FirstTypeDecides", false, { { T::DENY, "x.*" }, { T::ACCEPT, "y.*" } }, { "x1" } },
        // ACCEPT tries every pattern, whatever its own type.
        RuleCase { "AcceptAny", false, { { T::ACCEPT, "x.*" }, { T::DENY, "y.*" } }, { "z1" } },
        // Both rules: a value may be named twice.
        RuleCase { "BothRules", true, { { T::REQUIRE, "x." } }, { "y1", "y1", "z1" } }),
    [](const ::testing::TestParamInfo<RuleCase> &info) { return info.param.name; });

TEST_F(ConnectionHelper, ChecksTheSelectedValuesNamingEachRuledOutOnce)
{
    requirePreferred = true;
    std::vector<KvConstraintTemplate> made;
    made.emplace_back(KvConstraintType::DENY, "b", "true");
    patterns(std::move(made));
    // a and d have guidance 1, and b is denied by pattern, so only c passes both rules.
    const KvParamOptions values = options({ { "a", 1 }, { "b", 0 }, { "c", 0 }, { "d", 1 } });

    // "unknown" is no option, so nothing is reported for it.
    EXPECT_EQ(helper().checkSupported(values, { "c", "unknown" }), KvError::success());
    EXPECT_EQ(helper().checkSupported(values, { "a", "a" }),
              KvError(-1,
                      "The current personality does not support the following connection(s) "
                      ": <a>"));
    // Preferred-only first, then the patterns, in the order selected.
    EXPECT_EQ(helper().checkSupported(values, { "b", "d", "a" }),
              KvError(-1,
                      "The current personality does not support the following connection(s) "
                      ": <d>, <a>, <b>"));
}

TEST_F(ConnectionHelper, ChecksPortsRuledOutByBothRulesNamingThemTwice)
{
    requirePreferred = true;
    std::vector<KvConstraintTemplate> made;
    made.emplace_back(KvConstraintType::DENY, "a", "true");
    patterns(std::move(made));
    // a has guidance 1 and matches the DENY pattern, so each rule names it once.
    EXPECT_EQ(helper().checkSupported(options({ { "a", 1 } }), { "a" }).message(),
              "The current personality does not support the following connection(s) : <a>, <a>");
}

TEST_F(ConnectionHelper, BuildsConstraintsPerConnectedPortAimedAtItsBlock)
{
    // The second template's pattern and condition are expressions the recorder answers: target
    // yields blk\[1\] and valid yields true, so its gain constraint applies to blk[1] only.
    templates.emplace_back(KvConstraintType::REQUIRE, "blk\\[\\d\\]", "true",
                           kvtest::namedParamRules({ "mode", "speed" }));
    templates.emplace_back(KvConstraintType::DENY, "`${target}`", "`${valid}`",
                           kvtest::namedParamRules({ "gain" }));
    recorder.script("`${valid}`", expressions::KvExprKind::BOOL, true);
    recorder.script("`${target}`", expressions::KvExprKind::STRING, "blk\\[1\\]");

    KvDebugCapture capture;
    // Empty entries are skipped silently, while "bad" is reported. Each port reduces to its block:
    // blk[0] gets mode and speed, and blk[1] gets those plus gain.
    ASSERT_FALSE(helper()
                     .buildConstraintsFromLocations("dev", ";blk[0].p[1];bad;;blk[1].p[0];",
                                                    recorder.callback())
                     .isError());
    std::vector<QString> made;
    for (const auto &constraint : helper().constraints()) {
        EXPECT_EQ(constraint->deviceId(), "dev");
        made.push_back(constraint->targetLocation() + ":" + constraint->paramId());
    }
    EXPECT_EQ(QStringList(made.begin(), made.end()),
              (QStringList { "blk[0]:mode", "blk[0]:speed", "blk[1]:mode", "blk[1]:speed",
                             "blk[1]:gain" }));
    // The malformed text is noted once per template and skipped.
    ASSERT_EQ(capture.lines().size(), 2);
    EXPECT_TRUE(capture.lines()[0].startsWith("Unable to parse constraint location: "));

    // The patterns of both templates came with them: REQUIRE (the first) decides.
    const std::vector<QString> keys =
        helper().unsupportedKeys(options({ { "blk[3]", 0 }, { "blk[10]", 0 } }));
    EXPECT_EQ(QStringList(keys.begin(), keys.end()), QStringList { "blk[10]" });

    // Rebuilding replaces the constraints.
    ASSERT_FALSE(helper().buildConstraintsFromLocations("dev", "", recorder.callback()).isError());
    EXPECT_TRUE(helper().constraints().empty());
}

TEST_F(ConnectionHelper, WithoutConstraintTemplatesBuildsNothing)
{
    // With no constraint templates, the build succeeds without evaluating any expression.
    KvConnectionHelper bare([] { return false; }, nullptr);
    EXPECT_FALSE(
        bare.buildConstraintsFromLocations("dev", "blk[0].p[0]", recorder.callback()).isError());
    EXPECT_TRUE(bare.constraints().empty());
    EXPECT_TRUE(recorder.calls.empty());
}

} // namespace
