#pragma once

#include <QString>

#include <set>
#include <string>

namespace orvo {
namespace config_toolkit {

// What one direct edit changed on one device: the locations whose
// personality or aliases changed and the parameters whose values changed.
struct KvDeviceChangeSet
{
    std::set<QString> locations;
    std::set<QString> paramIds;
    std::string deviceId;
};

} // namespace config_toolkit
} // namespace orvo
