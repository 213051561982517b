// The interactive prompts, on the offscreen platform: each dialog is driven
// by real clicks and keys from inside its modal loop, and a screenshot of
// each checked state is kept as a test artefact.
#include "KvModalDriver.h"

#include "common/KvTestArtifacts.h"

#include "config_toolkit/filemanager/KvDesignFileUserPrompts.h"
#include "config_toolkit/filemanager/KvNewDesignData.h"
#include "config_toolkit/ui/KvNewDesignDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using kvtest::whenModal;

namespace {

// SetUp makes this the application display name, so it is both the title expected on every message
// box and the application part of the QSettings store read by setting().
const QString promptsDisplayName = QStringLiteral("Prompt Test");

void keepScreenshot(QWidget *widget, const QString &name)
{
    // Saves the widget as rendered offscreen under the filemanager folder of the test artefacts,
    // named after the checked state.
    kvtest::saveArtifactImage(widget->grab().toImage(),
                              QStringLiteral("filemanager/%1.png").arg(name));
}

QLineEdit *fileDialogNameEdit(QFileDialog *dialog)
{
    // The name field is looked up by the object name Qt's own widget-based file dialog uses; if
    // the dialog is built differently the lookup gives nullptr, which typeAndAccept asserts
    // against.
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Types the name into the file dialog's name field and clicks its accept
// button.
void typeAndAccept(QFileDialog *dialog, const QString &name)
{
    // ASSERT_ in this void helper only returns from the helper; the dialog would then stay open
    // until its test fails.
    QLineEdit *edit = fileDialogNameEdit(dialog);
    ASSERT_NE(edit, nullptr);
    // Clearing first keeps any preset name from being prefixed to the typed one.
    edit->clear();
    QTest::keyClicks(edit, name);
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    // The loop keeps the last button with the accept role; the first button is used only if none
    // has that role.
    QAbstractButton *accept = buttons->buttons().front();
    for (QAbstractButton *button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            accept = button;
    }
    QTest::mouseClick(accept, Qt::LeftButton);
}

// A private settings store and a working folder per test: nothing of the
// real user's settings is read or written.
class KvPromptsTest : public ::testing::Test
{
protected:
    // Every format and scope of QSettings is pointed at the private folder, and the organisation
    // and display names set here are the ones both the prompts and setting() open the store with.
    // The working folder becomes the current directory, which is where the file dialogs are
    // expected to start.
    void SetUp() override
    {
        ASSERT_TRUE(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_settingsDir.path());
        QCoreApplication::setOrganizationName(QStringLiteral("KvFileManagerTests"));
        QGuiApplication::setApplicationDisplayName(promptsDisplayName);
        m_previousCurrent = QDir::currentPath();
        QDir::setCurrent(m_work.path());
    }
    // Restores the current directory before the members are destroyed, so m_work is not the
    // process's current directory when it is removed.
    void TearDown() override { QDir::setCurrent(m_previousCurrent); }

    // The prompts keep their values under the "KvBackendWrapper" group; a fresh QSettings object
    // per call sees what the prompts wrote.
    QVariant setting(const QString &key)
    {
        QSettings settings(QCoreApplication::organizationName(),
                           QGuiApplication::applicationDisplayName());
        return settings.value(QStringLiteral("KvBackendWrapper/") + key);
    }
    void setSetting(const QString &key, const QVariant &value)
    {
        QSettings settings(QCoreApplication::organizationName(),
                           QGuiApplication::applicationDisplayName());
        settings.setValue(QStringLiteral("KvBackendWrapper/") + key, value);
    }
    // Creates an empty file, with any missing folders, and returns its canonical path, so it
    // compares equal to paths the dialogs report even when the temporary folder lies behind a
    // link.
    QString makeFile(const QString &relative)
    {
        const QString path = m_work.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QFileInfo(path).canonicalFilePath();
    }
    // The working folder in canonical form, for comparing with the folder a dialog starts in.
    QString canonicalWork() const { return QDir(m_work.path()).canonicalPath(); }

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_work;
    QString m_previousCurrent;
    // A new prompts object per test, made before SetUp has run but used only after it.
    KvDesignFileUserPrompts m_prompts;
};

TEST_F(KvPromptsTest, OpenFileNameDialog)
{
    // The file must exist, because the open dialog is in existing-file mode and accepts only such
    // names.
    const QString design = makeFile(QStringLiteral("one.orvo"));
    // Set inside the handler, to prove the dialog was really shown and checked.
    bool checked = false;
    // The handler is registered before the call that opens the dialog, since that call blocks
    // until the dialog closes; the handler runs inside the modal loop.
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Open Design");
        EXPECT_EQ(dialog->nameFilters(), QStringList { "Design files (*.orvo)" });
        EXPECT_EQ(dialog->directory().canonicalPath(), canonicalWork());
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        keepScreenshot(dialog, QStringLiteral("open_design"));
        checked = true;
        typeAndAccept(dialog, QStringLiteral("one.orvo"));
    });
    // Compared in canonical form, since the dialog may answer another spelling of the same path.
    EXPECT_EQ(QFileInfo(m_prompts.openFileName()).canonicalFilePath(), design);
    EXPECT_TRUE(checked);

