#pragma once

#include "KvDcDevice.h"
#include "config_toolkit/zuv_arch/KvIpConnectivityReader.h"

#include "config_toolkit/KvResultOrError.h"

#include <QHash>
#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Every IP connectivity description of one connectivity tree, by IP name
// (exact) and version; one description per pair.
using KvIpConnectivityIndex =
    QHash<QString, QHash<int, std::shared_ptr<zuv_orvo::KvIpConnectivity>>>;

// The description of an IP name and version for a device. The tree its
// architecture view names is read once per cache and shared by every device
// that names it.
KvResultOrError<const zuv_orvo::KvIpConnectivity *>
loadIpConnectivity(const KvDcDevice &device, const QString &name, int version);

// Reads every file below the directory, at any depth; files that are no
// description are left out, and of two with the same name and version the
// first one read stays. Never fails: a missing directory gives an empty index.
KvResultOrError<std::shared_ptr<KvIpConnectivityIndex>> readIpConnectivityIndex(const QString &path,
                                                                                bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
