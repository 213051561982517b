/*
 * Extends the main window frame into a configuration editor. File commands are wired to a
 * KvConfigFileManager and a KvConfigurationBase, and the window adds a notice dock, a toolbar,
 * recent files, drag and drop, and a headless generate mode. setUp must run before startUp,
 * because startUp and every command use the file manager and actions it creates. startUp either
 * queues command-line processing followed by generateAndQuit and returns without showing the
 * window, or runs the base start-up and shows it. Menu commands go through runCommand: a confirm
 * method, then an execute method, then at most one error box and a refresh of actions, title and
 * notices. Many small virtuals are hooks that give derived windows default answers.
 */
#include "KvMainWindowExt.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/KvConfigFileManager.h"
#include "config_toolkit/KvConfigurationBase.h"
#include "config_toolkit/ui/KvApplication.h"
#include "config_toolkit/ui/KvNoticeSetView.h"
#include "config_toolkit/ui/KvUiHelpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

namespace orvo {
namespace config_toolkit {

namespace {

// The same group name as the base window, so lastFileName and recentFileList sit beside the
// geometry and window state.
const QString windowSettingsGroup = QStringLiteral("KvMainWindow");

// The leading fields of the message record that Windows hands to a window
// ("windows_generic_MSG"): its window handle, then the message number.
struct KvWindowsMessageHead
{
    void *window;
    // Only these two leading fields are read. nativeEvent compares message against
    // windowsDpiChangedMessage.
    unsigned int message;
};

// Windows tells a window that its screen's scale changed with this message.
constexpr unsigned int windowsDpiChangedMessage = 0x02E0;

QString boxTitle() { return QGuiApplication::applicationDisplayName(); }

// A failure that ends the run. Generate mode serves build scripts, which no
// one watches: a message box there would wait for a click that never comes,
// so the message goes to the log and the exit code tells the script.
void reportCritical(QWidget *window, bool generating, const QString &text)
{
    if (generating) {
        printMessage(text);
        return;
    }
    QMessageBox::critical(window, boxTitle(), text, QMessageBox::Ok);
}

} // namespace

KvMainWindowExt::KvMainWindowExt(KvConfigurationBase *config, QWidget *parent)
    : KvMainWindow(parent), config(config)
{
    setObjectName(QStringLiteral("MainWindow"));
    // Through this connection, the window's modified mark and the notices follow the model's
    // modified flag.
    connect(config, &KvConfigurationBase::modifiedChanged, this,
            &KvMainWindowExt::onConfigModifiedChanged);
}

KvMainWindowExt::~KvMainWindowExt() = default;

// Must run before startUp and before any command. It stores the file manager and builds the dock
// and actions that later code dereferences without checks.
void KvMainWindowExt::setUp(KvConfigFileManager *manager)
{
    fileManager = manager;
    createNoticeDock();
    createActions();
    // Clears the [*] mark before the first title is built.
    setWindowModified(false);
    updateWindowTitle();
    setUnifiedTitleAndToolBarOnMac(true);
}

void KvMainWindowExt::createNoticeDock()
{
    // When a derived window turns the list off, noticeView stays null, and updateNotices checks
    // for that.
    if (!noticeListEnabled())
        return;
    auto *dock = new QDockWidget(tr("Notice List"), this);
    dock->setObjectName(tr("Notice List"));
    noticeView = new KvNoticeSetView(dock);
    noticeView->setObjectName(tr("Notice View"));
    dock->setWidget(noticeView);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Uses the dock's own toggle action, so its checked state and the dock's visibility stay in
    // step.
    actionNoticeList = dock->toggleViewAction();
    actionNoticeList->setText(tr("&Notice List"));
    actionNoticeList->setStatusTip(tr("Show/hide the Notice List where persistent "
                                      "errors/warning/infos/etc. are displayed."));
    connect(noticeView, &KvNoticeSetView::gotoNotice, this, &KvMainWindowExt::gotoNotice);
}

void KvMainWindowExt::createActions()
{
    // Each action is parented to the window, so it lives as long as the window does.
    const auto makeAction = [this](const QString &text, const QString &objectName,
                                   const QIcon &icon, const QKeySequence &shortcut,
                                   const QString &statusTip) {
        auto *action = new QAction(icon, text, this);
        action->setObjectName(objectName);
        action->setShortcut(shortcut);
        action->setStatusTip(statusTip);
        return action;
    };

    actionNew =
        makeAction(tr("&New"), QStringLiteral("actionNew"),
                   sharedThemeIcon(QStringLiteral("document-new"), QStringLiteral(":/images/new")),
                   QKeySequence(tr("Ctrl+N")), tr("New configuration."));
    connect(actionNew, &QAction::triggered, this, &KvMainWindowExt::on_actionNewConfigTriggered);

    actionOpen = makeAction(
        tr("&Open..."), QStringLiteral("actionOpen"),
        sharedThemeIcon(QStringLiteral("document-open"), QStringLiteral(":/images/open")),
        QKeySequence(tr("Ctrl+O")), tr("Open configuration file."));
    connect(actionOpen, &QAction::triggered, this, &KvMainWindowExt::on_actionOpenConfigTriggered);

    actionClose = makeAction(tr("&Close"), QStringLiteral("actionClose"), QIcon(),
                             QKeySequence(tr("Ctrl+W")), tr("Close configuration file."));
    connect(actionClose, &QAction::triggered, this,
            &KvMainWindowExt::on_actionCloseConfigTriggered);

    actionSave = makeAction(
        tr("&Save"), QStringLiteral("SaveConfig"),
        sharedThemeIcon(QStringLiteral("document-save"), QStringLiteral(":/images/save")),
        QKeySequence(tr("Ctrl+S")), tr("Save configuration."));
    connect(actionSave, &QAction::triggered, this, &KvMainWindowExt::on_actionSaveConfigTriggered);

    actionSaveAs = makeAction(tr("Save &As..."), QStringLiteral("SaveAsConfig"),
                              sharedThemeIcon(QStringLiteral("document-save-as"), QString()),
                              QKeySequence(QKeySequence::SaveAs), tr("Save configuration as."));
    connect(actionSaveAs, &QAction::triggered, this,
            &KvMainWindowExt::on_actionSaveAsConfigTriggered);

    actionImport =
        makeAction(tr("&Import..."), QStringLiteral("actionImport"),
                   sharedThemeIcon(QStringLiteral("import"), QStringLiteral(":/images/import")),
                   QKeySequence(tr("Ctrl+I")), tr("Import configuration file."));
    connect(actionImport, &QAction::triggered, this,
            &KvMainWindowExt::on_actionImportConfigTriggered);

    actionExport =
        makeAction(tr("&Export..."), QStringLiteral("actionExport"),
                   sharedThemeIcon(QStringLiteral("export"), QStringLiteral(":/images/export")),
                   QKeySequence(tr("Ctrl+E")), tr("Export configuration file."));
    connect(actionExport, &QAction::triggered, this,
            &KvMainWindowExt::on_actionExportConfigTriggered);

    toolBar = addToolBar(tr("&Toolbar"));
    toolBar->setObjectName(QStringLiteral("mainToolBar"));
    actionToolbar = toolBar->toggleViewAction();
    actionToolbar->setObjectName(QStringLiteral("toolbar"));
    actionToolbar->setStatusTip(tr("Show/hide the main application toolbar."));

    actionResetView = makeAction(tr("&Reset View"), QStringLiteral("actionResetView"), QIcon(),
                                 QKeySequence(), tr("Reset view to default"));
    connect(actionResetView, &QAction::triggered, this,
            &KvMainWindowExt::on_actionResetViewTriggered);

    // Reached by its key sequence only: on the window, in no menu.
    actionShowAppParam =
        makeAction(tr("Show applications parameters"), QStringLiteral("actionShowAppParam"),
                   QIcon(), QKeySequence(tr("Ctrl+Shift+A,Ctrl+Shift+R,Ctrl+Shift+G")),
                   tr("Show applications parameters"));
    connect(actionShowAppParam, &QAction::triggered, this,
            &KvMainWindowExt::on_actionShowAppArgsTriggered);
    // Added to the window itself, so the shortcut works while the window has focus even though no
    // menu holds the action.
    addAction(actionShowAppParam);

    // Created hidden. updateRecentFileActions later gives each one a text and a path and shows it,
    // and openRecentFile reads the path back from the action that was triggered.
    for (QAction *&action : recentFileActions) {
        action = new QAction(this);
        action->setVisible(false);
        connect(action, SIGNAL(triggered()), this, SLOT(openRecentFile()));
    }
}

void KvMainWindowExt::insertRecentFileActions()
{
    // For a derived window to call once its File menu is built. The separator is shown only while
    // at least one recent file is.
    recentFileSeparator = insertFileMenuSeparator();
    for (QAction *action : recentFileActions)
        insertFileMenuAction(action);
}

// ---------------------------------------------------------------------------
// Start-up and the command line

void KvMainWindowExt::startUp(QCoreApplication *application, KvCommandLine *commandLine,
                              bool skipSettings)
{
    // Captured before readSettings restores the stored layout, so Reset View returns to the layout
    // as built in code.
    defaultState = saveState(0);
    fileManager->setCommandLineMode(commandLine->isSet(commandLine->generateOptionName));
    if (fileManager->commandLineMode()) {
        // Generate and quit: no window, no settings.
        QTimer::singleShot(0, this, [this, commandLine]() {
            processCommandLine(commandLine);
            generateAndQuit();
        });
        return;
    }
    // Only a KvApplication has the openFile signal. Any other application skips this connection.
    if (auto *kvApplication = qobject_cast<KvApplication *>(application)) {
        connect(kvApplication, &KvApplication::openFile, this, &KvMainWindowExt::openRequestedFile);
    }
    KvMainWindow::startUp(application, commandLine, skipSettings);
    // Shown right away. The command line itself runs later, from the call the base queued.
    show();
}

void KvMainWindowExt::processCommandLine(KvCommandLine *commandLine)
{
    KvMainWindow::processCommandLine(commandLine);
    if (commandLine->isSet(commandLine->outputDirOptionName))
        fileManager->setOutputDirectory(commandLine->value(commandLine->outputDirOptionName));

    // A --config file pins the window to that file. New, Close, Open and Save As are disabled, and
    // updateActions keeps Close and Save As off.
    if (commandLine->isSet(commandLine->configOptionName)) {
        fileManager->setConfigFromCommandLine(true);
        actionNew->setEnabled(false);
        actionClose->setEnabled(false);
        actionOpen->setEnabled(false);
        actionSaveAs->setEnabled(false);
        const QString path = commandLine->optionPath(commandLine->configOptionName);
        // A C header is refused before loading. In generate mode the text goes to the log, and the
        // flag makes generateAndQuit exit with 1.
        if (isCHeaderFile(path)) {
            reportCritical(
                this, fileManager->commandLineMode(),
                tr("Failed to load the configuration. Update the OrvoSuite to the latest "
                   "version or check the --config parameter. The expected file extension "
                   "is %1, but C header file is passed.")
                    .arg(fileManager->fileExtension()));
            m_commandLineFailed = true;
            // In the interactive path the loop is running, so this ends the application. In
            // generate mode generateAndQuit still runs next and also exits with 1, because
            // m_commandLineFailed is set.
            QCoreApplication::exit(1);
            return;
        }
        // The flag stops generateAndQuit from saving the model over the file.
        if (loadConfiguration(path, false).isError()) {
            m_configLoadFailed = true;
            fileManager->reload();
        }
    } else {
        // Drag and drop is accepted only when no --config pins the file.
        setAcceptDrops(true);
        QString path;
        const QStringList arguments = commandLine->positionalArguments();
        if (!arguments.isEmpty()) {
            // Only the first positional argument counts. A path that does not exist is cleared,
            // and the next source is tried.
            path = commandLine->absolutePath(arguments.first());
            if (!QFileInfo::exists(path))
                path.clear();
        }
        // Next comes the last file, but only when reopenLastFile allows it and the file still
        // exists.
        if (path.isEmpty() && reopenLastFile() && !lastFileName.isEmpty()
            && QFileInfo::exists(lastFileName))
            path = lastFileName;
        if (!path.isEmpty())
            loadConfiguration(path, false);
        else if (!openedByApplication)
            fileManager->createConfiguration();
    }
    // Runs for both branches, so the recent list, the action states and the title reflect the
    // loaded file and any --config pin.
    updateRecentFileActions();
    updateWindow();
}

void KvMainWindowExt::generateAndQuit()
{
    // Build scripts read the exit code: every failure ends the run with 1.
    bool failed = m_commandLineFailed;
    if (fileManager->hasConfigFile()) {
        // A missing file is skipped unless the manager forces an XML write. This branch alone does
        // not fail the run.
        if (!QFileInfo::exists(fileManager->openedPath()) && !fileManager->forceXmlWrite()) {
            qInfo().noquote()
                << tr("The configuration file '%1' does not exist. Skipped code generation.")
                       .arg(fileManager->configFilePath());
        } else if (m_configLoadFailed) {
            // The model holds defaults, not the file: saving them would
            // overwrite the user's configuration and its generated pair.
            failed = true;
        } else if (saveConfiguration().isError()) {
            failed = true;
        }
    } else {
        // With no file set there is nothing to generate. The run fails whether or not it is in
        // generate mode.
        reportCritical(this, fileManager->commandLineMode(),
                       tr("Error: configuration file path is not set. Use the --config "
                          "argument to set the configuration file."));
        failed = true;
    }
    QCoreApplication::exit(failed ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Settings

void KvMainWindowExt::readSettings()
{
    // Logged before the base reads settings, so the log shows the command line even when reading
    // later goes wrong.
    qInfo().noquote() << QStringLiteral("Command line=")
            + QCoreApplication::arguments().join(QLatin1Char(' '));
    KvMainWindow::readSettings();
    QSettings &store = settings();
    qInfo().noquote() << QStringLiteral("settingsFileName=") + store.fileName();
    store.beginGroup(windowSettingsGroup);
    lastFileName = store.value(QStringLiteral("lastFileName")).toString();
    recentFiles = store.value(QStringLiteral("recentFileList")).toStringList();
    store.endGroup();
}

void KvMainWindowExt::writeSettings()
{
    QSettings &store = settings();
    // Clears every key in the store before the base writes its part, so keys that are no longer
    // written disappear. Clearing after the base had written would lose the geometry.
    store.clear();
    KvMainWindow::writeSettings();
    // Taken from the manager at quit, so the file open then is the one reopened next time when
    // reopenLastFile allows it.
    lastFileName = fileManager->openedPath();
    store.beginGroup(windowSettingsGroup);
    store.setValue(QStringLiteral("lastFileName"), lastFileName);
    store.setValue(QStringLiteral("recentFileList"), recentFiles);
    store.endGroup();
}

// ---------------------------------------------------------------------------
// Loading and saving

bool KvMainWindowExt::isModified() { return fileManager && fileManager->isModified(); }

KvError KvMainWindowExt::openConfiguration(const QString &path, bool import)
{
    // The load alone. The window refresh follows whether the load succeeded or failed.
    const KvError result = loadConfiguration(path, import);
    updateWindow();
    if (result.isError()) {
        if (!result.message().isEmpty()) {
            showWarning(
                tr("Failed to %1 the configuration.\n").arg(import ? tr("import") : tr("open"))
                + result.message());
        }
        // The message has already been shown, so the original error is not passed on. A success
        // keeps its message under code 0, which showError ignores.
        return KvError::silentFailure();
    }
    return KvError(0, result.message());
}

KvError KvMainWindowExt::loadConfiguration(const QString &path, bool import)
{
    // An empty path comes from a cancelled dialog or a refused drop, and it fails silently.
    if (path.isEmpty())
        return KvError::silentFailure();
    const QString resolved = resolvedPath(path);
    showStatusMessage(tr("Loading %1...", "General status in status bar").arg(resolved));
    // Import only checks the file, while open loads it. Either way, a success puts the manager's
    // opened path at the top of the recent files.
    const KvError result =
        import ? fileManager->checkConfigFile(resolved) : fileManager->load(resolved);
    if (!result.isError())
        addRecentFile(fileManager->openedPath());
    return result;
}

bool KvMainWindowExt::canOpenConfiguration(const QString &path)
{
    const QFileInfo info(resolvedPath(path));
    // Existence is tested on the resolved path and the extension on the path as given. C headers
    // count as openable.
    return info.exists() && info.isFile() && info.isReadable()
        && (fileManager->hasConfigExtension(path) || isCHeaderFile(path));
}

void KvMainWindowExt::showStatusMessage(const QString &text) { statusBar()->showMessage(text); }

void KvMainWindowExt::clearStatusMessage() { showStatusMessage(QString()); }

KvError KvMainWindowExt::saveConfiguration()
{
    // With no file yet, Save turns into the Save As dialog.
    if (!fileManager->hasConfigFile())
        return saveAsOrExport(false);
    showStatusMessage(tr("Saving %1...").arg(fileManager->configFilePath()));
    const KvError result = fileManager->createDirectoriesAndSave();
    if (result.isError())
        return result;
    // afterSave is a hook. When it refuses, the file is already written but the model stays marked
    // as modified.
    if (!afterSave())
        return KvError::silentFailure();
    config->setModified(false);
    addRecentFile(fileManager->openedPath());
    return KvError::success();
}

bool KvMainWindowExt::afterSave() { return true; }

KvError KvMainWindowExt::openWithDialog(bool import)
{
    const QString title = tr("%1 Configuration File").arg(import ? tr("Import") : tr("Open"));
    const QString path =
        QFileDialog::getOpenFileName(this, title, fileManager->currentPath(), fileFilter());
    if (path.isEmpty())
        return KvError::silentFailure();
    return openConfiguration(path, import);
}

KvError KvMainWindowExt::saveAsOrExport(bool exportOnly)
{
    const QString verb = exportOnly ? tr("Export") : tr("Save");
    // Unlike fileFilter, this offers no .h entry, so headers are offered for opening only.
    const QString filter =
        tr("Configurator files (*%1);;All files (*.*)").arg(fileManager->fileExtension());
    const QString path = QFileDialog::getSaveFileName(this, tr("%1 Configuration File").arg(verb),
                                                      fileManager->currentPath(), filter);
    if (path.isEmpty())
        return KvError::silentFailure();
    showStatusMessage(tr("%1 %2...").arg(verb, path));
    // Export resolves the chosen path and writes XML there. Save As passes the path to
    // openAndGenerate as chosen.
    const KvError result = exportOnly ? fileManager->saveXmlTo(resolvedPath(path))
                                      : fileManager->openAndGenerate(path);
    if (result.isError())
        return result;
    // Only Save As runs afterSave and clears the modified flag.
    if (!exportOnly) {
        if (!afterSave())
            return KvError::silentFailure();
        config->setModified(false);
    }
    addRecentFile(fileManager->openedPath());
    return KvError::success();
}

bool KvMainWindowExt::maybeSave()
{
    if (!isModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, boxTitle(),
        tr("The configuration has been modified.\nDo you want to save your changes?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    // Cancel, or closing the box, returns false, and the caller then drops its pending action.
    if (answer != QMessageBox::Yes)
        return false;
    // Errors in the model and changes on disk are confirmed before saving. Refusing either one
    // cancels the pending action too.
    if (!confirmDespiteErrors(false) || !confirmOverwriteIfChanged())
        return false;
    const KvError result = saveConfiguration();
    updateWindow();
    if (result.isError()) {
        showError(tr("Failed to save the configuration.\n"), result);
        return false;
    }
    return true;
}

bool KvMainWindowExt::confirmDespiteErrors(bool forExport)
{
    // An editor with the focus commits what is typed into it first.
    commitFocusedWidget();
    QString errors = configurationErrors();
    if (errors.isEmpty())
        return true;
    errors.prepend(tr("The configuration contains errors:\n"));
    // When errorsPreventSaving is true, only an OK box is offered. Otherwise the user may go ahead
    // despite the errors.
    if (errorsPreventSaving()) {
        errors += tr("\nPlease fix them in order to save the configuration.");
        QMessageBox::critical(this, boxTitle(), errors, QMessageBox::Ok);
        return false;
    }
    errors += tr("\nDo you want to %1 configuration?").arg(forExport ? tr("export") : tr("save"));
    return QMessageBox::warning(this, boxTitle(), errors, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

bool KvMainWindowExt::confirmOverwriteIfChanged()
{
    // Asks only when the manager reports the file as changed on disk since it was read.
    if (!fileManager->isChangedOnDisk())
        return true;
    return QMessageBox::question(this, boxTitle(),
                                 tr("Date/time of file '%1' changed. Rewrite anyway?")
                                     .arg(fileManager->configFilePath()),
                                 QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}

void KvMainWindowExt::showWarning(const QString &text)
{
    if (!text.isEmpty())
        QMessageBox::warning(this, boxTitle(), text, QMessageBox::Ok);
}

void KvMainWindowExt::showError(const QString &prefix, const KvError &error)
{
    // A code of 0 or an empty message shows nothing, so a success that carries a message passes
    // runCommand quietly.
    if (error.code != 0 && !error.message().isEmpty())
        showWarning(prefix + error.message());
}

// ---------------------------------------------------------------------------
// Window state

void KvMainWindowExt::updateWindow()
{
    clearStatusMessage();
    updateActions();
    updateWindowTitle();
}

void KvMainWindowExt::updateWindowTitle()
{
    const QString name = fileManager ? QDir::cleanPath(fileManager->displayName()) : QString();
    // [*] is the placeholder Qt replaces with the modified mark, as decided by setWindowModified.
    setWindowTitle(name + QStringLiteral("[*]"));
}

void KvMainWindowExt::updateActions()
{
    // Notices and the modified mark are refreshed before the action states.
    refreshModifiedState();
    updateExtraActions();
    const bool open = fileManager->isOpen();
    const bool commandLine = fileManager->configFromCommandLine();
    // Close and Save As stay off while --config pins the file. Save and Export need only an open
    // file.
    actionClose->setEnabled(open && !commandLine);
    actionSave->setEnabled(open);
    actionSaveAs->setEnabled(open && !commandLine);
    actionExport->setEnabled(open);
}

void KvMainWindowExt::refreshModifiedState()
{
    updateNotices();
    setWindowModified(isModified());
}

void KvMainWindowExt::updateNotices()
{
    std::vector<KvNotice> notices;
    collectNotices(notices);
    addExtraNotices(notices);
    if (noticeView)
        noticeView->setNotices(notices);
}

void KvMainWindowExt::collectNotices(std::vector<KvNotice> &notices)
{
    config->notices(notices);
    // Listeners receive the model's notices before addExtraNotices appends the derived window's
    // own.
    emit onNoticesUpdated(notices);
}

void KvMainWindowExt::addExtraNotices(std::vector<KvNotice> &) { }

QString KvMainWindowExt::configurationErrors() { return config->errorsText(); }

void KvMainWindowExt::updateExtraActions() { }

QString KvMainWindowExt::fileFilter()
{
    return tr("Configurator files (*%1);;Obsolete configurator files (*.h);;All files (*.*)")
        .arg(fileManager->fileExtension());
}

bool KvMainWindowExt::recentFilesEnabled() { return true; }

bool KvMainWindowExt::noticeListEnabled() { return true; }

bool KvMainWindowExt::errorsPreventSaving() { return false; }

bool KvMainWindowExt::reopenLastFile() { return false; }

void KvMainWindowExt::gotoLocation(KvLocation *) { }

// Passes the notice's location as a raw pointer, which can be null. gotoLocation must accept null.
void KvMainWindowExt::gotoNotice(KvNotice notice) { gotoLocation(notice.location.get()); }

void KvMainWindowExt::onConfigModifiedChanged() { refreshModifiedState(); }

// ---------------------------------------------------------------------------
// Commands: a confirmation, then an execution whose failure is shown once

bool KvMainWindowExt::confirmNew() { return maybeSave(); }

bool KvMainWindowExt::confirmOpen() { return maybeSave(); }

bool KvMainWindowExt::confirmClose() { return maybeSave(); }

bool KvMainWindowExt::confirmImport() { return maybeSave(); }

bool KvMainWindowExt::confirmSave()
{
    return confirmOverwriteIfChanged() && confirmDespiteErrors(false);
}

bool KvMainWindowExt::confirmSaveAs() { return confirmDespiteErrors(false); }

bool KvMainWindowExt::confirmExport() { return confirmDespiteErrors(true); }

KvError KvMainWindowExt::doNew()
{
    fileManager->newConfiguration();
    return KvError::success();
}

KvError KvMainWindowExt::doOpen() { return openWithDialog(false); }

KvError KvMainWindowExt::doClose()
{
    fileManager->closeConfiguration();
    return KvError::success();
}

KvError KvMainWindowExt::doImport() { return openWithDialog(true); }

KvError KvMainWindowExt::doSave() { return saveConfiguration(); }

KvError KvMainWindowExt::doSaveAs() { return saveAsOrExport(false); }

KvError KvMainWindowExt::doExport() { return saveAsOrExport(true); }

void KvMainWindowExt::runCommand(bool (KvMainWindowExt::*confirm)(),
                                 KvError (KvMainWindowExt::*execute)(), const QString &prefix)
{
    // A false confirm ends the command and shows nothing.
    if (!(this->*confirm)())
        return;
    // The execute step may itself show a box and return a silent failure, for example
    // openConfiguration after a failed load.
    const KvError result = (this->*execute)();
    showError(prefix, result);
    // Refreshes notices, actions and title whether the command succeeded or not.
    updateWindow();
}

void KvMainWindowExt::on_actionNewConfigTriggered()
{
    runCommand(&KvMainWindowExt::confirmNew, &KvMainWindowExt::doNew,
               tr("Failed to create new configuration.\n."));
}

void KvMainWindowExt::on_actionOpenConfigTriggered()
{
    runCommand(&KvMainWindowExt::confirmOpen, &KvMainWindowExt::doOpen,
               tr("Failed to open the configuration.\n."));
}

void KvMainWindowExt::on_actionCloseConfigTriggered()
{
    runCommand(&KvMainWindowExt::confirmClose, &KvMainWindowExt::doClose,
               tr("Failed to close the configuration.\n."));
}

void KvMainWindowExt::on_actionImportConfigTriggered()
{
    runCommand(&KvMainWindowExt::confirmImport, &KvMainWindowExt::doImport,
               tr("Failed to import the configuration.\n"));
}

void KvMainWindowExt::on_actionSaveAsConfigTriggered()
{
    runCommand(&KvMainWindowExt::confirmSaveAs, &KvMainWindowExt::doSaveAs,
               tr("Failed to save the configuration.\n"));
}

void KvMainWindowExt::on_actionExportConfigTriggered()
{
    runCommand(&KvMainWindowExt::confirmExport, &KvMainWindowExt::doExport,
               tr("Failed to export the configuration.\n"));
}

void KvMainWindowExt::on_actionSaveConfigTriggered()
{
    // With no file yet, Save uses Save As's confirm and dialog instead of the overwrite check.
    if (!fileManager->hasConfigFile()) {
        on_actionSaveAsConfigTriggered();
        return;
    }
    runCommand(&KvMainWindowExt::confirmSave, &KvMainWindowExt::doSave,
               tr("Failed to save the configuration.\n"));
}

// Restores the layout that startUp captured before the settings were read.
void KvMainWindowExt::on_actionResetViewTriggered() { restoreState(defaultState, 0); }

void KvMainWindowExt::on_actionShowAppArgsTriggered()
{
    QMessageBox::information(this, boxTitle(),
                             QStringLiteral("Program starts with command line:\n%1")
                                 .arg(QCoreApplication::arguments().join(QLatin1Char('\n'))),
                             QMessageBox::Ok);
}

// ---------------------------------------------------------------------------
// Recent files

void KvMainWindowExt::addRecentFile(const QString &path)
{
    if (!recentFilesEnabled() || path.isEmpty())
        return;
    // Removes any earlier copy, then puts the path in front and trims the end. If maxRecentFiles
    // were 3, [a,b,c] plus b gives [b,a,c], and then plus d gives [d,b,a].
    recentFiles.removeAll(path);
    recentFiles.prepend(path);
    while (recentFiles.size() > maxRecentFiles)
        recentFiles.removeLast();
    updateRecentFileActions();
}

void KvMainWindowExt::updateRecentFileActions()
{
    if (!recentFilesEnabled())
        return;
    // A --config pin hides every recent entry, so none can replace the pinned file.
    const int shown = fileManager->configFromCommandLine()
        ? 0
        : std::min(static_cast<int>(recentFiles.size()), maxRecentFiles);
    for (int i = 0; i < maxRecentFiles; ++i) {
        QAction *action = recentFileActions[static_cast<size_t>(i)];
        if (i < shown) {
            const QString &path = recentFiles.at(i);
            // Numbered from 1 with an accelerator, e.g. "&1 name". The full path goes into the
            // data and the status tip.
            action->setText(tr("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
            action->setData(path);
            action->setStatusTip(tr("Open %1.").arg(path));
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    if (recentFileSeparator)
        recentFileSeparator->setVisible(shown > 0);
}

void KvMainWindowExt::openRecentFile()
{
    // Only an action from recentFileActions is connected here, and its data holds the path.
    if (auto *action = qobject_cast<QAction *>(sender()))
        openFileConfirmed(action->data().toString(), false);
}

void KvMainWindowExt::openFileConfirmed(const QString &path, bool import)
{
    if (path.isEmpty())
        return;
    // Import and open ask separately, so a derived window can treat them differently.
    if (import ? confirmImport() : confirmOpen())
        openConfiguration(path, import);
}

bool KvMainWindowExt::openRequestedFile(const QString &path)
{
    // Set before loading, so processCommandLine does not create an empty configuration over this
    // file.
    openedByApplication = true;
    return !openConfiguration(path, false).isError();
}

// ---------------------------------------------------------------------------
// Events

QString KvMainWindowExt::droppedFilePath(QDropEvent *event)
{
    // While Open is disabled, for example pinned by --config, every drag is refused.
    if (!actionOpen->isEnabled()) {
        event->ignore();
        return QString();
    }
    const QMimeData *data = event->mimeData();
    QString path;
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        // The first local URL that can be opened wins, and the rest are ignored.
        for (const QUrl &url : urls) {
            if (url.isLocalFile() && canOpenConfiguration(url.toLocalFile())) {
                path = url.toLocalFile();
                break;
            }
        }
    }
    // Falls back to plain text holding a path, for sources that drop text instead of URLs.
    if (path.isEmpty() && data->hasText() && canOpenConfiguration(data->text()))
        path = data->text();
    if (path.isEmpty()) {
        event->ignore();
        return QString();
    }
    // Accepting with a copy action shows the drag as allowed.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return path;
}

Qt::DropAction KvMainWindowExt::dropAction() const { return Qt::CopyAction; }

// Enter and move run the same test, so the cursor keeps showing accept or refuse as the drag
// moves.
void KvMainWindowExt::dragEnterEvent(QDragEnterEvent *event) { droppedFilePath(event); }

void KvMainWindowExt::dragMoveEvent(QDragMoveEvent *event) { droppedFilePath(event); }

void KvMainWindowExt::dropEvent(QDropEvent *event)
{
    // A refused drop yields an empty path, which openFileConfirmed ignores.
    const QString path = resolvedPath(droppedFilePath(event));
    // Only a link action imports. dropAction is virtual and returns copy here, so by default a
    // drop opens the file.
    openFileConfirmed(path, dropAction() == Qt::LinkAction);
}

void KvMainWindowExt::closeEvent(QCloseEvent *event)
{
    // Yes saves and closes, No closes without saving, and Cancel or a failed save keeps the window
    // open.
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

QMenu *KvMainWindowExt::createPopupMenu()
{
    // The base returns null when there are no docks or toolbars, so a menu is then built to hold
    // Reset View alone.
    QMenu *menu = KvMainWindow::createPopupMenu();
    if (menu)
        menu->addSeparator();
    else
        menu = new QMenu(this);
    menu->addAction(actionResetView);
    return menu;
}

bool KvMainWindowExt::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    // The base handles the event first, and its result is what is returned.
    const bool handled = KvMainWindow::nativeEvent(eventType, message, result);
    if (message && eventType == "windows_generic_MSG") {
        const auto *head = static_cast<const KvWindowsMessageHead *>(message);
        if (head->message == windowsDpiChangedMessage) {
            // Widgets re-read the scale of their screen on screenChanged.
            QCoreApplication::processEvents();
            if (QWindow *window = windowHandle())
                emit window->screenChanged(window->screen());
        }
    }
    return handled;
}

} // namespace config_toolkit
} // namespace orvo
