/*
 * Implements the connectivity edits: connectPorts rewires one port, setMuxArmPorts rewires one mux
 * arm, and both hand the ports that lost their link to regroup. Pairwise steps do the work,
 * changing the section's net and mux records and the port indexes together and marking the section
 * modified. Net records are changed only through changeNetPorts, which takes the record out of the
 * section around the change. A net merged into another net or moved into an arm leaves an emptied
 * record in the section rather than being removed.
 */
#include "KvDesignConnectivity.h"

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include <algorithm>
#include <iterator>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitDirection;
using projmgmt::KvDesignFileLockedRouteData;
using projmgmt::KvDesignFileMuxArmData;
using projmgmt::KvDesignFileMuxData;
using projmgmt::KvDesignFileNetData;

template<typename Change>
void KvDesignConnectivity::changeNetPorts(const NetPtr &net, Change change)
{
    // The section orders nets by their ports: a record's ports never change
    // while the section holds it.
    std::shared_ptr<KvDesignFileNetData> taken = m_netlist->takeNet(net.get());
    // When the section did not hold the record (taken is null), the ports still change and the
    // record stays out of the section.
    change(net->ports);
    // Of several records left without ports the section keeps one; none of
    // them is written.
    if (taken)
        m_netlist->addNet(std::move(taken));
}

// Only the section loses the record; index entries pointing to it must be cleared by the caller,
// as removeFromNet does.
void KvDesignConnectivity::removeNet(const NetPtr &net) { m_netlist->takeNet(net.get()); }

bool KvDesignConnectivity::isFreeCommonPort(const Location &port) const
{
    const MuxPtr mux = muxOf(port);
    // True for a port that the mux index holds and that is in no net and no arm of that mux, such
    // as a common port not yet linked to anything.
    return mux && !netOf(port) && !armContaining(*mux, port);
}

void KvDesignConnectivity::connectPorts(const Location &port, const KvLocationSet &connections)
{
    // others ends up as the ports that were linked to the port and are not among its new
    // connections. Example: arm port p of a mux with common port c and arm {p, q} has connections
    // {c, p, q}, so connectPorts(p, {r}) leaves others = {c, q}.
    KvLocationSet others = connectionsOf(port);
    others.erase(port);
    for (const Location &connection : connections)
        others.erase(connection);

    if (connections.empty()) {
        disconnectPort(port);
    } else if (const MuxPtr mux = muxOf(port)) {
        const bool touchesCommonPorts =
            std::any_of(others.begin(), others.end(),
                        [&mux](const Location &other) { return mux->commonPorts.count(other); });
        if (touchesCommonPorts)
            disconnectPort(port);
    }
    for (const Location &connection : connections) {
        // A port is not its own connection: joining it to itself would
        // leave a net of one port.
        if (connection != port)
            connectPair(port, connection);
    }
    // Dropped ports are regrouped only after the new links exist.
    regroup(others, nullptr, 0);
}

void KvDesignConnectivity::setMuxArmPorts(const QString &muxName, int arm,
                                          const KvLocationSet &ports)
{
    const MuxPtr mux = muxNamed(muxName);
    KvLocationSet removed;
    // removed holds the arm's present ports that are missing from the new set; for a new mux or
    // arm it stays empty.
    if (mux) {
        const auto present = mux->arms.find(arm);
        if (present != mux->arms.end()) {
            for (const Location &port : present->second->ports) {
                if (!ports.count(port))
                    removed.insert(port);
            }
        }
    }
    for (const Location &port : ports) {
        // Common ports already belong to the mux and are never put into an arm; for a mux that
        // does not exist yet, this check is skipped.
        if (mux && mux->commonPorts.count(port))
            continue;
        // A port in a net brings the whole net into the arm, and the net's locked route is merged
        // into the arm's entries.
        if (const NetPtr net = netOf(port))
            attachNetToArm(muxName, arm, net);
        else
            addToArm(muxName, arm, port);
    }
    // Removed ports leave this arm and may form a net among themselves. An arm left with no ports
    // goes, and the mux goes with its last arm.
    regroup(removed, &muxName, arm);
}

