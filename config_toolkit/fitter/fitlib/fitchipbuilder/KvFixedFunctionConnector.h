#pragma once

#include "KvIpBlockConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The pins' fixed-function wiring (wires, attachments, multiplexers and
// connection-table entries). For now a stand-in that adds nothing: the chip
// builder already calls it in its place, first of the connectors.
class KvFixedFunctionConnector : public KvIpBlockConnector
{
public:
    KvFixedFunctionConnector(KvFitChipBuildContext *context, KvFitChipMuxList *muxes,
                             KvFitChipWireTable *wires, KvFitChipAttachments *attachments,
                             KvFitChipConnectionTable *connections);
    ~KvFixedFunctionConnector() override;

    void connect() override;

private:
    // Kept for the real connector; the stand-in adds nothing to them.
    [[maybe_unused]] KvFitChipMuxList *muxes;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
