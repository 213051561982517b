#pragma once

#include <string>
#include <tuple>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

// One external tool run that a personality asks for: the program and its
// arguments after expression substitution, UTF-8. The generate sequence
// sorts the runs of all devices and starts each distinct one once, so the
// ordering and equality are by bytes: program first, then the arguments
// element by element, a prefix sorting first (std::string compares its
// chars as unsigned, std::vector lexicographically).
struct KvToolCommand
{
    std::string program;
    std::vector<std::string> arguments;

    bool operator<(const KvToolCommand &other) const
    {
        return std::tie(program, arguments) < std::tie(other.program, other.arguments);
    }
    bool operator==(const KvToolCommand &other) const
    {
        return program == other.program && arguments == other.arguments;
    }
    bool operator!=(const KvToolCommand &other) const { return !(*this == other); }
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
