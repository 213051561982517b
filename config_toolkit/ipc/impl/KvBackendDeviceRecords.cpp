/*
 * Builds the interface's device records and answers two catalogue questions for the editor. A
 * design's device becomes a record of UTF-8 id, display name and part number. A diagram type
 * passes to the engine unchanged when it is one of four kinds. A catalogue device is classed as
 * MCU or COMPANION from its die and architecture views, either of which may fail to load.
 */
#include "KvBackendDeviceRecords.h"

#include "KvBackendResults.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDieViews.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

ipc::KvDcDevice toIpcDcDevice(const QString &deviceId, const QString &displayName,
                              const QString &mpn)
{
    ipc::KvDcDevice record;
    record.mpn = toUtf8(mpn);
    record.id = toUtf8(deviceId);
    record.displayName = toUtf8(displayName);
    return record;
}

boost::optional<int> toEngineDiagramType(int diagramType)
{
    switch (diagramType) {
    case ipc::KvDiagramType::ANALOG:
    case ipc::KvDiagramType::PACKAGE:
    case ipc::KvDiagramType::CLOCKS:
    case ipc::KvDiagramType::GATEIO:
        // The four accepted values keep their numbers.
        return diagramType;
    default:
        return boost::none;
    }
}

bool matchesDeviceType(const devicedb::KvDcDevice &device, int deviceType)
{
    const KvResultOrError<const devicedb::KvZuvVantryDieView *> dieView =
        devicedb::getOrLoadVantryDieView(device);
    const KvResultOrError<const devicedb::KvZuvVantryArchView *> archView =
        devicedb::archViewOf(device);
    // With neither view loaded there is nothing to decide from, so the device matches no kind.
    if (!dieView.hasValue() && !archView.hasValue())
        return false;
    bool userControllable = false;
    if (archView.hasValue())
        userControllable = archView.value()->hasUserControllableMcu;
    // The die view's flag is optional and overrides the architecture's only when it holds a value.
    // Example: architecture true, die view false gives false, so COMPANION matches and MCU does
    // not.
    if (dieView.hasValue() && dieView.value()->hasUserControllableMcu)
        userControllable = *dieView.value()->hasUserControllableMcu;
    switch (deviceType) {
    case ipc::KvDeviceType::MCU:
        return userControllable;
    case ipc::KvDeviceType::COMPANION:
        return !userControllable;
    default:
        return false;
    }
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
