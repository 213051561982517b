#pragma once

#include "KvConnectivityText.h"

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWireTable.h"
#include "config_toolkit/zuv_arch/KvIpConnectivity.h"

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {
class IKvExprContext;
}
namespace fitter {
namespace fitlib {

class KvFitChipBuildContext;

// What one element collects while its description is turned into routing
// resources; handed to the element when it is complete.
struct KvElementParts
{
    explicit KvElementParts(const KvFitChipLocation &elementLocation)
        : location(elementLocation), locationText(elementLocation.text())
    { }

    KvFitChipLocation location;
    QString locationText; // the owner text of every resource of the element
    KvFitChipPortGroups ports;
    KvFitChipWireTable wires;
    KvChipElementList children;
    KvFitChipMuxList muxes;
    KvFitChipSwitchList switches;
    KvFitChipAttachments attachments;
    std::vector<KvFitChipRegister> registers;
};

// One instance of an IP connectivity description as an element under the
// parent location (empty for a top-level block): its ports, wires,
// multiplexers, switches, sub-blocks and included descriptions, all texts
// evaluated for the instance in the chain. Null when the element's location
// is wounded. Throws KvFitChipBuilderException for data that cannot be
// turned into resources, std::out_of_range for a missing switch or term
// wire or included port.
std::unique_ptr<KvChipElementSpec>
buildElementFromConnectivity(KvFitChipBuildContext &context, const KvFitChipLocation &parent,
                             const zuv_orvo::KvIpConnectivity &description,
                             expressions::IKvExprContext &chain,
                             const KvInstanceIndexList &indices);

// The steps of buildElementFromConnectivity, one per record list, in the
// order it calls them.
void collectRegisters(KvFitChipBuildContext &context,
                      const std::vector<zuv_orvo::KvIpRegister> &registers,
                      const KvInstanceIndexList &indices, expressions::IKvExprContext &chain,
                      std::vector<KvFitChipRegister> &target);
void createPorts(KvFitChipBuildContext &context, const std::vector<zuv_orvo::KvIpPort> &ports,
                 bool portOnly, const KvInstanceIndexList &indices,
                 expressions::IKvExprContext &chain, KvElementParts &element);
void createWires(KvFitChipBuildContext &context, const std::vector<zuv_orvo::KvIpWire> &wires,
                 const KvInstanceIndexList &indices, expressions::IKvExprContext &chain,
                 KvElementParts &element);
void createMuxes(KvFitChipBuildContext &context, const std::vector<zuv_orvo::KvIpMux> &muxes,
                 const KvInstanceIndexList &indices, expressions::IKvExprContext &chain,
                 KvElementParts &element);
void createSwitches(KvFitChipBuildContext &context,
                    const std::vector<zuv_orvo::KvIpSwitch> &switches,
                    const KvInstanceIndexList &indices, expressions::IKvExprContext &chain,
                    KvElementParts &element);
void createSubBlocks(KvFitChipBuildContext &context, const std::vector<zuv_orvo::KvIpBlock> &blocks,
                     const KvInstanceIndexList &indices, expressions::IKvExprContext &chain,
                     KvElementParts &element);

// The wires of a mux instance's inputs (outputs), each record once when its
// count is 0 or below, else count times with the repeat index pushed.
std::vector<KvFitChipWire *>
collectMuxInputs(KvFitChipBuildContext &context, const std::vector<zuv_orvo::KvIpMuxInput> &inputs,
                 const KvInstanceIndexList &muxIndices, expressions::IKvExprContext &chain,
                 KvElementParts &element, KvFitChipMuxSettings &settings);
std::vector<KvFitChipWire *> collectMuxOutputs(KvFitChipBuildContext &context,
                                               const std::vector<zuv_orvo::KvIpMuxOutput> &outputs,
                                               const KvInstanceIndexList &muxIndices,
                                               expressions::IKvExprContext &chain,
                                               KvElementParts &element,
                                               KvFitChipMuxSettings &settings);
void addMuxInput(KvFitChipBuildContext &context, const zuv_orvo::KvIpMuxInput &input,
                 const KvInstanceIndexList &indices, expressions::IKvExprContext &chain,
                 KvElementParts &element, KvFitChipMuxSettings &settings,
                 std::vector<KvFitChipWire *> &target);
void addMuxOutput(KvFitChipBuildContext &context, const zuv_orvo::KvIpMuxOutput &output,
                  const KvInstanceIndexList &indices, expressions::IKvExprContext &chain,
                  KvElementParts &element, KvFitChipMuxSettings &settings,
                  std::vector<KvFitChipWire *> &target);

// The wire of each name appended to target; KvFitChipBuilderException
// "Wire '%1' does not exist." for a name the table lacks.
void resolveWires(const std::vector<QString> &names, const KvFitChipWireTable &wires,
                  std::vector<KvFitChipWire *> &target);

// The include's valid connections: bit j of the child's port on the j-th
// wire of the connection's wire text. More wires than the port has bits
// fail the build.
void connectIncludePorts(KvFitChipBuildContext &context, const zuv_orvo::KvIpInclude &include,
                         KvChipElementSpec &child, const KvInstanceIndexList &indices,
                         expressions::IKvExprContext &chain, KvElementParts &element);

// No Wire, Mux, Block or Include record (Switch and Register records do
// not count): the ports then get no wires of their own.
bool hasOnlyPorts(const zuv_orvo::KvIpConnectivity &description);

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
