// Seeded random small chips routed end to end, each result judged by a
// checker that knows only the graph and the rules a result must meet.

#include "RouterTestChip.h"

#include "config_toolkit/fitter/router/KvRouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>

using namespace routertest;
using orvo::config_toolkit::fitter::KvRoutingNet;
using orvo::config_toolkit::fitter::KvRoutingNetGroup;
using router::KvPortNaming;
using router::KvRoutingResult;

namespace {

// Blocks with one port each on a handful of wires, joined by physical
// switches (capacity 1), a few fixed junctions and, on odd seeds, one-way
// muxes of capacity 1 or 2; nets of one or two sinks in groups of one or two.
// Sources that do not drive appear only where no one-way mux is, so that the
// direction a path takes never hides a way a plain reachability walk finds.
struct RouterRandomSetup
{
    // Every count and choice comes from one mt19937 seeded with seed, so a seed always rebuilds
    // the same chip and nets. The chip is built before any net is drawn, and when no port drives
    // or none receives the constructor returns with groups empty.
    explicit RouterRandomSetup(unsigned seed)
    {
        std::mt19937 random(seed);
        // Yields 0 to n - 1, so n must be positive; pick(4) gives 0, 1, 2 or 3.
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const bool withMuxes = seed % 2 == 1;

        // Three to six wires, then five to nine ports.
        const int wireCount = 3 + pick(4);
        std::vector<KvFitChipWire *> wires;
        std::vector<std::vector<KvFitChipPort *>> attached(static_cast<size_t>(wireCount));
        const int portCount = 5 + pick(5);
        for (int i = 0; i < portCount; ++i) {
            // Rolls 0 and 1 give an output, 2 and 3 an input, 4 an in-out port.
            const int roll = pick(5);
            const int direction = roll < 2 ? kOut : roll < 4 ? kIn : kInOut;
            KvFitChipPort *port = chip.block(QStringLiteral("b%1").arg(i), direction);
            ports.push_back(port);
            // Each port goes on one wire drawn at random; a wire may end up with no port at all.
            attached[size_t(pick(wireCount))].push_back(port);
        }
        for (int i = 0; i < wireCount; ++i) {
            wires.push_back(chip.wire(QStringLiteral("w%1[0]").arg(i), attached[size_t(i)]));
            // Every wire may later be drawn as a net's locked resource.
            lockable.push_back(wires.back());
        }
        const int switchCount = 2 + pick(5);
        for (int i = 0; i < switchCount; ++i) {
            const int from = pick(wireCount);
            // Adding 1 plus a draw below wireCount - 1, modulo wireCount, never lands back on
            // from: with three wires and from 2, a draw of 1 gives (2 + 1 + 1) % 3 = 1.
            const int to = (from + 1 + pick(wireCount - 1)) % wireCount;
            // Four in five switches are physical, and only those join the lockable list.
            const bool physical = pick(5) != 0;
            KvFitChipSwitch *sw = chip.top.connect(QStringLiteral("s%1").arg(i), physical,
                                                   wires[size_t(from)], wires[size_t(to)]);
            if (physical)
                lockable.push_back(sw);
        }
        const int muxCount = withMuxes ? 1 + pick(3) : 0;
        for (int i = 0; i < muxCount; ++i) {
            // Shuffled so that the inputs (the first entries) and the outputs (the entries right
            // after them) never share a wire.
            std::vector<KvFitChipWire *> shuffled = wires;
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            const size_t inputs = 1 + size_t(pick(2));
            // With at least three wires, at least one wire is left after the inputs, so outputs is
            // always one or two.
            const size_t outputs = std::min(shuffled.size() - inputs, 1 + size_t(pick(2)));
            // Every mux is lockable; the last argument, 1 + pick(2), gives the capacity of 1 or 2
            // named in the struct comment.
            lockable.push_back(chip.top.mux(
                QStringLiteral("m%1").arg(i), true, true,
                std::vector<KvFitChipWire *>(shuffled.begin(), shuffled.begin() + long(inputs)),
                std::vector<KvFitChipWire *>(shuffled.begin() + long(inputs),
                                             shuffled.begin() + long(inputs + outputs)),
                1 + pick(2)));
        }
        chip.build();

        std::vector<KvFitChipPort *> drivers;
        std::vector<KvFitChipPort *> receivers;
        for (KvFitChipPort *port : ports) {
            const int direction = int(port->direction());
            // Outputs always drive; in-out ports drive only on even seeds, where no one-way mux
            // exists.
            if (direction == kOut || (direction == kInOut && !withMuxes))
                drivers.push_back(port);
            // Inputs and in-out ports both receive.
            if (direction != kOut)
                receivers.push_back(port);
        }
        if (drivers.empty() || receivers.empty())
            return;
        const int groupCount = 1 + pick(4);
        for (int g = 0; g < groupCount; ++g) {
            KvRoutingNetGroup group;
            const int netCount = 1 + pick(2);
            for (int n = 0; n < netCount; ++n) {
                KvRoutingNet net;
                // The source is any driver, and the net takes its name.
                net.source = drivers[size_t(pick(int(drivers.size())))];
                net.name = net.source->name();
                const int sinkCount = 1 + pick(2);
                for (int s = 0; s < sinkCount; ++s) {
                    KvFitChipPort *sink = receivers[size_t(pick(int(receivers.size())))];
                    // Only the source itself is dropped as a sink; two draws may still add the
                    // same receiver twice.
                    if (sink != net.source)
                        net.sinks.push_back(sink);
                }
                // A net left with no sink is skipped and never joins the group.
                if (net.sinks.empty())
                    continue;
                // About one net in four locks a resource drawn from lockable.
                if (pick(4) == 0)
                    net.requiredResources.insert(lockable[size_t(pick(int(lockable.size())))]);
                group.push_back(net);
            }
            // A group whose nets were all skipped is left out, so groups can be empty even when
            // drivers exist.
            if (!group.empty())
                groups.push_back(group);
        }
    }

