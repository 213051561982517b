/*
 * Tests a property table that holds properties both directly and through sub-groups. The fixture
 * builds one table whose sub-group holds a and b, while c is added to the table alone. The cases
 * check how the table and the sub-group name themselves. They also check that additions made
 * through a sub-group land in the table's list in call order, that lookup matches names exactly,
 * and that each container holding a property forwards its value changes. The last cases cover the
 * announcements made by storeValues and onConfigLoaded.
 */
#include "palpix/common/KvProperties.h"
#include "palpix/common/KvPropertyBool.h"
#include "palpix/common/KvPropertyGroup.h"
#include "palpix/common/KvPropertyInt.h"
#include "palpix/common/KvPropertyString.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo::palpix::common;

namespace {

// A table with one sub-group holding a and b, and c added to the table only.
class KvPropertiesTest : public ::testing::Test
{
protected:
    // The table has no QObject parent and lives as a fixture member. The properties below are
    // created as its children, so they are destroyed with it.
    KvProperties table { QStringLiteral("ScvProperties"), QStringLiteral("SCV parameters"),
                         nullptr };
    KvPropertyInt *a = new KvPropertyInt(QStringLiteral("A"), QString(), 1, &table);
    KvPropertyBool *b = new KvPropertyBool(QStringLiteral("B"), QString(), false, &table);
    KvPropertyInt *c = new KvPropertyInt(QStringLiteral("C"), QString(), 3, &table);
    KvPropertyGroup *sub = nullptr;

    void SetUp() override
    {
        // The group takes the table as both its owner and its QObject parent. It reports the
        // table's element name with its own display name.
        sub = new KvPropertyGroup(&table, QStringLiteral("Sub"));
        // addProperty returns the container it was called on, so calls chain. Adding to the
        // sub-group also appends to the table, which is why c, added afterward, ends the table's
        // list as a, b, c.
        KvProperties *chained = sub->addProperty(a)->addProperty(b);
        EXPECT_EQ(chained, sub);
        EXPECT_EQ(table.addProperty(c), &table);
    }
};

} // namespace

TEST_F(KvPropertiesTest, GroupInformationNamesTheTable)
{
    EXPECT_EQ(table.elementName(), QStringLiteral("ScvProperties"));
    EXPECT_EQ(table.displayName(), QStringLiteral("SCV parameters"));
    // Every table carries a group-information entry that is not editable and is parented to the
    // table itself.
    ASSERT_NE(table.groupInfo(), nullptr);
    EXPECT_FALSE(table.groupInfo()->isEditable());
    EXPECT_EQ(table.groupInfo()->value().toString(), QString());
    EXPECT_EQ(table.groupInfo()->parent(), &table);

    EXPECT_EQ(sub->elementName(), QStringLiteral("ScvProperties"));
    EXPECT_EQ(sub->displayName(), QStringLiteral("Sub"));
    EXPECT_EQ(sub->owner(), &table);
    EXPECT_EQ(sub->parent(), &table);
}

TEST_F(KvPropertiesTest, SubGroupAdditionsReachBothListsInOrder)
{
    EXPECT_EQ(table.properties(), (QVector<KvProperty *> { a, b, c }));
    EXPECT_EQ(sub->properties(), (QVector<KvProperty *> { a, b }));
    EXPECT_EQ(table.groups(), QVector<KvPropertyGroup *> { sub });
    EXPECT_TRUE(sub->groups().isEmpty());
}

TEST_F(KvPropertiesTest, FindPropertyIsExactAndCaseSensitive)
{
    EXPECT_EQ(table.findProperty(QStringLiteral("B")), b);
    EXPECT_EQ(table.findProperty(QStringLiteral("b")), nullptr);
    EXPECT_EQ(table.findProperty(QStringLiteral("D")), nullptr);
    // Lookup searches only the container it is called on, so the sub-group does not find c, which
    // was added to the table alone.
    EXPECT_EQ(sub->findProperty(QStringLiteral("C")), nullptr);
}

TEST_F(KvPropertiesTest, ChangesAreForwardedByTableAndSubGroup)
{
    QSignalSpy tableSpy(&table, &KvProperties::propertyValueChanged);
    QSignalSpy subSpy(sub, &KvProperties::propertyValueChanged);
    // a belongs to both containers, so one change reaches both spies. c below reaches only the
    // table, and setting a to its current value 2 again emits nothing.
    a->setTypedValue(2);
    EXPECT_EQ(tableSpy.count(), 1);
    EXPECT_EQ(subSpy.count(), 1);
    c->setTypedValue(4);
    EXPECT_EQ(tableSpy.count(), 2);
    EXPECT_EQ(subSpy.count(), 1);
    a->setTypedValue(2);
    EXPECT_EQ(tableSpy.count(), 2);
}

TEST_F(KvPropertiesTest, StoreValuesMakesProjectValuesAndAnnouncesOnce)
{
    a->setTypedValue(5);
    b->setTypedValue(true);
    QSignalSpy stored(&table, &KvProperties::proValuesStored);
    QSignalSpy changed(&table, &KvProperties::propertyValueChanged);
    // storeValues makes each current value the project value without emitting
    // propertyValueChanged, then emits proValuesStored once. An empty table still emits it once.
    table.storeValues();
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(a->differsFromProject());
    EXPECT_FALSE(b->differsFromProject());

    KvProperties empty(QStringLiteral("E"), QString(), nullptr);
    QSignalSpy emptyStored(&empty, &KvProperties::proValuesStored);
    empty.storeValues();
    EXPECT_EQ(emptyStored.count(), 1);
}

TEST_F(KvPropertiesTest, OnConfigLoadedAnnouncesEveryValue)
{
    QSignalSpy aSpy(a, &KvProperty::valueChanged);
    QSignalSpy cSpy(c, &KvProperty::valueChanged);
    QSignalSpy tableSpy(&table, &KvProperties::propertyValueChanged);
    // onConfigLoaded makes each property emit valueChanged even though no value changed, so the
    // table forwards three signals, one each for a, b and c.
    table.onConfigLoaded();
    EXPECT_EQ(aSpy.count(), 1);
    EXPECT_EQ(cSpy.count(), 1);
    EXPECT_EQ(tableSpy.count(), 3);
}
