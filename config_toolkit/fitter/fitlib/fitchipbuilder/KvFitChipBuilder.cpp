/*
 * Assembles the whole chip for a device: the build context makes one element per IP block
 * instance, then connectors in a fixed order add wires, attachments, connections, multiplexers and
 * switches into shared tables. Afterwards the connection table is turned into switches and
 * multiplexers, and the elements move out of the context into a single chip spec. That spec also
 * carries the context's dependency maps, annotations and wounded resources.
 */
#include "KvFitChipBuilder.h"

#include "KvAmuxbusConnector.h"
#include "KvClockConnector.h"
#include "KvFitChipBuildContext.h"
#include "KvFixedFunctionConnector.h"
#include "KvInterruptConnector.h"
#include "KvTriggerConnector.h"
#include "KvWoxConnector.h"

#include "config_toolkit/devicedb/KvDcDevice.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

KvFitChipBuildResult buildFitChip(const devicedb::KvDcDevice &device)
{
    KvFitChipBuildContext context(device);

    KvFitChipWireTable wireTable;
    KvFitChipAttachments attachments;
    KvFitChipConnectionTable connections;
    KvFitChipMuxList muxes;
    KvFitChipSwitchList switches;

    // Each connector sees what the earlier ones added; they meet through the
    // wire names of the wire table.
    KvFixedFunctionConnector(&context, &muxes, &wireTable, &attachments, &connections).connect();
    KvClockConnector(&context, &wireTable, &attachments, &connections).connect();
    KvInterruptConnector(&context, &wireTable, &attachments, &connections).connect();
    runTriggerConnector(&context, &muxes, &switches, &wireTable, &attachments, &connections);
    KvWoxConnector(&context, &wireTable, &attachments, &connections).connect();
    KvAmuxbusConnector(&context, &switches, &wireTable, &attachments, &connections).connect();

    KvFitChipWireList wires = wireTable.takeWires();
    createConnectionMuxes(connections, muxes, switches);

    KvChipElementList elements;
    // Only ownership moves, so the raw pointers held in the dependency maps still point at the
    // same elements and remain valid.
    for (auto &type : context.ipBlockElements)
        for (auto &instance : type.second)
            elements.push_back(std::move(instance.second));

    const QString name = device.name;
    KvFitChipBuildResult result;
    result.chip = makeChipElementSpec(name, std::move(elements), std::move(muxes),
                                      std::move(switches), std::move(wires), std::move(attachments),
                                      context.dependencies, context.dependents);
    result.annotations = context.annotations;
    result.wounded = context.wounded;
    return result;
}

void createConnectionMuxes(const KvFitChipConnectionTable &connections, KvFitChipMuxList &muxes,
                           KvFitChipSwitchList &switches)
{
    // Each group of each connection entry becomes one resource named from the source and the
    // group; for source "A" and group "g" the name is "ConnectionMux_A_g".
    for (const KvFitChipConnectionTable::Entry &entry : connections.entries()) {
        for (const KvFitChipConnectionTable::Group &group : entry.groups) {
            // One arg() call for both: a "%1" in the source's name stays text.
            const QString name =
                QStringLiteral("ConnectionMux_%1_%2").arg(entry.source->toString(), group.group);
            // A single target wire needs no selection, so a switch joins the source to it
            // directly; groups of any other size become a multiplexer built from the source and
            // the group's wires.
            if (group.wires.size() == 1) {
                switches.push_back(std::make_unique<KvFitChipSwitch>(
                    name, QString(), false, entry.source, group.wires.front(),
                    std::vector<KvFitChipRegister>()));
                continue;
            }
            muxes.push_back(std::make_unique<KvFitChipMux>(
                name, QString(), false, false, 1, std::vector<KvFitChipWire *> { entry.source },
                group.wires));
        }
    }
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
