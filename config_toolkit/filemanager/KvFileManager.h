#pragma once

#include "config_toolkit/filemanager/KvOpenNewFileData.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QUndoStack;

namespace orvo {
namespace config_toolkit {

class KvDesignFileUserPrompts;

// The document side of an editor: one open file at a time with the undo
// stack of its edits. It runs the user's flows (open, new, close with the
// save question, save, save as) and asks every question through the prompts;
// how a file is read and written is left to the six pure virtual operations
// of a subclass, which report their own failures to the user. The document
// is modified exactly while its undo stack is not clean.
class KvFileManager : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of the prompts and of the undo stack (made children of
    // the manager); the stack keeps one command (undo limit 1).
    KvFileManager(KvDesignFileUserPrompts *prompts, QUndoStack *undoStack,
                  QObject *parent = nullptr);
    ~KvFileManager() override;

    bool isFileModified();
    QAction *createUndoAction(QObject *parent);
    QAction *createRedoAction(QObject *parent);

    bool open();
    bool newFile();
    bool closeFile(bool allowDiscard);
    bool save();
    bool saveAs();
    void clearUndoLimit();

    // The open file's absolute path; empty while no file is open.
    QString fileName() const { return m_fileName; }
    KvDesignFileUserPrompts *prompts() const { return m_prompts; }
    QUndoStack *undoStack() const { return m_undoStack; }

public slots:
    bool openFile(const QString &filename);

signals:
    void isFileModifiedChanged();
    void fileModified();
    void filenameChanged(const QString &fileName);

protected:
    virtual bool loadFile(const QString &path) = 0;
    virtual std::unique_ptr<KvOpenNewFileData> requestNewFileData(const QString &path) = 0;
    virtual QString createNewFile(std::unique_ptr<KvOpenNewFileData> data) = 0;
    virtual bool closeCurrentFile() = 0;
    virtual bool saveFile(const QString &path, bool generateCode) = 0;
    virtual bool saveFileOnly(const QString &path) = 0;

    // Empties the stack without announcing an edit (no fileModified).
    void resetUndoStack();
    // Keeps the name absolute, then makes the file's folder the current
    // directory, so that relative paths resolve beside the open file.
    void setFileName(const QString &path);
    // Called while a file is being opened or created: the file counts as
    // modified once it is open (it holds a change not yet saved).
    void markModifiedWhenOpened() { m_modifiedWhenOpened = true; }

private:
    KvDesignFileUserPrompts *m_prompts;
    QUndoStack *m_undoStack;
    QString m_fileName;
    bool m_modifiedWhenOpened = false;
};

} // namespace config_toolkit
} // namespace orvo