void KvDesignConnectivity::connectPair(const Location &a, const Location &b)
{
    const MuxPtr muxA = muxOf(a);
    const MuxPtr muxB = muxOf(b);
    // With neither port on a mux, the link is a plain net.
    if (!muxA && !muxB) {
        joinIntoNet(a, b);
        return;
    }
    const NetPtr netA = netOf(a);
    const NetPtr netB = netOf(b);
    // If either port is in a net, that net follows the other port into its arm when the other is
    // an arm port; otherwise the two are joined as nets. With both in nets, a's net is the one
    // that moves.
    if (netA || netB) {
        const Location &other = netA ? b : a;
        const NetPtr net = netA ? netA : netB;
        const MuxPtr otherMux = muxOf(other);
        const ArmPtr otherArm = otherMux ? armContaining(*otherMux, other) : nullptr;
        if (otherArm)
            attachNetToArm(otherMux->key, otherArm->index, net);
        else
            joinIntoNet(a, b);
        return;
    }
    // Two ports of the same mux are left as they are; ports of different muxes are linked by a
    // net.
    if (muxA && muxB) {
        if (muxA != muxB)
            joinIntoNet(a, b);
        return;
    }
    const Location &withMux = muxA ? a : b;
    const Location &plain = muxA ? b : a;
    const MuxPtr mux = muxA ? muxA : muxB;
    // An arm port pulls the plain port into its arm; a common port instead joins the plain port in
    // a net.
    if (const ArmPtr arm = armContaining(*mux, withMux))
        addToArm(mux->key, arm->index, plain);
    else
        joinIntoNet(a, b);
}

void KvDesignConnectivity::joinIntoNet(const Location &a, const Location &b)
{
    const NetPtr netA = netOf(a);
    const NetPtr netB = netOf(b);
    // There are three cases. Neither port in a net makes a new two-port net. One port in a net
    // adds the other to it. Two different nets merge into a's net. Ports already in the same net
    // change nothing, though the section is still marked modified.
    if (!netA && !netB) {
        auto net = std::make_shared<KvDesignFileNetData>();
        net->ports = KvLocationSet { a, b };
        m_netByPort[a] = net;
        m_netByPort[b] = net;
        m_netlist->addNet(net);
    } else if (!netA || !netB) {
        const NetPtr net = netA ? netA : netB;
        const Location &joining = netA ? b : a;
        changeNetPorts(net, [&joining](KvLocationSet &ports) { ports.insert(joining); });
        m_netByPort[joining] = net;
    } else if (netA != netB && !netB->ports.empty()) {
        // The merge puts a's route first, so a's dynamic switch groups win over b's for the same
        // alias.
        if (netB->lockedRoute)
            netA->lockedRoute = mergeLockedRoutes(netA->lockedRoute.get(), netB->lockedRoute.get());
        const KvLocationSet moved = netB->ports;
        // The emptied record stays in the section with its locked route; it
        // is not written.
        changeNetPorts(netB, [](KvLocationSet &ports) { ports.clear(); });
        changeNetPorts(
            netA, [&moved](KvLocationSet &ports) { ports.insert(moved.begin(), moved.end()); });
        for (const Location &port : moved)
            m_netByPort[port] = netA;
    }
    m_netlist->markModified();
}

void KvDesignConnectivity::addToArm(const QString &muxName, int arm, const Location &port)
{
    const MuxPtr present = muxOf(port);
    // A port in an arm of another mux leaves that arm first; its place in another arm of the same
    // mux is not touched.
    if (present && present->key != muxName) {
        if (const ArmPtr presentArm = armContaining(*present, port))
            removeFromArm(present->key, presentArm->index, port);
    }
    const MuxPtr mux = getOrCreateMuxArm(muxName, arm);
    // getOrCreateMuxArm has made sure the arm exists, so at finds it.
    mux->arms.at(arm)->ports.insert(port);
    m_muxByPort[port] = mux;
    m_netlist->markModified();
}

