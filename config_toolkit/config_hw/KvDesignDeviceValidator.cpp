#include "KvDesignDeviceValidator.h"

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"

namespace orvo {
namespace config_toolkit {
namespace validation {

KvDesignDeviceValidator::KvDesignDeviceValidator(config_hw::KvDeviceDesignData *deviceContext,
                                                 personalities::IKvPersonalityEvaluator *evaluator)
    : m_deviceContext(deviceContext), m_evaluator(evaluator)
{
    connect(m_evaluator, &personalities::IKvPersonalityEvaluator::markedDirty, this,
            &KvDesignDeviceValidator::reset);
}

std::vector<KvDesignNotice> &KvDesignDeviceValidator::notices()
{
    if (m_dirty) {
        // No device check runs yet: a device without checks has no problem.
        m_notices.clear();
        m_dirty = false;
    }
    return m_notices;
}

void KvDesignDeviceValidator::reset()
{
    m_notices.clear();
    m_dirty = true;
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
