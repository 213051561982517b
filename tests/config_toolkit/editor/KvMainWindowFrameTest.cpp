/*
 * Tests the editor's main window frame: menu and status bar layout, the standard action factories,
 * shared theme icons, window geometry and working folder kept in settings, and the start-up and
 * quit sequence. FrameWindow subclasses the frame to expose its protected menu helpers and to
 * record what processCommandLine receives. The fixture clears the settings before and after each
 * test so that stored geometry or a stored folder cannot leak into another test's readSettings. It
 * also restores the current directory, because readSettings changes it.
 */
#include "KvEditorTestWorld.h"

#include "config_toolkit/editor/KvMainWindow.h"
#include "config_toolkit/ui/KvUiHelpers.h"

#include "common/KvTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kvframetest {

using namespace orvo::config_toolkit;

// The frame with its helpers for derived windows in reach, recording what
// the start-up did when it reached processCommandLine.
class FrameWindow : public KvMainWindow
{
public:
    using KvMainWindow::insertFileMenuAction;
    using KvMainWindow::insertFileMenuSeparator;
    using KvMainWindow::insertHelpMenuAction;
    using KvMainWindow::insertMenu;
    using KvMainWindow::logPath;

    // Records how often it ran, the command line it got and the status message shown at that
    // moment, so the start-up test can check that it ran once, later, from the event loop.
    void processCommandLine(KvCommandLine *commandLine) override
    {
        ++commandLineRuns;
        seenCommandLine = commandLine;
        statusDuringCommandLine = statusBar()->currentMessage();
    }

    int commandLineRuns = 0;
    KvCommandLine *seenCommandLine = nullptr;
    QString statusDuringCommandLine;
};

// Entries of a menu or the menu bar: texts, "-" for a separator.
QStringList entries(const QList<QAction *> &actions)
{
    // Separators become "-" so that the expected lists show where they fall.
    QStringList texts;
    for (const QAction *action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Matches the full menu text, including the '&' mnemonic marker, and returns nullptr when no menu
// has that title.
QMenu *menuTitled(QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

class KvMainWindowFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kveditortest::useTemporarySettings();
        // Cleared so that a first-start test sees no stored geometry, window state or working
        // folder.
        settings().clear();
        // Saved because readSettings sets the current directory to the stored or fallback working
        // folder.
        m_startDir = QDir::currentPath();
    }
    void TearDown() override
    {
        settings().clear();
        QDir::setCurrent(m_startDir);
    }

    // The process-wide settings object of the windows.
    static QSettings &settings()
    {
        // Builds a throwaway window only to reach the settings. The reference is used after that
        // window is gone, which relies on the settings being the process-wide object described
        // above.
        FrameWindow window;
        return window.settings();
    }

private:
    QString m_startDir;
};

// Derived menus go between File and Help, with a separator before Help. Derived File items come
// before the frame's closing separator and Exit. Derived Help items come after View Help and
// before the separator and About.
TEST_F(KvMainWindowFrameTest, MenusKeepDerivedItemsBetweenTheFramesOwn)
{
    FrameWindow window;
    QMenu *edit = window.insertMenu(QStringLiteral("&Edit"));
    window.insertMenu(QStringLiteral("&View"));
    auto *open = new QAction(QStringLiteral("Open"), &window);
    auto *save = new QAction(QStringLiteral("Save"), &window);
    auto *manual = new QAction(QStringLiteral("Manual"), &window);
    window.insertFileMenuAction(open);
    window.insertFileMenuSeparator();
    window.insertFileMenuAction(save);
    window.insertHelpMenuAction(manual);

    EXPECT_EQ(entries(window.menuBar()->actions()),
              (QStringList { "&File", "&Edit", "&View", "-", "&Help" }));
    // insertMenu parents the new menu to the window, so the window owns it.
    EXPECT_EQ(edit->parent(), &window);
    EXPECT_EQ(entries(menuTitled(window, QStringLiteral("&File"))->actions()),
              (QStringList { "Open", "-", "Save", "-", "E&xit" }));
    EXPECT_EQ(entries(menuTitled(window, QStringLiteral("&Help"))->actions()),
              (QStringList { "&View Help", "Manual", "-", "&About Kv Editor Test" }));

    const QList<QLabel *> labels = window.statusBar()->findChildren<QLabel *>();
    ASSERT_FALSE(labels.isEmpty());
    // The frame puts a "Ready" label in the status bar.
    EXPECT_EQ(labels.first()->text(), QStringLiteral("Ready"));
}

TEST_F(KvMainWindowFrameTest, FrameActionsCarryTheirShortcutsAndTips)
{
    FrameWindow window;
    const QList<QAction *> file = menuTitled(window, QStringLiteral("&File"))->actions();
    const QList<QAction *> help = menuTitled(window, QStringLiteral("&Help"))->actions();
    // Exit, View Help and About are found by position: the last File entry and the first and last
    // Help entries.
    QAction *exit = file.last();
    QAction *viewHelp = help.first();
    QAction *about = help.last();
    EXPECT_EQ(exit->shortcut(), QKeySequence(QStringLiteral("Alt+F4")));
    EXPECT_EQ(exit->statusTip(), QStringLiteral("Exit the application."));
    EXPECT_EQ(viewHelp->shortcut(), QKeySequence(QStringLiteral("F1")));
    EXPECT_EQ(viewHelp->statusTip(), QStringLiteral("Show the help documentation."));
    EXPECT_EQ(about->statusTip(), QStringLiteral("Show the Kv Editor Test About box."));

    window.show();
    // The window must be shown first; otherwise the isVisible check after Exit would pass
    // trivially.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    exit->trigger();
    EXPECT_FALSE(window.isVisible());
}

// One row per factory call: the expected text, shortcut and tip, whether an icon is set and
// whether the action is enabled. An empty shortcut string gives an empty QKeySequence, which means
// no shortcut.
struct FactoryCase
{
    const char *name;
    std::function<QAction *(QObject *)> make;
    const char *text;
    const char *shortcut;
    const char *statusTip;
    bool hasIcon;
    bool enabled;
};

// gtest prints a failing parameter through this, so failures show the row name instead of raw
// bytes.
void PrintTo(const FactoryCase &c, std::ostream *os) { *os << c.name; }

class KvFileActionFactoryTest : public ::testing::TestWithParam<FactoryCase>
{
};

TEST_P(KvFileActionFactoryTest, BuildsTheStandardAction)
{
    const FactoryCase &c = GetParam();
    QObject parent;
    QAction *action = c.make(&parent);
    ASSERT_NE(action, nullptr);
    // The factories attach the action to the given parent, which then owns it.
    EXPECT_EQ(action->parent(), &parent);
    EXPECT_EQ(action->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf8(c.shortcut)));
    EXPECT_EQ(action->statusTip(), QString::fromUtf8(c.statusTip));
    EXPECT_EQ(!action->icon().isNull(), c.hasIcon);
    EXPECT_EQ(action->isEnabled(), c.enabled);
}

