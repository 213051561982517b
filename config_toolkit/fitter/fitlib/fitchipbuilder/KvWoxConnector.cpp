#include "KvWoxConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

KvWoxConnector::KvWoxConnector(KvFitChipBuildContext *context, KvFitChipWireTable *wires,
                               KvFitChipAttachments *attachments,
                               KvFitChipConnectionTable *connections)
    : KvIpBlockConnector(context, wires, attachments, connections)
{ }

KvWoxConnector::~KvWoxConnector() = default;

void KvWoxConnector::connect() { }

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
