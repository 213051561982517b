#pragma once

#include "config_toolkit/KvToolVersionInfo.h"

#include <QDir>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace content {
class IKvLocalPathUtils;
class KvPersonalityTemplateManager;
} // namespace content
namespace devicedb {
class KvDeviceCatalogue;
}
namespace personalities {
class IKvPersonalityEvaluator;
}
namespace validation {
class IKvDesignValidator;
class IKvDesignWideValidator;
} // namespace validation
namespace config_hw {
namespace codegen {
class IKvCodeGen;
}

class IKvLockedResourcesManager;
class KvDeviceDesign;
struct KvDeviceDesignData;

// Makes the hardware code generator over the device designs (borrowed, in
// design order), writing into the output directory.
using KvCodeGenMaker = std::function<std::unique_ptr<codegen::IKvCodeGen>(
    std::vector<KvDeviceDesign *> deviceDesigns, content::IKvLocalPathUtils *pathUtils,
    const QDir &outputDir)>;
// Makes the design-wide validator over the device designs (borrowed, in
// design order) and the design's reserved resources (borrowed).
using KvDesignValidatorMaker = std::function<std::unique_ptr<validation::IKvDesignWideValidator>(
    std::vector<KvDeviceDesign *> deviceDesigns, content::IKvLocalPathUtils *pathUtils,
    IKvLockedResourcesManager *lockedResources)>;
// Makes the validator of one device over its context and its evaluator
// (both borrowed; the device design destroys the validator first).
using KvDeviceValidatorMaker = std::function<std::unique_ptr<validation::IKvDesignValidator>(
    KvDeviceDesignData *deviceContext, personalities::IKvPersonalityEvaluator *evaluator)>;

// The services of one open device-support library, built once by the backend
// and lent (never owned) to the design managers, their device designs and
// the expression contexts that need a path of the library. It lives with the
// lowest of its users, the external-tool context, so that the evaluator and
// the design manager above can hand it down; the types above it that it
// names are only declared here.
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
    // The code generator and the validators read the per-device designs
    // and live in libraries above the design manager, which gets them
    // through these makers. An empty maker makes the manager use a
    // generator that writes nothing and succeeds, and validators without
    // notices or constraints.
    KvCodeGenMaker makeCodeGen;
    KvDesignValidatorMaker makeDesignValidator;
    KvDeviceValidatorMaker makeDeviceValidator;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
