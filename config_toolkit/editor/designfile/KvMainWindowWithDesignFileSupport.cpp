/*
 * Wraps a design file manager in a main window with file commands, a library command, recent
 * files, a toolbar and a Notice List dock, all built in the constructor. The manager drives the
 * window through signals: a modified-state change sets the title marker, a content change
 * refreshes the notices, a file-name change retitles the window, enables the file actions and
 * moves the file to the front of the recent list, and a full refresh redoes the library action and
 * then the notices. Commands call the manager under a busy cursor and then re-read its file name
 * or notices, because the window holds no file state of its own.
 */
#include "KvMainWindowWithDesignFileSupport.h"

#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/filemanager/KvBusyCursor.h"
#include "config_toolkit/filemanager/KvDesignFileManager.h"
#include "config_toolkit/ui/KvApplication.h"
#include "config_toolkit/ui/KvNoticeSetView.h"
#include "config_toolkit/ui/KvUiHelpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace orvo {
namespace config_toolkit {

namespace {

// The recent-file list is stored under this group in the settings named by organization and
// display name, apart from the base window's settings.
const QString designWindowSettingsGroup = QStringLiteral("KvMainWindowWithDesignFileSupport");
const QString recentFilesKey = QStringLiteral("recentFiles");

} // namespace

// The manager is kept, not owned, and each command and signal handler dereferences it, so it must
// outlive the window.
KvMainWindowWithDesignFileSupport::KvMainWindowWithDesignFileSupport(
    KvDesignFileManager *fileManager, QWidget *parent)
    : KvMainWindow(parent), fileManager(fileManager)
{
    connect(fileManager, &KvFileManager::isFileModifiedChanged, this,
            &KvMainWindowWithDesignFileSupport::updateModifiedState);
    connect(fileManager, &KvFileManager::fileModified, this,
            &KvMainWindowWithDesignFileSupport::backendContentsModified);
    // A full refresh rebuilds the library action from the current file name, and that also
    // refreshes the notices.
    connect(fileManager, &KvDesignFileManager::completeRefreshRequired, this,
            [this]() { updateLibraryAction(this->fileManager->fileName()); });
    connect(fileManager, &KvFileManager::filenameChanged, this,
            &KvMainWindowWithDesignFileSupport::updateFilename);

    // Order matters: the menus and the toolbar insert the actions made here, and the dock and the
    // toolbar both put their toggles into the View menu that createMenus makes.
    createActions();
    createMenus();
    createToolBar();
    createNoticeDock();
}

KvMainWindowWithDesignFileSupport::~KvMainWindowWithDesignFileSupport() = default;

void KvMainWindowWithDesignFileSupport::createActions()
{
    // Read once here, so the file-dependent actions start disabled when no file is open;
    // updateFilename later keeps them in step with the manager.
    const bool hasFile = !fileManager->fileName().isEmpty();

    newAction = createNewAction(this);
    connect(newAction, &QAction::triggered, this, &KvMainWindowWithDesignFileSupport::newFile);
    openAction = createOpenAction(this);
    connect(openAction, &QAction::triggered, this, &KvMainWindowWithDesignFileSupport::open);
    openContainingFolderAction = createOpenContainingFolderAction(hasFile, this);
    connect(openContainingFolderAction, &QAction::triggered, this,
            &KvMainWindowWithDesignFileSupport::openContainingFolder);
    closeAction = createCloseAction(hasFile, this);
    connect(closeAction, &QAction::triggered, this,
            &KvMainWindowWithDesignFileSupport::closeCurrentFile);
    saveAction = createSaveAction(hasFile, this);
    connect(saveAction, &QAction::triggered, this, &KvMainWindowWithDesignFileSupport::save);
    saveAsAction = createSaveAsAction(hasFile, this);
    connect(saveAsAction, &QAction::triggered, this, &KvMainWindowWithDesignFileSupport::saveAs);

    changeLibraryAction = new QAction(tr("&Change Library..."), this);
    changeLibraryAction->setStatusTip(
        tr("Change the path used to find the device support library for this design."));
    // Stays disabled until updateLibraryAction sees an open design whose library was not fixed on
    // the command line.
    changeLibraryAction->setEnabled(false);
    connect(changeLibraryAction, &QAction::triggered, this,
            &KvMainWindowWithDesignFileSupport::changeDeviceSupportLibrary);

    // Each of the maxRecentFiles entries starts hidden; updateRecentFileActions later gives it a
    // path in its text, tip and data, and openRecentFile reads that path back from the data.
    const QIcon recentIcon = sharedThemeIcon(QStringLiteral("document-open-recent"), QString());
    for (QAction *&action : recentFileActions) {
        action = new QAction(recentIcon, QString(), this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this,
                &KvMainWindowWithDesignFileSupport::openRecentFile);
    }

    // The manager makes the undo and redo actions; this class does not put them in any menu or
    // toolbar.
    undoAction = fileManager->createUndoAction(this);
    redoAction = fileManager->createRedoAction(this);
}

void KvMainWindowWithDesignFileSupport::createMenus()
{
    viewMenu = insertMenu(tr("&View"));
    // Kept so the Notice List toggle can go above it while the toolbar toggle, appended later,
    // lands below it.
    viewMenuSeparator = viewMenu->addSeparator();

    insertFileMenuAction(newAction);
    insertFileMenuAction(openAction);
    insertFileMenuAction(closeAction);
    insertFileMenuAction(saveAction);
    insertFileMenuAction(saveAsAction);
    insertFileMenuSeparator();
    insertFileMenuAction(openContainingFolderAction);
    insertFileMenuAction(changeLibraryAction);
    // Kept so updateRecentFileActions can hide it when the recent list is empty.
    recentFileSeparator = insertFileMenuSeparator();
    for (QAction *action : recentFileActions)
        insertFileMenuAction(action);
}

void KvMainWindowWithDesignFileSupport::createToolBar()
{
    toolbar = addToolBar(tr("&Toolbar"));
    // The saved window state finds the toolbar by this name.
    toolbar->setObjectName(QStringLiteral("File Toolbar"));
    toolbar->addAction(newAction);
    toolbar->addAction(openAction);
    toolbar->addAction(saveAction);
    // Hidden on a first start; a restored window state may show it.
    toolbar->hide();
    QAction *toggle = toolbar->toggleViewAction();
    toggle->setText(tr("&Toolbar"));
    toggle->setStatusTip(tr("Show/hide the main application toolbar."));
    viewMenu->addAction(toggle);
}

void KvMainWindowWithDesignFileSupport::createNoticeDock()
{
    noticeDock = new QDockWidget(tr("Notice List"), this);
    // Untranslated: the saved window state finds the dock by this name.
    noticeDock->setObjectName(QStringLiteral("Notice List"));
    noticeView = new KvNoticeSetView(noticeDock);
    noticeView->setObjectName(QStringLiteral("TEST_NoticeSetView"));
    // Errors come first, then warnings, tasks and infos, in the order the view receives them.
    noticeView->addNoticeType(errorNoticeType());
    noticeView->addNoticeType(KvDesignFileManager::warningNoticeType());
    noticeView->addNoticeType(KvDesignFileManager::taskNoticeType());
    noticeView->addNoticeType(KvDesignFileManager::infoNoticeType());
    noticeDock->setWidget(noticeView);
    addDockWidget(Qt::BottomDockWidgetArea, noticeDock);
    QAction *toggle = noticeDock->toggleViewAction();
    toggle->setText(tr("&Notice List"));
    toggle->setStatusTip(tr("Show/hide the Notice List where persistent "
                            "errors/warning/infos/etc. are displayed."));
    // Inserted in front of the separator, so the View menu reads Notice List, separator, Toolbar.
    viewMenu->insertAction(viewMenuSeparator, toggle);
    connect(noticeView, &KvNoticeSetView::gotoNotice, this,
            &KvMainWindowWithDesignFileSupport::gotoNotice);
}

// ---------------------------------------------------------------------------
// Start-up and settings

void KvMainWindowWithDesignFileSupport::startUp(QCoreApplication *application,
                                                KvCommandLine *commandLine, bool skipSettings)
{
    // Connected before the base start-up runs, so an openFile emitted during it already reaches
    // loadFile; any other application type gets no such connection.
    if (auto *kvApplication = qobject_cast<KvApplication *>(application)) {
        connect(kvApplication, &KvApplication::openFile, this,
                &KvMainWindowWithDesignFileSupport::loadFile);
    }
    KvMainWindow::startUp(application, commandLine, skipSettings);
}

void KvMainWindowWithDesignFileSupport::processCommandLine(KvCommandLine *commandLine)
{
    KvMainWindow::processCommandLine(commandLine);
    // A null command line or an empty design path loads nothing; the base class handles its own
    // options first.
    const QString designFile = commandLine ? commandLine->designFilePath() : QString();
    if (!designFile.isEmpty())
        loadFile(designFile);
}

void KvMainWindowWithDesignFileSupport::readSettings()
{
    KvMainWindow::readSettings();
    {
        // The braces end the settings object before the recent actions and the view are touched.
        QSettings store(QCoreApplication::organizationName(),
                        QGuiApplication::applicationDisplayName());
        store.beginGroup(designWindowSettingsGroup);
        recentFiles = store.value(recentFilesKey, QStringList()).toStringList();
        store.endGroup();
    }
    // This also drops restored paths whose files no longer exist.
    updateRecentFileActions();
    noticeView->restoreSettings();
}

void KvMainWindowWithDesignFileSupport::writeSettings()
{
    KvMainWindow::writeSettings();
    {
        QSettings store(QCoreApplication::organizationName(),
                        QGuiApplication::applicationDisplayName());
        store.beginGroup(designWindowSettingsGroup);
        store.setValue(recentFilesKey, recentFiles);
        store.endGroup();
    }
    noticeView->saveSettings();
}

// ---------------------------------------------------------------------------
// Virtual operations

std::vector<KvNotice>
KvMainWindowWithDesignFileSupport::noticesToShow(const std::vector<KvNotice> &notices)
{
    // Passes every notice through; a subclass may filter the list the view shows, while
    // contentsModified still gets the full list.
    return notices;
}

// Runs after each command that can change the open design, so the library action follows both the
// file and its library source.
void KvMainWindowWithDesignFileSupport::updateLibraryAction(const QString &fileName)
{
    const int source = fileManager->deviceSupportLibrarySource();
    const QString path = fileManager->deviceSupportLibraryPath();
    // Source 0: the library was given on the command line, which a design
    // cannot override.
    changeLibraryAction->setEnabled(!fileName.isEmpty()
                                    && source != devicedb::COMMAND_LINE_OVERRIDE);
    // With no design the text has no path; with one it shows the manager's current library path in
    // brackets.
    changeLibraryAction->setText(fileName.isEmpty() ? tr("&Change Library...")
                                                    : tr("&Change Library [%1]...").arg(path));
    changeLibraryAction->setStatusTip(
        tr("Change the device support library for this design. [Source: %1, Path: %2]")
            .arg(devicedb::deviceSupportLibrarySourceName(source), path));
    // A library change can change the notices, so they are re-read here.
    backendContentsModified();
}

// Does nothing here; a subclass may jump to the notice's place.
void KvMainWindowWithDesignFileSupport::gotoNotice(KvNotice) { }

// Does nothing here; a subclass gets the unfiltered notices and the modified flag after each
// refresh.
void KvMainWindowWithDesignFileSupport::contentsModified(const std::vector<KvNotice> &, bool) { }

void KvMainWindowWithDesignFileSupport::save()
{
    // Whatever the outcome of the save, the notices are re-read and contentsModified is called
    // again.
    KvBusyCursor busy;
    fileManager->save();
    backendContentsModified();
}

void KvMainWindowWithDesignFileSupport::saveAs()
{
    KvBusyCursor busy;
    fileManager->saveAs();
    backendContentsModified();
}

// ---------------------------------------------------------------------------
// File commands

bool KvMainWindowWithDesignFileSupport::loadFile(QString fileName)
{
    // The message shows the absolute path and is cleared only after the busy cursor's block ends.
    statusBar()->showMessage(tr("Loading %1...").arg(QDir(fileName).absolutePath()));
    bool loaded = false;
    {
        KvBusyCursor busy;
        // The returned value is the manager's result; the library action is updated even when
        // loading fails.
        loaded = fileManager->openFile(fileName);
        updateLibraryAction(fileManager->fileName());
    }
    statusBar()->clearMessage();
    return loaded;
}

bool KvMainWindowWithDesignFileSupport::closeCurrentFile()
{
    KvBusyCursor busy;
    // The manager asks whether to save a modified design.
    const bool closed = fileManager->closeFile(true);
    // Updated even when the close is refused, since the manager's file name then decides the
    // state.
    updateLibraryAction(fileManager->fileName());
    return closed;
}

void KvMainWindowWithDesignFileSupport::newFile()
{
    KvBusyCursor busy;
    fileManager->newFile();
    updateLibraryAction(fileManager->fileName());
}

void KvMainWindowWithDesignFileSupport::open()
{
    KvBusyCursor busy;
    fileManager->open();
    updateLibraryAction(fileManager->fileName());
}

void KvMainWindowWithDesignFileSupport::openRecentFile()
{
    // Only the recent-file actions are connected here; the path comes from the data set in
    // updateRecentFileActions.
    if (auto *action = qobject_cast<QAction *>(sender()))
        loadFile(action->data().toString());
}

void KvMainWindowWithDesignFileSupport::openContainingFolder()
{
    const QString current = fileManager->fileName();
    // Without an open design there is no folder to show.
    if (current.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(current).absolutePath()));
}

