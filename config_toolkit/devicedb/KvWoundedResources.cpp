#include "KvWoundedResources.h"

#include "KvDcDevice.h"

namespace orvo {
namespace config_toolkit {
namespace devicedb {

using fitter::fitlib::KvFitChipLocation;

void KvWoundedResources::addFilter(const QString &key, Filter filter)
{
    if (filter)
        m_filters[key].push_back(std::move(filter));
}

void KvWoundedResources::reserveKeys(int count)
{
    if (count > 0)
        m_filters.reserve(m_filters.size() + count);
}

bool KvWoundedResources::isWounded(const KvFitChipLocation &location) const
{
    // An entry under the whole text decides alone, even when none of its
    // filters accepts.
    auto entry = m_filters.constFind(location.text());
    if (entry == m_filters.constEnd())
        entry = m_filters.constFind(location.namePath());
    if (entry == m_filters.constEnd())
        return false;
    for (const Filter &filter : entry.value()) {
        if (filter(location))
            return true;
    }
    return false;
}

KvWoundedResources buildWoundedResources(const KvDcDevice &device)
{
    KvWoundedResources index;
    device.addWoundings(index);
    return index;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
