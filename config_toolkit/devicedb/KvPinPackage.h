#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/zuv_arch/KvHwPins.h"

#include <QString>

#include <boost/noncopyable.hpp>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

struct KvDcDevice;

// One package of one die as the rest of the system asks about pins: the
// package's name, layout and extent, its pins, and per pin what the pads it
// carries are. Immutable; built once per die and package and kept in the
// device-data cache. KvModulePinPackage answers the same questions for the
// pins of a module.
class KvPinPackage : private boost::noncopyable
{
public:
    using Pads = std::map<QString, zuv_arch::KvHwPad>;

    // `package` stays owned by the pins record in the cache; `pads` is the
    // die's whole pads table, taken over.
    KvPinPackage(const zuv_arch::KvHwPinPackage *package, Pads pads);
    virtual ~KvPinPackage();

    // The package's pins in file order.
    virtual const std::vector<zuv_arch::KvHwPackagePin> &pins() const;
    virtual QString name() const;
    virtual int layout() const; // a KvHwPinPackage::LayoutType
    virtual std::pair<int, int> dimensions() const; // x, then y

    // The fixed functions of the pin's pads, pad by pad in file order.
    virtual std::vector<zuv_arch::KvHwPadFunction>
    fixedFunctions(const zuv_arch::KvHwPackagePin &pin) const;
    // The types (KvHwPad::PadType) of the pin's pads.
    virtual std::set<int> padTypes(const zuv_arch::KvHwPackagePin &pin) const;
    // (port, port pin) of each of the pin's pads that has a port; the port
    // pin may be -1.
    virtual std::vector<std::pair<int, int>> ports(const zuv_arch::KvHwPackagePin &pin) const;
    // The names of the pins that carry the port pin, in numeric order of
    // the default locale and joined by "/"; followed by the matching pad
    // names in brackets when one of those pins carries more than one port
    // pad. Empty when no pin carries it.
    virtual QString padDisplayName(int port, int portPin) const;

protected:
    const zuv_arch::KvHwPinPackage *package() const { return m_package; }
    const Pads &pads() const { return m_pads; }

private:
    const zuv_arch::KvHwPinPackage *m_package;
    Pads m_pads;
};

// The pin package with no name, layout 0, extent (0, 0), no pins and no
// pads: what a die without a pins file comes in. One for the process.
const KvPinPackage &emptyPinPackage();

// The pin package of a device: its die's pins file and the package that its
// "Package" attribute names, or, when its "Module" attribute holds a true
// value, the module package that the vantry die view lists under that name.
// Built once per key (pinPackageCacheKey) through the device's cache; the
// pointer lives as long as the cache. A device whose die view names no pins
// file gets emptyPinPackage(). Every failure, a missing attribute or a name
// that is not in the file included, is a result; nothing is thrown.
KvResultOrError<const KvPinPackage *> loadPinPackage(const KvDcDevice &device);

// The cache key under which the device's pin package is kept: the
// "DeviceDie" and "Package" values and whether the device is a module, kept
// apart from each other and from every file path.
QString pinPackageCacheKey(const QString &deviceDie, const QString &package, bool module);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
