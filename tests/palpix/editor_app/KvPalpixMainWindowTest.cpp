// The sensing editor's window in process, offscreen: opened on a fixture as
// the program opens it, driven by real clicks and keys.
#include "common/KvTestArtifacts.h"
#include "common/KvTestSettings.h"
#include "common/KvTestUtil.h"
#include "common/KvUiDriver.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/ui/KvDialogUserPrompt.h"
#include "config_toolkit/ui/KvNoticeSetView.h"
#include "palpix/KvConfigManager.h"
#include "palpix/editor/KvPalpixMainWindow.h"
#include "palpix/editor/KvTableSummaryView.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/widgets/KvExprViewWidget.h"
#include "palpix/widgets/KvPropertyGrid.h"
#include "palpix/widgets/KvTabWidget.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace palpix_main_window_test {

using orvo::config_toolkit::KvCommandLine;
using orvo::palpix::KvConfigManager;
using orvo::palpix::KvConfiguration;
using orvo::palpix::KvPalpixMainWindow;
using orvo::palpix::KvTableSummaryView;
using orvo::palpix::common::KvExprViewWidget;
using orvo::palpix::common::KvPropertyGrid;
using orvo::palpix::common::KvTabWidget;

const QDateTime fixedTime = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
const QString displayName = QStringLiteral("PalPix Configurator");

// The texts of a menu's entries, '&' kept, separators as "-", hidden
// entries left out.
QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (action->isVisible())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

QMenu *menuTitled(const QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

class PalpixMainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = QFileInfo(tmp.path()).canonicalFilePath();
        // What the program's start sets: the generated texts name the tool
        // by the display name and version.
        orvo::palpix::initPalpixResources();
        previousDisplayName = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(displayName);
        orvo::config_toolkit::initApplicationInfo(displayName, 2, 0, 0, 1483);
        // The window's settings stay out of the user's.
        kvtest::useRunSettingsFolder();
        previousDir = QDir::currentPath();
    }

    void TearDown() override
    {
        // The window goes before the manager and the model it shows.
        window.reset();
        manager.reset();
        configuration.reset();
        QGuiApplication::setApplicationDisplayName(previousDisplayName);
        QDir::setCurrent(previousDir);
    }

    QString path(const QString &name) const { return root + QLatin1Char('/') + name; }

    // Builds the program's objects and starts the window on the command
    // line as the program does (settings skipped), then waits until the
    // command line has been handled.
    void start(const QStringList &arguments)
    {
        configuration = std::make_unique<KvConfiguration>(2, 0);
        manager = std::make_unique<KvConfigManager>(configuration.get());
        manager->setUserPrompt(&prompt);
        commandLine = std::make_unique<KvCommandLine>(QString(), false, QDir(root));
        commandLine->addConfigOption();
        commandLine->addOutputDirOption();
        commandLine->addGenerateOption();
        commandLine->addPositionalArgument(QStringLiteral("file"), QString());
        ASSERT_TRUE(
            commandLine->parse(QStringList { QStringLiteral("palpix-configurator") } + arguments));
        window = std::make_unique<KvPalpixMainWindow>(configuration.get());
        window->setUp(manager.get());
        // Without the settings the window has no stored size: one that
        // shows a page and the notice list whole in the screenshots.
        window->resize(1000, 760);
        window->startUp(qApp, commandLine.get(), true);
        ASSERT_TRUE(QTest::qWaitFor([this] { return manager->isOpen(); }, 5000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    KvTabWidget *tabs() const { return window->findChild<KvTabWidget *>(); }

    int tabIndex(const QString &title) const
    {
        for (int i = 0; i < tabs()->count(); ++i) {
            if (tabs()->tabText(i) == title)
                return i;
        }
        ADD_FAILURE() << "no tab " << title.toStdString();
        return -1;
    }

    // A right click on the tab, as a user does it: through the window
    // system, so that the platform turns the press into a context-menu
    // request, and the button let go while the menu is open. (Released
    // only after the menu, the button would still be down for the windows
    // the menu opens, and their clicks would go to the tab bar.)
    void rightClickTab(int index)
    {
        QTabBar *bar = tabs()->tabBar();
        const QPoint inWindow = bar->mapTo(window.get(), bar->tabRect(index).center());
        QWindow *handle = window->windowHandle();
        QTimer::singleShot(0, handle, [handle, inWindow] {
            QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, inWindow);
        });
        QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, inWindow);
    }

    // The value cell of the property shown with the text in the grid.
    QModelIndex valueCell(QTreeView *tree, const QString &displayText) const
    {
        const QAbstractItemModel *model = tree->model();
        for (int group = 0; group < model->rowCount(); ++group) {
            const QModelIndex groupIndex = model->index(group, 0);
            for (int row = 0; row < model->rowCount(groupIndex); ++row) {
                const QModelIndex name = model->index(row, 0, groupIndex);
                if (name.data().toString() == displayText)
                    return model->index(row, 1, groupIndex);
            }
        }
        ADD_FAILURE() << "no row " << displayText.toStdString();
        return QModelIndex();
    }

    QImage grab() const { return window->grab().toImage(); }

    kvtest::ScopedClock clock { fixedTime };
    QTemporaryDir tmp;
    QString root;
    QString previousDisplayName;
    QString previousDir;
    orvo::config_toolkit::KvDialogUserPrompt prompt;
    std::unique_ptr<KvConfiguration> configuration;
    std::unique_ptr<KvConfigManager> manager;
    std::unique_ptr<KvCommandLine> commandLine;
    std::unique_ptr<KvPalpixMainWindow> window;
};

