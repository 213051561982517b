/*
 * Finds libraries and tools under two fixed roots, picking for each name the newest versioned
 * directory. findVersionedContent collects directories named exactly like the content, or the name
 * with a hyphen and two to four dot-separated numbers, and pickNewestContent chooses among them.
 * findLibrary and findTool store every result in a per-root cache. forEachContentFile walks the
 * files of a subdirectory, either of the libraries root itself or of each library below it.
 */
#include "KvExplicitLocationPathUtils.h"

#include "KvVersionedContent.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace orvo {
namespace config_toolkit {
namespace content {

namespace {

// Works on a copy, so the caller's QDir is left as it was; the roots are resolved against the
// working directory once, at construction.
QDir absolute(QDir dir)
{
    dir.makeAbsolute();
    return dir;
}

const QString &deviceDatabaseName()
{
    static const QString name = QStringLiteral("zuv");
    return name;
}

// The result is stored on the first miss, errors included, so a failing name is not searched on
// disk again.
KvResultOrError<QDir> cachedLookup(QHash<QString, KvResultOrError<QDir>> &cache, const QDir &root,
                                   const QString &name)
{
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, findVersionedContent(root, name));
    return it.value();
}

} // namespace

KvResultOrError<QDir> findVersionedContent(const QDir &root, const QString &name)
{
    const QRegularExpression pattern(
        QStringLiteral("^%1-\\d+(\\.\\d+){1,3}$").arg(QRegularExpression::escape(name)));
    std::vector<KvVersionedDir> candidates;
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // For a name without a hyphen, lastIndexOf gives -1, so mid receives 0 and the whole name
        // is tried as a version.
        if (entry == name) {
            // Named exactly like the content: the text after its last hyphen
            // is its version when it reads as one, else it counts as 0.
            const KvResultOrError<KvVersion> version =
                KvVersion::fromString(entry.mid(entry.lastIndexOf(QLatin1Char('-')) + 1));
            candidates.push_back({ QDir(root.absoluteFilePath(entry)),
                                   version.hasValue() ? version.value() : KvVersion(0, 0, 0, 0) });
        } else if (pattern.match(entry).hasMatch()) {
            // A number too large for a version part cannot be compared with
            // the others; such a directory is no candidate.
            const KvResultOrError<KvVersionedName> versioned = parseVersionedName(entry);
            if (versioned.hasValue())
                candidates.push_back(
                    { QDir(root.absoluteFilePath(entry)), versioned.value().version });
        }
    }
    // The choice among the candidates, and the result when there are none, come from
    // pickNewestContent.
    return pickNewestContent(name, root, std::move(candidates));
}

KvExplicitLocationPathUtils::KvExplicitLocationPathUtils(const QDir &librariesRoot,
                                                         const QDir &toolsRoot, int sourceKind)
    : m_librariesRoot(absolute(librariesRoot)), m_toolsRoot(absolute(toolsRoot)),
      m_sourceKind(sourceKind)
{ }

KvExplicitLocationPathUtils::KvExplicitLocationPathUtils(const QDir &base)
    : KvExplicitLocationPathUtils(QDir(base.absoluteFilePath(QStringLiteral("libraries"))),
                                  QDir(base.absoluteFilePath(QStringLiteral("tools"))), 3)
{ }

KvResultOrError<QDir> KvExplicitLocationPathUtils::deviceDatabaseDir()
{
    KvResultOrError<QDir> library = findLibrary(deviceDatabaseName());
    if (!library.hasValue())
        return library;
    QDir dir = library.value();
    // The database may sit in a subdirectory named like the library inside the chosen library
    // directory, or be that directory itself; the subdirectory wins when present.
    if (!dir.entryList({ deviceDatabaseName() }, QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        dir.cd(deviceDatabaseName());
    dir.makeAbsolute();
    return dir;
}

KvResultOrError<QDir> KvExplicitLocationPathUtils::findLibrary(const QString &name)
{
    return cachedLookup(m_libraryCache, m_librariesRoot, name);
}

KvResultOrError<QDir> KvExplicitLocationPathUtils::findTool(const QString &name)
{
    return cachedLookup(m_toolCache, m_toolsRoot, name);
}

void KvExplicitLocationPathUtils::forEachContentFile(
    const QString &subdirectory, const QString &suffix,
    const std::function<void(const QFileInfo &)> &callback)
{
    // The suffix filter is used only when the suffix is not empty; an empty suffix visits every
    // file.
    const QStringList nameFilters { QStringLiteral("*.%1").arg(suffix) };
    QStringList libraries;
    // When the libraries root itself holds the subdirectory, the root is the single library ".";
    // otherwise every directory below the root is treated as a library.
    if (m_librariesRoot.exists(subdirectory)
        && QFileInfo(m_librariesRoot.absoluteFilePath(subdirectory)).isDir())
        libraries << QStringLiteral(".");
    else
        libraries = m_librariesRoot.entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    for (const QString &library : libraries) {
        QDir start = m_librariesRoot;
        if (!start.cd(library))
            continue;
        start.cd(subdirectory); // a library without it is walked whole
        if (!start.exists())
            continue;
        // Hidden files are included and subdirectories are walked recursively; files reach the
        // callback in the iterator's order.
        QDirIterator it(start.absolutePath(), suffix.isEmpty() ? QStringList() : nameFilters,
                        QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            callback(QFileInfo(it.next()));
    }
}

} // namespace content
} // namespace config_toolkit
} // namespace orvo
