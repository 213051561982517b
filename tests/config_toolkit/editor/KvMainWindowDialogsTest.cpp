/*
 * Tests the editor main window's dialogs and messages: the About and help entries, the failure box
 * of each file command, the file dialogs, the unsaved-change and error confirmations, open
 * requests from the application, and the notice list. Each test queues answers on a
 * kvtest::KvUiDriver before triggering an action. The driver answers the boxes and file dialogs
 * that follow and records what each one showed, so the checks read driver.seen() in order. The
 * fixture subclass starts the window over a file written into the temporary folder. Parameterized
 * suites run one body per command, dialog or close answer.
 */
#include "KvEditorWindowFixture.h"

#include "common/KvTestArtifacts.h"
#include "common/KvUiDriver.h"

#include "config_toolkit/ui/KvApplication.h"
#include "config_toolkit/ui/KvNoticeSetView.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTreeWidget>

namespace kvdialogstest {

using namespace kveditortest;
using orvo::config_toolkit::KvLocation;
using orvo::config_toolkit::KvMainWindow;

// Title carried by every box that comes from a window command; the About box has its own title.
const QString boxTitle = QStringLiteral("Kv Editor Test");

// A box's buttons, in no particular order (the platform orders them).
QStringList buttons(const kvtest::KvUiSeen &box)
{
    // Sorting makes the comparison independent of the order the platform gives the buttons, so
    // expected lists are written alphabetically, e.g. {"Cancel", "No", "Yes"}.
    QStringList sorted = box.entries;
    sorted.sort();
    return sorted;
}

// --- Frame: About and help -----------------------------------------------------

class AboutWindow : public KvMainWindow
{
public:
    using KvMainWindow::logPath;
};

// Returns the last entry (About) or the first entry (help) of the last menu in the menu bar, which
// these tests treat as the Help menu.
QAction *helpEntry(QMainWindow &window, bool about)
{
    QMenu *help = window.menuBar()->actions().last()->menu();
    return about ? help->actions().last() : help->actions().first();
}

// The About box is shown twice, first with no log path and then with one set through the exposed
// logPath(); the second text must be the first plus exactly one log paragraph.
TEST(KvMainWindowAboutTest, AboutShowsNameVersionAndTheLogLinkWhenThereIsOne)
{
    useTemporarySettings();
    AboutWindow window;
    EXPECT_EQ(helpEntry(window, true)->text(), QStringLiteral("&About Kv Editor Test"));
    kvtest::KvUiDriver driver;
    driver.answerBox(QMessageBox::Ok);
    helpEntry(window, true)->trigger();
    // This assignment through logPath() is expected to reach the next About box, as the second
    // record shows.
    window.logPath() = QStringLiteral("/var/log/kv editor");
    driver.answerBox(QMessageBox::Ok);
    helpEntry(window, true)->trigger();

    // Two triggers, each answered with Ok, so exactly two boxes are recorded.
    ASSERT_EQ(driver.seen().size(), 2);
    const kvtest::KvUiSeen &plain = driver.seen().at(0);
    EXPECT_EQ(plain.kind, QStringLiteral("box"));
    EXPECT_EQ(plain.title, QStringLiteral("About Kv Editor Test"));
    EXPECT_TRUE(plain.text.startsWith(QStringLiteral("<h2>Kv Editor Test 1.2.3</h2>")))
        << plain.text.toStdString();
    EXPECT_FALSE(plain.text.contains(QStringLiteral("Log(s)")));

    const kvtest::KvUiSeen &withLog = driver.seen().at(1);
    EXPECT_EQ(withLog.text,
              plain.text
                  + QStringLiteral("<p>Log(s): <a href=\"file:////var/log/kv editor\">"
                                   "/var/log/kv editor</a>"));
}

// The help file is looked up beside the test program: "docs/<application
// name>.pdf".
class KvMainWindowHelpTest : public ::testing::Test
{
protected:
    // SetUp refuses to run if a docs folder already exists beside the test program, because
    // TearDown removes that folder recursively; it also switches the application name so the
    // looked-up file name is known.
    void SetUp() override
    {
        useTemporarySettings();
        m_docs = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("docs"));
        ASSERT_FALSE(QFileInfo::exists(m_docs)) << "left over: " << m_docs.toStdString();
        m_name = QCoreApplication::applicationName();
        // The help file name is built from this name, so the PDF expected below is
        // "kv-help-name.pdf", while the error boxes still carry the display title boxTitle.
        QCoreApplication::setApplicationName(QStringLiteral("kv-help-name"));
    }
    void TearDown() override
    {
        // Restores both, so later tests see neither the folder nor the changed name.
        QDir(m_docs).removeRecursively();
        QCoreApplication::setApplicationName(m_name);
    }

