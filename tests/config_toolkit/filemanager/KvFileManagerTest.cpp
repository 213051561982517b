// The document flows of the file manager over a subclass whose six file
// operations are scripted; prompts answer from a queue. Each case states the
// whole trace of questions and operations a flow runs.
#include "KvScriptedPrompts.h"

#include "config_toolkit/filemanager/KvFileManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;

namespace {

// New-file answers that count how many are alive, so that a test sees every
// one destroyed whatever the flow did with it.
class CountedNewFileData : public KvOpenNewFileData
{
public:
    // Each data object counts itself here and uncounts itself in the destructor, so alive is back
    // at 0 only when every object a flow received from requestNewFileData has been destroyed,
    // whether it reached createNewFile or was dropped.
    CountedNewFileData(int result, const QString &path) : KvOpenNewFileData(result, path)
    {
        ++alive;
    }
    ~CountedNewFileData() override { --alive; }
    // Shared by all cases and never reset, so a data object leaked by one flow would also fail the
    // alive check of every later case.
    static int alive;
};
int CountedNewFileData::alive = 0;

// Records each of its six overridden file operations into the same trace list the scripted prompts
// write to, so one list holds questions and operations in the order the flow made them; each
// operation then answers with the matching public script field.
class ScriptedFileManager : public KvFileManager
{
public:
    // The prompts and a new undo stack go to the base class;
    // OwnsPromptsAndStackWithAnUndoLimitOfOne checks that both end up parented to the manager.
    ScriptedFileManager(kvtest::KvScriptedPrompts *prompts, QStringList *trace, const QDir &dir)
        : KvFileManager(prompts, new QUndoStack), m_trace(trace), m_dir(dir)
    { }

    bool loadResult = true;
    // Stored in the data returned by requestNewFileData; cases that script 0, such as
    // new_cancelled_keeps_file_unasked, expect the flow to stop with false right after that
    // request.
    int newDataResult = 1;
    QString createResult; // a file name in the folder; empty fails
    bool closeResult = true;
    bool saveResult = true;

    // Opens a file without running a flow, as a finished open would.
    void startWith(const QString &path)
    {
        // Neither call is a scripted operation, so this adds nothing to the trace; cases that
        // start modified push an edit after it to move the stack away from this starting state.
        resetUndoStack();
        setFileName(path);
    }

protected:
    bool loadFile(const QString &path) override
    {
        // Only the file name is recorded, so expected traces do not depend on the temporary
        // folder's path.
        record(QStringLiteral("loadFile(%1)").arg(QFileInfo(path).fileName()));
        return loadResult;
    }
    std::unique_ptr<KvOpenNewFileData> requestNewFileData(const QString &path) override
    {
        // The New flow passes an empty path, which the trace shows as "requestNewFileData()".
        record(QStringLiteral("requestNewFileData(%1)").arg(QFileInfo(path).fileName()));
        // An empty path becomes new.orvo in the folder, so the New flow then records
        // "createNewFile(new.orvo)", as new_created expects.
        return std::make_unique<CountedNewFileData>(
            newDataResult, path.isEmpty() ? m_dir.filePath(QStringLiteral("new.orvo")) : path);
    }
    // The data is owned here and destroyed when this function returns, which lowers the alive
    // count.
    QString createNewFile(std::unique_ptr<KvOpenNewFileData> data) override
    {
        record(QStringLiteral("createNewFile(%1)").arg(QFileInfo(data->filePath).fileName()));
        // An empty script returns an empty path, which the flows treat as failure:
        // open_missing_create_fails ends with no file name, while open_missing_creates with
        // "missing.orvo" ends with that file open.
        return createResult.isEmpty() ? QString() : m_dir.filePath(createResult);
    }
    bool closeCurrentFile() override
    {
        record(QStringLiteral("closeCurrentFile"));
        return closeResult;
    }
    // The trace shows the code-generation flag as gen or nogen; every expected save in the cases
    // uses gen.
    bool saveFile(const QString &path, bool generateCode) override
    {
        record(QStringLiteral("saveFile(%1,%2)")
                   .arg(QFileInfo(path).fileName(),
                        generateCode ? QStringLiteral("gen") : QStringLiteral("nogen")));
        return saveResult;
    }
    // Routed through saveFile, so a call records as "saveFile(name,nogen)" and answers with
    // saveResult.
    bool saveFileOnly(const QString &path) override { return saveFile(path, false); }

private:
    void record(const QString &call) { *m_trace << call; }
    QStringList *m_trace;
    QDir m_dir;
};

// An edit on the undo stack; it changes nothing but the stack.
class Edit : public QUndoCommand
{
public:
    // The text "edit" shows up in the undo and redo action texts, such as "&Undo edit".
    Edit() : QUndoCommand(QStringLiteral("edit")) { }
    // Redo and undo do nothing, so pushing or undoing only moves the stack index and its clean
    // state.
    void redo() override { }
    void undo() override { }
};

class FileManagerFixture
{
protected:
    FileManagerFixture()
    {
        // Opening a file makes its folder current, so the destructor restores this path; that
        // happens in the destructor body, before m_dir is destroyed and its folder removed.
        m_previousCurrent = QDir::currentPath();
        // Only a.orvo and b.orvo exist on disk; missing.orvo is never created, which is what sends
        // OpenMissing down the new-file path instead of loadFile.
        for (const char *name : { "a.orvo", "b.orvo" }) {
            QFile file(m_dir.filePath(QLatin1String(name)));
            // Opening for writing creates the empty file; it is closed when file goes out of
            // scope.
            file.open(QIODevice::WriteOnly);
        }
        // The prompts are created with new and handed to the manager, which becomes their parent;
        // the fixture keeps only a pointer for queueing answers.
        m_prompts = new kvtest::KvScriptedPrompts(&m_trace);
        m_manager = std::make_unique<ScriptedFileManager>(m_prompts, &m_trace, QDir(m_dir.path()));
    }
    ~FileManagerFixture() { QDir::setCurrent(m_previousCurrent); }

