/*
 * Builds the per-device context record in one of two ways: owning a fresh empty connectivity, or
 * borrowing every pointer from its per-device design. It also keeps a table of connection options
 * set by hand, keyed by a (location text, filter text) pair. connectionOptionsOf looks in that
 * table first, then asks the context's candidate finder. It falls back to one shared empty record
 * when neither answers or the location text does not parse, so a caller always gets a reference.
 */
#include "KvDeviceDesignData.h"

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {

KvDeviceDesignData::KvDeviceDesignData()
{
    // Assigning a unique pointer makes the wrapper own the connectivity, so isOwned() stays true
    // until a borrowed pointer replaces it.
    connectivity = std::make_unique<KvDesignConnectivity>();
}

KvDeviceDesignData::KvDeviceDesignData(QString deviceId, QString displayName,
                                       const devicedb::KvDcDevice *device,
                                       const fitter::fitlib::KvResourceHierarchy *resourceHierarchy,
                                       KvDesignConnectivity *connectivity,
                                       const fitter::router::KvRoutingGraph *routingGraph,
                                       KvToolkitServices *services,
                                       IKvGlobalDesignContext *globalDesignContext,
                                       const IKvLockedResourcesManager *lockedResources,
                                       devicedb::KvFindReachablePorts findReachablePorts)
    : deviceId(std::move(deviceId)), displayName(std::move(displayName)), device(device),
      resourceHierarchy(resourceHierarchy), connectivity(connectivity), routingGraph(routingGraph),
      services(services), globalDesignContext(globalDesignContext),
      lockedResources(lockedResources), findReachablePorts(std::move(findReachablePorts))
{ }

void KvDeviceDesignData::setConnectionOptions(const QString &location, const QString &filter,
                                              const parameters::KvConnectionOptions &options)
{
    // A second call for the same pair overwrites the record in its existing map node, so a
    // reference already handed out for that pair sees the new options.
    m_connectionOptions[std::make_pair(location, filter)] = options;
}

const parameters::KvConnectionOptions *
KvDeviceDesignData::findConnectionOptions(const QString &location, const QString &filter) const
{
    const auto found = m_connectionOptions.find(std::make_pair(location, filter));
    return found == m_connectionOptions.end() ? nullptr : &found->second;
}

} // namespace config_hw

namespace devicedb {

const parameters::KvConnectionOptions &
connectionOptionsOf(const config_hw::KvDeviceDesignData &designData, const QString &location,
                    const QString &filter)
{
    // Function-local static built on first call and shared by every context, so the reference
    // returned for the empty case never dangles.
    static const parameters::KvConnectionOptions none;
    if (const parameters::KvConnectionOptions *found =
            designData.findConnectionOptions(location, filter))
        return *found;
    if (!designData.candidateFinder)
        return none;
    // Only a location parse failure is caught here; any other exception from the finder reaches
    // the caller.
    try {
        return designData.candidateFinder->candidatesFor(location, filter);
    } catch (const fitter::fitlib::KvFitChipLocationParseException &) {
        // A text that is no location has no candidates.
        return none;
    }
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
