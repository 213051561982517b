/*
 * Builds the fitter's chip model of the die's trigger groups from the device's trigger layout.
 * connect indexes every group by name and number and hands each group to addTriggerGroup, which
 * makes that group's input and fan-out multiplexers. It then runs connectChainedGroups, which adds
 * a switch wherever an output target names another group's input. All wires are fetched or made
 * through getOrCreateWire under one wire group, so the same location name yields the same wire in
 * every group and in both passes. Each multiplexer enters the shared list before its address is
 * recorded in the context's trigger multiplexer map, whose entries point at the layout's own
 * groups and records.
 */
#include "KvTriggerConnector.h"

#include "KvFitChipBuildContext.h"

#include "config_toolkit/devicedb/KvInterconnectTriggerLayouts.h"
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

using zuv_arch::KvHwLocationName;
using zuv_arch::KvHwTriggerGroup;
using zuv_arch::KvHwTriggerGroupType;
using zuv_arch::KvHwTriggers;
using zuv_arch::KvHwTriggerTerminal;

namespace {

// The wire group every wire made here is filed under; one function-local static, so every caller
// gets the same string.
const QString &triggerConnectorGroup()
{
    static const QString group = QLatin1String("TRIGGERS");
    return group;
}

} // namespace

KvTriggerConnector::KvTriggerConnector(KvFitChipBuildContext *context, KvFitChipMuxList *muxes,
                                       KvFitChipSwitchList *switches, KvFitChipWireTable *wires,
                                       KvFitChipAttachments *attachments,
                                       KvFitChipConnectionTable *connections)
    : KvIpBlockConnector(context, wires, attachments, connections), muxes(muxes), switches(switches)
{ }

KvTriggerConnector::~KvTriggerConnector() = default;

void KvTriggerConnector::connect()
{
    // The index and the trigger multiplexer map keep pointers to this layout's groups and records,
    // so they are valid only while the loaded layout is.
    const KvHwTriggers &layout = takeLoaded(devicedb::getOrLoadTriggers(*context->device));
    GroupIndex index;
    for (const KvHwTriggerGroup &group : layout.groups) {
        // Of two groups of one identity, chained targets reach the first.
        auto &numbers = index[group.name];
        // QHash::insert would replace an existing entry, so without this check a later duplicate
        // would win.
        if (!numbers.contains(group.number))
            numbers.insert(group.number, &group);
        // Duplicates are skipped only in the index; every group, duplicates included, still gets
        // its own multiplexers.
        addTriggerGroup(group);
    }
    // Runs after the loop because a target may name a group that comes later in the list, and the
    // index must already hold it.
    connectChainedGroups(layout, index);
}

void KvTriggerConnector::addTriggerGroup(const KvHwTriggerGroup &group)
{
    static const QString intermediate = QLatin1String("intermediate");

    const std::vector<KvFitChipWire *> inputWires = wiresOf(group.inputs);
    std::vector<KvFitChipWire *> intermediateWires;
    // One intermediate wire per output, named after the group with wire index o and bit -1. For
    // example, group "T" number 2 with three outputs gets wires 0 to 2. These wires join the input
    // side to each output's fan-out multiplexer.
    for (std::size_t o = 0; o < group.outputs.size(); ++o)
        intermediateWires.push_back(
            getOrCreateWire(KvHwLocationName(group.name, group.number, intermediate, int(o), -1),
                            triggerConnectorGroup()));

    // One arg() call, so a "%1" inside a group name stays text.
    const QString location =
        QStringLiteral("%1[%2]").arg(group.name, QString::number(group.number));
    KvTriggerMuxMap &map = context->annotations.triggerMuxes;

    // In a ONE_TO_ONE group, input i reaches only output i, through its own capacity-1 multiplexer
    // named after the group and the position, for example "T[2][0]".
    if (group.type == KvHwTriggerGroupType::ONE_TO_ONE) {
        for (std::size_t i = 0; i < inputWires.size(); ++i) {
            // More inputs than outputs throws. More outputs than inputs is allowed: the extra
            // outputs get fan-out multiplexers but no input multiplexer.
            if (i >= intermediateWires.size())
                throw std::out_of_range("Input " + std::to_string(i) + " of the one-to-one group "
                                        + location.toStdString() + " has no output");
            const KvFitChipMux *mux = appendMux(std::make_unique<KvFitChipMux>(
                QStringLiteral("%1[%2]").arg(location, QString::number(i)), QString(), true, true,
                1, std::vector<KvFitChipWire *> { inputWires[i] },
                std::vector<KvFitChipWire *> { intermediateWires[i] }));
            KvTriggerMuxMap::insert(map.inputs, mux, inputWires[i],
                                    KvTriggerMuxMap::Selection(&group, &group.inputs[i]));
        }
    } else {
        // All inputs share one multiplexer that can carry at most as many signals as the smaller
        // side has wires. For example, 4 inputs and 2 outputs give capacity 2.
        const int capacity = int(std::min(intermediateWires.size(), inputWires.size()));
        const KvFitChipMux *mux = appendMux(std::make_unique<KvFitChipMux>(
            location, QString(), true, true, capacity, inputWires, intermediateWires));
        // Input records and input wires pair up by position; wiresOf returns one wire per record,
        // so both lists have the same length.
        recordSelections(mux, group, map.inputs, group.inputs, inputWires);
    }

    // Each output fans out through a capacity-1 multiplexer whose only input is that output's
    // intermediate wire and whose outputs are the target wires, named for example "T[2]_output_0".
    for (std::size_t o = 0; o < group.outputs.size(); ++o) {
        const Records &targets = group.outputs[o];
        const std::vector<KvFitChipWire *> targetWires = wiresOf(targets);
        const KvFitChipMux *mux = appendMux(std::make_unique<KvFitChipMux>(
            QStringLiteral("%1_output_%2").arg(location, QString::number(o)), QString(), false,
            true, 1, std::vector<KvFitChipWire *> { intermediateWires[o] }, targetWires));
        // The output side of the map is keyed by the target wires, each paired with its target
        // record.
        recordSelections(mux, group, map.outputs, targets, targetWires);
    }
}

