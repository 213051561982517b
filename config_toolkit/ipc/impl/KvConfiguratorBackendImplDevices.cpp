#include "KvConfiguratorBackendImpl.h"

#include "KvBackendResults.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

// Placeholder bodies: every operation answers as with no design open.

void KvConfiguratorBackendImpl::getDeviceNames(std::vector<std::string> &,
                                               const ipc::KvDeviceType::type)
{ }

void KvConfiguratorBackendImpl::getDesignDevices(std::vector<ipc::KvDcDevice> &) { }

void KvConfiguratorBackendImpl::setDevices(ipc::KvErr &_return, const std::vector<std::string> &)
{
    _return = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
}

void KvConfiguratorBackendImpl::setExpectedDevices(ipc::KvErr &_return,
                                                   const std::vector<std::string> &)
{
    _return = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
}

void KvConfiguratorBackendImpl::verifyDeviceSet(ipc::KvErr &_return)
{
    _return = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
}

void KvConfiguratorBackendImpl::getSchematicJson(std::string &_return,
                                                 const ipc::KvDiagramType::type,
                                                 const std::string &)
{
    _return = "{}";
}

void KvConfiguratorBackendImpl::getSchematicStylesJson(std::string &_return,
                                                       const ipc::KvDiagramType::type,
                                                       const std::string &)
{
    _return = "[]";
}

void KvConfiguratorBackendImpl::getSchematicView(std::map<std::string, std::string> &,
                                                 const ipc::KvDiagramType::type,
                                                 const std::string &)
{ }

void KvConfiguratorBackendImpl::getLocationItems(std::vector<std::string> &, const bool,
                                                 const bool, const std::string &,
                                                 const std::string &)
{ }

void KvConfiguratorBackendImpl::getLocations(std::vector<ipc::KvLocationInfo> &,
                                             const std::string &)
{ }

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
