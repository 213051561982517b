#pragma once

// What the design-file window tests share: settings in a temporary folder
// for the whole run, the SDK library of the device-modifier tests built in a
// temporary directory (tests/config_toolkit/filemanager/KvModifierSdk.h),
// copies of the fixture designs beside it (tests/data/design_window/README.md),
// a real design-file manager over the real backend whose questions are the
// real dialogs (answered by kvtest::KvUiDriver), and the window with its
// protected parts in reach.

#include "../../filemanager/KvModifierSdk.h"

#include "common/KvCopyDirectory.h"
#include "common/KvTestSettings.h"
#include "common/KvTestUtil.h"
#include "common/KvUiDriver.h"

#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/KvNotice.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/editor/designfile/KvMainWindowWithDesignFileSupport.h"
#include "config_toolkit/filemanager/KvDesignFileManager.h"
#include "config_toolkit/filemanager/KvDesignFileUserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvdesignwindowtest {

using namespace orvo::config_toolkit;

inline const QString &displayName()
{
    static const QString name = QStringLiteral("Kv Design Editor Test");
    return name;
}

// The windows keep one settings object per process: the folder and the
// names are set once, before the first window asks for it.
inline void useTemporarySettings()
{
    kvtest::useRunSettingsFolder();
    QCoreApplication::setOrganizationName(QStringLiteral("KvDesignWindowTests"));
    QGuiApplication::setApplicationDisplayName(displayName());
}

inline void clearSettings()
{
    QSettings(QCoreApplication::organizationName(), QGuiApplication::applicationDisplayName())
        .clear();
}

// The real questions, noting which override cursor was up while each was
// asked (0 for none): the window runs every manager call under the wait
// cursor, and the prompts take it down only around their own windows.
class CursorNotingPrompts : public KvDesignFileUserPrompts
{
public:
    QStringList cursors;

    QString openFileName() override
    {
        note(QStringLiteral("openFileName"));
        return KvDesignFileUserPrompts::openFileName();
    }
    QString saveFileName() override
    {
        note(QStringLiteral("saveFileName"));
        return KvDesignFileUserPrompts::saveFileName();
    }
    QMessageBox::StandardButton askSaveChanges(bool allowDiscard) override
    {
        note(QStringLiteral("askSaveChanges"));
        return KvDesignFileUserPrompts::askSaveChanges(allowDiscard);
    }
    QString deviceSupportLibraryLocation(const QString &currentPath) override
    {
        note(QStringLiteral("deviceSupportLibraryLocation"));
        return KvDesignFileUserPrompts::deviceSupportLibraryLocation(currentPath);
    }
    std::unique_ptr<KvOpenNewFileData> newDesignData(const QString &path,
                                                     std::optional<QString> mcu,
                                                     std::optional<QStringList> companions,
                                                     LibraryCallback callback) override
    {
        note(QStringLiteral("newDesignData"));
        return KvDesignFileUserPrompts::newDesignData(path, mcu, companions, std::move(callback));
    }

private:
    void note(const QString &question)
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursors << QStringLiteral("%1:%2").arg(question).arg(cursor ? int(cursor->shape()) : -1);
    }
};

// A library laid out as one named on the command line (its devicesupport.xml
// under root/library): the versions of tests/data/devicesupport/plain, the
// same personalities and devices as the SDK of the modifier tests. The path
// of its devicesupport.xml; empty when a copy fails.
inline QString makeCommandLineLibrary(const QString &root)
{
    const QString plain = kvtest::dataPath(QStringLiteral("devicesupport/plain/library"));
    const QDir library(QDir(root).filePath(QStringLiteral("library")));
    const bool made = QDir().mkpath(library.filePath(QStringLiteral("personalities")))
        && QDir().mkpath(library.filePath(QStringLiteral("zuv")))
        && QFile::copy(plain + QStringLiteral("/devicesupport.xml"),
                       library.filePath(QStringLiteral("devicesupport.xml")))
        && QFile::copy(plain + QStringLiteral("/version.xml"),
                       library.filePath(QStringLiteral("version.xml")))
        && QFile::copy(plain + QStringLiteral("/personalities/version.xml"),
                       library.filePath(QStringLiteral("personalities/version.xml")))
        && QFile::copy(plain + QStringLiteral("/zuv/version.xml"),
                       library.filePath(QStringLiteral("zuv/version.xml")))
        && kvtest::copyDirectory(kvtest::dataPath(QStringLiteral("design_manager/BI/templates")),
                                 library.filePath(QStringLiteral("personalities/bi")))
        && kvtest::copyDirectory(kvtest::dataPath(QStringLiteral("chip_builder/devices")),
                                 library.filePath(QStringLiteral("zuv/devices")));
    return made ? library.filePath(QStringLiteral("devicesupport.xml")) : QString();
}

