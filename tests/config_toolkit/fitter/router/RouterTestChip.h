/*
 * Builds small chip models in code for the routing tests and checks the trees that routing search
 * returns. Element gathers the ports, wires, switches, muxes and wire-to-port attachments of one
 * location, and its build() moves them into a KvChipElementSpec. Chip wraps a top Element
 * "chip[0]": tests add leaf blocks and chip-level wires first, then call build() once, which turns
 * the top into the root spec and makes a KvRoutingGraph over it. node() needs that graph, so it
 * only works after build(). treeFaults compares a KvRoutingTree with the graph and returns a text
 * listing every fault, which is empty for a legal tree.
 */
#pragma once

// Small chip models put together in code for the routing graph and search
// tests, and a checker for the trees the search returns.

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/router/KvRoutingGraph.h"
#include "config_toolkit/fitter/router/KvRoutingSearch.h"

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace routertest {

using namespace orvo::config_toolkit::fitter;
using fitlib::KvChipElementSpec;
using fitlib::KvFitChipLocation;
using fitlib::KvFitChipMux;
using fitlib::KvFitChipPort;
using fitlib::KvFitChipRoutingResource;
using fitlib::KvFitChipSwitch;
using fitlib::KvFitChipWire;
using fitlib::KvFitDirection;
using router::KvRoutingEdge;
using router::KvRoutingGraph;
using router::KvRoutingNode;
using router::KvRoutingTree;

// Directions as plain ints, the form that port(), block() and treeFaults take.
constexpr int kIn = int(KvFitDirection::INPUT);
constexpr int kOut = int(KvFitDirection::OUTPUT);
constexpr int kInOut = int(KvFitDirection::IN_OUT);

// One element under construction; build() moves everything into a
// KvChipElementSpec. Resources keep their addresses through the move.
struct Element
{
    explicit Element(const QString &locationText) : location(KvFitChipLocation(locationText)) { }

    // A null owner falls back to this element's location text, but an empty non-null owner is kept
    // as given. The returned pointer stays valid after build(), because moving the unique_ptr list
    // does not move the wire it points to.
    KvFitChipWire *wire(const QString &name, const QString &owner = QString())
    {
        wires.push_back(
            std::make_unique<KvFitChipWire>(name, owner.isNull() ? location.text() : owner));
        return wires.back().get();
    }
    KvFitChipPort *port(const QString &name, int index, int direction)
    {
        // ports[name] creates the group on first use, and each call appends one bit in call order.
        // The index is whatever the caller passes, and it is not derived from the group's size.
        auto &bits = ports[name];
        bits.push_back(
            std::make_unique<KvFitChipPort>(location, name, index, name, 1, direction, true));
        return bits.back().get();
    }
    // A switch joins exactly two wires of this element and has no registers.
    KvFitChipSwitch *connect(const QString &name, bool physical, KvFitChipWire *a, KvFitChipWire *b)
    {
        switches.push_back(std::make_unique<KvFitChipSwitch>(
            name, location.text(), physical, a, b, std::vector<fitlib::KvFitChipRegister>()));
        return switches.back().get();
    }
    KvFitChipMux *mux(const QString &name, bool physical, bool directional,
                      const std::vector<KvFitChipWire *> &inputs,
                      const std::vector<KvFitChipWire *> &outputs, int capacity = 1)
    {
        muxes.push_back(std::make_unique<KvFitChipMux>(name, location.text(), physical, directional,
                                                       capacity, inputs, outputs));
        return muxes.back().get();
    }
    // A wire can carry several ports, and attaching the same port twice lists it twice.
    void attach(KvFitChipWire *wire, KvFitChipPort *port) { attachments[wire].push_back(port); }
    // The child is built at once, which moves out all of its members, so it must be complete
    // before it is added.
    void add(Element &&child) { children.push_back(child.build()); }

    // Moves every member list out of this element, so call it once. A second call would pass the
    // moved-from lists.
    std::unique_ptr<KvChipElementSpec> build()
    {
        return std::make_unique<KvChipElementSpec>(
            location, location.text(), location.text(), std::move(ports), std::move(children),
            std::move(muxes), std::move(switches), std::move(wires), std::move(attachments),
            std::vector<fitlib::KvFitChipRegister>());
    }

    KvFitChipLocation location;
    fitlib::KvFitChipPortGroups ports;
    fitlib::KvChipElementList children;
    fitlib::KvFitChipMuxList muxes;
    fitlib::KvFitChipSwitchList switches;
    fitlib::KvFitChipWireList wires;
    fitlib::KvFitChipAttachments attachments;
};

// A chip "chip[0]" whose top-level blocks are leaves: tests add blocks with
// ports, then wires, switches and muxes of the chip that join them.
struct Chip
{
    // root is declared before graph, so graph is destroyed first and never outlives the spec it
    // was built from.
    Element top { QStringLiteral("chip[0]") };
    std::unique_ptr<KvChipElementSpec> root;
    std::unique_ptr<KvRoutingGraph> graph;

    // A leaf block "name[0]" with one bit per (port name, direction).
    std::vector<KvFitChipPort *> block(const QString &name,
                                       const std::vector<std::pair<QString, int>> &bits)
    {
        // Every block sits at index 0, and every bit of it gets port index 0.
        Element element(name + QStringLiteral("[0]"));
        std::vector<KvFitChipPort *> made;
        for (const auto &bit : bits)
            made.push_back(element.port(bit.first, 0, bit.second));
        top.add(std::move(element));
        return made;
    }
    KvFitChipPort *block(const QString &name, int direction)
    {
        // A block with a single port "p", which is returned directly.
        return block(name, { { QStringLiteral("p"), direction } }).front();
    }
    KvFitChipWire *wire(const QString &name, const std::vector<KvFitChipPort *> &attached = {})
    {
        // Chip-level wires are owned by "chip[0]" and attached to the given block ports.
        KvFitChipWire *made = top.wire(name);
        for (KvFitChipPort *port : attached)
            top.attach(made, port);
        return made;
    }
    KvRoutingGraph &build()
    {
        // Call this once, after all blocks and wires are added, because top.build() empties top.
        root = top.build();
        graph = std::make_unique<KvRoutingGraph>(*root);
        return *graph;
    }
    // Needs build() to have run first, since graph is null until then.
    KvRoutingNode *node(const KvFitChipRoutingResource *resource) const
    {
        return graph->findNode(resource);
    }
};

// Joins names with single spaces, e.g. nodes a and b give "a b", and no nodes give "".
inline std::string nodeNames(const std::vector<KvRoutingNode *> &nodes)
{
    std::string out;
    for (const KvRoutingNode *node : nodes)
        out += (out.empty() ? "" : " ") + node->name.toStdString();
    return out;
}

// True for the edge in either orientation.
inline bool edgeJoins(const KvRoutingEdge *edge, const KvRoutingNode *a, const KvRoutingNode *b)
{
    return (edge->first == a && edge->second == b) || (edge->first == b && edge->second == a);
}

// The faults of a tree, empty when it is legal: one parent per node and the
// source without one, every node reachable from the source, each step along
// an edge that carries the signal that way (downstream for an OUTPUT start,
// upstream for an INPUT start, either for IN_OUT), and every two-way mux
// inside the tree entered on one side and left on the other, by one child.
inline std::string treeFaults(const KvRoutingGraph &graph, const KvRoutingTree &tree,
                              int sourceDirection)
{
    std::ostringstream faults;
    std::map<const KvRoutingNode *, int> parents;
    std::map<const KvRoutingNode *, const KvRoutingNode *> parentOf;
    // Counts the parents of each child and remembers its parent for the walk below. A child must
    // also be a key of nodeChildren, and const_cast is needed because the key type is non-const.
    for (const auto &entry : tree.nodeChildren) {
        for (const KvRoutingNode *child : entry.second) {
            ++parents[child];
            parentOf[child] = entry.first;
            if (!tree.nodeChildren.count(const_cast<KvRoutingNode *>(child)))
                faults << child->name.toStdString() << " is a child but no tree node; ";
        }
    }
    for (const auto &entry : tree.nodeChildren) {
        const KvRoutingNode *node = entry.first;
        const int count = parents.count(node) ? parents.at(node) : 0;
        // The source must have zero parents, and every other node exactly one.
        if (node == tree.source ? count != 0 : count != 1)
            faults << node->name.toStdString() << " has " << count << " parents; ";
        // Walk to the source.
        const KvRoutingNode *walk = node;
        size_t steps = 0;
        // The step cap makes a cycle in parentOf end the walk. With 3 tree nodes it allows at most
        // 4 moves, after which the node is reported as cut off.
        while (walk != tree.source && parentOf.count(walk) && steps++ <= tree.nodeChildren.size())
            walk = parentOf.at(walk);
        if (walk != tree.source)
            faults << node->name.toStdString() << " is cut off from the source; ";
    }
    // A step is legal if an edge of any of the three classes carries it.
    const router::KvRoutingEdgeMap *classes[] = { &graph.fixedEdges, &graph.muxInputEdges,
                                                  &graph.muxOutputEdges };
    for (const auto &entry : tree.nodeChildren) {
        for (const KvRoutingNode *child : entry.second) {
            bool real = false;
            for (const auto *edgeClass : classes) {
                for (const KvRoutingEdge *edge : graph.edgesOf(*edgeClass, entry.first)) {
                    if (!edgeJoins(edge, entry.first, child))
                        continue;
                    // Undirected edges and IN_OUT sources accept either orientation. For OUTPUT
                    // the edge must start at the parent, and for any other direction it must start
                    // at the child.
                    if (!edge->directed || sourceDirection == kInOut
                        || (sourceDirection == kOut ? edge->first == entry.first
                                                    : edge->first == child))
                        real = true;
                }
            }
            if (!real)
                faults << entry.first->name.toStdString() << " -> " << child->name.toStdString()
                       << " is no edge in the signal's direction; ";
        }
    }
    for (const auto &entry : tree.nodeChildren) {
        const KvRoutingNode *mux = entry.first;
        // Only two-way muxes that the tree passes through are checked: the source and leaves are
        // skipped.
        if (!graph.twoWayMuxes.count(mux) || mux == tree.source || entry.second.empty())
            continue;
        if (entry.second.size() != 1) {
            faults << mux->name.toStdString() << " has " << entry.second.size() << " exits; ";
            continue;
        }
        // Whether the other node meets the mux on one of its input edges.
        auto onInput = [&graph, mux](const KvRoutingNode *other) {
            for (const KvRoutingEdge *edge : graph.edgesOf(graph.muxInputEdges, mux))
                if (edgeJoins(edge, mux, other))
                    return true;
            return false;
        };
        // The parent and the single child must be on different sides, one joined by an input edge
        // and one not.
        if (onInput(parentOf.at(mux)) == onInput(entry.second.front()))
            faults << mux->name.toStdString() << " is left on the side it was entered by; ";
    }
    return faults.str();
}

} // namespace routertest
