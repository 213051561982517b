/*
 * Runs the document flows on top of a subclass's load, create, close and save operations, and
 * tracks modification only through the undo stack's clean state. Opening and creating first close
 * the current file, then reset the stack and set the absolute file name, which also moves the
 * current directory. A subclass that marks the file modified while opening makes the fresh stack
 * start out not clean. The stack is cleared through resetUndoStack so that only real edits emit
 * fileModified.
 */
#include "KvFileManager.h"

#include "KvDesignFileUserPrompts.h"

#include "config_toolkit/ui/KvUiHelpers.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QUndoStack>

namespace orvo {
namespace config_toolkit {

KvFileManager::KvFileManager(KvDesignFileUserPrompts *prompts, QUndoStack *undoStack,
                             QObject *parent)
    : QObject(parent), m_prompts(prompts), m_undoStack(undoStack)
{
    m_prompts->setParent(this);
    m_undoStack->setParent(this);
    // Qt applies an undo limit only while the stack is empty, which holds here before any command
    // is pushed.
    m_undoStack->setUndoLimit(1);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &KvFileManager::isFileModifiedChanged);
    connect(m_undoStack, &QUndoStack::indexChanged, this, &KvFileManager::fileModified);
}

KvFileManager::~KvFileManager() = default;

bool KvFileManager::isFileModified()
{
    // An editor that still has the focus may hold an edit not yet pushed.
    commitFocusedWidget();
    return !m_undoStack->isClean();
}

QAction *KvFileManager::createUndoAction(QObject *parent)
{
    QAction *action = m_undoStack->createUndoAction(parent, tr("&Undo"));
    action->setShortcuts(QKeySequence::Undo);
    action->setStatusTip(tr("Undo action."));
    return action;
}

QAction *KvFileManager::createRedoAction(QObject *parent)
{
    QAction *action = m_undoStack->createRedoAction(parent, tr("&Redo"));
    action->setShortcuts(QKeySequence::Redo);
    action->setStatusTip(tr("Redo action."));
    return action;
}

bool KvFileManager::open()
{
    const QString path = m_prompts->openFileName();
    if (path.isEmpty())
        return false;
    return openFile(path);
}

bool KvFileManager::openFile(const QString &filename)
{
    // The path is copied before closeFile clears m_fileName, so it survives even when the argument
    // refers to that member.
    const QString path = filename;
    if (!closeFile(true))
        return false;
    bool opened = false;
    QString openedPath = path;
    // An existing path is loaded; any other path asks for new-design data with that path, and only
    // result 1 (accepted) creates the file.
    if (QFileInfo::exists(path)) {
        opened = loadFile(path);
    } else {
        std::unique_ptr<KvOpenNewFileData> data = requestNewFileData(path);
        if (data && data->result == 1) {
            openedPath = createNewFile(std::move(data));
            opened = !openedPath.isEmpty();
        }
    }
    if (opened) {
        resetUndoStack();
        // resetClean leaves the stack without a clean state, so the file reads as modified until
        // the next save.
        if (m_modifiedWhenOpened)
            m_undoStack->resetClean();
        setFileName(openedPath);
    }
    // The flag is cleared on failure too, so a failed attempt cannot mark the next file.
    m_modifiedWhenOpened = false;
    return opened;
}

bool KvFileManager::newFile()
{
    // The new-design data is asked for before the current file is closed, so cancelling it leaves
    // the open file untouched.
    std::unique_ptr<KvOpenNewFileData> data = requestNewFileData(QString());
    if (!data || data->result != 1)
        return false;
    if (!closeFile(true))
        return false;
    const QString path = createNewFile(std::move(data));
    const bool modified = m_modifiedWhenOpened;
    m_modifiedWhenOpened = false;
    if (path.isEmpty())
        return false;
    resetUndoStack();
    if (modified)
        m_undoStack->resetClean();
    setFileName(path);
    return true;
}

bool KvFileManager::closeFile(bool allowDiscard)
{
    if (m_fileName.isEmpty())
        return true;
    commitFocusedWidget();
    if (isFileModified()) {
        // Yes saves first, and a failed or cancelled save keeps the file open; No falls to the
        // default case and the changes are discarded.
        switch (m_prompts->askSaveChanges(allowDiscard)) {
        case QMessageBox::Yes:
            if (!save())
                return false;
            break;
        case QMessageBox::Cancel:
            return false;
        default:
            break;
        }
    }
    // When the subclass refuses to close, the file and the stack stay as they are.
    if (!closeCurrentFile())
        return false;
    resetUndoStack();
    setFileName(QString());
    return true;
}

bool KvFileManager::save()
{
    commitFocusedWidget();
    // An unnamed document goes through saveAs, which marks the stack clean itself; code is
    // generated on every save.
    const bool saved = m_fileName.isEmpty() ? saveAs() : saveFile(m_fileName, true);
    if (saved)
        m_undoStack->setClean();
    return saved;
}

bool KvFileManager::saveAs()
{
    commitFocusedWidget();
    const QString path = m_prompts->saveFileName();
    if (path.isEmpty())
        return false;
    if (!saveFile(path, true))
        return false;
    m_undoStack->setClean();
    setFileName(path);
    return true;
}

// 0 means no limit; Qt applies the change only while the stack is empty.
void KvFileManager::clearUndoLimit() { m_undoStack->setUndoLimit(0); }

void KvFileManager::resetUndoStack()
{
    // clear() moves the index, which would otherwise emit fileModified as if the user had edited;
    // cleanChanged stays connected, so the modified state still updates.
    disconnect(m_undoStack, &QUndoStack::indexChanged, this, &KvFileManager::fileModified);
    m_undoStack->clear();
    connect(m_undoStack, &QUndoStack::indexChanged, this, &KvFileManager::fileModified);
}

void KvFileManager::setFileName(const QString &path)
{
    // Made absolute before the directory changes, or a relative name would
    // later resolve against the file's own folder; every later step (save,
    // close, the title, recent files) uses this one path. Links are kept as
    // the user named them.
    m_fileName = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    if (!m_fileName.isEmpty())
        QDir::setCurrent(QFileInfo(m_fileName).absolutePath());
    emit filenameChanged(m_fileName);
}

} // namespace config_toolkit
} // namespace orvo
