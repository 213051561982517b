#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace zuv_orvo {

// One IP connectivity description: the IP name and version it is found
// under. Its registers, ports, wires and the rest are read once the chip
// builder needs them.
struct KvIpConnectivity
{
    QString juxName;
    int juxVersion = 0;
};

} // namespace zuv_orvo

namespace devicedb {

// Reads one IP connectivity description (root "ArchIP"). Any file that is
// no such description gives a failure, never an exception.
KvResultOrError<std::shared_ptr<zuv_orvo::KvIpConnectivity>> readIpConnectivity(const QString &path,
                                                                                bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
