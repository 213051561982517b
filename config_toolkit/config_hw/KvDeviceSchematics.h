#pragma once

#include "config_toolkit/devicedb/KvZuvVantryDieView.h"
#include "config_toolkit/schematic/IKvSchematicGenerator.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
class KvWoundedResources;
} // namespace devicedb
namespace config_hw {

// The diagrams of a device. These are operations of the per-device design,
// taking what the design holds: its device record, its wounded resources and
// its table of generators.

// Diagram kinds, the numbers of a resource category's diagram type.
enum KvSchematicKind { KvSchematicAnalog = 0, KvSchematicPackage = 1, KvSchematicClocks = 2 };

// Kind -> generator; null for a kind that was tried and gave nothing.
using KvSchematicGeneratorTable = std::map<int, std::unique_ptr<schematic::IKvSchematicGenerator>>;

using KvPinNameFunction = std::function<std::string(int port, int pin)>;
using KvPortNameFunction = std::function<std::string(int port)>;
using KvWoundedLocationTest = std::function<bool(const std::string &location)>;

// The resource name of a port pin and of a port, from the patterns of the
// device's architecture view (UTF-8). The device record must outlive the
// functions. An architecture view that cannot be loaded makes a call throw
// std::runtime_error with the load message. Without a port pattern every
// port name is empty.
KvPinNameFunction pinNameFunction(const devicedb::KvDcDevice &device);
KvPortNameFunction portNameFunction(const devicedb::KvDcDevice &device);

// Whether the resource at a location text is one the device lacks; a text
// that is not a location is not wounded. `wounded` must outlive the test.
KvWoundedLocationTest woundedLocationTest(const devicedb::KvWoundedResources &wounded);

// The clock or analog diagram from its three files; null when a path is
// empty or the drawing cannot be loaded (the load's message is dropped:
// the device then simply has no diagram of that kind).
std::unique_ptr<schematic::IKvSchematicGenerator>
makeSchematicGenerator(const devicedb::KvWoundedResources &wounded,
                       const devicedb::KvDcDevice &device, const devicedb::KvSchematicPaths &paths);

// The generator of a kind, built on first request and kept in `table`
// (borrowed pointer, null when the device has none). A result that depends
// on the device's files, a null analog or clock diagram included, is kept;
// a failure to read the vantry die view or the pin package is not, so the
// next request tries again. Kinds other than 0, 1 and 2 have no generator.
schematic::IKvSchematicGenerator *schematicGenerator(int kind, const devicedb::KvDcDevice &device,
                                                     const devicedb::KvWoundedResources &wounded,
                                                     KvSchematicGeneratorTable &table);

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
