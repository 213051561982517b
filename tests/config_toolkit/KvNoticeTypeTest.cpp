// The notice kinds under a console application: their orders and titles are
// fixed, each is one object for the whole process, and none carries an icon,
// since nothing on the console could show one.
#include "config_toolkit/KvNotice.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo::config_toolkit;

struct NoticeKindCase
{
    const KvNoticeType &(*kind)();
    int order;
    const char *name;
    const char *pluralName;
};

class NoticeKindOnTheConsole : public ::testing::TestWithParam<NoticeKindCase>
{
};

TEST_P(NoticeKindOnTheConsole, OrderTitlesAndNoIcon)
{
    const NoticeKindCase &expected = GetParam();
    const KvNoticeType &type = expected.kind();
    EXPECT_EQ(type.order, expected.order);
    EXPECT_EQ(type.name, expected.name);
    EXPECT_EQ(type.pluralName, expected.pluralName);
    EXPECT_FALSE(type.hasIcon());
    EXPECT_TRUE(type.iconName.isEmpty());
    EXPECT_TRUE(type.iconFallback.isEmpty());
    EXPECT_FALSE(type.fadedIcon);
    EXPECT_EQ(&expected.kind(), &type);
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, NoticeKindOnTheConsole,
    ::testing::Values(NoticeKindCase { errorNoticeType, 10, "Error", "Errors" },
                      NoticeKindCase { warningNoticeType, 20, "Warning", "Warnings" },
                      NoticeKindCase { taskNoticeType, 30, "Task", "Tasks" },
                      NoticeKindCase { infoNoticeType, 40, "Info", "Infos" },
                      NoticeKindCase { sideEffectNoticeType, 50, "Side Effect", "Side Effects" }));

TEST(KvNoticeType, FadingTakesNoPartInTheKind)
{
    KvNoticeType faded = warningNoticeType();
    faded.fadedIcon = true;
    EXPECT_TRUE(faded.sameKind(warningNoticeType()));
    // Side effects share the warning's icon, not its kind.
    EXPECT_FALSE(sideEffectNoticeType().sameKind(warningNoticeType()));
}

} // namespace
