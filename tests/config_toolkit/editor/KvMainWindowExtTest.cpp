/*
 * Tests how the extended main window is built and how it behaves: its actions, menus, toolbar and
 * notice dock, which commands are enabled in each start mode, the title and modified marker, the
 * recent-file list, drag and drop of files, and the settings it writes and reads. Each test uses
 * the shared fixture: it builds the window with makeWindow or lets start build it, starts it over
 * a command line made from the given arguments and the test folder, then inspects the window's
 * public members. Parameterized suites cover the start modes and the drop cases, each case
 * carrying its own expected result.
 */
#include "KvEditorWindowFixture.h"

#include "common/KvTestArtifacts.h"

#include <QAction>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QToolBar>
#include <QUrl>

namespace kvwindowtest {

using namespace kveditortest;
using orvo::config_toolkit::KvMainWindowExt;

// The enabled states of New, Open, Import, Close, Save, Save As, Export.
struct EnabledStates
{
    // One flag per command, in the order enabledStates reads them.
    bool newAction, open, import, close, save, saveAs, exportAction;
    bool operator==(const EnabledStates &o) const
    {
        return newAction == o.newAction && open == o.open && import == o.import && close == o.close
            && save == o.save && saveAs == o.saveAs && exportAction == o.exportAction;
    }
};

// Lets gtest print both sides in words when two sets of states differ.
std::ostream &operator<<(std::ostream &os, const EnabledStates &s)
{
    return os << "new " << s.newAction << " open " << s.open << " import " << s.import << " close "
              << s.close << " save " << s.save << " saveAs " << s.saveAs << " export "
              << s.exportAction;
}

EnabledStates enabledStates(const TestWindow &w)
{
    return { w.actionNew->isEnabled(),   w.actionOpen->isEnabled(), w.actionImport->isEnabled(),
             w.actionClose->isEnabled(), w.actionSave->isEnabled(), w.actionSaveAs->isEnabled(),
             w.actionExport->isEnabled() };
}

class KvMainWindowExtTest : public KvEditorWindowFixture
{
};

// Checks each command's text, object name, shortcut, status tip and whether it has an icon against
// one table; Save As is checked separately because its shortcut is the platform's standard key.
TEST_F(KvMainWindowExtTest, ActionsAreBuiltAsTheCommandTableSays)
{
    TestWindow &w = makeWindow();
    EXPECT_EQ(w.objectName(), QStringLiteral("MainWindow"));
    struct Row
    {
        QAction *action;
        const char *text, *objectName, *shortcut, *statusTip;
        bool icon;
    };
    const Row rows[] = {
        { w.actionNew, "&New", "actionNew", "Ctrl+N", "New configuration.", true },
        { w.actionOpen, "&Open...", "actionOpen", "Ctrl+O", "Open configuration file.", true },
        { w.actionClose, "&Close", "actionClose", "Ctrl+W", "Close configuration file.", false },
        { w.actionSave, "&Save", "SaveConfig", "Ctrl+S", "Save configuration.", true },
        { w.actionImport, "&Import...", "actionImport", "Ctrl+I", "Import configuration file.",
          true },
        { w.actionExport, "&Export...", "actionExport", "Ctrl+E", "Export configuration file.",
          true },
        { w.actionResetView, "&Reset View", "actionResetView", "", "Reset view to default", false },
        { w.actionShowAppParam, "Show applications parameters", "actionShowAppParam",
          "Ctrl+Shift+A,Ctrl+Shift+R,Ctrl+Shift+G", "Show applications parameters", false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.objectName);
        EXPECT_EQ(row.action->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(row.action->objectName(), QString::fromUtf8(row.objectName));
        // Compared as key sequences; the empty string of Reset View gives an empty sequence.
        EXPECT_EQ(row.action->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut)));
        EXPECT_EQ(row.action->statusTip(), QString::fromUtf8(row.statusTip));
        EXPECT_EQ(!row.action->icon().isNull(), row.icon);
    }
    EXPECT_EQ(w.actionSaveAs->text(), QStringLiteral("Save &As..."));
    EXPECT_EQ(w.actionSaveAs->objectName(), QStringLiteral("SaveAsConfig"));
    EXPECT_EQ(w.actionSaveAs->shortcut(), QKeySequence(QKeySequence::SaveAs));
    EXPECT_EQ(w.actionSaveAs->statusTip(), QStringLiteral("Save configuration as."));
    // The comma-separated text parses as one sequence of three key chords.
    EXPECT_EQ(w.actionShowAppParam->shortcut().count(), 3);
    // The action is added to the window itself, so its shortcut works without a menu or toolbar
    // holding it.
    EXPECT_TRUE(w.actions().contains(w.actionShowAppParam));

