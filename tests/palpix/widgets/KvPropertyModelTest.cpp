/*
 * Tests KvPropertyModel without a view: a two-column Name/Value tree whose top rows are groups and
 * whose children are a property table's visible properties. Most tests use the hand-built
 * KvHandTable; one uses a real widget table from a KvConfiguration. The fixture points the model
 * at the table once; each test then changes properties and reads data() by role, flags() and the
 * menu from createContextMenu. Most reads happen without calling setProperties again, so the
 * texts, fonts, colours and icons come from the property at read time, while the row structure is
 * fixed when the tree is built. setData edits reach the property at once but announce dataChanged
 * only after the event loop turns; restore actions announce at once.
 */
#include "KvPropertyTables.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/widgets/KvPropertyModel.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo::palpix;
using namespace orvo::palpix::common;
using kvwidgetstest::KvHandTable;
using kvwidgetstest::rowOf;

namespace kvpropertymodeltest {

class KvPropertyModelTest : public ::testing::Test
{
protected:
    // Built once per test. Later property changes are seen without rebuilding, except visibility.
    KvPropertyModelTest() { model.setProperties(&hand.table); }

    // rowOf finds the property's row by name and gives the index in the requested column.
    QVariant data(const QString &name, int column, int role) const
    {
        return model.data(rowOf(model, name, column), role);
    }
    QStringList menuEntries(KvProperty *property)
    {
        // With a null parent the test owns the menu. It is deleted here because it is never shown
        // and so never closed.
        QMenu *menu = model.createContextMenu(nullptr, property);
        if (!menu)
            return { QStringLiteral("<none>") };
        QStringList texts;
        for (QAction *action : menu->actions())
            texts.append(action->text());
        // Menus shown by the grid delete themselves on close, so this attribute must be set.
        EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose));
        delete menu;
        return texts;
    }

    // Declared before model, which is constructed from it; the colour tests read the same palette.
    QPalette palette;
    KvHandTable hand;
    KvPropertyModel model { palette, nullptr };
};

