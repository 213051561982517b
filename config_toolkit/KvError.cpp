/*
 * Builds KvError values: failures default to code -1, and success is one shared value with code 0.
 */
#include "KvError.h"

namespace orvo {
namespace config_toolkit {

KvError::KvError(const QString &message) : code(-1), m_message(message) { }

KvError::KvError(int code, const std::exception &e)
    : code(code), m_message(QString::fromUtf8(e.what()))
{
}

KvError::KvError(int code, const QString &message) : code(code), m_message(message) { }

KvError KvError::fromException(const std::exception &e)
{
    // The message is the exception's what() text, read as UTF-8.
    return KvError(-1, e);
}

KvError KvError::silentFailure()
{
    // The empty message still reports an error, because the code is -1.
    return KvError(-1, QString());
}

const KvError &KvError::success()
{
    // Built once on first use; every caller gets a reference to that same instance.
    static const KvError value(0, QStringLiteral("Success!"));
    return value;
}

KvError errorWithPath(const QString &pattern, const QString &path)
{
    // The path fills the pattern's lowest-numbered placeholder.
    return KvError(pattern.arg(path));
}

KvError errorWithArgs(const QString &pattern, const QString &first, const QString &second)
{
    return KvError(pattern.arg(first, second));
}

} // namespace config_toolkit
} // namespace orvo
