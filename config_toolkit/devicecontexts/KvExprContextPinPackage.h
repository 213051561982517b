#pragma once

#include "config_toolkit/expressions/IKvExprContext.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {
class KvPinPackage;
}
namespace config_hw {
namespace eval {

// getPadDisplayName: the package pins behind a port pin. The package is not
// owned; it is null when the device's package could not be loaded, and the
// function then answers an ERROR item.
class KvExprContextPinPackage : public expressions::IKvExprContext
{
public:
    explicit KvExprContextPinPackage(const devicedb::KvPinPackage *pinPackage);
    ~KvExprContextPinPackage() override;

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    // Throws KvExprException for a wrong argument count or an argument that
    // is not a number; the evaluator turns it into an ERROR result.
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

private:
    const devicedb::KvPinPackage *m_pinPackage;
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
