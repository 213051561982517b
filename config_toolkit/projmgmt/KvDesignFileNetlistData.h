#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

using fitter::fitlib::KvFitChipLocation;

// The exact switches a net or a mux arm must use.
struct KvDesignFileLockedRouteData
{
    std::set<QString> names; // kept with the route by the design manager; not stored
    std::set<QString> switches;
    std::map<QString, std::map<QString, QString>> dynamicSwitchGroups;
};

struct KvDesignFileNetData
{
    std::set<KvFitChipLocation> ports;
    std::unique_ptr<KvDesignFileLockedRouteData> lockedRoute;
};

struct KvDesignFileMuxArmData
{
    int index = 0;
    std::set<KvFitChipLocation> ports;
    std::unique_ptr<KvDesignFileLockedRouteData> lockedRoute; // the design manager's
};

struct KvDesignFileMuxData
{
    // The mux's hardware location, ":" and its name.
    QString key;
    std::set<KvFitChipLocation> commonPorts;
    std::map<int, std::shared_ptr<KvDesignFileMuxArmData>> arms;
    // Under (common port, possibly empty; arm index).
    std::map<std::pair<KvFitChipLocation, int>, std::unique_ptr<KvDesignFileLockedRouteData>>
        lockedRoutes;
};

// Nets ordered by their port sets; muxes by key.
struct KvDesignFileNetOrder
{
    using is_transparent = void;
    bool operator()(const std::shared_ptr<const KvDesignFileNetData> &a,
                    const std::shared_ptr<const KvDesignFileNetData> &b) const
    {
        return a->ports < b->ports;
    }
};

struct KvDesignFileMuxOrder
{
    bool operator()(const std::shared_ptr<KvDesignFileMuxData> &a,
                    const std::shared_ptr<KvDesignFileMuxData> &b) const
    {
        return a->key < b->key;
    }
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
