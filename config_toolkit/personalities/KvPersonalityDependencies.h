#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {

// One IP block a template needs: the acceptable block names (the first the
// die has is taken) and the parameter values its instance must carry.
struct KvPersonalityIpBlockDependency
{
    QStringList names;
    QHash<QString, int> params;
};

// What a template needs of a device and a location: IP blocks, a pattern
// the location must match and resources that must exist.
struct KvPersonalityDependencies
{
    std::vector<KvPersonalityIpBlockDependency> ipBlocks;
    QRegularExpression resource;
    QStringList dependentResources;
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
