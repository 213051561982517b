/*
 * Connects the interrupt table to the processor subsystem block. The interrupts record is loaded
 * first, so a failed load throws even on a chip without nimlo. Each interrupt's source wire, made
 * or reused in the INTERRUPTS group, then gets the matching bit of nimlo[0]'s "interrupt" port.
 */
#include "KvInterruptConnector.h"

#include "KvFitChipBuildContext.h"

#include "config_toolkit/devicedb/KvClockInterruptLayouts.h"

#include <stdexcept>
#include <string>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

using zuv_arch::KvHwInterrupts;

KvInterruptConnector::~KvInterruptConnector() = default;

void KvInterruptConnector::connect()
{
    static const QString processorBlock = QLatin1String("nimlo");
    static const QString interruptPort = QLatin1String("interrupt");
    static const QString interruptsGroup = QLatin1String("INTERRUPTS");

    const KvHwInterrupts &interrupts = takeLoaded(devicedb::interruptsOf(*context->device));
    const auto &elements = context->ipBlockElements;
    const auto type = elements.find(processorBlock);
    // A chip with no nimlo instances is skipped quietly, but one whose instances lack number 0
    // throws.
    if (type == elements.end() || type->second.empty())
        return;
    const auto instance = type->second.find(0);
    if (instance == type->second.end() || !instance->second)
        throw std::out_of_range("No instance 0 of the interrupt controller block nimlo");
    const auto port = instance->second->ports.find(interruptPort);
    if (port == instance->second->ports.end())
        throw std::out_of_range("No port 'interrupt' on the interrupt controller block nimlo[0]");
    const auto &bits = port->second;
    for (const auto &interrupt : interrupts.interrupts) {
        KvFitChipWire *wire = getOrCreateWire(interrupt.second.location, interruptsGroup);
        const int number = interrupt.first;
        // With a 32-bit input, interrupt 31 takes bits[31] and interrupt 32 throws; negative
        // numbers throw too.
        if (number < 0 || std::size_t(number) >= bits.size()) {
            throw std::out_of_range("Interrupt " + std::to_string(number)
                                    + " is beyond the interrupt input of nimlo[0] ("
                                    + std::to_string(bits.size()) + " bits)");
        }
        attach(wire, bits[std::size_t(number)].get());
    }
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