// For every target of every output of every group, a target whose block and instance name an
// indexed group and whose signal is "input" is joined by a switch to the wire of that group's
// input at the target's wire position. Any other target is skipped.
void KvTriggerConnector::connectChainedGroups(const KvHwTriggers &layout, const GroupIndex &index)
{
    static const QString input = QLatin1String("input");

    for (const KvHwTriggerGroup &group : layout.groups) {
        for (const Records &output : group.outputs) {
            for (const KvHwTriggerTerminal &target : output) {
                const KvHwLocationName &t = target.signalAttributes;
                const auto numbers = index.constFind(t.block);
                if (numbers == index.constEnd())
                    continue;
                const auto chained = numbers->constFind(t.inst);
                if (chained == numbers->constEnd())
                    continue;
                // This check comes after the lookups, so a target that names a known group but a
                // signal other than "input" is skipped without an error.
                if (t.signal != input)
                    continue;
                const Records &inputs = (*chained)->inputs;
                // Wire -1 (no position) or a position past the end throws. For example, input[2]
                // of a group with two inputs throws with "(2)" in the text.
                if (t.wire < 0 || std::size_t(t.wire) >= inputs.size())
                    throw std::out_of_range("Trigger target " + signalReferenceText(t).toStdString()
                                            + " is beyond the inputs of its group ("
                                            + std::to_string(inputs.size()) + ")");
                // The switch joins the target wire to the wire of the input record's own location
                // name, which is the wire addTriggerGroup gave that input.
                const KvHwLocationName &in = inputs[std::size_t(t.wire)].signalAttributes;
                KvFitChipWire *inputWire = getOrCreateWire(in, triggerConnectorGroup());
                KvFitChipWire *targetWire = getOrCreateWire(t, triggerConnectorGroup());
                // The switch is named "<target>-><input>" and carries no registers.
                switches->push_back(std::make_unique<KvFitChipSwitch>(
                    signalReferenceText(t) + QStringLiteral("->") + signalReferenceText(in),
                    QString(), false, targetWire, inputWire, std::vector<KvFitChipRegister>()));
            }
        }
    }
}

// One wire per record, in record order. A location name that already has a wire reuses it, so two
// equal records give the same pointer twice.
std::vector<KvFitChipWire *> KvTriggerConnector::wiresOf(const Records &records)
{
    std::vector<KvFitChipWire *> result;
    result.reserve(records.size());
    for (const KvHwTriggerTerminal &record : records)
        result.push_back(getOrCreateWire(record.signalAttributes, triggerConnectorGroup()));
    return result;
}

// The list owns the multiplexer. The returned pointer stays valid when the vector reallocates,
// because only the unique_ptr moves, not the object.
KvFitChipMux *KvTriggerConnector::appendMux(std::unique_ptr<KvFitChipMux> mux)
{
    muxes->push_back(std::move(mux));
    return muxes->back().get();
}

void KvTriggerConnector::recordSelections(const KvFitChipMux *mux, const KvHwTriggerGroup &group,
                                          KvTriggerMuxMap::Table &table, const Records &records,
                                          const std::vector<KvFitChipWire *> &wires)
{
    // Stops at the shorter of the two lists, so a surplus on either side is left unrecorded.
    for (std::size_t i = 0; i < records.size() && i < wires.size(); ++i)
        KvTriggerMuxMap::insert(table, mux, wires[i],
                                KvTriggerMuxMap::Selection(&group, &records[i]));
}

void runTriggerConnector(KvFitChipBuildContext *context, KvFitChipMuxList *muxes,
                         KvFitChipSwitchList *switches, KvFitChipWireTable *wires,
                         KvFitChipAttachments *attachments, KvFitChipConnectionTable *connections)
{
    // The connector is a temporary: everything it makes lives only in the tables passed in.
    KvTriggerConnector(context, muxes, switches, wires, attachments, connections).connect();
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