    QString m_docs;
    QString m_name;
};

// Three lookups in order: no folder, a folder without the right file, and the file present; only
// the first two raise a box, so two Ok answers are queued and the third trigger must hand the file
// to the URL catcher.
TEST_F(KvMainWindowHelpTest, EachOutcomeOfTheLookup)
{
    AboutWindow window;
    kvtest::KvUiDriver driver;
    kvtest::KvUrlCatcher urls;
    // Kept in absolute form because the first error text names the searched folder in that form.
    const QString appDir = QDir(QCoreApplication::applicationDirPath()).absolutePath();

    // No docs folder.
    driver.answerBox(QMessageBox::Ok);
    helpEntry(window, false)->trigger();
    // A docs folder without the file; one named after the display name does
    // not count.
    ASSERT_TRUE(QDir().mkpath(m_docs));
    // A PDF named after the display name, which the lookup must not pick up.
    ASSERT_TRUE(kvtest::writeAll(m_docs + QStringLiteral("/Kv Editor Test.pdf"), "%PDF-1.4\n"));
    driver.answerBox(QMessageBox::Ok);
    helpEntry(window, false)->trigger();
    // The file: handed to the desktop, no box.
    const QString pdf = m_docs + QStringLiteral("/kv-help-name.pdf");
    ASSERT_TRUE(kvtest::writeAll(pdf, "%PDF-1.4\n"));
    // No answer is queued for this trigger; a box here would make the record three long and fail
    // the size check.
    helpEntry(window, false)->trigger();

    ASSERT_EQ(driver.seen().size(), 2);
    EXPECT_EQ(driver.seen().at(0).title, boxTitle);
    EXPECT_EQ(driver.seen().at(0).icon, int(QMessageBox::Critical));
    EXPECT_EQ(driver.seen().at(0).text,
              QStringLiteral("Cannot find 'docs' folder in: %1").arg(appDir));
    EXPECT_EQ(driver.seen().at(0).entries, QStringList { "OK" });
    EXPECT_EQ(driver.seen().at(1).icon, int(QMessageBox::Critical));
    EXPECT_EQ(driver.seen().at(1).text, QStringLiteral("Cannot find help file: %1").arg(pdf));
    // The catcher holds only this one URL, so the two failed lookups opened nothing.
    EXPECT_EQ(urls.urls(), QList<QUrl> { QUrl::fromLocalFile(pdf) });
}

// --- Commands --------------------------------------------------------------------

class KvMainWindowDialogsTest : public KvEditorWindowFixture
{
protected:
    // A window over an open file, shown.
    QString startWithFile(const QString &value = QStringLiteral("opened"))
    {
        // The file sits at the top of the test folder; start waits until the command line has been
        // handled once, and the manager must then name this file.
        const QString file = writeConfig(QStringLiteral("opened.cfg"), value);
        start({ file });
        EXPECT_EQ(manager.configFilePath(), file);
        return file;
    }
    // Changes the model's value and marks it modified, the state that makes the window ask before
    // losing changes and that a later save writes into the file.
    void modify(const QString &value)
    {
        model.value = value;
        model.setModified(true);
    }

    // Fixture member, so each test starts with an empty answer queue and an empty record.
    kvtest::KvUiDriver driver;
};

// One command whose failure is checked: the action to trigger as a pointer to a TestWindow member,
// the expected start of the box text, and the name the test window records when the command runs.
struct PrefixCase
{
    const char *name;
    // Dereferenced as window.get()->*action to reach the action of the running window.
    QAction *TestWindow::*action;
    const char *prefix;
    const char *execution;
};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const PrefixCase &c, std::ostream *os) { *os << c.name; }

class KvMainWindowPrefixTest : public KvMainWindowDialogsTest,
                               public ::testing::WithParamInterface<PrefixCase>
{
};

