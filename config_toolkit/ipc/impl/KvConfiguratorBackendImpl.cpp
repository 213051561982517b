#include "KvConfiguratorBackendImpl.h"

#include "KvBackendResults.h"

#include "config_toolkit/config_hw/IKvDesignManager.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

// Placeholder bodies: every operation answers as with no design open until
// the lifecycle is built.

KvConfiguratorBackendImpl::KvConfiguratorBackendImpl(
        KvDesignFileContext *context, config_hw::IKvDesignManagerFactory *designManagerFactory,
        migration::IKvMigrationManager *migrationManager, bool noLockFile)
    : context(context), designManagerFactory(designManagerFactory),
      migrationManager(migrationManager), noLockFile(noLockFile ? 1 : 0)
{ }

KvConfiguratorBackendImpl::~KvConfiguratorBackendImpl() = default;

void KvConfiguratorBackendImpl::shutdown() { }

void KvConfiguratorBackendImpl::ping() { }

void KvConfiguratorBackendImpl::getVersion(ipc::KvVersion &) { }

void KvConfiguratorBackendImpl::openDesignFile(ipc::KvErr &_return, const std::string &)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::createDesignFile(ipc::KvErr &_return,
                                                 const std::vector<std::string> &,
                                                 const std::string &)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::saveDesignFile(ipc::KvErr &_return, const std::string &)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::closeDesignFile(ipc::KvErr &_return)
{
    _return = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
}

void KvConfiguratorBackendImpl::setCodeGenOverride(ipc::KvErr &_return, const std::string &)
{
    _return = noDesignFileOpenErr();
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
