#pragma once

#include <QString>

#include <exception>

namespace orvo {
namespace config_toolkit {

// Result of an operation that can fail: code 0 is success, every failure
// made by the toolkit uses -1. The message is user-facing and already
// translated where it was made.
class KvError
{
public:
    explicit KvError(const QString &message);
    KvError(int code, const std::exception &e);
    KvError(int code, const QString &message);

    static KvError fromException(const std::exception &e);
    static KvError silentFailure();
    static const KvError &success();

    bool isError() const { return code != 0; }
    const QString &message() const { return m_message; }

    bool operator==(const KvError &other) const
    {
        return code == other.code && m_message == other.m_message;
    }
    bool operator!=(const KvError &other) const { return !(*this == other); }

    int code;

private:
    QString m_message;
};

// Failures built from a translated pattern.
KvError errorWithPath(const QString &pattern, const QString &path);
KvError errorWithArgs(const QString &pattern, const QString &first, const QString &second);

} // namespace config_toolkit
} // namespace orvo
