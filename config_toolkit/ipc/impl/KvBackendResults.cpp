#include "KvBackendResults.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

ipc::KvErr toKvErr(const KvError &error, ipc::KvErrType::type type)
{
    ipc::KvErr result;
    result.success = error.code == 0;
    result.message = toUtf8(error.message());
    result.type = type;
    return result;
}

const ipc::KvErr &noDesignFileOpenErr()
{
    static const ipc::KvErr error = toKvErr(
            KvError(-1,
                    QCoreApplication::translate("KvConfiguratorBackendImpl",
                                                "No design file is open")),
            ipc::KvErrType::UNSPECIFIED);
    return error;
}

ipc::KvErr exceptionToKvErr(const std::exception &e)
{
    return toKvErr(KvError(-1, QString::fromUtf8(e.what())), ipc::KvErrType::UNSPECIFIED);
}

ipc::KvVersion toIpcVersion(const KvVersion &version)
{
    ipc::KvVersion result;
    result.majorVersion = version.major;
    result.minorVersion = version.minor;
    result.patchVersion = version.patch;
    result.buildVersion = version.build;
    return result;
}

std::vector<QString> toQStringVector(const std::vector<std::string> &texts)
{
    std::vector<QString> result;
    result.reserve(texts.size());
    for (const std::string &text : texts)
        result.push_back(fromUtf8(text));
    return result;
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
