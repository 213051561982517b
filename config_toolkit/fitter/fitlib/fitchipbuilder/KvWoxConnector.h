#pragma once

#include "KvIpBlockConnector.h"

#include "config_toolkit/zuv_arch/KvHwZafArray.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The digital interconnect: for every connection of the die's interconnect
// layout, the bit of the programmable digital array's ("zaf" instance 0)
// port list that the connection's WOX, type and bit select goes onto the
// wire of the signal the connection names. A connection to a GPIO pin
// (block "port", signal "pin") reaches the I/O subsystem's signal for that
// pin instead, and the interface and output-enable bits it serves are
// recorded in the pin tables.
class KvWoxConnector : public KvIpBlockConnector
{
public:
    KvWoxConnector(KvFitChipBuildContext *context, KvFitChipWireTable *wires,
                   KvFitChipAttachments *attachments, KvFitChipConnectionTable *connections);
    ~KvWoxConnector() override;

    // Throws KvFitChipBuilderException when the layout cannot be loaded,
    // std::out_of_range when "zaf" has instances but no instance 0, lacks a
    // port list the layout uses, or a connection's bit lies outside its list.
    void connect() override;

    // The port list of "zaf" a connection type uses; empty for an unknown
    // type.
    static QString portNameOf(int type);
    // The bits of that list that each WOX owns; 0 for an unknown type.
    static int bitsPerWox(int type);
    // The I/O subsystem's signal that stands for GPIO pin `pin` of port
    // `port` on the given side of the interconnect. Throws std::out_of_range
    // when the pin index does not fit the signal's bit number.
    static zuv_arch::KvHwLocationName pinSignalOf(int type, int port, int pin);
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
