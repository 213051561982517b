/*
 * Builds the exception from Qt text, via toStdString, or from a C string; what() returns it.
 */
#include "KvExprException.h"

namespace orvo {
namespace config_toolkit {
namespace expressions {

KvExprException::KvExprException(const QString &message) : std::runtime_error(message.toStdString())
{ }

KvExprException::KvExprException(const char *message) : std::runtime_error(message) { }

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
