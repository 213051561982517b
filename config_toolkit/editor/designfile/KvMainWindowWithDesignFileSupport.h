#pragma once

#include "config_toolkit/editor/KvMainWindow.h"

#include "config_toolkit/KvNotice.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QAction;
class QCloseEvent;
class QDockWidget;
class QMenu;
class QToolBar;

namespace orvo {
namespace config_toolkit {

class KvCommandLine;
class KvDesignFileManager;
class KvNoticeSetView;

// The main window of an editor whose document is a design file. Every file
// command (New, Open, Close, Save, Save As, the library change) is carried
// out by the design-file manager, which owns the questions and the backend
// calls; the window shows the wait cursor meanwhile and afterwards brings
// its own state up to date: the library action, the notice list, the title
// with its modified marker and the enabled states. The undo and redo actions
// of the manager are built here and left for a derived window to place.
class KvMainWindowWithDesignFileSupport : public KvMainWindow
{
    Q_OBJECT

public:
    static constexpr int maxRecentFiles = 5;

    // The manager is not owned and must outlive the window.
    explicit KvMainWindowWithDesignFileSupport(KvDesignFileManager *fileManager,
                                               QWidget *parent = nullptr);
    ~KvMainWindowWithDesignFileSupport() override;

    // Also passes the application's requests to open a file (a KvApplication)
    // on to loadFile. Does not show the window.
    void startUp(QCoreApplication *application, KvCommandLine *commandLine,
                 bool skipSettings) override;
    // Opens the design named on the command line, if any.
    void processCommandLine(KvCommandLine *commandLine) override;
    void writeSettings() override;
    void readSettings() override;

protected:
    // The notices the list shows; a derived window may filter them.
    virtual std::vector<KvNotice> noticesToShow(const std::vector<KvNotice> &notices);
    // Enables and names Change Library after the library of the open design
    // (never for a library given on the command line), then refreshes the
    // notices.
    virtual void updateLibraryAction(const QString &fileName);

protected slots:
    virtual void gotoNotice(orvo::config_toolkit::KvNotice notice);
    // Called after every refresh of the notice list.
    virtual void contentsModified(const std::vector<orvo::config_toolkit::KvNotice> &notices,
                                  bool isModified);
    virtual void save();
    virtual void saveAs();
    // True when the manager opened the design.
    bool loadFile(QString fileName);

private slots:
    bool closeCurrentFile();
    void newFile();
    void open();
    void openRecentFile();
    void openContainingFolder();
    void backendContentsModified();
    void updateModifiedState();
    void updateFilename(QString fileName);
    void changeDeviceSupportLibrary();

protected:
    void closeEvent(QCloseEvent *event) override;

    KvDesignFileManager *fileManager;
    // Newest first, absolute paths; all are stored, the first five shown.
    QStringList recentFiles;
    QToolBar *toolbar = nullptr;
    QAction *newAction = nullptr;
    QAction *openAction = nullptr;
    QAction *openContainingFolderAction = nullptr;
    QAction *closeAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *saveAsAction = nullptr;
    QAction *recentFileSeparator = nullptr;
    QAction *changeLibraryAction = nullptr;
    std::array<QAction *, maxRecentFiles> recentFileActions {};
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    KvNoticeSetView *noticeView = nullptr;
    QMenu *viewMenu = nullptr;
    QAction *viewMenuSeparator = nullptr;
    QDockWidget *noticeDock = nullptr;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createNoticeDock();
    void applyLibraryChange(const QString &path);
    void updateRecentFileActions();
};

} // namespace config_toolkit
} // namespace orvo
