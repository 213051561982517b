/*
 * Reads the "version.xml" files of a device-support library and compares their versions against
 * fixed bounds. checkLibrary finds the personalities folder through the path utilities and checks
 * its version file, then does the same for the device database. The two public checks differ only
 * in direction and bounds. A folder that cannot be found, or a file that cannot be read, comes
 * back as its error before any comparison.
 */
#include "KvDeviceSupportLibraryVersion.h"

#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/devicedb/IKvLocalPathUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

const QString &versionFileName()
{
    static const QString name = QStringLiteral("version.xml");
    return name;
}

QFileInfo versionFileIn(const QDir &dir)
{
    return QFileInfo(dir.absoluteFilePath(versionFileName()));
}

// Lets the read functions pass a failed folder lookup on as their result without reading anything.
KvResultOrError<KvVersion> readVersionIn(const KvResultOrError<QDir> &dir)
{
    if (!dir.hasValue())
        return dir.error();
    return readVersionFile(versionFileIn(dir.value()));
}

enum class Direction { NotNewer, NotOlder };

KvError checkVersion(Direction direction, const KvVersion &bound, const QFileInfo &versionFile,
                     const QString &libraryPath, const QString &toolsPath)
{
    const KvResultOrError<KvVersion> version = readVersionFile(versionFile);
    if (!version.hasValue())
        return version.error();
    // The comparison is made on the file's version masked by the bound, so parts the bound leaves
    // at -1 do not decide it.
    const KvVersion masked = KvVersion::masked(bound, version.value());
    // Example with bound 1.-1.-1.-1: a library at 2.0 is refused as newer, while 1.7.3 passes.
    if (direction == Direction::NotNewer && bound < masked) {
        return KvError(-1,
                       QCoreApplication::translate(
                           "KvDeviceSupportLibraryVersion",
                           "The referenced 'device support library' is newer than the supported "
                           "version. Either downgrade the version of the 'device support library' "
                           "referenced or upgrade the version of tools being used.\n\nCurrent "
                           "library:\n%1\n\nCurrent tools:\n%2")
                           .arg(libraryPath, toolsPath));
    }
    // Example with bound 1.1.2.-1: 1.1.1 is refused as older, while 1.1.2 and 1.2.0 pass.
    if (direction == Direction::NotOlder && masked < bound) {
        return KvError(
            -1,
            QCoreApplication::translate(
                "KvDeviceSupportLibraryVersion",
                "The referenced 'device support library' is older than the supported "
                "version. Either upgrade the referenced library or downgrade the tools being "
                "used.\n\nCurrent library:\n%1\n\nCurrent tools:\n%2")
                .arg(libraryPath, toolsPath));
    }
    return KvError::success();
}

KvError checkLibrary(content::IKvLocalPathUtils &paths, Direction direction,
                     const KvVersion &personalitiesBound, const KvVersion &databaseBound)
{
    // Both paths are used only in the refusal messages, which name the library and tools roots
    // rather than the version file.
    const QString libraryPath = paths.librariesDir().absolutePath();
    const QString toolsPath = paths.toolsDir().absolutePath();

    const KvResultOrError<QDir> personalities = paths.findLibrary(QStringLiteral("personalities"));
    if (!personalities.hasValue())
        return personalities.error();
    // Personalities come first: a refusal here returns before the device database folder is even
    // looked up.
    KvError result = checkVersion(direction, personalitiesBound,
                                  versionFileIn(personalities.value()), libraryPath, toolsPath);
    if (result.isError())
        return result;

    const KvResultOrError<QDir> database = paths.deviceDatabaseDir();
    if (!database.hasValue())
        return database.error();
    return checkVersion(direction, databaseBound, versionFileIn(database.value()), libraryPath,
                        toolsPath);
}

} // namespace

KvResultOrError<KvVersion> readVersionFile(const QFileInfo &file)
{
    const QString path = file.filePath();
    KvRegularFile f(path);
    // Failing to open the file gives the "Cannot open file" error with its path. This message and
    // the malformed one are not translated.
    if (!f.openRegular())
        return KvError(-1, QStringLiteral("Cannot open file, '%1'.").arg(path));
    QXmlStreamReader reader(&f);
    // Skips anything before the first element, which must be "version". An empty or non-XML file
    // has no start element and gets the malformed error.
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (!reader.isStartElement() || reader.name() != QLatin1String("version"))
        return KvError(-1, QStringLiteral("Malformed file contents, '%1'.").arg(path));
    // A nested element ends the text: what was read before it is the version.
    return KvVersion::fromString(
        reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
}

KvResultOrError<KvVersion> readDeviceSupportLibraryVersion(content::IKvLocalPathUtils &paths)
{
    return readVersionFile(versionFileIn(paths.librariesDir()));
}

KvResultOrError<KvVersion> readPersonalitiesVersion(content::IKvLocalPathUtils &paths)
{
    return readVersionIn(paths.findLibrary(QStringLiteral("personalities")));
}

KvResultOrError<KvVersion> readDeviceDatabaseVersion(content::IKvLocalPathUtils &paths)
{
    return readVersionIn(paths.deviceDatabaseDir());
}

KvError checkNotNewer(const KvVersion &bound, const QFileInfo &versionFile,
                      const QString &libraryPath, const QString &toolsPath)
{
    return checkVersion(Direction::NotNewer, bound, versionFile, libraryPath, toolsPath);
}

KvError checkNotOlder(const KvVersion &bound, const QFileInfo &versionFile,
                      const QString &libraryPath, const QString &toolsPath)
{
    return checkVersion(Direction::NotOlder, bound, versionFile, libraryPath, toolsPath);
}

KvError checkDeviceSupportLibrary(content::IKvLocalPathUtils &paths)
{
    // The general check looks only at the major part: a personalities or database major version
    // above 1 is refused.
    static const KvVersion personalitiesBound(1, -1, -1, -1);
    static const KvVersion databaseBound(1, -1, -1, -1);
    return checkLibrary(paths, Direction::NotNewer, personalitiesBound, databaseBound);
}

KvError checkDeviceSupportLibraryForDesign(content::IKvLocalPathUtils &paths)
{
    // Designs need personalities of at least 1.0 and a device database of at least 1.1.2.
    static const KvVersion personalitiesBound(1, 0, -1, -1);
    static const KvVersion databaseBound(1, 1, 2, -1);
    return checkLibrary(paths, Direction::NotOlder, personalitiesBound, databaseBound);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
