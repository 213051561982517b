/*
 * Builds the sensing editor's window on top of the base window. After the base set-up has run, it
 * puts the base's file actions and recent files into the File menu, adds a View menu and a toolbar
 * over those same actions, and fills a tab widget with one page per configuration property table.
 * The three create steps use actions that the base set-up creates, so they must run after
 * KvMainWindowExt::setUp.
 */
#include "palpix/editor/KvPalpixMainWindow.h"

#include "palpix/editor/KvTableSummaryView.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/widgets/KvTabWidget.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace orvo {
namespace palpix {

KvPalpixMainWindow::KvPalpixMainWindow(KvConfiguration *configuration, QWidget *parent)
    : KvMainWindowExt(configuration, parent), m_configuration(configuration)
{ }

KvPalpixMainWindow::~KvPalpixMainWindow() = default;

void KvPalpixMainWindow::setUp(config_toolkit::KvConfigFileManager *manager)
{
    KvMainWindowExt::setUp(manager);
    createMenus();
    createToolBar();
    createPages();
}

void KvPalpixMainWindow::createMenus()
{
    for (QAction *action : { actionNew, actionOpen, actionImport, actionSave, actionSaveAs,
                             actionExport, actionClose })
        insertFileMenuAction(action);
    insertRecentFileActions();

    QMenu *view = insertMenu(tr("&View"));
    view->addAction(actionToolbar);
    // The notice-list action may be null, so it is added only when the base created it.
    if (actionNoticeList)
        view->addAction(actionNoticeList);
    view->addAction(actionResetView);
}

void KvPalpixMainWindow::createToolBar()
{
    toolBar->addAction(actionNew);
    toolBar->addAction(actionOpen);
    toolBar->addAction(actionSave);
    toolBar->addSeparator();
    toolBar->addAction(actionImport);
    toolBar->addAction(actionExport);
}

// The tables the configuration file holds for the whole configuration; the
// tuner's table carries run-time values of a connected board and has no
// sub-groups to show.
void KvPalpixMainWindow::createPages()
{
    m_tabs = new common::KvTabWidget(this);
    // The fixed object name lets the page widget be looked up by name.
    m_tabs->setObjectName(QStringLiteral("TEST_pages"));
    const QVector<common::KvProperties *> tables = { m_configuration->generalProperties(),
                                                     m_configuration->scvProperties(),
                                                     m_configuration->mcvProperties() };
    for (common::KvProperties *table : tables)
        m_tabs->addExprViewTab(new KvTableSummaryView(table), table->displayName(), table);
    setCentralWidget(m_tabs);
}

} // namespace palpix
} // namespace orvo
