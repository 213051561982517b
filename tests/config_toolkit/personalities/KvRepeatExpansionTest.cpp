/*
 * Tests repeat expansion of template items. substituteIndex replaces a placeholder with a decimal
 * index. expandRepeat makes count copies of one item (choice entries, DRC checks, firmware
 * defines, structure members, exposed member pairs), substituting the index into their texts.
 * expandRepeatGroup expands a list of parameter templates index by index. Expansion is bounded by
 * a limit on copied items and one on copied characters. A single call, nested counts and every
 * call made while a KvRepeatBudget object lives all count against these limits, and going past
 * either throws KvXmlParseException.
 */
#include "config_toolkit/personalities/KvRepeatExpansion.h"
#include "config_toolkit/parameters/KvParamConstraintTemplateChoice.h"
#include "config_toolkit/parameters/KvParamTemplateBlock.h"
#include "config_toolkit/parameters/KvParamTemplateBool.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::personalities;
using parameters::KvParamChoiceEntry;
using parameters::KvParamTemplate;
using xml_utils::KvXmlParseException;

namespace {

struct RepeatSubstituteCase
{
    const char *text;
    int index;
    const char *placeholder;
    const char *expected;
};

// gtest prints parameters through PrintTo, so a failing case shows its text, index and placeholder
// instead of raw bytes.
void PrintTo(const RepeatSubstituteCase &c, std::ostream *os)
{
    *os << '"' << c.text << "\" " << c.index << ' ' << c.placeholder;
}

class RepeatSubstitute : public ::testing::TestWithParam<RepeatSubstituteCase>
{
};

TEST_P(RepeatSubstitute, ReplacesEveryOccurrenceByTheDecimalIndex)
{
    const RepeatSubstituteCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(substituteIndex(text, c.index, QString::fromUtf8(c.placeholder)).toStdString(),
              c.expected);
    // substituteIndex returns a new string, and the caller's QString keeps its text.
    EXPECT_EQ(text, QString::fromUtf8(c.text)); // the input is left alone
}

// "p$idx" with 10 and with 9 checks that the index is written as full decimal. "###" with "##"
// checks matching from the left without overlap: the first two characters match, leaving "1#".
INSTANTIATE_TEST_SUITE_P(
    Texts, RepeatSubstitute,
    ::testing::Values(RepeatSubstituteCase { "a$idx", 0, "$idx", "a0" },
                      RepeatSubstituteCase { "$idx-$idx", 12, "$idx", "12-12" },
                      RepeatSubstituteCase { "p$idx", 10, "$idx", "p10" },
                      RepeatSubstituteCase { "p$idx", 9, "$idx", "p9" },
                      // Case-sensitive: the same letters in upper case stay.
                      RepeatSubstituteCase { "$IDX $Idx $idx", 3, "$idx", "$IDX $Idx 3" },
                      RepeatSubstituteCase { "no placeholder", 5, "$idx", "no placeholder" },
                      RepeatSubstituteCase { "f##_$idx", 2, "##", "f2_$idx" },
                      RepeatSubstituteCase { "###", 1, "##", "1#" }));

TEST(RepeatExpansion, CopiesComeInIndexOrderWithTheirTextsSubstituted)
{
    // The value, the name and the visibility expression each take the index.
    const KvParamChoiceEntry entry { "v$idx", "Name $idx", "`${e$idx}`" };
    const auto copies = expandRepeat(entry, 3);
    ASSERT_EQ(copies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Copy i holds index i, running from 0 to count-1.
        EXPECT_EQ(copies[i].value, QStringLiteral("v%1").arg(i));
        EXPECT_EQ(copies[i].name, QStringLiteral("Name %1").arg(i));
        EXPECT_EQ(copies[i].visible, QStringLiteral("`${e%1}`").arg(i));
    }
}

TEST(RepeatExpansion, CountZeroOrNegativeKeepsTheItemOnceUnchanged)
{
    // INT_MIN is included: no count at or below zero may throw or give zero copies.
    for (int count : { 0, -1, std::numeric_limits<int>::min() }) {
        // The nested fix-it target is checked too, so the whole item must come back unchanged, not
        // just its top level.
        const KvPersonalityDrc drc { 1, "c$idx", "t$idx", "p", "l", { { 1, "x$idx", "", "" } } };
        const auto copies = expandRepeat(drc, count);
        ASSERT_EQ(copies.size(), 1u) << count;
        EXPECT_EQ(copies[0].condition, QStringLiteral("c$idx"));
        EXPECT_EQ(copies[0].fixIts.at(0).target, QStringLiteral("x$idx"));
    }
}

// Guard and replicateForAliases never take the index.
TEST(RepeatExpansion, FirmwareItemsKeepGuardAndReplicationTexts)
{
    KvConditionalFirmware<KvPersonalityFwDefine> define;
    // In order: guard, replicateForAliases, name, a fourth text not checked here, public_ and
    // preventOverride.
    define.item = { "G$idx", "`${p$idx}`", "N_$idx", "$idx", "`${p$idx}`", "$idx" };
    // The include condition belongs to the conditional wrapper, and it too takes the index.
    define.include = "`${i$idx}`";
    const auto copies = expandRepeat(define, 2);
    ASSERT_EQ(copies.size(), 2u);
    // Checked on copy 1, where a substituted text would read "1"; these two must still read
    // "$idx".
    EXPECT_EQ(copies[1].item.guard, QStringLiteral("G$idx"));
    EXPECT_EQ(copies[1].item.replicateForAliases, QStringLiteral("`${p$idx}`"));
    EXPECT_EQ(copies[1].item.name, QStringLiteral("N_1"));
    EXPECT_EQ(copies[1].item.public_, QStringLiteral("`${p1}`"));
    EXPECT_EQ(copies[1].item.preventOverride, QStringLiteral("1"));
    EXPECT_EQ(copies[1].include, QStringLiteral("`${i1}`"));
}

TEST(RepeatExpansion, StructureMembersUseTheirOwnPlaceholder)
{
    // Here the placeholder is "##": the name "f##_$idx" becomes "f0_$idx" and the value "##"
    // becomes "0", while "$idx" stays as written.
    const KvPersonalityFwMember member { "f##_$idx", "##", "true" };
    const auto copies = expandRepeat(member, 1);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].name, QStringLiteral("f0_$idx"));
    EXPECT_EQ(copies[0].value, QStringLiteral("0"));
}