void KvMainWindowWithDesignFileSupport::changeDeviceSupportLibrary()
{
    const QString path = fileManager->changeDeviceSupportLibrary();
    // An empty path from the manager leaves the library and the window unchanged.
    if (!path.isEmpty())
        applyLibraryChange(path);
}

void KvMainWindowWithDesignFileSupport::applyLibraryChange(const QString &path)
{
    statusBar()->showMessage(tr("Updating library..."));
    {
        KvBusyCursor busy;
        fileManager->applyDeviceSupportLibrary(path);
        updateLibraryAction(fileManager->fileName());
    }
    statusBar()->clearMessage();
}

// ---------------------------------------------------------------------------
// State after the manager's signals

void KvMainWindowWithDesignFileSupport::backendContentsModified()
{
    KvBusyCursor busy;
    // The view gets the notices after noticesToShow, while contentsModified gets them as the
    // manager gave them.
    const std::vector<KvNotice> notices = fileManager->notices();
    noticeView->setNotices(noticesToShow(notices));
    contentsModified(notices, fileManager->isFileModified());
}

void KvMainWindowWithDesignFileSupport::updateModifiedState()
{
    // Works with the [*] in the title set by updateFilename, which shows the marker only while the
    // design is modified.
    setWindowModified(fileManager->isFileModified());
}

