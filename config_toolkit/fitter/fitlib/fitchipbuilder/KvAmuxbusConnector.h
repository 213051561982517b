#pragma once

#include "KvIpBlockConnector.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The analog-mux buses: one wire per bus segment on the analog-bus port bit
// of every pin the segment reaches, a switch from the segment to each signal
// it connects to, and per bus switch of the device data two bridge wires
// with the four switches that join segments through them. Each reached pin
// bit selects the segment's define. Runs last, so a bus switch may name any
// wire an earlier connector made.
class KvAmuxbusConnector : public KvIpBlockConnector
{
public:
    KvAmuxbusConnector(KvFitChipBuildContext *context, KvFitChipSwitchList *switches,
                       KvFitChipWireTable *wires, KvFitChipAttachments *attachments,
                       KvFitChipConnectionTable *connections);
    ~KvAmuxbusConnector() override;

    void connect() override;

    // Bit `index` of the instance's "amuxa" (bus 'a') or "amuxb" (bus 'b')
    // port, or null: another letter, no such port, an index outside it.
    static KvFitChipPort *amuxPortOf(const KvChipElementSpec &instance, char bus,
                                     std::int64_t index);

private:
    KvFitChipSwitchList *switches;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
