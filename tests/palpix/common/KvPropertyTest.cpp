/*
 * Tests the shared property behaviour through the integer kind, plus the double kind for NaN. It
 * covers the construction fields and their defaults, accumulated error text and change signalling.
 * It also covers the current, project and default values with their restore paths, and which
 * settings copyFrom takes from another property or leaves alone. The fixture parents the property
 * to a plain QObject, so the property is deleted along with it.
 */
#include "palpix/common/KvPropertyBool.h"
#include "palpix/common/KvPropertyDouble.h"
#include "palpix/common/KvPropertyInt.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace orvo::palpix::common;

namespace {

class KvPropertyTest : public ::testing::Test
{
protected:
    QObject owner;
    // Constructed with value 5, which also becomes its project value and its default value.
    KvPropertyInt *prop = new KvPropertyInt(QStringLiteral("P"), QStringLiteral("Prop"), 5, &owner);
};

} // namespace

TEST_F(KvPropertyTest, ConstructionSetsFieldsAndThreeEqualValues)
{
    EXPECT_EQ(prop->name(), QStringLiteral("P"));
    EXPECT_EQ(prop->displayName(), QStringLiteral("Prop"));
    EXPECT_EQ(prop->parent(), &owner);
    EXPECT_TRUE(prop->isVisible());
    EXPECT_TRUE(prop->isEditable());
    EXPECT_TRUE(prop->toolTip().isEmpty());
    EXPECT_TRUE(prop->readOnlyText().isEmpty());
    EXPECT_TRUE(prop->items().isEmpty());
    EXPECT_TRUE(prop->checkedItems().isEmpty());
    EXPECT_EQ(prop->typedValue(), 5u);
    EXPECT_EQ(prop->typedProjectValue(), 5u);
    EXPECT_EQ(prop->typedDefaultValue(), 5u);
    EXPECT_FALSE(prop->differsFromProject());
    EXPECT_FALSE(prop->differsFromDefault());
}

TEST_F(KvPropertyTest, ErrorsAccumulateLineByLineUntilCleared)
{
    EXPECT_EQ(prop->errorText(), QString());
    // Errors are joined with a newline, oldest first, and clearErrors empties the text.
    prop->addError(QStringLiteral("first"));
    EXPECT_EQ(prop->errorText(), QStringLiteral("first"));
    prop->addError(QStringLiteral("second"));
    EXPECT_EQ(prop->errorText(), QStringLiteral("first\nsecond"));
    prop->clearErrors();
    EXPECT_EQ(prop->errorText(), QString());
}

TEST_F(KvPropertyTest, SetTypedValueEmitsOnlyOnRealChange)
{
    QSignalSpy spy(prop, &KvProperty::valueChanged);
    // Setting the value the property already holds emits nothing.
    prop->setTypedValue(5);
    EXPECT_EQ(spy.count(), 0);
    prop->setTypedValue(6);
    EXPECT_EQ(spy.count(), 1);
    prop->setTypedValue(6);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(KvPropertyTest, ProjectAndDefaultValuesTrackChangesAndRestore)
{
    QSignalSpy spy(prop, &KvProperty::valueChanged);
    prop->setTypedValue(7);
    EXPECT_TRUE(prop->differsFromProject());
    EXPECT_TRUE(prop->differsFromDefault());

    // storeProjectValue makes the current value 7 the project value without a signal; the default
    // stays 5.
    prop->storeProjectValue();
    EXPECT_EQ(spy.count(), 1); // storing is silent
    EXPECT_FALSE(prop->differsFromProject());
    EXPECT_TRUE(prop->differsFromDefault());
    EXPECT_EQ(prop->projectValueText(), QStringLiteral("7"));

    prop->restoreProjectValue(); // unchanged: no signal
    EXPECT_EQ(spy.count(), 1);

    prop->setTypedValue(9);
    // Restoring from 9 back to the project value 7 is a real change and emits. Restoring the
    // default 5 below emits again.
    prop->restoreProjectValue();
    EXPECT_EQ(prop->typedValue(), 7u);
    EXPECT_EQ(spy.count(), 3);

    prop->restoreDefaultValue();
    EXPECT_EQ(prop->typedValue(), 5u);
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(prop->defaultValueText(), QStringLiteral("5"));
}

TEST_F(KvPropertyTest, RestoreGoesThroughTheKindsRangeCheck)
{
    prop->setTypedValue(200);
    prop->storeProjectValue();
    // setRange does not check the stored project value. Restoring 200 then goes through the range
    // check of 1 to 100 and is dropped, keeping 50.
    prop->setRange(1, 100);
    prop->setTypedValue(50);
    prop->restoreProjectValue(); // 200 is now out of range: dropped
    EXPECT_EQ(prop->typedValue(), 50u);
}

TEST_F(KvPropertyTest, CopyFromTakesValuesSilentlyAndKeepsOwnPresentation)
{
    KvPropertyInt other(QStringLiteral("Q"), QStringLiteral("Other"), 42, nullptr);
    other.setTypedValue(43);
    other.setRange(10, 50);
    other.setReadOnlyText(QStringLiteral("Auto-calibrated"));
    other.setItems({ KvEnumItem(QVariant(1)) });
    other.setCheckedItems({ QStringLiteral("1") });
    other.setVisible(false);
    other.setEditable(false);
    other.setToolTip(QStringLiteral("tip"));
    other.addError(QStringLiteral("bad"));

    prop->setToolTip(QStringLiteral("mine"));
    prop->addError(QStringLiteral("own error"));
    QSignalSpy spy(prop, &KvProperty::valueChanged);
    // copyFrom silently takes the current, project and default values, the range, the read-only
    // text, the items and the checked items. It keeps this property's name, display name, tool
    // tip, visibility, editability and errors.
    prop->copyFrom(other);

    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(prop->typedValue(), 43u);
    EXPECT_EQ(prop->typedProjectValue(), 42u);
    EXPECT_EQ(prop->typedDefaultValue(), 42u);
    EXPECT_EQ(prop->minimum(), 10u);
    EXPECT_EQ(prop->maximum(), 50u);
    EXPECT_EQ(prop->readOnlyText(), QStringLiteral("Auto-calibrated"));
    ASSERT_EQ(prop->items().size(), 1);
    EXPECT_EQ(prop->checkedItems(), QStringList { QStringLiteral("1") });

    EXPECT_EQ(prop->name(), QStringLiteral("P"));
    EXPECT_EQ(prop->displayName(), QStringLiteral("Prop"));
    EXPECT_EQ(prop->toolTip(), QStringLiteral("mine"));
    EXPECT_TRUE(prop->isVisible());
    EXPECT_TRUE(prop->isEditable());
    EXPECT_EQ(prop->errorText(), QStringLiteral("own error"));
}

TEST(KvPropertyDoubleChange, NanAlwaysCountsAsAChange)
{
    KvPropertyDouble prop(QStringLiteral("D"), QString(), 1.0, 1.0, nullptr);
    QSignalSpy spy(&prop, &KvProperty::valueChanged);
    // NaN never compares equal to itself, so each set counts as a change and emits. It also
    // differs from the default 1.0.
    prop.setTypedValue(std::nan(""));
    prop.setTypedValue(std::nan(""));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(prop.differsFromDefault());
}
