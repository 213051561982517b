#include "KvConfiguratorBackendImpl.h"

#include "KvBackendResults.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

// Placeholder bodies: every operation answers as with no design open.

bool KvConfiguratorBackendImpl::isModified() { return false; }

void KvConfiguratorBackendImpl::getDeviceSupportLibraryHintPath(std::string &_return)
{
    _return.clear();
}

bool KvConfiguratorBackendImpl::setDeviceSupportLibraryHintPath(const std::string &)
{
    return false;
}

void KvConfiguratorBackendImpl::getNotices(std::vector<ipc::KvNotice> &) { }

void KvConfiguratorBackendImpl::getCodePreview(std::string &, const std::string &,
                                               const std::string &)
{ }

void KvConfiguratorBackendImpl::generateCode(ipc::KvErr &_return, const bool)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::getGeneratedFilePath(std::string &, const std::string &,
                                                     const std::string &)
{ }

void KvConfiguratorBackendImpl::migrateDesign(ipc::KvPersonalityUpdateReport &, const bool) { }

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
