#include "KvRoutingNode.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

KvRoutingNode::KvRoutingNode(const QString &name_,
                             const fitlib::KvFitChipRoutingResource *resource_, double baseCost_,
                             int capacity_)
    : name(name_), baseCost(baseCost_), currentCost(baseCost_), capacity(capacity_),
      resource(resource_), representative(this)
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
    currentCost = (baseCost + history * historyWeight)
        * (1.0 + presentFactor * double(userCount()) / double(capacity));
}

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
