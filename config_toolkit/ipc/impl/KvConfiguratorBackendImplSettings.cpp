#include "KvConfiguratorBackendImpl.h"

#include "KvBackendResults.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

// Placeholder bodies: every operation answers as with no design open.

void KvConfiguratorBackendImpl::getConfiguratorSettings(
        std::map<std::string, ipc::KvTypedValue> &, const std::string &)
{ }

void KvConfiguratorBackendImpl::setConfiguratorSetting(ipc::KvErr &_return, const std::string &,
                                                       const std::string &, const std::string &,
                                                       const std::string &)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::getConfiguratorCustomData(std::map<std::string, std::string> &,
                                                          const std::string &)
{ }

void KvConfiguratorBackendImpl::setConfiguratorCustomData(ipc::KvErr &_return,
                                                          const std::string &,
                                                          const std::string &,
                                                          const std::string &)
{
    _return = noDesignFileOpenErr();
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
