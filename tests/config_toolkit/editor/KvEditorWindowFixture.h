#pragma once

// The fixture of the configuration-file window tests: a model, its manager,
// a temporary folder for files, and the window started over a command line.

#include "KvEditorTestWorld.h"

#include "common/KvTestUtil.h"

#include "config_toolkit/KvConfigFileManager.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kveditortest {

class KvEditorWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useTemporarySettings();
        m_startDir = QDir::currentPath();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        window.reset();
        QDir::setCurrent(m_startDir);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QString writeConfig(const QString &name, const QString &value)
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(kvtest::writeAll(file, configText(value)));
        return file;
    }

    TestWindow &makeWindow()
    {
        window = std::make_unique<TestWindow>(&model);
        window->setUp(&manager);
        window->insertRecentFileActions();
        return *window;
    }

    // Starts the window over the arguments (settings not read) and lets the
    // event loop handle its command line.
    void start(const QStringList &arguments)
    {
        commandLine = editorCommandLine(arguments, QDir(dir.path()));
        if (!window)
            makeWindow();
        window->startUp(qApp, commandLine.get(), true);
        ASSERT_TRUE(QTest::qWaitFor([this]() { return window->commandLineRuns == 1; }));
    }

    // Starts the window and runs the application's event loop until the
    // window asks it to exit; its exit code.
    int runUntilExit(const QStringList &arguments)
    {
        commandLine = editorCommandLine(arguments, QDir(dir.path()));
        if (!window)
            makeWindow();
        window->startUp(qApp, commandLine.get(), true);
        QObject guard;
        QTimer::singleShot(20000, &guard, []() { QCoreApplication::exit(99); });
        const int code = QCoreApplication::exec();
        qApp->setProperty("isClosing", QVariant());
        return code;
    }

    EditorTestModel model;
    EditorTestManager manager { &model };
    QTemporaryDir dir;
    std::unique_ptr<KvCommandLine> commandLine;
    std::unique_ptr<TestWindow> window;

private:
    QString m_startDir;
};

} // namespace kveditortest
