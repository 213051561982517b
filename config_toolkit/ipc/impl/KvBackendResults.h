#pragma once

#include "config/ipc/configurator_backend_types.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvVersion.h"

#include <QString>

#include <exception>
#include <string>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

namespace ipc = ::orvo::config::ipc;

// The conversions every backend operation shares: engine results into the
// records the interface hands back. Record flags (__isset) stay false.

// success exactly when the error's code is 0; the type is kept whatever the
// outcome.
ipc::KvErr toKvErr(const KvError &error, ipc::KvErrType::type type);
// "No design file is open" (UNSPECIFIED), translated once and shared.
const ipc::KvErr &noDesignFileOpenErr();
// An exception caught at an operation's boundary: code -1 and its text.
ipc::KvErr exceptionToKvErr(const std::exception &e);
ipc::KvVersion toIpcVersion(const KvVersion &version);
std::vector<QString> toQStringVector(const std::vector<std::string> &texts);

inline QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

inline std::string toUtf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
