#include "KvTriggerConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

KvTriggerConnector::KvTriggerConnector(KvFitChipBuildContext *context, KvFitChipMuxList *muxes,
                                       KvFitChipSwitchList *switches, KvFitChipWireTable *wires,
                                       KvFitChipAttachments *attachments,
                                       KvFitChipConnectionTable *connections)
    : KvIpBlockConnector(context, wires, attachments, connections), muxes(muxes), switches(switches)
{ }

KvTriggerConnector::~KvTriggerConnector() = default;

void KvTriggerConnector::connect() { }

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
