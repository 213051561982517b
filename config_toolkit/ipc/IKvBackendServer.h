#pragma once

#include "config/ipc/ConfiguratorBackend.h"

#include <QString>

#include <boost/noncopyable.hpp>

#include <cstdint>

namespace orvo {
namespace config_toolkit {

// What the design-file manager holds of a backend: the handler it works
// through and the library the backend was made for. The handler lives as
// long as the server.
class IKvBackendServer : private boost::noncopyable
{
public:
    virtual ~IKvBackendServer();

    // Borrowed; valid while the server lives.
    virtual ::orvo::config::ipc::ConfiguratorBackendIf *backend() = 0;
    virtual QString deviceSupportLibraryPath() = 0;
    // How the library was found: 0 command-line override, 1 design-file
    // hint, 2 default location, 3 SDK.
    virtual int32_t deviceSupportLibrarySource() = 0;
};

} // namespace config_toolkit
} // namespace orvo
