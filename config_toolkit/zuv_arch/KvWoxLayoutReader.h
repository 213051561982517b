#pragma once

#include "KvHwZafArray.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Reads a die's digital-interconnect layout file (root "WOXLayout", plain or
// in the data-file container): every WOX with the signals wired to its
// terminals. With `validate`, the file must first pass its schema, which
// knows one connection type fewer than the reader ("PORT_IF").
KvResultOrError<std::shared_ptr<zuv_arch::KvHwZafArray>> readWoxLayout(const QString &path,
                                                                       bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
