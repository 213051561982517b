/*
 * Loads a device's clock and interrupt layouts, each in two cached steps: first the nabro die
 * view, then the file whose path that view holds. clocksOf and interruptsOf only forward to those
 * loads.
 */
#include "KvClockInterruptLayouts.h"

#include "KvDcDevice.h"
#include "KvDieViews.h"

#include "config_toolkit/zuv_arch/KvClocksReader.h"
#include "config_toolkit/zuv_arch/KvInterruptsReader.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {

using zuv_arch::KvHwClocks;
using zuv_arch::KvHwInterrupts;
using zuv_arch::KvHwZuvNabroDieView;

KvResultOrError<const KvHwClocks *> getOrLoadClocks(const KvDcDevice &device)
{
    // A function-local static, so the fallback pointer this returns outlives the call. Validation
    // is off for both the view and the layout.
    static const KvHwClocks noClocks {};
    return device.getOrLoadReferenced<KvHwZuvNabroDieView, KvHwClocks>(
        device.nabroDieViewPath, false,
        [](const KvHwZuvNabroDieView &view) { return view.clocksPath; }, readNabroDieView,
        readClocks, &noClocks);
}

KvResultOrError<const KvHwInterrupts *> getOrLoadInterrupts(const KvDcDevice &device)
{
    static const KvHwInterrupts noInterrupts {};
    // Built the same way as the clock load, except that the view's interruptsPath picks the file.
    return device.getOrLoadReferenced<KvHwZuvNabroDieView, KvHwInterrupts>(
        device.nabroDieViewPath, false,
        [](const KvHwZuvNabroDieView &view) { return view.interruptsPath; }, readNabroDieView,
        readInterrupts, &noInterrupts);
}

KvResultOrError<const KvHwClocks *> clocksOf(const KvDcDevice &device)
{
    return getOrLoadClocks(device);
}

KvResultOrError<const KvHwInterrupts *> interruptsOf(const KvDcDevice &device)
{
    return getOrLoadInterrupts(device);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
