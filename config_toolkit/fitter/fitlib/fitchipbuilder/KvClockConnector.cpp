/*
 * Joins each root clock's wire, in the CLOCKS group, to the ports of the signals it feeds. Then it
 * joins each numbered peripheral clock output's wire to its consumer's port. A wire is reused when
 * one of that name already exists.
 */
#include "KvClockConnector.h"

#include "KvFitChipBuildContext.h"

#include "config_toolkit/devicedb/KvClockInterruptLayouts.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

using zuv_arch::KvHwClocks;
using zuv_arch::KvHwLocationName;

KvClockConnector::~KvClockConnector() = default;

void KvClockConnector::connect()
{
    static const QString clocksGroup = QLatin1String("CLOCKS");
    static const QString periBlock = QLatin1String("peri");
    static const QString periSignal = QLatin1String("clock_pclk");

    const KvHwClocks &clocks = takeLoaded(devicedb::clocksOf(*context->device));
    for (const auto &root : clocks.roots) {
        KvFitChipWire *rootWire = getOrCreateWire(root.first, clocksGroup);
        // A fed signal without a port is not on this chip: nothing to join.
        for (const KvHwLocationName &fed : root.second) {
            if (KvFitChipPort *port = findPort(fed))
                attach(rootWire, port);
        }
    }
    for (const auto &output : clocks.peri.outputs) {
        // Output number 4 names the wire peri[0].clock_pclk[4], on instance 0 of the peri block.
        const KvHwLocationName divider(periBlock, 0, periSignal, output.first, -1);
        KvFitChipWire *outputWire = getOrCreateWire(divider, clocksGroup);
        // The roots' rule holds here too: with no port there is no attachment, but the wire is
        // still made.
        if (KvFitChipPort *port = findPort(output.second))
            attach(outputWire, port);
    }
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
