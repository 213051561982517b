#pragma once

#include "IKvLockedResourcesManager.h"

#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/fitter/router/KvRoutingGraph.h"
#include "config_toolkit/fitter/router/KvRoutingSearch.h"
#include "config_toolkit/parameters/IKvResourceChecker.h"
#include "config_toolkit/parameters/KvConnectionOptions.h"

#include <QHash>
#include <QString>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace orvo {
namespace config_toolkit {

struct KvDesignFileContext;

namespace devicedb {

struct KvDcDevice;

// The ports of one device a signal may be connected to; the state of each
// candidate is its preference (0 preferred, 1 reachable at a higher cost, 2
// on a reserved block).
using KvConnectionCandidates = parameters::KvConnectionOptions;

// Every port reachable from a port through the routing graph under a
// filter, with its route cost.
using KvReachablePorts = fitter::router::KvReachablePortCosts;
using KvFindReachablePorts =
    std::function<KvReachablePorts(const fitter::router::KvRoutingGraph &,
                                   const fitter::fitlib::KvFitChipPort *, const QString &)>;

// The connectable ports of one device of a design: the ports the routing
// fabric reaches from a port that some personality template available on
// the device exposes as a terminal. Built by the per-device design once its
// hierarchy and routing graph exist; every answer is remembered for the
// finder's life. Nothing is owned: every pointer outlives the finder.
// Place: above the device database, the chip model's records and the
// personalities, since its terminals come from the templates available at
// each element; the template manager takes it as the resource checker.
class KvConnectionCandidateFinder final : public parameters::IKvResourceChecker
{
public:
    KvConnectionCandidateFinder(const QString &deviceId, const QString &mpn,
                                const KvDcDevice *device,
                                const fitter::fitlib::KvResourceHierarchy *hierarchy,
                                const config_hw::KvDeviceDesignLookups &lookups,
                                const fitter::router::KvRoutingGraph *graph,
                                const KvDesignFileContext *templates,
                                const config_hw::IKvGlobalDesignContext &globalContext,
                                const config_hw::IKvLockedResourcesManager *lockedResources,
                                KvFindReachablePorts findReachablePorts);

    // The candidates of the port at the location under the filter, ordered
    // for display; a location naming no port gives a shared empty answer,
    // which is not remembered. A malformed location throws
    // fitter::fitlib::KvFitChipLocationParseException before anything is
    // stored. The reference lives as long as the finder.
    const KvConnectionCandidates &candidatesFor(const QString &location, const QString &filter);
    // Whether the port at the location reaches any port at all; false for a
    // location naming no port. A malformed location throws.
    bool hasReachablePort(const QString &location, const QString &filter) const;
    bool isUsableResourceLocation(const QString &location, const QString &allowedIp) const override;

    // Adds the terminals of the node and, first, of every node below it.
    void collectTerminals(const fitter::fitlib::KvChipElementSpec &node);

    const QString &deviceId() const { return m_deviceId; }
    const QString &mpn() const { return m_mpn; }
    bool isTerminal(const QString &fullLocation) const { return m_terminals.count(fullLocation); }
    size_t terminalCount() const { return m_terminals.size(); }

private:
    struct QStringHash
    {
        size_t operator()(const QString &s) const { return qHash(s); }
    };
    struct QueryHash
    {
        size_t operator()(const std::pair<QString, QString> &q) const
        {
            return qHash(q.first) ^ (qHash(q.second) * 31u);
        }
    };

    QString m_deviceId;
    QString m_mpn;
    const KvDcDevice *m_device;
    const fitter::fitlib::KvResourceHierarchy *m_hierarchy;
    std::unordered_map<std::pair<QString, QString>, KvConnectionCandidates, QueryHash> m_results;
    std::unordered_set<QString, QStringHash> m_terminals;
    [[maybe_unused]] const config_hw::KvDeviceDesignLookups &m_lookups;
    const fitter::router::KvRoutingGraph *m_graph;
    const KvDesignFileContext *m_templates;
    [[maybe_unused]] const config_hw::IKvGlobalDesignContext &m_globalContext;
    const config_hw::IKvLockedResourcesManager *m_lockedResources;
    KvFindReachablePorts m_findReachablePorts;
};

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
