/*
 * Attaches bits of the programmable digital array's port lists to signal wires, following the
 * device's interconnect layout. connect loads the layout and finds the array's instance. For each
 * WOX and each connection, it takes the bit at bitsPerWox(type) times the WOX number plus the
 * connection's bit from the list that portNameOf names for the type. It then attaches that bit to
 * the wire of every location the connection names. GPIO pin names are first rewritten by
 * pinSignalOf into signals of the I/O block, and the interface and output-enable bits are also
 * recorded in the context's pin tables.
 */
#include "KvWoxConnector.h"

#include "KvConnectorSignalWires.h"
#include "KvFitChipBuildContext.h"

#include "config_toolkit/devicedb/KvInterconnectTriggerLayouts.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

using zuv_arch::KvHwLocationName;
using zuv_arch::KvHwWox;
using zuv_arch::KvHwZafArray;

namespace {

// True when the wide value survives conversion to int unchanged; it guards the signal bit computed
// in pinSignalOf.
bool woxConnectorFitsInt(std::int64_t value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

KvWoxConnector::KvWoxConnector(KvFitChipBuildContext *context, KvFitChipWireTable *wires,
                               KvFitChipAttachments *attachments,
                               KvFitChipConnectionTable *connections)
    : KvIpBlockConnector(context, wires, attachments, connections)
{ }

KvWoxConnector::~KvWoxConnector() = default;

QString KvWoxConnector::portNameOf(int type)
{
    switch (type) {
    case KvHwWox::IN_P:
        return QStringLiteral("in_p");
    case KvHwWox::OUT_P:
        return QStringLiteral("out_p");
    case KvHwWox::OUT_T:
        return QStringLiteral("out_t");
    case KvHwWox::PORT_OE:
        return QStringLiteral("port_oe");
    case KvHwWox::PORT_IF:
        return QStringLiteral("port_if");
    default:
        return QString();
    }
}

// Multiplied by the WOX number to find where that WOX's bits begin in the list. For example, IN_P
// WOX 3 bit 5 is bit 24*3+5 = 77 of "in_p".
int KvWoxConnector::bitsPerWox(int type)
{
    switch (type) {
    case KvHwWox::IN_P:
        return 24;
    case KvHwWox::OUT_P:
    case KvHwWox::OUT_T:
        return 16;
    case KvHwWox::PORT_OE:
    case KvHwWox::PORT_IF:
        return 8;
    default:
        return 0;
    }
}

KvHwLocationName KvWoxConnector::pinSignalOf(int type, int port, int pin)
{
    static const QString ioBlock = QLatin1String("ovak");
    // The output sides have no signal of their own on the pin side: their
    // wire carries only the interconnect's port bit.
    QString signal;
    // Only PORT_IF scales this index: a pin whose index is 3 becomes pelra bit 96. Every other
    // type keeps the index as it is.
    std::int64_t index = pinBitIndex(port, pin);
    switch (type) {
    case KvHwWox::IN_P:
        signal = QStringLiteral("zaf_in");
        break;
    case KvHwWox::PORT_OE:
        signal = QStringLiteral("oe");
        break;
    case KvHwWox::PORT_IF:
        signal = QStringLiteral("pelra");
        index *= 32;
        break;
    default:
        break;
    }
    // Unvalidated files may give any port number; the bit of the I/O
    // subsystem's signal must stay a number, not wrap around.
    if (!woxConnectorFitsInt(index))
        throw std::out_of_range("GPIO pin " + std::to_string(pin) + " of port "
                                + std::to_string(port) + " is beyond the I/O subsystem's signals");
    // The signal is always on instance 0 of the I/O block, with bit -1.
    return KvHwLocationName(ioBlock, 0, signal, int(index), -1);
}

void KvWoxConnector::connect()
{
    static const QString arrayBlock = QLatin1String("zaf");
    static const QString pinBlock = QLatin1String("port");
    static const QString pinSignal = QLatin1String("pin");
    static const QString woxGroup = QLatin1String("WOX");

    const KvHwZafArray &layout = takeLoaded(devicedb::zafArrayOf(*context->device));
    // The layout is loaded first, so a load failure still throws. When no array instance is found,
    // the method returns with nothing made.
    const KvChipElementSpec *array = connectorTargetInstance(*context, arrayBlock, true);
    if (!array)
        return;

    for (const auto &wox : layout.woxs) {
        for (const auto &terminal : wox.second.connections) {
            // The type is the first half of the connection's key and the bit within the WOX is the
            // second. For example, OUT_P bit 3 of WOX 2 is bit 16*2+3 = 35 of "out_p". An unknown
            // type gives an empty list name and a factor of 0.
            const int type = terminal.first.first;
            // Both numbers come from the file: a WOX number times the bits
            // per WOX is computed wide, so it cannot wrap into the list.
            KvFitChipPort *bit =
                portBitAt(*array, portNameOf(type),
                          std::int64_t(bitsPerWox(type)) * wox.first + terminal.first.second);

            for (const KvHwLocationName &named : terminal.second) {
                KvHwLocationName reference = named;
                // Only names with block "port" and signal "pin" are rewritten; their instance is
                // the port number and their wire is the pin. Every other name is attached as the
                // layout gives it.
                if (named.block == pinBlock && named.signal == pinSignal) {
                    reference = pinSignalOf(type, named.inst, named.wire);
                    if (type == KvHwWox::PORT_IF)
                        context->annotations.pinInterfaceBits.emplace(
                            bit, std::make_pair(named.inst, named.wire));
                    else if (type == KvHwWox::PORT_OE)
                        context->annotations.pinOutputEnableBits.emplace(
                            bit, std::make_pair(named.inst, named.wire));
                }
                // Every name of the connection is attached to the same bit, so one bit may reach
                // several wires.
                attach(getOrCreateWire(reference, woxGroup), bit);
            }
        }
    }
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
