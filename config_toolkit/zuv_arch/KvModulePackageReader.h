#pragma once

#include "KvHwModulePinPackage.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Reads a module's package file (root "ModulePackage", plain or in the
// data-file container). With `validate`, the file must first pass its
// schema. Failures are results with code -1: XML errors and incomplete
// signal attributes carry a position, the file's own errors (root, layout,
// module connection) are the message alone.
KvResultOrError<std::shared_ptr<zuv_orvo::KvHwModulePinPackage>>
readModulePackage(const QString &path, bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
