#include "KvPersonalityInstantiator.h"

#include "KvPersonalityDesignContext.h"

#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamSignal.h"
#include "config_toolkit/personalities/KvPersonality.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {

KvPersonalityInstantiator::KvPersonalityInstantiator(
    KvDeviceDesignData *designData, personalities::IKvPersonalityEvaluator *evaluator)
    : m_designData(designData), m_evaluator(evaluator)
{ }

void KvPersonalityInstantiator::attachDesignContext(personalities::KvPersonality &personality)
{
    personality.setDesignContext(std::make_unique<parameters::KvPersonalityDesignContext>(
        &personality, m_designData, m_evaluator, this));
}

void KvPersonalityInstantiator::placePersonality(personalities::KvPersonality &personality)
{
    attachDesignContext(personality);
    for (parameters::KvParam *param : personality.orderedParams()) {
        if (auto *signal = dynamic_cast<parameters::KvParamSignal *>(param))
            signal->autoConnectSingleOption();
        else if (auto *mux = dynamic_cast<parameters::KvParamMux *>(param))
            parameters::applySingleMuxArmChoice(*mux);
    }
}

void KvPersonalityInstantiator::autoInstantiate(const QString &location)
{
    m_autoInstantiateRequests.append(location);
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
