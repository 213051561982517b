#include "KvPropertyTables.h"

#include "common/KvTestArtifacts.h"
#include "common/KvUiDriver.h"
#include "palpix/common/KvProperty.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/widgets/KvExprViewWidget.h"
#include "palpix/widgets/KvPropertyGrid.h"
#include "palpix/widgets/KvPropertyModel.h"
#include "palpix/widgets/KvPropertyTreeView.h"
#include "palpix/widgets/KvTabWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::palpix;
using namespace orvo::palpix::common;

using kvwidgetstest::KvMouse;
using kvwidgetstest::platformClick;
using kvwidgetstest::platformMouse;

namespace kvtabwidgettest {

const QString warningText = QStringLiteral(
    "Modification of PalPix parameters through the parameter view can produce invalid "
    "configuration and is not officially supported by Velmora.\nDo you want to continue?");

// Two pages over real tables of a configuration: the general settings and
// the SCV settings, each with a plain form as its custom view.
class KvTabWidgetTest : public ::testing::Test
{
protected:
    KvTabWidgetTest()
    {
        general = new QLabel(QStringLiteral("General settings form"));
        general->setObjectName(QStringLiteral("General"));
        scv = new QLabel(QStringLiteral("SCV settings form"));
        scv->setObjectName(QStringLiteral("Scv"));
        EXPECT_EQ(tabs.addExprViewTab(general, QStringLiteral("General"),
                                      configuration.generalProperties()),
                  0);
        EXPECT_EQ(tabs.addExprViewTab(scv, QStringLiteral("SCV"), configuration.scvProperties()),
                  1);
        tabs.resize(640, 560);
        tabs.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    }

    KvExprViewWidget *page(int tab) const
    {
        return qobject_cast<KvExprViewWidget *>(tabs.widget(tab));
    }
    void rightClickTab(int tab)
    {
        platformClick(tabs.tabBar(), Qt::RightButton, tabs.tabBar()->tabRect(tab).center());
    }
    // Turns the event loop until the condition holds or a second has gone.
    static bool waitFor(const std::function<bool()> &condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 1000)
            QTest::qWait(10);
        return condition();
    }

    KvConfiguration configuration { 2, 0 };
    KvTabWidget tabs { nullptr };
    QLabel *general;
    QLabel *scv;
    kvtest::KvUiDriver driver;
};

TEST_F(KvTabWidgetTest, PagesShowTheCustomViewAndNameTheirParts)
{
    KvExprViewWidget *first = page(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("General-ExprViewWidget"));
    EXPECT_EQ(first->currentView(), 0);
    EXPECT_TRUE(general->isVisible());
    auto *grid = first->findChild<KvPropertyGrid *>(QStringLiteral("General-ExprView"));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->isVisible());
    // The grid already holds the table, every group open.
    ASSERT_GT(grid->model()->rowCount(), 0);
    for (int g = 0; g < grid->model()->rowCount(); ++g)
        EXPECT_TRUE(grid->view()->isExpanded(grid->model()->index(g, 0)));
    EXPECT_EQ(page(1)->objectName(), QStringLiteral("Scv-ExprViewWidget"));
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("SCV"));

    // A page without a table shows the placeholder as its parameter view.
    auto *form = new QLabel(QStringLiteral("Empty"));
    form->setObjectName(QStringLiteral("Empty"));
    EXPECT_EQ(tabs.addExprViewTab(form, QStringLiteral("Empty"), nullptr), 2);
    page(2)->setCurrentView(1);
    tabs.setCurrentIndex(2);
    auto *emptyGrid = page(2)->findChild<KvPropertyGrid *>(QStringLiteral("Empty-ExprView"));
    ASSERT_NE(emptyGrid, nullptr);
    auto *placeholder = emptyGrid->findChild<QLabel *>();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(waitFor([&] { return placeholder->isVisible(); }));
    EXPECT_EQ(placeholder->text(), QStringLiteral("Select a widget or electrode from the tree."));
    EXPECT_TRUE(driver.seen().isEmpty());
}

// Only a tab that holds a page offers the menu; a right click anywhere else
// opens nothing (the driver fails the test on any menu it is not told of).
TEST_F(KvTabWidgetTest, RightClickOutsideEveryTabOpensNothing)
{
    platformClick(general, Qt::RightButton);
    const QRect last = tabs.tabBar()->tabRect(1);
    platformClick(tabs.tabBar(), Qt::RightButton, QPoint(last.right() + 20, last.center().y()));
    tabs.addTab(new QLabel(QStringLiteral("Plain")), QStringLiteral("Plain"));
    rightClickTab(2);
    QTest::qWait(50);
    EXPECT_TRUE(driver.seen().isEmpty());

    // Tabs below the pages: a point of the page body where a tab would be
    // if the bar sat on top opens nothing; the tab itself still does.
    tabs.setTabPosition(QTabWidget::South);
    tabs.setCurrentIndex(0);
    QApplication::processEvents();
    const QPoint wouldBeTab = tabs.tabBar()->tabRect(0).center();
    ASSERT_NE(tabs.childAt(wouldBeTab), tabs.tabBar());
    platformClick(&tabs, Qt::RightButton, wouldBeTab);
    QTest::qWait(50);
    EXPECT_TRUE(driver.seen().isEmpty());
    driver.chooseMenu(QString());
    rightClickTab(0);
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().at(0).kind, QStringLiteral("menu"));
    EXPECT_EQ(page(0)->currentView(), 0);
    EXPECT_EQ(page(1)->currentView(), 0);
}

