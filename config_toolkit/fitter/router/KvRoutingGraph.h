#pragma once

#include "KvRoutingNode.h"

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

using KvRoutingEdgeList = std::vector<KvRoutingEdge *>;
using KvRoutingEdgeMap = std::unordered_map<const KvRoutingNode *, KvRoutingEdgeList>;

class KvRoutingSearchTables;

// An edge as the search reads it: its ends by number. Each edge is listed
// under both of its ends, like in the class maps.
struct KvRoutingRowEdge
{
    KvNodeIndex first;
    KvNodeIndex second;
    bool directed;
};

// A run of edges in the compressed rows.
struct KvRoutingEdgeRange
{
    const KvRoutingRowEdge *first = nullptr;
    const KvRoutingRowEdge *last = nullptr;

    const KvRoutingRowEdge *begin() const { return first; }
    const KvRoutingRowEdge *end() const { return last; }
    std::size_t size() const { return std::size_t(last - first); }
};

// What neighbours() answers, as ranges of the compressed rows: at most three.
struct KvRoutingNeighbourRanges
{
    std::array<KvRoutingEdgeRange, 3> ranges;
    int count = 0;

    const KvRoutingEdgeRange *begin() const { return ranges.data(); }
    const KvRoutingEdgeRange *end() const { return ranges.data() + count; }
};

// The router's graph of one chip model: a node per routing resource, the
// connections between them in three classes (fixed connections and
// directional muxes; inputs of two-way muxes; outputs of two-way muxes), and
// the groups of resources joined without any configurable element, each
// standing behind one representative node. Built once per chip; afterwards
// only the nodes' usage and cost change.
class KvRoutingGraph
{
public:
    // An empty graph of that chip name.
    explicit KvRoutingGraph(const QString &name = QString());
    // The graph of the chip whose root element this is. A connection to a
    // resource that has no node throws std::out_of_range.
    explicit KvRoutingGraph(const fitlib::KvChipElementSpec &root);
    KvRoutingGraph(const KvRoutingGraph &) = delete;
    KvRoutingGraph &operator=(const KvRoutingGraph &) = delete;
    ~KvRoutingGraph();

    // Adds the element's resources and connections, its children's first.
    void buildHierarchy(const fitlib::KvChipElementSpec &element);
    // Gives every node the representative of its fixed-connected group, and
    // lays the graph out for the search (see adjacency()).
    void mergeConnectedResources();

    // The node of a resource; std::out_of_range for a resource without one.
    KvRoutingNode *findNode(const fitlib::KvFitChipRoutingResource *resource) const;
    // Marks the resource's node as not to be used by any route;
    // std::out_of_range for a resource without a node.
    void disableResource(const fitlib::KvFitChipRoutingResource *resource);

    // The edge lists on which a path that came to the node from the
    // predecessor may go on: its fixed edges, then for a two-way mux the
    // side opposite to the one it was entered by, for any other node its
    // two-way mux input and output edges.
    std::vector<const KvRoutingEdgeList *> neighbours(const KvRoutingNode *node,
                                                      const KvRoutingNode *predecessor) const;

    // Resets every node's usage and cost, in creation order.
    void reset();

    // The search's view, by node number, of the graph as it was when its
    // groups were merged: true once mergeConnectedResources has laid it out
    // and no node or edge has been added since.
    bool isLaidOut() const
    {
        return m_layout.size() == nodes.size() + 1 && m_laidOutEdges == edges.size();
    }
    KvRoutingNode *node(KvNodeIndex index) const { return nodes[index].get(); }
    KvNodeIndex representativeOf(KvNodeIndex index) const { return m_layout[index].representative; }
    bool isAvailable(KvNodeIndex index) const { return m_layout[index].flags & kAvailable; }
    bool isTwoWayMux(KvNodeIndex index) const { return m_layout[index].flags & kTwoWayMux; }
    KvRoutingEdgeRange fixedRow(KvNodeIndex index) const
    {
        return range(m_layout[index].fixedBegin, m_layout[index].inputBegin);
    }
    KvRoutingEdgeRange muxInputRow(KvNodeIndex index) const
    {
        return range(m_layout[index].inputBegin, m_layout[index].outputBegin);
    }
    KvRoutingEdgeRange muxOutputRow(KvNodeIndex index) const
    {
        return range(m_layout[index].outputBegin, m_layout[index + 1].fixedBegin);
    }
    // neighbours() by number, as ranges of the rows; allocates nothing.
    // predecessor may be kNoNode.
    KvRoutingNeighbourRanges adjacency(KvNodeIndex index, KvNodeIndex predecessor) const;

    // Search tables sized for this graph, kept between searches so that a
    // search after the first one allocates nothing; a search takes them for
    // its life and gives them back. Two searches at once each get their own.
    std::unique_ptr<KvRoutingSearchTables> takeSearchTables() const;
    void giveBackSearchTables(std::unique_ptr<KvRoutingSearchTables> tables) const;

    const KvRoutingEdgeList &edgesOf(const KvRoutingEdgeMap &map, const KvRoutingNode *node) const;

    QString name;
    std::vector<std::unique_ptr<KvRoutingNode>> nodes;
    std::vector<std::unique_ptr<KvRoutingEdge>> edges;
    std::unordered_map<const fitlib::KvFitChipRoutingResource *, KvRoutingNode *> nodeOf;
    KvRoutingEdgeMap fixedEdges;
    KvRoutingEdgeMap muxInputEdges;
    KvRoutingEdgeMap muxOutputEdges;
    std::unordered_set<const KvRoutingNode *> twoWayMuxes;
    std::unordered_set<const fitlib::KvFitChipPort *> terminalPorts;

private:
    KvRoutingNode *addNode(const QString &name, const fitlib::KvFitChipRoutingResource *resource,
                           double baseCost, int capacity);
    // kind: 0 b -> a, 1 a -> b, 2 both ways (the values of KvFitDirection,
    // so a port's direction connects it to its wire); any other kind adds
    // nothing.
    void addEdge(KvRoutingNode *a, KvRoutingNode *b, int kind, KvRoutingEdgeMap &edgeClass);
    // Numbers the representatives, flags and edge rows for the search.
    void layOut();
    KvRoutingEdgeRange range(std::uint32_t begin, std::uint32_t end) const
    {
        return { m_rows.data() + begin, m_rows.data() + end };
    }

    static constexpr std::uint8_t kAvailable = 1;
    static constexpr std::uint8_t kTwoWayMux = 2;

    // What a pop reads of a node, in one small record: the number of its
    // representative, its flags, and where its rows of the three edge classes
    // start (a node's rows end where the next node's begin; one more record
    // closes the last node's).
    struct LaidOutNode
    {
        KvNodeIndex representative;
        std::uint32_t fixedBegin;
        std::uint32_t inputBegin;
        std::uint32_t outputBegin;
        std::uint8_t flags;
    };

    const KvRoutingEdgeList m_noEdges;
    std::vector<LaidOutNode> m_layout;
    std::vector<KvRoutingRowEdge> m_rows;
    std::size_t m_laidOutEdges = 0;
    mutable std::atomic<KvRoutingSearchTables *> m_spareTables { nullptr };
};

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
