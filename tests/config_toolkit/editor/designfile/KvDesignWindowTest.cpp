// The design-file window's own state over the real manager: menus, toolbar
// and dock as built, the title and enabled states with and without a design,
// recent designs, the library action, closing, the containing folder, the
// wait cursor around each command, start-up and the settings it keeps.
#include "KvDesignWindowWorld.h"

#include "config_toolkit/ui/KvApplication.h"
#include "config_toolkit/ui/KvNoticeSetView.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kvdesignwindow {

using namespace kvdesignwindowtest;

// The editor's command line over the arguments: a design as the positional
// argument or after --design.
std::unique_ptr<KvCommandLine> designCommandLine(const QStringList &arguments)
{
    // The argument list is led by a program name, as a real argument vector is, so callers pass
    // only the arguments; addDesignOption(true) registers the design option, which the callers
    // below give either positionally or after --design.
    auto commandLine =
        std::make_unique<KvCommandLine>(QStringLiteral("test"), false, QDir::current());
    commandLine->addDesignOption(true);
    commandLine->processArguments(QStringList { QStringLiteral("editor") } + arguments, false);
    return commandLine;
}

// The fixture gives each test temporary, cleared settings and clears them again afterwards, so
// recent designs and window state stored by one test never reach the next; the world is built anew
// for each test.
class DesignWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The switch to temporary settings comes first, so that the following clear empties the
        // temporary store and not the user's own.
        useTemporarySettings();
        clearSettings();
    }
    void TearDown() override { clearSettings(); }

    // Opens the design through the window; fails the test when it does not.
    void load(const QString &design)
    {
        // ASSERT_TRUE in a void helper returns only from the helper, so a failed load still lets
        // the calling test run on; the design path is streamed into the failure message to show
        // which file failed.
        ASSERT_TRUE(world.window->loadFile(design)) << design.toStdString();
    }

    // The design made modified by its notice's fix-up.
    void modifyByFixup()
    {
        // The notices are copied before the fix-up runs, because applying it removes the notice
        // from the manager; the reserved design must give exactly one notice with one fix-up, or
        // the helper stops early with the design left unmodified.
        const std::vector<KvNotice> notices = world.manager->notices();
        ASSERT_EQ(notices.size(), 1u);
        ASSERT_EQ(notices[0].fixups.size(), 1u);
        // The fix-up is an undoable edit, so tests can bring the clean state back through the
        // manager's undo stack.
        notices[0].fixups[0]->apply([]() {});
        ASSERT_TRUE(world.window->isWindowModified());
    }

    // Reads the same store and key the window writes, under organisation name and display name, so
    // tests can check the stored list without going through a window.
    QStringList storedRecentFiles()
    {
        QSettings store(QCoreApplication::organizationName(),
                        QGuiApplication::applicationDisplayName());
        return store.value(QStringLiteral("KvMainWindowWithDesignFileSupport/recentFiles"))
            .toStringList();
    }
    // Seeds the recent-design list in the store before a window reads its settings.
    void storeRecentFiles(const QStringList &files)
    {
        QSettings store(QCoreApplication::organizationName(),
                        QGuiApplication::applicationDisplayName());
        store.setValue(QStringLiteral("KvMainWindowWithDesignFileSupport/recentFiles"), files);
    }

    DesignWindowWorld world;
};

// --- As built --------------------------------------------------------------------