// A design-file manager over the SDK library (found as the SDK, wherever the
// chain of a flow looked), or, given a library override, the real manager
// of a command line that names that library.
class WindowTestManager : public KvDesignFileManager
{
public:
    WindowTestManager(const QString &sdkRoot, const QString &libraryOverride,
                      KvDesignFileUserPrompts *prompts)
        : KvDesignFileManager(libraryOverride, sdkRoot + QStringLiteral("/tools"), std::nullopt,
                              prompts, new QUndoStack),
          m_sdkRoot(sdkRoot), m_overridden(!libraryOverride.isEmpty())
    { }

protected:
    KvResultOrError<std::unique_ptr<IKvBackendServer>>
    createBackendAdapter(const devicedb::KvDeviceSupportLibraryFinderChainBase &chain,
                         const QString &toolsDirectory, bool noLockFile) override
    {
        if (m_overridden)
            return KvDesignFileManager::createBackendAdapter(chain, toolsDirectory, noLockFile);
        const devicedb::KvDeviceSupportLibraryOpenNewFinderChain sdk(m_sdkRoot, devicedb::SDK);
        return KvDesignFileManager::createBackendAdapter(sdk, toolsDirectory, noLockFile);
    }
    KvResultOrError<QString> toolsDirectory() override
    {
        return m_sdkRoot + QStringLiteral("/tools");
    }

private:
    QString m_sdkRoot;
    bool m_overridden;
};

// The window with its parts in reach; it records what reached its virtual
// slots. A derived window places the undo and redo actions: this one on the
// window itself (their shortcuts work), in no menu.
class TestWindow : public KvMainWindowWithDesignFileSupport
{
public:
    explicit TestWindow(KvDesignFileManager *manager) : KvMainWindowWithDesignFileSupport(manager)
    {
        addAction(undoAction);
        addAction(redoAction);
    }

    using KvMainWindowWithDesignFileSupport::changeLibraryAction;
    using KvMainWindowWithDesignFileSupport::closeAction;
    using KvMainWindowWithDesignFileSupport::loadFile;
    using KvMainWindowWithDesignFileSupport::newAction;
    using KvMainWindowWithDesignFileSupport::noticeDock;
    using KvMainWindowWithDesignFileSupport::noticeView;
    using KvMainWindowWithDesignFileSupport::openAction;
    using KvMainWindowWithDesignFileSupport::openContainingFolderAction;
    using KvMainWindowWithDesignFileSupport::recentFileActions;
    using KvMainWindowWithDesignFileSupport::recentFiles;
    using KvMainWindowWithDesignFileSupport::recentFileSeparator;
    using KvMainWindowWithDesignFileSupport::redoAction;
    using KvMainWindowWithDesignFileSupport::saveAction;
    using KvMainWindowWithDesignFileSupport::saveAsAction;
    using KvMainWindowWithDesignFileSupport::toolbar;
    using KvMainWindowWithDesignFileSupport::undoAction;

    int refreshes = 0;
    std::vector<KvNotice> lastNotices;
    bool lastModified = false;
    std::vector<KvNotice> gotos;

protected:
    void contentsModified(const std::vector<KvNotice> &notices, bool isModified) override
    {
        ++refreshes;
        lastNotices = notices;
        lastModified = isModified;
    }
    void gotoNotice(KvNotice notice) override { gotos.push_back(notice); }
};

// Entries of a menu or the menu bar: texts, "-" for a separator; hidden
// entries are left out unless asked for.
inline QStringList menuEntries(const QList<QAction *> &actions, bool withHidden = false)
{
    QStringList texts;
    for (const QAction *action : actions) {
        if (!withHidden && !action->isVisible())
            continue;
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

inline QAction *menuBarEntry(QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->menu() && action->text() == title)
            return action;
    }
    return nullptr;
}

