#include "KvPinPackageSchematicGenerator.h"

#include "config_toolkit/devicedb/KvPinPackage.h"

namespace orvo::config_toolkit::schematic {

std::unique_ptr<KvPinPackageSchematicGenerator>
createPinPackageSchematicGenerator(std::string deviceName, const devicedb::KvPinPackage &pinPackage,
                                   std::function<std::string(int, int)> portName,
                                   std::function<std::string(int)> portNumberName)
{
    Q_UNUSED(deviceName)
    Q_UNUSED(pinPackage)
    Q_UNUSED(portName)
    Q_UNUSED(portNumberName)
    return std::make_unique<KvPinPackageSchematicGenerator>();
}

} // namespace orvo::config_toolkit::schematic