TEST_F(KvPropertyModelTest, NullTableGivesNoRowsButKeepsTheHeader)
{
    model.setProperties(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    // Only horizontal DisplayRole for sections 0 and 1 has a value; any other column, orientation
    // or role is empty.
    EXPECT_FALSE(model.headerData(2, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.index(0, 0).isValid());
}

// Groups in creation order, visible properties in their order; a group
// without a visible property and a property outside every group get no row.
TEST_F(KvPropertyModelTest, TreeHoldsSubGroupsAndTheirVisibleProperties)
{
    ASSERT_EQ(model.rowCount(), 2);
    QStringList shape;
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        EXPECT_FALSE(model.parent(group).isValid());
        // The value cell of a group reports no children.
        EXPECT_EQ(model.rowCount(model.index(g, 1)), 0); // only column 0 has children
        QStringList names;
        for (int r = 0; r < model.rowCount(group); ++r) {
            const QModelIndex row = model.index(r, 1, group);
            EXPECT_EQ(model.parent(row), group);
            EXPECT_EQ(model.rowCount(row), 0);
            names.append(model.data(model.index(r, 0, group)).toString());
        }
        shape.append(model.data(group).toString() + QStringLiteral(": ")
                     + names.join(QStringLiteral(", ")));
    }
    // Hidden properties, and a group whose properties are all hidden, get no row.
    EXPECT_EQ(shape,
              QStringList({ QStringLiteral("Values: Flag, Count, Label, Locked, Locked flag"),
                            QStringLiteral("Choices: Choice, List") }));
    // Indexes outside the tree (row 2, column 2, a sixth child, a negative row) come back invalid
    // instead of asserting.
    EXPECT_FALSE(model.index(2, 0).isValid());
    EXPECT_FALSE(model.index(0, 2).isValid());
    EXPECT_FALSE(model.index(5, 0, model.index(0, 0)).isValid());
    EXPECT_FALSE(model.index(-1, 0).isValid());

    // Nodes: depth 1 for groups, 2 for properties; findChild by name.
    auto *groupNode = static_cast<KvPropertyModel::Node *>(model.index(1, 0).internalPointer());
    EXPECT_EQ(groupNode->depth(), 1);
    // The second group's row number is 1.
    EXPECT_EQ(groupNode->row, 1);
    KvPropertyModel::Node *list = groupNode->findChild(QStringLiteral("LIST"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property, hand.list);
    EXPECT_EQ(list->depth(), 2);
    EXPECT_EQ(list->row, 1);
    // findChild compares names case-sensitively and searches only this group's children; FLAG
    // lives in the first group.
    EXPECT_EQ(groupNode->findChild(QStringLiteral("list")), nullptr);
    EXPECT_EQ(groupNode->findChild(QStringLiteral("FLAG")), nullptr);

    // Visibility is read when the tree is built, not later.
    hand.hidden->setVisible(true);
    // Still 5 rows after setVisible: the tree keeps the shape it was built with.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 5);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setProperties(&hand.table);
    // Rebuilding is one model reset, not row inserts.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 3); // "Nothing shown" now shows Hidden
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 6);
    EXPECT_EQ(model.rowCount(model.index(1, 0)), 1);
}

TEST_F(KvPropertyModelTest, UnchangedPropertyShowsItsValueAndNoMarks)
{
    // The Name column shows the display name, the Value column the value text.
    EXPECT_EQ(data("COUNT", 0, Qt::DisplayRole).toString(), QStringLiteral("Count"));
    EXPECT_EQ(data("COUNT", 1, Qt::DisplayRole).toString(), QStringLiteral("10"));
    // EditRole gives the property's raw value, 10u, which the Name column lacks.
    EXPECT_EQ(data("COUNT", 1, Qt::EditRole), QVariant(10u));
    EXPECT_FALSE(data("COUNT", 0, Qt::EditRole).isValid());
    for (int column : { 0, 1 }) {
        for (int role : { int(Qt::DecorationRole), int(Qt::ToolTipRole), int(Qt::FontRole),
                          int(Qt::BackgroundRole), int(Qt::ForegroundRole), int(Qt::CheckStateRole),
                          int(Qt::UserRole), int(Qt::SizeHintRole) })
            EXPECT_FALSE(data("COUNT", column, role).isValid()) << column << " " << role;
    }
    // Only the value cell of an editable property is editable.
    EXPECT_EQ(model.flags(rowOf(model, "COUNT", 1)),
              Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_EQ(model.flags(rowOf(model, "COUNT", 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Equal to both project and default, so there is nothing to restore and no menu.
    EXPECT_EQ(menuEntries(hand.count), QStringList { QStringLiteral("<none>") });
}

TEST_F(KvPropertyModelTest, ChangedFaultyPropertyIsBoldAndExplainsItself)
{
    // Project value 12, current 14, default 10: the value differs from both, so both tooltip lines
    // and both menu entries appear.
    hand.count->setValue(12);
    hand.count->storeProjectValue();
    hand.count->setValue(14);
    hand.count->addError(QStringLiteral("Too high"));
    hand.count->addError(QStringLiteral("Odd"));
    EXPECT_EQ(data("COUNT", 1, Qt::ToolTipRole).toString(),
              QStringLiteral("Project: 12\nDefault: 10\nError: Too high\nOdd"));
    EXPECT_EQ(data("COUNT", 0, Qt::ToolTipRole).toString(), QStringLiteral("Error: Too high\nOdd"));
    // Weight 75 is bold. Only the value cell turns bold when the value is changed.
    EXPECT_EQ(data("COUNT", 1, Qt::FontRole).value<QFont>().weight(), 75);
    EXPECT_FALSE(data("COUNT", 0, Qt::FontRole).isValid());
    // The error icon and error tooltip go to the Name cell only.
    const QIcon error = data("COUNT", 0, Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(error.pixmap(16).isNull());
    EXPECT_FALSE(data("COUNT", 1, Qt::DecorationRole).isValid());
    EXPECT_EQ(
        menuEntries(hand.count),
        QStringList({ QStringLiteral("To project value"), QStringLiteral("To default value") }));

    // Only the lines that apply: back at the project value, only the default
    // and the error remain; without the error, only the default.
    hand.count->restoreProjectValue();
    EXPECT_EQ(data("COUNT", 1, Qt::ToolTipRole).toString(),
              QStringLiteral("Default: 10\nError: Too high\nOdd"));
    EXPECT_EQ(menuEntries(hand.count), QStringList { QStringLiteral("To default value") });
    hand.count->clearErrors();
    EXPECT_EQ(data("COUNT", 1, Qt::ToolTipRole).toString(), QStringLiteral("Default: 10"));
    EXPECT_FALSE(data("COUNT", 0, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(data("COUNT", 0, Qt::DecorationRole).isValid());

    // Equal to the default but not to the project value.
    hand.count->storeProjectValue();
    hand.count->restoreDefaultValue();
    EXPECT_EQ(data("COUNT", 1, Qt::ToolTipRole).toString(), QStringLiteral("Project: 12"));
    EXPECT_EQ(menuEntries(hand.count), QStringList { QStringLiteral("To project value") });
}

TEST_F(KvPropertyModelTest, HelpTextEarnsTheHelpIconAndTheNameToolTip)
{
    hand.label->setToolTip(QStringLiteral("What the label says."));
    // A help text becomes the Name cell's tooltip and earns the help icon.
    EXPECT_EQ(data("LABEL", 0, Qt::ToolTipRole).toString(), QStringLiteral("What the label says."));
    const QIcon help = data("LABEL", 0, Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(help.pixmap(16).isNull());
    // An error takes the place of both.
    hand.label->addError(QStringLiteral("Bad"));
    EXPECT_EQ(data("LABEL", 0, Qt::ToolTipRole).toString(), QStringLiteral("Error: Bad"));
    const QIcon error = data("LABEL", 0, Qt::DecorationRole).value<QIcon>();
    // Different cache keys show the error icon has replaced the help icon.
    EXPECT_NE(error.cacheKey(), help.cacheKey());
    // The images are made once and shared.
    EXPECT_EQ(data("COUNT", 0, Qt::DecorationRole).isValid(), false);
    hand.count->setToolTip(QStringLiteral("x"));
    // Any property's help icon has the same cache key, so one icon is built and reused.
    EXPECT_EQ(data("COUNT", 0, Qt::DecorationRole).value<QIcon>().cacheKey(), help.cacheKey());
}

TEST_F(KvPropertyModelTest, ReadOnlyPropertyIsGreyWithLockAndReadOnlyText)
{
    // Read-only rows use the palette's disabled window-text colour in both columns.
    const QColor grey = palette.color(QPalette::Disabled, QPalette::WindowText);
    // The display shows the read-only text, while EditRole still gives the raw value 3u.
    EXPECT_EQ(data("LOCKED", 1, Qt::DisplayRole).toString(), QStringLiteral("Set by hand"));
    EXPECT_EQ(data("LOCKED", 1, Qt::EditRole), QVariant(3u));
    EXPECT_EQ(data("LOCKED", 0, Qt::ForegroundRole).value<QColor>(), grey);
    EXPECT_EQ(data("LOCKED", 1, Qt::ForegroundRole).value<QColor>(), grey);
    // The lock icon sits on the value cell, not the name cell.
    EXPECT_FALSE(data("LOCKED", 1, Qt::DecorationRole).value<QIcon>().pixmap(16).isNull());
    EXPECT_FALSE(data("LOCKED", 0, Qt::DecorationRole).isValid());
    EXPECT_EQ(model.flags(rowOf(model, "LOCKED", 1)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Nothing to restore on a read-only row, however it differs.
    hand.locked->setValue(5);
    // Read-only rows offer no restore menu even though 5 differs from the stored values.
    EXPECT_EQ(menuEntries(hand.locked), QStringList { QStringLiteral("<none>") });

    // A read-only bool: no check box, though the cell stays checkable.
    EXPECT_FALSE(data("LOCKED_FLAG", 1, Qt::CheckStateRole).isValid());
    EXPECT_EQ(data("LOCKED_FLAG", 1, Qt::DisplayRole).toString(), QStringLiteral("true"));
    EXPECT_TRUE(model.flags(rowOf(model, "LOCKED_FLAG", 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(rowOf(model, "LOCKED_FLAG", 1)) & Qt::ItemIsEditable);

    // Editable again: its own value, no lock, normal colour.
    hand.locked->setEditable(true);
    // Made editable, the row shows its real value 5 instead of the read-only text.
    EXPECT_EQ(data("LOCKED", 1, Qt::DisplayRole).toString(), QStringLiteral("5"));
    EXPECT_FALSE(data("LOCKED", 1, Qt::DecorationRole).isValid());
    EXPECT_FALSE(data("LOCKED", 1, Qt::ForegroundRole).isValid());
    // Read-only without a read-only text: its value text.
    hand.count->setEditable(false);
    // Without a read-only text, a read-only row falls back to its value text.
    EXPECT_EQ(data("COUNT", 1, Qt::DisplayRole).toString(), QStringLiteral("10"));
}

TEST_F(KvPropertyModelTest, GroupRowsAreBoldMidlightAndInert)
{
    const QModelIndex name = model.index(0, 0);
    const QModelIndex value = model.index(0, 1);
    // Group rows use the active Midlight colour; property rows get no background.
    const QColor midlight = palette.color(QPalette::Active, QPalette::Midlight);
    EXPECT_EQ(model.data(name).toString(), QStringLiteral("Values"));
    EXPECT_EQ(model.data(value).toString(), QString());
    for (const QModelIndex &index : { name, value }) {
        EXPECT_EQ(model.data(index, Qt::FontRole).value<QFont>().weight(), 75);
        EXPECT_EQ(model.data(index, Qt::BackgroundRole).value<QColor>(), midlight);
        EXPECT_FALSE(model.data(index, Qt::ForegroundRole).isValid());
        EXPECT_FALSE(model.data(index, Qt::DecorationRole).isValid());
        EXPECT_FALSE(model.data(index, Qt::CheckStateRole).isValid());
        EXPECT_FALSE(model.flags(index) & Qt::ItemIsEditable);
    }
    EXPECT_FALSE(model.data(value, Qt::ToolTipRole).isValid());
    // Property rows get no background.
    EXPECT_FALSE(data("COUNT", 0, Qt::BackgroundRole).isValid());
    // createContextMenu returns no menu for whatever propertyOf gives for a group row.
    EXPECT_EQ(menuEntries(KvPropertyModel::propertyOf(name)),
              QStringList { QStringLiteral("<none>") });
}

// A check box click arrives as the check state (2 or 0); the views are told
// after the event loop turns, once the view has finished committing.
TEST_F(KvPropertyModelTest, CheckStateEditReachesThePropertyAndRefreshesLater)
{
    const QModelIndex flag = rowOf(model, "FLAG", 1);
    EXPECT_EQ(model.data(flag, Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(model.data(flag, Qt::DisplayRole).toString(), QStringLiteral("false"));
    EXPECT_EQ(model.flags(flag),
              Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // int(Qt::Checked) is 2. It reaches the property at once, but dataChanged is queued.
    EXPECT_TRUE(model.setData(flag, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(hand.flag->typedValue());
    EXPECT_EQ(changed.count(), 0);
    QApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    // Invalid top-left and bottom-right with no roles: a whole-model refresh notice.
    EXPECT_FALSE(changed.at(0).at(0).toModelIndex().isValid());
    EXPECT_FALSE(changed.at(0).at(1).toModelIndex().isValid());
    EXPECT_TRUE(changed.at(0).at(2).value<QVector<int>>().isEmpty());
    EXPECT_EQ(model.data(flag, Qt::CheckStateRole), QVariant(Qt::Checked));
    // Checked differs from the default false, so the value cell is bold.
    EXPECT_EQ(model.data(flag, Qt::FontRole).value<QFont>().weight(), 75);

    EXPECT_TRUE(model.setData(flag, int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_FALSE(hand.flag->typedValue());

    // A value the property refuses leaves it; the views are refreshed anyway.
    EXPECT_TRUE(model.setData(rowOf(model, "COUNT", 1), QStringLiteral("-4"), Qt::EditRole));
    EXPECT_EQ(hand.count->typedValue(), 10u);
    EXPECT_TRUE(model.setData(rowOf(model, "COUNT", 1), QStringLiteral("11"), Qt::EditRole));
    EXPECT_EQ(hand.count->typedValue(), 11u);
    // Other roles and indexes are refused.
    EXPECT_FALSE(model.setData(rowOf(model, "COUNT", 1), 5, Qt::DisplayRole));
    EXPECT_FALSE(model.setData(QModelIndex(), 5, Qt::EditRole));
    EXPECT_EQ(hand.count->typedValue(), 11u);
    changed.clear();
    QApplication::processEvents();
    // Queued since clear: the uncheck, the refused -4 and the 11, giving 3 refreshes. The check's
    // refresh was consumed earlier.
    EXPECT_EQ(changed.count(), 3); // one refresh per accepted edit
}

TEST_F(KvPropertyModelTest, RestoreActionsRestoreAndRefreshAtOnce)
{
    hand.count->setValue(12);
    hand.count->storeProjectValue();
    hand.count->setValue(14);
    QMenu *menu = model.createContextMenu(nullptr, hand.count);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    for (QAction *action : menu->actions()) {
        EXPECT_TRUE(action->icon().isNull());
        EXPECT_TRUE(action->shortcut().isEmpty());
        // Each action carries the property as a void pointer in its data; the restore slots read
        // it from the sender.
        EXPECT_EQ(action->data().value<void *>(), static_cast<void *>(hand.count));
    }
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    menu->actions().at(1)->trigger(); // "To default value"
    EXPECT_EQ(hand.count->typedValue(), 10u);
    // Restores announce at once, unlike setData's queued refresh.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(data("COUNT", 1, Qt::ToolTipRole).toString(), QStringLiteral("Project: 12"));
    // Still bold, since 10 differs from the project value 12.
    EXPECT_EQ(data("COUNT", 1, Qt::FontRole).value<QFont>().weight(), 75);
    menu->actions().at(0)->trigger(); // "To project value"
    EXPECT_EQ(hand.count->typedValue(), 12u);
    EXPECT_EQ(changed.count(), 2);
    delete menu;

    // Not invoked by an action, or by one without a property: nothing.
    model.propertyRestoreValue();
    QAction stray(QStringLiteral("stray"), nullptr);
    QObject::connect(&stray, SIGNAL(triggered()), &model, SLOT(propertyRestoreDefValue()));
    stray.trigger();
    EXPECT_EQ(hand.count->typedValue(), 12u);
    EXPECT_EQ(changed.count(), 2);
}

// The sensing model's widget table: its sub-groups, its run-time values
// read-only, its choices shown by their display texts.
TEST(KvPropertyModelRealTable, ShowsAWidgetTable)
{
    KvConfiguration configuration(2, 0);
    KvWidget *widget = configuration.widgetSet()->addWidget(KvEnum::WidgetType::SCV_TOUCHPAD,
                                                            QStringLiteral("Pad"));
    // Properties are brought up to date before the model reads them.
    configuration.updateAllProperties(false);
    QPalette palette;
    KvPropertyModel model(palette, nullptr);
    model.setProperties(&widget->properties());
    QStringList groups;
    for (int g = 0; g < model.rowCount(); ++g)
        groups.append(model.data(model.index(g, 0)).toString());
    EXPECT_EQ(groups.first(), QStringLiteral("Widget general parameters"));
    EXPECT_TRUE(groups.contains(QStringLiteral("Centroid parameters")));

    const KvWidgetProperties &table = widget->properties();
    const QModelIndex centroid = rowOf(model, "CENTROID_TYPE", 1);
    ASSERT_TRUE(centroid.isValid());
    // Choices show their display text but edit with the raw value.
    EXPECT_EQ(model.data(centroid).toString(), table.centroidType()->valueText());
    EXPECT_EQ(model.data(centroid, Qt::EditRole), table.centroidType()->value());
    EXPECT_TRUE(model.flags(centroid) & Qt::ItemIsEditable);
    const QModelIndex ballistic = rowOf(model, "BALLISTIC_MULT", 1);
    ASSERT_TRUE(ballistic.isValid());
    EXPECT_EQ(model.data(ballistic, Qt::CheckStateRole),
              QVariant(table.ballisticMult()->typedValue() ? Qt::Checked : Qt::Unchecked));
    EXPECT_EQ(model.data(ballistic.parent()).toString(),
              QStringLiteral("Ballistic multiplier parameters"));
    // Edge correction needs the 5x5 centroid: read-only, so no check box.
    const QModelIndex edge = rowOf(model, "EDGE_CORRECTION", 1);
    ASSERT_TRUE(edge.isValid());
    // A read-only bool gets no check state but does get the lock icon.
    EXPECT_FALSE(model.data(edge, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model.data(edge, Qt::DecorationRole).value<QIcon>().pixmap(16).isNull());
    // A slider's diplexing switch is hidden on a touchpad.
    EXPECT_FALSE(rowOf(model, "DIPLEXING", 1).isValid());
}

} // namespace kvpropertymodeltest
