#pragma once

#include <QString>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace migration {

// Ends the migration of one personality with a report status and text;
// caught by the migration manager and never passed on.
class KvMigrationException : public std::runtime_error
{
public:
    KvMigrationException(const QString &message, int status);
    ~KvMigrationException() override;

    const QString &message() const { return m_message; }
    int status() const { return m_status; }

private:
    QString m_message;
    int m_status;
};

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
