#include "IKvBackendServer.h"

namespace orvo {
namespace config_toolkit {

IKvBackendServer::~IKvBackendServer() = default;

} // namespace config_toolkit
} // namespace orvo