    Chip chip;
    // Every port in creation order; it is used only to sort drivers from receivers.
    std::vector<KvFitChipPort *> ports;
    // Wires, physical switches and muxes: the candidates for a net's locked resource.
    std::vector<const KvFitChipRoutingResource *> lockable;
    // The nets to route, in the order the router receives them.
    std::vector<KvRoutingNetGroup> groups;
};

// Nodes reachable from the source along the graph's edges in the signal's
// direction: 1 downstream, 0 upstream, 2 either until a one-way edge decides.
std::set<const KvRoutingNode *> routerRandomReach(const KvRoutingGraph &graph,
                                                  const KvRoutingNode *source, int direction)
{
    // A node is seen once per direction it is entered in. A node reached going upstream may still
    // need a visit going downstream, so seen keys on the pair while reached keeps only nodes.
    std::set<std::pair<const KvRoutingNode *, int>> seen { { source, direction } };
    std::deque<std::pair<const KvRoutingNode *, int>> queue { { source, direction } };
    std::set<const KvRoutingNode *> reached { source };
    while (!queue.empty()) {
        const auto state = queue.front();
        queue.pop_front();
        // Only the graph's fixedEdges are walked, from either end, since an edge stores its two
        // ends.
        for (const KvRoutingEdge *edge : graph.edgesOf(graph.fixedEdges, state.first)) {
            // The neighbour is the end the walk did not come from.
            const KvRoutingNode *next = edge->first == state.first ? edge->second : edge->first;
            int way = state.second;
            if (edge->directed) {
                // along is 1 when the walk crosses from the edge's first end to its second, and 0
                // the other way.
                const int along = edge->first == state.first ? 1 : 0;
                // A walk already bound to one direction cannot cross a one-way edge against it.
                // Heading 1 and meeting the edge at its second end gives along 0, and the walk
                // stops there.
                if (way != 2 && way != along)
                    continue;
                // A walk still free (2) is bound by the first one-way edge it crosses.
                way = along;
            }
            if (seen.insert({ next, way }).second) {
                reached.insert(next);
                queue.push_back({ next, way });
            }
        }
    }
    // The source is always in the set, even with no edges.
    return reached;
}

// The name the router is expected to report. An output source gives its own name. Otherwise, among
// the source and its sinks, the port whose block location has the fewest parts wins, with ties
// going to the smaller name and then to the earlier port, in angle brackets. Beside source
// x[0].y[0], sink z[0] beats a[0].b[0].
QString routerRandomName(const KvRoutingNet &net)
{
    if (net.source->direction() == KvFitDirection::OUTPUT)
        return net.source->name();
    const KvFitChipPort *best = net.source;
    for (const KvFitChipPort *sink : net.sinks) {
        const size_t a = sink->blockLocation().names().size();
        const size_t b = best->blockLocation().names().size();
        if (a < b || (a == b && sink->name() < best->name()))
            best = sink;
    }
    return QStringLiteral("<") + best->name() + QStringLiteral(">");
}

// Sort key for overused resources: the full name with dots turned to underscores, brackets removed
// and lower-cased, so A.b[0] becomes A_b[0], then A_b0, then a_b0.
QString routerRandomIdentifier(const KvFitChipRoutingResource *resource)
{
    QString text = resource->fullName();
    return text.replace(".", "_").remove("[").remove("]").toLower();
}

// Each of 80 seeds ends in one of three outcomes: a first stuck net, a complete routing with
// overuse, or a complete legal routing. Each is judged against an expectation worked out here from
// the graph alone.
TEST(RouterRandomTest, EveryResultIsLegalCompleteOrOneExactFailure)
{
    // Wraps names in angle brackets, matching routerRandomName for sources that do not drive.
    const KvPortNaming naming = [](const KvFitChipPort *port) {
        return QStringLiteral("<") + port->name() + QStringLiteral(">");
    };
    int successes = 0, overuses = 0, unroutable = 0;
    for (unsigned seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE(seed);
        RouterRandomSetup setup(seed);
        KvRoutingGraph &graph = *setup.chip.graph;
        const std::vector<KvRoutingNetGroup> &groups = setup.groups;

        // The first net, in order, with a terminal or locked resource out of
        // reach must be the one reported.
        const KvRoutingNet *firstStuck = nullptr;
        // The nets ahead of the first stuck one, in group order; only these may hold a route when
        // a net is stuck.
        std::vector<const KvRoutingNet *> before;
        for (const KvRoutingNetGroup &group : groups) {
            for (const KvRoutingNet &net : group) {
                // The reach is walked in the source's own direction, so a one-way mux is crossed
                // only the way the signal can go.
                const auto reach = routerRandomReach(graph, setup.chip.node(net.source),
                                                     int(net.source->direction()));
                bool ok = true;
                for (const KvFitChipPort *sink : net.sinks)
                    ok = ok && reach.count(setup.chip.node(sink));
                for (const KvFitChipRoutingResource *resource : net.requiredResources)
                    ok = ok && reach.count(setup.chip.node(resource));
                if (!ok && !firstStuck)
                    firstStuck = &net;
                // The stuck net itself and every net after it stay out of before.
                if (!firstStuck)
                    before.push_back(&net);
            }
        }

        // The rules checked hold under any bound on the passes; a low one
        // keeps the hopeless cases short.
        const KvRoutingResult result = router::routeNets(graph, groups, naming, 0.23, 0.8, 1.1, 40);

        // Whatever the outcome, the run must leave each node with no users, no history and its
        // base cost.
        for (const auto &node : graph.nodes) {
            EXPECT_TRUE(node->users.empty() && node->history == 0
                        && node->currentCost == node->baseCost)
                << node->name.toStdString() << " not reset";
        }
        // A stuck net fails the run by name and returns routes for exactly the nets ahead of it.
        if (firstStuck) {
            ++unroutable;
            EXPECT_EQ(result.error.code, -1);
            EXPECT_EQ(result.error.message(),
                      QStringLiteral("Cannot route net '%1'").arg(routerRandomName(*firstStuck)));
            ASSERT_EQ(result.routes.size(), before.size());
            for (const KvRoutingNet *net : before)
                EXPECT_EQ(result.routes.count(net), 1u);
            continue;
        }

        // Every net routed: its tree is legal, starts at its source and
        // holds every sink and locked resource.
        std::map<const KvRoutingNode *, std::set<const KvRoutingNetGroup *>> usersOf;
        size_t netCount = 0;
        for (const KvRoutingNetGroup &group : groups) {
            for (const KvRoutingNet &net : group) {
                ++netCount;
                const auto found = result.routes.find(&net);
                ASSERT_NE(found, result.routes.end()) << net.name.toStdString();
                const KvRoutingTree &tree = found->second;
                EXPECT_EQ(tree.source, setup.chip.node(net.source));
                // The tree is checked against the graph in the source's direction.
                EXPECT_EQ(treeFaults(graph, tree, int(net.source->direction())), "");
                for (const KvFitChipPort *sink : net.sinks)
                    EXPECT_TRUE(tree.nodeChildren.count(setup.chip.node(sink)));
                for (const KvFitChipRoutingResource *resource : net.requiredResources)
                    EXPECT_TRUE(tree.nodeChildren.count(setup.chip.node(resource)));
                // Usage is counted per group on the representative node, so two nets of one group
                // on a resource count once.
                for (const auto &entry : tree.nodeChildren)
                    usersOf[entry.first->representative].insert(&group);
            }
        }
        // No route comes back for a net outside the groups.
        EXPECT_EQ(result.routes.size(), netCount);

        std::set<const KvRoutingNode *> overused;
        for (const auto &entry : usersOf) {
            // A resource is overused when more groups use it than its representative's capacity
            // allows.
            if (int(entry.second.size()) > entry.first->capacity)
                overused.insert(entry.first);
        }
        if (overused.empty()) {
            ++successes;
            EXPECT_EQ(result.error, orvo::config_toolkit::KvError::success());
            continue;
        }
        ++overuses;
        // Each net whose tree touches an overused resource is listed once, in group order.
        QStringList nets;
        for (const KvRoutingNetGroup &group : groups) {
            for (const KvRoutingNet &net : group) {
                for (const auto &entry : result.routes.at(&net).nodeChildren) {
                    if (overused.count(entry.first->representative)) {
                        nets.append(routerRandomName(net));
                        break;
                    }
                }
            }
        }
        // Keyed by identifier, the map orders the plain resource names the way the expected
        // message lists them.
        std::map<QString, QString> resources;
        for (const KvRoutingNode *node : overused)
            resources[routerRandomIdentifier(node->resource)] = node->resource->name();
        QStringList names;
        for (const auto &entry : resources)
            names.append(entry.second);
        // Overuse left after the passes fails the run with a message naming the resources and the
        // nets.
        EXPECT_EQ(result.error.code, -1);
        EXPECT_EQ(result.error.message(),
                  QStringLiteral("Resources '%1' are overused between nets '%2'")
                      .arg(names.join(", "), nets.join(", ")));
    }
    // The seeds reach all three outcomes.
    EXPECT_GT(successes, 0);
    // Each counter above zero shows that the seeds still cover that outcome, so a generator change
    // that loses one fails here.
    EXPECT_GT(overuses, 0);
    EXPECT_GT(unroutable, 0);
}

} // namespace