// The lambdas pass the enabled flag through for the factories that take one. New and Open take
// none and come out enabled.
INSTANTIATE_TEST_SUITE_P(
    Factories, KvFileActionFactoryTest,
    ::testing::Values(
        FactoryCase { "New", createNewAction, "&New...", "Ctrl+N", "Create a new design file.",
                      true, true },
        FactoryCase { "Open", createOpenAction, "&Open...", "Ctrl+O",
                      "Open an existing design file.", true, true },
        FactoryCase { "FolderEnabled",
                      [](QObject *p) { return createOpenContainingFolderAction(true, p); },
                      "Open Containing &Folder", "",
                      "Opens the containing folder of the current file.", false, true },
        FactoryCase { "CloseDisabled", [](QObject *p) { return createCloseAction(false, p); },
                      "&Close", "Ctrl+W", "Close the open design file.", false, false },
        FactoryCase { "SaveDisabled", [](QObject *p) { return createSaveAction(false, p); },
                      "&Save", "Ctrl+S", "Save file.", true, false },
        FactoryCase { "SaveEnabled", [](QObject *p) { return createSaveAction(true, p); }, "&Save",
                      "Ctrl+S", "Save file.", true, true },
        FactoryCase { "SaveAsEnabled", [](QObject *p) { return createSaveAsAction(true, p); },
                      "Save &As...", "", "Save file to a new location.", false, true }),
    [](const ::testing::TestParamInfo<FactoryCase> &info) { return info.param.name; });

// The embedded fallbacks stand in when the desktop theme has no such icon
// (the offscreen platform has no theme).
TEST(KvMainWindowIconTest, FallbackImagesAreSharedOncePerProcess)
{
    // Asked first with an embedded image path, so the offscreen platform, which has no theme,
    // still yields a non-empty 16x16 pixmap.
    const QIcon first =
        sharedThemeIcon(QStringLiteral("document-new"), QStringLiteral(":/images/new"));
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first.pixmap(16, 16).isNull());
    // An empty fallback still returns the same cached icon, shown by the equal cacheKey, so the
    // first result is kept under the theme name for the whole process.
    const QIcon again = sharedThemeIcon(QStringLiteral("document-new"), QString());
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    // An unknown theme name with no fallback gives a null icon.
    EXPECT_TRUE(sharedThemeIcon(QStringLiteral("kv-no-such-theme-icon"), QString()).isNull());
}

