#include "KvResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be expanded outside any namespace.
static void registerToolkitCollection()
{
    Q_INIT_RESOURCE(toolkit);
}

namespace orvo {
namespace config_toolkit {

void initToolkitResources()
{
    static const bool registered = [] {
        registerToolkitCollection();
        return true;
    }();
    Q_UNUSED(registered);
}

// Registered before main so that a static library's collection is never lost
// to the linker and is in place for code that does not call the initialiser.
namespace {
struct ToolkitResourcesAtStartup
{
    ToolkitResourcesAtStartup() { initToolkitResources(); }
} toolkitResourcesAtStartup;
} // namespace

} // namespace config_toolkit
} // namespace orvo
