#pragma once

#include "KvIpBlockConnector.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// The device's clock distribution: each root clock's wire carries the ports
// it feeds, and each numbered peripheral clock output's wire (the divider
// output peri[0].clock_pclk[N]) carries its consumer's port.
class KvClockConnector : public KvIpBlockConnector
{
public:
    using KvIpBlockConnector::KvIpBlockConnector;
    ~KvClockConnector() override;

    void connect() override;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