TEST_F(DesignWindow, MenusToolbarAndDockAsBuilt)
{
    TestWindow &window = world.makeWindow();

    // The "-" between View and Help is a menu-bar separator.
    EXPECT_EQ(menuEntries(window.menuBar()->actions()),
              QStringList({ "&File", "&View", "-", "&Help" }));
    // The five empty entries between the separators are the recent-design slots, which have no
    // text while nothing is stored; the Sixth test below fills the same five positions.
    EXPECT_EQ(menuEntries(menuTitled(window, "&File")->actions(), true),
              QStringList({ "&New...", "&Open...", "&Close", "&Save", "Save &As...", "-",
                            "Open Containing &Folder", "&Change Library...", "-", "", "", "", "",
                            "", "-", "E&xit" }));
    EXPECT_EQ(menuEntries(menuTitled(window, "&View")->actions()),
              QStringList({ "&Notice List", "-", "&Toolbar" }));
    EXPECT_EQ(menuEntries(menuTitled(window, "&Help")->actions()),
              QStringList({ "&View Help", "-", "&About Kv Design Editor Test" }));
    EXPECT_EQ(menuTitled(window, "&View")->actions()[0]->statusTip(),
              "Show/hide the Notice List where persistent errors/warning/infos/etc. are "
              "displayed.");
    // The View menu's actions are notice list, separator, toolbar, so index 2 is the toolbar
    // toggle.
    EXPECT_EQ(menuTitled(window, "&View")->actions()[2]->statusTip(),
              "Show/hide the main application toolbar.");

    // Without a design only New and Open work.
    EXPECT_TRUE(window.newAction->isEnabled());
    EXPECT_TRUE(window.openAction->isEnabled());
    for (QAction *action : { window.closeAction, window.saveAction, window.saveAsAction,
                             window.openContainingFolderAction, window.changeLibraryAction })
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_EQ(window.changeLibraryAction->statusTip(),
              "Change the path used to find the device support library for this design.");
    // Without stored designs every recent slot is hidden, and all of them share one icon, compared
    // by its cache key.
    for (QAction *recent : window.recentFileActions) {
        EXPECT_FALSE(recent->isVisible());
        EXPECT_EQ(recent->icon().cacheKey(), window.recentFileActions[0]->icon().cacheKey());
    }
    // Undo and redo are the manager's, in no menu of this window.
    EXPECT_EQ(window.undoAction->text(), "&Undo");
    EXPECT_EQ(window.redoAction->text(), "&Redo");
    // Undo is attached to the window alone, so its shortcut works anywhere in the window (Ctrl+Z
    // in the end-to-end test) while it appears in no menu.
    EXPECT_TRUE(window.undoAction->associatedWidgets().contains(&window));
    EXPECT_EQ(window.undoAction->associatedWidgets().size(), 1);

    ASSERT_NE(window.toolbar, nullptr);
    EXPECT_EQ(window.toolbar->objectName(), "File Toolbar");
    EXPECT_EQ(window.toolbar->windowTitle(), "&Toolbar");
    EXPECT_EQ(window.toolbar->actions(),
              QList<QAction *>({ window.newAction, window.openAction, window.saveAction }));

    ASSERT_NE(window.noticeDock, nullptr);
    EXPECT_EQ(window.noticeDock->objectName(), "Notice List");
    EXPECT_EQ(window.noticeDock->windowTitle(), "Notice List");
    EXPECT_EQ(window.dockWidgetArea(window.noticeDock), Qt::BottomDockWidgetArea);
    EXPECT_EQ(window.noticeDock->widget(), window.noticeView);
    // With no design loaded, every filter count is zero.
    QStringList filters;
    for (const QToolButton *button :
         window.noticeView->findChildren<QToolButton *>(QStringLiteral("TEST_FILTER")))
        filters << button->text();
    EXPECT_EQ(filters, QStringList({ "0 Errors", "0 Warnings", "0 Tasks", "0 Infos" }));
}

