/*
 * Checks an enum-choice delegate in two ways. First, through a real table view over a
 * configuration's pin model, where mouse clicks open its combo box and choosing an entry commits
 * to the model. Second, by calling createEditor, setEditorData and setModelData directly against a
 * QStandardItemModel whose choice lists sit in Qt::UserRole. The fixture's destructor closes any
 * popup a failed test left open. settleEvents runs after each commit so that the closed editor's
 * deferred deletion happens before the view is inspected again.
 */
#include "KvPropertyTables.h"

#include "palpix/common/KvEnumItem.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/widgets/KvEnumDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvo::palpix;
using namespace orvo::palpix::common;

using kvwidgetstest::KvMouse;
using kvwidgetstest::platformClick;
using kvwidgetstest::platformMouse;

namespace kvenumdelegatetest {

// Posted events first, then DeferredDelete explicitly, because processEvents alone may leave
// deleteLater requests pending; without this, indexWidget would still return the closed combo.
void settleEvents()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The pin table of a configuration with one button, three candidate pins,
// in a table view whose pin column the delegate edits.
class KvEnumDelegatePinTest : public ::testing::Test
{
protected:
    KvEnumDelegatePinTest()
    {
        // The button must exist before rebuild so the pin table gets its rows (the test looks for
        // Key_Sns0). The candidate pins become the combo's entries after the unassigned one.
        configuration.widgetSet()->addWidget(KvEnum::WidgetType::SCV_BUTTON, QStringLiteral("Key"));
        pins.rebuild(&configuration);
        pins.setCandidatePins({ KvPortPin::fromPortAndPin(0, 0), KvPortPin::fromPortAndPin(0, 1),
                                KvPortPin::fromPortAndPin(1, 2) });
        view.setModel(&pins);
        // Column 1 is the pin column, so only its cells open the delegate's editor.
        view.setItemDelegateForColumn(1, delegate);
        view.resize(400, 300);
        view.show();
        // Clicks only reach a viewport that is mapped, so the test waits for the window to be
        // exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    ~KvEnumDelegatePinTest() override
    {
        // A loop, because closing one popup can leave another one active.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // Linear scan by entry name; -1 when absent, which the tests reject with ASSERT_GE.
    int rowOf(const QString &name) const
    {
        for (int row = 0; row < pins.rowCount(); ++row) {
            if (pins.entryAt(row).name() == name)
                return row;
        }
        return -1;
    }

    KvConfiguration configuration { 2, 0 };
    // This reference into the configuration's own model is only valid while configuration lives,
    // so it must be declared after it.
    KvPinModel &pins = *configuration.pinModel();
    QTableView view;
    // The view is the delegate's parent, so the delegate is deleted with the view.
    KvEnumDelegate *delegate = new KvEnumDelegate(&view);
};

// A double click opens the choices with the assigned pin current; choosing
// another commits it to the pin table at once.
TEST_F(KvEnumDelegatePinTest, ChoosesAPinByClicks)
{
    const int row = rowOf(QStringLiteral("Key_Sns0"));
    ASSERT_GE(row, 0);
    const QModelIndex cell = pins.index(row, 1);
    // Pre-assigns P0[1] so the opened combo can be checked for starting on the assigned pin
    // instead of the first entry.
    ASSERT_TRUE(pins.setData(cell, KvPortPin::fromPortAndPin(0, 1).path()));

    platformMouse(KvMouse::DoubleClick, view.viewport(), Qt::LeftButton,
                  view.visualRect(cell).center());
    auto *combo = qobject_cast<QComboBox *>(view.indexWidget(cell));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    // Entry 0 is always the unassigned one; the candidates follow in the order setCandidatePins
    // received them.
    EXPECT_EQ(texts,
              QStringList({ QStringLiteral("<unassigned>"), QStringLiteral("P0[0]"),
                            QStringLiteral("P0[1]"), QStringLiteral("P1[2]") }));
    EXPECT_EQ(combo->currentText(), QStringLiteral("P0[1]"));
    EXPECT_EQ(combo->currentData(), QVariant(KvPortPin::fromPortAndPin(0, 1).path()));
    EXPECT_TRUE(combo->itemIcon(3).isNull());

    QSignalSpy changed(&pins, &QAbstractItemModel::dataChanged);
    QAbstractItemView *list = combo->view();
    platformClick(list->viewport(), Qt::LeftButton,
                  list->visualRect(list->model()->index(3, 0)).center());
    // A single dataChanged shows the choice commits immediately, not when the editor later closes.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(pins.entryAt(row).portPin().path(), KvPortPin::fromPortAndPin(1, 2).path());
    EXPECT_EQ(pins.data(cell).toString(), QStringLiteral("P1[2]"));
    settleEvents();
    // Only after settling is the closed editor deleted and gone from the cell.
    EXPECT_EQ(view.indexWidget(cell), nullptr);

    // The unassigned entry unassigns the row.
    platformMouse(KvMouse::DoubleClick, view.viewport(), Qt::LeftButton,
                  view.visualRect(cell).center());
    combo = qobject_cast<QComboBox *>(view.indexWidget(cell));
    ASSERT_NE(combo, nullptr);
    // Reopening shows the committed P1[2] as current, proving the model kept the earlier choice.
    EXPECT_EQ(combo->currentText(), QStringLiteral("P1[2]"));
    list = combo->view();
    platformClick(list->viewport(), Qt::LeftButton,
                  list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_FALSE(pins.entryAt(row).portPin().isValid());
    EXPECT_EQ(pins.data(cell).toString(), QStringLiteral("<unassigned>"));
    settleEvents();
}

// A cell whose choices are missing or are no choice items.
TEST(KvEnumDelegate, OddChoiceListsGiveEmptyOrBlankEntries)
{
    // Row 0 gets an empty choice list; row 1 gets one real KvEnumItem and one plain string.
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QStringLiteral("x"), Qt::EditRole);
    model.setData(model.index(0, 0), QVariantList(), Qt::UserRole);
    model.setData(model.index(1, 0), QStringLiteral("x"), Qt::EditRole);
    model.setData(model.index(1, 0),
                  QVariantList({ QVariant::fromValue(KvEnumItem(QStringLiteral("x"), QString(),
                                                                QStringLiteral("Ex"))),
                                 QVariant(QStringLiteral("not an item")) }),
                  Qt::UserRole);
    KvEnumDelegate delegate(nullptr);
    QSignalSpy finished(&delegate, &KvEnumDelegate::editingFinished);
    QWidget parent;

    auto *empty = qobject_cast<QComboBox *>(
        delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    ASSERT_NE(empty, nullptr);
    delegate.setEditorData(empty, model.index(0, 0));
    EXPECT_EQ(empty->count(), 0);
    EXPECT_EQ(empty->currentIndex(), -1);
    // Closes the editor's list so it does not linger as the active popup.
    empty->hidePopup();

    auto *odd = qobject_cast<QComboBox *>(
        delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(1, 0)));
    ASSERT_NE(odd, nullptr);
    QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
    delegate.setEditorData(odd, model.index(1, 0));
    ASSERT_EQ(odd->count(), 2);
    // The cell's value x selects the real item at index 0.
    EXPECT_EQ(odd->currentIndex(), 0);
    // The plain string, being no KvEnumItem, still takes a slot, but with empty text and no data.
    EXPECT_EQ(odd->itemText(1), QString());
    EXPECT_FALSE(odd->itemData(1).isValid());
    odd->hidePopup();
    // Filling the editor commits it (the view ignores that while it sets the
    // editor up); a real choice commits and closes.
    commits.clear();
    QSignalSpy closes(&delegate, &QAbstractItemDelegate::closeEditor);
    odd->setCurrentIndex(1);
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(closes.count(), 1);
    // Writing back the blank entry's invalid data leaves the cell's edit value invalid; this path
    // never emits editingFinished.
    delegate.setModelData(odd, &model, model.index(1, 0));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::EditRole).isValid());
    EXPECT_EQ(finished.count(), 0);
}

} // namespace kvenumdelegatetest
