#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <map>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

// Identity of a net group using a node: the address of the group the router
// holds. Only compared, never followed.
using KvNetGroupId = const void *;

// A node's number in its graph: the nodes are numbered densely in creation
// order, and the search keeps its tables in arrays indexed by it.
using KvNodeIndex = std::uint32_t;
constexpr KvNodeIndex kNoNode = std::numeric_limits<KvNodeIndex>::max();

class KvRoutingGraph;

// One routing resource as the router sees it. Usage and cost belong to the
// representative of the node's merged group; the other members only point
// to it.
class KvRoutingNode
{
public:
    KvRoutingNode(const QString &name, const fitlib::KvFitChipRoutingResource *resource,
                  double baseCost, int capacity);
    KvRoutingNode(const KvRoutingNode &) = delete;
    KvRoutingNode &operator=(const KvRoutingNode &) = delete;

    // Forgets the router's usage; the available flag is kept, since a
    // reservation outlives the routing run.
    void reset();
    void addUser(KvNetGroupId group);
    void removeUser(KvNetGroupId group);
    void updateCost(double historyWeight, double presentFactor);
    void addHistory(int count) { history += count; }
    bool isOverused() const { return userCount() > capacity; }

    double cost() const { return currentCost; }
    int userCount() const { return int(users.size()); }
    void setRepresentative(KvRoutingNode *node) { representative = node; }

    // A node of a reserved resource is never entered by a search. Only the
    // graph marks it, since it keeps the flag where the search reads it too.
    bool isAvailable() const { return available; }

    // What a search's cost and filter functions read of a node come first,
    // so that they read one cache line of it.
    double currentCost;
    KvRoutingNode *representative;
    const fitlib::KvFitChipRoutingResource *resource;
    // The node's number in the graph that made it; kNoNode for a node made
    // on its own.
    KvNodeIndex index = kNoNode;
    int capacity;
    double baseCost;
    int history = 0;
    QString name;
    std::map<KvNetGroupId, int> users;

private:
    friend class KvRoutingGraph;
    void setAvailable(bool value) { available = value; }

    bool available = true;
};

// A connection between two nodes; a directed edge carries a signal from
// first to second only.
struct KvRoutingEdge
{
    KvRoutingNode *first;
    KvRoutingNode *second;
    bool directed;
};

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
