/*
 * Routes groups of nets over a KvRoutingGraph by negotiated congestion. routeNets runs passes over
 * every net. routeNet rips up a net's old tree, searches a new one through searchNet, and commits
 * it: the net's group is added as a user of each representative node the tree touches, and that
 * node's cost is updated. After each pass, markOverused adds history to overused representatives
 * and the present-use factor grows, so later searches avoid contested resources. Routes are keyed
 * by the net's address, users are recorded by group rather than by net, and a guard resets the
 * graph's usage when routeNets returns or throws.
 */
#include "KvRouter.h"

#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

using fitlib::KvFitChipPort;
using fitlib::KvFitChipRoutingResource;
using fitlib::KvFitDirection;

namespace {

// Translated under the "KvRouter" context.
QString routerTr(const char *text) { return QCoreApplication::translate("KvRouter", text); }

// Clears the graph's usage on every way out of a routing run, exceptions
// included, so the next run on the same graph starts clean.
struct KvRouterGraphResetGuard
{
    KvRoutingGraph &graph;
    ~KvRouterGraphResetGuard() { graph.reset(); }
};

// Each representative the tree touches, once, even when several of the tree's nodes merged into
// the same representative. The group is therefore added or removed only once per representative.
std::unordered_set<KvRoutingNode *> routerRepresentativesOf(const KvRoutingTree &tree)
{
    std::unordered_set<KvRoutingNode *> result;
    for (const auto &entry : tree.nodeChildren)
        result.insert(entry.first->representative);
    return result;
}

// The key resources are known by in the fitter's tables: the full name with
// "." as "_", brackets dropped, in lower case.
QString routerResourceIdentifier(const KvFitChipRoutingResource *resource)
{
    // For example, "top.mux[3]" becomes "top_mux3" before lowering.
    QString text = resource->fullName();
    text.replace(QLatin1Char('.'), QLatin1Char('_'));
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char(']'));
    return text.toLower();
}

} // namespace

KvRoutingResult routeNets(KvRoutingGraph &graph, const std::vector<KvRoutingNetGroup> &groups,
                          const KvPortNaming &naming, double historyWeight,
                          double firstPresentFactor, double presentGrowth, int maxPasses)
{
    // Declared first, so the reset runs on every return below and when an exception leaves the
    // function.
    const KvRouterGraphResetGuard reset { graph };
    KvRoutingResult result;
    // Present use costs nothing at first. Because of the update below, it stays 0 for pass 1 too:
    // after pass 0 it is 0 times the growth. With firstPresentFactor 0.5 and growth 2, passes 0
    // and 1 use 0, pass 2 uses 0.5 and pass 3 uses 1.0.
    double presentFactor = 0.0;
    for (int pass = 0; pass < maxPasses; ++pass) {
        ++KvRoutingCounters::current().passes;
        for (const KvRoutingNetGroup &group : groups) {
            for (const KvRoutingNet &net : group) {
                // One unreachable net ends the whole call; routes found so far are returned with
                // the error.
                if (!routeNet(graph, net, group, pass, historyWeight, presentFactor,
                              result.routes)) {
                    result.error = KvError(
                        -1, routerTr("Cannot route net '%1'").arg(netDisplayName(naming, net)));
                    return result;
                }
            }
        }
        // Also adds history, so it must run once per pass. The loop stops early as soon as a pass
        // leaves nothing overused.
        const bool overused = markOverused(result.routes);
        presentFactor = pass == 1 ? firstPresentFactor : presentFactor * presentGrowth;
        if (!overused)
            break;
    }
    // When the loop stopped early this finds nothing and adds nothing. After maxPasses with
    // overuse left, it reports the overuse. With maxPasses 0 no net is routed and success is
    // returned.
    if (markOverused(result.routes))
        result.error = KvError(-1, overuseMessage(naming, groups, result.routes));
    return result;
}

bool routeNet(KvRoutingGraph &graph, const KvRoutingNet &net, const KvRoutingNetGroup &group,
              int pass, double historyWeight, double presentFactor, KvRouteTable &routes)
{
    // Pass 0 always searches. From pass 1 on every net has a tree, because any net that failed in
    // pass 0 already ended the call, so at() finds it.
    if (pass >= 1 && !crossesOveruse(routes.at(&net)))
        return true;
    // The old tree is removed before the search, so the net's own use does not make its old
    // resources look contested.
    ripUpRoute(net, group, routes, historyWeight, presentFactor);
    KvRoutingTree tree = searchNet(graph, net);
    if (!tree.source)
        return false;
    // The tree is stored first, so the users committed are those of the tree kept in the table.
    const KvRoutingTree &entered = routes[&net] = std::move(tree);
    commitRoute(entered, group, historyWeight, presentFactor);
    return true;
}

