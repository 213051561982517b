/*
 * Implements the four ways a library path is looked for. The override and hint links answer with a
 * path they are given or read. The default and SDK links walk upward one directory per step from a
 * start directory. A walk stops at the ceiling, or where cdUp fails at the file-system root.
 * Ceilings are made absolute and cleaned once in the constructors, so each step compares like with
 * like.
 */
#include "KvDeviceSupportLibraryFinderLinks.h"

#include "config_toolkit/xml_utils/KvDesignFilePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

QString normalised(const QString &path)
{
    // An empty path stays empty and so means "no ceiling", rather than the current directory that
    // QDir on an empty path would give.
    return path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

bool isCeiling(const QDir &dir, const QString &ceiling)
{
    // Example: with ceiling "/home/u", a walk from "/home/u/p/d" looks in "/home/u/p/d" and
    // "/home/u/p", then stops at "/home/u" without looking in it.
    return !ceiling.isEmpty() && QDir::cleanPath(dir.absolutePath()) == ceiling;
}

// Depth first in listing order; hidden entries and links to directories are
// not entered, so the walk always ends.
QString firstLibraryFileBelow(const QDir &dir)
{
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // The name must match exactly, including case, unlike the chain's suffix check. Entries
        // are taken in name order, so a subdirectory sorting before the file is searched first.
        if (entry.isFile() && entry.fileName() == QLatin1String("devicesupport.xml"))
            return entry.absoluteFilePath();
        if (entry.isDir() && !entry.isSymLink()) {
            const QString found = firstLibraryFileBelow(QDir(entry.absoluteFilePath()));
            if (!found.isEmpty())
                return found;
        }
    }
    return QString();
}

} // namespace

KvDeviceSupportLibraryOverrideLink::KvDeviceSupportLibraryOverrideLink(const QString &path,
                                                                       int sourceKind)
    : m_path(path), m_sourceKind(sourceKind)
{ }

KvResultOrError<QString> KvDeviceSupportLibraryOverrideLink::find() const
{
    // An empty path counts as not given, so the chain moves on to its next link.
    if (m_path.isEmpty())
        return noDeviceSupportLibraryPathError();
    return m_path;
}

KvDeviceSupportLibraryHintPathLink::KvDeviceSupportLibraryHintPathLink(
    const QString &designFilePath)
    : m_designFilePath(designFilePath)
{ }

KvResultOrError<QString> KvDeviceSupportLibraryHintPathLink::find() const
{
    const QString hint = xml_utils::readDesignFileLibraryHintPath(QFileInfo(m_designFilePath));
    // A design without a hint, or one that cannot be read for it, leaves the search to later
    // links.
    if (hint.isEmpty())
        return noDeviceSupportLibraryPathError();
    return hint;
}

KvDeviceSupportLibraryDefaultLink::KvDeviceSupportLibraryDefaultLink(const QString &startPath,
                                                                     const QString &ceiling)
    : m_startPath(startPath), m_ceiling(normalised(ceiling))
{ }

KvResultOrError<QString> KvDeviceSupportLibraryDefaultLink::find() const
{
    // The start path names a file, so the walk begins in its directory; with no start path it
    // begins in the current directory.
    QDir dir(m_startPath.isEmpty() ? QDir::currentPath() : QFileInfo(m_startPath).absolutePath());
    for (;;) {
        if (isCeiling(dir, m_ceiling))
            return noDeviceSupportLibraryPathError();
        // Name filters of QDir match ignoring case unless asked otherwise.
        if (!dir.entryList({ QStringLiteral("Makefile") }, QDir::Files, QDir::Name).isEmpty())
            break;
        if (!dir.cdUp())
            return noDeviceSupportLibraryPathError();
    }
    // Only the nearest Makefile directory is searched. If nothing lies below it, the walk does not
    // resume upward.
    const QString found = firstLibraryFileBelow(dir);
    if (found.isEmpty())
        return noDeviceSupportLibraryPathError();
    return found;
}

KvDeviceSupportLibrarySdkLink::KvDeviceSupportLibrarySdkLink(const QString &startDirectory,
                                                             const QString &stopDirectory,
                                                             const QString &applicationDirectory)
    : m_startDirectory(startDirectory), m_stopDirectory(normalised(stopDirectory)),
      m_applicationDirectory(applicationDirectory)
{ }

KvResultOrError<QString> KvDeviceSupportLibrarySdkLink::find() const
{
    QString start = m_startDirectory;
    // An explicit start directory wins; otherwise the given application directory is used, and
    // failing that the running program's directory.
    if (start.isEmpty())
        start = m_applicationDirectory.isEmpty() ? QCoreApplication::applicationDirPath()
                                                 : m_applicationDirectory;
    QDir dir(start);
    for (;;) {
        if (isCeiling(dir, m_stopDirectory))
            return noDeviceSupportLibraryPathError();
        // The start directory itself is tested before any cdUp, so a start directory holding
        // "tools" is answered as it is, cleaned.
        if (!dir.entryList({ QStringLiteral("tools") }, QDir::Dirs | QDir::NoDotAndDotDot)
                 .isEmpty())
            return QDir::cleanPath(dir.absolutePath());
        if (!dir.cdUp())
            return noDeviceSupportLibraryPathError();
    }
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
