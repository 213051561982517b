#pragma once

#include "config_toolkit/expressions/IKvExprContext.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

// getInstFromLocation: the index of one named level of a hardware location
// text. Stateless.
class KvExprContextFitter : public expressions::IKvExprContext
{
public:
    KvExprContextFitter();
    ~KvExprContextFitter() override;

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

private:
    static expressions::KvExprItem
    getInstFromLocation(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                        const std::vector<expressions::KvExprItem> &args);
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