// The execution hook is made to fail with a message; the window must run the command exactly once
// and show one warning box whose text is the command's prefix followed by that message.
TEST_P(KvMainWindowPrefixTest, FailureIsShownOnceWithTheCommandsPrefix)
{
    const PrefixCase &c = GetParam();
    startWithFile();
    // Replaces what the command does, so the failure comes from here and not from the file system.
    window->execution = []() { return KvError(QStringLiteral("the disk is full")); };
    driver.answerBox(QMessageBox::Ok);
    (window.get()->*c.action)->trigger();

    // Exactly one entry, so the failure neither retries nor runs another command.
    EXPECT_EQ(window->executed, QStringList { QString::fromUtf8(c.execution) });
    ASSERT_EQ(driver.seen().size(), 1);
    const kvtest::KvUiSeen &box = driver.seen().first();
    EXPECT_EQ(box.kind, QStringLiteral("box"));
    EXPECT_EQ(box.title, boxTitle);
    EXPECT_EQ(box.icon, int(QMessageBox::Warning));
    EXPECT_EQ(box.text, QString::fromUtf8(c.prefix) + QStringLiteral("the disk is full"));
    EXPECT_EQ(box.entries, QStringList { "OK" });
}

// The prefixes are compared exactly as written here, and Save and Save As share one; the last
// lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Commands, KvMainWindowPrefixTest,
    ::testing::Values(PrefixCase { "New", &TestWindow::actionNew,
                                   "Failed to create new configuration.\n.", "new" },
                      PrefixCase { "Open", &TestWindow::actionOpen,
                                   "Failed to open the configuration.\n.", "open" },
                      PrefixCase { "Close", &TestWindow::actionClose,
                                   "Failed to close the configuration.\n.", "close" },
                      PrefixCase { "Import", &TestWindow::actionImport,
                                   "Failed to import the configuration.\n", "import" },
                      PrefixCase { "SaveAs", &TestWindow::actionSaveAs,
                                   "Failed to save the configuration.\n", "saveAs" },
                      PrefixCase { "Export", &TestWindow::actionExport,
                                   "Failed to export the configuration.\n", "export" },
                      PrefixCase { "Save", &TestWindow::actionSave,
                                   "Failed to save the configuration.\n", "save" }),
    [](const ::testing::TestParamInfo<PrefixCase> &info) { return info.param.name; });

// Two outcomes that must raise no box: a silent failure, as from a cancelled dialog, and a KvError
// built with code 0 and a message, which counts as success.
TEST_F(KvMainWindowDialogsTest, SilentOutcomesShowNothing)
{
    startWithFile();
    // A cancelled dialog, and a success that carries a message.
    window->execution = []() { return KvError::silentFailure(); };
    window->actionExport->trigger();
    window->execution = []() { return KvError(0, QStringLiteral("Loaded with remarks")); };
    window->actionImport->trigger();
    // Both commands still ran; only their outcomes stayed silent.
    EXPECT_EQ(window->executed, (QStringList { "export", "import" }));
    EXPECT_TRUE(driver.seen().isEmpty());
}

// With no file path the Save action runs the Save As command; the silent failure keeps it from
// opening any box.
TEST_F(KvMainWindowDialogsTest, SaveWithoutAPathIsSaveAs)
{
    start({});
    ASSERT_FALSE(manager.hasConfigFile());
    window->execution = []() { return KvError::silentFailure(); };
    window->actionSave->trigger();
    EXPECT_EQ(window->executed, QStringList { "saveAs" });
}

// One file dialog: the action that opens it, the dialog's expected title and its filter list.
struct CancelCase
{
    const char *name;
    QAction *TestWindow::*action;
    const char *title;
    QStringList filters;
};

void PrintTo(const CancelCase &c, std::ostream *os) { *os << c.name; }

class KvMainWindowCancelTest : public KvMainWindowDialogsTest,
                               public ::testing::WithParamInterface<CancelCase>
{
};

