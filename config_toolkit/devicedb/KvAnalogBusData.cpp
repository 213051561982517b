/*
 * Loads a device's analog-mux bus in two cached steps through the record's getOrLoadReferenced:
 * first the nabro die view, then the file whose path that view holds. amuxBusOf only forwards to
 * this load.
 */
#include "KvAnalogBusData.h"

#include "KvDcDevice.h"
#include "KvDieViews.h"

#include "config_toolkit/zuv_arch/KvAmuxBusReader.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {

using zuv_arch::KvHwAmuxBus;
using zuv_arch::KvHwZuvNabroDieView;

KvResultOrError<const KvHwAmuxBus *> getOrLoadAmuxBus(const KvDcDevice &device)
{
    // A function-local static, so the fallback pointer this returns stays valid after the call.
    static const KvHwAmuxBus noBus {};
    return device.getOrLoadReferenced<KvHwZuvNabroDieView, KvHwAmuxBus>(
        device.nabroDieViewPath, false,
        [](const KvHwZuvNabroDieView &view) { return view.amuxBusPath; }, readNabroDieView,
        readAmuxBus, &noBus);
}

KvResultOrError<const KvHwAmuxBus *> amuxBusOf(const KvDcDevice &device)
{
    return getOrLoadAmuxBus(device);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
