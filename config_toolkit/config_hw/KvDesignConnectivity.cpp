#include "KvDesignConnectivity.h"

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using fitter::fitlib::KvFitChipLocation;
using projmgmt::KvDesignFileLockedRouteData;
using projmgmt::KvDesignFileMuxArmData;
using projmgmt::KvDesignFileMuxData;
using projmgmt::KvDesignFileNetData;

namespace {

// Folds the second route into the first: the names and switches joined, and
// a dynamic switch group of an alias the first route lacks taken over (an
// alias in both keeps the first route's switches).
void designConnectivityMergeRoute(KvDesignFileLockedRouteData &into,
                                  const KvDesignFileLockedRouteData &from)
{
    into.names.insert(from.names.begin(), from.names.end());
    into.switches.insert(from.switches.begin(), from.switches.end());
    for (const auto &group : from.dynamicSwitchGroups)
        into.dynamicSwitchGroups.emplace(group.first, group.second);
}

} // namespace

KvDesignConnectivity::~KvDesignConnectivity() = default;

KvLocationSet KvDesignConnectivity::connectionsOf(const KvFitChipLocation &port) const
{
    const auto net = m_netByPort.find(port);
    if (net == m_netByPort.end())
        return KvLocationSet();
    return net->second->ports;
}

void KvDesignConnectivity::connectPorts(const KvFitChipLocation &port,
                                        const KvLocationSet &connections)
{
    KvLocationSet others = connectionsOf(port);
    others.erase(port);
    for (const KvFitChipLocation &connection : connections)
        others.erase(connection);

    if (connections.empty())
        disconnectPort(port);
    for (const KvFitChipLocation &connection : connections) {
        if (connection != port)
            joinIntoNet(port, connection);
    }
    // The ports no longer linked to the port fall apart; the real
    // connectivity may re-form them as a net of their own.
    for (const KvFitChipLocation &other : others)
        disconnectPort(other);
}

void KvDesignConnectivity::joinIntoNet(const KvFitChipLocation &a, const KvFitChipLocation &b)
{
    const auto netA = m_netByPort.find(a);
    const auto netB = m_netByPort.find(b);
    if (netA == m_netByPort.end() && netB == m_netByPort.end()) {
        auto net = std::make_shared<KvDesignFileNetData>();
        net->ports = KvLocationSet { a, b };
        m_netByPort[a] = net;
        m_netByPort[b] = net;
        return;
    }
    if (netA == m_netByPort.end() || netB == m_netByPort.end()) {
        const bool aHasNet = netA != m_netByPort.end();
        const NetPtr net = aHasNet ? netA->second : netB->second;
        const KvFitChipLocation &joining = aHasNet ? b : a;
        net->ports.insert(joining);
        m_netByPort[joining] = net;
        return;
    }
    const NetPtr kept = netA->second;
    const NetPtr merged = netB->second;
    if (kept == merged)
        return;
    // The joined net keeps what either side had locked.
    if (merged->lockedRoute) {
        if (!kept->lockedRoute)
            kept->lockedRoute = std::make_unique<KvDesignFileLockedRouteData>();
        designConnectivityMergeRoute(*kept->lockedRoute, *merged->lockedRoute);
    }
    for (const KvFitChipLocation &moved : merged->ports) {
        kept->ports.insert(moved);
        m_netByPort[moved] = kept;
    }
    merged->ports.clear();
}

void KvDesignConnectivity::disconnectPort(const KvFitChipLocation &port)
{
    const auto found = m_netByPort.find(port);
    if (found == m_netByPort.end())
        return;
    const NetPtr net = found->second;
    if (net->ports.size() > 2) {
        net->ports.erase(port);
        m_netByPort.erase(found);
        return;
    }
    // A net of two dissolves: a single port is connected to nothing.
    for (const KvFitChipLocation &member : net->ports)
        m_netByPort.erase(member);
    net->ports.clear();
}

