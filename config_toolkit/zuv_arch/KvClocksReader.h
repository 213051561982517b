#pragma once

#include "KvHwClocks.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Reads a die's clock layout file (root "ClockLayout", plain or in the
// data-file container): the root clocks with the signals each one feeds, the
// peripheral clock divider types and the numbered peripheral clock outputs.
// With `validate`, the file must first pass its schema.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwClocks>> readClocks(const QString &path,
                                                                  bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
