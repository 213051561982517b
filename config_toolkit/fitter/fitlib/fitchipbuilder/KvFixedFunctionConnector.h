#pragma once

#include "KvIpBlockConnector.h"

#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <QString>

#include <map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
class KvPinPackage;
}
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The device's pins. For every GPIO pad that the package bonds out and the
// device does not wound: the wires of the signals its fixed functions name,
// the pin function matrix ("pelra") bits joined to them, the pin mux
// selection of each function with a define, and an aux multiplexer over its
// AUX and HV functions. Then every GPIO pad gets a wire named after the pad
// on its "analog" bit. Runs first: the wires it makes for plain signals are
// the ones the later connectors reach by name.
class KvFixedFunctionConnector : public KvIpBlockConnector
{
public:
    KvFixedFunctionConnector(KvFitChipBuildContext *context, KvFitChipMuxList *muxes,
                             KvFitChipWireTable *wires, KvFitChipAttachments *attachments,
                             KvFitChipConnectionTable *connections);
    ~KvFixedFunctionConnector() override;

    void connect() override;

    using PadGroups = std::map<QString, std::vector<QString>>;

    // Each pad name of the package -> the pad names of the pin that carries
    // it (pins in package order, pads in the pin's order); a name met again
    // under a later pin keeps the first pin's list.
    static PadGroups padGroups(const devicedb::KvPinPackage &package);
    // The pad's own fixed functions in file order, then, for each other pad
    // of the list that has no port, its functions: a port-less pad bonded
    // with a GPIO pad lends it its functions. A name missing from the pins
    // record throws std::out_of_range.
    static std::vector<const zuv_arch::KvHwPadFunction *>
    padFunctions(const zuv_arch::KvHwPins &pins, const zuv_arch::KvHwPad &pad,
                 const std::vector<QString> &padNames);
    // The "ovak" port list a function type's bit lies in; empty for none.
    static QString portNameOf(int functionType);

private:
    KvFitChipMuxList *muxes;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
