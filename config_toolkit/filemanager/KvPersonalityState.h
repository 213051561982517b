#pragma once

#include <map>
#include <string>

namespace orvo {
namespace config_toolkit {

// What re-creates the personality of one location. An empty template id
// stands for a location without a personality.
struct KvPersonalityState
{
    std::string templateId;
    std::string owningCore;
    std::string lockReason;
    std::map<std::string, std::string> paramValues;
};

} // namespace config_toolkit
} // namespace orvo