// The toolbar is hidden on a first start and follows the stored window state
// afterwards.
TEST_F(DesignWindow, ToolbarHiddenOnFirstStartThenAsStored)
{
    // Both windows use the same command line and differ only in what the first one stored.
    auto commandLine = designCommandLine({});
    {
        TestWindow &window = world.makeWindow();
        // With empty settings this is a first start, so the toolbar starts hidden and the notice
        // dock starts shown.
        window.startUp(qApp, commandLine.get(), false);
        world.show();
        EXPECT_FALSE(window.toolbar->isVisible());
        EXPECT_TRUE(window.noticeDock->isVisible());
        window.toolbar->toggleViewAction()->trigger();
        EXPECT_TRUE(window.toolbar->isVisible());
        // The stored window state records the toolbar as visible; the second window's startUp
        // reads it back and shows the toolbar.
        window.writeSettings();
    }
    TestWindow &again = world.makeWindow();
    again.startUp(qApp, commandLine.get(), false);
    world.show();
    EXPECT_TRUE(again.toolbar->isVisible());
}

// --- Title and enabled states -------------------------------------------------------

TEST_F(DesignWindow, TitleAndStatesFollowTheDesign)
{
    const QString design = world.reservedDesign();
    const QString absolute = QDir(design).absolutePath();
    TestWindow &window = world.makeWindow();
    world.show();

    load(design);
    // The raw title holds Qt's "[*]" placeholder, which is drawn as "*" only while the window is
    // modified; shownTitle gives the drawn form, so the clean design shows no asterisk.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("%1[*] - %2").arg(absolute, displayName()));
    EXPECT_EQ(shownTitle(window), QStringLiteral("%1 - %2").arg(absolute, displayName()));
    // The window file path is the absolute path, the same one that leads the title.
    EXPECT_EQ(window.windowFilePath(), absolute);
    for (QAction *action : { window.closeAction, window.saveAction, window.saveAsAction,
                             window.openContainingFolderAction })
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    // Every refresh passes the design's notices and its modified state on.
    EXPECT_GT(window.refreshes, 0);
    // The reserved design loads with one notice and unmodified, so the last refresh passed one
    // notice and false.
    EXPECT_EQ(window.lastNotices.size(), 1u);
    EXPECT_FALSE(window.lastModified);

    modifyByFixup();
    EXPECT_EQ(shownTitle(window), QStringLiteral("%1* - %2").arg(absolute, displayName()));
    EXPECT_TRUE(window.lastModified);
    // After the fix-up the last refresh carries the modified flag and no notices, since the fix-up
    // removed the only one.
    EXPECT_TRUE(window.lastNotices.empty());
    // Undo brings back the saved state, so the asterisk leaves the title again.
    world.manager->undoStack()->undo();
    EXPECT_EQ(shownTitle(window), QStringLiteral("%1 - %2").arg(absolute, displayName()));

    // Ctrl+W closes the design without any question, because after the undo it is no longer
    // modified; the driver therefore records nothing.
    world.ctrlKey(Qt::Key_W);
    EXPECT_TRUE(world.manager->fileName().isEmpty());
    // With no design, both the raw and the drawn title are the display name alone.
    EXPECT_EQ(window.windowTitle(), displayName());
    EXPECT_EQ(shownTitle(window), displayName());
    for (QAction *action : { window.closeAction, window.saveAction, window.saveAsAction,
                             window.openContainingFolderAction, window.changeLibraryAction })
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // Closing also empties the notice list.
    EXPECT_TRUE(window.noticeView->findChild<QTreeWidget *>(QStringLiteral("TEST_VIEW"))
                    ->topLevelItemCount()
                == 0);
    EXPECT_EQ(world.driver.seen().size(), 0);
}

// --- Recent designs -----------------------------------------------------------------

