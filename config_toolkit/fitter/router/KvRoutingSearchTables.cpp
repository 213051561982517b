/*
 * Readies and fills the tables one routing search works in. beginSearch starts a search: it
 * rebuilds byNode when the node count changes, raises the search generation, drops the child map
 * and the pooled predecessors, leaves only the root context and then calls forgetVisits.
 * forgetVisits raises the visit generation and drops the visited sets and group members of every
 * context. The root context reads and writes stamped byNode slots, while every other context uses
 * pooled hash tables keyed by (context, node). child hands out context numbers, one per (parent,
 * mux, side), for the rest of the search.
 */
#include "KvRoutingSearchTables.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

KvRoutingSearchTables::KvRoutingSearchTables() = default;

void KvRoutingSearchTables::beginSearch(std::size_t nodeCount)
{
    // A new node count means a new graph: the slots are rebuilt with all stamps zero and both
    // generations restart, so the increments below make each generation 1 and no zero stamp can
    // match it.
    if (byNode.size() != nodeCount) {
        byNode.assign(nodeCount, Slot());
        m_searchGeneration = 0;
        m_visitGeneration = 0;
    }
    // After four thousand million searches the stamps come round again:
    // clear them once rather than let an old stamp pass for a new one.
    if (++m_searchGeneration == 0) {
        // Only the search-generation stamps are cleared here; the visit stamps wrap separately in
        // forgetVisits.
        for (Slot &slot : byNode) {
            slot.settled = 0;
            slot.rootPredecessorStamp = 0;
            slot.pinned = 0;
        }
        m_searchGeneration = 1;
    }
    m_otherPredecessors.clear();
    m_children.clear();
    contexts.clear();
    // Context 0 is the root: no mux, its own parent, no set and no predecessors yet.
    contexts.push_back({ kNoNode, kRootContext, kNoSet, false, false });
    // clear keeps the vector's capacity, so the heap stops allocating once warm.
    heap.clear();
    forgetVisits();
}

void KvRoutingSearchTables::forgetVisits()
{
    if (++m_visitGeneration == 0) {
        for (Slot &slot : byNode) {
            slot.visited = 0;
            slot.member = 0;
            slot.group = 0;
        }
        m_visitGeneration = 1;
    }
    // Set numbers start again at 1 because 0 is kRootSet, and no context keeps a set number from
    // before.
    m_setCount = 0;
    m_otherVisited.clear();
    m_otherMembers.clear();
    m_otherGroupCounts.clear();
    for (Context &context : contexts)
        context.visitedSet = kNoSet;
}

std::uint32_t KvRoutingSearchTables::addMember(std::uint32_t context, KvNodeIndex node,
                                               KvNodeIndex representative)
{
    // In the root, the representative's slot holds the count and restarts at 0 on its first use in
    // this visit generation. Each node adds 1 only once: with representative 5, adding 5 gives 1,
    // adding 7 gives 2, and adding 7 again still gives 2.
    if (context == kRootContext) {
        Slot &group = byNode[representative];
        if (group.group != m_visitGeneration) {
            group.group = m_visitGeneration;
            group.groupCount = 0;
        }
        Slot &member = byNode[node];
        if (member.member != m_visitGeneration) {
            member.member = m_visitGeneration;
            ++group.groupCount;
        }
        return group.groupCount;
    }
    // operator[] makes a zero count for a new group; the insert result tells whether the node is
    // new.
    std::uint32_t &count = m_otherGroupCounts[key(context, representative)];
    if (m_otherMembers.insert(key(context, node)).second)
        ++count;
    return count;
}

void KvRoutingSearchTables::setPredecessor(std::uint32_t context, KvNodeIndex node,
                                           KvNodeIndex predecessor)
{
    // The flag stays set for the rest of the search, because beginSearch is the only place that
    // rebuilds contexts.
    contexts[context].hasPredecessors = true;
    if (context == kRootContext) {
        Slot &slot = byNode[node];
        slot.rootPredecessorStamp = m_searchGeneration;
        slot.rootPredecessor = predecessor;
    } else {
        m_otherPredecessors[key(context, node)] = predecessor;
    }
}

bool KvRoutingSearchTables::predecessorOf(std::uint32_t context, KvNodeIndex node,
                                          KvNodeIndex &predecessor) const
{
    // A root entry stamped in an earlier search does not count; a restart by forgetVisits keeps
    // it, since it carries the search generation.
    if (context == kRootContext) {
        const Slot &slot = byNode[node];
        if (slot.rootPredecessorStamp != m_searchGeneration)
            return false;
        predecessor = slot.rootPredecessor;
        return true;
    }
    const auto found = m_otherPredecessors.find(key(context, node));
    if (found == m_otherPredecessors.end())
        return false;
    predecessor = found->second;
    return true;
}

std::uint32_t KvRoutingSearchTables::child(std::uint32_t parent, bool enteredByInput,
                                           KvNodeIndex mux)
{
    // Parent in bits 33 and up, mux in bits 1 to 32, side in bit 0: parent 2, mux 9 entered by
    // input gives (2 << 33) | 18 | 1 = 17179869203.
    const std::uint64_t childKey =
        (std::uint64_t(parent) << 33) | (std::uint64_t(mux) << 1) | (enteredByInput ? 1 : 0);
    const auto found = m_children.find(childKey);
    if (found != m_children.end())
        return found->second;
    // The new context's number is its index in contexts.
    const std::uint32_t made = std::uint32_t(contexts.size());
    contexts.push_back({ mux, parent, kNoSet, enteredByInput, false });
    m_children.emplace(childKey, made);
    return made;
}

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
