#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/KvVersion.h"

#include <QFileInfo>
#include <QString>

namespace orvo {
namespace config_toolkit {

namespace content {
class IKvLocalPathUtils;
}

namespace devicedb {

// The version in a "version.xml" file: the text of its root "version".
KvResultOrError<KvVersion> readVersionFile(const QFileInfo &file);

// The version files of the library root, the personalities and the device
// database. A failure to find the folder is returned unchanged.
KvResultOrError<KvVersion> readDeviceSupportLibraryVersion(content::IKvLocalPathUtils &paths);
KvResultOrError<KvVersion> readPersonalitiesVersion(content::IKvLocalPathUtils &paths);
KvResultOrError<KvVersion> readDeviceDatabaseVersion(content::IKvLocalPathUtils &paths);

// The version file against a bound whose -1 parts are not compared: refused
// when above the bound (checkNotNewer) or below it (checkNotOlder).
KvError checkNotNewer(const KvVersion &bound, const QFileInfo &versionFile,
                      const QString &libraryPath, const QString &toolsPath);
KvError checkNotOlder(const KvVersion &bound, const QFileInfo &versionFile,
                      const QString &libraryPath, const QString &toolsPath);

// Personalities first, then the device database; the first refusal is the
// result. The general check refuses libraries newer than these tools, the
// design check libraries older than they need.
KvError checkDeviceSupportLibrary(content::IKvLocalPathUtils &paths);
KvError checkDeviceSupportLibraryForDesign(content::IKvLocalPathUtils &paths);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
