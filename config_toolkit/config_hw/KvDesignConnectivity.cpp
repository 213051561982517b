/*
 * Builds and queries the in-memory connectivity of one device's netlist. build() walks the
 * section's net and mux records and fills four indexes: port to net, port to mux, name to mux, and
 * port to claiming parameter. It also drops nets that hold arm ports and rewrites each arm's
 * generic locked route into one entry per common port. Queries then answer from the indexes and
 * the records they point to, so a locked route set here changes what the section saves. The
 * evaluator is consulted only while claiming ports, resolving common ports and in allowedIpOf.
 */
#include "KvDesignConnectivity.h"

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamSignal.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using fitter::fitlib::KvFitChipLocation;
using projmgmt::KvDesignFileLockedRouteData;
using projmgmt::KvDesignFileMuxArmData;
using projmgmt::KvDesignFileMuxData;
using projmgmt::KvDesignFileNetData;

KvDesignConnectivity::KvDesignConnectivity(
    const fitter::fitlib::KvResourceHierarchy *resourceHierarchy,
    personalities::IKvPersonalityEvaluator *evaluator,
    projmgmt::KvDesignFileElementNetlist *netlist)
    : m_resourceHierarchy(resourceHierarchy), m_evaluator(evaluator), m_netlist(netlist)
{
    // Without a section the object makes and owns an empty one, so m_netlist is never null and
    // every later method can dereference it.
    if (!m_netlist) {
        m_ownNetlist = std::make_unique<projmgmt::KvDesignFileElementNetlist>();
        m_netlist = m_ownNetlist.get();
    }
}

KvDesignConnectivity::KvDesignConnectivity() : KvDesignConnectivity(nullptr, nullptr, nullptr) { }

KvDesignConnectivity::~KvDesignConnectivity() = default;

std::unique_ptr<KvDesignFileLockedRouteData>
KvDesignConnectivity::mergeLockedRoutes(const KvDesignFileLockedRouteData *first,
                                        const KvDesignFileLockedRouteData *second)
{
    auto merged = std::make_unique<KvDesignFileLockedRouteData>();
    // Both inputs go through the same loop, first then second; a null one is skipped, so merging
    // null with null gives an empty record.
    for (const KvDesignFileLockedRouteData *route : { first, second }) {
        if (!route)
            continue;
        merged->names.insert(route->names.begin(), route->names.end());
        merged->switches.insert(route->switches.begin(), route->switches.end());
        // emplace keeps a group already taken from the first route.
        for (const auto &group : route->dynamicSwitchGroups)
            merged->dynamicSwitchGroups.emplace(group.first, group.second);
    }
    return merged;
}

// ---- lookups -------------------------------------------------------------

KvDesignConnectivity::NetPtr KvDesignConnectivity::netOf(const Location &port) const
{
    // Returns null for a port that no net holds; after build, an arm port never maps to a net.
    const auto found = m_netByPort.find(port);
    return found == m_netByPort.end() ? nullptr : found->second;
}

KvDesignConnectivity::MuxPtr KvDesignConnectivity::muxOf(const Location &port) const
{
    const auto found = m_muxByPort.find(port);
    return found == m_muxByPort.end() ? nullptr : found->second;
}

KvDesignConnectivity::MuxPtr KvDesignConnectivity::muxNamed(const QString &name) const
{
    // QHash::value yields a null pointer for an unknown name, so callers test the result rather
    // than the key.
    return m_muxByName.value(name);
}

KvDesignConnectivity::ArmPtr KvDesignConnectivity::armContaining(const KvDesignFileMuxData &mux,
                                                                 const Location &port)
{
    // The sets order by parts; the arm must hold a port of the same text.
    for (const auto &arm : mux.arms) {
        const auto held = arm.second->ports.find(port);
        if (held != arm.second->ports.end() && held->text() == port.text())
            return arm.second;
    }
    // With no text-equal match in any arm, the port counts as outside every arm; muxSelectionOf
    // then treats such a port as a common port.
    return nullptr;
}

