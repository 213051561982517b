#pragma once

#include "KvIpBlockConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The analog-bus segments and their switches. For now a stand-in that adds
// nothing: the chip builder already calls it in its place, last of the
// connectors.
class KvAmuxbusConnector : public KvIpBlockConnector
{
public:
    KvAmuxbusConnector(KvFitChipBuildContext *context, KvFitChipSwitchList *switches,
                       KvFitChipWireTable *wires, KvFitChipAttachments *attachments,
                       KvFitChipConnectionTable *connections);
    ~KvAmuxbusConnector() override;

    void connect() override;

private:
    // Kept for the real connector; the stand-in adds nothing to them.
    [[maybe_unused]] KvFitChipSwitchList *switches;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
