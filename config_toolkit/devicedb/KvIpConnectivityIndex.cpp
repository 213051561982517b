/*
 * Finds IP connectivity descriptions by IP name and version for a device. loadIpConnectivity takes
 * the device's architecture view, then the index of the tree at the view's connectivityPath
 * through the device's cache, and then looks up the name and the version in turn.
 * readIpConnectivityIndex builds that index by reading every regular file below the directory with
 * readIpConnectivity.
 */
#include "KvIpConnectivityIndex.h"

#include "KvZuvVantryArchView.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {
QString trIpConnectivityIndex(const char *text)
{
    return QCoreApplication::translate("KvIpConnectivityIndex", text);
}
} // namespace

KvResultOrError<const zuv_orvo::KvIpConnectivity *>
loadIpConnectivity(const KvDcDevice &device, const QString &name, int version)
{
    const KvResultOrError<const KvZuvVantryArchView *> view = archViewOf(device);
    // A failure to get the architecture view is passed on with its own error.
    if (!view.hasValue())
        return view.error();
    static const KvDeviceDataLoader<KvIpConnectivityIndex> loader = readIpConnectivityIndex;
    const KvResultOrError<const KvIpConnectivityIndex *> index =
        device.getOrLoad<KvIpConnectivityIndex>(view.value()->connectivityPath, false, loader);
    // A failure of the cached index load is reported with this fixed message instead of its own.
    if (!index.hasValue())
        return KvError(-1, trIpConnectivityIndex("Cannot parse IP connectivity files."));
    const auto byName = index.value()->constFind(name);
    if (byName != index.value()->constEnd()) {
        const auto byVersion = byName->constFind(version);
        if (byVersion != byName->constEnd())
            return static_cast<const zuv_orvo::KvIpConnectivity *>(byVersion->get());
    }
    return KvError(-1,
                   trIpConnectivityIndex("IP Connectivity with name '%1', version '%2' not found.")
                       .arg(name)
                       .arg(version));
}

KvResultOrError<std::shared_ptr<KvIpConnectivityIndex>> readIpConnectivityIndex(const QString &path,
                                                                                bool validate)
{
    auto index = std::make_shared<KvIpConnectivityIndex>();
    // A view without a connectivity location names no tree; walking "" would
    // read the working directory instead.
    if (path.isEmpty())
        return index;
    // Regular files at any depth, whatever their names; links to directories
    // are not followed, so a link cannot make the walk endless.
    QDirIterator files(path, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const KvResultOrError<std::shared_ptr<zuv_orvo::KvIpConnectivity>> description =
            readIpConnectivity(files.next(), validate);
        // Any file that does not read as a description is skipped silently, so one bad file never
        // fails the whole index.
        if (!description.hasValue())
            continue;
        auto &versions = (*index)[description.value()->juxName];
        // With two files of the same name and version, the first one the walk reaches stays, so
        // which one is kept depends on the directory iteration order.
        if (!versions.contains(description.value()->juxVersion))
            versions.insert(description.value()->juxVersion, description.value());
    }
    return index;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