const KvDesignFileLockedRouteData *
KvDesignConnectivity::armLockedRouteFor(const KvDesignFileMuxData &mux, int arm,
                                        const Location &port)
{
    // The per-port entry, keyed by port and arm, wins over the generic entry keyed by an empty
    // location. An empty port goes straight to the generic entry, which build has already erased
    // for every arm it saw.
    if (!port.isEmpty()) {
        const auto found = mux.lockedRoutes.find({ port, arm });
        if (found != mux.lockedRoutes.end())
            return found->second.get();
    }
    const auto generic = mux.lockedRoutes.find({ KvFitChipLocation(), arm });
    return generic == mux.lockedRoutes.end() ? nullptr : generic->second.get();
}

KvDesignConnectivity::NetPtr KvDesignConnectivity::firstNetOf(const KvLocationSet &terminals) const
{
    // Terminals are tried in set order, so when terminals lie in two nets, the net of the first
    // terminal in order is returned.
    for (const Location &terminal : terminals) {
        if (NetPtr net = netOf(terminal))
            return net;
    }
    return nullptr;
}

QString KvDesignConnectivity::findClaimingParamId(const Location &port) const
{
    // No evaluator or an empty port means no claim, and the empty string is what paramIdOf then
    // returns.
    if (!m_evaluator || port.isEmpty())
        return QString();
    const personalities::KvPersonality *personality =
        m_evaluator->personalityAt(port.parent().text());
    if (!personality)
        return QString();
    // Mux templates list their ports by short name, so the port's last name and last index are
    // joined: name "sel" with index 2 gives "sel[2]".
    const QString portName =
        QStringLiteral("%1[%2]").arg(port.names().back()).arg(port.indices().back());
    // Parameters are tried in the personality's order and the first that claims the port wins.
    // Signal parameters match on the full location text, mux parameters on the short name in their
    // template.
    for (parameters::KvParam *param : personality->orderedParams()) {
        if (const auto *signal = dynamic_cast<const parameters::KvParamSignal *>(param)) {
            const auto location = signal->signalLocation();
            // An unresolvable signal location aborts the whole search with its message, and with
            // it build, rather than skipping the parameter.
            if (!location.hasValue())
                throw std::runtime_error(location.error().message().toStdString());
            if (location.value().text() == port.text())
                return param->id();
        } else if (const auto *mux = dynamic_cast<const parameters::KvParamMux *>(param)) {
            const std::vector<QString> &commons = mux->paramTemplate().ports();
            if (std::find(commons.begin(), commons.end(), portName) != commons.end())
                return param->id();
        }
    }
    return QString();
}

KvLocationHashSet KvDesignConnectivity::commonPortsOf(const QString &muxName) const
{
    // The mux name is a location and a parameter id joined by a colon: for "blk:sel" the location
    // is "blk" and the parameter is "sel". Any further parts are ignored.
    const QStringList parts = muxName.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return KvLocationHashSet();
    // fromString runs before the evaluator check, so a malformed location throws even when no
    // evaluator is set.
    const KvFitChipLocation location = KvFitChipLocation::fromString(parts.at(0));
    if (!m_evaluator)
        return KvLocationHashSet();
    const personalities::KvPersonality *personality = m_evaluator->personalityAt(location.text());
    if (!personality)
        return KvLocationHashSet();
    const auto *mux = dynamic_cast<const parameters::KvParamMux *>(personality->param(parts.at(1)));
    if (!mux)
        return KvLocationHashSet();
    // The mux parameter's possible connections are taken as the mux's common ports.
    return mux->possibleConnections();
}

// ---- build ---------------------------------------------------------------