// A group expands per index in group order: a(0), b(0), a(1), b(1); block
// templates stay blocks with their constraints, whose target location keeps
// its placeholder while the constrained parameter ids take the index.
TEST(RepeatExpansion, GroupsExpandPerIndexAndKeepEachKind)
{
    std::vector<validation::KvConstraintTemplate> constraints;
    std::vector<std::unique_ptr<validation::KvParamConstraintTemplate>> params;
    params.push_back(std::make_unique<validation::KvParamConstraintTemplateChoice>(
        "e$idx", std::optional<int>(1), "r$idx", "true", std::vector<QString> { "o$idx", "p" }));
    constraints.emplace_back(validation::KvConstraintType::DENY, "trg[$idx]", "true",
                             std::move(params));
    std::vector<std::unique_ptr<KvParamTemplate>> group;
    group.push_back(std::make_unique<parameters::KvParamTemplateBool>("a$idx", "A", "g", "", "true",
                                                                      "true", "true", "false"));
    group.push_back(std::make_unique<parameters::KvParamTemplateBlock>(
        "b$idx", "B", "g", "", "true", "false", "trg$idx", "true", std::move(constraints)));
    const auto expanded = expandRepeatGroup(group, 2);
    ASSERT_EQ(expanded.size(), 4u);
    QStringList ids;
    for (const auto &t : expanded)
        ids << t->id();
    EXPECT_EQ(ids, QStringList({ "a0", "b0", "a1", "b1" }));
    // dynamic_cast checks that the copy is still a block template, not a plain one.
    const auto *block = dynamic_cast<const parameters::KvParamTemplateBlock *>(expanded[3].get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->blockType(), QStringLiteral("trg1"));
    ASSERT_EQ(block->constraints().size(), 1u);
    const auto &c = block->constraints()[0];
    EXPECT_EQ(c.type(), validation::KvConstraintType::DENY);
    EXPECT_EQ(c.targetLocation(), QStringLiteral("trg[$idx]"));
    ASSERT_EQ(c.paramTemplates().size(), 1u);
    const auto *choice = dynamic_cast<const validation::KvParamConstraintTemplateChoice *>(
        c.paramTemplates()[0].get());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->paramId(), QStringLiteral("e1"));
    EXPECT_EQ(choice->reason(), QStringLiteral("r1"));
    // Severity is copied as it is; only texts take the index.
    EXPECT_EQ(choice->severity(), std::optional<int>(1));
    // "p" has no placeholder, so it is copied unchanged.
    EXPECT_EQ(choice->options(), (std::vector<QString> { "o1", "p" }));
}

// --- The bound on repetition ---------------------------------------------------

TEST(RepeatExpansionLimit, AHugeCountFailsBeforeAnythingIsCopied)
{
    const KvParamChoiceEntry entry { "v$idx", "n", "true" };
    try {
        // The count is checked before anything is copied, so INT_MAX fails at once instead of
        // allocating. The message names the element and the count.
        expandRepeat(entry, std::numeric_limits<int>::max());
        FAIL() << "no exception";
    } catch (const KvXmlParseException &e) {
        EXPECT_STREQ(e.what(),
                     "Element 'Entry' repeated 2147483647 times exceeds the limit of "
                     "200000 repeated items in a template");
    }
    // The limit itself is allowed: exactly kMaxRepeatedItems copies succeed.
    EXPECT_EQ(expandRepeat(entry, int(kMaxRepeatedItems)).size(), size_t(kMaxRepeatedItems));
}