const KvLocationSet &KvDesignConnectivity::muxArmPorts(const QString &muxKey, int arm) const
{
    static const KvLocationSet none;
    const auto mux = m_muxByName.find(muxKey);
    if (mux == m_muxByName.end())
        return none;
    const auto found = mux->second->arms.find(arm);
    return found == mux->second->arms.end() ? none : found->second->ports;
}

void KvDesignConnectivity::setMuxArmPorts(const QString &muxKey, int arm,
                                          const KvLocationSet &ports)
{
    auto found = m_muxByName.find(muxKey);
    if (ports.empty() && found == m_muxByName.end())
        return;
    if (found == m_muxByName.end()) {
        auto mux = std::make_shared<KvDesignFileMuxData>();
        mux->key = muxKey;
        const auto commons = m_commonPortsByMux.find(muxKey);
        if (commons != m_commonPortsByMux.end())
            mux->commonPorts = commons->second;
        indexCommonPorts(mux);
        found = m_muxByName.emplace(muxKey, mux).first;
    }
    const MuxPtr mux = found->second;

    KvLocationSet previous;
    const auto armEntry = mux->arms.find(arm);
    if (armEntry != mux->arms.end())
        previous = armEntry->second->ports;
    if (ports.empty()) {
        if (armEntry == mux->arms.end())
            return;
        mux->arms.erase(armEntry);
        for (auto route = mux->lockedRoutes.begin(); route != mux->lockedRoutes.end();) {
            if (route->first.second == arm)
                route = mux->lockedRoutes.erase(route);
            else
                ++route;
        }
    } else {
        std::shared_ptr<KvDesignFileMuxArmData> &record = mux->arms[arm];
        if (!record) {
            record = std::make_shared<KvDesignFileMuxArmData>();
            record->index = arm;
        }
        record->ports = ports;
        for (const KvFitChipLocation &port : ports)
            m_muxByPort[port] = mux;
    }

    for (const KvFitChipLocation &port : previous) {
        const auto indexed = m_muxByPort.find(port);
        if (indexed != m_muxByPort.end() && indexed->second == mux && !muxHoldsPort(*mux, port))
            m_muxByPort.erase(indexed);
    }
    if (mux->arms.empty())
        removeMux(muxKey);
}

bool KvDesignConnectivity::muxHoldsPort(const KvDesignFileMuxData &mux,
                                        const KvFitChipLocation &port) const
{
    if (mux.commonPorts.count(port))
        return true;
    for (const auto &arm : mux.arms) {
        if (arm.second->ports.count(port))
            return true;
    }
    return false;
}

void KvDesignConnectivity::indexCommonPorts(const MuxPtr &mux)
{
    for (const KvFitChipLocation &port : mux->commonPorts)
        m_muxByPort[port] = mux;
}

void KvDesignConnectivity::removeMux(const QString &muxKey)
{
    const auto found = m_muxByName.find(muxKey);
    if (found == m_muxByName.end())
        return;
    const MuxPtr mux = found->second;
    for (auto indexed = m_muxByPort.begin(); indexed != m_muxByPort.end();) {
        if (indexed->second == mux)
            indexed = m_muxByPort.erase(indexed);
        else
            ++indexed;
    }
    m_muxByName.erase(found);
}

std::unordered_set<const KvDesignFileNetData *> KvDesignConnectivity::nets() const
{
    std::unordered_set<const KvDesignFileNetData *> result;
    for (const auto &entry : m_netByPort)
        result.insert(entry.second.get());
    return result;
}

std::unordered_set<const KvDesignFileMuxData *> KvDesignConnectivity::muxSelections() const
{
    std::unordered_set<const KvDesignFileMuxData *> result;
    for (const auto &entry : m_muxByPort)
        result.insert(entry.second.get());
    return result;
}

QString KvDesignConnectivity::allowedIpOf(const QString &terminal) const
{
    return m_allowedIpByPort.value(terminal);
}

void KvDesignConnectivity::setAllowedIp(const KvFitChipLocation &terminal, const QString &allowedIp)
{
    m_allowedIpByPort.insert(terminal.text(), allowedIp);
}