    QString path(const QString &name) const
    {
        // An empty name stays empty, so an expected "no file" compares with an empty fileName()
        // and an empty dialog answer queues an empty path.
        return name.isEmpty() ? QString() : m_dir.filePath(name);
    }

    QTemporaryDir m_dir;
    QString m_previousCurrent;
    // Declared before m_manager, so the trace that the manager and its prompts write to outlives
    // them when members are destroyed in reverse order.
    QStringList m_trace;
    kvtest::KvScriptedPrompts *m_prompts;
    std::unique_ptr<ScriptedFileManager> m_manager;
};

// Each value selects one manager call in the switch of RunsTheScriptedFlow.
enum class Flow { Close, CloseNoDiscard, OpenExisting, OpenMissing, OpenDialog, New, Save, SaveAs };

struct FlowCase
{
    const char *name;
    bool startOpen; // a.orvo open
    bool startModified; // one edit pushed
    Flow flow;
    // Script.
    std::vector<QMessageBox::StandardButton> saveChangesAnswers;
    QString dialogAnswer; // open or save file dialog, a file name
    // Copied into the matching script fields of ScriptedFileManager before the flow runs.
    bool loadResult;
    int newDataResult;
    QString createResult;
    bool closeResult;
    bool saveResult;
    // Expected.
    bool result;
    // The full expected sequence of prompt questions and file operations, compared with the trace
    // for equality.
    QStringList trace;
    // A bare file name that path() expands in the folder; empty means no file is open.
    QString fileNameAfter;
    bool modifiedAfter;
    // Checks whether the flow cleared the stack: closing and opening leave 0, while saving keeps
    // the edit, as in save_as_keeps_history.
    int commandsAfter;
};

// Lets gtest print a failing parameter by its case name.
std::ostream &operator<<(std::ostream &stream, const FlowCase &c) { return stream << c.name; }

// The question text the prompts record for closeFile(true); closeFile(false) records
// "askSaveChanges(no discard)" instead.
const QString askDiscardCall = QStringLiteral("askSaveChanges(discard)");
const QString closeCall = QStringLiteral("closeCurrentFile");
// Saving the open a.orvo with code generation, the save that both Save and Yes-to-save-changes
// run.
const QString saveA = QStringLiteral("saveFile(a.orvo,gen)");

// clang-format off
const FlowCase flowCases[] = {
    // name, open, modified, flow, save-changes answers, dialog answer,
    // script: load, new data result, created file, close, save;
    // expect: result, trace, file after, modified after, commands after
    { "close_without_file", false, false, Flow::Close, {}, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ true, {}, {}, false, 0 },
    { "close_unmodified", true, false, Flow::Close, {}, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ true, { closeCall }, {}, false, 0 },
    { "close_modified_cancel", true, true, Flow::Close, { QMessageBox::Cancel }, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ false, { askDiscardCall }, "a.orvo", true, 1 },
    { "close_modified_yes_save_fails", true, true, Flow::Close, { QMessageBox::Yes }, {},
      /* script */ true, 1, {}, true, false,
      /* expect */ false, { askDiscardCall, saveA }, "a.orvo", true, 1 },
    { "close_modified_yes_saves", true, true, Flow::Close, { QMessageBox::Yes }, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ true, { askDiscardCall, saveA, closeCall }, {}, false, 0 },
    { "close_modified_no_discards", true, true, Flow::Close, { QMessageBox::No }, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ true, { askDiscardCall, closeCall }, {}, false, 0 },
    { "close_without_discard_offers_no_no", true, true, Flow::CloseNoDiscard, { QMessageBox::Cancel }, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ false, { "askSaveChanges(no discard)" }, "a.orvo", true, 1 },
    { "close_refused_keeps_file_and_stack", true, true, Flow::Close, { QMessageBox::No }, {},
      /* script */ true, 1, {}, false, true,
      /* expect */ false, { askDiscardCall, closeCall }, "a.orvo", true, 1 },
    { "open_existing", false, false, Flow::OpenExisting, {}, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ true, { "loadFile(b.orvo)" }, "b.orvo", false, 0 },
    { "open_existing_replaces_file", true, false, Flow::OpenExisting, {}, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ true, { closeCall, "loadFile(b.orvo)" }, "b.orvo", false, 0 },
    { "open_existing_load_fails_after_close", true, false, Flow::OpenExisting, {}, {},
      /* script */ false, 1, {}, true, true,
      /* expect */ false, { closeCall, "loadFile(b.orvo)" }, {}, false, 0 },
    { "open_modified_cancelled", true, true, Flow::OpenExisting, { QMessageBox::Cancel }, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ false, { askDiscardCall }, "a.orvo", true, 1 },
    { "open_missing_new_cancelled", true, false, Flow::OpenMissing, {}, {},
      /* script */ true, 0, {}, true, true,
      /* expect */ false, { closeCall, "requestNewFileData(missing.orvo)" }, {}, false, 0 },
    { "open_missing_creates", true, false, Flow::OpenMissing, {}, {},
      /* script */ true, 1, "missing.orvo", true, true,
      /* expect */ true, { closeCall, "requestNewFileData(missing.orvo)", "createNewFile(missing.orvo)" }, "missing.orvo", false, 0 },
    { "open_missing_create_fails", false, false, Flow::OpenMissing, {}, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ false, { "requestNewFileData(missing.orvo)", "createNewFile(missing.orvo)" }, {}, false, 0 },
    { "open_dialog_cancelled", true, true, Flow::OpenDialog, {}, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ false, { "openFileName" }, "a.orvo", true, 1 },
    { "open_dialog_chosen", true, true, Flow::OpenDialog, { QMessageBox::No }, "b.orvo",
      /* script */ true, 1, {}, true, true,
      /* expect */ true, { "openFileName", askDiscardCall, closeCall, "loadFile(b.orvo)" }, "b.orvo", false, 0 },
    { "new_cancelled_keeps_file_unasked", true, true, Flow::New, {}, {},
      /* script */ true, 0, {}, true, true,
      /* expect */ false, { "requestNewFileData()" }, "a.orvo", true, 1 },
    { "new_created", true, false, Flow::New, {}, {},
      /* script */ true, 1, "new.orvo", true, true,
      /* expect */ true, { "requestNewFileData()", closeCall, "createNewFile(new.orvo)" }, "new.orvo", false, 0 },
    { "new_close_cancelled", true, true, Flow::New, { QMessageBox::Cancel }, {},
      /* script */ true, 1, "new.orvo", true, true,
      /* expect */ false, { "requestNewFileData()", askDiscardCall }, "a.orvo", true, 1 },
    { "new_create_fails", true, false, Flow::New, {}, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ false, { "requestNewFileData()", closeCall, "createNewFile(new.orvo)" }, {}, false, 0 },
    { "save_open_file", true, true, Flow::Save, {}, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ true, { saveA }, "a.orvo", false, 1 },
    { "save_fails_stays_modified", true, true, Flow::Save, {}, {},
      /* script */ true, 1, {}, true, false,
      /* expect */ false, { saveA }, "a.orvo", true, 1 },
    { "save_without_name_is_save_as", false, true, Flow::Save, {}, "c.orvo",
      /* script */ true, 1, {}, true, true,
      /* expect */ true, { "saveFileName", "saveFile(c.orvo,gen)" }, "c.orvo", false, 1 },
    { "save_as_cancelled", true, true, Flow::SaveAs, {}, {},
      /* script */ true, 1, {}, true, true,
      /* expect */ false, { "saveFileName" }, "a.orvo", true, 1 },
    { "save_as_keeps_history", true, true, Flow::SaveAs, {}, "c.orvo",
      /* script */ true, 1, {}, true, true,
      /* expect */ true, { "saveFileName", "saveFile(c.orvo,gen)" }, "c.orvo", false, 1 },
    { "save_as_fails", true, true, Flow::SaveAs, {}, "c.orvo",
      /* script */ true, 1, {}, true, false,
      /* expect */ false, { "saveFileName", "saveFile(c.orvo,gen)" }, "a.orvo", true, 1 },
};
// clang-format on

class KvFileManagerFlows : public FileManagerFixture, public ::testing::TestWithParam<FlowCase>
{
};

TEST_P(KvFileManagerFlows, RunsTheScriptedFlow)
{
    const FlowCase &c = GetParam();
    if (c.startOpen)
        m_manager->startWith(path(QStringLiteral("a.orvo")));
    if (c.startModified)
        m_manager->undoStack()->push(new Edit);
    m_manager->loadResult = c.loadResult;
    m_manager->newDataResult = c.newDataResult;
    m_manager->createResult = c.createResult;
    m_manager->closeResult = c.closeResult;
    m_manager->saveResult = c.saveResult;
    // Answers are queued before the flow; a flow that asks more questions than are queued depends
    // on what the scripted prompts do with an empty queue.
    for (const auto answer : c.saveChangesAnswers)
        m_prompts->saveChangesAnswers.push_back(answer);
    // The same answer is queued for both dialogs; with an empty answer, the open and save-as flows
    // return false right after the dialog, as open_dialog_cancelled and save_as_cancelled expect.
    m_prompts->openFileNames.push_back(path(c.dialogAnswer));
    m_prompts->saveFileNames.push_back(path(c.dialogAnswer));
    // Clearing here keeps the comparison to calls made by the flow alone.
    m_trace.clear();

    bool result = false;
    switch (c.flow) {
    case Flow::Close:
        // The argument decides which save-changes question is asked; compare close_modified_cancel
        // with close_without_discard_offers_no_no.
        result = m_manager->closeFile(true);
        break;
    case Flow::CloseNoDiscard:
        result = m_manager->closeFile(false);
        break;
    case Flow::OpenExisting:
        result = m_manager->openFile(path(QStringLiteral("b.orvo")));
        break;
    case Flow::OpenMissing:
        result = m_manager->openFile(path(QStringLiteral("missing.orvo")));
        break;
    case Flow::OpenDialog:
        result = m_manager->open();
        break;
    case Flow::New:
        result = m_manager->newFile();
        break;
    case Flow::Save:
        result = m_manager->save();
        break;
    case Flow::SaveAs:
        result = m_manager->saveAs();
        break;
    }

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(m_trace, c.trace);
    // For open_existing_load_fails_after_close and new_create_fails, closeCurrentFile already ran
    // before the failing step, so the expected name is empty, not a.orvo.
    EXPECT_EQ(m_manager->fileName(), path(c.fileNameAfter));
    EXPECT_EQ(m_manager->isFileModified(), c.modifiedAfter);
    EXPECT_EQ(m_manager->undoStack()->count(), c.commandsAfter);
    // Catches a leaked new-file data object in flows that request one but never create, such as
    // new_close_cancelled, where the save-changes question is cancelled after requestNewFileData.
    EXPECT_EQ(CountedNewFileData::alive, 0);
}

// Test names come from the case names, which gtest requires to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flows, KvFileManagerFlows, ::testing::ValuesIn(flowCases),
                         [](const auto &info) { return std::string(info.param.name); });

