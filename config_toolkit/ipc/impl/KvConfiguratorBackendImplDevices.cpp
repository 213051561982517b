// The device operations: the catalogue's devices of a kind, the devices of
// the open design and changes to them, schematics as JSON text and the
// location trees of a device.

#include "KvConfiguratorBackendImpl.h"

#include "KvBackendDeviceRecords.h"
#include "KvBackendLocationRecords.h"
#include "KvBackendResults.h"

#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/devicedb/KvDieViews.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"
#include "config_toolkit/schematic/KvSchematicJson.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

namespace {

// Null when there is no context or it has no catalogue. getDeviceNames then returns nothing, and
// setDevices then rejects every id it is given.
const devicedb::KvDeviceMap *deviceTableOf(const KvDesignFileContext *context)
{
    if (!context || !context->deviceCatalogue)
        return nullptr;
    return &context->deviceCatalogue->supportedDevices();
}

// The device's schematic of the diagram type, or null when the type is none
// of the four or the device has none.
std::shared_ptr<schematic::KvSchematicData> schematicOf(config_hw::IKvDesignManager &design,
                                                        ipc::KvDiagramType::type diagramType,
                                                        const std::string &deviceId)
{
    // Maps the service's diagram type onto the engine's kind. An empty optional means the type has
    // no engine counterpart.
    const boost::optional<int> kind = toEngineDiagramType(diagramType);
    if (!kind)
        return nullptr;
    // The engine may answer null too, and each caller treats that the same as an unknown type.
    return design.schematicData(fromUtf8(deviceId), *kind);
}

} // namespace

// Appends to _return without clearing it, and lists the catalogue device's name rather than its
// map key.
void KvConfiguratorBackendImpl::getDeviceNames(std::vector<std::string> &_return,
                                               const ipc::KvDeviceType::type deviceType)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        const devicedb::KvDeviceMap *devices = deviceTableOf(context);
        if (!devices)
            return;
        // Walks the whole catalogue. Each candidate's two die views are loaded here if they were
        // not loaded before, so the first call can cost more than later ones.
        for (auto it = devices->cbegin(); it != devices->cend(); ++it) {
            const devicedb::KvDcDevice *device = it.value();
            // A device whose die cannot be read is no candidate of any kind.
            if (!device || !devicedb::getOrLoadVantryDieView(*device).hasValue()
                || !devicedb::getOrLoadNabroDieView(*device).hasValue())
                continue;
            // Only devices with both die views readable get this far.
            if (matchesDeviceType(*device, deviceType))
                _return.push_back(toUtf8(device->name));
        }
    });
}

// Lists the design's devices in the order deviceIds gives. An id the design cannot resolve is
// still listed, with its display name and an empty device name.
void KvConfiguratorBackendImpl::getDesignDevices(std::vector<ipc::KvDcDevice> &_return)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager)
            return;
        for (const QString &id : designManager->deviceIds()) {
            const devicedb::KvDcDevice *device = designManager->device(id);
            _return.push_back(toIpcDcDevice(id, designManager->deviceDisplayName(id),
                                            device ? device->name : QString()));
        }
    });
}

// All or nothing. For {"A","B"} with B unknown, the result is "Invalid device: B" and A is not
// applied either. With no design held, valid ids still report success and change nothing.
void KvConfiguratorBackendImpl::setDevices(ipc::KvErr &_return,
                                           const std::vector<std::string> &deviceIds)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // Bounded before anything is looked up or built; the design keeps
        // its devices.
        if (deviceIds.size() > size_t(projmgmt::KvDesignFileElementDevices::maxDevices)) {
            _return = tooManyDevicesErr(deviceIds.size());
            return;
        }
        // Set first so that every path that does not fail ends as success. Empty ids therefore
        // reach setDevices with an empty list when a design is held.
        _return = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
        const devicedb::KvDeviceMap *devices = deviceTableOf(context);
        std::vector<const devicedb::KvDcDevice *> found;
        for (const QString &id : toQStringVector(deviceIds)) {
            // Ids are looked up in the catalogue, not in the design, so a device can be added as
            // long as the catalogue knows it.
            const devicedb::KvDcDevice *device = devices ? devices->value(id, nullptr) : nullptr;
            if (!device) {
                _return = toKvErr(KvError(-1,
                                          QCoreApplication::translate("KvConfiguratorBackendImpl",
                                                                      "Invalid device: %1")
                                              .arg(id)),
                                  ipc::KvErrType::UNSPECIFIED);
                return;
            }
            found.push_back(device);
        }
        if (designManager)
            designManager->setDevices(found);
    });
}

