#pragma once

#include "config_toolkit/fitter/IKvFitterConnectivity.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/projmgmt/KvDesignFileNetlistData.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using KvLocationSet = std::set<fitter::fitlib::KvFitChipLocation>;

// The nets and mux selections of one device's design, in memory, held as the
// design file's Netlist records so that what an edit forms is what the fitter
// reads.
//
// Stand-in until the design-connectivity issue replaces it with the records
// of the design file's Netlist section. Nets and mux arms are edited here
// directly; a mux's common ports, the "allowedIp" texts and the locked
// routes that the real connectivity takes from the personalities and the
// design file are filled by hand (setMuxCommonPorts, setAllowedIp,
// setLockedRoute, setMuxLockedRoute). The re-forming of a group of ports
// that loses its link to an edited port is not modelled: such ports simply
// fall out of the net. Mux arms and nets are kept apart by the caller (an
// arm port is put in no net).
class KvDesignConnectivity : public fitter::IKvFitterConnectivity
{
public:
    KvDesignConnectivity() = default;
    ~KvDesignConnectivity() override;
    KvDesignConnectivity(const KvDesignConnectivity &) = delete;
    KvDesignConnectivity &operator=(const KvDesignConnectivity &) = delete;

    // The ports in the port's net, the port itself included; empty when the
    // port is in no net.
    KvLocationSet connectionsOf(const fitter::fitlib::KvFitChipLocation &port) const;

    // Gives the port a new set of connections: it joins each of them, nets
    // merging as they meet (with their locked routes); the ports it was
    // linked to and that are not in the set leave its net. An empty set
    // disconnects the port.
    void connectPorts(const fitter::fitlib::KvFitChipLocation &port,
                      const KvLocationSet &connections);

    // The ports chosen for an arm of the mux named by the key ("<location>:
    // <mux id>"); a shared empty set when none.
    const KvLocationSet &muxArmPorts(const QString &muxKey, int arm) const;
    // Replaces the ports of that arm; an empty set removes the arm with its
    // locked routes, and a mux left without arms goes.
    void setMuxArmPorts(const QString &muxKey, int arm, const KvLocationSet &ports);

    // What the fitter reads.
    std::unordered_set<const projmgmt::KvDesignFileNetData *> nets() const override;
    std::unordered_set<const projmgmt::KvDesignFileMuxData *> muxSelections() const override;
    QString allowedIpOf(const QString &terminal) const override;
    // The route of the mux arm the terminals name, for the common port among
    // them (the mux's only common port when it has one), else the arm's
    // route kept without a common port; when they name no arm, the route of
    // the net of the first terminal in a net; null when there is none.
    const projmgmt::KvDesignFileLockedRouteData *
    lockedRouteFor(const KvLocationSet &terminals) const override;

    // Gives the terminals' locked route: the arm's entry for the common port
    // when they name both, else the net's of the first terminal in a net;
    // otherwise the route is dropped.
    void setLockedRoute(const KvLocationSet &terminals,
                        std::unique_ptr<projmgmt::KvDesignFileLockedRouteData> route);

    // Stand-in fills. The common ports a mux's parameter resolves to: set on
    // the mux now when it exists, and on the mux whenever setMuxArmPorts
    // makes it.
    void setMuxCommonPorts(const QString &muxKey, const KvLocationSet &commonPorts);
    // The arm's locked route for a common port; an empty port gives the
    // arm's route kept without one. Ignored when the mux has no such arm.
    void setMuxLockedRoute(const QString &muxKey, int arm,
                           const fitter::fitlib::KvFitChipLocation &commonPort,
                           std::unique_ptr<projmgmt::KvDesignFileLockedRouteData> route);
    // The "allowedIp" text of the parameter owning the terminal.
    void setAllowedIp(const fitter::fitlib::KvFitChipLocation &terminal, const QString &allowedIp);

private:
    using NetPtr = std::shared_ptr<projmgmt::KvDesignFileNetData>;
    using MuxPtr = std::shared_ptr<projmgmt::KvDesignFileMuxData>;

    // The mux arm a set of terminals names (arm -1: none) and the common port
    // among them (empty: none).
    struct MuxSelection
    {
        MuxPtr mux;
        fitter::fitlib::KvFitChipLocation commonPort;
        int arm = -1;
    };
    MuxSelection muxSelectionOf(const KvLocationSet &terminals) const;
    const projmgmt::KvDesignFileNetData *firstNetOf(const KvLocationSet &terminals) const;

    void joinIntoNet(const fitter::fitlib::KvFitChipLocation &a,
                     const fitter::fitlib::KvFitChipLocation &b);
    void disconnectPort(const fitter::fitlib::KvFitChipLocation &port);
    void indexCommonPorts(const MuxPtr &mux);
    void removeMux(const QString &muxKey);
    bool muxHoldsPort(const projmgmt::KvDesignFileMuxData &mux,
                      const fitter::fitlib::KvFitChipLocation &port) const;

    std::unordered_map<fitter::fitlib::KvFitChipLocation, NetPtr,
                       fitter::fitlib::KvFitChipLocationHash>
        m_netByPort;
    std::unordered_map<fitter::fitlib::KvFitChipLocation, MuxPtr,
                       fitter::fitlib::KvFitChipLocationHash>
        m_muxByPort;
    std::map<QString, MuxPtr> m_muxByName;
    std::map<QString, KvLocationSet> m_commonPortsByMux;
    QHash<QString, QString> m_allowedIpByPort;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