    EXPECT_EQ(w.toolBar->objectName(), QStringLiteral("mainToolBar"));
    EXPECT_EQ(w.toolBar->windowTitle(), QStringLiteral("&Toolbar"));
    EXPECT_TRUE(w.toolBar->actions().isEmpty());
    EXPECT_EQ(w.actionToolbar->objectName(), QStringLiteral("toolbar"));
    EXPECT_EQ(w.actionToolbar->text(), QStringLiteral("&Toolbar"));
    EXPECT_EQ(w.actionToolbar->statusTip(),
              QStringLiteral("Show/hide the main application toolbar."));

    // The recent-file entries exist but stay hidden while the list is empty.
    for (QAction *recent : w.recentFileActions)
        EXPECT_FALSE(recent->isVisible());

    // The File menu: the recent files between their separator and Exit.
    QMenu *file = w.menuBar()->actions().first()->menu();
    // Twelve items: the separator, nine recent entries at indexes 1 to 9, another separator, and
    // Exit.
    const QList<QAction *> items = file->actions();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.at(0), w.recentFileSeparator);
    EXPECT_EQ(items.at(1), w.recentFileActions[0]);
    EXPECT_EQ(items.at(9), w.recentFileActions[8]);
    EXPECT_TRUE(items.at(10)->isSeparator());
    EXPECT_EQ(items.at(11)->text(), QStringLiteral("E&xit"));

    // The caller owns the popup menu; it must end with a separator and Reset View after the
    // entries Qt adds for docks and toolbars.
    std::unique_ptr<QMenu> popup(w.createPopupMenu());
    ASSERT_TRUE(popup);
    const QList<QAction *> popupItems = popup->actions();
    ASSERT_GE(popupItems.size(), 2);
    EXPECT_EQ(popupItems.last(), w.actionResetView);
    EXPECT_TRUE(popupItems.at(popupItems.size() - 2)->isSeparator());
}

