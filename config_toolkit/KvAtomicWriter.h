#pragma once

#include "KvError.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QSaveFile;

namespace orvo {
namespace config_toolkit {

// The one writer of text files: every file is written as UTF-8, whatever the
// locale, and replaced as a whole. The new content goes to a temporary file
// beside the target, which then takes the target's place and keeps the old
// file's permissions. Where the directory allows no temporary file but the
// file itself is writable, the file is written in place instead.
//
// Files added to one writer are replaced together: prepare writes every
// temporary file, commit then puts them in place one after the other, and
// when one of them fails the files already replaced get their old content
// back (a file that did not exist is removed again).
class KvAtomicWriter
{
public:
    enum class Failure {
        None,
        Open, // no temporary file and no way to write the file in place
        Write, // the content could not be written or put in place
    };

    struct Status
    {
        Failure failure = Failure::None;
        QString path; // the file that failed
        QString errorText; // the system's own description

        bool isError() const { return failure != Failure::None; }
        // Success, or an error naming the file and the system's cause.
        KvError toError() const;
    };

    KvAtomicWriter();
    ~KvAtomicWriter();
    KvAtomicWriter(const KvAtomicWriter &) = delete;
    KvAtomicWriter &operator=(const KvAtomicWriter &) = delete;

    // The text is written exactly as given (no line break is added).
    void add(const QString &path, const QString &text);

    // Writes the temporary files. On failure nothing has been replaced.
    Status prepare();
    // Puts the prepared files in place (prepares them first when that has
    // not been done). On failure no file has changed.
    Status commit();

    // One file, replaced as a whole.
    static Status write(const QString &path, const QString &text);

private:
    struct Entry;
    Status commitEntry(Entry &entry);
    void restore(Entry &entry);

    std::vector<std::unique_ptr<Entry>> m_entries;
    bool m_prepared = false;
};

} // namespace config_toolkit
} // namespace orvo
