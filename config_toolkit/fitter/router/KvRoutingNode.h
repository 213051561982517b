#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"

#include <QString>

#include <map>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

// Identity of a net group using a node: the address of the group the router
// holds. Only compared, never followed.
using KvNetGroupId = const void *;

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

    // A node of a reserved resource is never entered by a search.
    void setAvailable(bool value) { available = value; }
    bool isAvailable() const { return available; }

    QString name;
    double baseCost;
    double currentCost;
    int capacity;
    std::map<KvNetGroupId, int> users;
    int history = 0;
    const fitlib::KvFitChipRoutingResource *resource;
    KvRoutingNode *representative;

private:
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
