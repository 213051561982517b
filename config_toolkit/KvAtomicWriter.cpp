#include "KvAtomicWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orvo {
namespace config_toolkit {

KvError KvAtomicWriter::Status::toError() const
{
    if (!isError())
        return KvError::success();
    return KvError(QCoreApplication::translate("KvAtomicWriter", "Unable to write the file %1: %2")
                       .arg(path, errorText));
}

struct KvAtomicWriter::Entry
{
    QString path;
    QByteArray bytes;
    // The prepared temporary file; none when the file is written in place.
    std::unique_ptr<QSaveFile> file;
    bool inPlace = false;
    // The file already holds exactly these bytes: it is written over in
    // place, which gives it a new modification time without a temporary
    // file, a sync and a rename, and cannot leave it half written.
    bool unchanged = false;
    bool existed = false;
    QFileDevice::Permissions permissions;
    // What the file held, to put back when a later file of the same commit
    // fails.
    bool backedUp = false;
    QByteArray oldBytes;
    // The target no longer holds its old content.
    bool replaced = false;
};

// The file's own mode. The "User" flags say what the current user may do
// with it, not what its mode is: copied along, they would give a read-only
// file an owner's write bit whenever root rewrites it.
static QFileDevice::Permissions modeOf(const QFileInfo &info)
{
    return info.permissions()
        & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// The file's content when it has the given size (a file of another size
// cannot hold the same bytes, so it is not read).
static bool readIfSize(const QString &path, qint64 size, QByteArray *bytes)
{
    QFile file(path);
    if (file.size() != size || !file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

static KvAtomicWriter::Status failure(KvAtomicWriter::Failure kind, const QString &path,
                                      const QString &errorText)
{
    KvAtomicWriter::Status status;
    status.failure = kind;
    status.path = path;
    status.errorText = errorText;
    return status;
}

KvAtomicWriter::KvAtomicWriter() = default;

// Temporary files that were never committed are removed by QSaveFile.
KvAtomicWriter::~KvAtomicWriter() = default;

void KvAtomicWriter::add(const QString &path, const QString &text)
{
    auto entry = std::make_unique<Entry>();
    entry->path = path;
    entry->bytes = text.toUtf8();
    m_entries.push_back(std::move(entry));
    m_prepared = false;
}

KvAtomicWriter::Status KvAtomicWriter::prepare()
{
    const bool several = m_entries.size() > 1;
    for (auto &entry : m_entries) {
        entry->file.reset();
        entry->inPlace = false;
        entry->unchanged = false;
        entry->replaced = false;
        entry->backedUp = false;
        entry->oldBytes.clear();
        const QFileInfo info(entry->path);
        entry->existed = info.isFile();
        entry->permissions = modeOf(info);

        // A file of the new size is read once: to compare, and as the backup
        // when it differs.
        QByteArray current;
        const bool read = entry->existed && info.isWritable()
            && readIfSize(entry->path, entry->bytes.size(), &current);
        if (read && current == entry->bytes) {
            entry->unchanged = true;
            continue;
        }

        auto file = std::make_unique<QSaveFile>(entry->path);
        file->setDirectWriteFallback(false);
        if (file->open(QIODevice::WriteOnly)) {
            if (entry->existed)
                file->setPermissions(entry->permissions);
            if (file->write(entry->bytes) != entry->bytes.size()) {
                const Status status = failure(Failure::Write, entry->path, file->errorString());
                for (auto &other : m_entries)
                    other->file.reset();
                return status;
            }
            entry->file = std::move(file);
        } else if (info.isFile() && info.isWritable()) {
            // The directory takes no temporary file: the file is written in
            // place when the others are committed.
            entry->inPlace = true;
        } else {
            const Status status = failure(Failure::Open, entry->path, file->errorString());
            for (auto &other : m_entries)
                other->file.reset();
            return status;
        }

        if (read && (several || entry->inPlace)) {
            entry->oldBytes = current;
            entry->backedUp = true;
        } else if (entry->existed && (several || entry->inPlace)) {
            QFile old(entry->path);
            if (old.open(QIODevice::ReadOnly)) {
                entry->oldBytes = old.readAll();
                entry->backedUp = old.error() == QFileDevice::NoError;
            }
        }
    }
    m_prepared = true;
    return Status();
}

KvAtomicWriter::Status KvAtomicWriter::commit()
{
    if (!m_prepared) {
        const Status prepared = prepare();
        if (prepared.isError())
            return prepared;
    }
    m_prepared = false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Status status = commitEntry(*m_entries[i]);
        if (status.isError()) {
            for (std::size_t j = 0; j <= i; ++j)
                restore(*m_entries[j]);
            for (auto &entry : m_entries)
                entry->file.reset();
            return status;
        }
    }
    return Status();
}

KvAtomicWriter::Status KvAtomicWriter::commitEntry(Entry &entry)
{
    if (entry.unchanged) {
        // Checked again: what changed since the preparation is replaced as a
        // whole, like any other changed file.
        QFile file(entry.path);
        if (file.open(QIODevice::ReadWrite) && file.readAll() == entry.bytes && file.seek(0)
            && file.write(entry.bytes) == entry.bytes.size() && file.flush())
            return Status();
        file.close();
        entry.unchanged = false;
        entry.inPlace = true;
    }
    if (!entry.inPlace) {
        const bool committed = entry.file->commit();
        const QString errorText = entry.file->errorString();
        entry.file.reset();
        if (!committed)
            return failure(Failure::Write, entry.path, errorText);
        entry.replaced = true;
        return Status();
    }
    QSaveFile file(entry.path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return failure(Failure::Open, entry.path, file.errorString());
    entry.replaced = true;
    if (file.write(entry.bytes) != entry.bytes.size() || !file.commit())
        return failure(Failure::Write, entry.path, file.errorString());
    return Status();
}

void KvAtomicWriter::restore(Entry &entry)
{
    if (!entry.replaced)
        return;
    entry.replaced = false;
    if (!entry.existed) {
        QFile::remove(entry.path);
        return;
    }
    if (!entry.backedUp)
        return;
    QSaveFile file(entry.path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(entry.permissions);
    if (file.write(entry.oldBytes) == entry.oldBytes.size())
        file.commit();
}

KvAtomicWriter::Status KvAtomicWriter::write(const QString &path, const QString &text)
{
    KvAtomicWriter writer;
    writer.add(path, text);
    return writer.commit();
}

} // namespace config_toolkit
} // namespace orvo
