#include "KvPropertyTables.h"

#include "common/KvUiDriver.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/widgets/KvBaseDelegate.h"
#include "palpix/widgets/KvPropertyDelegate.h"
#include "palpix/widgets/KvPropertyGrid.h"
#include "palpix/widgets/KvPropertyModel.h"
#include "palpix/widgets/KvPropertyTreeView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::palpix;
using namespace orvo::palpix::common;
using kvwidgetstest::KvHandTable;
using kvwidgetstest::rowOf;

using kvwidgetstest::KvMouse;
using kvwidgetstest::platformClick;
using kvwidgetstest::platformMouse;

namespace kvpropertygridtest {

// Where a left click toggles the check box of an item drawn by Qt's item
// delegates: the indicator sits at the left edge, after the focus margin.
QPoint checkBoxPoint(const QWidget *view, const QRect &item)
{
    const QStyle *style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view);
    return QPoint(item.left() + margin + width / 2, item.center().y());
}

// Turns the event loop until the condition holds or a second has gone.
bool waitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 1000)
        QTest::qWait(10);
    return condition();
}

// What returning to the event loop does: posted events, then the editors
// and menus closed meanwhile are deleted (which also closes a list that a
// closed editor still shows).
void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class KvPropertyGridTest : public ::testing::Test
{
protected:
    KvPropertyGridTest()
    {
        grid.resize(520, 420);
        grid.setProperties(&hand.table);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    ~KvPropertyGridTest() override
    {
        // A popup left open by a failed test must not reach the next one.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    QAbstractItemView *view() const { return grid.view(); }
    QModelIndex cell(const char *name, int column) const
    {
        return rowOf(*grid.model(), QString::fromLatin1(name), column);
    }
    QRect cellRect(const char *name, int column) const
    {
        return view()->visualRect(cell(name, column));
    }
    void click(const char *name, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        platformClick(view()->viewport(), button, cellRect(name, column).center());
    }
    QWidget *editorOf(const char *name) const { return view()->indexWidget(cell(name, 1)); }
    // Selects the editor's text and types over it, then presses Enter.
    static void typeOver(QWidget *editor, const QString &text)
    {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // Clicks the check box of an entry of an open combo box list.
    static void toggleEntry(QComboBox *combo, int row)
    {
        QAbstractItemView *list = combo->view();
        const QRect item = list->visualRect(list->model()->index(row, 0));
        platformClick(list->viewport(), Qt::LeftButton, checkBoxPoint(list, item));
    }
    static QStringList checkedEntries(const QComboBox *combo)
    {
        QStringList texts;
        for (int row = 0; row < combo->count(); ++row) {
            if (combo->itemData(row, Qt::CheckStateRole).toInt() == Qt::Checked)
                texts.append(combo->itemText(row));
        }
        return texts;
    }

    KvHandTable hand;
    KvPropertyGrid grid { nullptr };
};

TEST(KvPropertyGridPages, PlaceholderUntilATableIsShown)
{
    KvHandTable hand;
    KvPropertyGrid grid(nullptr);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto *label = grid.findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(grid.view()->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Select a widget or electrode from the tree."));
    EXPECT_EQ(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(label->frameStyle(), int(QFrame::StyledPanel));

    QSignalSpy changed(&grid, &KvPropertyGrid::propertyValueChanged);
    grid.setProperties(&hand.table);
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(grid.view()->isVisible());
    ASSERT_EQ(grid.model()->rowCount(), 2);
    for (int g = 0; g < grid.model()->rowCount(); ++g)
        EXPECT_TRUE(grid.view()->isExpanded(grid.model()->index(g, 0)));
    grid.collapseAll();
    EXPECT_FALSE(grid.view()->isExpanded(grid.model()->index(0, 0)));
    grid.expandAll();
    EXPECT_TRUE(grid.view()->isExpanded(grid.model()->index(1, 0)));
    // Rebuilding the tree is no value change.
    EXPECT_EQ(changed.count(), 0);

    grid.setProperties(nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(grid.model()->rowCount(), 0);

    // The tree's settings.
    EXPECT_EQ(grid.view()->editTriggers(), QAbstractItemView::CurrentChanged);
    EXPECT_EQ(grid.view()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.view()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_NE(qobject_cast<KvPropertyDelegate *>(grid.view()->itemDelegateForColumn(1)), nullptr);
    EXPECT_NE(qobject_cast<KvBaseDelegate *>(grid.view()->itemDelegateForColumn(0)), nullptr);
    EXPECT_EQ(qobject_cast<KvPropertyDelegate *>(grid.view()->itemDelegateForColumn(0)), nullptr);
}

TEST_F(KvPropertyGridTest, BoolCheckBoxTogglesByClick)
{
    const QRect rect = cellRect("FLAG", 1);
    QSignalSpy changed(&grid, &KvPropertyGrid::propertyValueChanged);
    platformClick(view()->viewport(), Qt::LeftButton, checkBoxPoint(view(), rect));
    EXPECT_TRUE(hand.flag->typedValue());
    EXPECT_EQ(editorOf("FLAG"), nullptr); // no editor for a bool
    settle();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(grid.model()->data(cell("FLAG", 1)).toString(), QStringLiteral("true"));
    platformClick(view()->viewport(), Qt::LeftButton, checkBoxPoint(view(), rect));
    EXPECT_FALSE(hand.flag->typedValue());

    // A read-only bool has no check box to click.
    platformClick(view()->viewport(), Qt::LeftButton,
                  checkBoxPoint(view(), cellRect("LOCKED_FLAG", 1)));
    EXPECT_TRUE(hand.lockedFlag->typedValue());
}

TEST_F(KvPropertyGridTest, NumberAndTextUseQtsEditorsTypingAndEnter)
{
    // The Name cell never opens an editor.
    click("COUNT", 0);
    EXPECT_EQ(view()->currentIndex(), cell("COUNT", 0));
    EXPECT_EQ(editorOf("COUNT"), nullptr);
    EXPECT_EQ(view()->indexWidget(cell("COUNT", 0)), nullptr);

    QSignalSpy changed(&grid, &KvPropertyGrid::propertyValueChanged);
    click("COUNT", 1);
    auto *spin = qobject_cast<QSpinBox *>(editorOf("COUNT"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 10);
    typeOver(spin, QStringLiteral("42"));
    settle(); // the view commits, then the model refreshes
    settle();
    EXPECT_EQ(hand.count->typedValue(), 42u);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(grid.model()->data(cell("COUNT", 1)).toString(), QStringLiteral("42"));
    EXPECT_EQ(grid.model()->data(cell("COUNT", 1), Qt::ToolTipRole).toString(),
              QStringLiteral("Project: 10\nDefault: 10"));

    click("LABEL", 1);
    auto *line = qobject_cast<QLineEdit *>(editorOf("LABEL"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("abc"));
    typeOver(line, QStringLiteral("Hello"));
    settle();
    EXPECT_EQ(hand.label->typedValue(), QStringLiteral("Hello"));

    // A read-only value opens nothing.
    click("LOCKED", 1);
    EXPECT_EQ(editorOf("LOCKED"), nullptr);
}

// A single-choice editor opens with its list shown and commits as soon as
// another entry is chosen; the views show the new value at once.
TEST_F(KvPropertyGridTest, SingleChoiceComboCommitsOnChoice)
{
    click("CHOICE", 1);
    auto *combo = qobject_cast<QComboBox *>(editorOf("CHOICE"));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Three"));
    EXPECT_EQ(combo->itemData(2), QVariant(QStringLiteral("Three")));
    EXPECT_TRUE(combo->itemIcon(2).isNull());
    EXPECT_EQ(combo->currentText(), QStringLiteral("One"));

    // The entry already current changes nothing and the editor stays.
    QAbstractItemView *list = combo->view();
    platformClick(list->viewport(), Qt::LeftButton,
                  list->visualRect(list->model()->index(0, 0)).center());
    settle();
    EXPECT_EQ(editorOf("CHOICE"), combo);
    EXPECT_EQ(hand.choice->typedValue(), QStringLiteral("One"));

    combo->showPopup();
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    platformClick(list->viewport(), Qt::LeftButton,
                  list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(hand.choice->typedValue(), QStringLiteral("Three"));
    EXPECT_EQ(changed.count(), 1); // at once, not through the model's setData
    EXPECT_EQ(grid.model()->data(cell("CHOICE", 1)).toString(), QStringLiteral("Three"));
    settle();
    EXPECT_EQ(editorOf("CHOICE"), nullptr);
    EXPECT_EQ(changed.count(), 1);
}

// A value that names no choice opens as an extra first entry, current.
TEST_F(KvPropertyGridTest, ValueOutsideTheChoicesIsAnExtraFirstEntry)
{
    hand.choice->setValue(QStringLiteral("Zero"));
    KvPropertyDelegate delegate(nullptr);
    QWidget parent;
    const QModelIndex index = cell("CHOICE", 1);
    auto *combo =
        qobject_cast<QComboBox *>(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
    ASSERT_NE(combo, nullptr);
    delegate.setEditorData(combo, index);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Zero"));
    EXPECT_EQ(combo->itemData(0), QVariant(QStringLiteral("Zero")));
    hand.choice->setValue(QStringLiteral("One"));
    delegate.setModelData(combo, grid.model(), index);
    EXPECT_EQ(hand.choice->typedValue(), QStringLiteral("Zero"));
    combo->hidePopup();
}

// A list with choices: check boxes, the present entries checked, committed
// when the editor closes.
TEST_F(KvPropertyGridTest, CheckableComboCommitsTheCheckedEntries)
{
    // The press makes the cell current: the editor opens with its list
    // shown.
    const QPoint point = cellRect("LIST", 1).center();
    platformMouse(KvMouse::Press, view()->viewport(), Qt::LeftButton, point);
    auto *combo = qobject_cast<QComboBox *>(editorOf("LIST"));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->styleSheet(), QStringLiteral("QComboBox {combobox-popup : 0; }"));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(checkedEntries(combo), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(combo->model()->flags(combo->model()->index(1, 0)),
              Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    // The release outside the list closes the list (Qt's popup rule), not
    // the editor; a click on the editor opens the list again.
    platformMouse(KvMouse::Release, view()->viewport(), Qt::LeftButton, point);
    ASSERT_EQ(editorOf("LIST"), combo);
    platformClick(combo, Qt::LeftButton);
    ASSERT_TRUE(combo->view()->isVisible());

    toggleEntry(combo, 1);
    toggleEntry(combo, 2);
    EXPECT_EQ(checkedEntries(combo), QStringList({ QStringLiteral("a"), QStringLiteral("c") }));
    EXPECT_TRUE(combo->view()->isVisible()); // checking does not close the list
    EXPECT_EQ(hand.list->value().toString(), QStringLiteral("a,b"));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    EXPECT_FALSE(combo->view()->isVisible());
    QTest::keyClick(combo, Qt::Key_Return);
    settle();
    EXPECT_EQ(hand.list->value().toString(), QStringLiteral("a,c"));
    EXPECT_EQ(editorOf("LIST"), nullptr);
    EXPECT_EQ(grid.model()->data(cell("LIST", 1)).toString(), QStringLiteral("a,c"));

    // Open it again (the cell must become current anew) and uncheck all.
    click("LIST", 0);
    platformMouse(KvMouse::Press, view()->viewport(), Qt::LeftButton, point);
    platformMouse(KvMouse::Release, view()->viewport(), Qt::LeftButton, point);
    combo = qobject_cast<QComboBox *>(editorOf("LIST"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(checkedEntries(combo), QStringList({ QStringLiteral("a"), QStringLiteral("c") }));
    platformClick(combo, Qt::LeftButton);
    toggleEntry(combo, 0);
    toggleEntry(combo, 2);
    EXPECT_TRUE(checkedEntries(combo).isEmpty());
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTest::keyClick(combo, Qt::Key_Return);
    settle();
    EXPECT_EQ(hand.list->value().toString(), QString());
}

// A right click on a row with something to restore opens the restore menu
// and leaves selection and current cell alone; on other rows it is an
// ordinary press.
TEST_F(KvPropertyGridTest, RightClickOpensTheRestoreMenu)
{
    click("LABEL", 0);
    const QModelIndex current = view()->currentIndex();
    ASSERT_EQ(current, cell("LABEL", 0));
    hand.count->setValue(12);
    hand.count->storeProjectValue();
    hand.count->setValue(14);
    grid.refreshProperties();

    QSignalSpy changed(&grid, &KvPropertyGrid::propertyValueChanged);
    kvtest::KvUiDriver driver;
    driver.chooseMenu(QStringLiteral("To default value"));
    click("COUNT", 1, Qt::RightButton);
    // The menu does not block: the current cell is untouched while it shows.
    EXPECT_EQ(view()->currentIndex(), current);
    EXPECT_EQ(editorOf("COUNT"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return driver.pending() == 0 && changed.count() > 0; }));
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().at(0).kind, QStringLiteral("menu"));
    EXPECT_EQ(
        driver.seen().at(0).entries,
        QStringList({ QStringLiteral("To project value"), QStringLiteral("To default value") }));
    EXPECT_EQ(hand.count->typedValue(), 10u);
    EXPECT_EQ(changed.count(), 1); // at once, no deferred refresh
    EXPECT_EQ(grid.model()->data(cell("COUNT", 1), Qt::ToolTipRole).toString(),
              QStringLiteral("Project: 12"));
    settle(); // the menu deletes itself
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(grid.findChildren<QMenu *>().size(), 0);
    EXPECT_EQ(view()->currentIndex(), current);

    // Either column offers the menu; now only the project value differs.
    driver.chooseMenu(QStringLiteral("To project value"));
    click("COUNT", 0, Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return driver.pending() == 0; }));
    EXPECT_EQ(driver.seen().at(1).entries, QStringList { QStringLiteral("To project value") });
    EXPECT_EQ(hand.count->typedValue(), 12u);
    settle();

    // Equal to project and default: an ordinary press, which moves the
    // current cell.
    click("FLAG", 0, Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(view()->currentIndex(), cell("FLAG", 0));
}

// Light grey lines below every cell and right of every column but the last.
TEST_F(KvPropertyGridTest, GridLines)
{
    QImage image(200, 40, QImage::Format_ARGB32);
    const QRect rect(10, 10, 100, 20);
    const QColor grey(Qt::lightGray);
    for (int column : { 0, 1 }) {
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = rect;
            view()->itemDelegateForColumn(column)->paint(&painter, option, cell("COUNT", column));
        }
        EXPECT_EQ(image.pixelColor(rect.center().x(), rect.bottom()), grey) << column;
        EXPECT_EQ(image.pixelColor(rect.right(), rect.center().y()) == grey, column == 0) << column;
    }
}

// The sensing model's own widget table: an enumeration and the clock-source
// choice are edited through their display texts.
TEST(KvPropertyGridRealTable, EnumerationsChooseByDisplayText)
{
    KvConfiguration configuration(2, 0);
    KvWidget *widget =
        configuration.widgetSet()->addWidget(KvEnum::WidgetType::SCV_BUTTON, QStringLiteral("Key"));
    // Without Tunevo the sense clock and its source are the user's.
    configuration.scvProperties()->scvAutotune()->setIntValue(0);
    configuration.updateAllProperties(false);
    KvPropertyGrid grid(nullptr);
    grid.resize(520, 900);
    grid.setProperties(&widget->properties());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    KvProperty *source = widget->properties().snsClkSource();
    ASSERT_TRUE(source->isVisible() && source->isEditable());
    const QModelIndex index = rowOf(*grid.model(), source->name(), 1);
    grid.view()->scrollTo(index);
    platformClick(grid.view()->viewport(), Qt::LeftButton, grid.view()->visualRect(index).center());
    auto *combo = qobject_cast<QComboBox *>(grid.view()->indexWidget(index));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), source->items().size());
    EXPECT_EQ(combo->currentText(), source->valueText());
    const int other = combo->currentIndex() == 0 ? 1 : 0;
    const QString otherText = combo->itemText(other);
    QAbstractItemView *list = combo->view();
    platformClick(list->viewport(), Qt::LeftButton,
                  list->visualRect(list->model()->index(other, 0)).center());
    EXPECT_EQ(source->valueText(), otherText);
    EXPECT_EQ(grid.model()->data(index).toString(), otherText);
    settle();
}

} // namespace kvpropertygridtest