KvDesignConnectivity::MuxPtr KvDesignConnectivity::getOrCreateMuxArm(const QString &muxName,
                                                                     int arm)
{
    MuxPtr mux = muxNamed(muxName);
    if (!mux) {
        mux = std::make_shared<KvDesignFileMuxData>();
        mux->key = muxName;
        m_muxByName.insert(muxName, mux);
        m_netlist->addMux(mux);
        // A new mux gets its common ports from the personality, as in build, and indexes them to
        // itself.
        for (const Location &common : commonPortsOf(muxName)) {
            mux->commonPorts.insert(common);
            m_muxByPort[common] = mux;
        }
    }
    // An arm is created on demand with its index filled in; an existing arm is returned unchanged.
    if (!mux->arms.count(arm)) {
        auto record = std::make_shared<KvDesignFileMuxArmData>();
        record->index = arm;
        mux->arms[arm] = std::move(record);
    }
    return mux;
}

void KvDesignConnectivity::attachNetToArm(const QString &muxName, int arm, const NetPtr &net)
{
    const MuxPtr mux = getOrCreateMuxArm(muxName, arm);
    // The net's route is merged into the entry of every common port of the mux; a mux with no
    // common ports receives none of it.
    if (net->lockedRoute) {
        // The arm's own entry comes first: its switch groups win.
        for (const Location &common : mux->commonPorts) {
            auto merged =
                mergeLockedRoutes(armLockedRouteFor(*mux, arm, common), net->lockedRoute.get());
            mux->lockedRoutes[{ common, arm }] = std::move(merged);
        }
    }
    if (!net->ports.empty()) {
        // The ports are copied before the record is emptied, because the loop below still needs
        // them.
        const KvLocationSet ports = net->ports;
        // The emptied record stays in the section with its locked route.
        changeNetPorts(net, [](KvLocationSet &held) { held.clear(); });
        for (const Location &port : ports) {
            // Common ports are not added to the arm, but they leave the net index like every other
            // port of the net.
            if (!mux->commonPorts.count(port))
                addToArm(muxName, arm, port);
            m_netByPort.erase(port);
        }
    }
    m_netlist->markModified();
}

void KvDesignConnectivity::disconnectPort(const Location &port)
{
    // A net link is removed first. A port in neither a net nor an arm, such as a common port, is
    // left alone.
    if (const NetPtr net = netOf(port)) {
        removeFromNet(port, net);
        return;
    }
    const MuxPtr mux = muxOf(port);
    if (!mux)
        return;
    if (const ArmPtr arm = armContaining(*mux, port))
        removeFromArm(mux->key, arm->index, port);
}

void KvDesignConnectivity::removeFromNet(const Location &port, const NetPtr &net)
{
    // With more than two ports the net survives without this one; with two or fewer, the remaining
    // port would be alone. Example: disconnecting a from net {a, b} removes the record and the
    // index entries of both a and b.
    if (net->ports.size() > 2) {
        changeNetPorts(net, [&port](KvLocationSet &ports) { ports.erase(port); });
        m_netByPort.erase(port);
    } else {
        // A single port is connected to nothing: the net dissolves.
        removeNet(net);
        // Entries are erased only where they still point at this net, so a port already moved
        // elsewhere keeps its new entry.
        for (const Location &member : net->ports) {
            const auto entry = m_netByPort.find(member);
            if (entry != m_netByPort.end() && entry->second == net)
                m_netByPort.erase(entry);
        }
    }
    m_netlist->markModified();
}

void KvDesignConnectivity::removeFromArm(const QString &muxName, int arm, const Location &port)
{
    const MuxPtr mux = muxNamed(muxName);
    if (!mux)
        return;
    const auto found = mux->arms.find(arm);
    if (found == mux->arms.end())
        return;
    found->second->ports.erase(port);
    // Keeps a port the index gives to another mux, or that is one of this
    // mux's common ports, where it is.
    if (!armContaining(*mux, port) && !mux->commonPorts.count(port)) {
        const auto entry = m_muxByPort.find(port);
        if (entry != m_muxByPort.end() && entry->second == mux)
            m_muxByPort.erase(entry);
    }
    // An arm that runs empty is erased, along with every locked-route entry for its index across
    // all common ports.
    if (found->second->ports.empty()) {
        mux->arms.erase(found);
        for (auto route = mux->lockedRoutes.begin(); route != mux->lockedRoutes.end();) {
            if (route->first.second == arm)
                route = mux->lockedRoutes.erase(route);
            else
                ++route;
        }
    }
    m_netlist->markModified();
}

