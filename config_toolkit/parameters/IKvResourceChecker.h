#pragma once

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// The device's answer to whether a resource can be used: handed to the
// parameter templates when a personality template is tested against a
// location. Implemented above the parameters by the device's connection
// queries.
class IKvResourceChecker
{
public:
    IKvResourceChecker() = default;
    IKvResourceChecker(const IKvResourceChecker &) = delete;
    IKvResourceChecker &operator=(const IKvResourceChecker &) = delete;

    // Whether the resource at the location text exists and reaches anything
    // under the allowed-IP filter. A malformed location text throws
    // fitter::fitlib::KvFitChipLocationParseException.
    virtual bool isUsableResourceLocation(const QString &location,
                                          const QString &allowedIp) const = 0;

protected:
    ~IKvResourceChecker() = default;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