    // Escape rejects the dialog, and a rejected dialog answers an empty string.
    whenModal<QFileDialog>([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(m_prompts.openFileName(), QString());
}

TEST_F(KvPromptsTest, SaveFileNameDialogAddsTheSuffix)
{
    bool checked = false;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Save Design");
        EXPECT_EQ(dialog->nameFilters(), QStringList { "Design files (*.orvo)" });
        EXPECT_EQ(dialog->directory().canonicalPath(), canonicalWork());
        EXPECT_EQ(dialog->defaultSuffix(), "orvo");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->viewMode(), QFileDialog::Detail);
        keepScreenshot(dialog, QStringLiteral("save_design"));
        checked = true;
        // The name is typed without a suffix; the dialog's default suffix turns it into
        // "fresh.orvo" in the working folder.
        typeAndAccept(dialog, QStringLiteral("fresh"));
    });
    EXPECT_EQ(m_prompts.saveFileName(),
              QDir(canonicalWork()).filePath(QStringLiteral("fresh.orvo")));
    EXPECT_TRUE(checked);

    whenModal<QFileDialog>([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(m_prompts.saveFileName(), QString());
}

// allowDiscard decides whether the No button is offered; click is the button the handler presses
// and must get back.
struct SaveChangesCase
{
    bool allowDiscard;
    QMessageBox::StandardButton click;
};

class KvPromptsSaveChanges : public KvPromptsTest,
                             public ::testing::WithParamInterface<SaveChangesCase>
{
};

// askSaveChanges returns the standard button clicked; with discarding not allowed only Yes and
// Cancel are shown, so No is never among the cases then.
TEST_P(KvPromptsSaveChanges, ReturnsTheClickedButton)
{
    const SaveChangesCase c = GetParam();
    whenModal<QMessageBox>([&](QMessageBox *box) {
        EXPECT_EQ(box->windowTitle(), promptsDisplayName);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->text(),
                  "The document has been modified.\nDo you want to save your changes?");
        // The button set is compared whole, so an extra button would fail as well as a missing
        // one.
        EXPECT_EQ(box->standardButtons(),
                  c.allowDiscard ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                 : QMessageBox::Yes | QMessageBox::Cancel);
        keepScreenshot(box,
                       c.allowDiscard ? QStringLiteral("save_changes_discard")
                                      : QStringLiteral("save_changes_no_discard"));
        QTest::mouseClick(box->button(c.click), Qt::LeftButton);
    });
    EXPECT_EQ(m_prompts.askSaveChanges(c.allowDiscard), c.click);
}

INSTANTIATE_TEST_SUITE_P(Buttons, KvPromptsSaveChanges,
                         ::testing::Values(SaveChangesCase { true, QMessageBox::Yes },
                                           SaveChangesCase { true, QMessageBox::No },
                                           SaveChangesCase { true, QMessageBox::Cancel },
                                           SaveChangesCase { false, QMessageBox::Yes },
                                           SaveChangesCase { false, QMessageBox::Cancel }));

// One message kind: a name for the test and the screenshot, a pointer to one of the prompt members
// taking text, informative text and detailed text, the expected icon and the detailed text to
// pass.
struct MessageCase
{
    const char *name;
    void (KvDesignFileUserPrompts::*show)(const QString &, const QString &, const QString &);
    QMessageBox::Icon icon;
    const char *detailed;
};

class KvPromptsMessages : public KvPromptsTest, public ::testing::WithParamInterface<MessageCase>
{
};

