#pragma once

// Fixture copies for tests and benchmarks alike: no test framework here.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kvtest {

// Copies the directory's files and subdirectories into target (created when
// missing), replacing files already there; every copy is writable by its
// owner (fixtures are edited in place) and keeps its other permissions, so
// that tool scripts stay executable. False when a copy fails.
inline bool copyDirectory(const QString &source, const QString &target)
{
    const QDir from(source);
    if (!from.exists() || !QDir().mkpath(target))
        return false;
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = QDir(target).filePath(from.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(copy))
                return false;
        } else if (!QDir().mkpath(QFileInfo(copy).absolutePath())
                   || (QFileInfo::exists(copy) && !QFile::remove(copy))
                   || !QFile::copy(path, copy)
                   || !QFile(copy).setPermissions(QFile(copy).permissions() | QFile::ReadOwner
                                                  | QFile::WriteOwner)) {
            return false;
        }
    }
    return true;
}

} // namespace kvtest