void KvDesignConnectivity::build()
{
    // All four indexes are cleared first, so build can be run again over the same section.
    m_netByPort.clear();
    m_muxByPort.clear();
    m_muxByName.clear();
    m_paramIdByPort.clear();

    for (const auto &held : m_netlist->nets()) {
        // The section made every record it holds changeable.
        const NetPtr net = std::const_pointer_cast<KvDesignFileNetData>(held);
        for (const Location &port : net->ports) {
            m_netByPort[port] = net;
            // Both the map and QHash::insert overwrite, so a port listed in several nets ends with
            // the net and claim of the last one walked.
            m_paramIdByPort.insert(port.text(), findClaimingParamId(port));
        }
    }

    // Copied: dropping nets leaves the muxes, but keep the walk independent.
    const std::vector<MuxPtr> muxes(m_netlist->muxes().begin(), m_netlist->muxes().end());
    for (const MuxPtr &mux : muxes) {
        m_muxByName.insert(mux->key, mux);
        for (const auto &arm : mux->arms) {
            for (const Location &port : arm.second->ports) {
                m_muxByPort[port] = mux;
                m_paramIdByPort.insert(port.text(), findClaimingParamId(port));
                // An arm port is in no net: a net of the file holding one
                // goes as a whole.
                const NetPtr net = netOf(port);
                if (!net)
                    continue;
                // Only index entries still pointing at this net are erased, then takeNet removes
                // the record from the section. Later arm ports of the same net find no net and
                // skip this step.
                for (const Location &member : net->ports) {
                    const auto entry = m_netByPort.find(member);
                    if (entry != m_netByPort.end() && entry->second == net)
                        m_netByPort.erase(entry);
                }
                m_netlist->takeNet(net.get());
            }
        }
        // commonPortsOf adds nothing without an evaluator or without a matching mux parameter.
        for (const Location &common : commonPortsOf(mux->key)) {
            mux->commonPorts.insert(common);
            m_muxByPort[common] = mux;
            m_paramIdByPort.insert(common.text(), findClaimingParamId(common));
        }
        // Example: arm 1 has a generic route G and a per-port route P for common port c1, and the
        // common ports are {c1, c2}. c1 gets G merged with P. c2 gets a copy of G, because
        // armLockedRouteFor falls back to the generic entry. G itself is then erased.
        for (const auto &arm : mux->arms) {
            const int index = arm.first;
            const KvFitChipLocation none;
            const auto genericEntry = mux->lockedRoutes.find({ none, index });
            const KvDesignFileLockedRouteData *generic =
                genericEntry == mux->lockedRoutes.end() ? nullptr : genericEntry->second.get();
            for (const Location &common : mux->commonPorts) {
                auto merged = mergeLockedRoutes(generic, armLockedRouteFor(*mux, index, common));
                mux->lockedRoutes[{ common, index }] = std::move(merged);
            }
            // With no common ports the loop above stores nothing, so erasing the generic entry
            // leaves the arm with no locked route.
            mux->lockedRoutes.erase({ none, index });
        }
    }
}

// ---- queries -------------------------------------------------------------

KvLocationSet KvDesignConnectivity::connectionsOf(const Location &port) const
{
    // A port in a net is answered from the net alone, even if it also maps to a mux.
    if (const NetPtr net = netOf(port))
        return net->ports;
    const MuxPtr mux = muxOf(port);
    if (!mux)
        return KvLocationSet();
    // A port that the mux index holds but no arm holds gets only the common ports.
    if (!mux->commonPorts.count(port)) {
        KvLocationSet result = mux->commonPorts;
        if (const ArmPtr arm = armContaining(*mux, port))
            result.insert(arm->ports.begin(), arm->ports.end());
        return result;
    }
    // A common port reports only the first arm in the arms container's order; the other arms are
    // not included.
    if (mux->arms.empty())
        return KvLocationSet();
    return mux->arms.begin()->second->ports;
}

const KvLocationSet &KvDesignConnectivity::muxArmPorts(const QString &muxName, int arm) const
{
    // Callers only read it; one set for every miss.
    static const KvLocationSet none;
    const MuxPtr mux = muxNamed(muxName);
    if (!mux)
        return none;
    const auto found = mux->arms.find(arm);
    return found == mux->arms.end() ? none : found->second->ports;
}

KvMuxSelection KvDesignConnectivity::muxSelectionOf(const KvLocationSet &terminals) const
{
    KvMuxSelection selection;
    // Each terminal updates the selection in set order. A mux port outside every arm becomes the
    // common port, with the last such port winning, and an arm port sets the arm. Example:
    // terminals {c1, p}, with p in arm 2 of a mux whose common ports are {c1, c2}, give common
    // port c1 and arm 2.
    for (const Location &terminal : terminals) {
        const MuxPtr mux = muxOf(terminal);
        if (!mux)
            continue;
        const ArmPtr arm = armContaining(*mux, terminal);
        if (!arm) {
            selection.hasCommonPort = true;
            selection.commonPort = terminal;
            continue;
        }
        selection.hasArm = true;
        selection.arm = arm->index;
        // With a single common port the arm alone says which route it is.
        if (mux->commonPorts.size() == 1) {
            selection.hasCommonPort = true;
            selection.commonPort = *mux->commonPorts.begin();
            // Stopping here keeps any later terminal from replacing this common port or arm.
            break;
        }
    }
    return selection;
}