// Passes the ids on unchecked and reports success whether or not a design is held; the bound
// applied by setDevices is not applied here.
void KvConfiguratorBackendImpl::setExpectedDevices(ipc::KvErr &_return,
                                                   const std::vector<std::string> &deviceIds)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        _return = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
        if (designManager)
            designManager->setExpectedDevices(toQStringVector(deviceIds));
    });
}

// With no design held it reports success, since there is nothing to verify.
void KvConfiguratorBackendImpl::verifyDeviceSet(ipc::KvErr &_return)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        _return = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
        if (designManager)
            _return = toKvErr(designManager->verifyDeviceSet(), ipc::KvErrType::UNSPECIFIED);
    });
}

// The result is "{}" when no design is held, the diagram type is unknown or the device has no
// schematic, so the caller always gets a JSON object.
void KvConfiguratorBackendImpl::getSchematicJson(std::string &_return,
                                                 const ipc::KvDiagramType::type diagramType,
                                                 const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        _return = "{}";
        if (!designManager)
            return;
        if (const auto data = schematicOf(*designManager, diagramType, deviceId))
            _return = schematic::schematicToJson(*data);
    });
}

// Same fallbacks as getSchematicJson, but with an empty JSON array, matching the array the styles
// are written as.
void KvConfiguratorBackendImpl::getSchematicStylesJson(std::string &_return,
                                                       const ipc::KvDiagramType::type diagramType,
                                                       const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        _return = "[]";
        if (!designManager)
            return;
        if (const auto data = schematicOf(*designManager, diagramType, deviceId))
            _return = schematic::schematicStylesToJson(*data);
    });
}

// If no design is held or there is no schematic, the caller's map is left exactly as given.
void KvConfiguratorBackendImpl::getSchematicView(std::map<std::string, std::string> &_return,
                                                 const ipc::KvDiagramType::type diagramType,
                                                 const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager)
            return;
        if (const auto data = schematicOf(*designManager, diagramType, deviceId)) {
            // A key the caller's map already holds keeps its value.
            for (const auto &entry : data->shapeStyles)
                _return.emplace(entry.first, entry.second);
        }
    });
}

// first is passed on as a bool and second as 0 or 1. Items are appended in the engine's order.
void KvConfiguratorBackendImpl::getLocationItems(std::vector<std::string> &_return,
                                                 const bool first, const bool second,
                                                 const std::string &location,
                                                 const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager)
            return;
        for (const QString &item : designManager->emptyList(fromUtf8(deviceId), fromUtf8(location),
                                                            first, second ? 1 : 0))
            _return.push_back(toUtf8(item));
    });
}

// Flattens each resource category's block tree into records and appends them category by category,
// in the order resourceCategories gives. The locked-resources manager is fetched once and shared
// by every category.
void KvConfiguratorBackendImpl::getLocations(std::vector<ipc::KvLocationInfo> &_return,
                                             const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager)
            return;
        const QString device = fromUtf8(deviceId);
        config_hw::IKvLockedResourcesManager *lockedResources =
            designManager->lockedResourcesManager();
        for (const devicedb::KvResourceCategory &category :
             designManager->resourceCategories(device)) {
            const std::vector<config_hw::KvBlockLocationInfo> &tree =
                designManager->categoryBlocks(device, category);
            std::vector<ipc::KvLocationInfo> records = toIpcLocationInfos(
                lockedResources, device, toIpcHwResourceCategory(category), tree);
            // Moves the converted records rather than copying them, since each batch is discarded
            // after this.
            _return.insert(_return.end(), std::make_move_iterator(records.begin()),
                           std::make_move_iterator(records.end()));
        }
    });
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
