/*
 * Takes each routing resource the locked-resources manager reserves for a device and finds the
 * wire, switch, mux or attachment of that name in the resource hierarchy. It disables the matching
 * routing-graph nodes and groups them by the reservation's (owner, reason) pair.
 * applyReservedRoutingResources drives a single KvDeviceRoutingReservationsPass, which holds the
 * manager, the graph and the growing reservations map, and moves that map out at the end. The
 * hierarchy must be the one the graph was built from, because each matched resource is looked up
 * in the graph and its node is dereferenced.
 */
#include "KvDeviceRoutingReservations.h"

#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/fitter/router/KvRoutingGraph.h"

#include <QDebug>

#include <set>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

namespace {

// One pass over a device's reserved routing resources.
class KvDeviceRoutingReservationsPass
{
public:
    KvDeviceRoutingReservationsPass(const QString &deviceId,
                                    const IKvLockedResourcesManager &manager,
                                    fitter::router::KvRoutingGraph &graph)
        : m_deviceId(deviceId), m_manager(manager), m_graph(graph)
    { }

    // Reserves the entry's resource among the element's own resources;
    // with prefixWithLocation the name to match is the entry's location
    // text, ".", and its name.
    bool reserveInElement(const KvRoutingResourceId &entry,
                          const fitter::fitlib::KvChipElementSpec &element, bool prefixWithLocation)
    {
        // The reservation is fetched once per entry, before any match is tried. An empty owner
        // still lets the resources be disabled but keeps them out of the returned map.
        const KvRoutingReservation reservation =
            m_manager.routingResourceReservation(m_deviceId, entry);
        if (reservation.first.isEmpty()) {
            qDebug().noquote() << QStringLiteral(
                                      "Reserved resource has empty reservation info: %1.%2")
                                      .arg(entry.location.text(), entry.name);
        }
        const QString name =
            prefixWithLocation ? entry.location.text() + QLatin1Char('.') + entry.name : entry.name;

        // The search runs over wires, then switches, muxes and attachments, and the first match
        // ends it. A name shared by a wire and a switch therefore reserves only the wire.
        for (const auto &wire : element.wires) {
            if (reserveIfNamed(reservation, wire.get(), name, { representative(wire.get()) },
                               false))
                return true;
        }
        for (const auto &sw : element.switches) {
            // A switch reserves the representatives of itself and of its input and output wires,
            // and only when it is physical. The set drops duplicates when two of these share one
            // representative.
            if (reserveIfNamed(reservation, sw.get(), name,
                               { representative(sw.get()), representative(sw->inputWire()),
                                 representative(sw->outputWire()) },
                               true))
                return true;
        }
        for (const auto &mux : element.muxes) {
            // A mux is disabled and recorded as itself, not through its graph node's
            // representative.
            if (reserveIfNamed(reservation, mux.get(), name, { mux.get() }, true))
                return true;
        }
        for (const auto &attached : element.attachments) {
            if (reserveIfNamed(reservation, attached.first, name,
                               { representative(attached.first) }, false))
                return true;
        }
        return false;
    }

    KvRoutingReservations reservations;

private:
    const fitter::fitlib::KvFitChipRoutingResource *
    representative(const fitter::fitlib::KvFitChipRoutingResource *resource) const
    {
        // Maps a resource to the resource of its graph node's representative node. Disabling and
        // recording use that resource, not the one found in the hierarchy.
        return m_graph.findNode(resource)->representative->resource;
    }

    // Takes the resources out of the router's reach when the candidate's
    // name matches (ignoring case) and, with dynamicOnly, the candidate is
    // a configurable choice of the hardware (isPhysical: a physical mux or
    // an architecture switch).
    bool reserveIfNamed(const KvRoutingReservation &reservation,
                        const fitter::fitlib::KvFitChipRoutingResource *candidate,
                        const QString &name,
                        const std::set<const fitter::fitlib::KvFitChipRoutingResource *> &toReserve,
                        bool dynamicOnly)
    {
        // Case is ignored, so a list entry "W1" matches a resource named "w1".
        if (QString::compare(candidate->name(), name, Qt::CaseInsensitive) != 0)
            return false;
        if (dynamicOnly && !candidate->isPhysical())
            return false;
        // Disabling happens before the ownership check, so unowned reservations still take the
        // resources out of the router's reach.
        for (const fitter::fitlib::KvFitChipRoutingResource *resource : toReserve)
            m_graph.disableResource(resource);
        // Entries that resolve to the same reservation merge into one set, and repeated resources
        // are stored once.
        if (!reservation.first.isEmpty())
            reservations[reservation].insert(toReserve.begin(), toReserve.end());
        return true;
    }

    const QString &m_deviceId;
    const IKvLockedResourcesManager &m_manager;
    fitter::router::KvRoutingGraph &m_graph;
};

} // namespace

KvRoutingReservations
applyReservedRoutingResources(const QString &deviceId, const IKvLockedResourcesManager *manager,
                              const fitter::fitlib::KvResourceHierarchy &hierarchy,
                              fitter::router::KvRoutingGraph &graph)
{
    if (!manager)
        return {};
    KvDeviceRoutingReservationsPass pass(deviceId, *manager, graph);
    // A copy: the pass must not depend on the manager's set staying put.
    const std::set<KvRoutingResourceId> entries = manager->reservedRoutingResources(deviceId);
    for (const KvRoutingResourceId &entry : entries) {
        const fitter::fitlib::KvChipElementSpec *element = hierarchy.findNode(entry.location);
        bool reserved = false;
        // When the location names an element, only that element's own resources are searched, by
        // bare name.
        if (element) {
            reserved = pass.reserveInElement(entry, *element, false);
        } else {
            // Otherwise the root is searched twice. For location "x" and name "w", it first tries
            // "w", then "x.w", for root-level resources whose names carry their location.
            reserved = pass.reserveInElement(entry, hierarchy.root(), false)
                || pass.reserveInElement(entry, hierarchy.root(), true);
        }
        // A miss only logs; the remaining entries are still processed.
        if (!reserved) {
            qDebug().noquote() << QStringLiteral("Reserved resource not found in device: %1.%2")
                                      .arg(entry.location.text(), entry.name);
        }
    }
    // Moves the accumulated map out of the pass, which is discarded here.
    return std::move(pass.reservations);
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
