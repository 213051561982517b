/*
 * Declares the handler that answers the configurator service's remote calls over one design, with
 * its operations defined across several source files grouped by topic. Most operations take the
 * recursive mutex, wrap their work in runOrThrow or runWithErr, and read the design through
 * designManager. The device and personality operations return empty results, a default value or a
 * no-design error until openDesignFile or createDesignFile has set designManager. closeDesignFile
 * brings the handler back to that state.
 */
#pragma once

#include "config/ipc/ConfiguratorBackend.h"

#include <QLockFile>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvo {
namespace config_toolkit {

// These are declared only by name because the handler reaches them through pointers, so only the
// source files need their full types.
struct KvDesignFileContext;
namespace config_hw {
class IKvDesignManager;
class IKvDesignManagerFactory;
}
namespace migration {
class IKvMigrationManager;
}

namespace ipc {
namespace impl {

namespace ipc = ::orvo::config::ipc;

// The backend's one handler: holds at most one open design (its manager, the
// path the caller gave and the lock file beside it) and answers every
// operation of the service interface over it. Operations are serialised by
// one recursive mutex, since opening and creating re-enter closing and saving.
// The services are borrowed from the adapter and outlive the handler.
class KvConfiguratorBackendImpl : public ipc::ConfiguratorBackendIf
{
public:
    // The three pointers are kept as given and are not owned. noLockFile is stored as 0 or 1. When
    // it is set, openDesignFile takes no lock, and saveDesignFile then refuses to write the opened
    // file.
    KvConfiguratorBackendImpl(KvDesignFileContext *context,
                              config_hw::IKvDesignManagerFactory *designManagerFactory,
                              migration::IKvMigrationManager *migrationManager, bool noLockFile);
    // Defined as default in the source file, where IKvDesignManager is a complete type, as the
    // unique_ptr member's deleter requires.
    ~KvConfiguratorBackendImpl() override;

    // --- KvConfiguratorBackendImpl.cpp: lifecycle ---
    void shutdown() override;
    // Does nothing, so a normal return only shows that the handler answers.
    void ping() override;
    // Converts the tool version held by the context, under the mutex.
    void getVersion(ipc::KvVersion &_return) override;
    // Refuses with ANOTHER_FILE_OPEN while a path is held. Any failure after the path is taken
    // ends with the handler closed, and each failed result gets the library check appended.
    void openDesignFile(ipc::KvErr &_return, const std::string &path) override;
    // Unlike openDesignFile, this closes any open design first. The ids are bounded by maxDevices
    // and checked against the catalogue, then the new design is saved to path. A failed save
    // closes it again.
    void createDesignFile(ipc::KvErr &_return, const std::vector<std::string> &deviceIds,
                          const std::string &path) override;
    // The same cleaned absolute path saves in place. Another path takes a new lock first and keeps
    // the new path and lock only if the write succeeds.
    void saveDesignFile(ipc::KvErr &_return, const std::string &path) override;
    // Always reports success, even with nothing open. shutdown and the failure paths of open and
    // create call it and ignore its result.
    void closeDesignFile(ipc::KvErr &_return) override;
    // Runs without the mutex. An empty directory clears the override, and with no design held it
    // reports an error.
    void setCodeGenOverride(ipc::KvErr &_return, const std::string &directory) override;

    // --- KvConfiguratorBackendImplState.cpp: design state ---
    bool isModified() override;
    void getDeviceSupportLibraryHintPath(std::string &_return) override;
    bool setDeviceSupportLibraryHintPath(const std::string &path) override;

    // --- KvConfiguratorBackendImplRoutes.cpp: resource categories ---
    void getResourceCategories(std::vector<ipc::KvHwResourceCategory> &_return,
                               const std::string &deviceId) override;

    // --- KvConfiguratorBackendImplDevices.cpp: devices, locations, schematics ---
    void getDeviceNames(std::vector<std::string> &_return,
                        const ipc::KvDeviceType::type deviceType) override;
    void getDesignDevices(std::vector<ipc::KvDcDevice> &_return) override;
    void setDevices(ipc::KvErr &_return, const std::vector<std::string> &deviceIds) override;
    void setExpectedDevices(ipc::KvErr &_return, const std::vector<std::string> &deviceIds) override;
    void verifyDeviceSet(ipc::KvErr &_return) override;
    void getSchematicJson(std::string &_return, const ipc::KvDiagramType::type diagramType,
                          const std::string &deviceId) override;
    void getSchematicStylesJson(std::string &_return, const ipc::KvDiagramType::type diagramType,
                                const std::string &deviceId) override;
    void getSchematicView(std::map<std::string, std::string> &_return,
                          const ipc::KvDiagramType::type diagramType,
                          const std::string &deviceId) override;
    void getLocationItems(std::vector<std::string> &_return, const bool first, const bool second,
                          const std::string &location, const std::string &deviceId) override;
    void getLocations(std::vector<ipc::KvLocationInfo> &_return,
                      const std::string &deviceId) override;