class KvFileManagerTest : public FileManagerFixture, public ::testing::Test
{
};

TEST_F(KvFileManagerTest, OwnsPromptsAndStackWithAnUndoLimitOfOne)
{
    EXPECT_EQ(m_manager->prompts()->parent(), m_manager.get());
    EXPECT_EQ(m_manager->undoStack()->parent(), m_manager.get());
    // With a limit of one, QUndoStack keeps only the newest command.
    EXPECT_EQ(m_manager->undoStack()->undoLimit(), 1);
    m_manager->startWith(path(QStringLiteral("a.orvo")));
    // Two edits after the clean point: the oldest is dropped with the clean
    // index, so undoing no longer leads back to an unmodified document.
    m_manager->undoStack()->push(new Edit);
    // The second push drops the first command, so the count below is 1.
    m_manager->undoStack()->push(new Edit);
    EXPECT_EQ(m_manager->undoStack()->count(), 1);
    // Undo reaches index 0, which no longer matches the dropped clean state, so the file still
    // reads as modified.
    m_manager->undoStack()->undo();
    EXPECT_TRUE(m_manager->isFileModified());
    // QUndoStack ignores a new undo limit while it holds commands, so the stack is cleared before
    // the limit is lifted.
    m_manager->undoStack()->clear();
    m_manager->clearUndoLimit();
    // A limit of 0 means QUndoStack keeps all commands.
    EXPECT_EQ(m_manager->undoStack()->undoLimit(), 0);
}

