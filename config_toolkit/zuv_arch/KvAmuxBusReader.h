#pragma once

#include "KvHwAmuxBus.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Reads a die's analog-mux bus file (root "AmuxBus", plain or in the
// data-file container): its segments and switches in file order. With
// `validate`, the file must first pass its schema.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwAmuxBus>> readAmuxBus(const QString &path,
                                                                    bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
