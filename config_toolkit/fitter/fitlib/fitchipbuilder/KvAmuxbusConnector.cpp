/*
 * Adds the analog-mux bus resources to instance 0 of the "ovak" block from the bus, pin and
 * architecture data of the context's device. Each bus segment becomes one wire. It is attached to
 * the amuxa or amuxb port bit of each pin it reaches, with switches to the analog signal wires it
 * connects to. Each bus switch record then becomes two bridge wires and four firmware-controlled
 * switches. The segment loop runs before the bus-switch loop because a bus switch looks up its
 * four wires by name, segment wires included.
 */
#include "KvAmuxbusConnector.h"

#include "KvConnectorSignalWires.h"
#include "KvFitChipBuildContext.h"

#include "config_toolkit/devicedb/KvAnalogBusData.h"
#include "config_toolkit/devicedb/KvDieViews.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

using zuv_arch::KvHwAmuxBus;
using zuv_arch::KvHwAmuxSegment;
using zuv_arch::KvHwAmuxSwitch;
using zuv_arch::KvHwPad;
using zuv_arch::KvHwPadFunction;
using zuv_arch::KvHwPins;

// The switch list is not owned; connect appends to it, so it has to stay valid while the connector
// is used.
KvAmuxbusConnector::KvAmuxbusConnector(KvFitChipBuildContext *context,
                                       KvFitChipSwitchList *switches, KvFitChipWireTable *wires,
                                       KvFitChipAttachments *attachments,
                                       KvFitChipConnectionTable *connections)
    : KvIpBlockConnector(context, wires, attachments, connections), switches(switches)
{ }

KvAmuxbusConnector::~KvAmuxbusConnector() = default;

KvFitChipPort *KvAmuxbusConnector::amuxPortOf(const KvChipElementSpec &instance, char bus,
                                              std::int64_t index)
{
    // The letter comes from the segment record of the device data; an upper-case letter selects no
    // port.
    if (bus == 'a')
        return portBitOrNull(instance, QStringLiteral("amuxa"), index);
    if (bus == 'b')
        return portBitOrNull(instance, QStringLiteral("amuxb"), index);
    return nullptr;
}

