#pragma once

#include "config_toolkit/expressions/IKvExprContext.h"

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {
struct KvHwIpBlockInstance;
}
namespace config_hw {
namespace eval {

// One IP block instance: its parameters as identifiers, getVersion and
// lookupExpression. The record is not owned and must outlive the context.
class KvExprContextIpBlock : public expressions::IKvExprContext
{
public:
    explicit KvExprContextIpBlock(const zuv_arch::KvHwIpBlockInstance *ipBlock);
    ~KvExprContextIpBlock() override;

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

private:
    expressions::KvExprItem getVersion(const expressions::KvExprTypeMgr &typeMgr,
                                       const QString &name,
                                       const std::vector<expressions::KvExprItem> &args) const;
    expressions::KvExprItem lookupExpression(const expressions::KvExprTypeMgr &typeMgr,
                                             const QString &name,
                                             const std::vector<expressions::KvExprItem> &args);

    const zuv_arch::KvHwIpBlockInstance *m_ipBlock;
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
