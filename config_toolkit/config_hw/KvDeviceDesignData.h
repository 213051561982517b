#pragma once

#include "KvDesignConnectivity.h"

#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/parameters/KvConnectionOptions.h"

#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
class KvConnectionCandidateFinder;
struct KvDcDevice;
} // namespace devicedb
namespace fitter {
namespace fitlib {
class KvResourceHierarchy;
}
} // namespace fitter
namespace config_hw {

class IKvGlobalDesignContext;

// The design services of one device that its personalities reach through
// their design context: the device id, its resource hierarchy, the design's
// connectivity of the device, the design-wide context and the device's
// data cache.
//
// Stand-in until the per-device design issue makes it with each device
// design. The connection options are answered from a table filled by hand
// (setConnectionOptions) until the routing graph answers them.
struct KvDeviceDesignData
{
    KvDeviceDesignData();
    KvDeviceDesignData(const KvDeviceDesignData &) = delete;
    KvDeviceDesignData &operator=(const KvDeviceDesignData &) = delete;

    QString deviceId;
    const fitter::fitlib::KvResourceHierarchy *resourceHierarchy = nullptr;
    // Starts as a connectivity over a Netlist section of its own, without
    // chip or personalities; a holder that has them puts its own in place.
    std::unique_ptr<KvDesignConnectivity> connectivity;
    IKvGlobalDesignContext *globalDesignContext = nullptr;
    // The device's catalogue record and its connection candidates: what the
    // template manager asks which templates apply at a location. Null until
    // the holder has a device library.
    const devicedb::KvDcDevice *device = nullptr;
    devicedb::KvConnectionCandidateFinder *candidateFinder = nullptr;
    devicedb::KvDeviceDataCache deviceDataCache;

    // The record connectionOptionsOf answers for a (location text, filter
    // text) pair.
    void setConnectionOptions(const QString &location, const QString &filter,
                              const parameters::KvConnectionOptions &options);
    // The stored record of the pair, or null.
    const parameters::KvConnectionOptions *findConnectionOptions(const QString &location,
                                                                 const QString &filter) const;

private:
    // A node-based map: the references handed out stay valid.
    std::map<std::pair<QString, QString>, parameters::KvConnectionOptions> m_connectionOptions;
};

} // namespace config_hw

namespace devicedb {

// The connection candidates of the port at the location text, narrowed by
// the filter text: the record the device's design data holds for the pair,
// else a shared empty record (no candidates, multipleAllowed false). The
// reference stays valid while the design data lives.
const parameters::KvConnectionOptions &
connectionOptionsOf(const config_hw::KvDeviceDesignData &designData, const QString &location,
                    const QString &filter);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
