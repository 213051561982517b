#include "KvFixedFunctionConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

KvFixedFunctionConnector::KvFixedFunctionConnector(KvFitChipBuildContext *context,
                                                   KvFitChipMuxList *muxes,
                                                   KvFitChipWireTable *wires,
                                                   KvFitChipAttachments *attachments,
                                                   KvFitChipConnectionTable *connections)
    : KvIpBlockConnector(context, wires, attachments, connections), muxes(muxes)
{ }

KvFixedFunctionConnector::~KvFixedFunctionConnector() = default;

void KvFixedFunctionConnector::connect() { }

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
