#include "KvAmuxbusConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

KvAmuxbusConnector::KvAmuxbusConnector(KvFitChipBuildContext *context,
                                       KvFitChipSwitchList *switches, KvFitChipWireTable *wires,
                                       KvFitChipAttachments *attachments,
                                       KvFitChipConnectionTable *connections)
    : KvIpBlockConnector(context, wires, attachments, connections), switches(switches)
{ }

KvAmuxbusConnector::~KvAmuxbusConnector() = default;

void KvAmuxbusConnector::connect() { }

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