void KvMainWindowWithDesignFileSupport::updateFilename(QString fileName)
{
    const QString absolute = QDir(fileName).absolutePath();
    // Whether a file is open comes from the manager, not from the signal's argument.
    const bool hasFile = !fileManager->fileName().isEmpty();
    const QString displayName = QGuiApplication::applicationDisplayName();
    if (!hasFile) {
        setWindowTitle(tr("%1").arg(displayName));
    } else {
        setWindowTitle(tr("%1[*] - %2").arg(absolute, displayName));
        // Removing before prepending keeps a path once and puts it first: with [a, b, c], opening
        // b gives [b, a, c].
        recentFiles.removeAll(absolute);
        recentFiles.prepend(absolute);
        updateRecentFileActions();
    }
    setWindowFilePath(absolute);
    saveAction->setEnabled(hasFile);
    saveAsAction->setEnabled(hasFile);
    openContainingFolderAction->setEnabled(hasFile);
    closeAction->setEnabled(hasFile);
}

void KvMainWindowWithDesignFileSupport::updateRecentFileActions()
{
    // Paths of files that no longer exist are erased from the list itself, not only hidden, so
    // writeSettings stores the pruned list.
    for (auto it = recentFiles.begin(); it != recentFiles.end();) {
        if (QFileInfo::exists(*it))
            ++it;
        else
            it = recentFiles.erase(it);
    }
    for (int i = 0; i < maxRecentFiles; ++i) {
        QAction *action = recentFileActions[static_cast<size_t>(i)];
        // Only the first maxRecentFiles paths get an entry; the list itself is not cut. The entry
        // for the first path reads "&1 <path>", which gives it the mnemonic 1.
        if (i < recentFiles.size()) {
            const QString &path = recentFiles.at(i);
            action->setText(tr("&%1 %2").arg(i + 1).arg(path));
            action->setStatusTip(path);
            action->setData(path);
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    // With no recent files both the entries and their separator are hidden.
    recentFileSeparator->setVisible(!recentFiles.isEmpty());
}

void KvMainWindowWithDesignFileSupport::closeEvent(QCloseEvent *event)
{
    // The window closes only when the manager closed the design; a refused close keeps the window
    // open with the design.
    if (closeCurrentFile())
        event->accept();
    else
        event->ignore();
}

} // namespace config_toolkit
} // namespace orvo