// Each message member shows exactly one box with only an OK button, which is also the default;
// Return presses that default to close it.
TEST_P(KvPromptsMessages, ShowsOneOkBox)
{
    const MessageCase c = GetParam();
    bool shown = false;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        shown = true;
        EXPECT_EQ(box->windowTitle(), promptsDisplayName);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->text(), "The text");
        EXPECT_EQ(box->informativeText(), "The informative text");
        EXPECT_EQ(box->detailedText(), QString::fromLatin1(c.detailed));
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
        keepScreenshot(box, QStringLiteral("message_%1").arg(QLatin1String(c.name)));
        QTest::keyClick(box, Qt::Key_Return);
    });
    (m_prompts.*c.show)(QStringLiteral("The text"), QStringLiteral("The informative text"),
                        QString::fromLatin1(c.detailed));
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KvPromptsMessages,
    ::testing::Values(MessageCase { "error", &KvDesignFileUserPrompts::showError,
                                    QMessageBox::Critical, "" },
                      MessageCase { "error_details", &KvDesignFileUserPrompts::showError,
                                    QMessageBox::Critical, "line 1\nline 2" },
                      MessageCase { "information", &KvDesignFileUserPrompts::showInformation,
                                    QMessageBox::Information, "" },
                      MessageCase { "warning", &KvDesignFileUserPrompts::showWarning,
                                    QMessageBox::Warning, "details" }),
    [](const auto &info) { return std::string(info.param.name); });

