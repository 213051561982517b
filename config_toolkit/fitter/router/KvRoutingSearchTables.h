#pragma once

#include "KvRoutingNode.h"

#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

// One push of the search. direction: 0 against the signal flow (towards
// drivers), 1 along it, 2 either until the first directed edge decides.
// The node is kept by number as well, so that a pop reads no node record.
struct KvSearchEntry
{
    double cost;
    KvRoutingNode *node;
    KvNodeIndex nodeIndex;
    KvNodeIndex predecessor;
    // The search context, by number; 0 is the root.
    std::uint32_t context;
    int direction;
};

// The tables of one path search, kept by node number and reused from one
// search to the next: an entry counts only while its stamp equals the
// current generation, so starting a search (or restarting one) forgets
// everything by raising a generation instead of clearing or freeing. The
// root context, where nearly all the work of a search is, lives in the
// per-node byNode; the contexts opened by two-way muxes keep theirs in hash
// tables keyed by (context or set, node) that draw on a pool kept with the
// tables, so that they, too, stop allocating once warm.
class KvRoutingSearchTables
{
public:
    static constexpr std::uint32_t kNoSet = 0xffffffffu;
    static constexpr std::uint32_t kRootContext = 0;
    static constexpr std::uint32_t kRootSet = 0;

    struct Slot
    {
        // Stamps of the visit generation (forgotten on a restart).
        std::uint32_t visited = 0; // in the root's visited set
        std::uint32_t member = 0; // in the root's group members of its representative
        std::uint32_t group = 0; // groupCount below counts (as a representative)
        std::uint32_t groupCount = 0;
        // Stamps of the search generation.
        std::uint32_t settled = 0; // settledContext and settledCost hold
        std::uint32_t rootPredecessorStamp = 0; // rootPredecessor holds
        std::uint32_t pinned = 0; // the node is a pinned mux
        std::uint32_t settledContext = 0;
        KvNodeIndex rootPredecessor = kNoNode;
        double settledCost = 0;
    };

    struct Context
    {
        KvNodeIndex mux;
        std::uint32_t parent;
        // The visited set the context uses; several contexts may share one.
        std::uint32_t visitedSet;
        bool enteredByInput;
        // Some node was popped in it.
        bool hasPredecessors;
    };

    KvRoutingSearchTables();
    KvRoutingSearchTables(const KvRoutingSearchTables &) = delete;
    KvRoutingSearchTables &operator=(const KvRoutingSearchTables &) = delete;

    // Ready for a new search on a graph of that many nodes: nothing settled,
    // no predecessor, no pin, only the root context, nothing visited.
    void beginSearch(std::size_t nodeCount);
    // Forgets the visited sets and group members of every context.
    void forgetVisits();

    std::uint32_t searchGeneration() const { return m_searchGeneration; }
    std::uint32_t visitGeneration() const { return m_visitGeneration; }

    // Visited sets.
    bool inSet(std::uint32_t set, KvNodeIndex node) const
    {
        if (set == kRootSet)
            return byNode[node].visited == m_visitGeneration;
        return m_otherVisited.count(key(set, node)) != 0;
    }
    void addToSet(std::uint32_t set, KvNodeIndex node)
    {
        if (set == kRootSet)
            byNode[node].visited = m_visitGeneration;
        else
            m_otherVisited.insert(key(set, node));
    }
    std::uint32_t newSet() { return ++m_setCount; }

    // Group members: the number of members a context holds of a group (0:
    // the context has no entry for it) and whether a node is one of them.
    std::uint32_t groupCount(std::uint32_t context, KvNodeIndex representative) const
    {
        if (context == kRootContext) {
            const Slot &slot = byNode[representative];
            return slot.group == m_visitGeneration ? slot.groupCount : 0;
        }
        const auto found = m_otherGroupCounts.find(key(context, representative));
        return found == m_otherGroupCounts.end() ? 0 : found->second;
    }
    bool isMember(std::uint32_t context, KvNodeIndex node) const
    {
        if (context == kRootContext)
            return byNode[node].member == m_visitGeneration;
        return m_otherMembers.count(key(context, node)) != 0;
    }
    // Adds the node to the context's members of its group; returns the
    // group's member count afterwards.
    std::uint32_t addMember(std::uint32_t context, KvNodeIndex node, KvNodeIndex representative);

    // Predecessor tables.
    void setPredecessor(std::uint32_t context, KvNodeIndex node, KvNodeIndex predecessor);
    // false when the context has no entry for the node.
    bool predecessorOf(std::uint32_t context, KvNodeIndex node, KvNodeIndex &predecessor) const;

    // The child context of that side and mux, made on first use.
    std::uint32_t child(std::uint32_t parent, bool enteredByInput, KvNodeIndex mux);

    std::vector<Slot> byNode;
    std::vector<Context> contexts;
    // The heap's storage, lent to each search in turn.
    std::vector<KvSearchEntry> heap;

private:
    static std::uint64_t key(std::uint32_t high, KvNodeIndex node)
    {
        return (std::uint64_t(high) << 32) | node;
    }

    std::uint32_t m_searchGeneration = 0;
    std::uint32_t m_visitGeneration = 0;
    std::uint32_t m_setCount = 0;
    std::pmr::unsynchronized_pool_resource m_pool;
    std::pmr::unordered_set<std::uint64_t> m_otherVisited { &m_pool };
    std::pmr::unordered_set<std::uint64_t> m_otherMembers { &m_pool };
    std::pmr::unordered_map<std::uint64_t, std::uint32_t> m_otherGroupCounts { &m_pool };
    std::pmr::unordered_map<std::uint64_t, KvNodeIndex> m_otherPredecessors { &m_pool };
    // (parent, mux, side) -> child context.
    std::pmr::unordered_map<std::uint64_t, std::uint32_t> m_children { &m_pool };
};

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
