#include "IKvDesignManager.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {

IKvDesignManager::~IKvDesignManager() = default;

IKvDesignManagerFactory::~IKvDesignManagerFactory() = default;

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