    // --- KvConfiguratorBackendImplPersonalities.cpp: personalities and parameters ---
    void getPersonalityLocations(std::set<std::string> &_return,
                                 const std::string &deviceId) override;
    void getAvailableTemplates(std::vector<ipc::KvPersonalityTemplate> &_return,
                               const std::string &location, const std::string &deviceId) override;
    void getDefaultName(std::string &_return, const std::string &deviceId,
                        const std::string &location) override;
    void updatePersonality(ipc::KvPersonalityResult &_return, const std::string &location,
                           const std::string &ignored, const std::string &lockReason,
                           const std::string &templateId,
                           const std::map<std::string, std::string> &paramValues,
                           const std::string &deviceId) override;
    void removePersonality(ipc::KvErr &_return, const std::string &location,
                           const std::string &deviceId) override;
    void getPersonality(ipc::KvPersonalityResult &_return, const std::string &location,
                        const std::string &deviceId) override;
    void getPersonalityInfo(ipc::KvPersonalityResult &_return, const std::string &location,
                            const std::string &deviceId) override;
    void setParamValue(ipc::KvErr &_return, const std::string &location, const std::string &paramId,
                       const std::string &value, const std::string &deviceId) override;
    void getConstraints(std::vector<ipc::KvConstraint> &_return, const std::string &targetLocation,
                        const std::string &deviceId) override;

    // --- KvConfiguratorBackendImplSettings.cpp: configurator settings and data ---
    void getConfiguratorSettings(std::map<std::string, ipc::KvTypedValue> &_return,
                                 const std::string &configuratorName) override;
    void setConfiguratorSetting(ipc::KvErr &_return, const std::string &configuratorName,
                                const std::string &settingName, const std::string &value,
                                const std::string &type) override;
    void getConfiguratorCustomData(std::map<std::string, std::string> &_return,
                                   const std::string &configuratorName) override;
    void setConfiguratorCustomData(ipc::KvErr &_return, const std::string &configuratorName,
                                   const std::string &blockName, const std::string &data) override;

    // --- KvConfiguratorBackendImplState.cpp: notices, generation ---
    void getNotices(std::vector<ipc::KvNotice> &_return) override;
    void getCodePreview(std::string &_return, const std::string &location,
                        const std::string &deviceId) override;
    void generateCode(ipc::KvErr &_return, const bool waitForTools) override;
    void getGeneratedFilePath(std::string &_return, const std::string &baseName,
                              const std::string &extension) override;

    // --- KvConfiguratorBackendImplRoutes.cpp: routes and moves ---
    void getRoutes(ipc::KvRouteResult &_return, const std::string &deviceId) override;
    void updateRoute(ipc::KvErr &_return, const ipc::KvRouteUpdate &update,
                     const std::string &deviceId) override;
    void moveResourcesFromDesign(ipc::KvErr &_return, const std::string &path) override;

    // --- KvConfiguratorBackendImplState.cpp: migration ---
    void migrateDesign(ipc::KvPersonalityUpdateReport &_return, const bool preview) override;

    // --- KvConfiguratorBackendImplRoutes.cpp: aliases ---
    void setAliases(ipc::KvErr &_return, const std::string &location, const std::string &deviceId,
                    const std::vector<std::string> &aliases) override;
    void getAliases(std::vector<std::string> &_return, const std::string &location,
                    const std::string &deviceId) override;

private:
    // After a failed open or create: the library check's message joins the
    // failure's, when the check fails too.
    void appendLibraryCheck(ipc::KvErr &result);

    KvDesignFileContext *context;
    config_hw::IKvDesignManagerFactory *designManagerFactory;
    migration::IKvMigrationManager *migrationManager;
    // Cleaned absolute UTF-8 path of the design's file, and empty when none is held.
    // openDesignFile requires it empty, and a created design has none until its first save
    // succeeds.
    std::string designPath;
    // Lock beside designPath. If it is null while designPath is set, the file was opened under
    // noLockFile, and saveDesignFile refuses to save it.
    std::unique_ptr<QLockFile> lockFile;
    // Null when no design is held; set by open and create, reset by close.
    std::unique_ptr<config_hw::IKvDesignManager> designManager;
    // Besides open and create, updatePersonality also locks it again, through getPersonality.
    std::recursive_mutex mutex;
    // Either 0 or 1. When nonzero, openDesignFile skips the lock; the lock taken by a save to a
    // new path is unaffected.
    int32_t noLockFile;
};

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