const KvDesignFileLockedRouteData *
KvDesignConnectivity::lockedRouteFor(const KvLocationSet &terminals) const
{
    const KvMuxSelection selection = muxSelectionOf(terminals);
    if (selection.hasCommonPort && selection.hasArm) {
        // The mux is looked up through the common port, and its per-common-port entry is read,
        // with the generic entry as fallback.
        const MuxPtr mux = muxOf(selection.commonPort);
        return mux ? armLockedRouteFor(*mux, selection.arm, selection.commonPort) : nullptr;
    }
    // Terminals that name only a common port or only an arm have no route. Only terminals touching
    // no mux fall back to the first net's route.
    if (selection.hasCommonPort || selection.hasArm)
        return nullptr;
    const NetPtr net = firstNetOf(terminals);
    return net ? net->lockedRoute.get() : nullptr;
}

void KvDesignConnectivity::setLockedRoute(const KvLocationSet &terminals,
                                          std::unique_ptr<KvDesignFileLockedRouteData> route)
{
    const KvMuxSelection selection = muxSelectionOf(terminals);
    if (selection.hasCommonPort && selection.hasArm) {
        const MuxPtr mux = muxOf(selection.commonPort);
        if (!mux)
            return;
        // Assignment replaces and destroys any route already stored for this common port and arm.
        mux->lockedRoutes[{ selection.commonPort, selection.arm }] = std::move(route);
        m_netlist->markModified();
        return;
    }
    // Here, and when no net is found below, the route passed in is destroyed on return.
    if (selection.hasCommonPort || selection.hasArm)
        return;
    // The locked route is not part of a net's place in the section.
    if (const NetPtr net = firstNetOf(terminals)) {
        net->lockedRoute = std::move(route);
        m_netlist->markModified();
    }
}

QString KvDesignConnectivity::paramIdOf(const Location &port) const
{
    // Keyed by location text, matching how build recorded the claims.
    return m_paramIdByPort.value(port.text());
}

std::unordered_set<const KvDesignFileNetData *> KvDesignConnectivity::allNets() const
{
    std::unordered_set<const KvDesignFileNetData *> result;
    // Built from the index, so a net appears once however many ports it has, and a record with no
    // indexed port is not listed.
    for (const auto &entry : m_netByPort)
        result.insert(entry.second.get());
    return result;
}

std::unordered_set<const KvDesignFileMuxData *> KvDesignConnectivity::allMuxes() const
{
    std::unordered_set<const KvDesignFileMuxData *> result;
    // A mux appears only while some common port or arm port still maps to it.
    for (const auto &entry : m_muxByPort)
        result.insert(entry.second.get());
    return result;
}

QString KvDesignConnectivity::allowedIpOf(const QString &terminal) const
{
    // Only terminals claimed when the indexes were built have an answer. The claim id then finds
    // the parameter again in the personality of the terminal's parent block.
    const QString paramId = m_paramIdByPort.value(terminal);
    if (paramId.isEmpty() || !m_evaluator)
        return QString();
    const auto location = KvFitChipLocation::parse(terminal);
    // A terminal that parse rejects gives an empty answer.
    if (!location.hasValue())
        return QString();
    const personalities::KvPersonality *personality =
        m_evaluator->personalityAt(location.value().parent().text());
    const parameters::KvParam *param = personality ? personality->param(paramId) : nullptr;
    if (const auto *signal = dynamic_cast<const parameters::KvParamSignal *>(param))
        return signal->paramTemplate().allowedIp();
    if (const auto *mux = dynamic_cast<const parameters::KvParamMux *>(param))
        return mux->paramTemplate().allowedIp();
    return QString();
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
