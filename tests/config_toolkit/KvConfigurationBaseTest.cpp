/*
 * Tests the shared configuration base through a minimal subclass whose notices() appends a list
 * the test owns. The base derives hasNoErrors and errorsText from whatever that list holds,
 * reports the version pair given to its constructor, and emits modifiedChanged and configLoaded
 * when asked. The helper builds each notice with an application location, so a case only picks a
 * kind and a message.
 */
#include "config_toolkit/KvConfigurationBase.h"
#include "config_toolkit/KvNotice.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;

namespace {

// Constructed as version 2.0; notices() appends list to the caller's vector in order, so the base
// sees exactly what a test placed there.
class FakeModel : public KvConfigurationBase
{
public:
    FakeModel() : KvConfigurationBase(2, 0) { }
    void notices(std::vector<KvNotice> &out) override { out.insert(out.end(), list.begin(), list.end()); }
    std::vector<KvNotice> list;
};

// Each notice gets a new application location, whose path the last test shows is empty.
KvNotice notice(const KvNoticeType &type, const char *message)
{
    return KvNotice(type, std::make_shared<KvApplicationLocation>(), QString::fromUtf8(message));
}

TEST(KvConfigurationBase, NoNoticesMeansNoErrors)
{
    FakeModel model;
    EXPECT_TRUE(model.hasNoErrors());
    EXPECT_EQ(model.errorsText(), "");
    EXPECT_EQ(model.majorVersion(), 2);
    EXPECT_EQ(model.minorVersion(), 0);
}

TEST(KvConfigurationBase, NumbersEveryNoticeWithFinalDot)
{
    FakeModel model;
    model.list.push_back(notice(errorNoticeType(), "A"));
    model.list.push_back(notice(errorNoticeType(), "B."));
    EXPECT_FALSE(model.hasNoErrors());
    // Notices are numbered from 1 and each ends with one dot: "A" gains one, "B." keeps its own,
    // and the lines are joined by newlines with none after the last.
    EXPECT_EQ(model.errorsText(), "1. A.\n2. B.");
}

TEST(KvConfigurationBase, OnlyTheErrorKindCounts)
{
    FakeModel model;
    model.list.push_back(
        notice(KvNoticeType(20, QStringLiteral("Warning"), QStringLiteral("Warnings")), "W"));
    // A warning still fills errorsText while hasNoErrors stays true, so the two answer different
    // questions.
    EXPECT_TRUE(model.hasNoErrors());
    EXPECT_EQ(model.errorsText(), "1. W.");

    // Same order but another name is not an error; another icon still is.
    model.list = { notice(KvNoticeType(10, QStringLiteral("Warning"), QString()), "x") };
    // Order 10 with the name Warning is not an error: matching the error's order alone is not
    // enough.
    EXPECT_TRUE(model.hasNoErrors());
    KvNoticeType copy = errorNoticeType();
    copy.pluralName = QStringLiteral("other");
    model.list = { notice(copy, "y") };
    // A copy of the error kind with only pluralName changed still counts as an error.
    EXPECT_FALSE(model.hasNoErrors());
}

TEST(KvConfigurationBase, SetModifiedAlwaysEmits)
{
    FakeModel model;
    QSignalSpy spy(&model, &KvConfigurationBase::modifiedChanged);
    model.setModified(false);
    model.setModified(false);
    // Two calls with the same value give two emissions, so listeners cannot rely on a change
    // having happened.
    EXPECT_EQ(spy.count(), 2);
    model.setModified(true);
    EXPECT_TRUE(model.isModified());
    // The flag is also readable as a Qt property by this name.
    EXPECT_TRUE(model.property("isModified").toBool());

    QSignalSpy loaded(&model, &KvConfigurationBase::configLoaded);
    model.onConfigLoaded();
    EXPECT_EQ(loaded.count(), 1);
}

TEST(KvNotice, ErrorKindOnTheConsole)
{
    const KvNoticeType &type = errorNoticeType();
    EXPECT_EQ(type.order, 10);
    EXPECT_EQ(type.name, "Error");
    EXPECT_EQ(type.pluralName, "Errors");
    EXPECT_FALSE(type.hasIcon());
    // The kind is one object returned by reference, so every call yields the same address.
    EXPECT_EQ(&type, &errorNoticeType());
}

TEST(KvNotice, CopiesShareTheLocation)
{
    // The heap copy is deleted before its own copy is checked; since the location is shared, the
    // second notice keeps it alive.
    auto *copy = new KvNotice(notice(errorNoticeType(), "m"));
    KvNotice second = *copy;
    std::weak_ptr<KvLocation> location = second.location;
    delete copy;
    ASSERT_FALSE(location.expired());
    EXPECT_TRUE(second.location->path().isEmpty());

    // clone gives a separate location with the same empty path, named after the application.
    const auto clone = second.location->clone();
    EXPECT_TRUE(clone->path().isEmpty());
    EXPECT_EQ(clone->displayName(), QCoreApplication::applicationName());
}

} // namespace
