/*
 * Works out which ports of one device a signal may be connected to. The constructor walks the
 * resource hierarchy and asks the template manager which personality templates are available at
 * each element; every signal parameter id and every mux port of those templates, prefixed with the
 * element's location, becomes a terminal. candidatesFor maps a location to a port, asks the
 * injected search for the ports the routing graph reaches from it, keeps only terminals and grades
 * them by cost and block reservation, caching each answer by location and filter. The template
 * manager calls back into this finder as its resource checker while terminals are still being
 * collected.
 */
#include "KvConnectionCandidateFinder.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/personalities/IKvPersonalityTemplateMgr.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <limits>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

using fitter::fitlib::KvChipElementSpec;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipPort;
using fitter::fitlib::KvFitDirection;
using fitter::fitlib::KvFitSignalType;

KvConnectionCandidateFinder::KvConnectionCandidateFinder(
    const QString &deviceId, const QString &mpn, const KvDcDevice *device,
    const fitter::fitlib::KvResourceHierarchy *hierarchy,
    const config_hw::KvDeviceDesignLookups &lookups, const fitter::router::KvRoutingGraph *graph,
    const KvDesignFileContext *templates, const config_hw::IKvGlobalDesignContext &globalContext,
    const config_hw::IKvLockedResourcesManager *lockedResources,
    KvFindReachablePorts findReachablePorts)
    : m_deviceId(deviceId), m_mpn(mpn), m_device(device), m_hierarchy(hierarchy),
      m_lookups(lookups), m_graph(graph), m_templates(templates), m_globalContext(globalContext),
      m_lockedResources(lockedResources), m_findReachablePorts(std::move(findReachablePorts))
{
    // Collection runs in the body, after every member is initialised, because availableTemplates
    // may call isUsableResourceLocation on this half-built finder, which reads the hierarchy, the
    // graph and the search function. Without a hierarchy the terminal set stays empty.
    if (m_hierarchy)
        collectTerminals(m_hierarchy->root());
}

void KvConnectionCandidateFinder::collectTerminals(const KvChipElementSpec &node)
{
    // Children are visited before their parent. The check below comes after the recursion, so
    // without a device or a template manager the whole tree is still walked but nothing is added.
    for (const auto &child : node.children)
        collectTerminals(*child);
    if (!m_device || !m_templates || !m_templates->personalityTemplateManager)
        return;
    const personalities::KvTemplateList &available =
        m_templates->personalityTemplateManager->availableTemplates(*this, *m_hierarchy, *m_device,
                                                                    node.location);
    // A terminal is the element's location text, a dot and the parameter or port name, e.g. "L.tx"
    // for a signal parameter "tx" of a template available at location text L. candidatesFor
    // matches these against each reachable port's portName, so both must be spelled the same way.
    const QString prefix = node.location.text() + QLatin1Char('.');
    for (const personalities::KvPersonalityTemplateData *t : available) {
        for (const auto &paramTemplate : t->paramTemplates()) {
            // Signal parameters add their own id and mux parameters add each of their ports; other
            // parameter kinds add nothing.
            if (dynamic_cast<const parameters::KvParamTemplateSignal *>(paramTemplate.get())) {
                m_terminals.insert(prefix + paramTemplate->id());
            } else if (const auto *mux = dynamic_cast<const parameters::KvParamTemplateMux *>(
                           paramTemplate.get())) {
                for (const QString &common : mux->ports())
                    m_terminals.insert(prefix + common);
            }
        }
    }
}

bool KvConnectionCandidateFinder::hasReachablePort(const QString &location,
                                                   const QString &filter) const
{
    // A malformed location throws here, before the hierarchy, graph or search are checked.
    const KvFitChipLocation parsed = KvFitChipLocation::fromString(location);
    const KvFitChipPort *port = m_hierarchy ? m_hierarchy->findNodeOfLocation(parsed) : nullptr;
    if (!port || !m_graph || !m_findReachablePorts)
        return false;
    // Any reachable port counts here, whether or not it is a terminal, unlike in candidatesFor.
    return !m_findReachablePorts(*m_graph, port, filter).empty();
}