TEST_F(KvFileManagerTest, SavingAnnouncesTheCleanStateOnlyAndUndoFollowsIt)
{
    m_manager->startWith(path(QStringLiteral("a.orvo")));
    QSignalSpy modifiedChanged(m_manager.get(), &KvFileManager::isFileModifiedChanged);
    QSignalSpy edited(m_manager.get(), &KvFileManager::fileModified);
    m_manager->undoStack()->push(new Edit);
    // One push turns the state from clean to modified and announces one edit.
    EXPECT_EQ(modifiedChanged.count(), 1);
    EXPECT_EQ(edited.count(), 1);
    ASSERT_TRUE(m_manager->save());
    EXPECT_FALSE(m_manager->isFileModified());
    // Saving changes the modified state a second time but announces no edit.
    EXPECT_EQ(modifiedChanged.count(), 2);
    EXPECT_EQ(edited.count(), 1);
    // Undo past the save point is an edit again, redo returns to clean.
    m_manager->undoStack()->undo();
    EXPECT_TRUE(m_manager->isFileModified());
    m_manager->undoStack()->redo();
    EXPECT_FALSE(m_manager->isFileModified());
    // The push, the undo and the redo each announce an edit: 1 + 1 + 1 = 3.
    EXPECT_EQ(edited.count(), 3);
}

