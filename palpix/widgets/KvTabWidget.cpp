/*
 * Adds settings pages as tabs and lets a context menu switch the page under a clicked tab between
 * its two views. addExprViewTab records each page under the tab index it got. showContextMenu
 * finds the tab under the click and keeps its page in m_contextPage. The chosen action then hands
 * view 0 or 1 to selectView for that kept page. Switching to view 1 first asks the user to
 * confirm, and keeps asking until the user accepts once in the run.
 */
#include "KvTabWidget.h"

#include "KvExprViewWidget.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>

namespace orvo {
namespace palpix {
namespace common {

namespace {

// The user accepted the parameter-view warning: once per run, for every
// tab widget.
bool parameterViewWarningAccepted = false;

} // namespace

KvTabWidget::KvTabWidget(QWidget *parent) : QTabWidget(parent)
{
    m_customViewAction = new QAction(tr("Show Custom View"), this);
    connect(m_customViewAction, &QAction::triggered, this, &KvTabWidget::selectCustomView);
    m_parameterViewAction = new QAction(tr("Show Parameter View"), this);
    connect(m_parameterViewAction, &QAction::triggered, this, &KvTabWidget::selectExprView);

    m_menu = new QMenu(this);
    m_menu->addAction(m_customViewAction);
    m_menu->addAction(m_parameterViewAction);

    // With CustomContextMenu, a right click emits customContextMenuRequested with the click
    // position in this widget's coordinates, which showContextMenu receives.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &KvTabWidget::showContextMenu);
}

KvTabWidget::~KvTabWidget() = default;

int KvTabWidget::addExprViewTab(QWidget *customView, const QString &title, KvProperties *properties)
{
    auto *page = new KvExprViewWidget(this, customView, properties);
    const int index = addTab(page, title);
    m_pagesByTab.insert(index, page);
    return index;
}

void KvTabWidget::showContextMenu(const QPoint &pos)
{
    // The request comes in this widget's coordinates, the tab rectangles
    // are in the tab bar's.
    const QPoint onBar = tabBar()->mapFrom(this, pos);
    int tab = -1;
    for (int i = 0; i < tabBar()->count(); ++i) {
        if (tabBar()->tabRect(i).contains(onBar)) {
            tab = i;
            break;
        }
    }
    // A click outside every tab leaves tab at -1. A tab not added through addExprViewTab has no
    // entry. Both cases give a null page, and no menu opens.
    m_contextPage = m_pagesByTab.value(tab, nullptr);
    if (!m_contextPage)
        return;
    // Only the action leading away from the current view is shown. A page in view 0 offers the
    // parameter view, and a page in view 1 offers the custom view.
    m_parameterViewAction->setVisible(m_contextPage->currentView() != 1);
    m_customViewAction->setVisible(m_contextPage->currentView() != 0);
    m_menu->exec(mapToGlobal(pos));
}

void KvTabWidget::selectCustomView() { selectView(0); }

void KvTabWidget::selectExprView()
{
    if (!parameterViewWarningAccepted) {
        const QMessageBox::StandardButton answer = QMessageBox::warning(
            this, QGuiApplication::applicationDisplayName(),
            tr("Modification of PalPix parameters through the parameter view can produce "
               "invalid configuration and is not officially supported by Velmora.\n"
               "Do you want to continue?"),
            QMessageBox::Yes | QMessageBox::Cancel);
        // Any answer other than Yes, such as Cancel or closing the box, leaves the flag unset, so
        // the next switch asks again.
        if (answer != QMessageBox::Yes)
            return;
        parameterViewWarningAccepted = true;
    }
    selectView(1);
}

void KvTabWidget::selectView(int view)
{
    // m_contextPage stays null until a context menu has opened over a page's tab.
    if (!m_contextPage)
        return;
    m_contextPage->setCurrentView(view);
    setCurrentWidget(m_contextPage);
}

} // namespace common
} // namespace palpix
} // namespace orvo
