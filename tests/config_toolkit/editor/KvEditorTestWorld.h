#pragma once

// What the editor-window tests share: a small configuration model whose file
// holds one value (and whose notices a test sets), its file manager, a window
// that opens its protected parts to the tests, a command line, and settings
// kept in a temporary folder for the whole run.

#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/KvConfigurationBase.h"
#include "config_toolkit/KvLocation.h"
#include "config_toolkit/KvNotice.h"
#include "config_toolkit/editor/KvMainWindowExt.h"

#include "config_toolkit/KvTestFileManager.h"

#include "common/KvTestSettings.h"
#include "config_toolkit/fitter/fitlib/KvDebugCapture.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>
#include <memory>

namespace kveditortest {

using orvo::config_toolkit::KvCommandLine;
using orvo::config_toolkit::KvConfigurationBase;
using orvo::config_toolkit::KvError;
using orvo::config_toolkit::KvNotice;

// Settings of the whole run live in one temporary folder; the windows keep
// one settings object per process, so the folder is set before the first
// window asks for it. Organisation and display name are the test's own.
inline void useTemporarySettings()
{
    kvtest::useRunSettingsFolder();
    QCoreApplication::setOrganizationName(QStringLiteral("KvEditorTests"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kv Editor Test"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
}

// One value in its file; a test adds error notices at will.
class EditorTestModel : public KvConfigurationBase
{
public:
    EditorTestModel() : KvConfigurationBase(1, 0) { }

    void resetToDefaults() override { value = QStringLiteral("default"); }
    void notices(std::vector<KvNotice> &out) override
    {
        for (const QString &error : errors) {
            out.emplace_back(orvo::config_toolkit::errorNoticeType(),
                             std::make_shared<orvo::config_toolkit::KvApplicationLocation>(),
                             error);
        }
    }

    QString value = QStringLiteral("default");
    QStringList errors;
};

// The manager of the test tool: files "*.cfg", the generated pair
// "GeneratedSource/gen.h" and "gen.c", each a line naming the value.
class EditorTestManager : public KvTestFileManager
{
public:
    explicit EditorTestManager(EditorTestModel *model)
        : KvTestFileManager(model), m_model(model) { }

    void writeXml(QXmlStreamWriter &writer) override
    {
        writer.writeTextElement(QStringLiteral("Value"), m_model->value);
    }
    KvError readXml(QXmlStreamReader &reader, int, int) override
    {
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Value"))
                m_model->value = reader.readElementText();
            else
                reader.skipCurrentElement();
        }
        return KvError::success();
    }
    void generateTexts(QString &xml, QString *header, QString *source) override
    {
        xml = xmlText();
        if (header)
            *header = QStringLiteral("/* header %1 */").arg(m_model->value);
        if (source)
            *source = QStringLiteral("/* source %1 */").arg(m_model->value);
    }

private:
    EditorTestModel *m_model;
};

// The configuration file of the test tool holding the value, as the manager
// writes it (hand-built: declaration, comment, root, one element).
inline QByteArray configText(const QString &value)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<!--This file should not be modified.-->\n"
                          "<Configuration app=\"Tool\" major=\"1\" minor=\"0\">\n"
                          "    <Value>%1</Value>\n"
                          "</Configuration>\n")
        .arg(value)
        .toUtf8();
}

// The window with its protected parts in reach of the tests, and hooks that
// record what the start-up and the commands did.
class TestWindow : public orvo::config_toolkit::KvMainWindowExt
{
public:
    using KvMainWindowExt::KvMainWindowExt;

    using KvMainWindowExt::actionClose;
    using KvMainWindowExt::actionExport;
    using KvMainWindowExt::actionImport;
    using KvMainWindowExt::actionNew;
    using KvMainWindowExt::actionNoticeList;
    using KvMainWindowExt::actionOpen;
    using KvMainWindowExt::actionResetView;
    using KvMainWindowExt::actionSave;
    using KvMainWindowExt::actionSaveAs;
    using KvMainWindowExt::actionShowAppParam;
    using KvMainWindowExt::actionToolbar;
    using KvMainWindowExt::addRecentFile;
    using KvMainWindowExt::defaultState;
    using KvMainWindowExt::dragEnterEvent;
    using KvMainWindowExt::dragMoveEvent;
    using KvMainWindowExt::dropEvent;
    using KvMainWindowExt::insertRecentFileActions;
    using KvMainWindowExt::lastFileName;
    using KvMainWindowExt::noticeView;
    using KvMainWindowExt::recentFileActions;
    using KvMainWindowExt::recentFiles;
    using KvMainWindowExt::recentFileSeparator;
    using KvMainWindowExt::toolBar;

    // When set, the executions answer these instead of doing their work.
    std::function<KvError()> execution;
    QStringList executed;

    KvError doNew() override
    {
        return run(QStringLiteral("new"), [this]() { return KvMainWindowExt::doNew(); });
    }
    KvError doOpen() override
    {
        return run(QStringLiteral("open"), [this]() { return KvMainWindowExt::doOpen(); });
    }
    KvError doClose() override
    {
        return run(QStringLiteral("close"), [this]() { return KvMainWindowExt::doClose(); });
    }
    KvError doImport() override
    {
        return run(QStringLiteral("import"), [this]() { return KvMainWindowExt::doImport(); });
    }
    KvError doSave() override
    {
        return run(QStringLiteral("save"), [this]() { return KvMainWindowExt::doSave(); });
    }
    KvError doSaveAs() override
    {
        return run(QStringLiteral("saveAs"), [this]() { return KvMainWindowExt::doSaveAs(); });
    }
    KvError doExport() override
    {
        return run(QStringLiteral("export"), [this]() { return KvMainWindowExt::doExport(); });
    }

    bool preventSaving = false;
    bool errorsPreventSaving() override { return preventSaving; }

    int commandLineRuns = 0;
    void processCommandLine(KvCommandLine *commandLine) override
    {
        KvMainWindowExt::processCommandLine(commandLine);
        ++commandLineRuns;
    }

private:
    KvError run(const QString &name, const std::function<KvError()> &own)
    {
        executed << name;
        return execution ? execution() : own();
    }
};

// A command line of the editor over the arguments (the program name first
// is added).
inline std::unique_ptr<KvCommandLine> editorCommandLine(const QStringList &arguments,
                                                        const QDir &baseDir = QDir::current())
{
    auto commandLine = std::make_unique<KvCommandLine>(QStringLiteral("test"), false, baseDir);
    commandLine->addConfigOption();
    commandLine->addOutputDirOption();
    commandLine->addGenerateOption();
    commandLine->addPositionalArgument(QStringLiteral("file"), QStringLiteral("file"));
    commandLine->processArguments(QStringList { QStringLiteral("editor") } + arguments, false);
    return commandLine;
}

} // namespace kveditortest