void KvAmuxbusConnector::connect()
{
    const KvHwAmuxBus &bus = takeLoaded(devicedb::amuxBusOf(*context->device));
    const KvHwPins &pins = takeLoaded(devicedb::getOrLoadPins(*context->device));
    const KvResultOrError<const devicedb::KvZuvVantryArchView *> arch =
        devicedb::archViewOf(*context->device);
    // A missing or a null architecture view ends the build with an exception before anything is
    // created.
    if (!arch.hasValue() || !arch.value())
        throw std::runtime_error(arch.error().message().toStdString());
    // The template gives each pin's location text; pinLocationText fills %1 with the port and %2
    // with the pin.
    const QString pinTemplate = arch.value()->pinResourceType;

    // Without an "ovak" block the device has no analog mux to build, and nothing is added.
    const KvChipElementSpec *ovak = connectorTargetInstance(*context, QStringLiteral("ovak"));
    if (!ovak)
        return;

    static const QString analogGroup = QStringLiteral("ANALOG");
    for (const KvHwAmuxSegment &segment : bus.segments) {
        // The segment wire is stored only once the segment is done, so that
        // its own connections never reach it by name; until then it is held
        // here, and nothing that stays in the tables refers to it before it
        // is stored: a failing pad or a taken name leaves no trace of it.
        requireFreeWireName(*wires, segment.name);
        auto segmentWire = std::make_unique<KvFitChipWire>(segment.name, QString());

        std::vector<KvFitChipPort *> reached;
        for (const auto &pad : segment.pads) {
            const KvHwPad &record = pins.pads.at(pad.second);
            const KvFitChipLocation location = KvFitChipLocation::fromString(
                pinLocationText(pinTemplate, record.port, record.portPin));
            // A negative port or pin can give a negative index, which is skipped: port 0, pin -1
            // gives -1. Port 2, pin 5 gives bit 21.
            const std::int64_t index = pinBitIndex(record.port, record.portPin);
            if (index < 0)
                continue;
            KvFitChipPort *port = amuxPortOf(*ovak, segment.bus, index);
            // When there is no port of that letter, or the bit lies past its width, the segment
            // does not reach this pad.
            if (!port)
                continue;
            reached.push_back(port);
            // The selection ties the port bit to the segment's define, the pin's location text and
            // the PELRA pad function.
            context->annotations.pinMuxSelections.emplace(
                port,
                KvPinMuxSelection { segment.define, location.text(), int(KvHwPadFunction::PELRA) });
        }

        // Switches wait here with the segment wire, so a taken segment name at storeFixedNameWire
        // destroys both together and leaves no switch in the shared list pointing at a destroyed
        // wire.
        KvFitChipSwitchList segmentSwitches;
        for (const auto &connection : segment.connections) {
            KvFitChipWire *signal = getOrCreateWire(connection.second, analogGroup);
            segmentSwitches.push_back(std::make_unique<KvFitChipSwitch>(
                connection.first, QString(), false, segmentWire.get(), signal,
                std::vector<KvFitChipRegister>()));
        }

        // A connection may have made a wire under the segment's name.
        KvFitChipWire *stored = storeFixedNameWire(*wires, std::move(segmentWire));
        // Attachments go to the stored pointer only after the store has succeeded.
        for (KvFitChipPort *port : reached)
            attach(stored, port);
        for (auto &made : segmentSwitches)
            switches->push_back(std::move(made));
    }

    for (const KvHwAmuxSwitch &record : bus.switches) {
        // Each of the four names must already be in the table, either as a segment wire from the
        // loop above or as a wire of an earlier connector.
        KvFitChipWire *leftA = wires->at(record.leftA);
        KvFitChipWire *leftB = wires->at(record.leftB);
        KvFitChipWire *rightA = wires->at(record.rightA);
        KvFitChipWire *rightB = wires->at(record.rightB);

        // Record number 3 gives AmuxA3_bridge and AmuxB3_bridge, and switches AMUXT3_AA_SL,
        // AMUXT3_AA_SR, AMUXT3_BB_SL and AMUXT3_BB_SR.
        const QString number = QString::number(record.number);
        const QString bridgeAName = QStringLiteral("AmuxA") + number + QStringLiteral("_bridge");
        const QString bridgeBName = QStringLiteral("AmuxB") + number + QStringLiteral("_bridge");
        // Both names are checked before either wire is made, so a taken one
        // leaves no half of the record behind.
        requireFreeWireName(*wires, bridgeAName);
        requireFreeWireName(*wires, bridgeBName);
        KvFitChipWire *bridgeA =
            storeFixedNameWire(*wires, std::make_unique<KvFitChipWire>(bridgeAName, QString()));
        KvFitChipWire *bridgeB =
            storeFixedNameWire(*wires, std::make_unique<KvFitChipWire>(bridgeBName, QString()));

        const auto addSwitch = [&](const char *side, KvFitChipWire *from, KvFitChipWire *bridge,
                                   const QString &mask) {
            // Each switch carries one firmware-controlled register setting: the record's register
            // name with that side's mask.
            std::vector<KvFitChipRegister> settings { KvFitChipRegister {
                int(KvFitRegisterControl::FIRMWARE), record.registerName, mask } };
            switches->push_back(std::make_unique<KvFitChipSwitch>(
                QStringLiteral("AMUXT%1_%2").arg(number, QLatin1String(side)), QString(), true,
                from, bridge, std::move(settings)));
        };
        // The A bridge joins left A and right A through two switches, and the B bridge joins left
        // B and right B.
        addSwitch("AA_SL", leftA, bridgeA, record.leftAMask);
        addSwitch("AA_SR", rightA, bridgeA, record.rightAMask);
        addSwitch("BB_SL", leftB, bridgeB, record.leftBMask);
        addSwitch("BB_SR", rightB, bridgeB, record.rightBMask);
    }
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
