#include "KvDesignConnectivity.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using fitter::fitlib::KvFitChipLocation;

KvLocationSet KvDesignConnectivity::connectionsOf(const KvFitChipLocation &port) const
{
    const auto net = m_netByPort.find(port);
    if (net == m_netByPort.end())
        return KvLocationSet();
    return m_nets.at(net->second);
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
        const int net = m_nextNet++;
        m_nets[net] = KvLocationSet { a, b };
        m_netByPort[a] = net;
        m_netByPort[b] = net;
        return;
    }
    if (netA == m_netByPort.end() || netB == m_netByPort.end()) {
        const bool aHasNet = netA != m_netByPort.end();
        const int net = aHasNet ? netA->second : netB->second;
        const KvFitChipLocation &joining = aHasNet ? b : a;
        m_nets[net].insert(joining);
        m_netByPort[joining] = net;
        return;
    }
    const int kept = netA->second;
    const int merged = netB->second;
    if (kept == merged)
        return;
    for (const KvFitChipLocation &moved : m_nets[merged]) {
        m_nets[kept].insert(moved);
        m_netByPort[moved] = kept;
    }
    m_nets.erase(merged);
}

void KvDesignConnectivity::disconnectPort(const KvFitChipLocation &port)
{
    const auto found = m_netByPort.find(port);
    if (found == m_netByPort.end())
        return;
    const int net = found->second;
    KvLocationSet &ports = m_nets[net];
    if (ports.size() > 2) {
        ports.erase(port);
        m_netByPort.erase(found);
        return;
    }
    // A net of two dissolves: a single port is connected to nothing.
    for (const KvFitChipLocation &member : ports)
        m_netByPort.erase(member);
    m_nets.erase(net);
}

const KvLocationSet &KvDesignConnectivity::muxArmPorts(const QString &muxKey, int arm) const
{
    static const KvLocationSet none;
    const auto mux = m_muxArms.find(muxKey);
    if (mux == m_muxArms.end())
        return none;
    const auto ports = mux->second.find(arm);
    return ports == mux->second.end() ? none : ports->second;
}

void KvDesignConnectivity::setMuxArmPorts(const QString &muxKey, int arm,
                                          const KvLocationSet &ports)
{
    if (!ports.empty()) {
        m_muxArms[muxKey][arm] = ports;
        return;
    }
    const auto mux = m_muxArms.find(muxKey);
    if (mux == m_muxArms.end())
        return;
    mux->second.erase(arm);
    if (mux->second.empty())
        m_muxArms.erase(mux);
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