// The dock is found by its object name; its widget is the notice view and its toggle action is the
// window's Notice List action.
TEST_F(KvMainWindowExtTest, NoticeListDockSitsAtTheBottom)
{
    TestWindow &w = makeWindow();
    auto *dock = w.findChild<QDockWidget *>(QStringLiteral("Notice List"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Notice List"));
    EXPECT_EQ(w.dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    ASSERT_NE(w.noticeView, nullptr);
    EXPECT_EQ(dock->widget(), reinterpret_cast<QWidget *>(w.noticeView));
    EXPECT_EQ(dock->widget()->objectName(), QStringLiteral("Notice View"));
    EXPECT_EQ(w.actionNoticeList, dock->toggleViewAction());
    EXPECT_EQ(w.actionNoticeList->text(), QStringLiteral("&Notice List"));
    EXPECT_EQ(w.actionNoticeList->statusTip(),
              QStringLiteral("Show/hide the Notice List where persistent "
                             "errors/warning/infos/etc. are displayed."));
}

// A start mode: the arguments, whether Close is triggered after start, and the enabled states
// expected afterwards.
struct ModeCase
{
    const char *name;
    // Arguments, with %1 replaced by the test folder.
    QStringList arguments;
    bool closeAfterwards;
    EnabledStates expected;
};

void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }

class KvMainWindowModeTest : public KvEditorWindowFixture,
                             public ::testing::WithParamInterface<ModeCase>
{
};

// a.cfg is written so the file cases have something to load; "%1" in each argument becomes the
// test folder path.
TEST_P(KvMainWindowModeTest, EnabledStatesFollowTheMode)
{
    const ModeCase &c = GetParam();
    writeConfig(QStringLiteral("a.cfg"), QStringLiteral("a"));
    QStringList arguments;
    for (const QString &argument : c.arguments)
        arguments << QString(argument).replace(QStringLiteral("%1"), dir.path());
    start(arguments);
    if (c.closeAfterwards)
        window->actionClose->trigger();
    EXPECT_EQ(enabledStates(*window), c.expected);
}

// A new configuration and a file argument enable every command; after Close only New, Open and
// Import stay enabled; with --config, whether or not the file exists, only Import, Save and Export
// are enabled.
INSTANTIATE_TEST_SUITE_P(
    Modes, KvMainWindowModeTest,
    ::testing::Values(
        ModeCase { "NewConfiguration", {}, false, { true, true, true, true, true, true, true } },
        ModeCase {
            "FileArgument", { "%1/a.cfg" }, false, { true, true, true, true, true, true, true } },
        ModeCase { "Closed", {}, true, { true, true, true, false, false, false, false } },
        ModeCase { "ConfigOption",
                   { "--config", "%1/a.cfg" },
                   false,
                   { false, false, true, false, true, false, true } },
        ModeCase { "ConfigOptionMissingFile",
                   { "--config", "%1/missing.cfg" },
                   false,
                   { false, false, true, false, true, false, true } }),
    [](const ::testing::TestParamInfo<ModeCase> &info) { return info.param.name; });

// Before start the title is "Untitled[*]"; after loading a path written with "sub/..", the title
// shows the cleaned path, and the marker follows the model's modified flag both ways.
TEST_F(KvMainWindowExtTest, TitleNamesTheFileAndCarriesTheModifiedMarker)
{
    makeWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled[*]"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("sub"))));
    // The path keeps "sub/../", which the title must drop; sub is created first so that the path
    // resolves.
    const QString file = writeConfig(QStringLiteral("sub/../titled.cfg"), QStringLiteral("t"));
    start({ file });
    EXPECT_EQ(model.value, QStringLiteral("t"));
    EXPECT_EQ(window->windowTitle(), QDir::cleanPath(file) + QStringLiteral("[*]"));
    EXPECT_FALSE(window->isWindowModified());

    // Setting the flag back to false clears the marker, so the marker follows the flag and not a
    // comparison of values.
    model.value = QStringLiteral("changed");
    model.setModified(true);
    EXPECT_TRUE(window->isWindowModified());
    model.value = QStringLiteral("t");
    model.setModified(false);
    EXPECT_FALSE(window->isWindowModified());
}

// --config loads the file and marks the configuration as coming from the command line while
// commandLineMode stays false; drops are refused in this mode and the window is shown.
TEST_F(KvMainWindowExtTest, ConfigOptionLoadsTheFileAndKeepsCommandLineMode)
{
    const QString file = writeConfig(QStringLiteral("given.cfg"), QStringLiteral("given"));
    start({ QStringLiteral("--config"), file });
    EXPECT_EQ(model.value, QStringLiteral("given"));
    EXPECT_TRUE(manager.configFromCommandLine());
    EXPECT_FALSE(manager.commandLineMode());
    EXPECT_EQ(manager.configFilePath(), file);
    EXPECT_FALSE(window->acceptDrops());
    EXPECT_TRUE(window->isVisible());
}

// A --config path that does not exist still gives an open default configuration titled with that
// path; loading has finished and no file is written there.
TEST_F(KvMainWindowExtTest, MissingConfigFileLeavesADefaultConfigurationUnderItsPath)
{
    const QString file = path(QStringLiteral("missing.cfg"));
    start({ QStringLiteral("--config"), file });
    EXPECT_EQ(model.value, QStringLiteral("default"));
    EXPECT_TRUE(manager.isOpen());
    EXPECT_FALSE(model.loading);
    EXPECT_EQ(window->windowTitle(), file + QStringLiteral("[*]"));
    EXPECT_FALSE(QFileInfo::exists(file));
}

// A plain file argument that does not exist starts an untitled new configuration with no file
// path, and drops stay allowed.
TEST_F(KvMainWindowExtTest, FileArgumentThatDoesNotExistStartsANewConfiguration)
{
    start({ path(QStringLiteral("nowhere.cfg")) });
    EXPECT_TRUE(manager.isOpen());
    EXPECT_FALSE(manager.hasConfigFile());
    EXPECT_TRUE(window->acceptDrops());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled[*]"));
}

TEST_F(KvMainWindowExtTest, RecentFilesKeepNineNewestFirst)
{
    makeWindow();
    start({});
    QStringList files;
    for (int i = 0; i < 10; ++i) {
        files << writeConfig(QStringLiteral("recent%1.cfg").arg(i), QString::number(i));
        ASSERT_FALSE(window->openConfiguration(files.last(), false).isError());
    }
    QStringList expected;
    for (int i = 9; i >= 1; --i)
        expected << files.at(i);
    EXPECT_EQ(window->recentFiles, expected);

    // A listed file opened again moves to the top, once.
    ASSERT_FALSE(window->openConfiguration(files.at(4), false).isError());
    expected.removeAll(files.at(4));
    expected.prepend(files.at(4));
    EXPECT_EQ(window->recentFiles, expected);

    EXPECT_TRUE(window->recentFileSeparator->isVisible());
    for (int i = 0; i < 9; ++i) {
        QAction *action = window->recentFileActions[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_TRUE(action->isVisible());
        // Each entry's text is "&" plus its 1-based number, a space and the file name; the data
        // holds the full path.
        EXPECT_EQ(action->text(),
                  QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(expected.at(i)).fileName()));
        EXPECT_EQ(action->statusTip(), QStringLiteral("Open %1.").arg(expected.at(i)));
        EXPECT_EQ(action->data().toString(), expected.at(i));
    }
    EXPECT_EQ(window->recentFileActions[0]->text(), QStringLiteral("&1 recent4.cfg"));

    // An entry opens its file.
    window->recentFileActions[2]->trigger();
    // recentN.cfg was written with value "N": completeBaseName gives "recentN" and mid(6) removes
    // "recent", leaving N. The opened file then moves to the top.
    EXPECT_EQ(model.value, QFileInfo(expected.at(2)).completeBaseName().mid(6));
    EXPECT_EQ(window->recentFiles.first(), expected.at(2));
}

// A recent file added before start shows its entry; after a --config start the list holds two
// files, yet no entry and no separator is shown.
TEST_F(KvMainWindowExtTest, CommandLineModeShowsNoRecentFiles)
{
    makeWindow();
    window->addRecentFile(writeConfig(QStringLiteral("old.cfg"), QStringLiteral("old")));
    EXPECT_TRUE(window->recentFileActions[0]->isVisible());
    start({ QStringLiteral("--config"),
            writeConfig(QStringLiteral("cmd.cfg"), QStringLiteral("c")) });
    EXPECT_EQ(window->recentFiles.size(), 2);
    for (QAction *action : window->recentFileActions)
        EXPECT_FALSE(action->isVisible());
    EXPECT_FALSE(window->recentFileSeparator->isVisible());
}

// --- Drops -------------------------------------------------------------------

struct DropCase
{
    const char *name;
    // Relative to the test folder; URLs first, then a text.
    QStringList urls;
    QString text;
    // Whether drag enter and drag move are accepted.
    bool accepted;
    QString opens; // the value of the file that is opened, empty when none
};

void PrintTo(const DropCase &c, std::ostream *os) { *os << c.name; }

class KvMainWindowDropTest : public KvEditorWindowFixture,
                             public ::testing::WithParamInterface<DropCase>
{
protected:
    // Builds the drag data: names starting with "http" become URLs as written, other names become
    // local file URLs in the test folder, and the text, when set, is a full local path.
    std::unique_ptr<QMimeData> mimeData(const DropCase &c) const
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &url : c.urls)
            urls << (url.startsWith(QLatin1String("http")) ? QUrl(url)
                                                           : QUrl::fromLocalFile(path(url)));
        if (!urls.isEmpty())
            data->setUrls(urls);
        if (!c.text.isEmpty())
            data->setText(path(c.text));
        return data;
    }
};

