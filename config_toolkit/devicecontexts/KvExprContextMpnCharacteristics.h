#pragma once

#include "config_toolkit/expressions/IKvExprContext.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
}
namespace config_hw {
namespace eval {

// getDeviceAttr: a few characteristics of the device, read from the
// device record's attributes under the names that expressions know them by.
// The record is not owned and must outlive the context.
class KvExprContextMpnCharacteristics : public expressions::IKvExprContext
{
public:
    KvExprContextMpnCharacteristics(const QString &deviceId, const QString &mpn,
                                    const devicedb::KvDcDevice *device);
    ~KvExprContextMpnCharacteristics() override;

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

private:
    expressions::KvExprItem getDeviceAttr(const expressions::KvExprTypeMgr &typeMgr,
                                          const QString &name,
                                          const std::vector<expressions::KvExprItem> &args) const;

    // Kept for diagnostics only; the answers come from the record.
    [[maybe_unused]] QString m_deviceId;
    [[maybe_unused]] QString m_mpn;
    const devicedb::KvDcDevice *m_device;
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