TEST_F(PalpixMainWindow, MenusToolbarAndOnePagePerGlobalTable)
{
    start({});

    const QMenu *file = menuTitled(*window, QStringLiteral("&File"));
    ASSERT_TRUE(file);
    // No recent file yet: the recent-file block and its separator are
    // hidden.
    EXPECT_EQ(
        entryTexts(file),
        (QStringList { QStringLiteral("&New"), QStringLiteral("&Open..."),
                       QStringLiteral("&Import..."), QStringLiteral("&Save"),
                       QStringLiteral("Save &As..."), QStringLiteral("&Export..."),
                       QStringLiteral("&Close"), QStringLiteral("-"), QStringLiteral("E&xit") }));
    const QMenu *view = menuTitled(*window, QStringLiteral("&View"));
    ASSERT_TRUE(view);
    EXPECT_EQ(entryTexts(view),
              (QStringList { QStringLiteral("&Toolbar"), QStringLiteral("&Notice List"),
                             QStringLiteral("&Reset View") }));
    QStringList menus;
    for (const QAction *action : window->menuBar()->actions()) {
        if (action->menu())
            menus << action->text();
    }
    EXPECT_EQ(menus,
              (QStringList { QStringLiteral("&File"), QStringLiteral("&View"),
                             QStringLiteral("&Help") }));

    const QToolBar *toolbar = window->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    ASSERT_TRUE(toolbar);
    QStringList tools;
    for (const QAction *action : toolbar->actions())
        tools << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(tools,
              (QStringList { QStringLiteral("&New"), QStringLiteral("&Open..."),
                             QStringLiteral("&Save"), QStringLiteral("-"),
                             QStringLiteral("&Import..."), QStringLiteral("&Export...") }));

    // The general, SCV and MCV tables, each on its custom view first.
    ASSERT_TRUE(tabs());
    ASSERT_EQ(tabs()->count(), 3);
    const QStringList titles = { QStringLiteral("General properties"),
                                 QStringLiteral("SCV parameters"),
                                 QStringLiteral("MCV parameters") };
    const QStringList pages = { QStringLiteral("GeneralProperties"),
                                QStringLiteral("ScvProperties"), QStringLiteral("McvProperties") };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs()->tabText(i), titles[i]);
        auto *page = qobject_cast<KvExprViewWidget *>(tabs()->widget(i));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->objectName(), pages[i] + QStringLiteral("-ExprViewWidget"));
        EXPECT_EQ(page->currentView(), 0);
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled[*]"));
}