inline QMenu *menuTitled(QMainWindow &window, const QString &title)
{
    QAction *entry = menuBarEntry(window, title);
    return entry ? entry->menu() : nullptr;
}

// The platform window's title, the "[*]" marker replaced as shown.
inline QString shownTitle(QWidget &window)
{
    return window.windowHandle() ? window.windowHandle()->title() : QString();
}

// SDK, designs and manager in one temporary directory; the window over them
// once made. The window goes before the manager.
class DesignWindowWorld
{
public:
    // With commandLineLibrary, the library is named as on the command line
    // (source kind 0); otherwise it is the SDK (3).
    explicit DesignWindowWorld(bool commandLineLibrary = false)
    {
        useTemporarySettings();
        env.unset("KV_SUPPORTED_KITS");
        startDir = QDir::currentPath();
        EXPECT_TRUE(dir.isValid());
        sdkRoot = dir.filePath(QStringLiteral("sdk"));
        EXPECT_TRUE(kvtest::makeModifierSdk(sdkRoot, QStringLiteral(KV_TEST_DATA_DIR)));
        prompts = new CursorNotingPrompts;
        const QString library = commandLineLibrary
            ? makeCommandLineLibrary(dir.filePath(QStringLiteral("override")))
            : QString();
        EXPECT_EQ(library.isEmpty(), !commandLineLibrary);
        manager = std::make_unique<WindowTestManager>(sdkRoot, library, prompts);
    }
    ~DesignWindowWorld()
    {
        window.reset();
        manager.reset();
        QDir::setCurrent(startDir);
    }

    // A copy of a fixture directory of tests/data under the temporary
    // directory; the path of the copy.
    QString copyData(const QString &dataDirectory, const QString &target)
    {
        const QString copy = dir.filePath(target);
        EXPECT_TRUE(kvtest::copyDirectory(kvtest::dataPath(dataDirectory), copy));
        return copy;
    }
    // The reserved design (the only notice is an occupied reserved block).
    QString reservedDesign(const QString &target = QStringLiteral("reserved"))
    {
        return QDir(copyData(QStringLiteral("design_window/reserved"), target))
            .filePath(QStringLiteral("reserved.orvo"));
    }
    // The device modifier's design (several personalities, no notice).
    QString modifierDesign(const QString &target)
    {
        const QString folder = dir.filePath(target);
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("design.orvo"));
        EXPECT_TRUE(
            QFile::copy(kvtest::dataPath(QStringLiteral("device_modifier/design.orvo")), path));
        EXPECT_TRUE(QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        return path;
    }

    TestWindow &makeWindow()
    {
        window = std::make_unique<TestWindow>(manager.get());
        return *window;
    }

    // Shows the window and waits until it is on screen and active, so that
    // its shortcuts take keys.
    void show()
    {
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A key with Ctrl on the window: the shortcut of a File command.
    void ctrlKey(Qt::Key key)
    {
        // The offscreen platform gives no window the focus back when a
        // popup menu closes; a user would have clicked the window.
        if (QApplication::activeWindow() != window.get()) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
        QTest::qWait(20);
    }

    // A menu entry chosen by clicking the menu bar, then the entry; the
    // answers to the windows the command opens are queued beforehand.
    void chooseFromMenu(const QString &menuTitle, const QString &entry)
    {
        QAction *title = menuBarEntry(*window, menuTitle);
        ASSERT_NE(title, nullptr) << menuTitle.toStdString();
        driver.chooseMenu(entry);
        QMenuBar *bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
        ASSERT_TRUE(QTest::qWaitFor([this]() { return driver.pending() == 0; }, 20000));
        QTest::qWait(20);
    }

    kvtest::ScopedEnvironment env;
    QTemporaryDir dir;
    QString sdkRoot;
    QString startDir;
    CursorNotingPrompts *prompts = nullptr; // owned by the manager
    std::unique_ptr<WindowTestManager> manager;
    std::unique_ptr<TestWindow> window;
    kvtest::KvUiDriver driver;
};

} // namespace kvdesignwindowtest
