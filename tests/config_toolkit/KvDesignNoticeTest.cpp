// The engine's notice record and the fix-ups it carries: what construction
// stores, that copies share no fix-up, what a move leaves behind, and the
// data each of the three fix-up builders fills under the engine's keys
// (the numbers are the stored format, so they are written out).
#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvFixupSpec.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using orvo::config_toolkit::KvDesignNotice;
using namespace orvo::config_toolkit::validation;

std::set<int> noticeTestKeys(const KvFixupSpec &fixup)
{
    std::set<int> keys;
    for (const auto &entry : fixup.data)
        keys.insert(entry.first);
    return keys;
}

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
    copy.fixups[1].data[KvFixupDataKey::PARAM_VALUE] = "99";
    copy.fixups[0].data.erase(KvFixupDataKey::LOCATION);
    copy.fixups[0].description = "changed";
    copy.isRootCause = false;

    EXPECT_EQ(original.fixups[1].data.at(KvFixupDataKey::PARAM_VALUE), "10");
    EXPECT_EQ(original.fixups[0].data.count(KvFixupDataKey::LOCATION), 1u);
    EXPECT_EQ(original.fixups[0].description, "Disable Counter");
    EXPECT_TRUE(original.isRootCause);
}

TEST(KvDesignNotice, MovedFromNoticeIsEmptyAndStillUsable)
{
    KvDesignNotice source = noticeTestWithTwoFixups();
    source.isRootCause = false;
    std::vector<KvDesignNotice> list;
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
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::LOCATION), "");
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::PARAM_ID), "period");
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::PARAM_VALUE), "");
    EXPECT_EQ(fixup.data.at(KvFixupDataKey::PARAM_DISPLAY_NAME), "Period");
    EXPECT_EQ(fixup.description, "Set it");

    // Same description, different data: two distinct records.
    const KvFixupSpec other =
        makeSetParamFixup("dev0", "", "Block 1", "period", "5", "Period", "Set it");
    EXPECT_EQ(other.description, fixup.description);
    EXPECT_NE(other.data, fixup.data);
}

} // namespace