KvDesignConnectivity::MuxSelection
KvDesignConnectivity::muxSelectionOf(const KvLocationSet &terminals) const
{
    MuxSelection selection;
    for (const KvFitChipLocation &terminal : terminals) {
        const auto indexed = m_muxByPort.find(terminal);
        if (indexed == m_muxByPort.end())
            continue;
        const MuxPtr &mux = indexed->second;
        const auto arm = std::find_if(mux->arms.begin(), mux->arms.end(), [&](const auto &entry) {
            return entry.second->ports.count(terminal) > 0;
        });
        if (arm == mux->arms.end()) {
            selection.commonPort = terminal;
            continue;
        }
        selection.mux = mux;
        selection.arm = arm->first;
        // With a single common port the arm alone says which route it is.
        if (mux->commonPorts.size() == 1) {
            selection.commonPort = *mux->commonPorts.begin();
            break;
        }
    }
    return selection;
}

const KvDesignFileNetData *KvDesignConnectivity::firstNetOf(const KvLocationSet &terminals) const
{
    for (const KvFitChipLocation &terminal : terminals) {
        const auto net = m_netByPort.find(terminal);
        if (net != m_netByPort.end())
            return net->second.get();
    }
    return nullptr;
}

const KvDesignFileLockedRouteData *
KvDesignConnectivity::lockedRouteFor(const KvLocationSet &terminals) const
{
    const MuxSelection selection = muxSelectionOf(terminals);
    if (selection.mux) {
        const auto &routes = selection.mux->lockedRoutes;
        if (!selection.commonPort.isEmpty()) {
            const auto route = routes.find({ selection.commonPort, selection.arm });
            if (route != routes.end())
                return route->second.get();
        }
        const auto generic = routes.find({ KvFitChipLocation(), selection.arm });
        return generic == routes.end() ? nullptr : generic->second.get();
    }
    const KvDesignFileNetData *net = firstNetOf(terminals);
    return net ? net->lockedRoute.get() : nullptr;
}

void KvDesignConnectivity::setLockedRoute(const KvLocationSet &terminals,
                                          std::unique_ptr<KvDesignFileLockedRouteData> route)
{
    const MuxSelection selection = muxSelectionOf(terminals);
    if (selection.mux) {
        // An arm without a common port has no entry to take the route.
        if (!selection.commonPort.isEmpty())
            selection.mux->lockedRoutes[{ selection.commonPort, selection.arm }] = std::move(route);
        return;
    }
    const auto firstInNet =
        std::find_if(terminals.begin(), terminals.end(), [this](const KvFitChipLocation &terminal) {
            return m_netByPort.count(terminal) > 0;
        });
    if (firstInNet != terminals.end())
        m_netByPort.at(*firstInNet)->lockedRoute = std::move(route);
}

void KvDesignConnectivity::setMuxCommonPorts(const QString &muxKey,
                                             const KvLocationSet &commonPorts)
{
    m_commonPortsByMux[muxKey] = commonPorts;
    const auto found = m_muxByName.find(muxKey);
    if (found == m_muxByName.end())
        return;
    const MuxPtr mux = found->second;
    const KvLocationSet previous = mux->commonPorts;
    mux->commonPorts = commonPorts;
    for (const KvFitChipLocation &port : previous) {
        const auto indexed = m_muxByPort.find(port);
        if (indexed != m_muxByPort.end() && indexed->second == mux && !muxHoldsPort(*mux, port))
            m_muxByPort.erase(indexed);
    }
    indexCommonPorts(mux);
}

void KvDesignConnectivity::setMuxLockedRoute(const QString &muxKey, int arm,
                                             const KvFitChipLocation &commonPort,
                                             std::unique_ptr<KvDesignFileLockedRouteData> route)
{
    const auto found = m_muxByName.find(muxKey);
    if (found == m_muxByName.end() || !found->second->arms.count(arm))
        return;
    found->second->lockedRoutes[{ commonPort, arm }] = std::move(route);
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