// Cancelling the file dialog with an empty path must leave the model value, the current file, the
// modified marker, the folder's entries and the file's contents as they were.
TEST_P(KvMainWindowCancelTest, CancelledFileDialogChangesNothingAndSaysNothing)
{
    const CancelCase &c = GetParam();
    const QString file = startWithFile();
    modify(QStringLiteral("edited"));
    // Folder listing taken before the action and compared after it, which shows that no file was
    // created.
    const QStringList files = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Open and Import first ask about the unsaved change, so a question box is recorded before the
    // dialog; Save As and Export go straight to the dialog.
    const bool opens = c.action == &TestWindow::actionOpen || c.action == &TestWindow::actionImport;
    // Opening asks about the unsaved change first; going on keeps it.
    if (opens)
        driver.answerBox(QMessageBox::No);
    // An empty path stands for the user cancelling the dialog.
    driver.answerFile(QString());
    (window.get()->*c.action)->trigger();
    // Position of the file dialog in the record: 1 after the question box, 0 otherwise.
    const int index = opens ? 1 : 0;
    ASSERT_EQ(driver.seen().size(), index + 1);
    if (opens) {
        EXPECT_EQ(driver.seen().first().kind, QStringLiteral("box"));
    }
    const kvtest::KvUiSeen &dialog = driver.seen().at(index);
    EXPECT_EQ(dialog.kind, QStringLiteral("file"));
    EXPECT_EQ(dialog.title, QString::fromUtf8(c.title));
    // The dialog's entries are its filters, in the order listed below.
    EXPECT_EQ(dialog.entries, c.filters);
    EXPECT_EQ(model.value, QStringLiteral("edited"));
    EXPECT_EQ(manager.configFilePath(), file);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
    // The file still holds the value it was written with, so nothing was saved.
    EXPECT_EQ(kvtest::readAll(file), configText(QStringLiteral("opened")));
}

// Open and Import also offer the obsolete header type; the save dialogs do not.
const QStringList openFilters { "Configurator files (*.cfg)", "Obsolete configurator files (*.h)",
                                "All files (*.*)" };
const QStringList saveFilters { "Configurator files (*.cfg)", "All files (*.*)" };

INSTANTIATE_TEST_SUITE_P(Dialogs, KvMainWindowCancelTest,
                         ::testing::Values(CancelCase { "Open", &TestWindow::actionOpen,
                                                        "Open Configuration File", openFilters },
                                           CancelCase { "Import", &TestWindow::actionImport,
                                                        "Import Configuration File", openFilters },
                                           CancelCase { "SaveAs", &TestWindow::actionSaveAs,
                                                        "Save Configuration File", saveFilters },
                                           CancelCase { "Export", &TestWindow::actionExport,
                                                        "Export Configuration File", saveFilters }),
                         [](const ::testing::TestParamInfo<CancelCase> &info) {
                             return info.param.name;
                         });

// One window runs Import, Export, Save As and Open in turn, each answered with a path, and every
// recorded dialog must be a file dialog; each step starts from the state the previous one left.
TEST_F(KvMainWindowDialogsTest, OpenImportExportAndSaveAsThroughTheirDialogs)
{
    const QString first = startWithFile(QStringLiteral("first"));
    const QString other = writeConfig(QStringLiteral("other.cfg"), QStringLiteral("other"));

    // Import reads the file into the open configuration, which shows as
    // changed.
    driver.answerFile(other);
    // Import loads other.cfg into the open configuration but keeps the first file as the current
    // path.
    window->actionImport->trigger();
    EXPECT_EQ(model.value, QStringLiteral("other"));
    EXPECT_EQ(manager.configFilePath(), first);
    EXPECT_TRUE(window->isWindowModified());

    // Export writes a copy and keeps the current file and its changed state.
    const QString copy = path(QStringLiteral("copies/copy.cfg"));
    // The target lies in a subfolder that does not exist yet, so the export has to create it for
    // the read below to find the value.
    driver.answerFile(copy);
    window->actionExport->trigger();
    EXPECT_EQ(manager.configFilePath(), first);
    EXPECT_TRUE(kvtest::readAll(copy).contains("<Value>other</Value>"));
    EXPECT_TRUE(window->isWindowModified());

    // Save As makes the new file current and writes the generated pair.
    const QString renamed = path(QStringLiteral("renamed.cfg"));
    driver.answerFile(renamed);
    // Save As writes the configuration, clears the modified state, and also writes generated
    // output under GeneratedSource, whose header holds the saved value.
    window->actionSaveAs->trigger();
    EXPECT_EQ(manager.configFilePath(), renamed);
    EXPECT_FALSE(window->isWindowModified());
    // The title is the path followed by the "[*]" placeholder, which Qt replaces with the modified
    // marker.
    EXPECT_EQ(window->windowTitle(), renamed + QStringLiteral("[*]"));
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("GeneratedSource/gen.h"))),
              QByteArray("/* header other */\n"));
    EXPECT_EQ(window->recentFiles.first(), renamed);
    // The former file keeps its original contents, so Save As did not write to it.
    EXPECT_EQ(kvtest::readAll(first), configText(QStringLiteral("first")));

    // Open makes another file current.
    driver.answerFile(first);
    // No question box is expected here because Save As left nothing unsaved.
    window->actionOpen->trigger();
    EXPECT_EQ(model.value, QStringLiteral("first"));
    EXPECT_EQ(manager.configFilePath(), first);
    // Every queued answer was used, so no expected dialog was skipped.
    EXPECT_EQ(driver.pending(), 0);
    for (const kvtest::KvUiSeen &seen : driver.seen())
        EXPECT_EQ(seen.kind, QStringLiteral("file"));
}