TEST_F(DesignWindow, SixthRecentDesignLeavesTheMenuButNotTheStore)
{
    // Six designs are made, one more than the File menu has slots for.
    QStringList designs;
    for (int i = 0; i < 6; ++i)
        designs << world.reservedDesign(QStringLiteral("d%1").arg(i));
    // Newest first: d5 is the newest.
    QStringList stored;
    // The store is written newest first, so stored runs d5, d4, d3, d2, d1, d0.
    for (int i = 5; i >= 0; --i)
        stored << QDir(designs[i]).absolutePath();
    storeRecentFiles(stored);

    TestWindow &window = world.makeWindow();
    window.readSettings();
    // The window keeps all six in its list even though only five have menu slots.
    EXPECT_EQ(window.recentFiles, stored);
    // The recent entries start at File-menu index 9, after New through Change Library and the
    // first separator; the five slots take d5 to d1 as "&1" to "&5", and index 14 is the
    // separator, so d0 has no entry.
    EXPECT_EQ(menuEntries(menuTitled(window, "&File")->actions()).mid(9, 6),
              QStringList({ "&1 " + stored[0], "&2 " + stored[1], "&3 " + stored[2],
                            "&4 " + stored[3], "&5 " + stored[4], "-" }));
    EXPECT_TRUE(window.recentFileSeparator->isVisible());
    EXPECT_EQ(window.recentFileActions[1]->statusTip(), stored[1]);
    EXPECT_EQ(window.recentFileActions[1]->data().toString(), stored[1]);
    // Writing the settings back keeps all six, d0 included.
    window.writeSettings();
    EXPECT_EQ(storedRecentFiles(), stored);
}

TEST_F(DesignWindow, DeletedRecentDesignIsDropped)
{
    const QString kept = QDir(world.reservedDesign(QStringLiteral("kept"))).absolutePath();
    const QString gone = QDir(world.reservedDesign(QStringLiteral("gone"))).absolutePath();
    storeRecentFiles({ gone, kept });
    // The removed design is first in the stored list, so dropping it moves kept up to slot 1.
    ASSERT_TRUE(QFile::remove(gone));

    TestWindow &window = world.makeWindow();
    window.readSettings();
    // readSettings drops the missing file while reading, and the write below stores only the
    // design that is left.
    EXPECT_EQ(window.recentFiles, QStringList({ kept }));
    EXPECT_TRUE(window.recentFileActions[0]->isVisible());
    EXPECT_EQ(window.recentFileActions[0]->text(), "&1 " + kept);
    EXPECT_FALSE(window.recentFileActions[1]->isVisible());
    window.writeSettings();
    EXPECT_EQ(storedRecentFiles(), QStringList({ kept }));

    // With nothing left, the separator goes too.
    ASSERT_TRUE(QFile::remove(kept));
    // Read again once kept is removed too: the list is empty, every slot is hidden, and the
    // separator goes as well.
    window.readSettings();
    EXPECT_TRUE(window.recentFiles.isEmpty());
    EXPECT_FALSE(window.recentFileSeparator->isVisible());
}