// With nothing stored, the window takes half the available area and is centred. For a 1920x1040
// area it is 960x520 at (480, 260), with the position computed from the area's size.
TEST_F(KvMainWindowFrameTest, FirstStartCentresHalfTheAvailableArea)
{
    FrameWindow window;
    window.readSettings();
    const QRect available = window.screen()->availableGeometry();
    EXPECT_EQ(window.size(), QSize(available.width() / 2, available.height() / 2));
    EXPECT_EQ(window.pos(),
              QPoint((available.width() - available.width() / 2) / 2,
                     (available.height() - available.height() / 2) / 2));
    settings().beginGroup(QStringLiteral("KvMainWindow"));
    // readSettings writes the first window state back to the settings at once.
    EXPECT_EQ(settings().value(QStringLiteral("windowState")).toByteArray(), window.saveState());
    settings().endGroup();
}

TEST_F(KvMainWindowFrameTest, StoredGeometryIsRestoredAndAnOffScreenOneIsNot)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize half(available.width() / 2, available.height() / 2);
    {
        FrameWindow placed;
        // Offset by (30, 40) from the available area's corner, so the stored rectangle lies on
        // screen.
        placed.setGeometry(QRect(available.topLeft() + QPoint(30, 40), QSize(210, 160)));
        placed.writeSettings();
    }
    {
        FrameWindow restored;
        restored.readSettings();
        EXPECT_EQ(restored.size(), QSize(210, 160));
        EXPECT_NE(restored.size(), half);
    }
    {
        // Where a screen used to be, far to the right.
        FrameWindow placed;
        // Starts 4000 px past the right edge, beyond any screen.
        placed.setGeometry(QRect(QPoint(available.right() + 4000, 100), QSize(210, 160)));
        placed.writeSettings();
    }
    FrameWindow window;
    window.readSettings();
    // The off-screen geometry is rejected and the first-start default is used instead.
    EXPECT_EQ(window.size(), half);
    EXPECT_EQ(
        window.pos(),
        QPoint((available.width() - half.width()) / 2, (available.height() - half.height()) / 2));
}

TEST_F(KvMainWindowFrameTest, WorkingFolderFallsBackToTheDocumentsFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // HOME and XDG_CONFIG_HOME are pointed into the temporary folder so that DocumentsLocation
    // resolves there. The next assertion checks this.
    kvtest::ScopedEnvironment environment("HOME", home.path().toUtf8());
    environment.set("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString kept = home.path() + QStringLiteral("/kept");
    const QString gone = home.path() + QStringLiteral("/gone");
    ASSERT_TRUE(QDir().mkpath(kept));

    // Starts a window with the given stored folder, or with none when the variant is invalid, and
    // returns the directory that readSettings made current.
    const auto startWith = [](const QVariant &workingDir) {
        settings().clear();
        if (workingDir.isValid())
            settings().setValue(QStringLiteral("KvMainWindow/workingDir"), workingDir);
        FrameWindow window;
        window.readSettings();
        return QDir::currentPath();
    };
    EXPECT_EQ(startWith(kept), kept);
    // A stored folder that no longer exists falls back to Documents, just as having no stored
    // folder does.
    EXPECT_EQ(startWith(gone), documents);
    EXPECT_EQ(startWith(QVariant()), documents);

    // Written back as the folder then current.
    QDir::setCurrent(kept);
    FrameWindow window;
    window.writeSettings();
    EXPECT_EQ(settings().value(QStringLiteral("KvMainWindow/workingDir")).toString(), kept);
}

TEST_F(KvMainWindowFrameTest, StartUpHandlesTheCommandLineInTheEventLoop)
{
    // Runs once with the settings read and once with them skipped.
    for (const bool skipSettings : { false, true }) {
        SCOPED_TRACE(skipSettings);
        settings().clear();
        FrameWindow window;
        auto commandLine = kveditortest::editorCommandLine({});
        window.startUp(qApp, commandLine.get(), skipSettings);
        // Reading the settings stores the first window state.
        EXPECT_EQ(settings().contains(QStringLiteral("KvMainWindow/windowState")), !skipSettings);
        // startUp returns before the command line is handled. The handling is queued, and qWaitFor
        // spins events until it has run once.
        EXPECT_EQ(window.commandLineRuns, 0);
        EXPECT_TRUE(QTest::qWaitFor([&window]() { return window.commandLineRuns == 1; }));
        EXPECT_EQ(window.seenCommandLine, commandLine.get());
        // The start-up status message is still shown while the command line is handled and is
        // cleared afterwards.
        EXPECT_EQ(window.statusDuringCommandLine, QStringLiteral("Initializing application..."));
        EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    }
}

TEST_F(KvMainWindowFrameTest, QuittingWritesTheSettingsAndMarksTheApplication)
{
    FrameWindow window;
    window.resize(333, 222);
    // Called by name through the meta-object, so aboutToQuit must remain invokable.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "aboutToQuit"));
    EXPECT_TRUE(qApp->property("isClosing").toBool());
    // The isClosing property lives on the application, so it is reset here to keep later tests
    // from seeing it.
    qApp->setProperty("isClosing", QVariant());
    EXPECT_EQ(settings().value(QStringLiteral("KvMainWindow/geometry")).toByteArray(),
              window.saveGeometry());
}

} // namespace kvframetest
