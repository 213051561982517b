#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/parameters/KvPersonalityInfo.h"

#include <QHash>
#include <QString>

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
}
namespace config_hw {

// The records that the design manager's operations take and give, beside the
// interface that names them. Each block belongs to the source file of the
// design manager that fills its records.

// --- KvDesignManager.cpp ---

// Parameter id to value text, as a personality is placed or moved.
using KvParamValueMap = std::unordered_map<QString, QString>;

// --- KvDesignManagerPersonalities.cpp ---

// Location text to the aliases the user gave the location, in location
// order (the BlockConfig section's table).
using KvAliasTable = std::map<QString, QStringList>;

// --- KvDesignManagerNotices.cpp ---

// One configurator's settings: setting name to {value text, type text}.
using KvConfiguratorSettingsMap = std::map<QString, std::pair<QString, QString>>;
// One configurator's custom data: block name to the block's content text.
using KvConfiguratorCustomDataMap = std::map<QString, QString>;

// --- KvDesignManagerRoutes.cpp ---

// One route of a device as the routing editor shows it. Resource names are
// normalised: the full name with "." turned into "_", brackets dropped, in
// lower case (ovak[0].port[1] -> ovak0_port1).
struct KvDesignRoute
{
    QString id; // the terminals joined with ";"
    QString displayName;
    std::set<QString> lockedWires;
    std::set<QString> lockedSwitches;
    std::set<QString> unlockedWires;
    std::set<QString> unlockedSwitches;
    std::set<QString> terminals;
    bool reserved = false;
    QString reservedReason;
};

// What routes gives: the routes are filled also when the error reports a
// failure.
struct KvDesignRouteResult
{
    KvError error = KvError::success();
    std::vector<KvDesignRoute> routes;
};

// The locks updateRoute puts on one route (id: terminals joined with ";").
struct KvDesignRouteUpdate
{
    QString routeId;
    std::unordered_set<QString> lockedWires;
    std::unordered_set<QString> lockedSwitches;
};

// Where one aliased personality goes and the lock reason it gets there.
struct KvResourceMove
{
    QString targetLocation;
    QString lockReason;
};

// The moves of one device: alias name to its move. The device record is
// borrowed from the catalogue.
struct KvDeviceResourceMoves
{
    const devicedb::KvDcDevice *device = nullptr;
    std::unordered_map<QString, KvResourceMove> moves;
};

// --- KvDesignManagerGenerate.cpp ---

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