// An empty file fails to open; the failure appears as one box, recorded second after the file
// dialog, with the open prefix followed by a reason naming the file.
TEST_F(KvMainWindowDialogsTest, FailedOpenIsShownOnce)
{
    start({});
    const QString empty = path(QStringLiteral("empty.cfg"));
    // A zero-byte file, the case that makes loading fail.
    ASSERT_TRUE(kvtest::writeAll(empty, QByteArray()));
    driver.answerFile(empty);
    driver.answerBox(QMessageBox::Ok);
    window->actionOpen->trigger();
    ASSERT_EQ(driver.seen().size(), 2);
    EXPECT_EQ(
        driver.seen().at(1).text,
        QStringLiteral("Failed to open the configuration.\nThe file '%1' is empty.").arg(empty));
}

// Called before start, openRequestedFile returns true and the window keeps that file for its
// start-up instead of a new configuration; a later request for a missing file returns false and
// shows the open failure once.
TEST_F(KvMainWindowDialogsTest, FileRequestedByTheApplicationIsOpened)
{
    const QString file = writeConfig(QStringLiteral("requested.cfg"), QStringLiteral("asked"));
    makeWindow();
    // Before the start-up work: it keeps the file instead of a new one.
    EXPECT_TRUE(window->openRequestedFile(file));
    start({});
    EXPECT_EQ(model.value, QStringLiteral("asked"));
    EXPECT_EQ(manager.configFilePath(), file);

    driver.answerBox(QMessageBox::Ok);
    // gone.cfg was never written, so opening it fails.
    EXPECT_FALSE(window->openRequestedFile(path(QStringLiteral("gone.cfg"))));
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_TRUE(driver.seen().first().text.startsWith(
        QStringLiteral("Failed to open the configuration.\nThe file '")));
}

// Runs only when qApp is the editor's application class; the checks follow the emit directly, so
// the file must already be open when the signal returns.
TEST_F(KvMainWindowDialogsTest, ApplicationsOpenRequestReachesTheWindow)
{
    auto *application = qobject_cast<orvo::config_toolkit::KvApplication *>(qApp);
    if (!application)
        GTEST_SKIP() << "the test program's application object is not the editor's";
    const QString file = writeConfig(QStringLiteral("platform.cfg"), QStringLiteral("platform"));
    start({});
    emit application->openFile(file);
    EXPECT_EQ(model.value, QStringLiteral("platform"));
    EXPECT_EQ(manager.configFilePath(), file);
}

// One answer to the unsaved-changes question and its expected effects: whether the window closes
// and whether the file and the generated output are written.
struct CloseCase
{
    const char *name;
    QMessageBox::StandardButton answer;
    bool closes;
    bool saves;
};

void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class KvMainWindowCloseTest : public KvMainWindowDialogsTest,
                              public ::testing::WithParamInterface<CloseCase>
{
};

// Waiting for exposure makes the later visibility check meaningful, because a window never shown
// would be invisible whatever the answer.
TEST_P(KvMainWindowCloseTest, UnsavedChangesAskBeforeTheWindowCloses)
{
    const CloseCase &c = GetParam();
    const QString file = startWithFile();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    modify(QStringLiteral("unsaved"));
    driver.answerBox(c.answer);
    window->close();

    ASSERT_EQ(driver.seen().size(), 1);
    const kvtest::KvUiSeen &box = driver.seen().first();
    EXPECT_EQ(box.title, boxTitle);
    EXPECT_EQ(box.icon, int(QMessageBox::Question));
    EXPECT_EQ(box.text,
              QStringLiteral("The configuration has been modified.\nDo you want to save your "
                             "changes?"));
    EXPECT_EQ(buttons(box), (QStringList { "Cancel", "No", "Yes" }));
    // Yes and No close the window; Cancel keeps it open.
    EXPECT_EQ(window->isVisible(), !c.closes);
    EXPECT_EQ(kvtest::readAll(file).contains("<Value>unsaved</Value>"), c.saves);
    // The generated C file appears only when the answer saves.
    EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("GeneratedSource/gen.c"))), c.saves);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, KvMainWindowCloseTest,
    ::testing::Values(CloseCase { "Yes", QMessageBox::Yes, true, true },
                      CloseCase { "No", QMessageBox::No, true, false },
                      CloseCase { "Cancel", QMessageBox::Cancel, false, false }),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return info.param.name; });

