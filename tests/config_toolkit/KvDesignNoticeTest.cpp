// The engine's notice record and the fix-ups it carries: what construction
// stores, that copies share no fix-up, what a move leaves behind, and the
// data each of the three fix-up builders fills under the engine's keys
// (the numbers are the stored format, so they are written out).
#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvFixupSpec.h"
#include "config_toolkit/KvHashCombine.h"

#include <QHash>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using orvo::config_toolkit::KvDesignNotice;
using namespace orvo::config_toolkit::validation;

// Collects only the integer keys of a fix-up's data, so a test can compare the key set with the
// stored numbers without caring about values.
std::set<int> noticeTestKeys(const KvFixupSpec &fixup)
{
    std::set<int> keys;
    for (const auto &entry : fixup.data)
        keys.insert(entry.first);
    return keys;
}

// Shared fixture: a three-element owner path, severity 0, and two fix-ups, one disabling a block
// and one setting a parameter. The copy, move and identity tests all start from this record.
KvDesignNotice noticeTestWithTwoFixups()
{
    return KvDesignNotice(
        { "hw", "dev0", "blk[0]" }, "MPN1: Block", 0, "Broken",
        { makeDisableBlockFixup("dev0", "blk[0]", "Block", "Counter"),
          makeSetParamFixup("dev0", "blk[0]", "Block", "period", "10", "Period", "Set it") });
}

TEST(KvDesignNotice, StoresWhatItIsGivenAndIsBornARootCause)
{
    const KvDesignNotice plain({}, QString(), 7, QString());
    EXPECT_TRUE(plain.ownerPath.empty());
    EXPECT_TRUE(plain.ownerPathDisplay.isEmpty());
    EXPECT_EQ(plain.severity, 7); // not checked: crossing the backend makes it INFO
    EXPECT_TRUE(plain.message.isEmpty());
    EXPECT_TRUE(plain.fixups.empty());
    // A new notice is a root cause even when nothing else is given; only later code clears the
    // flag.
    EXPECT_TRUE(plain.isRootCause);

    const KvDesignNotice full = noticeTestWithTwoFixups();
    EXPECT_EQ(full.ownerPath, (std::vector<QString> { "hw", "dev0", "blk[0]" }));
    EXPECT_EQ(full.ownerPathDisplay, "MPN1: Block");
    EXPECT_EQ(full.severity, 0);
    EXPECT_EQ(full.message, "Broken");
    ASSERT_EQ(full.fixups.size(), 2u);
    EXPECT_EQ(full.fixups[0].action, KvFixupAction::DISABLE_BLOCK);
    EXPECT_EQ(full.fixups[1].action, KvFixupAction::PARAMETER_VALUE);
    EXPECT_TRUE(full.isRootCause);
}

TEST(KvDesignNotice, CopiesShareNoFixup)
{
    const KvDesignNotice original = noticeTestWithTwoFixups();
    KvDesignNotice copy = original;
    // Each edit on the copy reaches into the fix-up vector and its maps; the checks below require
    // the original to stay unchanged.
    copy.fixups[1].data[KvFixupDataKey::PARAM_VALUE] = "99";
    copy.fixups[0].data.erase(KvFixupDataKey::LOCATION);
    copy.fixups[0].description = "changed";
    copy.isRootCause = false;

    EXPECT_EQ(original.fixups[1].data.at(KvFixupDataKey::PARAM_VALUE), "10");
    EXPECT_EQ(original.fixups[0].data.count(KvFixupDataKey::LOCATION), 1u);
    // The disable builder prefixes "Disable " to the block text passed last, here "Counter".
    EXPECT_EQ(original.fixups[0].description, "Disable Counter");
    EXPECT_TRUE(original.isRootCause);
}

TEST(KvDesignNotice, MovedFromNoticeIsEmptyAndStillUsable)
{
    KvDesignNotice source = noticeTestWithTwoFixups();
    source.isRootCause = false;
    std::vector<KvDesignNotice> list;
    // After the move the source must be empty in path and fix-ups, yet remain assignable, as the
    // lines below check.
    list.push_back(std::move(source));

    EXPECT_EQ(list[0].ownerPath.size(), 3u);
    EXPECT_EQ(list[0].fixups.size(), 2u);
    EXPECT_EQ(list[0].message, "Broken");
    EXPECT_FALSE(list[0].isRootCause);
    EXPECT_TRUE(source.ownerPath.empty());
    EXPECT_TRUE(source.fixups.empty());
    source = noticeTestWithTwoFixups(); // assignable again after the move
    EXPECT_EQ(source.fixups.size(), 2u);
}

TEST(KvFixupSpec, EnableBlockFillsTheBlockAndTemplateKeysOnly)
{
    const KvFixupSpec fixup =
        makeEnableBlockFixup("dev0", "blk[1]", "Block 1", "counter-1.0", "Use a counter");
    EXPECT_EQ(fixup.action, 0); // ENABLE_BLOCK, the stored number
    // The template id takes key 6, past the three parameter keys 3 to 5 that only the
    // set-parameter builder adds.
    EXPECT_EQ(noticeTestKeys(fixup), (std::set<int> { 0, 1, 2, 6 }));
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::DEVICE_ID), "dev0");
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::LOCATION), "blk[1]");
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::LOCATION_DISPLAY_NAME), "Block 1");
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::TEMPLATE_ID), "counter-1.0");
    EXPECT_EQ(fixup.description, "Use a counter");
}

