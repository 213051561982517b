#pragma once

#include "KvIpBlockConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The digital-interconnect connections. For now a stand-in that adds
// nothing: the chip builder already calls it in its place, after the trigger
// connector.
class KvWoxConnector : public KvIpBlockConnector
{
public:
    KvWoxConnector(KvFitChipBuildContext *context, KvFitChipWireTable *wires,
                   KvFitChipAttachments *attachments, KvFitChipConnectionTable *connections);
    ~KvWoxConnector() override;

    void connect() override;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
