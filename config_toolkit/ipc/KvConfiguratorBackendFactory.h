#pragma once

#include "config/ipc/ConfiguratorBackend.h"

namespace orvo {
namespace config_toolkit {

struct KvDesignFileContext;
namespace config_hw {
class IKvDesignManagerFactory;
}
namespace migration {
class IKvMigrationManager;
}

namespace ipc {

// Hands out the in-process handlers of one device-support library and takes
// them back. The services are borrowed from the adapter, which outlives
// every handler it obtained here.
class KvConfiguratorBackendFactory : public ::orvo::config::ipc::ConfiguratorBackendIfFactory
{
public:
    KvConfiguratorBackendFactory(KvDesignFileContext *context,
                                 config_hw::IKvDesignManagerFactory *designManagerFactory,
                                 migration::IKvMigrationManager *migrationManager, bool noLockFile);
    ~KvConfiguratorBackendFactory() override;

    // The connection information is not looked at: nothing here speaks
    // through a transport.
    ::orvo::config::ipc::ConfiguratorBackendIf *
    getHandler(const ::apache::thrift::TConnectionInfo &connInfo) override;
    // Destroys the handler (closing its design and removing its lock file);
    // null is ignored.
    void releaseHandler(::orvo::config::ipc::ConfiguratorBackendIf *handler) override;

private:
    KvDesignFileContext *context;
    config_hw::IKvDesignManagerFactory *designManagerFactory;
    migration::IKvMigrationManager *migrationManager;
    bool noLockFile;
};

} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
