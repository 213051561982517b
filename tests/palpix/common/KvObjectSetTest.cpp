#include "palpix/common/KvObjectSet.h"

#include <QPointer>

#include <gtest/gtest.h>

using orvo::palpix::common::KvObjectSet;

namespace {

// A set that adds parentless objects, as the sensor set does, or makes itself
// their parent, as the widget and electrode sets do.
class TestSet : public KvObjectSet<QObject>
{
public:
    QObject *add(bool parented)
    {
        auto *object = new QObject(parented ? this : nullptr);
        list().append(object);
        return object;
    }
    QObject *takeLast() { return list().takeLast(); }
};

} // namespace

TEST(KvObjectSet, OwnsItsObjectsWhateverTheirParent)
{
    QPointer<QObject> loose;
    QPointer<QObject> child;
    QPointer<QObject> taken;
    {
        TestSet set;
        loose = set.add(false);
        child = set.add(true);
        EXPECT_EQ(set.count(), 2);
        EXPECT_EQ(set.at(0), loose.data());
        EXPECT_EQ(set.objects().last(), child.data());

        set.clear();
        EXPECT_EQ(set.count(), 0);
        EXPECT_TRUE(loose.isNull());
        EXPECT_TRUE(child.isNull());

        loose = set.add(false);
        child = set.add(true);
        taken = set.takeLast(); // out of the list, still a QObject child
        EXPECT_EQ(set.count(), 1);
    }
    EXPECT_TRUE(loose.isNull());
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(taken.isNull());
}
