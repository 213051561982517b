#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/devicedb/KvZuvVantryDieView.h"
#include "config_toolkit/zuv_arch/KvHwZuvNabroDieView.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

struct KvDcDevice;

// The nabro view of a die (root "Files"): the paths of its device-data files
// and its cores. Any other root element is refused.
KvResultOrError<std::shared_ptr<zuv_arch::KvHwZuvNabroDieView>>
readNabroDieView(const QString &path, bool validate);

// The vantry view of a die (root "View"): schematic files, module packages,
// SVD file and the user-controllable-processor flag. A file of another root
// element reads as an empty view.
KvResultOrError<std::shared_ptr<KvZuvVantryDieView>> readVantryDieView(const QString &path,
                                                                       bool validate);

// The die views of the device through the catalogue's cache: read once per
// die (devices of one die share the files) and never validated here.
KvResultOrError<const zuv_arch::KvHwZuvNabroDieView *>
getOrLoadNabroDieView(const KvDcDevice &device);
KvResultOrError<const KvZuvVantryDieView *> getOrLoadVantryDieView(const KvDcDevice &device);

// The pins of the device's die, through its nabro die view and the cache. A
// die view that names no pins file gives an empty record shared by all
// devices.
KvResultOrError<const zuv_arch::KvHwPins *> getOrLoadPins(const KvDcDevice &device);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