// A prompt shown under the caller's busy cursor shows the arrow and gives
// the busy cursor back; without an override cursor it sets none.
TEST_F(KvPromptsTest, PromptsShowTheArrowOverABusyCursor)
{
    // The same check runs once under the test's own wait cursor and once with no override cursor
    // at all.
    for (const bool busy : { true, false }) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        // -1 stays if the handler never ran; -2 means no override cursor was set inside the box.
        int shapeInside = -1;
        whenModal<QMessageBox>([&](QMessageBox *box) {
            const QCursor *cursor = QApplication::overrideCursor();
            shapeInside = cursor ? cursor->shape() : -2;
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_prompts.showWarning(QStringLiteral("busy"), QString(), QString());
        if (busy) {
            EXPECT_EQ(shapeInside, Qt::ArrowCursor);
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // Pops the test's own wait cursor; the stack must then be empty, so the prompt popped
            // exactly what it pushed.
            QApplication::restoreOverrideCursor();
        } else {
            EXPECT_EQ(shapeInside, -2);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Three devices whose display names are shown in the list and whose ids are answered.
std::vector<orvo::config::ipc::KvDcDevice> threeDevices()
{
    std::vector<orvo::config::ipc::KvDcDevice> devices(3);
    const char *ids[] = { "dev0", "dev1", "dev2" };
    const char *names[] = { "MCU A", "Companion B", "Companion C" };
    for (int i = 0; i < 3; ++i) {
        devices[i].id = ids[i];
        devices[i].displayName = names[i];
    }
    return devices;
}

TEST_F(KvPromptsTest, SelectDeviceAnswersTheIdOfTheCurrentEntry)
{
    // The device dialog has an empty title, a wrapping label, and a list of display names whose
    // first row is current; Down makes the second row, "dev1", current before OK.
    whenModal<QDialog>([](QDialog *dialog) {
        EXPECT_TRUE(dialog->windowTitle().isEmpty());
        auto *label = dialog->findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Select the device to edit the configuration of.");
        EXPECT_TRUE(label->wordWrap());
        auto *list = dialog->findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(1)->text(), "Companion B");
        EXPECT_EQ(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        keepScreenshot(dialog, QStringLiteral("select_device"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(m_prompts.selectDevice(threeDevices()), "dev1");

    // Accepting at once takes the first entry; cancelling answers nothing.
    whenModal<QDialog>([](QDialog *dialog) {
        // Accepting without moving answers the first device's id.
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    EXPECT_EQ(m_prompts.selectDevice(threeDevices()), "dev0");
    whenModal<QDialog>([](QDialog *dialog) {
        // Cancelling answers an empty string.
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    EXPECT_EQ(m_prompts.selectDevice(threeDevices()), QString());
}

TEST_F(KvPromptsTest, SelectChoiceShowsTheMessage)
{
    // Two choices whose display names are listed and whose ids are answered.
    std::vector<orvo::config::ipc::KvParamChoice> choices(2);
    choices[0].id = "slow";
    choices[0].displayName = "Slow clock";
    choices[1].id = "fast";
    choices[1].displayName = "Fast clock";
    // The message passed in becomes the label text; Escape answers empty even after the selection
    // was moved.
    whenModal<QDialog>([](QDialog *dialog) {
        EXPECT_EQ(dialog->findChild<QLabel *>()->text(), "Pick the clock");
        auto *list = dialog->findChild<QListWidget *>();
        EXPECT_EQ(list->item(0)->text(), "Slow clock");
        QTest::keyClick(list, Qt::Key_Down);
        keepScreenshot(dialog, QStringLiteral("select_choice"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(m_prompts.selectChoice(QStringLiteral("Pick the clock"), choices), QString());
    // Down from the first row selects "fast", which OK answers.
    whenModal<QDialog>([](QDialog *dialog) {
        QTest::keyClick(dialog->findChild<QListWidget *>(), Qt::Key_Down);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    EXPECT_EQ(m_prompts.selectChoice(QStringLiteral("Pick the clock"), choices), "fast");
}

// Where the library dialog starts, for the current path and the remembered
// hint; paths are relative to the test's working folder.
struct LibraryStartCase
{
    const char *name;
    const char *current; // "" for none
    const char *hint; // "" for none
    const char *startFolder; // "" for the working folder
};

class KvPromptsLibraryStart : public KvPromptsTest,
                              public ::testing::WithParamInterface<LibraryStartCase>
{
};

TEST_P(KvPromptsLibraryStart, StartsNearTheLibrary)
{
    // The hint is stored as an absolute path under the "hint" setting before the dialog opens. An
    // existing current file or folder decides the start folder even when a hint is set; a missing
    // one gives way to the hint. Without a hint the search goes up from the missing path to the
    // first existing folder, so "lib1/gone/none.xml" starts in lib1, and with nothing at all the
    // working folder is used.
    const LibraryStartCase c = GetParam();
    makeFile(QStringLiteral("lib1/devicesupport.xml"));
    makeFile(QStringLiteral("lib2/devicesupport.xml"));
    // Maps the empty case text to an empty QString, so "none" stays empty instead of becoming the
    // working folder.
    const auto absolute = [this](const char *relative) {
        return *relative ? m_work.filePath(QLatin1String(relative)) : QString();
    };
    if (*c.hint)
        setSetting(QStringLiteral("hint"), absolute(c.hint));
    QString startFolder;
    QString startFile;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Select 'Device Support Library' location.");
        EXPECT_EQ(dialog->nameFilters(), QStringList { "Library (devicesupport.xml)" });
        startFolder = dialog->directory().canonicalPath();
        // The name field is read as the dialog opens, to check the library file name is filled in
        // beforehand.
        startFile = fileDialogNameEdit(dialog)->text();
        keepScreenshot(dialog, QStringLiteral("library_%1").arg(QLatin1String(c.name)));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(m_prompts.deviceSupportLibraryLocation(absolute(c.current)), QString());
    EXPECT_EQ(startFolder,
              QDir(*c.startFolder ? absolute(c.startFolder) : m_work.path()).canonicalPath());
    EXPECT_EQ(startFile, "devicesupport.xml");
    // Cancelling leaves the remembered hint as it was.
    EXPECT_EQ(setting(QStringLiteral("hint")).toString(), absolute(c.hint));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, KvPromptsLibraryStart,
    ::testing::Values(
        LibraryStartCase { "current_file", "lib1/devicesupport.xml", "lib2/devicesupport.xml",
                           "lib1" },
        LibraryStartCase { "current_folder", "lib1", "", "lib1" },
        LibraryStartCase { "hint_when_no_current", "", "lib2/devicesupport.xml", "lib2" },
        LibraryStartCase { "hint_when_current_missing", "lib1/none.xml", "lib2/devicesupport.xml",
                           "lib2" },
        LibraryStartCase { "folder_of_missing_file", "lib1/none.xml", "", "lib1" },
        LibraryStartCase { "parent_of_missing_folder", "lib1/gone/none.xml", "", "lib1" },
        LibraryStartCase { "working_folder", "", "", "" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(KvPromptsTest, ChosenLibraryIsRememberedAsHintAndConfirmed)
{
    // Accepting stores the chosen path as the hint, exactly as it was answered, and marks the
    // library confirmed, which isDeviceSupportLibraryConfirmed reports by its canonical path.
    const QString library = makeFile(QStringLiteral("lib1/devicesupport.xml"));
    whenModal<QFileDialog>(
        [](QFileDialog *dialog) { typeAndAccept(dialog, QStringLiteral("devicesupport.xml")); });
    const QString chosen = m_prompts.deviceSupportLibraryLocation(library);
    EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), library);
    EXPECT_EQ(setting(QStringLiteral("hint")).toString(), chosen);
    EXPECT_TRUE(KvDesignFileUserPrompts::isDeviceSupportLibraryConfirmed(library));
}

// Confirming a library the design itself brought (hint or default location);
// only "yes" is remembered, per canonical path.
TEST_F(KvPromptsTest, UnconfirmedLibraryIsConfirmedOnce)
{
    const QString library = makeFile(QStringLiteral("lib1/devicesupport.xml"));
    int shown = 0;
    // Registers a handler for the next box; it counts boxes, checks the path is shown with native
    // separators and that No is the default, so Return declines.
    const auto answer = [&](QMessageBox::StandardButton click) {
        whenModal<QMessageBox>([&shown, click, library](QMessageBox *box) {
            ++shown;
            EXPECT_EQ(box->windowTitle(), promptsDisplayName);
            EXPECT_TRUE(box->text().contains(QDir::toNativeSeparators(library)));
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            keepScreenshot(box, QStringLiteral("confirm_library"));
            QTest::mouseClick(box->button(click), Qt::LeftButton);
        });
    };
    answer(QMessageBox::No);
    // With this second argument a box is shown; declining answers false.
    EXPECT_FALSE(m_prompts.confirmDeviceSupportLibrary(library, 1));
    EXPECT_EQ(shown, 1);
    // The decline stores nothing, so the confirmed list stays empty.
    EXPECT_TRUE(setting(QStringLiteral("confirmed_libraries")).toStringList().isEmpty());
    // A decline is not remembered: the next use asks again.
    answer(QMessageBox::Yes);
    EXPECT_TRUE(m_prompts.confirmDeviceSupportLibrary(library, 2));
    EXPECT_EQ(shown, 2);
    // The confirmed list holds the canonical path.
    EXPECT_EQ(setting(QStringLiteral("confirmed_libraries")).toStringList(),
              QStringList { library });
    // Remembered, also when reached by another spelling of the path.
    const QPointer<QTimer> driver = whenModal<QMessageBox>([&shown](QMessageBox *box) {
        ++shown;
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    // The path with "lib1/../" resolves to the confirmed canonical path, so true comes back
    // without a box.
    EXPECT_TRUE(m_prompts.confirmDeviceSupportLibrary(
        m_work.filePath(QStringLiteral("lib1/../lib1/devicesupport.xml")), 1));
    // The command-line override and the SDK library are trusted unasked.
    const QString other = makeFile(QStringLiteral("lib2/devicesupport.xml"));
    // With the arguments 0 and 3 an unconfirmed library is accepted with no box, as the unchanged
    // count below shows.
    EXPECT_TRUE(m_prompts.confirmDeviceSupportLibrary(other, 0));
    EXPECT_TRUE(m_prompts.confirmDeviceSupportLibrary(other, 3));
    EXPECT_EQ(shown, 2);
    delete driver.data();
}

// --- The new-design question ------------------------------------------------

// A library callback that answers fixed device lists and counts its calls;
// each call names a new library, as a search from a changed file name may.
struct ScriptedLibrary
{
    // Counts the calls, so tests can tell whether a refresh happened.
    int calls = 0;
    QStringList seenDesignPaths;
    QStringList seenLibraryPaths;
    // Starts true and is ANDed on every call, so a single call without the wait cursor makes it
    // false for good.
    bool waitCursorSeen = true;
    // When set, each call answers a new library path numbered by the call, so a refill also
    // changes the library text.
    bool changingLibrary = false;

    KvDesignFileUserPrompts::LibraryCallback callback()
    {
        // The callback captures this, so the struct must outlive every call of the prompts that
        // uses it.
        return [this](const QString &designPath, const QString &libraryPath) {
            ++calls;
            seenDesignPaths << designPath;
            seenLibraryPaths << libraryPath;
            const QCursor *cursor = QApplication::overrideCursor();
            waitCursorSeen = waitCursorSeen && cursor && cursor->shape() == Qt::WaitCursor;
            // Without changingLibrary, an empty library path is answered with a default path, and
            // any other is echoed back.
            const QString library = changingLibrary
                ? QStringLiteral("/libs/%1/devicesupport.xml").arg(calls)
                : (libraryPath.isEmpty() ? QStringLiteral("/libs/default/devicesupport.xml")
                                         : libraryPath);
            // The source kind is 2 when no library path was given and 1 otherwise; the MCU and
            // companion lists are the same every time.
            return KvNewDesignDataUpdate({ "M1", "M2", "M10" }, { "C1", "C2", "C3" }, library,
                                         libraryPath.isEmpty() ? 2 : 1);
        };
    }
};

// The dialog's checked companions, in list order.
QStringList checkedCompanions(KvNewDesignDialog *dialog) { return dialog->checkedCompanionMpns(); }

// A path not created yet, with its folder's links resolved.
QString canonicalNewFile(const QString &path)
{
    const QFileInfo info(path);
    // The file does not exist yet, so canonicalFilePath would be empty; only the folder is made
    // canonical and the name appended.
    return info.absoluteDir().canonicalPath() + QLatin1Char('/') + info.fileName();
}

// The user chooses the design file through the dialog's browse button; the
// file dialog is answered with the path.
void browseForDesign(KvNewDesignDialog *dialog, const QString &path)
{
    // The handler is set first because the browse click opens a modal file dialog and blocks until
    // it closes.
    whenModal<QFileDialog>([path](QFileDialog *files) { typeAndAccept(files, path); });
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("TEST_FILE_BROWSE")),
                      Qt::LeftButton);
}

// Accepts the dialog through the OK button of its button box, as a user would.
void clickOk(QDialog *dialog)
{
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

const KvNewDesignData &asNewDesign(const std::unique_ptr<KvOpenNewFileData> &data)
{
    // The answer comes as the base data type; EXPECT_NE records a failure if it is of another
    // kind.
    const auto *design = dynamic_cast<const KvNewDesignData *>(data.get());
    EXPECT_NE(design, nullptr);
    return *design;
}

TEST_F(KvPromptsTest, NewDesignCancelledAnswersNothingAndRemembersNothing)
{
    // The remembered MCU is preselected when no preset is given.
    setSetting(QStringLiteral("mpn"), QStringLiteral("M10"));
    ScriptedLibrary library;
    whenModal<KvNewDesignDialog>([](KvNewDesignDialog *dialog) {
        EXPECT_EQ(dialog->mcuMpn(), "M10"); // the remembered MCU
        EXPECT_GE(dialog->minimumWidth(), 200);
        EXPECT_GE(dialog->minimumHeight(), 100);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The callback is called once, under a wait cursor, to fill the lists before the dialog shows.
    const auto answer = m_prompts.newDesignData(QStringLiteral("/designs/d.orvo"), std::nullopt,
                                                std::nullopt, library.callback());
    const KvNewDesignData &data = asNewDesign(answer);
    // A cancelled dialog answers result 0 with every field empty and writes no setting: "mpn"
    // keeps its old value and "companion_mpns" is never created.
    EXPECT_EQ(data.result, 0);
    EXPECT_TRUE(data.filePath.isEmpty());
    EXPECT_TRUE(data.devices.empty());
    EXPECT_TRUE(data.libraryPath.isEmpty());
    EXPECT_EQ(data.librarySource, 0);
    EXPECT_EQ(setting(QStringLiteral("mpn")).toString(), "M10");
    EXPECT_FALSE(setting(QStringLiteral("companion_mpns")).isValid());
    EXPECT_EQ(library.calls, 1);
    EXPECT_EQ(library.seenDesignPaths, QStringList { "/designs/d.orvo" });
    EXPECT_TRUE(library.waitCursorSeen);
}

TEST_F(KvPromptsTest, NewDesignPresetsWinOverRememberedPicks)
{
    // Remembered picks M1 and C3 are set, so the presets passed to newDesignData must be what the
    // dialog shows.
    setSetting(QStringLiteral("mpn"), QStringLiteral("M1"));
    setSetting(QStringLiteral("companion_mpns"), QStringList { "C3" });
    ScriptedLibrary library;
    whenModal<KvNewDesignDialog>([](KvNewDesignDialog *dialog) {
        EXPECT_EQ(dialog->fileName(), "/designs/d.orvo");
        EXPECT_EQ(dialog->mcuMpn(), "M2");
        EXPECT_EQ(checkedCompanions(dialog), (QStringList { "C1", "C2" }));
        EXPECT_EQ(dialog->deviceSupportLibraryFileName(), "/libs/default/devicesupport.xml");
        // The library comes from the callback: no path was given, so the default path and source
        // kind 2.
        EXPECT_EQ(dialog->deviceSupportLibrarySource(), 2);
        keepScreenshot(dialog, QStringLiteral("new_design_presets"));
        clickOk(dialog);
    });
    const auto answer =
        m_prompts.newDesignData(QStringLiteral("/designs/d.orvo"), QStringLiteral("M2"),
                                QStringList { "C1", "C2" }, library.callback());
    const KvNewDesignData &data = asNewDesign(answer);
    // OK answers result 1, and the picks are written back to the settings for the next dialog.
    EXPECT_EQ(data.result, 1);
    EXPECT_EQ(data.filePath, "/designs/d.orvo");
    // The MCU first, then the checked companions in list order.
    EXPECT_EQ(data.devices, (std::vector<QString> { "M2", "C1", "C2" }));
    EXPECT_EQ(data.libraryPath, "/libs/default/devicesupport.xml");
    EXPECT_EQ(data.librarySource, 2);
    EXPECT_EQ(setting(QStringLiteral("mpn")).toString(), "M2");
    EXPECT_EQ(setting(QStringLiteral("companion_mpns")).toStringList(),
              (QStringList { "C1", "C2" }));
}

// A refresh after the first fill (the user chooses another file name) uses
// the remembered picks, and refilling, which changes the library text, does
// not set off another refresh.
TEST_F(KvPromptsTest, NewDesignRefreshUsesRememberedPicksOncePerChange)
{
    setSetting(QStringLiteral("mpn"), QStringLiteral("M10"));
    setSetting(QStringLiteral("companion_mpns"), QStringList { "C3" });
    ScriptedLibrary library;
    // Lets the refill after browsing change the library text, so a refresh set off by that text
    // would show as a third call.
    library.changingLibrary = true;
    const QString chosen = m_work.filePath(QStringLiteral("e.orvo"));
    whenModal<KvNewDesignDialog>([&library, &chosen](KvNewDesignDialog *dialog) {
        // The first fill uses the presets M2 and C1.
        EXPECT_EQ(dialog->mcuMpn(), "M2");
        EXPECT_EQ(library.calls, 1);
        // Choosing a file name refreshes the lists once, and that refresh uses the remembered M10
        // and C3 instead of the presets.
        browseForDesign(dialog, chosen);
        EXPECT_EQ(library.calls, 2);
        EXPECT_EQ(dialog->mcuMpn(), "M10");
        EXPECT_EQ(checkedCompanions(dialog), QStringList { "C3" });
        EXPECT_EQ(dialog->deviceSupportLibraryFileName(), "/libs/2/devicesupport.xml");
        keepScreenshot(dialog, QStringLiteral("new_design_refreshed"));
        clickOk(dialog);
    });
    const auto answer =
        m_prompts.newDesignData(QStringLiteral("/designs/d.orvo"), QStringLiteral("M2"),
                                QStringList { "C1" }, library.callback());
    // Still two calls after the dialog closed: the library text changed by the refill set off no
    // further refresh.
    EXPECT_EQ(library.calls, 2);
    EXPECT_EQ(canonicalNewFile(library.seenDesignPaths.last()), canonicalNewFile(chosen));
    EXPECT_TRUE(library.waitCursorSeen);
    EXPECT_EQ(asNewDesign(answer).devices, (std::vector<QString> { "M10", "C3" }));
}

// The user's own picks survive a refresh.
TEST_F(KvPromptsTest, NewDesignKeepsTheUsersPicksAcrossRefreshes)
{
    ScriptedLibrary library;
    const QString chosen = m_work.filePath(QStringLiteral("e.orvo"));
    whenModal<KvNewDesignDialog>([&chosen](KvNewDesignDialog *dialog) {
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("TEST_MCU"));
        // Nothing remembered: no MCU is selected at first.
        EXPECT_EQ(combo->currentIndex(), -1);
        combo->setFocus();
        // Down from no selection selects M1, a second Down M2, so the dialog sees both picks as
        // the user's own.
        QTest::keyClick(combo, Qt::Key_Down); // M1
        QTest::keyClick(combo, Qt::Key_Down); // M2, as the user picks it
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("TEST_COMPANIONS"));
        list->setFocus();
        // Makes C2 current; Space toggles its check mark.
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Space); // checks C2
        browseForDesign(dialog, chosen);
        EXPECT_EQ(dialog->mcuMpn(), "M2");
        EXPECT_EQ(checkedCompanions(dialog), QStringList { "C2" });
        clickOk(dialog);
    });
    const auto answer =
        m_prompts.newDesignData(QString(), std::nullopt, std::nullopt, library.callback());
    // The browse ran at least one refresh, yet the user's MCU and companion stay picked.
    EXPECT_GT(library.calls, 1);
    EXPECT_EQ(asNewDesign(answer).devices, (std::vector<QString> { "M2", "C2" }));
    EXPECT_EQ(canonicalNewFile(asNewDesign(answer).filePath), canonicalNewFile(chosen));
}

TEST_F(KvPromptsTest, NewDesignWithoutFileNameIsNotAccepted)
{
    // The scripted library runs with its default behaviour, so only the empty file name stops the
    // dialog.
    ScriptedLibrary library;
    whenModal<KvNewDesignDialog>([](KvNewDesignDialog *dialog) {
        QString told;
        // The nested handler must be registered before OK is clicked, because the refusal is a
        // modal box shown from inside the click.
        whenModal<QMessageBox>([&told](QMessageBox *box) {
            told = box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        clickOk(dialog);
        EXPECT_EQ(told, "Enter a file name to continue.");
        // The refused dialog is still open, so Escape closes it and the answer is result 0.
        EXPECT_TRUE(dialog->isVisible());
        keepScreenshot(dialog, QStringLiteral("new_design_invalid"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(
        m_prompts.newDesignData(QString(), std::nullopt, std::nullopt, library.callback())->result,
        0);
}

// The library button asks for a library file; a chosen one has source kind 1
// and the lists are refreshed from it; cancelling changes nothing.
TEST_F(KvPromptsTest, NewDesignCustomLibrary)
{
    const QString chosenLibrary = makeFile(QStringLiteral("mine/devicesupport.xml"));
    // Cancelling runs first: the settings store is shared by both rounds, and a hint written by
    // choosing would still be there in a later cancelling round.
    for (const bool choose : { false, true }) {
        // A new scripted library per round, so the call counts start at zero.
        ScriptedLibrary library;
        whenModal<KvNewDesignDialog>([&](KvNewDesignDialog *dialog) {
            whenModal<QFileDialog>([&](QFileDialog *files) {
                if (choose)
                    typeAndAccept(files, chosenLibrary);
                else
                    QTest::keyClick(files, Qt::Key_Escape);
            });
            QTest::mouseClick(
                dialog->findChild<QPushButton *>(QStringLiteral("TEST_LIBRARY_BROWSE")),
                Qt::LeftButton);
            // A chosen library is echoed back by the callback, becomes the library text with
            // source kind 1, and costs a second call; cancelling keeps the default text and source
            // 2 with a single call.
            if (choose) {
                EXPECT_EQ(QFileInfo(dialog->deviceSupportLibraryFileName()).canonicalFilePath(),
                          chosenLibrary);
                EXPECT_EQ(dialog->deviceSupportLibrarySource(), 1);
                EXPECT_EQ(library.calls, 2);
                keepScreenshot(dialog, QStringLiteral("new_design_custom_library"));
            } else {
                EXPECT_EQ(dialog->deviceSupportLibraryFileName(),
                          "/libs/default/devicesupport.xml");
                EXPECT_EQ(dialog->deviceSupportLibrarySource(), 2);
                EXPECT_EQ(library.calls, 1);
            }
            clickOk(dialog);
        });
        // An MCU of the list, so that OK closes the dialog.
        const auto answer =
            m_prompts.newDesignData(QStringLiteral("/designs/d.orvo"), QStringLiteral("M1"),
                                    std::nullopt, library.callback());
        EXPECT_EQ(asNewDesign(answer).librarySource, choose ? 1 : 2);
        // The hint setting is written only when a library was chosen.
        EXPECT_EQ(setting(QStringLiteral("hint")).isValid(), choose);
    }
}

TEST_F(KvPromptsTest, NewDesignShowsTheArrowOverABusyCursor)
{
    // The test's own busy cursor, which must be replaced by the arrow while the dialog shows and
    // be back on top afterwards.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ScriptedLibrary library;
    int shapeInside = -1;
    whenModal<KvNewDesignDialog>([&](KvNewDesignDialog *dialog) {
        shapeInside = QApplication::overrideCursor()->shape();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m_prompts.newDesignData(QStringLiteral("/designs/d.orvo"), std::nullopt, std::nullopt,
                            library.callback());
    EXPECT_EQ(shapeInside, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(KvPromptsTest, NewDesignWithoutCallbackIsAProgrammingError)
{
    // An empty std::function throws std::bad_function_call when it is called, which shows the
    // callback is called without first testing it for emptiness.
    EXPECT_THROW(m_prompts.newDesignData(QString(), std::nullopt, std::nullopt, {}),
                 std::bad_function_call);
}

} // namespace
