#pragma once

#include "config_toolkit/schematic/KvSchematicContent.h"

#include <string>

namespace orvo::config_toolkit::schematic {

// The drawing as one compact JSON object: "components", "shapes", "wires".
std::string schematicToJson(const KvSchematicData &data);
// The style list as one compact JSON array.
std::string schematicStylesToJson(const KvSchematicData &data);

} // namespace orvo::config_toolkit::schematic