bool KvConnectionCandidateFinder::isUsableResourceLocation(const QString &location,
                                                           const QString &allowedIp) const
{
    // The allowed-IP text is handed on unchanged as the routing filter.
    return hasReachablePort(location, allowedIp);
}

const KvConnectionCandidates &KvConnectionCandidateFinder::candidatesFor(const QString &location,
                                                                         const QString &filter)
{
    // Returned when the location names no port or the graph or search is missing; it is not
    // stored, so the same query is looked up again next time.
    static const KvConnectionCandidates none;
    std::pair<QString, QString> query(location, filter);
    // A stored answer is handed back as the same object, and references to unordered_map elements
    // survive later insertions and rehashing.
    const auto stored = m_results.find(query);
    if (stored != m_results.end())
        return stored->second;

    const KvFitChipLocation parsed = KvFitChipLocation::fromString(location);
    const KvFitChipPort *port = m_hierarchy ? m_hierarchy->findNodeOfLocation(parsed) : nullptr;
    if (!port || !m_graph || !m_findReachablePorts)
        return none;

    KvConnectionCandidates answer;
    // A digital port allows several connections only when it is an output; any other signal type
    // allows them for every direction except input. E.g. a digital input gives false and an analog
    // output gives true.
    if (port->signalType() == KvFitSignalType::DIGITAL)
        answer.multipleAllowed = port->direction() == KvFitDirection::OUTPUT;
    else
        answer.multipleAllowed = port->direction() != KvFitDirection::INPUT;

    const KvReachablePorts reachable = m_findReachablePorts(*m_graph, port, filter);
    // The first pass finds the lowest cost among reachable terminals. If no terminal is reachable,
    // the maximum stays but is never compared, because the second pass then adds nothing.
    int bestCost = std::numeric_limits<int>::max();
    for (auto it = reachable.cbegin(); it != reachable.cend(); ++it) {
        if (it->first && m_terminals.count(it->first->portName()) && it->second < bestCost)
            bestCost = it->second;
    }
    for (auto it = reachable.cbegin(); it != reachable.cend(); ++it) {
        const KvFitChipPort *candidate = it->first;
        if (!candidate || !m_terminals.count(candidate->portName()))
            continue;
        const KvChipElementSpec *block = m_hierarchy->findNode(candidate->blockLocation());
        parameters::KvConnectionCandidate entry;
        entry.location = candidate->portName();
        if (block) {
            // The port is shown with an index only when its block lists more than one port under
            // its last name. E.g. block display name "U" with two "tx" entries gives "U tx[1]" for
            // index 1, and a single entry gives "U tx".
            const auto ofName = block->ports.find(candidate->portLocation().names().back());
            const bool indexed = ofName != block->ports.end() && ofName->second.size() > 1;
            const QString portText = indexed
                ? QStringLiteral("%1[%2]").arg(
                    candidate->displayName(),
                    QString::number(candidate->portLocation().indices().back()))
                : candidate->displayName();
            entry.displayName = QStringLiteral("%1 %2").arg(block->displayName, portText);
        } else {
            // A port whose block is not in the hierarchy is shown by its full port name.
            entry.displayName = candidate->portName();
        }
        // Only non-digital candidates dearer than the cheapest terminal get 1; digital ones stay 0
        // at any cost. E.g. analog costs 3, 5 and 3 give states 0, 1 and 0.
        entry.state =
            port->signalType() != KvFitSignalType::DIGITAL && it->second > bestCost ? 1 : 0;
        // A reserved block overrides the cost state with 2.
        if (m_lockedResources
            && m_lockedResources->isBlockReserved(m_deviceId, candidate->blockLocation()))
            entry.state = 2;
        answer.candidates.insert(std::move(entry));
    }
    // The query missed above, so emplace always inserts here.
    return m_results.emplace(std::move(query), std::move(answer)).first->second;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