// With no modification, close() hides the window without any box.
TEST_F(KvMainWindowDialogsTest, ClosingAnUnchangedWindowAsksNothing)
{
    startWithFile();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(driver.seen().isEmpty());
}

// Three commands against a model that reports two errors: Save answered No writes nothing, Save
// answered Yes writes the broken value, and Export with preventSaving set shows only an error box.
TEST_F(KvMainWindowDialogsTest, ErrorsAreConfirmedBeforeSavingOrExporting)
{
    const QString file = startWithFile();
    modify(QStringLiteral("broken"));
    // The errors are listed with numbers and a full stop added where one is missing: "Pin 3 is
    // used twice" becomes "1. Pin 3 is used twice.", while "No widget." keeps its single stop.
    model.errors =
        QStringList { QStringLiteral("Pin 3 is used twice"), QStringLiteral("No widget.") };
    const QString list = QStringLiteral("The configuration contains errors:\n"
                                        "1. Pin 3 is used twice.\n2. No widget.");

    driver.answerBox(QMessageBox::No);
    window->actionSave->trigger();
    EXPECT_EQ(kvtest::readAll(file), configText(QStringLiteral("opened")));

    driver.answerBox(QMessageBox::Yes);
    window->actionSave->trigger();
    EXPECT_TRUE(kvtest::readAll(file).contains("<Value>broken</Value>"));

    // With preventSaving set, the box offers only OK and the command does not run, so executed
    // below holds only the Save that was confirmed.
    window->preventSaving = true;
    driver.answerBox(QMessageBox::Ok);
    window->actionExport->trigger();

    ASSERT_EQ(driver.seen().size(), 3);
    EXPECT_EQ(driver.seen().at(0).text,
              list + QStringLiteral("\nDo you want to save configuration?"));
    EXPECT_EQ(driver.seen().at(0).icon, int(QMessageBox::Warning));
    EXPECT_EQ(buttons(driver.seen().at(0)), (QStringList { "No", "Yes" }));
    EXPECT_EQ(driver.seen().at(2).text,
              list + QStringLiteral("\nPlease fix them in order to save the configuration."));
    EXPECT_EQ(driver.seen().at(2).icon, int(QMessageBox::Critical));
    EXPECT_EQ(window->executed, QStringList { "save" });
}

// A file whose modification time no longer matches makes Save ask first; Cancel leaves the file
// alone and OK overwrites it.
TEST_F(KvMainWindowDialogsTest, FileChangedOnDiskIsConfirmedBeforeSaving)
{
    const QString file = startWithFile();
    modify(QStringLiteral("mine"));
    {
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        // Moves the time an hour back so it differs from the time seen at load; the block closes
        // the file before the save.
        ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                        QFileDevice::FileModificationTime));
    }
    driver.answerBox(QMessageBox::Cancel);
    window->actionSave->trigger();
    EXPECT_EQ(kvtest::readAll(file), configText(QStringLiteral("opened")));
    driver.answerBox(QMessageBox::Ok);
    window->actionSave->trigger();
    EXPECT_TRUE(kvtest::readAll(file).contains("<Value>mine</Value>"));

    ASSERT_EQ(driver.seen().size(), 2);
    EXPECT_EQ(driver.seen().at(0).text,
              QStringLiteral("Date/time of file '%1' changed. Rewrite anyway?").arg(file));
    EXPECT_EQ(buttons(driver.seen().at(0)), (QStringList { "Cancel", "OK" }));
    // Only the confirmed save counts as executed.
    EXPECT_EQ(window->executed, QStringList { "save" });
}

// The information box lists the program's arguments one per line, after a heading line.
TEST_F(KvMainWindowDialogsTest, ShowParametersListsTheProgramsArguments)
{
    start({});
    driver.answerBox(QMessageBox::Ok);
    window->actionShowAppParam->trigger();
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().first().icon, int(QMessageBox::Information));
    EXPECT_EQ(driver.seen().first().text,
              QStringLiteral("Program starts with command line:\n")
                  + QCoreApplication::arguments().join(QLatin1Char('\n')));
}

