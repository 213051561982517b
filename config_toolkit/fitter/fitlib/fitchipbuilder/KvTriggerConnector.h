#pragma once

#include "KvIpBlockConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The trigger groups (wires, attachments, multiplexers, switches and
// connection-table entries). For now a stand-in that adds nothing: the chip
// builder already calls it in its place, after the interrupt connector.
class KvTriggerConnector : public KvIpBlockConnector
{
public:
    KvTriggerConnector(KvFitChipBuildContext *context, KvFitChipMuxList *muxes,
                       KvFitChipSwitchList *switches, KvFitChipWireTable *wires,
                       KvFitChipAttachments *attachments, KvFitChipConnectionTable *connections);
    ~KvTriggerConnector() override;

    void connect() override;

private:
    // Kept for the real connector; the stand-in adds nothing to them.
    [[maybe_unused]] KvFitChipMuxList *muxes;
    [[maybe_unused]] KvFitChipSwitchList *switches;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
