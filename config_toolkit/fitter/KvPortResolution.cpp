/*
 * Turns a device's design connectivity into routing requests for the router. Each net and each mux
 * selection is visited in a sorted order, and its terminal locations are resolved to chip ports. A
 * driving source is chosen, and a KvRoutingNet is built with its sinks, allowed-IP patterns and
 * the resources its locked route holds. A plain net forms a group of one; a mux selection forms
 * one group with a net for each arm and common port pair. The locked resources of each group are
 * counted in useCounts.
 */
#include "KvPortResolution.h"

#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <map>

namespace orvo {
namespace config_toolkit {
namespace fitter {

using fitlib::KvFitChipLocation;
using fitlib::KvFitChipPort;
using fitlib::KvFitChipRoutingResource;
using fitlib::KvFitDirection;
using fitlib::KvResourceHierarchy;

namespace {

using PortResolutionPorts = std::vector<const KvFitChipPort *>;
using PortResolutionResources = std::unordered_set<const KvFitChipRoutingResource *>;

// Any terminal without a port ends the whole build with this error, and no groups are returned.
KvError portResolutionMissingPort(const KvFitChipLocation &terminal)
{
    return KvError(-1,
                   QCoreApplication::translate("KvPortResolution", "Could not find port for %1")
                       .arg(terminal.text()));
}

// Erases only the first match, so a port listed twice stays in the list once.
void portResolutionEraseFirst(PortResolutionPorts &ports, const KvFitChipPort *port)
{
    const auto found = std::find(ports.begin(), ports.end(), port);
    if (found != ports.end())
        ports.erase(found);
}

// The net of a source and its sinks, with what the terminals allow and lock.
KvRoutingNet portResolutionMakeNet(const KvFitChipPort *source, const PortResolutionPorts &sinks,
                                   const std::set<KvFitChipLocation> &portLocations,
                                   const IKvFitterConnectivity &connectivity,
                                   const KvResourceNameIndex &nameIndex)
{
    KvRoutingNet net;
    net.name = source->name();
    net.source = source;
    // The patterns come from a set, so duplicates from several terminals collapse to one and their
    // order in resourcePatterns is not fixed.
    for (const QString &text : collectAllowedIpPatterns(source, sinks, connectivity))
        net.resourcePatterns.emplace_back(text);
    net.sinks = sinks;
    net.requiredResources = lockedRouteResources(portLocations, connectivity, nameIndex);
    return net;
}

// The connectivity hands its nets and mux selections out as sets of
// pointers; visiting them by their ports and keys keeps the groups, and so
// every message made from them, in the same order from run to run.
std::vector<const projmgmt::KvDesignFileNetData *>
portResolutionSortedNets(const IKvFitterConnectivity &connectivity)
{
    const auto set = connectivity.nets();
    std::vector<const projmgmt::KvDesignFileNetData *> nets(set.begin(), set.end());
    std::sort(nets.begin(), nets.end(), [](const auto *a, const auto *b) {
        // Nets with equal port lists fall back to pointer order, so the comparison still orders
        // every pair.
        return a->ports != b->ports ? a->ports < b->ports : std::less<>()(a, b);
    });
    return nets;
}

std::vector<const projmgmt::KvDesignFileMuxData *>
portResolutionSortedMuxes(const IKvFitterConnectivity &connectivity)
{
    const auto set = connectivity.muxSelections();
    std::vector<const projmgmt::KvDesignFileMuxData *> muxes(set.begin(), set.end());
    std::sort(muxes.begin(), muxes.end(), [](const auto *a, const auto *b) {
        return a->key != b->key ? a->key < b->key : std::less<>()(a, b);
    });
    return muxes;
}

} // namespace

// Prefers a pure output over an in-out port: the first OUTPUT in list order wins, else the first
// IN_OUT, else null; input-only ports never drive.
const KvFitChipPort *findNetSource(const PortResolutionPorts &ports)
{
    for (KvFitDirection direction : { KvFitDirection::OUTPUT, KvFitDirection::IN_OUT }) {
        const auto found = std::find_if(ports.begin(), ports.end(), [direction](const auto *port) {
            return port->direction() == direction;
        });
        if (found != ports.end())
            return *found;
    }
    return nullptr;
}

std::unordered_set<QString, parameters::KvQStringHash>
collectAllowedIpPatterns(const KvFitChipPort *source, const PortResolutionPorts &sinks,
                         const IKvFitterConnectivity &connectivity)
{
    std::unordered_set<QString, parameters::KvQStringHash> texts;
    // The source goes last and may be null, which the loop skips.
    PortResolutionPorts ports = sinks;
    ports.push_back(source);
    for (const KvFitChipPort *port : ports) {
        if (!port)
            continue;
        const QString text = connectivity.allowedIpOf(port->portLocation().text());
        // An empty text adds no pattern.
        if (!text.isEmpty())
            texts.insert(text);
    }
    return texts;
}

PortResolutionResources lockedRouteResources(const std::set<KvFitChipLocation> &terminals,
                                             const IKvFitterConnectivity &connectivity,
                                             const KvResourceNameIndex &nameIndex)
{
    PortResolutionResources resources;
    const projmgmt::KvDesignFileLockedRouteData *route = connectivity.lockedRouteFor(terminals);
    // Without a locked route, no resources are required.
    if (!route)
        return resources;
    for (const QString &name : route->switches) {
        const auto listed = nameIndex.find(name);
        // Switch names the index does not know are skipped.
        if (listed == nameIndex.end())
            continue;
        for (const KvFitChipRoutingResource *resource : listed->second) {
            resources.insert(resource);
            // A locked switch holds the two wires it joins as well.
            if (const auto *sw = dynamic_cast<const fitlib::KvFitChipSwitch *>(resource)) {
                if (sw->inputWire())
                    resources.insert(sw->inputWire());
                if (sw->outputWire())
                    resources.insert(sw->outputWire());
            }
        }
    }
    // Each wire name adds every resource listed under it, without the switch expansion.
    for (const QString &name : route->names) {
        const auto listed = nameIndex.find(name);
        if (listed != nameIndex.end())
            resources.insert(listed->second.begin(), listed->second.end());
    }
    return resources;
}

KvResultOrError<KvRoutingNetGroups> buildRoutingRequests(const KvResourceHierarchy &hierarchy,
                                                         const IKvFitterConnectivity &connectivity,
                                                         const KvResourceNameIndex &nameIndex,
                                                         KvResourceUseCounts &useCounts)
{
    KvRoutingNetGroups groups;

    for (const projmgmt::KvDesignFileNetData *net : portResolutionSortedNets(connectivity)) {
        PortResolutionPorts ports;
        std::set<KvFitChipLocation> portLocations;
        for (const KvFitChipLocation &terminal : net->ports) {
            const KvFitChipPort *port = hierarchy.findNodeOfLocation(terminal);
            if (!port)
                return portResolutionMissingPort(terminal);
            ports.push_back(port);
            portLocations.insert(port->portLocation());
        }
        const KvFitChipPort *source = findNetSource(ports);
        // A net with no output or in-out port has no driver and is left out of the requests.
        if (!source)
            continue;
        portResolutionEraseFirst(ports, source);
        // A source alone has nothing to reach, so the net is skipped.
        if (ports.empty())
            continue;
        KvRoutingNet routingNet =
            portResolutionMakeNet(source, ports, portLocations, connectivity, nameIndex);
        for (const KvFitChipRoutingResource *resource : routingNet.requiredResources)
            ++useCounts[resource];
        groups.push_back(KvRoutingNetGroup { std::move(routingNet) });
    }

    for (const projmgmt::KvDesignFileMuxData *mux : portResolutionSortedMuxes(connectivity)) {
        KvRoutingNetGroup group;
        PortResolutionResources muxRequired;

        // One port per full name, visited in the text order of full names.
        std::map<QString, const KvFitChipPort *> commons;
        for (const KvFitChipLocation &terminal : mux->commonPorts) {
            const KvFitChipPort *port = hierarchy.findNodeOfLocation(terminal);
            if (!port)
                return portResolutionMissingPort(terminal);
            // emplace keeps the first port seen for a full name, so duplicate common ports
            // collapse to one.
            commons.emplace(port->fullName(), port);
        }

        // Each arm is paired with each common port in turn. The common port joins the arm's ports,
        // the driver among them becomes the source, and the rest become its sinks.
        for (const auto &arm : mux->arms) {
            PortResolutionPorts ports;
            std::set<KvFitChipLocation> portLocations;
            for (const KvFitChipLocation &terminal : arm.second->ports) {
                const KvFitChipPort *port = hierarchy.findNodeOfLocation(terminal);
                if (!port)
                    return portResolutionMissingPort(terminal);
                ports.push_back(port);
                portLocations.insert(port->portLocation());
            }
            for (const auto &common : commons) {
                const KvFitChipPort *c = common.second;
                ports.push_back(c);
                portLocations.insert(c->portLocation());
                // For example, take arm [x out, y in] with commons c and d, both inputs. The first
                // pass gives the net x→[y, c], which leaves the list as [y, x]. The second pass
                // gives x→[y, d]. If the arm has only inputs and the common port too, no source is
                // found and no net is made.
                if (const KvFitChipPort *source = findNetSource(ports)) {
                    portResolutionEraseFirst(ports, source);
                    if (!ports.empty()) {
                        KvRoutingNet routingNet = portResolutionMakeNet(
                            source, ports, portLocations, connectivity, nameIndex);
                        muxRequired.insert(routingNet.requiredResources.begin(),
                                           routingNet.requiredResources.end());
                        group.push_back(std::move(routingNet));
                    }
                    // Put back last, so the next common port sees the arm's
                    // ports rotated by one driver.
                    ports.push_back(source);
                }
                // Removing the common port and its location returns the lists to the arm's own
                // ports before the next common port.
                portResolutionEraseFirst(ports, c);
                portLocations.erase(c->portLocation());
            }
        }

        // The group is pushed even when no arm yielded a net, so a group may be empty.
        groups.push_back(std::move(group));
        // A resource counts once per mux selection, however many of its nets
        // lock it.
        for (const KvFitChipRoutingResource *resource : muxRequired)
            ++useCounts[resource];
    }

    return groups;
}

} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
