#pragma once

#include "KvHwPins.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Reads a die's pins file (root "Pins", plain or in the data-file
// container): the pads with their fixed functions and the packages with
// their pins, each pad and package name at most once. With `validate`, the
// file must first pass its schema.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwPins>> readPins(const QString &path, bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
