#include "KvConfiguratorBackendImpl.h"

#include "KvBackendResults.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

// Placeholder bodies: every operation answers as with no design open.

void KvConfiguratorBackendImpl::getResourceCategories(std::vector<ipc::KvHwResourceCategory> &,
                                                      const std::string &)
{ }

void KvConfiguratorBackendImpl::getRoutes(ipc::KvRouteResult &_return, const std::string &)
{
    _return.error = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::updateRoute(ipc::KvErr &_return, const ipc::KvRouteUpdate &,
                                            const std::string &)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::moveResourcesFromDesign(ipc::KvErr &_return, const std::string &)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::setAliases(ipc::KvErr &_return, const std::string &,
                                           const std::string &, const std::vector<std::string> &)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::getAliases(std::vector<std::string> &, const std::string &,
                                           const std::string &)
{ }

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
