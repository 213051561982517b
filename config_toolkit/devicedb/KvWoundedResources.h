#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

struct KvDcDevice;

// Which hardware resources one device lacks although its die has them:
// blocks its attributes remove through the wounding map, and port pins (and
// whole ports) its package does not bond out. Keys are full location texts
// or location name paths; a location is wounded when a filter under its
// text, or, only when its text has no entry, under its name path accepts
// it. Filters keep copies of what they need, so the index outlives every
// record it was built from.
class KvWoundedResources
{
public:
    using Filter = std::function<bool(const fitter::fitlib::KvFitChipLocation &)>;

    // Appends the filter to the key's list; an empty filter is not kept.
    void addFilter(const QString &key, Filter filter);
    // Room for this many more keys, so that a large batch of filters does
    // not grow the table step by step.
    void reserveKeys(int count);
    bool isWounded(const fitter::fitlib::KvFitChipLocation &location) const;

private:
    QHash<QString, std::vector<Filter>> m_filters;
};

// Port and port-pin numbers above this are taken for faults of the pins
// file: they are left out of the unbonded-pin enumeration, which would
// otherwise grow with their product.
constexpr int kMaxEnumeratedPortNumber = 255;

// The index of the device, built anew from its wounding map and its package
// bonding. A source that cannot be loaded adds nothing; nothing is thrown.
KvWoundedResources buildWoundedResources(const KvDcDevice &device);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
