#include "IKvMigrationManager.h"

namespace orvo {
namespace config_toolkit {
namespace migration {

IKvMigrationManager::~IKvMigrationManager() = default;

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
