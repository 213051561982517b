#pragma once

#include "IKvConnectivityGenContributor.h"
#include "KvRegisterMasks.h"

#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// Route-enable registers of the IP blocks whose switches the routes use: one
// statement per register that ORs in every mask the blocks declare for it,
// leaving the register's other bits as they are.
class KvArchIpCodeGen : public IKvConnectivityGenContributor
{
public:
    // The hierarchy is the device's and outlives the generator.
    explicit KvArchIpCodeGen(const fitter::fitlib::KvResourceHierarchy &hierarchy);
    ~KvArchIpCodeGen() override;

    // The device driver's registers header whenever a register is set: the
    // statements name its registers, and no other generator need have
    // brought it in.
    std::vector<QString> includes() const override;
    std::vector<QString> headerLines() const override;
    std::vector<QString> sourceLines() const override;
    // A switch whose block has no node in the hierarchy throws
    // KvConnectivityGenException naming the net.
    void addRoutes(const KvRouteTreeWalks &walks) override;

private:
    const fitter::fitlib::KvResourceHierarchy &m_hierarchy;
    KvRegisterMasks m_masks;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
