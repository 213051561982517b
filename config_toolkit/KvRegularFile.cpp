#include "KvRegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace orvo {
namespace config_toolkit {

namespace {

QString trRegularFile(const char *text)
{
    return QCoreApplication::translate("KvRegularFile", text);
}

bool isProgramResource(const QString &path)
{
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"));
}

} // namespace

bool KvRegularFile::openRegular(qint64 maxSize)
{
    if (isOpen())
        close();
    const QString path = fileName();
    // The program's own resources are regular by nature and never outside.
    if (!isProgramResource(path)) {
#ifdef Q_OS_UNIX
        // Looked at before it is opened: opening a FIFO for reading waits
        // for a writer, and opening a device may do something of its own.
        struct stat status;
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return open(QIODevice::ReadOnly); // the open tells why
        if (!S_ISREG(status.st_mode)) {
            setErrorString(trRegularFile("Not a regular file"));
            return false;
        }
#else
        const QFileInfo info(path);
        if (info.exists() && !info.isFile()) {
            setErrorString(trRegularFile("Not a regular file"));
            return false;
        }
#endif
    }
    if (!open(QIODevice::ReadOnly))
        return false;
    // Looked at again once open, on what was opened: the path may have
    // been given another file in between.
    bool regular = true;
#ifdef Q_OS_UNIX
    struct stat opened;
    if (!isProgramResource(path))
        regular = ::fstat(handle(), &opened) == 0 && S_ISREG(opened.st_mode);
#endif
    if (!regular || isSequential()) {
        close();
        setErrorString(trRegularFile("Not a regular file"));
        return false;
    }
    if (size() > maxSize) {
        close();
        setErrorString(trRegularFile("The file is larger than %1 bytes.").arg(maxSize));
        return false;
    }
    return true;
}

} // namespace config_toolkit
} // namespace orvo
