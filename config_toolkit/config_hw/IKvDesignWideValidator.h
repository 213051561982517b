#pragma once

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/fitter/IKvDesignValidator.h"

#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace validation {

class KvConstraintBase;

// The design-wide validator as the design manager owns it. The validator
// reads the per-device designs and lives in a library above the manager;
// the manager reaches it only through this interface and gets it from the
// maker in the toolkit services.
class IKvDesignWideValidator : public IKvDesignValidator
{
public:
    // The constraints that the design's personalities impose on the block
    // at the location of the device, in insertion order.
    virtual std::vector<std::shared_ptr<KvConstraintBase>>
    constraintsFor(const QString &deviceId, const QString &location) = 0;
    // Makes the expected-device list present and equal to the ids; does not
    // reset the validator.
    virtual void setExpectedDevices(const std::vector<QString> &deviceIds) = 0;
    // Appends the notices on the design's devices differing from the
    // expected ones.
    virtual void verifyDeviceSet(std::vector<KvDesignNotice> &notices) = 0;
};

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
