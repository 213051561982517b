#pragma once

#include "KvDesignConnectivity.h"

#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/connections/KvConnectionCandidateFinder.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/parameters/KvConnectionOptions.h"

#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
} // namespace devicedb
namespace fitter {
namespace fitlib {
class KvResourceHierarchy;
}
namespace router {
class KvRoutingGraph;
}
} // namespace fitter
namespace config_hw {

class IKvGlobalDesignContext;
class IKvLockedResourcesManager;

// The design connectivity a device context reaches: borrowed from the
// per-device design that owns it, or owned by a context built by hand
// (tools and tests that have no device design). Assigning a unique pointer
// takes ownership; assigning a plain pointer borrows and drops what was
// owned.
class KvDeviceContextConnectivity
{
public:
    KvDeviceContextConnectivity() = default;
    explicit KvDeviceContextConnectivity(KvDesignConnectivity *borrowed) : m_connectivity(borrowed)
    { }
    KvDeviceContextConnectivity(const KvDeviceContextConnectivity &) = delete;
    KvDeviceContextConnectivity &operator=(const KvDeviceContextConnectivity &) = delete;

    KvDeviceContextConnectivity &operator=(std::unique_ptr<KvDesignConnectivity> owned)
    {
        m_owned = std::move(owned);
        m_connectivity = m_owned.get();
        return *this;
    }
    KvDeviceContextConnectivity &operator=(KvDesignConnectivity *borrowed)
    {
        m_owned.reset();
        m_connectivity = borrowed;
        return *this;
    }

    KvDesignConnectivity *get() const { return m_connectivity; }
    KvDesignConnectivity *operator->() const { return m_connectivity; }
    KvDesignConnectivity &operator*() const { return *m_connectivity; }
    explicit operator bool() const { return m_connectivity != nullptr; }
    // Whether the context owns the connectivity (a context built by hand).
    bool isOwned() const { return m_owned != nullptr; }

private:
    std::unique_ptr<KvDesignConnectivity> m_owned;
    KvDesignConnectivity *m_connectivity = nullptr;
};

// The device context: the record of one device through which the device
// validator, the personality instantiator, the personalities' design
// contexts and the reserved-resources notices see the device. Each
// per-device design builds one over what it owns; every pointer is
// borrowed.
struct KvDeviceDesignData
{
    // A context filled in by hand, owning an empty connectivity (no chip, no
    // personalities) until the holder puts its own in place.
    KvDeviceDesignData();
    // The per-device design's context: every pointer borrowed and outliving
    // the record; the locked-resources manager may be null.
    KvDeviceDesignData(QString deviceId, QString displayName, const devicedb::KvDcDevice *device,
                       const fitter::fitlib::KvResourceHierarchy *resourceHierarchy,
                       KvDesignConnectivity *connectivity,
                       const fitter::router::KvRoutingGraph *routingGraph,
                       KvToolkitServices *services, IKvGlobalDesignContext *globalDesignContext,
                       const IKvLockedResourcesManager *lockedResources,
                       devicedb::KvFindReachablePorts findReachablePorts);
    KvDeviceDesignData(const KvDeviceDesignData &) = delete;
    KvDeviceDesignData &operator=(const KvDeviceDesignData &) = delete;

    QString deviceId;
    // Empty when the design names a single device; else the part number, or
    // "%1 (%2)" of it and the device's index among the devices sharing it.
    QString displayName;
    const devicedb::KvDcDevice *device = nullptr;
    const fitter::fitlib::KvResourceHierarchy *resourceHierarchy = nullptr;
    KvDeviceContextConnectivity connectivity;
    const fitter::router::KvRoutingGraph *routingGraph = nullptr;
    KvToolkitServices *services = nullptr;
    IKvGlobalDesignContext *globalDesignContext = nullptr;
    // The board's reserved resources; null without a list reader.
    const IKvLockedResourcesManager *lockedResources = nullptr;
    // Every terminal port a port reaches through the routing graph under a
    // name filter, with its cost.
    devicedb::KvFindReachablePorts findReachablePorts;

    // The device's connection candidates: what the template manager asks
    // which templates apply at a location. Null until the holder has a
    // device library; a per-device design sets its own.
    devicedb::KvConnectionCandidateFinder *candidateFinder = nullptr;
    // A data cache of the context's own, for a device record built by hand
    // (a catalogue's records use the catalogue's cache).
    devicedb::KvDeviceDataCache deviceDataCache;

    // The record connectionOptionsOf answers for a (location text, filter
    // text) pair, ahead of the candidate finder.
    void setConnectionOptions(const QString &location, const QString &filter,
                              const parameters::KvConnectionOptions &options);
    // The stored record of the pair, or null.
    const parameters::KvConnectionOptions *findConnectionOptions(const QString &location,
                                                                 const QString &filter) const;

private:
    // A node-based map: the references handed out stay valid.
    std::map<std::pair<QString, QString>, parameters::KvConnectionOptions> m_connectionOptions;
};

// The per-device record under the name the design manager's documents use.
using KvDeviceContext = KvDeviceDesignData;

} // namespace config_hw

namespace devicedb {

// The connection candidates of the port at the location text, narrowed by
// the filter text: the record set by hand for the pair, else the candidate
// finder's answer when the context has one, else a shared empty record (no
// candidates, multipleAllowed false). The reference stays valid while the
// context lives.
const parameters::KvConnectionOptions &
connectionOptionsOf(const config_hw::KvDeviceDesignData &designData, const QString &location,
                    const QString &filter);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
