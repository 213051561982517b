#pragma once

#include <QString>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace expressions {

// The exception of the expression language, thrown only where no value can be
// produced; the evaluator turns it into an ERROR value.
class KvExprException : public std::runtime_error
{
public:
    explicit KvExprException(const QString &message);
    explicit KvExprException(const char *message);
    KvExprException(const KvExprException &other) = default;
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
