#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"

#include <QRegularExpression>
#include <QString>

#include <unordered_set>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {

// One net to route: a driving port and the ports it must reach. A plain
// value; every pointer refers into the device's chip model, which outlives it.
struct KvRoutingNet
{
    // The source port's name (its full location text).
    QString name;
    const fitlib::KvFitChipPort *source = nullptr;
    // Every pattern must match the full name of a resource outside the chip's
    // own element before a route may use it.
    std::vector<QRegularExpression> resourcePatterns;
    std::vector<const fitlib::KvFitChipPort *> sinks;
    // The resources of a locked route; the route must pass all of them.
    std::unordered_set<const fitlib::KvFitChipRoutingResource *> requiredResources;
};

// Nets that may share resources without conflict; the group's address is its
// identity while it is routed.
using KvRoutingNetGroup = std::vector<KvRoutingNet>;

} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