// The program's road from a file to the disk: the page is switched to its
// parameter view through the tab's menu (the one warning answered), a value
// is typed into the grid, and Ctrl+S writes the configuration the file
// format gives for it, with the pair the command-line program generates
// for that file.
TEST_F(PalpixMainWindow, EditInParameterViewAndSave)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("board"))));
    const QString config = path(QStringLiteral("board/sensing.kvpalpix"));
    ASSERT_TRUE(kvtest::writeAll(
        config,
        kvtest::readAll(kvtest::dataPath(QStringLiteral("palpix_configurator/sensing.kvpalpix")))));
    start({ QStringLiteral("board/sensing.kvpalpix") });
    EXPECT_EQ(manager->configFilePath(), config);
    EXPECT_EQ(window->windowTitle(), config + QStringLiteral("[*]"));
    EXPECT_FALSE(window->isWindowModified());

    const int general = tabIndex(QStringLiteral("General properties"));
    ASSERT_GE(general, 0);
    auto *page = qobject_cast<KvExprViewWidget *>(tabs()->widget(general));
    ASSERT_TRUE(page);
    auto *summary = page->findChild<KvTableSummaryView *>(QStringLiteral("GeneralProperties"));
    ASSERT_TRUE(summary);
    auto *shown = summary->findChild<QLabel *>(QStringLiteral("TEST_PROX_TOUCH_COEFF"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), QStringLiteral("300"));
    // The form shows the file's values, not the defaults it was built with.
    auto *loaded = summary->findChild<QLabel *>(QStringLiteral("TEST_REGULAR_IIR_RC_N"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->text(), QStringLiteral("32"));
    tabs()->setCurrentIndex(general);
    kvtest::saveArtifactImage(grab(), QStringLiteral("palpix_configurator/custom-view.png"));

    {
        kvtest::KvUiDriver driver;
        driver.chooseMenu(QStringLiteral("Show Parameter View"));
        driver.answerBox(QMessageBox::Yes);
        rightClickTab(general);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentView() == 1; }, 5000));
        EXPECT_EQ(driver.pending(), 0);
        ASSERT_EQ(driver.seen().size(), 2);
        EXPECT_EQ(driver.seen()[0].kind, QStringLiteral("menu"));
        EXPECT_EQ(driver.seen()[0].entries, QStringList { QStringLiteral("Show Parameter View") });
        // The one warning, before the page switches (it is asked once per
        // process: no other test of this program switches a page).
        EXPECT_EQ(driver.seen()[1].kind, QStringLiteral("box"));
        EXPECT_EQ(driver.seen()[1].title, displayName);
        EXPECT_EQ(driver.seen()[1].icon, int(QMessageBox::Warning));
        QStringList buttons = driver.seen()[1].entries;
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList { QStringLiteral("Cancel"), QStringLiteral("Yes") }));
    }

    auto *grid = page->findChild<KvPropertyGrid *>(QStringLiteral("GeneralProperties-ExprView"));
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->isVisible());
    auto *tree = grid->findChild<QTreeView *>();
    ASSERT_TRUE(tree);
    const QModelIndex cell = valueCell(tree, QStringLiteral("Proximity touch coefficient"));
    ASSERT_TRUE(cell.isValid());
    EXPECT_EQ(cell.data().toString(), QStringLiteral("300"));

    // A click on the value opens its editor at once; the text typed
    // replaces the value and Enter commits it.
    tree->scrollTo(cell);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualRect(cell).center());
    QWidget *editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            editor = tree->indexWidget(cell);
            return editor != nullptr;
        },
        5000));
    ASSERT_TRUE(qobject_cast<QAbstractSpinBox *>(editor)) << editor->metaObject()->className();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("250"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return configuration->generalProperties()->proxTouchCoeff()->valueText()
                == QStringLiteral("250");
        },
        5000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return cell.data().toString() == QStringLiteral("250"); }, 5000));
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(shown->text(), QStringLiteral("250"));
    kvtest::saveArtifactImage(grab(), QStringLiteral("palpix_configurator/parameter-view.png"));

    // The shortcut belongs to the window, which the menu and the box took
    // the activation from.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isWindowModified(); }, 5000));

    const QByteArray golden = kvtest::readAll(
        kvtest::dataPath(QStringLiteral("palpix_configurator/sensing-saved.kvpalpix")));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(config), golden);

    // The command-line program on the golden file, in a folder of its own.
    const QString cliDir = path(QStringLiteral("cli"));
    ASSERT_TRUE(QDir().mkpath(cliDir));
    ASSERT_TRUE(kvtest::writeAll(cliDir + QStringLiteral("/sensing.kvpalpix"), golden));
    const kvtest::CliRun cli = kvtest::runCliWithEnvironment(
        { QStringLiteral("--config"), cliDir + QStringLiteral("/sensing.kvpalpix") },
        { QStringLiteral("KV_FIXED_DATETIME=2024-01-02T03:04:05") }, cliDir);
    ASSERT_EQ(cli.exitCode, 0) << cli.out.toStdString();
    for (const QString &name :
         { QStringLiteral("kvcfg_palpix.h"), QStringLiteral("kvcfg_palpix.c") }) {
        const QByteArray expected =
            kvtest::readAll(cliDir + QStringLiteral("/GeneratedSource/") + name);
        ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
        EXPECT_PRED_FORMAT2(kvtest::sameText,
                            kvtest::readAll(path(QStringLiteral("board/GeneratedSource/")) + name),
                            expected)
            << name.toStdString();
    }
}

// A configuration that breaks design rules opens with its errors in the
// notice list.
TEST_F(PalpixMainWindow, NoticesListTheCheckErrors)
{
    ASSERT_TRUE(kvtest::writeAll(
        path(QStringLiteral("rules.kvpalpix")),
        kvtest::readAll(kvtest::dataPath(QStringLiteral("configs/checks/all-rules.kvpalpix")))));
    start({ QStringLiteral("rules.kvpalpix") });
    ASSERT_FALSE(configuration->errorsText().isEmpty());

    auto *notices = window->findChild<orvo::config_toolkit::KvNoticeSetView *>();
    ASSERT_TRUE(notices);
    EXPECT_TRUE(notices->isVisible());
    auto *list = notices->findChild<QTreeWidget *>();
    ASSERT_TRUE(list);
    const int errors = configuration->errorsText().count(QLatin1Char('\n')) + 1;
    EXPECT_GE(list->topLevelItemCount(), errors);
    kvtest::saveArtifactImage(grab(), QStringLiteral("palpix_configurator/notices.png"));
}

} // namespace palpix_main_window_test