// Prepares two configurations, a text file, an old header and a folder named like a configuration,
// so that every case finds its target.
TEST_P(KvMainWindowDropTest, AcceptsOnlyConfigurationFilesAndOpensThem)
{
    const DropCase &c = GetParam();
    writeConfig(QStringLiteral("drop.cfg"), QStringLiteral("dropped"));
    writeConfig(QStringLiteral("second.cfg"), QStringLiteral("second"));
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("notes.txt")), "text"));
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("old.h")), "/* header */"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.cfg"))));
    start({});
    const std::unique_ptr<QMimeData> data = mimeData(c);

    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, data.get(),
                          Qt::LeftButton, Qt::NoModifier);
    // Starts from the opposite of the expected answer, so a handler that leaves the flag unchanged
    // fails the check.
    enter.setAccepted(!c.accepted);
    window->dragEnterEvent(&enter);
    EXPECT_EQ(enter.isAccepted(), c.accepted);
    if (c.accepted) {
        // An accepted drag uses the copy action, although linking is offered too.
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    }

    QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction | Qt::LinkAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
    move.setAccepted(!c.accepted);
    window->dragMoveEvent(&move);
    EXPECT_EQ(move.isAccepted(), c.accepted);

    // The Header case checks only drag enter and drag move; no drop is sent for it.
    if (c.name != std::string("Header")) {
        QDropEvent drop(QPointF(12, 12), Qt::CopyAction | Qt::LinkAction, data.get(),
                        Qt::LeftButton, Qt::NoModifier);
        window->dropEvent(&drop);
        // When nothing is opened, the model keeps its default value and the window has no file
        // path.
        EXPECT_EQ(model.value, c.opens.isEmpty() ? QStringLiteral("default") : c.opens);
        EXPECT_EQ(manager.hasConfigFile(), !c.opens.isEmpty());
    }
}