// Counts multiply: what one copy holds counts for each copy.
TEST(RepeatExpansionLimit, NestedCountsMultiply)
{
    KvConditionalFirmware<KvPersonalityFwVariable> structure;
    // Each copy of this structure counts its 1000 members, so 100 copies stay inside the limit and
    // 200 go past it.
    structure.item.members.resize(1000);
    EXPECT_NO_THROW(expandRepeat(structure, 100, "ConfigStruct"));
    EXPECT_THROW(expandRepeat(structure, 200, "ConfigStruct"), KvXmlParseException);
}

// One file's expansions share one budget: many elements each under the
// limit cannot add up past it.
TEST(RepeatExpansionLimit, TheBudgetIsSharedWhileItLives)
{
    const KvExposedMemberPair pair { "k$idx", "p$idx" };
    {
        // Constructing the budget is enough. expandRepeat is not given it, yet counts against it
        // until the budget leaves scope.
        KvRepeatBudget budget;
        EXPECT_NO_THROW(expandRepeat(pair, int(kMaxRepeatedItems / 2)));
        EXPECT_EQ(budget.used(), kMaxRepeatedItems / 2);
        EXPECT_NO_THROW(expandRepeat(pair, int(kMaxRepeatedItems / 2)));
        // The two halves fill the budget exactly, so one more copy throws.
        EXPECT_THROW(expandRepeat(pair, 1), KvXmlParseException);
        // A count of 0 copies nothing and costs nothing.
        EXPECT_NO_THROW(expandRepeat(pair, 0));
    }
    // Without a budget each expansion stands alone.
    EXPECT_NO_THROW(expandRepeat(pair, int(kMaxRepeatedItems / 2)));
    // Once the budget is gone, each call is held only to the single-call limit.
    EXPECT_NO_THROW(expandRepeat(pair, int(kMaxRepeatedItems / 2)));
}

// Every copy of a text counts against the characters, whether it takes the
// index or shares the text: a long one repeated within the item limit is
// refused, with a file's budget and without one.
TEST(RepeatExpansionLimit, CopiedCharactersAreBounded)
{
    // Long enough for the limit to be passed after a few hundred copies.
    const QString hugeText = QString(100000, QLatin1Char('x'));
    const char *message = "Repeated texts exceed the limit of 33554432 characters in a template";
    for (const KvExposedMemberPair &pair :
         { KvExposedMemberPair { hugeText + QStringLiteral("$idx"), QStringLiteral("p") },
           KvExposedMemberPair { hugeText, QStringLiteral("p") } }) {
        for (const bool withBudget : { true, false }) {
            // The optional lets one loop run each pair with a budget and without one; emplace
            // creates it for that iteration only.
            std::optional<KvRepeatBudget> budget;
            if (withBudget)
                budget.emplace();
            try {
                // Half the item limit is well inside that limit, so only the character bound can
                // refuse this call.
                expandRepeat(pair, int(kMaxRepeatedItems / 2));
                FAIL() << "no exception, budget " << withBudget;
            } catch (const KvXmlParseException &e) {
                EXPECT_STREQ(e.what(), message);
            }
        }
    }
    const QString longText = QString(1000, QLatin1Char('x'));
    const KvExposedMemberPair indexed { longText + QStringLiteral("$idx"), QStringLiteral("p") };
    const KvExposedMemberPair shared { longText, QStringLiteral("p") };
    // This budget counts the characters of both calls below.
    KvRepeatBudget budget;
    const std::vector<KvExposedMemberPair> copies = expandRepeat(indexed, 1000);
    EXPECT_EQ(copies.back().key, longText + "999");
    EXPECT_EQ(copies.front().key, longText + "0");
    EXPECT_EQ(expandRepeat(shared, 1000).back().key, longText);
    // Key and parameter id of each copy, substituted or not.
    EXPECT_EQ(budget.characters(), 1000 * ((1004 + 1) + (1000 + 1)));
}

// Every occurrence is replaced, left to right, without overlaps, the same
// under a budget (where the positions are found once) and without one.
TEST(RepeatExpansion, SubstitutesEveryOccurrence)
{
    for (const bool withBudget : { true, false }) {
        std::optional<KvRepeatBudget> budget;
        if (withBudget)
            budget.emplace();
        // "$id" without the "x" is no match, so it stays between the substituted occurrences.
        EXPECT_EQ(substituteIndex("a$idx$idxb$id$idx", 12, repeatIndexPlaceholder()),
                  "a1212b$id12");
        EXPECT_EQ(substituteIndex("###", 7, memberCountPlaceholder()), "7#");
        EXPECT_EQ(substituteIndex("$id", 7, repeatIndexPlaceholder()), "$id");
        // An empty text gives an empty text.
        EXPECT_EQ(substituteIndex(QString(), 7, repeatIndexPlaceholder()), QString());
        // The same text for another index, and another placeholder.
        EXPECT_EQ(substituteIndex("a$idx$idxb$id$idx", 3, repeatIndexPlaceholder()), "a33b$id3");
        // memberCountPlaceholder() does not match "$idx", so the text comes back unchanged.
        EXPECT_EQ(substituteIndex("a$idx$idxb$id$idx", 3, memberCountPlaceholder()),
                  "a$idx$idxb$id$idx");
    }
}

} // namespace
