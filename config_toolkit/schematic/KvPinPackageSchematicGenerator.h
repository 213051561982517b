#pragma once

#include "config_toolkit/schematic/IKvSchematicGenerator.h"

#include <functional>
#include <memory>
#include <string>

namespace orvo::config_toolkit {
namespace devicedb {
class KvPinPackage;
}

namespace schematic {

// The package diagram of a device: its pin package with the pins around or
// under it.
//
// Stand-in until the pin-package drawing lands: it draws nothing, so its
// content, styles and shape styles are empty.
class KvPinPackageSchematicGenerator : public IKvSchematicGenerator
{
public:
    const KvSchematicContent &schematicData() const override { return m_content; }
    std::vector<KvSchematicStyle> styles() const override { return {}; }
    std::unordered_map<std::string, std::string>
    shapeStyles(const std::unordered_set<std::string> &) const override
    {
        return {};
    }

private:
    KvSchematicContent m_content;
};

// The package diagram of the device, or null when it cannot be drawn.
// `portName` names a port pin (port, pin), `portNumberName` a whole port.
std::unique_ptr<KvPinPackageSchematicGenerator>
createPinPackageSchematicGenerator(std::string deviceName, const devicedb::KvPinPackage &pinPackage,
                                   std::function<std::string(int, int)> portName,
                                   std::function<std::string(int)> portNumberName);

} // namespace schematic
} // namespace orvo::config_toolkit
