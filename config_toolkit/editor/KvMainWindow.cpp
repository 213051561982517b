/*
 * Builds the common frame of the editor's main windows and the standard File actions that derived
 * windows add to it. The constructor creates the Exit, View Help and About actions first, then the
 * File and Help menus, whose separators stay as insertion anchors, then the status label. Derived
 * windows put their own items in front of those anchors through the protected insert methods.
 * startUp connects aboutToQuit so settings are written at exit, reads settings unless told to skip
 * them, and defers processCommandLine into the event loop. Geometry, dock and toolbar state and
 * the working folder go through settings(), which by default is one static QSettings.
 */
#include "KvMainWindow.h"

#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/ui/KvUiHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace orvo {
namespace config_toolkit {

namespace {

const QString settingsGroup = QStringLiteral("KvMainWindow");

// Translates under the KvMainWindow context, the same context the QT_TRANSLATE_NOOP marks below
// are filed under.
QString trWindow(const char *text) { return QCoreApplication::translate("KvMainWindow", text); }

QString trApplication(const char *text)
{
    // Uses the QApplication context, so these strings share the translations filed there.
    return QCoreApplication::translate("QApplication", text);
}

// The frame rectangle that a geometry saved by saveGeometry holds; a null
// rectangle when the data is not such a record.
QRect savedFrameGeometry(const QByteArray &geometry)
{
    QDataStream stream(geometry);
    // Matches the stream version that QWidget::saveGeometry writes with, so the integers and the
    // QRect decode in the same layout.
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 majorVersion = 0;
    quint16 minorVersion = 0;
    QRect frame;
    // Reads the header fields in the order saveGeometry writes them, then the frame rectangle.
    // Short or empty data leaves the stream status bad.
    stream >> magic >> majorVersion >> minorVersion >> frame;
    // Any other magic value or a read error gives a null rectangle, which is not valid, so
    // readSettings skips its check of the stored place.
    if (magic != 0x1D9D0CB || stream.status() != QDataStream::Ok)
        return QRect();
    return frame;
}

} // namespace

// text, shortcut and statusTip are source strings marked with QT_TRANSLATE_NOOP and translated
// here, when the action is created. A null shortcut leaves the action without one.
static QAction *createFileAction(const char *text, const char *shortcut, const QIcon &icon,
                                 const char *statusTip, QObject *parent)
{
    auto *action = new QAction(icon, trWindow(text), parent);
    if (shortcut)
        action->setShortcut(QKeySequence(trWindow(shortcut)));
    action->setStatusTip(trWindow(statusTip));
    return action;
}

QAction *createNewAction(QObject *parent)
{
    return createFileAction(
        QT_TRANSLATE_NOOP("KvMainWindow", "&New..."), QT_TRANSLATE_NOOP("KvMainWindow", "Ctrl+N"),
        sharedThemeIcon(QStringLiteral("document-new"), QStringLiteral(":/images/new")),
        QT_TRANSLATE_NOOP("KvMainWindow", "Create a new design file."), parent);
}

QAction *createOpenAction(QObject *parent)
{
    return createFileAction(
        QT_TRANSLATE_NOOP("KvMainWindow", "&Open..."), QT_TRANSLATE_NOOP("KvMainWindow", "Ctrl+O"),
        sharedThemeIcon(QStringLiteral("document-open"), QStringLiteral(":/images/open")),
        QT_TRANSLATE_NOOP("KvMainWindow", "Open an existing design file."), parent);
}

// Starts enabled or disabled as given. The caller updates it as files open and close.
QAction *createOpenContainingFolderAction(bool enabled, QObject *parent)
{
    QAction *action = createFileAction(
        QT_TRANSLATE_NOOP("KvMainWindow", "Open Containing &Folder"), nullptr, QIcon(),
        QT_TRANSLATE_NOOP("KvMainWindow", "Opens the containing folder of the current file."),
        parent);
    action->setEnabled(enabled);
    return action;
}

QAction *createCloseAction(bool enabled, QObject *parent)
{
    QAction *action = createFileAction(
        QT_TRANSLATE_NOOP("KvMainWindow", "&Close"), QT_TRANSLATE_NOOP("KvMainWindow", "Ctrl+W"),
        QIcon(), QT_TRANSLATE_NOOP("KvMainWindow", "Close the open design file."), parent);
    action->setEnabled(enabled);
    return action;
}

QAction *createSaveAction(bool enabled, QObject *parent)
{
    QAction *action = createFileAction(
        QT_TRANSLATE_NOOP("KvMainWindow", "&Save"), QT_TRANSLATE_NOOP("KvMainWindow", "Ctrl+S"),
        sharedThemeIcon(QStringLiteral("document-save"), QStringLiteral(":/images/save")),
        QT_TRANSLATE_NOOP("KvMainWindow", "Save file."), parent);
    action->setEnabled(enabled);
    return action;
}

QAction *createSaveAsAction(bool enabled, QObject *parent)
{
    QAction *action =
        createFileAction(QT_TRANSLATE_NOOP("KvMainWindow", "Save &As..."), nullptr,
                         sharedThemeIcon(QStringLiteral("document-save-as"), QString()),
                         QT_TRANSLATE_NOOP("KvMainWindow", "Save file to a new location."), parent);
    action->setEnabled(enabled);
    return action;
}

// The order matters: createMenus adds the actions, so createWindowActions must run before it.
KvMainWindow::KvMainWindow(QWidget *parent) : QMainWindow(parent, Qt::WindowFlags())
{
    createWindowActions();
    createMenus();
    createStatusBar();
}

KvMainWindow::~KvMainWindow() = default;

void KvMainWindow::createWindowActions()
{
    m_exitAction = new QAction(sharedThemeIcon(QStringLiteral("application-exit"), QString()),
                               tr("E&xit"), this);
    m_exitAction->setShortcut(QKeySequence(tr("Alt+F4")));
    m_exitAction->setStatusTip(tr("Exit the application."));
    // Exit closes the window instead of quitting directly, so a derived closeEvent can still
    // refuse.
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);