// A C header passed with --config gives one critical box, makes the window ask the application to
// exit with code 1, and leaves no file open and New disabled.
TEST_F(KvMainWindowDialogsTest, ConfigOptionNamingACHeaderAsksTheApplicationToExitWithOne)
{
    const QString header = path(QStringLiteral("kvcfg.h"));
    ASSERT_TRUE(kvtest::writeAll(header, "/* START */\n"));
    driver.answerBox(QMessageBox::Ok);
    // runUntilExit returns 99 if no exit is asked for within 20 seconds, so expecting 1 also
    // catches a hang.
    EXPECT_EQ(runUntilExit({ QStringLiteral("--config"), header }), 1);
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().first().icon, int(QMessageBox::Critical));
    EXPECT_EQ(driver.seen().first().text,
              QStringLiteral("Failed to load the configuration. Update the OrvoSuite to the latest "
                             "version or check the --config parameter. The expected file "
                             "extension is .cfg, but C header file is passed."));
    EXPECT_FALSE(manager.hasConfigFile());
    EXPECT_FALSE(window->actionNew->isEnabled());
}

// --- Notices -------------------------------------------------------------------

class RecordingLocation : public KvLocation
{
public:
    // A fixed name and a one-element path; clone returns a fresh instance because there is no
    // state to copy.
    QString displayName() const override { return QStringLiteral("Button0"); }
    QStringList path() const override { return { QStringLiteral("Button0") }; }
    std::unique_ptr<KvLocation> clone() const override
    {
        return std::make_unique<RecordingLocation>();
    }
};

// Records each location passed to gotoLocation instead of moving the view, and adds one error
// notice at extraLocation whenever the window asks for extra notices.
class GotoWindow : public TestWindow
{
public:
    using TestWindow::TestWindow;
    void gotoLocation(KvLocation *location) override { reached << location; }
    void addExtraNotices(std::vector<KvNotice> &notices) override
    {
        notices.emplace_back(orvo::config_toolkit::errorNoticeType(), extraLocation,
                             QStringLiteral("Extra notice"));
    }
    QList<KvLocation *> reached;
    // Shared, so the notice and the test hold the same location object; the test compares its raw
    // pointer with what gotoLocation received.
    std::shared_ptr<KvLocation> extraLocation = std::make_shared<RecordingLocation>();
};

// The window is built by hand instead of through makeWindow so that it is a GotoWindow; w keeps a
// typed pointer after ownership moves to the fixture.
TEST_F(KvMainWindowDialogsTest, NoticesReachTheListAndLeadToTheirPlace)
{
    model.errors = QStringList { QStringLiteral("From the model") };
    auto owned = std::make_unique<GotoWindow>(&model);
    GotoWindow *w = owned.get();
    window = std::move(owned);
    window->setUp(&manager);
    int updates = 0;
    // Counts onNoticesUpdated during start-up; each update must carry exactly one notice, while
    // the tree checked below has two rows.
    const QMetaObject::Connection counting =
        QObject::connect(window.get(), &orvo::config_toolkit::KvMainWindowExt::onNoticesUpdated,
                         [&updates](std::vector<KvNotice> &notices) {
                             ++updates;
                             EXPECT_EQ(notices.size(), 1u);
                         });
    start({});
    // Disconnected here so that later updates are neither counted nor checked against the
    // single-notice rule.
    QObject::disconnect(counting);
    EXPECT_GE(updates, 1);
    ASSERT_NE(window->noticeView, nullptr);
    auto *tree = window->noticeView->findChild<QTreeWidget *>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 2);

    // A new notice built with the same location object, so gotoLocation must receive that exact
    // pointer.
    emit window->noticeView->gotoNotice(KvNotice(orvo::config_toolkit::errorNoticeType(),
                                                 w->extraLocation, QStringLiteral("Extra")));
    EXPECT_EQ(w->reached, QList<KvLocation *> { w->extraLocation.get() });

    window->resize(640, 420);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Saves a picture of the window and its notice list as an artifact; nothing is compared.
    kvtest::saveArtifactImage(window->grab().toImage(),
                              QStringLiteral("kv_editor/notice_list.png"));
}

} // namespace kvdialogstest
