#pragma once

#include "IKvConnectivityGenContributor.h"
#include "KvRegisterMasks.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// The firmware-set registers of the routing switches the routes use: one
// assignment per register of every mask collected for it. The assignment
// writes the whole register, so its bits that no used switch names end up
// cleared.
class KvSwitchCodeGen : public IKvConnectivityGenContributor
{
public:
    KvSwitchCodeGen();
    ~KvSwitchCodeGen() override;

    std::vector<QString> includes() const override;
    std::vector<QString> headerLines() const override;
    std::vector<QString> sourceLines() const override;
    void addRoutes(const KvRouteTreeWalks &walks) override;

private:
    KvRegisterMasks m_masks;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
