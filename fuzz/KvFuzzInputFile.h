#pragma once

// Readers of files from outside take a path: each fuzz input is written to
// one file in a temporary directory made once per process.
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace kvfuzz {

inline QString *&inputPathSlot()
{
    static QString *path = nullptr;
    return path;
}

// Called from LLVMFuzzerInitialize: the application object the readers
// need, and the input file's name.
inline void initInputFile(int *argc, char ***argv, const QString &fileName)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir; // after the application: destroyed before it
    static QString path = dir.filePath(fileName);
    inputPathSlot() = &path;
}

// Writes the input to the file and returns its path.
inline const QString &writeInputFile(const uint8_t *data, size_t size)
{
    const QString &path = *inputPathSlot();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

} // namespace kvfuzz
