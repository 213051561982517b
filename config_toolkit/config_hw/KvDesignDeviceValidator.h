#pragma once

#include "config_toolkit/fitter/IKvDesignValidator.h"

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {
class IKvPersonalityEvaluator;
}
namespace config_hw {
struct KvDeviceDesignData;
}
namespace validation {

// The validator of one device of an open design: its notices are computed
// on demand and kept until the device's evaluator announces a change.
//
// Stand-in until the validation issue brings the device checks: it keeps
// the validator's data and its reset wiring, and finds no problem.
class KvDesignDeviceValidator : public IKvDesignValidator
{
    Q_OBJECT

public:
    // Neither pointer is owned. The evaluator's markedDirty() resets the
    // validator.
    KvDesignDeviceValidator(config_hw::KvDeviceDesignData *deviceContext,
                            personalities::IKvPersonalityEvaluator *evaluator);

    std::vector<KvDesignNotice> &notices() override;
    void reset() override;

    // What the device checks read: the device's design data and evaluator.
    config_hw::KvDeviceDesignData *deviceContext() const { return m_deviceContext; }
    personalities::IKvPersonalityEvaluator *evaluator() const { return m_evaluator; }

private:
    config_hw::KvDeviceDesignData *m_deviceContext;
    personalities::IKvPersonalityEvaluator *m_evaluator;
    bool m_dirty = true;
    std::vector<KvDesignNotice> m_notices;
};

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
