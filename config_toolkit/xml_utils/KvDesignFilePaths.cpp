/*
 * Resolves paths written inside a design file against that file's directory. It also reads the
 * library hint path from the design's root element without loading the rest, then passes that
 * value through the same resolver.
 */
#include "KvDesignFilePaths.h"

#include "config_toolkit/KvRegularFile.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

QString resolveDesignFilePath(const QFileInfo &designFile, const QString &path)
{
    if (path.isEmpty())
        return path;
    const QDir dir(designFile.absolutePath());
    const QFileInfo target(dir.absoluteFilePath(path));
    // An existing target is resolved by the file system, so links and ".." are followed. A missing
    // one is only cleaned as text: "lib/../x.lib" next to "/d/a.design" becomes "/d/x.lib".
    if (target.exists())
        return target.canonicalFilePath();
    return QDir::cleanPath(target.absoluteFilePath());
}

QString readDesignFileLibraryHintPath(const QFileInfo &designFile)
{
    KvRegularFile file(designFile.absoluteFilePath());
    if (!file.openRegular())
        return QString();
    QXmlStreamReader reader(&file);
    // Only the first start element is read. An absent attribute gives an empty string, and the
    // resolver returns that unchanged.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("Design"))
        return QString();
    return resolveDesignFilePath(
        designFile,
        reader.attributes().value(QLatin1String("device_library_hint_path")).toString());
}

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
