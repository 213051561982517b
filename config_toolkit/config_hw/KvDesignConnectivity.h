#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QString>

#include <map>
#include <set>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using KvLocationSet = std::set<fitter::fitlib::KvFitChipLocation>;

// The nets and mux-arm choices of one device's design, in memory.
//
// Stand-in until the design-connectivity issue replaces it with the records
// of the design file's Netlist section. It keeps plain nets and the ports of
// each mux arm; a mux's common ports, locked routes and the re-forming of a
// group of ports that loses its link to an edited port are not modelled
// here: such ports simply fall out of the net.
class KvDesignConnectivity
{
public:
    KvDesignConnectivity() = default;
    KvDesignConnectivity(const KvDesignConnectivity &) = delete;
    KvDesignConnectivity &operator=(const KvDesignConnectivity &) = delete;

    // The ports in the port's net, the port itself included; empty when the
    // port is in no net.
    KvLocationSet connectionsOf(const fitter::fitlib::KvFitChipLocation &port) const;

    // Gives the port a new set of connections: it joins each of them, nets
    // merging as they meet; the ports it was linked to and that are not in
    // the set leave its net. An empty set disconnects the port.
    void connectPorts(const fitter::fitlib::KvFitChipLocation &port,
                      const KvLocationSet &connections);

    // The ports chosen for an arm of the mux named by the key ("<location>:
    // <mux id>"); a shared empty set when none.
    const KvLocationSet &muxArmPorts(const QString &muxKey, int arm) const;
    // Replaces the ports of that arm; an empty set removes the arm.
    void setMuxArmPorts(const QString &muxKey, int arm, const KvLocationSet &ports);

private:
    void joinIntoNet(const fitter::fitlib::KvFitChipLocation &a,
                     const fitter::fitlib::KvFitChipLocation &b);
    void disconnectPort(const fitter::fitlib::KvFitChipLocation &port);

    int m_nextNet = 0;
    std::map<int, KvLocationSet> m_nets;
    std::map<fitter::fitlib::KvFitChipLocation, int> m_netByPort;
    std::map<QString, std::map<int, KvLocationSet>> m_muxArms;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
