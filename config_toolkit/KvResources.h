#pragma once

namespace orvo {
namespace config_toolkit {

// Registers the toolkit's embedded resources (schemas, icons, version text,
// licence header) once per process. Toolkit code calls it before it loads
// anything from the collection.
void initToolkitResources();

} // namespace config_toolkit
} // namespace orvo
