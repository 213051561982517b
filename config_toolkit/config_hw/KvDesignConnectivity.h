#pragma once

#include "config_toolkit/fitter/IKvFitterConnectivity.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/projmgmt/KvDesignFileElementNetlist.h"
#include "config_toolkit/projmgmt/KvDesignFileNetlistData.h"

#include <QHash>
#include <QString>

#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
class KvResourceHierarchy;
}
} // namespace fitter
namespace personalities {
class IKvPersonalityEvaluator;
}
namespace config_hw {

using KvLocationSet = std::set<fitter::fitlib::KvFitChipLocation>;
using KvLocationHashSet =
    std::unordered_set<fitter::fitlib::KvFitChipLocation, fitter::fitlib::KvFitChipLocationHash>;

// Which mux arm and which of its common ports a set of route terminals
// names; either may be missing.
struct KvMuxSelection
{
    bool hasCommonPort = false;
    fitter::fitlib::KvFitChipLocation commonPort;
    bool hasArm = false;
    int arm = 0;
};

// The netlist of one device of a design, in memory: indexes over the records
// of the device's Netlist section (nets, muxes with their arms and common
// ports, locked routes). The records stay the section's: what an edit
// changes is what the next save writes.
//
// A net record's place in the section follows its ports, so its ports are
// only ever changed while the record is out of the section (take out,
// change, put back).
class KvDesignConnectivity : public fitter::IKvFitterConnectivity
{
public:
    // None of the three is owned. The evaluator gives the personalities
    // that claim ports and resolve mux common ports; without one no port is
    // claimed and no mux has common ports. Without a hierarchy no port has
    // a direction.
    KvDesignConnectivity(const fitter::fitlib::KvResourceHierarchy *resourceHierarchy,
                         personalities::IKvPersonalityEvaluator *evaluator,
                         projmgmt::KvDesignFileElementNetlist *netlist);
    // Over a Netlist section of its own, with no chip and no personalities:
    // for holders of a device's design that have no design file yet.
    KvDesignConnectivity();
    ~KvDesignConnectivity() override;
    KvDesignConnectivity(const KvDesignConnectivity &) = delete;
    KvDesignConnectivity &operator=(const KvDesignConnectivity &) = delete;

    // Fills the indexes from the section and normalises its mux records: a
    // net of the file holding an arm port is dropped, each arm's locked
    // routes are stored per common port. Does not mark the section
    // modified. Throws std::runtime_error when a signal parameter's location
    // does not resolve, KvFitChipLocationParseException for a mux name with
    // a malformed location.
    void build();

    // For a port in a net: the net's ports (the port among them). For an arm
    // port: the mux's common ports and the ports of its arm. For a common
    // port: the ports of the mux's lowest arm. Otherwise empty.
    KvLocationSet connectionsOf(const fitter::fitlib::KvFitChipLocation &port) const;
    // The ports of the mux's arm; a shared empty set when there is none.
    const KvLocationSet &muxArmPorts(const QString &muxName, int arm) const;

    const projmgmt::KvDesignFileLockedRouteData *
    lockedRouteFor(const KvLocationSet &terminals) const override;
    // Gives the terminals' mux arm (for the common port among them) or net
    // the route; terminals that name only one of common port and arm, or
    // nothing connected, discard it.
    void setLockedRoute(const KvLocationSet &terminals,
                        std::unique_ptr<projmgmt::KvDesignFileLockedRouteData> route);
    KvMuxSelection muxSelectionOf(const KvLocationSet &terminals) const;

    // The id of the parameter that claimed the port when the indexes were
    // built; empty when none.
    QString paramIdOf(const fitter::fitlib::KvFitChipLocation &port) const;

    std::unordered_set<const projmgmt::KvDesignFileNetData *> allNets() const;
    std::unordered_set<const projmgmt::KvDesignFileMuxData *> allMuxes() const;

