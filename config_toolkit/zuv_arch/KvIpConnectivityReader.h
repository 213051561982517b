#pragma once

#include "KvIpConnectivity.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Reads one IP connectivity description (root "ArchIP", plain or in the
// data-file container). With `validate`, the file must first pass its schema.
// Failures are results with code -1, never exceptions; only XML errors carry
// a position, the description's own errors are the message alone.
KvResultOrError<std::shared_ptr<zuv_orvo::KvIpConnectivity>> readIpConnectivity(const QString &path,
                                                                                bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
