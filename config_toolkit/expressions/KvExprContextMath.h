#pragma once

#include "IKvExprContext.h"

namespace orvo {
namespace config_toolkit {
namespace expressions {

// The constants PI and E and the math functions; stateless, shareable.
class KvExprContextMath : public IKvExprContext
{
public:
    std::optional<KvExprItem> lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                               const QString &name) override;
    std::optional<KvExprItem> callFunction(const KvExprTypeMgr &typeMgr, const QString &name,
                                           const std::vector<KvExprItem> &args) override;
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
