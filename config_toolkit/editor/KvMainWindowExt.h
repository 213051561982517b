#pragma once

#include "config_toolkit/editor/KvMainWindow.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvNotice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QDropEvent;
class QToolBar;

namespace orvo {
namespace config_toolkit {

class KvConfigFileManager;
class KvConfigurationBase;
class KvLocation;
class KvNoticeSetView;

// The main window of a tool whose document is one configuration file: the
// file commands (each a confirmation and an execution a tool window may
// override), recent files, the Notice List dock, the modified marker in the
// title, drops of configuration files, and the command-line modes (a file
// to open, --config, --generate). It builds its actions but places only the
// recent files (insertRecentFileActions); the tool window places the rest.
class KvMainWindowExt : public KvMainWindow
{
    Q_OBJECT

public:
    static constexpr int maxRecentFiles = 9;

    // The model is not owned and must outlive the window.
    explicit KvMainWindowExt(KvConfigurationBase *config, QWidget *parent = nullptr);
    ~KvMainWindowExt() override;

    // Once, before startUp. The manager is not owned.
    void setUp(KvConfigFileManager *fileManager);

    void startUp(QCoreApplication *application, KvCommandLine *commandLine,
                 bool skipSettings) override;
    void processCommandLine(KvCommandLine *commandLine) override;
    void writeSettings() override;
    void readSettings() override;

    virtual bool isModified();
    virtual KvError openConfiguration(const QString &path, bool import);
    virtual KvError loadConfiguration(const QString &path, bool import);
    virtual bool canOpenConfiguration(const QString &path);
    virtual void showStatusMessage(const QString &text);
    virtual KvError saveConfiguration();
    virtual bool afterSave();
    virtual void refreshModifiedState();
    virtual void updateNotices();
    virtual void updateActions();
    virtual bool maybeSave();
    virtual void collectNotices(std::vector<KvNotice> &notices);
    virtual void addExtraNotices(std::vector<KvNotice> &notices);
    virtual QString configurationErrors();
    virtual void updateExtraActions();
    virtual QString fileFilter();
    virtual bool recentFilesEnabled();
    virtual bool noticeListEnabled();
    virtual bool errorsPreventSaving();
    virtual bool reopenLastFile();
    virtual void generateAndQuit();
    virtual void gotoLocation(KvLocation *location);
    virtual bool confirmNew();
    virtual bool confirmOpen();
    virtual bool confirmClose();
    virtual bool confirmImport();
    virtual bool confirmSave();
    virtual bool confirmSaveAs();
    virtual bool confirmExport();
    virtual KvError doNew();
    virtual KvError doOpen();
    virtual KvError doClose();
    virtual KvError doImport();
    virtual KvError doSave();
    virtual KvError doSaveAs();
    virtual KvError doExport();

private slots:
    virtual void gotoNotice(KvNotice notice);

protected slots:
    virtual void onConfigModifiedChanged();

    void on_actionNewConfigTriggered();
    void on_actionOpenConfigTriggered();
    void on_actionCloseConfigTriggered();
    void on_actionImportConfigTriggered();
    void on_actionSaveConfigTriggered();
    void on_actionSaveAsConfigTriggered();
    void on_actionExportConfigTriggered();
    void on_actionResetViewTriggered();
    void on_actionShowAppArgsTriggered();

private slots:
    void openRecentFile();

signals:
    // The notices just taken from the model, before the extra ones and the
    // view see them; a receiver may change them.
    void onNoticesUpdated(std::vector<KvNotice> &notices);

public:
    QMenu *createPopupMenu() override;

    // Opens a file the application was asked to open (before or after the
    // start-up work); true when it opened.
    bool openRequestedFile(const QString &path);

protected:
    // For a tool window that has built its File menu: a separator, then the
    // nine recent-file entries, in front of the separator before Exit.
    void insertRecentFileActions();

    bool confirmDespiteErrors(bool forExport);
    bool confirmOverwriteIfChanged();
    void showWarning(const QString &text);
    void showError(const QString &prefix, const KvError &error);
    void updateWindow();
    void updateWindowTitle();
    void clearStatusMessage();
    KvError openWithDialog(bool import);
    KvError saveAsOrExport(bool exportOnly);
    void openFileConfirmed(const QString &path, bool import);
    QString droppedFilePath(QDropEvent *event);
    void addRecentFile(const QString &path);
    void updateRecentFileActions();

    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

    KvConfigurationBase *config;
    KvConfigFileManager *fileManager = nullptr;
    QString lastFileName;
    QAction *actionNew = nullptr;
    QAction *actionOpen = nullptr;
    QAction *actionClose = nullptr;
    QAction *actionSave = nullptr;
    QAction *actionSaveAs = nullptr;
    QAction *actionImport = nullptr;
    QAction *actionExport = nullptr;
    QAction *actionToolbar = nullptr;
    QAction *actionNoticeList = nullptr;
    QAction *actionResetView = nullptr;
    QAction *actionShowAppParam = nullptr;
    QToolBar *toolBar = nullptr;
    KvNoticeSetView *noticeView = nullptr;
    std::array<QAction *, maxRecentFiles> recentFileActions {};
    QAction *recentFileSeparator = nullptr;
    QStringList recentFiles;
    QByteArray defaultState;
    bool openedByApplication = false;

private:
    void createNoticeDock();
    void createActions();
    void runCommand(bool (KvMainWindowExt::*confirm)(), KvError (KvMainWindowExt::*execute)(),
                    const QString &prefix);
    // What a drop asks for: a link would import, but a drop always opens.
    Qt::DropAction dropAction() const;

    // Generate mode: the --config file named a C header, or it exists but
    // did not load; then nothing is generated and the run exits with 1.
    bool m_commandLineFailed = false;
    bool m_configLoadFailed = false;
};

} // namespace config_toolkit
} // namespace orvo
