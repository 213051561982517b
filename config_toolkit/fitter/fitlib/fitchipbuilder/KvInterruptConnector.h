#pragma once

#include "KvIpBlockConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The device's interrupt lines: interrupt N's source wire carries bit N of
// the "interrupt" input of the processor subsystem block (nimlo[0]). A chip
// without that block gets no interrupt wiring; interrupt data that does not
// fit the block stops the build with std::out_of_range.
class KvInterruptConnector : public KvIpBlockConnector
{
public:
    using KvIpBlockConnector::KvIpBlockConnector;
    ~KvInterruptConnector() override;

    void connect() override;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
