#pragma once

#include "config_toolkit/devicedb/IKvLocalPathUtils.h"

#include <QHash>

namespace orvo {
namespace config_toolkit {
namespace content {

// Path utilities over two explicitly given roots. Lookups are remembered,
// failures included, for the life of the object: content added on disk later
// is seen only by a new object.
class KvExplicitLocationPathUtils : public IKvLocalPathUtils
{
public:
    KvExplicitLocationPathUtils(const QDir &librariesRoot, const QDir &toolsRoot, int sourceKind);
    // An SDK: "libraries" and "tools" of the base directory.
    explicit KvExplicitLocationPathUtils(const QDir &base);

    int deviceSupportLibrarySource() const override { return m_sourceKind; }
    QDir librariesDir() const override { return m_librariesRoot; }
    QDir toolsDir() const override { return m_toolsRoot; }
    KvResultOrError<QDir> deviceDatabaseDir() override;
    KvResultOrError<QDir> findLibrary(const QString &name) override;
    KvResultOrError<QDir> findTool(const QString &name) override;
    void forEachContentFile(const QString &subdirectory, const QString &suffix,
                            const std::function<void(const QFileInfo &)> &callback) override;

private:
    QDir m_librariesRoot;
    QDir m_toolsRoot;
    QHash<QString, KvResultOrError<QDir>> m_toolCache;
    QHash<QString, KvResultOrError<QDir>> m_libraryCache;
    int m_sourceKind;
};

// The newest directory named `name` or "name-<2 to 4 numbers>" under `root`.
KvResultOrError<QDir> findVersionedContent(const QDir &root, const QString &name);

} // namespace content
} // namespace config_toolkit
} // namespace orvo