    m_viewHelpAction = new QAction(sharedThemeIcon(QStringLiteral("help-contents"), QString()),
                                   tr("&View Help"), this);
    m_viewHelpAction->setShortcut(QKeySequence(tr("F1")));
    m_viewHelpAction->setStatusTip(tr("Show the help documentation."));
    connect(m_viewHelpAction, &QAction::triggered, this, &KvMainWindow::viewHelp);

    const QString displayName = QGuiApplication::applicationDisplayName();
    m_aboutAction = new QAction(sharedThemeIcon(QStringLiteral("help-about"), windowIcon()),
                                tr("&About %1").arg(displayName), this);
    m_aboutAction->setStatusTip(tr("Show the %1 About box.").arg(displayName));
    connect(m_aboutAction, &QAction::triggered, this, &KvMainWindow::about);
}

void KvMainWindow::createMenus()
{
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    // This separator stays as an anchor. insertFileMenuAction and insertFileMenuSeparator put new
    // items in front of it, so Exit stays last.
    m_fileMenuSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAction);

    // Anchor for insertMenu. Menus inserted before it land between the existing menus and Help.
    m_menuBarSeparator = menuBar()->addSeparator();

    m_helpMenu = menuBar()->addMenu(tr("&Help"));
    m_helpMenu->addAction(m_viewHelpAction);
    // Anchor for insertHelpMenuAction, keeping About below the derived items.
    m_helpMenuSeparator = m_helpMenu->addSeparator();
    m_helpMenu->addAction(m_aboutAction);
}

void KvMainWindow::createStatusBar() { statusBar()->addWidget(new QLabel(tr("Ready"), this), 0); }

void KvMainWindow::startUp(QCoreApplication *application, KvCommandLine *commandLine,
                           bool skipSettings)
{
    // Connected before anything else, so settings are written at quit even when skipSettings
    // skipped reading them.
    connect(application, &QCoreApplication::aboutToQuit, this, &KvMainWindow::aboutToQuit);
    if (!skipSettings)
        readSettings();
    // The command line is handled inside the event loop, once the window's
    // own start-up events are through.
    QTimer::singleShot(0, this, [this, commandLine]() {
        // Lets pending non-input events, such as the first paint, run before the command line,
        // which may load files and block. User input stays queued.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        statusBar()->showMessage(trApplication("Initializing application..."));
        processCommandLine(commandLine);
        statusBar()->clearMessage();
    });
}

void KvMainWindow::processCommandLine(KvCommandLine *) { }

QSettings &KvMainWindow::settings()
{
    // Keyed by the organization name and the display name. Both must be set before the first call,
    // because the static is built only once.
    static QSettings shared(QCoreApplication::organizationName(),
                            QGuiApplication::applicationDisplayName());
    return shared;
}

