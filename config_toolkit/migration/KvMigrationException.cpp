/*
 * Keeps the translated message as a QString for the report and also passes it, converted with
 * toStdString, to std::runtime_error as its what() text.
 */
#include "KvMigrationException.h"

namespace orvo {
namespace config_toolkit {
namespace migration {

KvMigrationException::KvMigrationException(const QString &message, int status)
    : std::runtime_error(message.toStdString()), m_message(message), m_status(status)
{ }

KvMigrationException::~KvMigrationException() = default;

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