void KvDesignConnectivity::removeMuxIfUnused(const MuxPtr &mux)
{
    // A mux with any arm left is kept.
    if (!mux || !mux->arms.empty())
        return;
    for (const Location &common : mux->commonPorts) {
        const auto entry = m_muxByPort.find(common);
        if (entry != m_muxByPort.end() && entry->second == mux)
            m_muxByPort.erase(entry);
    }
    // The name entry goes only if it still refers to this record.
    if (m_muxByName.value(mux->key) == mux)
        m_muxByName.remove(mux->key);
    m_netlist->takeMux(mux.get());
    m_netlist->markModified();
}

void KvDesignConnectivity::regroup(const KvLocationSet &ports, const QString *armMux, int arm)
{
    if (ports.empty())
        return;
    // Ports still tied to a common port that nothing drives stay as they
    // are; only a mux left without arms goes.
    if (std::any_of(ports.begin(), ports.end(),
                    [this](const Location &port) { return isFreeCommonPort(port); })) {
        for (const Location &port : ports)
            removeMuxIfUnused(muxOf(port));
        return;
    }
    // Decided before any port is removed, from the ports' personalities and directions alone.
    const bool keep = canStillFormNet(ports);
    for (const Location &port : ports) {
        if (keep) {
            // The group is connected again, without the old locked routes.
            if (const MuxPtr mux = muxOf(port)) {
                if (const ArmPtr portArm = armContaining(*mux, port)) {
                    for (auto route = mux->lockedRoutes.begin();
                         route != mux->lockedRoutes.end();) {
                        if (route->first.second == portArm->index)
                            route = mux->lockedRoutes.erase(route);
                        else
                            ++route;
                    }
                }
            }
            if (const NetPtr net = netOf(port))
                net->lockedRoute.reset();
        }
        // Ports dropped from an arm leave that arm, and the mux goes once it has no arms; other
        // ports are disconnected from whatever holds them.
        if (armMux) {
            removeFromArm(*armMux, arm, port);
            removeMuxIfUnused(muxNamed(*armMux));
        } else {
            disconnectPort(port);
        }
    }
    if (!keep)
        return;
    // The group is rebuilt as a star on the first port in set order: connectPair links it to each
    // other port in turn. Example: ports {q1, q2, q3} with a driver and a receiver, none on a mux,
    // become one net {q1, q2, q3}.
    const Location &first = *ports.begin();
    for (auto other = std::next(ports.begin()); other != ports.end(); ++other)
        connectPair(first, *other);
}

bool KvDesignConnectivity::canStillFormNet(const KvLocationSet &ports) const
{
    // Fewer than two ports, or no evaluator or hierarchy, means no net can form.
    if (ports.size() < 2 || !m_evaluator || !m_resourceHierarchy)
        return false;
    bool driver = false;
    bool receiver = false;
    for (const Location &port : ports) {
        // Only ports of blocks that carry a personality count. The
        // evaluator answers by location from its own index, so the check
        // costs the same whatever the number of personalities.
        if (!m_evaluator->personalityAt(port.parent().text()))
            continue;
        const fitter::fitlib::KvFitChipPort *node = m_resourceHierarchy->findNodeOfLocation(port);
        if (!node)
            continue;
        // Any direction other than INPUT counts as a driver, and any other than OUTPUT as a
        // receiver. So one INPUT port and one OUTPUT port qualify, two INPUT ports do not, and a
        // port whose direction is neither sets both flags by itself.
        if (node->direction() != KvFitDirection::INPUT)
            driver = true;
        if (node->direction() != KvFitDirection::OUTPUT)
            receiver = true;
    }
    return driver && receiver;
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