void KvMainWindow::readSettings()
{
    QSettings &store = settings();
    store.beginGroup(settingsGroup);
    const QByteArray stored = store.value(QStringLiteral("geometry"), QByteArray()).toByteArray();
    // An empty value means no saved geometry, and restoreGeometry is not called.
    if (!stored.isEmpty())
        restoreGeometry(stored);
    // A first start, or a place on a screen that is gone: half the available
    // area, centred on it. restoreGeometry pulls a window it would lose back
    // onto a screen, so the place is also judged as it was stored.
    QScreen *onScreen = screen();
    // The screen after the restore. Its full geometry, not its available area, is the area the
    // place is tested against.
    const QRect screenArea = onScreen->geometry();
    const QRect storedFrame = savedFrameGeometry(stored);
    // The window is placed again when there is no stored data, when the restored window misses the
    // screen, or when the stored frame missed it. For example, an available area of 1920x1040
    // gives 960x520, moved to ((1920-960)/2, (1040-520)/2) = (480, 260).
    if (stored.isEmpty() || !geometry().intersects(screenArea)
        || (storedFrame.isValid() && !storedFrame.intersects(screenArea))) {
        const QRect available = onScreen->availableGeometry();
        resize(available.width() / 2, available.height() / 2);
        move((available.width() - width()) / 2, (available.height() - height()) / 2);
    }
    // On a first start the current layout is stored, so restoreState below always receives data.
    if (!store.contains(QStringLiteral("windowState")))
        store.setValue(QStringLiteral("windowState"), saveState());
    // Version 0 must match the saveState(0) used in writeSettings, or the restore is refused.
    restoreState(store.value(QStringLiteral("windowState")).toByteArray(), 0);
    const QVariant workingDir = store.value(QStringLiteral("workingDir"));
    // Falls back to the Documents folder when no folder was stored or the stored one can no longer
    // be entered.
    if (!workingDir.isValid() || !QDir::setCurrent(workingDir.toString()))
        QDir::setCurrent(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    store.endGroup();
}

void KvMainWindow::writeSettings()
{
    QSettings &store = settings();
    store.beginGroup(settingsGroup);
    // Pairs with readSettings: the same group and keys, with state version 0.
    store.setValue(QStringLiteral("geometry"), saveGeometry());
    store.setValue(QStringLiteral("windowState"), saveState(0));
    store.setValue(QStringLiteral("workingDir"), QDir::currentPath());
    store.endGroup();
}

void KvMainWindow::aboutToQuit()
{
    writeSettings();
    // A dynamic property on the application object that other code can query during shutdown.
    QCoreApplication::instance()->setProperty("isClosing", true);
}

void KvMainWindow::insertFileMenuAction(QAction *action)
{
    m_fileMenu->insertAction(m_fileMenuSeparator, action);
}

QAction *KvMainWindow::insertFileMenuSeparator()
{
    return m_fileMenu->insertSeparator(m_fileMenuSeparator);
}

void KvMainWindow::insertHelpMenuAction(QAction *action)
{
    m_helpMenu->insertAction(m_helpMenuSeparator, action);
}

QMenu *KvMainWindow::insertMenu(const QString &title)
{
    // Parented to the window, so it is deleted with it.
    auto *menu = new QMenu(title, this);
    menuBar()->insertMenu(m_menuBarSeparator, menu);
    return menu;
}

QString &KvMainWindow::logPath() { return m_logPath; }

void KvMainWindow::viewHelp()
{
    const QString title = QGuiApplication::applicationDisplayName();
    QDir docs(QCoreApplication::applicationDirPath());
    // cd fails when there is no docs folder next to the executable. The message then names the
    // executable's folder.
    if (!docs.cd(QStringLiteral("docs"))) {
        QMessageBox::critical(this, title,
                              tr("Cannot find 'docs' folder in: %1")
                                  .arg(QDir(QCoreApplication::applicationDirPath()).absolutePath()),
                              QMessageBox::Ok);
        return;
    }
    // The file is named after applicationName, not the display name. An application named X looks
    // for docs/X.pdf.
    const QString fileName = QCoreApplication::applicationName() + QStringLiteral(".pdf");
    const QString path = docs.absoluteFilePath(fileName);
    if (docs.exists(fileName))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else
        QMessageBox::critical(this, title, tr("Cannot find help file: %1").arg(path),
                              QMessageBox::Ok);
}

void KvMainWindow::about()
{
    const QString displayName = QGuiApplication::applicationDisplayName();
    // %1 is the display name and %2 the application version.
    QString body = trApplication("<h2>%1 %2</h2>"
                                 "<p>Configures the capacitive touch sensing of a design and "
                                 "generates its firmware configuration.</p>")
                       .arg(displayName, QCoreApplication::applicationVersion());
    if (!m_logPath.isEmpty())
        body += trApplication("<p>Log(s): <a href=\"file:///%1\">%1</a>").arg(m_logPath);
    QMessageBox::about(this, trApplication("About %1").arg(displayName), body);
}

} // namespace config_toolkit
} // namespace orvo
