#pragma once

#include "KvHwTriggers.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Reads a die's trigger layout file (root "TriggerLayout", plain or in the
// data-file container): every trigger group with its inputs and the targets
// of each output, all in file order. With `validate`, the file must first
// pass its schema.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwTriggers>> readTriggers(const QString &path,
                                                                      bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