    // Edits. The port gets a new set of connections (empty: disconnected);
    // ports that lose their link to it form a net of their own when they
    // still have a driver and a receiver, and fall apart otherwise.
    void connectPorts(const fitter::fitlib::KvFitChipLocation &port,
                      const KvLocationSet &connections);
    // The arm gets a new set of ports (empty: the arm goes, and the mux with
    // its last arm); removed ports are regrouped as by connectPorts.
    void setMuxArmPorts(const QString &muxName, int arm, const KvLocationSet &ports);

    // What the fitter reads.
    std::unordered_set<const projmgmt::KvDesignFileNetData *> nets() const override
    {
        return allNets();
    }
    std::unordered_set<const projmgmt::KvDesignFileMuxData *> muxSelections() const override
    {
        return allMuxes();
    }
    // The "allowedIp" text of the signal or mux parameter that claims the
    // terminal; empty when none does.
    QString allowedIpOf(const QString &terminal) const override;

    projmgmt::KvDesignFileElementNetlist &netlist() { return *m_netlist; }

    // A new record holding both routes: wires and switches joined, the
    // dynamic switch groups of the first and those of the second whose alias
    // the first lacks. A missing input counts as empty.
    static std::unique_ptr<projmgmt::KvDesignFileLockedRouteData>
    mergeLockedRoutes(const projmgmt::KvDesignFileLockedRouteData *first,
                      const projmgmt::KvDesignFileLockedRouteData *second);

private:
    using Location = fitter::fitlib::KvFitChipLocation;
    using NetPtr = std::shared_ptr<projmgmt::KvDesignFileNetData>;
    using MuxPtr = std::shared_ptr<projmgmt::KvDesignFileMuxData>;
    using ArmPtr = std::shared_ptr<projmgmt::KvDesignFileMuxArmData>;
    template<typename T>
    using PortIndex = std::unordered_map<Location, T, fitter::fitlib::KvFitChipLocationHash>;

    QString findClaimingParamId(const Location &port) const;
    KvLocationHashSet commonPortsOf(const QString &muxName) const;
    static const projmgmt::KvDesignFileLockedRouteData *
    armLockedRouteFor(const projmgmt::KvDesignFileMuxData &mux, int arm, const Location &port);
    static ArmPtr armContaining(const projmgmt::KvDesignFileMuxData &mux, const Location &port);
    NetPtr netOf(const Location &port) const;
    MuxPtr muxOf(const Location &port) const;
    MuxPtr muxNamed(const QString &name) const;
    NetPtr firstNetOf(const KvLocationSet &terminals) const;

    // Changes the net's ports with the record out of the section.
    template<typename Change>
    void changeNetPorts(const NetPtr &net, Change change);
    void removeNet(const NetPtr &net);

    // The steps of the edits.
    void connectPair(const Location &a, const Location &b);
    void joinIntoNet(const Location &a, const Location &b);
    void addToArm(const QString &muxName, int arm, const Location &port);
    MuxPtr getOrCreateMuxArm(const QString &muxName, int arm);
    void attachNetToArm(const QString &muxName, int arm, const NetPtr &net);
    void disconnectPort(const Location &port);
    void removeFromNet(const Location &port, const NetPtr &net);
    void removeFromArm(const QString &muxName, int arm, const Location &port);
    void removeMuxIfUnused(const MuxPtr &mux);
    void regroup(const KvLocationSet &ports, const QString *armMux, int arm);
    bool canStillFormNet(const KvLocationSet &ports) const;
    bool isFreeCommonPort(const Location &port) const;

    const fitter::fitlib::KvResourceHierarchy *m_resourceHierarchy = nullptr;
    personalities::IKvPersonalityEvaluator *m_evaluator = nullptr;
    std::unique_ptr<projmgmt::KvDesignFileElementNetlist> m_ownNetlist;
    projmgmt::KvDesignFileElementNetlist *m_netlist = nullptr;

    PortIndex<NetPtr> m_netByPort;
    PortIndex<MuxPtr> m_muxByPort;
    QHash<QString, MuxPtr> m_muxByName;
    QHash<QString, QString> m_paramIdByPort;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
