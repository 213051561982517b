#include "KvConnectivityGenException.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

KvConnectivityGenException::KvConnectivityGenException(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{ }

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