// URLs are tried in order and the first configuration wins, and URLs take precedence over text;
// other extensions, folders, missing files and remote URLs are refused.
INSTANTIATE_TEST_SUITE_P(
    Drops, KvMainWindowDropTest,
    ::testing::Values(
        DropCase { "ConfigurationUrl", { "drop.cfg" }, QString(), true, "dropped" },
        DropCase { "FirstUsableUrl",
                   { "notes.txt", "second.cfg", "drop.cfg" },
                   QString(),
                   true,
                   "second" },
        DropCase { "TextPath", {}, "drop.cfg", true, "dropped" },
        DropCase { "UrlsBeforeText", { "drop.cfg" }, "second.cfg", true, "dropped" },
        DropCase { "OtherExtension", { "notes.txt" }, QString(), false, QString() },
        DropCase { "Folder", { "folder.cfg" }, QString(), false, QString() },
        DropCase { "MissingFile", { "gone.cfg" }, "gone.cfg", false, QString() },
        DropCase {
            "RemoteUrl", { "https://example.invalid/drop.cfg" }, QString(), false, QString() },
        DropCase { "Header", { "old.h" }, QString(), true, QString() }),
    [](const ::testing::TestParamInfo<DropCase> &info) { return info.param.name; });

// With --config, Open is disabled, so the window refuses the drag and ignores a drop, keeping the
// value it loaded.
TEST_F(KvMainWindowExtTest, NoDropsWhileOpenIsDisabled)
{
    const QString file = writeConfig(QStringLiteral("drop.cfg"), QStringLiteral("dropped"));
    start(
        { QStringLiteral("--config"), writeConfig(QStringLiteral("c.cfg"), QStringLiteral("c")) });
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(file) });
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    window->dragEnterEvent(&enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    window->dropEvent(&drop);
    EXPECT_EQ(model.value, QStringLiteral("c"));
}

// --- Settings ------------------------------------------------------------------

TEST_F(KvMainWindowExtTest, WriteSettingsLeavesOnlyItsOwnKeys)
{
    // The store is cleared and given two stale keys, one at the top level and one in the window's
    // group; after writeSettings only the window's five keys remain.
    QSettings &store = makeWindow().settings();
    store.clear();
    store.setValue(QStringLiteral("stale"), 1);
    store.setValue(QStringLiteral("KvMainWindow/stale"), 2);
    const QString file = writeConfig(QStringLiteral("kept.cfg"), QStringLiteral("k"));
    start({ file });
    window->writeSettings();
    QStringList keys = store.allKeys();
    keys.sort();
    EXPECT_EQ(keys,
              (QStringList { "KvMainWindow/geometry", "KvMainWindow/lastFileName",
                             "KvMainWindow/recentFileList", "KvMainWindow/windowState",
                             "KvMainWindow/workingDir" }));
    // The last file name and the recent list both hold the file opened from the command line.
    EXPECT_EQ(store.value(QStringLiteral("KvMainWindow/lastFileName")).toString(), file);
    EXPECT_EQ(store.value(QStringLiteral("KvMainWindow/recentFileList")).toStringList(),
              QStringList { file });

    // A later window reads them back.
    EditorTestModel otherModel;
    EditorTestManager otherManager(&otherModel);
    TestWindow other(&otherModel);
    other.setUp(&otherManager);
    // A second window with its own model and manager reads the same store back.
    other.readSettings();
    EXPECT_EQ(other.lastFileName, file);
    EXPECT_EQ(other.recentFiles, QStringList { file });
    // Cleared so that later tests start from an empty store.
    store.clear();
}

// Start-up records the window's default state; Reset View restores it, which shows the hidden
// toolbar again.
TEST_F(KvMainWindowExtTest, ResetViewRestoresTheStateOfTheStart)
{
    start({});
    ASSERT_FALSE(window->defaultState.isEmpty());
    window->toolBar->hide();
    window->actionResetView->trigger();
    EXPECT_FALSE(window->toolBar->isHidden());
}

// Saves a picture of a window with an open file and one model error as an artifact; nothing is
// compared.
TEST_F(KvMainWindowExtTest, ScreenshotOfAnOpenConfiguration)
{
    model.errors = QStringList { QStringLiteral("Widget 'Button0' has no sensor") };
    const QString file = writeConfig(QStringLiteral("shown.cfg"), QStringLiteral("shown"));
    start({ file });
    window->resize(640, 420);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    kvtest::saveArtifactImage(window->grab().toImage(),
                              QStringLiteral("kv_editor/configuration_window.png"));
}

} // namespace kvwindowtest
