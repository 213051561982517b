#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/devicedb/zuv_arch/KvHwClocks.h"
#include "config_toolkit/devicedb/zuv_arch/KvHwInterrupts.h"
#include "config_toolkit/devicedb/zuv_arch/KvHwPins.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Readers of a die's device-data files, plain or in the data-file container,
// each refusing a file of another root element. The device-data cache calls
// them with validate off.

// Pins (root "Pins"): pads and packages, each name at most once.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwPins>> readPins(const QString &path, bool validate);

// Clock layout (root "ClockLayout"), checked for its root and version.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwClocks>> readClocks(const QString &path,
                                                                  bool validate);

// Interrupt layout (root "InterruptLayout"), checked for its root and version.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwInterrupts>> readInterrupts(const QString &path,
                                                                          bool validate);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
