#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QString>

class QAction;
class QCoreApplication;
class QMenu;
class QSettings;

namespace orvo {
namespace config_toolkit {

class KvCommandLine;

// The common frame of the editor's main windows: a File menu ending in Exit,
// a Help menu with View Help and About, a "Ready" label in the status bar,
// the help lookup, the persistence of geometry, dock and toolbar state and
// working folder, and the start-up sequence that handles the command line
// once the event loop runs. An application builds one derived window and
// calls startUp on it once.
class KvMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The application's display name must be set before: the About action is
    // named after it.
    explicit KvMainWindow(QWidget *parent = nullptr);
    ~KvMainWindow() override;

    virtual void startUp(QCoreApplication *application, KvCommandLine *commandLine,
                         bool skipSettings);
    // Runs from the event loop once startUp has queued it; the base does
    // nothing.
    virtual void processCommandLine(KvCommandLine *commandLine);
    virtual void writeSettings();
    virtual void readSettings();

protected slots:
    // Writes the settings and marks the application as closing.
    virtual void aboutToQuit();

public:
    // One object per process, under the organisation and the application's
    // display name; built on first use.
    virtual QSettings &settings();

protected:
    // Derived windows' items go in front of the separator before Exit.
    void insertFileMenuAction(QAction *action);
    QAction *insertFileMenuSeparator();
    // In front of the separator before About.
    void insertHelpMenuAction(QAction *action);
    // A new menu between the menus already there and Help.
    QMenu *insertMenu(const QString &title);
    QString &logPath();

private slots:
    void viewHelp();
    void about();

private:
    void createWindowActions();
    void createMenus();
    void createStatusBar();

    QString m_logPath;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_viewHelpAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_menuBarSeparator = nullptr;
    QAction *m_fileMenuSeparator = nullptr;
    QAction *m_helpMenuSeparator = nullptr;
};

// The standard File actions, parented to the given object and connected to
// nothing; the caller connects triggered.
QAction *createNewAction(QObject *parent);
QAction *createOpenAction(QObject *parent);
QAction *createOpenContainingFolderAction(bool enabled, QObject *parent);
QAction *createCloseAction(bool enabled, QObject *parent);
QAction *createSaveAction(bool enabled, QObject *parent);
QAction *createSaveAsAction(bool enabled, QObject *parent);

} // namespace config_toolkit
} // namespace orvo