// Re-opened from the File menu, a listed design moves to the top once.
TEST_F(DesignWindow, ReopenedDesignMovesToTheTop)
{
    const QString first = QDir(world.reservedDesign(QStringLiteral("first"))).absolutePath();
    // Two different design kinds are used so the two loads are distinct files.
    const QString second = QDir(world.modifierDesign(QStringLiteral("second"))).absolutePath();
    TestWindow &window = world.makeWindow();
    world.show();
    load(first);
    // Each load puts its design first, so second leads after the two loads.
    load(second);
    EXPECT_EQ(window.recentFiles, QStringList({ second, first }));

    // The menu label is given without its mnemonic ampersand; slot 2 holds first.
    world.chooseFromMenu(QStringLiteral("&File"), "2 " + first);
    EXPECT_EQ(QDir(world.manager->fileName()).absolutePath(), first);
    // The chosen design moves to the top and second moves down; the list still holds two entries,
    // so slot 3 stays hidden.
    EXPECT_EQ(window.recentFiles, QStringList({ first, second }));
    EXPECT_EQ(window.recentFileActions[0]->text(), "&1 " + first);
    EXPECT_EQ(window.recentFileActions[1]->text(), "&2 " + second);
    EXPECT_FALSE(window.recentFileActions[2]->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// --- The library action ---------------------------------------------------------------

struct LibraryCase
{
    // Names the case in test output and in the instantiated test name.
    const char *name;
    // The backend's library source number this case expects; the world below is built from whether
    // it is 0.
    int source;
    // Whether Change Library is enabled with a design loaded.
    bool enabled;
    // The source name the action's status tip shows.
    const char *sourceName;
};

// Makes gtest print the case by its name instead of by its bytes.
void PrintTo(const LibraryCase &c, std::ostream *os) { *os << c.name; }

class DesignWindowLibrary : public ::testing::TestWithParam<LibraryCase>
{
protected:
    void SetUp() override
    {
        useTemporarySettings();
        clearSettings();
    }
    void TearDown() override { clearSettings(); }

    // Source 0 builds the world with its flag set; the CommandLine case expects that setup to show
    // "Command Line Override" with Change Library disabled.
    DesignWindowWorld world { GetParam().source == 0 };
};

TEST_P(DesignWindowLibrary, ActionNamesTheLibraryAndItsSource)
{
    TestWindow &window = world.makeWindow();
    world.show();
    ASSERT_TRUE(window.loadFile(world.reservedDesign()));
    // The action's text and status tip are both checked against this path.
    const QString library = world.manager->deviceSupportLibraryPath();
    ASSERT_FALSE(library.isEmpty());
    EXPECT_EQ(window.changeLibraryAction->isEnabled(), GetParam().enabled);
    EXPECT_EQ(window.changeLibraryAction->text(),
              QStringLiteral("&Change Library [%1]...").arg(library));
    EXPECT_EQ(window.changeLibraryAction->statusTip(),
              QStringLiteral("Change the device support library for this design. [Source: %1, "
                             "Path: %2]")
                  .arg(QLatin1String(GetParam().sourceName), library));

    // Closed: no backend, so the default kind and no path.
    window.closeAction->trigger();
    // After closing, the action reverts to the text without a path.
    EXPECT_FALSE(window.changeLibraryAction->isEnabled());
    EXPECT_EQ(window.changeLibraryAction->text(), "&Change Library...");
    EXPECT_EQ(window.changeLibraryAction->statusTip(),
              "Change the device support library for this design. [Source: Default, Path: ]");
}

// Source 3 with "SDK" and an enabled action, and source 0 with "Command Line Override" and a
// disabled one; the lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Sources, DesignWindowLibrary,
    ::testing::Values(LibraryCase { "Sdk", 3, true, "SDK" },
                      LibraryCase { "CommandLine", 0, false, "Command Line Override" }),
    [](const ::testing::TestParamInfo<LibraryCase> &info) { return info.param.name; });

// A cancelled library dialog changes nothing.
TEST_F(DesignWindow, CancelledLibraryChoiceChangesNothing)
{
    const QString design = world.reservedDesign();
    const QByteArray before = kvtest::readAll(design);
    TestWindow &window = world.makeWindow();
    world.show();
    load(design);
    const QString text = window.changeLibraryAction->text();
    ASSERT_TRUE(window.changeLibraryAction->isEnabled());

    // An empty answer means the library dialog was cancelled.
    world.driver.answerFile(QString());
    window.changeLibraryAction->trigger();
    EXPECT_EQ(world.driver.pending(), 0);
    // Exactly one question is asked, the folder dialog with this title; no save question comes,
    // because the design is unmodified.
    ASSERT_EQ(world.driver.seen().size(), 1);
    EXPECT_EQ(world.driver.seen()[0].title, "Select 'Device Support Library' location.");
    EXPECT_EQ(window.changeLibraryAction->text(), text);
    EXPECT_EQ(kvtest::readAll(design), before);
    // The source stays 3, the number the Sdk case pairs with "SDK".
    EXPECT_EQ(world.manager->deviceSupportLibrarySource(), 3);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A chosen library becomes the design's hint: the manager saves the design
// and opens it again (here, as always in these tests, over the SDK).
TEST_F(DesignWindow, ChosenLibraryIsStoredAndTheDesignReopened)
{
    // A second library is built under the test folder, so the choice really differs from the
    // design's current library.
    const QString library = makeCommandLineLibrary(world.dir.filePath(QStringLiteral("other")));
    ASSERT_FALSE(library.isEmpty());
    const QString design = world.reservedDesign();
    TestWindow &window = world.makeWindow();
    world.show();
    load(design);
    // The design starts without a hint, so the check after the change shows the manager wrote one.
    ASSERT_FALSE(kvtest::readAll(design).contains("device_library_hint_path"));
    // Cursors recorded while loading are dropped, so only the library command's own questions are
    // counted.
    world.prompts->cursors.clear();

    world.driver.answerFile(library);
    window.changeLibraryAction->trigger();
    EXPECT_EQ(world.driver.pending(), 0);
    // Asked without the wait cursor; the work after it runs under it.
    EXPECT_EQ(world.prompts->cursors, QStringList({ "deviceSupportLibraryLocation:-1" }));
    // The hint was written to the file on disk, and the same file was opened again unmodified,
    // with its one notice back and Change Library still enabled.
    EXPECT_TRUE(kvtest::readAll(design).contains("device_library_hint_path="));
    EXPECT_EQ(QFileInfo(world.manager->fileName()), QFileInfo(design));
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(window.changeLibraryAction->isEnabled());
    EXPECT_EQ(window.lastNotices.size(), 1u);
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// --- Closing and the containing folder ----------------------------------------------------

TEST_F(DesignWindow, ClosingWithTheSavePromptCancelledKeepsTheWindow)
{
    const QString design = world.reservedDesign();
    const QByteArray before = kvtest::readAll(design);
    TestWindow &window = world.makeWindow();
    world.show();
    load(design);
    modifyByFixup();

    world.driver.answerBox(QMessageBox::Cancel);
    // Cancel on the save question refuses the close: the window stays open and the design stays
    // loaded and modified.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(world.manager->fileName().isEmpty());
    EXPECT_TRUE(window.isWindowModified());
    ASSERT_EQ(world.driver.seen().size(), 1);
    EXPECT_EQ(world.driver.seen()[0].kind, "box");
    EXPECT_EQ(world.driver.seen()[0].title, displayName());
    // The box offers its buttons in this order, with the display name as its title.
    EXPECT_EQ(world.driver.seen()[0].entries, QStringList({ "Cancel", "Yes", "No" }));

    // Not saved: the window closes and the design keeps its bytes.
    world.driver.answerBox(QMessageBox::No);
    // No closes the window and unloads the design without writing, so the file keeps the bytes it
    // had before the fix-up.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(world.manager->fileName().isEmpty());
    EXPECT_EQ(kvtest::readAll(design), before);
    EXPECT_EQ(world.driver.pending(), 0);
}

TEST_F(DesignWindow, OpenContainingFolderGivesTheDesignsFolder)
{
    // The catcher records each URL the window asks to open, instead of opening it.
    kvtest::KvUrlCatcher catcher;
    // The blank in the folder name checks that the URL is built with fromLocalFile and still
    // points at the folder.
    const QString design = world.reservedDesign(QStringLiteral("folder with blank"));
    TestWindow &window = world.makeWindow();
    world.show();
    load(design);

    world.chooseFromMenu(QStringLiteral("&File"), QStringLiteral("Open Containing Folder"));
    ASSERT_EQ(catcher.urls().size(), 1);
    EXPECT_EQ(catcher.urls()[0], QUrl::fromLocalFile(QFileInfo(design).absolutePath()));
    EXPECT_TRUE(catcher.urls()[0].isLocalFile());

    // Without a design the action does nothing, even when triggered.
    window.closeAction->trigger();
    // The action is forced on here, so the check shows the handler itself ignores the call when no
    // design is loaded.
    window.openContainingFolderAction->setEnabled(true);
    window.openContainingFolderAction->trigger();
    EXPECT_EQ(catcher.urls().size(), 1);
}

// --- The wait cursor --------------------------------------------------------------------

struct CursorCase
{
    // Names the case in test output and in the instantiated test name.
    const char *name;
    // Runs the command on a window with the reserved design open and
    // modified; queues the driver's answers first.
    std::function<void(DesignWindowWorld &)> run;
    // The questions asked, each with the shape of the override cursor up
    // then: 3 the wait cursor (Qt::WaitCursor), -1 none.
    QStringList cursors;
};

void PrintTo(const CursorCase &c, std::ostream *os) { *os << c.name; }

// The cursor suite reuses DesignWindow's settings handling, load and modifyByFixup, adding only
// the parameter.
class DesignWindowCursor : public DesignWindow, public ::testing::WithParamInterface<CursorCase>
{
};

TEST_P(DesignWindowCursor, WaitCursorAroundTheCommandIsRestored)
{
    TestWindow &window = world.makeWindow();
    world.show();
    load(world.reservedDesign());
    modifyByFixup();
    // The records from loading and from the fix-up are cleared, so only the command's own
    // questions are compared.
    world.prompts->cursors.clear();
    world.driver.clearSeen();

    // Every case must use up each answer it queued; a pending answer means a question was never
    // asked.
    GetParam().run(world);
    EXPECT_EQ(world.driver.pending(), 0);
    EXPECT_EQ(world.prompts->cursors, GetParam().cursors);
    // After every case the override cursor is gone, even when the command was cancelled inside its
    // question.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
}

// The cursor each question records shows whether the wait cursor was up while it was asked: open,
// new, save-as, close and load ask under it, while Change Library asks its save question with no
// override cursor.
INSTANTIATE_TEST_SUITE_P(
    Commands, DesignWindowCursor,
    ::testing::Values(CursorCase { "OpenCancelled",
                                   [](DesignWindowWorld &w) {
                                       w.driver.answerFile(QString());
                                       w.ctrlKey(Qt::Key_O);
                                   },
                                   { "openFileName:3" } },
                      CursorCase { "NewCancelled",
                                   [](DesignWindowWorld &w) {
                                       w.driver.answerDialog(
                                           [](QDialog *dialog) { dialog->reject(); });
                                       w.ctrlKey(Qt::Key_N);
                                   },
                                   { "newDesignData:3" } },
                      CursorCase { "Save",
                                   [](DesignWindowWorld &w) {
                                       // Saving a design that already has a name asks nothing, so
                                       // this case expects no questions at all.
                                       w.ctrlKey(Qt::Key_S);
                                       EXPECT_FALSE(w.window->isWindowModified());
                                   },
                                   {} },
                      CursorCase { "SaveAsCancelled",
                                   [](DesignWindowWorld &w) {
                                       w.driver.answerFile(QString());
                                       w.window->saveAsAction->trigger();
                                   },
                                   { "saveFileName:3" } },
                      CursorCase { "CloseCancelled",
                                   [](DesignWindowWorld &w) {
                                       w.driver.answerBox(QMessageBox::Cancel);
                                       w.ctrlKey(Qt::Key_W);
                                       // Cancelling the save question keeps the design loaded.
                                       EXPECT_FALSE(w.manager->fileName().isEmpty());
                                   },
                                   { "askSaveChanges:3" } },
                      CursorCase { "ChangeLibraryCancelled",
                                   [](DesignWindowWorld &w) {
                                       w.driver.answerBox(QMessageBox::Cancel);
                                       w.window->changeLibraryAction->trigger();
                                   },
                                   { "askSaveChanges:-1" } },
                      CursorCase { "LoadKeepingTheModifiedDesign",
                                   [](DesignWindowWorld &w) {
                                       w.driver.answerBox(QMessageBox::Cancel);
                                       // Reloading the loaded, modified design still asks about
                                       // saving first, and Cancel makes loadFile return false.
                                       EXPECT_FALSE(w.window->loadFile(w.manager->fileName()));
                                   },
                                   { "askSaveChanges:3" } }),
    [](const ::testing::TestParamInfo<CursorCase> &info) { return info.param.name; });

// --- Start-up and settings -----------------------------------------------------------------

TEST_F(DesignWindow, CommandLineDesignOpensOnTheFirstTurnOfTheLoop)
{
    const QString design = world.reservedDesign();
    auto commandLine = designCommandLine({ QStringLiteral("--design"), design });
    TestWindow &window = world.makeWindow();
    // Started with true, the design is not loaded during startUp itself but on a later event-loop
    // turn, which qWaitFor below spins until the file name is set.
    window.startUp(qApp, commandLine.get(), true);
    // startUp does not show the window.
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(world.manager->fileName().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !world.manager->fileName().isEmpty(); }));
    EXPECT_EQ(QFileInfo(world.manager->fileName()), QFileInfo(design));
    EXPECT_TRUE(window.changeLibraryAction->isEnabled());
    // The loaded design has its usual one notice and an enabled library action.
    EXPECT_EQ(window.lastNotices.size(), 1u);
}

TEST_F(DesignWindow, ApplicationOpenRequestLoadsTheDesign)
{
    // The open request is a signal of KvApplication, so the test needs the application object
    // under that type.
    auto *application = qobject_cast<KvApplication *>(qApp);
    ASSERT_NE(application, nullptr);
    const QString design = world.reservedDesign();
    auto commandLine = designCommandLine({});
    TestWindow &window = world.makeWindow();
    window.startUp(qApp, commandLine.get(), true);
    // The load follows the emit directly, with no waiting, and the design becomes the only recent
    // entry.
    emit application->openFile(design);
    EXPECT_EQ(QFileInfo(world.manager->fileName()), QFileInfo(design));
    EXPECT_EQ(window.recentFiles, QStringList({ QDir(design).absolutePath() }));
}

TEST_F(DesignWindow, SettingsKeysWrittenAndRead)
{
    // The absolute path is what the recent-design list stores.
    const QString design = QDir(world.reservedDesign()).absolutePath();
    auto commandLine = designCommandLine({});
    {
        TestWindow &window = world.makeWindow();
        window.startUp(qApp, commandLine.get(), false);
        world.show();
        load(design);
        window.writeSettings();
    }
    QSettings store(QCoreApplication::organizationName(),
                    QGuiApplication::applicationDisplayName());
    store.beginGroup(QStringLiteral("KvMainWindow"));
    // The base window stores these three keys under its own group, apart from the recent-design
    // list.
    EXPECT_EQ(store.childKeys(), QStringList({ "geometry", "windowState", "workingDir" }));
    store.endGroup();
    store.beginGroup(QStringLiteral("KvMainWindowWithDesignFileSupport"));
    EXPECT_EQ(store.childKeys(), QStringList({ "recentFiles" }));
    // The design-file group holds only the recent list, and that list is the single loaded design.
    EXPECT_EQ(store.value(QStringLiteral("recentFiles")).toStringList(), QStringList({ design }));
    store.endGroup();
    store.beginGroup(QStringLiteral("KvNoticeSetView"));
    // The notice view stores settings of its own; only that some exist is checked.
    EXPECT_FALSE(store.childKeys().isEmpty());
    store.endGroup();

    // A new window reads them back: the recent design is listed.
    TestWindow &again = world.makeWindow();
    // A fresh startUp reads the stored recent list back and shows its first slot.
    again.startUp(qApp, commandLine.get(), false);
    EXPECT_EQ(again.recentFiles, QStringList({ design }));
    EXPECT_TRUE(again.recentFileActions[0]->isVisible());
}

} // namespace kvdesignwindow