KvRoutingTree searchNet(const KvRoutingGraph &graph, const KvRoutingNet &net)
{
    // findNode throws std::out_of_range for a port or resource the graph has no node for.
    KvRoutingNode *start = graph.findNode(net.source);
    // Required resources in name order: the set's own order follows
    // addresses, and the order of targets may decide between equal trees.
    std::vector<const KvFitChipRoutingResource *> required(net.requiredResources.begin(),
                                                           net.requiredResources.end());
    // Ties on full name fall back to address order, so the comparison stays a strict order.
    std::sort(required.begin(), required.end(),
              [](const KvFitChipRoutingResource *a, const KvFitChipRoutingResource *b) {
                  return a->fullName() != b->fullName() ? a->fullName() < b->fullName()
                                                        : std::less<>()(a, b);
              });
    std::vector<KvRoutingNode *> targets;
    targets.reserve(required.size() + net.sinks.size());
    for (const KvFitChipRoutingResource *resource : required)
        targets.push_back(graph.findNode(resource));
    for (const KvFitChipPort *sink : net.sinks)
        targets.push_back(graph.findNode(sink));

    const auto filter = [&graph, &net](KvRoutingNode *node) {
        return acceptsResource(graph, net.resourcePatterns, node);
    };
    // A required resource costs a flat 0.1 whatever its use, judged by the node's own resource.
    // Every other node costs what its representative currently costs.
    const auto cost = [&net](KvRoutingNode *node) {
        return !net.requiredResources.empty() && net.requiredResources.count(node->resource)
            ? 0.1
            : node->representative->cost();
    };
    return findRoute(graph, start, int(net.source->direction()), targets, filter, cost);
}

void ripUpRoute(const KvRoutingNet &net, const KvRoutingNetGroup &group, KvRouteTable &routes,
                double historyWeight, double presentFactor)
{
    // A net with no tree yet, as in pass 0, has nothing to rip up.
    const auto found = routes.find(&net);
    if (found == routes.end())
        return;
    for (KvRoutingNode *representative : routerRepresentativesOf(found->second)) {
        representative->removeUser(&group);
        // The cost is refreshed right after the user is removed, so it reflects the new user
        // count.
        representative->updateCost(historyWeight, presentFactor);
    }
    routes.erase(found);
}

void commitRoute(const KvRoutingTree &tree, const KvRoutingNetGroup &group, double historyWeight,
                 double presentFactor)
{
    for (KvRoutingNode *representative : routerRepresentativesOf(tree)) {
        representative->addUser(&group);
        representative->updateCost(historyWeight, presentFactor);
    }
}

// True when any node of the tree has an overused representative; routeNet keeps only trees for
// which this is false.
bool crossesOveruse(const KvRoutingTree &tree)
{
    for (const auto &entry : tree.nodeChildren) {
        if (entry.first->representative->isOverused())
            return true;
    }
    return false;
}

bool markOverused(const KvRouteTable &routes)
{
    std::unordered_set<KvRoutingNode *> overused;
    for (const auto &route : routes) {
        for (const auto &entry : route.second.nodeChildren) {
            if (entry.first->representative->isOverused())
                overused.insert(entry.first->representative);
        }
    }
    for (KvRoutingNode *representative : overused)
        representative->addHistory(representative->userCount());
    return !overused.empty();
}

QString netDisplayName(const KvPortNaming &naming, const KvRoutingNet &net)
{
    // An output source is named by its own name, without going through naming.
    if (net.source->direction() == KvFitDirection::OUTPUT)
        return net.source->name();
    // Otherwise the candidate with the fewest location parts wins, ties going to the smaller name.
    // For example, a 3-part source with 2-part sinks "b" and "a" gives "a". The source stays when
    // no sink is shorter or equally short with a smaller name.
    const KvFitChipPort *pick = net.source;
    for (const KvFitChipPort *sink : net.sinks) {
        const size_t pickParts = pick->blockLocation().names().size();
        const size_t parts = sink->blockLocation().names().size();
        if (parts < pickParts || (parts == pickParts && sink->name() < pick->name()))
            pick = sink;
    }
    return naming(pick);
}

QString overuseMessage(const KvPortNaming &naming, const std::vector<KvRoutingNetGroup> &groups,
                       const KvRouteTable &routes)
{
    QStringList nets;
    std::unordered_set<const KvFitChipRoutingResource *> collected;
    for (const KvRoutingNetGroup &group : groups) {
        for (const KvRoutingNet &net : group) {
            const auto route = routes.find(&net);
            if (route == routes.end())
                continue;
            // A net is listed once, however many overused representatives its tree crosses.
            // Resources are deduplicated through the set.
            bool listed = false;
            for (const auto &entry : route->second.nodeChildren) {
                const KvRoutingNode *representative = entry.first->representative;
                if (!representative->isOverused())
                    continue;
                listed = true;
                // A representative without a resource makes the net count as listed but adds no
                // resource name.
                if (representative->resource)
                    collected.insert(representative->resource);
            }
            if (listed)
                nets.append(netDisplayName(naming, net));
        }
    }
    std::vector<std::pair<QString, const KvFitChipRoutingResource *>> ordered;
    for (const KvFitChipRoutingResource *resource : collected)
        ordered.emplace_back(routerResourceIdentifier(resource), resource);
    // Identifiers can collide, such as "a.b" and "a_b" both giving "a_b"; the full name then
    // decides. The message shows each resource's name, not its identifier.
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second->fullName() < b.second->fullName();
    });
    QStringList resources;
    for (const auto &entry : ordered)
        resources.append(entry.second->name());
    return routerTr("Resources '%1' are overused between nets '%2'")
        .arg(resources.join(QStringLiteral(", ")), nets.join(QStringLiteral(", ")));
}

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
