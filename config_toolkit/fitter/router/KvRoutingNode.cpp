#include "KvRoutingNode.h"

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

KvRoutingNode::KvRoutingNode(const QString &name_,
                             const fitlib::KvFitChipRoutingResource *resource_, double baseCost_,
                             int capacity_)
    // Device data may give a mux a capacity below zero; it carries no group,
    // like capacity 0, and must not count as overused while nobody uses it.
    : currentCost(baseCost_), representative(this), resource(resource_),
      capacity(std::max(capacity_, 0)), baseCost(baseCost_), name(name_)
{ }

void KvRoutingNode::reset()
{
    currentCost = baseCost;
    users.clear();
    history = 0;
}

void KvRoutingNode::addUser(KvNetGroupId group) { ++users[group]; }

void KvRoutingNode::removeUser(KvNetGroupId group)
{
    const auto found = users.find(group);
    if (found == users.end())
        return;
    if (found->second == 1)
        users.erase(found);
    else
        --found->second;
}

void KvRoutingNode::updateCost(double historyWeight, double presentFactor)
{
    // Without users there is no present cost, also at capacity 0, where the
    // quotient would be 0/0 and a NaN cost would break the search's order.
    const int users = userCount();
    const double present = users == 0 ? 0.0 : presentFactor * double(users) / double(capacity);
    currentCost = (baseCost + history * historyWeight) * (1.0 + present);
}

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
