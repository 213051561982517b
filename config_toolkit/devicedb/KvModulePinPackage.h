#pragma once

#include "KvPinPackage.h"

#include "config_toolkit/zuv_arch/KvHwModulePinPackage.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// The pin package of a module: the module's own pins, each carrying the die
// pads of the inner-package pins it is wired to. The pad queries are those
// of the die's pins; a pin's module connection (power, ground, dedicated)
// is added to its pad types.
class KvModulePinPackage : public KvPinPackage
{
public:
    // `innerPackage` and `module` stay owned by the device-data cache.
    KvModulePinPackage(const zuv_arch::KvHwPinPackage *innerPackage, Pads pads,
                       const zuv_orvo::KvHwModulePinPackage *module);
    ~KvModulePinPackage() override;

    // The module's pins in the module file's order.
    const std::vector<zuv_arch::KvHwPackagePin> &pins() const override;
    QString name() const override;
    int layout() const override;
    std::pair<int, int> dimensions() const override;
    std::set<int> padTypes(const zuv_arch::KvHwPackagePin &pin) const override;

private:
    const zuv_orvo::KvHwModulePinPackage *m_module;
    std::vector<zuv_arch::KvHwPackagePin> m_pins;
};

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
