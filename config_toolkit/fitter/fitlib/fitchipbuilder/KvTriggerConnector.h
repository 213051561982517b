#pragma once

#include "KvIpBlockConnector.h"

#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"
#include "config_toolkit/zuv_arch/KvHwTriggers.h"

#include <QHash>
#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The trigger groups of the die: each group's inputs reach its outputs
// through one physical multiplexer (a MUX or OTHER group) or one per input
// (a ONE_TO_ONE group), each output fans out to its targets through a
// multiplexer of its own, and a target that names an input of a group
// ("<group>[<number>].input[<position>]") is joined to that input's wire by
// a switch. Every multiplexer's wires are recorded in the chip's trigger
// multiplexer map with the group and record they stand for.
class KvTriggerConnector : public KvIpBlockConnector
{
public:
    KvTriggerConnector(KvFitChipBuildContext *context, KvFitChipMuxList *muxes,
                       KvFitChipSwitchList *switches, KvFitChipWireTable *wires,
                       KvFitChipAttachments *attachments, KvFitChipConnectionTable *connections);
    ~KvTriggerConnector() override;

    // Throws KvFitChipBuilderException when the layout cannot be loaded
    // (before anything is made), std::out_of_range for a ONE_TO_ONE group
    // with more inputs than outputs or a chained target beyond its group's
    // inputs; what was made before stays in the tables.
    void connect() override;

private:
    // Group name -> group number -> the first group of that identity.
    using GroupIndex = QHash<QString, QHash<int, const zuv_arch::KvHwTriggerGroup *>>;
    using Records = std::vector<zuv_arch::KvHwTriggerTerminal>;

    void addTriggerGroup(const zuv_arch::KvHwTriggerGroup &group);
    void connectChainedGroups(const zuv_arch::KvHwTriggers &layout, const GroupIndex &index);
    std::vector<KvFitChipWire *> wiresOf(const Records &records);
    // Takes the multiplexer into the mux list before anything refers to it.
    KvFitChipMux *appendMux(std::unique_ptr<KvFitChipMux> mux);
    // (mux, wires[i]) -> (group, records[i]) on the given side of the map;
    // `records` are the layout's own, so the map points into the cache.
    static void recordSelections(const KvFitChipMux *mux, const zuv_arch::KvHwTriggerGroup &group,
                                 KvTriggerMuxMap::Table &table, const Records &records,
                                 const std::vector<KvFitChipWire *> &wires);

    KvFitChipMuxList *muxes;
    KvFitChipSwitchList *switches;
};

// Makes the trigger connector over the builder's tables and connects it
// once.
void runTriggerConnector(KvFitChipBuildContext *context, KvFitChipMuxList *muxes,
                         KvFitChipSwitchList *switches, KvFitChipWireTable *wires,
                         KvFitChipAttachments *attachments, KvFitChipConnectionTable *connections);

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
