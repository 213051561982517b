#pragma once

#include "config/ipc/configurator_backend_types.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvError.h"
#include "config_toolkit/KvFixupSpec.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/KvVersion.h"

#include "config_toolkit/migration/KvMigrationReportItem.h"

#include <QLockFile>
#include <QString>

#include <thrift/Thrift.h>

#include <exception>
#include <memory>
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
// A list of device ids longer than one design holds
// (KvDesignFileElementDevices::maxDevices): code -1 naming the bound and the
// count, UNSPECIFIED.
ipc::KvErr tooManyDevicesErr(size_t count);
// An exception caught at an operation's boundary: code -1 and its text.
ipc::KvErr exceptionToKvErr(const std::exception &e);
ipc::KvVersion toIpcVersion(const KvVersion &version);
std::vector<QString> toQStringVector(const std::vector<std::string> &texts);

// The engine's notices and fix-ups as the interface's records. Engine
// actions 0, 1 and 3 keep their numbers, any other is a parameter value;
// engine data keys map one to one, an unknown key to LOCATION. The data
// convert in ascending engine-key order, and the first text of a record key
// wins, so that a real location (engine key 1) is never displaced by an
// unknown key.
ipc::KvFixupAction::type toIpcFixupAction(int action);
ipc::KvFixupDataKey::type toIpcFixupDataKey(int key);
ipc::KvFixup toIpcFixup(const validation::KvFixupSpec &fixup);
ipc::KvNotice toIpcNotice(const KvDesignNotice &notice);

// One personality's migration: display name, message, and the status, of
// which any value the interface does not know reads as FAILED.
ipc::KvPersonalityUpdateItem toIpcUpdateItem(const migration::KvMigrationReportItem &item);
// An item about the design as a whole ("General"), always FAILED.
ipc::KvPersonalityUpdateItem makeGeneralUpdateItem(const QString &message);

// A client's path as the handler keeps it: absolute against the current
// directory of the moment it arrives, and cleaned, so that two spellings of
// one file compare equal and a later change of directory moves nothing.
// An empty path stays empty.
QString cleanAbsolutePath(const QString &path);
// The lock file beside a design: its path with ".lock" appended.
QString lockFilePath(const std::string &designPath);
// Takes the lock file (no stale time, 500 ms of trying); on failure code -1
// with a text that tells a lock held elsewhere from one that could not be
// made.
KvResultOrError<std::unique_ptr<QLockFile>> createLockFile(const QString &lockFilePath);

// Only Thrift exceptions may leave a handler (a server in front of it knows no
// other kind). An operation with an error record runs its body through
// runWithErr: any other exception becomes that record's failure (code -1, its
// text). One without runs it through runOrThrow: the exception becomes a
// TException with the same text.
template<typename Body>
void runWithErr(ipc::KvErr &error, Body &&body)
{
    try {
        body();
    } catch (const apache::thrift::TException &) {
        throw;
    } catch (const std::exception &e) {
        error = exceptionToKvErr(e);
    }
}

template<typename Body>
auto runOrThrow(Body &&body) -> decltype(body())
{
    try {
        return body();
    } catch (const apache::thrift::TException &) {
        throw;
    } catch (const std::exception &e) {
        throw apache::thrift::TException(e.what());
    }
}

inline QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

inline std::string toUtf8(const QString &text) { return text.toUtf8().toStdString(); }

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