TEST_F(KvFileManagerTest, OpeningAndClosingNeverAnnounceAnEdit)
{
    m_manager->startWith(path(QStringLiteral("a.orvo")));
    m_manager->undoStack()->push(new Edit);
    // The spies start after the first push, so that push is not counted.
    QSignalSpy edited(m_manager.get(), &KvFileManager::fileModified);
    QSignalSpy modifiedChanged(m_manager.get(), &KvFileManager::isFileModifiedChanged);
    QSignalSpy renamed(m_manager.get(), &KvFileManager::filenameChanged);
    // The open file is modified, so opening b asks about its changes; No discards them.
    m_prompts->saveChangesAnswers.push_back(QMessageBox::No);
    ASSERT_TRUE(m_manager->openFile(path(QStringLiteral("b.orvo"))));
    m_manager->undoStack()->push(new Edit);
    m_prompts->saveChangesAnswers.push_back(QMessageBox::No);
    ASSERT_TRUE(m_manager->closeFile(true));
    EXPECT_EQ(edited.count(), 1); // the push between them only
    // Opening b makes the document clean (1), the push modifies it (2), closing makes it clean
    // again (3).
    EXPECT_EQ(modifiedChanged.count(), 3);
    ASSERT_EQ(renamed.count(), 3); // closed a, opened b, closed b
    EXPECT_EQ(renamed.at(0).at(0).toString(), QString());
    EXPECT_EQ(renamed.at(1).at(0).toString(), path(QStringLiteral("b.orvo")));
    EXPECT_EQ(renamed.at(2).at(0).toString(), QString());
}

