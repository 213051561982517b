#pragma once

#include "config_toolkit/KvToolVersionInfo.h"

#include <QDir>
#include <QHash>
#include <QString>

namespace orvo {
namespace config_toolkit {
namespace content {
class IKvLocalPathUtils;
class KvPersonalityTemplateManager;
} // namespace content
namespace devicedb {
class KvDeviceCatalogue;
}
namespace config_hw {

// The services of one open device-support library, built once by the backend
// and lent (never owned) to the design managers, their device designs and
// the expression contexts that need a path of the library. It lives with the
// lowest of its users, the external-tool context, so that the evaluator and
// the design manager above can hand it down.
struct KvToolkitServices
{
    content::IKvLocalPathUtils *pathUtils = nullptr;
    content::KvPersonalityTemplateManager *templateManager = nullptr;
    KvToolVersionInfo toolVersion;
    devicedb::KvDeviceCatalogue *deviceCatalogue = nullptr;
    // Set by the design manager before it builds the device designs.
    QDir generatedSourceDir;
    // Personality XML namespace to the schema resource that checks it.
    QHash<QString, QString> personalitySchemas;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
