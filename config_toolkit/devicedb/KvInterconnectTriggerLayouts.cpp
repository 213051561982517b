/*
 * Loads a device's interconnect (WOX) and trigger layouts through the device's cache. First the
 * nabro die view is read from the device's nabroDieViewPath; then its woxPath or triggersPath
 * names the layout file, which readWoxLayout or readTriggers reads. Both loads pass validate as
 * false, and zafArrayOf only forwards to the WOX load.
 */
#include "KvInterconnectTriggerLayouts.h"

#include "KvDcDevice.h"
#include "KvDieViews.h"

#include "config_toolkit/zuv_arch/KvTriggersReader.h"
#include "config_toolkit/zuv_arch/KvWoxLayoutReader.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {

using zuv_arch::KvHwTriggers;
using zuv_arch::KvHwZafArray;
using zuv_arch::KvHwZuvNabroDieView;

KvResultOrError<const KvHwZafArray *> getOrLoadZafArray(const KvDcDevice &device)
{
    // A function-local static empty record, handed to the cache as the fallback when the view
    // names no WOX file, so its address is the same for every device.
    static const KvHwZafArray noWoxs {};
    return device.getOrLoadReferenced<KvHwZuvNabroDieView, KvHwZafArray>(
        device.nabroDieViewPath, false,
        [](const KvHwZuvNabroDieView &view) { return view.woxPath; }, readNabroDieView,
        readWoxLayout, &noWoxs);
}

KvResultOrError<const KvHwTriggers *> getOrLoadTriggers(const KvDcDevice &device)
{
    // The trigger counterpart of noWoxs, shared in the same way.
    static const KvHwTriggers noTriggers {};
    return device.getOrLoadReferenced<KvHwZuvNabroDieView, KvHwTriggers>(
        device.nabroDieViewPath, false,
        [](const KvHwZuvNabroDieView &view) { return view.triggersPath; }, readNabroDieView,
        readTriggers, &noTriggers);
}

KvResultOrError<const KvHwZafArray *> zafArrayOf(const KvDcDevice &device)
{
    return getOrLoadZafArray(device);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
