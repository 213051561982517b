/*
 * Hands out configurator handlers. Each getHandler call builds a new KvConfiguratorBackendImpl
 * from the context, design-manager factory, migration manager and lock-file flag given at
 * construction, and those four values pass on to every handler it makes.
 */
#include "KvConfiguratorBackendFactory.h"

#include "config_toolkit/ipc/impl/KvConfiguratorBackendImpl.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {

KvConfiguratorBackendFactory::KvConfiguratorBackendFactory(
    KvDesignFileContext *context, config_hw::IKvDesignManagerFactory *designManagerFactory,
    migration::IKvMigrationManager *migrationManager, bool noLockFile)
    : context(context), designManagerFactory(designManagerFactory),
      migrationManager(migrationManager), noLockFile(noLockFile)
{ }

KvConfiguratorBackendFactory::~KvConfiguratorBackendFactory() = default;

::orvo::config::ipc::ConfiguratorBackendIf *
KvConfiguratorBackendFactory::getHandler(const ::apache::thrift::TConnectionInfo &)
{
    // Ignores the connection info; the caller owns the result until it passes it to
    // releaseHandler.
    return new impl::KvConfiguratorBackendImpl(context, designManagerFactory, migrationManager,
                                               noLockFile);
}

void KvConfiguratorBackendFactory::releaseHandler(
    ::orvo::config::ipc::ConfiguratorBackendIf *handler)
{
    delete handler;
}

} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