// The warning's whole story, in one test because the acceptance is kept
// for the rest of the process: Cancel keeps the custom view and the next
// attempt asks again; Yes switches, and no later switch asks, on any tab.
TEST_F(KvTabWidgetTest, ParameterViewWarningAndTheMenus)
{
    // The menu on a custom view offers only the parameter view.
    driver.chooseMenu(QString());
    rightClickTab(1);
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().at(0).kind, QStringLiteral("menu"));
    EXPECT_EQ(driver.seen().at(0).entries, QStringList { QStringLiteral("Show Parameter View") });
    EXPECT_EQ(tabs.currentIndex(), 0);

    // Cancel: the page stays as it was.
    driver.chooseMenu(QStringLiteral("Show Parameter View"));
    driver.answerBox(QMessageBox::Cancel);
    rightClickTab(1);
    ASSERT_EQ(driver.seen().size(), 3);
    const kvtest::KvUiSeen &box = driver.seen().at(2);
    EXPECT_EQ(box.kind, QStringLiteral("box"));
    EXPECT_EQ(box.title, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(box.text, warningText);
    EXPECT_EQ(box.icon, int(QMessageBox::Warning));
    EXPECT_EQ(box.entries.size(), 2);
    EXPECT_TRUE(box.entries.contains(QStringLiteral("Yes")));
    EXPECT_TRUE(box.entries.contains(QStringLiteral("Cancel")));
    EXPECT_EQ(page(1)->currentView(), 0);
    EXPECT_TRUE(scv->isVisible() || tabs.currentIndex() != 1);
    EXPECT_EQ(tabs.currentIndex(), 0);

    // Asked again; Yes switches the page and makes its tab current.
    driver.chooseMenu(QStringLiteral("Show Parameter View"));
    driver.answerBox(QMessageBox::Yes);
    rightClickTab(1);
    ASSERT_EQ(driver.seen().size(), 5);
    EXPECT_EQ(driver.seen().at(4).kind, QStringLiteral("box"));
    EXPECT_EQ(page(1)->currentView(), 1);
    EXPECT_EQ(tabs.currentIndex(), 1);
    KvPropertyGrid *grid = page(1)->findChild<KvPropertyGrid *>(QStringLiteral("Scv-ExprView"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(waitFor([&] { return grid->isVisible(); }));
    EXPECT_FALSE(scv->isVisible());
    kvtest::saveArtifactImage(tabs.grab().toImage(),
                              QStringLiteral("property_grid/parameter_view.png"));

    // The menu on a parameter view offers only the custom view, which never
    // asks.
    driver.chooseMenu(QStringLiteral("Show Custom View"));
    rightClickTab(1);
    ASSERT_EQ(driver.seen().size(), 6);
    EXPECT_EQ(driver.seen().at(5).entries, QStringList { QStringLiteral("Show Custom View") });
    EXPECT_EQ(page(1)->currentView(), 0);
    EXPECT_TRUE(waitFor([&] { return scv->isVisible(); }));

    // Accepted once: another tab switches without asking (an unexpected
    // box would fail the test).
    driver.chooseMenu(QStringLiteral("Show Parameter View"));
    rightClickTab(0);
    ASSERT_EQ(driver.seen().size(), 7);
    EXPECT_EQ(page(0)->currentView(), 1);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(driver.pending(), 0);

    // Storing the project values repaints the parameter view: the
    // "Project: %1" line leaves the tool tip, the value stays bold only
    // where it differs from its default.
    KvPropertyGrid *generalGrid =
        page(0)->findChild<KvPropertyGrid *>(QStringLiteral("General-ExprView"));
    ASSERT_NE(generalGrid, nullptr);
    // The first editable number of the table that takes a value one off
    // its default.
    KvPropertyModel *model = generalGrid->model();
    KvProperty *property = nullptr;
    QModelIndex cell;
    for (int g = 0; g < model->rowCount() && !cell.isValid(); ++g) {
        for (int r = 0; r < model->rowCount(model->index(g, 0)) && !cell.isValid(); ++r) {
            const QModelIndex index = model->index(r, 1, model->index(g, 0));
            KvProperty *candidate = KvPropertyModel::propertyOf(index);
            if (!candidate->isEditable() || candidate->value().type() != QVariant::UInt)
                continue;
            const int initial = candidate->toInt();
            for (int value : { initial + 1, initial - 1 }) {
                if (!cell.isValid() && value >= 0 && candidate->setValue(value)
                    && candidate->differsFromProject()) {
                    property = candidate;
                    cell = index;
                }
            }
        }
    }
    ASSERT_TRUE(cell.isValid());
    EXPECT_TRUE(
        model->data(cell, Qt::ToolTipRole).toString().startsWith(QStringLiteral("Project: ")));
    QSignalSpy repainted(generalGrid, &KvPropertyGrid::propertyValueChanged);
    configuration.generalProperties()->storeValues();
    EXPECT_EQ(repainted.count(), 1);
    EXPECT_FALSE(
        model->data(cell, Qt::ToolTipRole).toString().contains(QStringLiteral("Project: ")));
    EXPECT_TRUE(
        model->data(cell, Qt::ToolTipRole).toString().startsWith(QStringLiteral("Default: ")));
    EXPECT_TRUE(model->data(cell, Qt::FontRole).isValid());
    property->restoreDefaultValue();
    configuration.generalProperties()->storeValues();
    EXPECT_FALSE(model->data(cell, Qt::FontRole).isValid());
    EXPECT_EQ(driver.pending(), 0);
}

} // namespace kvtabwidgettest
