#pragma once

#include "KvHwInterrupts.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Reads a die's interrupt layout file (root "InterruptLayout", plain or in
// the data-file container): every interrupt line by number with its source
// signal and deep-sleep flag. With `validate`, the file must first pass its
// schema.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwInterrupts>> readInterrupts(const QString &path,
                                                                          bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
