#pragma once

#include <QString>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// Raised by a connectivity generator that cannot write code for the routes it
// is given (a route that is no tree, two pins under one name). The
// connectivity writer turns it into its error; it never leaves the writer.
class KvConnectivityGenException : public std::runtime_error
{
public:
    explicit KvConnectivityGenException(const QString &message);

    // The translated message, as the user reads it.
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