TEST_F(KvFileManagerTest, AnOpenFileMakesItsFolderCurrentAndClosingKeepsIt)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
    const QString file = m_dir.filePath(QStringLiteral("sub/d.orvo"));
    // The file must exist so openFile loads it instead of asking for new-file data.
    QFile(file).open(QIODevice::WriteOnly);
    ASSERT_TRUE(m_manager->openFile(file));
    const QString folder = QFileInfo(file).absolutePath();
    // Canonical paths are compared so that symbolic links in the temporary folder's path make no
    // difference.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(folder).canonicalPath());
    // Relative paths now resolve beside the design.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("d.orvo")));
    ASSERT_TRUE(m_manager->closeFile(true));
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(folder).canonicalPath());
}

TEST_F(KvFileManagerTest, UndoAndRedoActions)
{
    // Both actions are parented to owner and destroyed with it at the end of the test.
    QObject owner;
    QAction *undo = m_manager->createUndoAction(&owner);
    QAction *redo = m_manager->createRedoAction(&owner);
    EXPECT_EQ(undo->parent(), &owner);
    EXPECT_EQ(undo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    EXPECT_EQ(redo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
    EXPECT_EQ(undo->statusTip(), "Undo action.");
    EXPECT_EQ(redo->statusTip(), "Redo action.");
    // The stack is empty, so there is nothing to undo.
    EXPECT_FALSE(undo->isEnabled());
    m_manager->undoStack()->push(new Edit);
    EXPECT_EQ(undo->text(), "&Undo edit");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    // Undo returns the fresh stack to its clean state.
    EXPECT_FALSE(m_manager->isFileModified());
    EXPECT_EQ(redo->text(), "&Redo edit");
    redo->trigger();
    EXPECT_TRUE(m_manager->isFileModified());
}

// The modified state and the save flows see an edit the user is still typing:
// the focused editor commits it first.
TEST_F(KvFileManagerTest, PendingEditIsCommittedBeforeTheModifiedStateIsRead)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    // Passing the window as parent installs the layout on it.
    new QVBoxLayout(&window);
    window.layout()->addWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    // Without focus the editor cannot commit on demand, so the test is skipped.
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "the platform gives no focus";
    QObject::connect(edit, &QLineEdit::editingFinished, m_manager.get(),
                     [this] { m_manager->undoStack()->push(new Edit); });
    m_manager->startWith(path(QStringLiteral("a.orvo")));
    // setText alone does not emit editingFinished, so the check below passes only if reading the
    // modified state makes the focused editor finish its edit, which pushes an Edit.
    edit->setText(QStringLiteral("typed"));
    EXPECT_TRUE(m_manager->isFileModified());
}

} // namespace