TEST(KvFixupSpec, DisableBlockCarriesThreeEntriesAndItsOwnDescription)
{
    const KvFixupSpec fixup = makeDisableBlockFixup("dev0", "blk[1]", "Block 1", "Counter %2");
    EXPECT_EQ(fixup.action, 1); // DISABLE_BLOCK
    // Only device, location and its display name are stored: disabling needs no template or
    // parameter.
    EXPECT_EQ(noticeTestKeys(fixup), (std::set<int> { 0, 1, 2 }));
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::LOCATION_DISPLAY_NAME), "Block 1");
    // A placeholder in the block's text stays as it is.
    EXPECT_EQ(fixup.description, "Disable Counter %2");
}

TEST(KvFixupSpec, SetParamKeepsEmptyTexts)
{
    const KvFixupSpec fixup =
        makeSetParamFixup("dev0", "", "Block 1", "period", "", "Period", "Set it");
    EXPECT_EQ(fixup.action, 2); // PARAMETER_VALUE
    EXPECT_EQ(noticeTestKeys(fixup), (std::set<int> { 0, 1, 2, 3, 4, 5 }));
    // Empty location and value texts are stored as entries rather than left out, so all six keys
    // remain.
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::LOCATION), "");
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::PARAM_ID), "period");
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::PARAM_VALUE), "");
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::PARAM_DISPLAY_NAME), "Period");
    EXPECT_EQ(fixup.description, "Set it");

    // Same description, different data: two distinct records.
    const KvFixupSpec other =
        makeSetParamFixup("dev0", "", "Block 1", "period", "5", "Period", "Set it");
    EXPECT_EQ(other.description, fixup.description);
    // The two records differ only in the value, so a fix-up cannot be told apart by its
    // description.
    EXPECT_NE(other.data, fixup.data);
}

// Identity: every field but the fix-ups' actions and data counts; the hash
// follows the identity and leaves the fix-ups out.
struct NoticeChange
{
    // Used as the test-name suffix and printed through PrintTo.
    const char *name;
    // Applied to a copy of the fixture.
    void (*change)(KvDesignNotice &);
    // Expected result of operator== against the unchanged fixture.
    bool same;
    // Expected equality of the two KvDesignNoticeHash values.
    bool sameHash;
};

// Makes gtest print a parameter by its name rather than by its raw bytes.
void PrintTo(const NoticeChange &c, std::ostream *os) { *os << c.name; }

class NoticeIdentity : public ::testing::TestWithParam<NoticeChange>
{
};

TEST_P(NoticeIdentity, ComparesEveryFieldButWhatFixupsDo)
{
    const NoticeChange &c = GetParam();
    const KvDesignNotice original = noticeTestWithTwoFixups();
    KvDesignNotice changed = original;
    c.change(changed);
    EXPECT_EQ(changed == original, c.same);
    // Both operators are checked, so != stays the exact negation of ==.
    EXPECT_EQ(changed != original, !c.same);
    const orvo::config_toolkit::KvDesignNoticeHash hash;
    // Fix-up edits keep the hash equal even where == fails; every other field change must move the
    // hash.
    EXPECT_EQ(hash(changed) == hash(original), c.sameHash);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeIdentity,
    ::testing::Values(
        NoticeChange { "Copy", [](KvDesignNotice &) {}, true, true },
        NoticeChange { "FixupData",
                       [](KvDesignNotice &n) {
                           n.fixups[1].data[KvFixupDataKey::PARAM_VALUE] = "11";
                           // Two fix-ups edited at once in both action and data, and still equal.
                           n.fixups[0].action = KvFixupAction::ENABLE_BLOCK;
                       },
                       true, true },
        NoticeChange { "FixupDescription",
                       [](KvDesignNotice &n) { n.fixups[1].description = "Other"; }, false, true },
        NoticeChange { "FixupDropped", [](KvDesignNotice &n) { n.fixups.pop_back(); }, false,
                       true },
        NoticeChange { "OwnerPathLonger", [](KvDesignNotice &n) { n.ownerPath.push_back("p"); },
                       false, false },
        NoticeChange { "OwnerPathElement", [](KvDesignNotice &n) { n.ownerPath[1] = "dev1"; },
                       false, false },
        NoticeChange { "Display", [](KvDesignNotice &n) { n.ownerPathDisplay = "MPN2: Block"; },
                       false, false },
        NoticeChange { "Severity", [](KvDesignNotice &n) { n.severity = 1; }, false, false },
        NoticeChange { "Message", [](KvDesignNotice &n) { n.message = "Broken!"; }, false, false },
        NoticeChange { "RootCause", [](KvDesignNotice &n) { n.isRootCause = false; }, false,
                       false }),
    [](const ::testing::TestParamInfo<NoticeChange> &info) { return info.param.name; });

// The combining step's figures, worked out by hand from its definition:
// the notice hash and the location-name hash depend on them.
TEST(KvHashCombine, MatchesTheSixtyFourBitStep)
{
    std::uint64_t h = 0;
    // h is reset to 0 before each step, so each expectation covers a single combine from a zero
    // seed.
    orvo::config_toolkit::hashCombine(h, 0);
    EXPECT_EQ(h, 0xe6546b64ULL);
    h = 0;
    orvo::config_toolkit::hashCombine(h, 1);
    EXPECT_EQ(h, 0xbbddcb5b9bc10e60ULL);
    h = 0;
    // The third case passes a negative value through hashWidened before combining.
    orvo::config_toolkit::hashCombine(h, orvo::config_toolkit::hashWidened(-1));
    EXPECT_EQ(h, 0x0e94074ef0199f19ULL);
}

} // namespace
