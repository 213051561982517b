#pragma once

#include "IKvGlobalDesignContext.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QCoreApplication>
#include <QString>

#include <boost/optional.hpp>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

class KvDeviceDesign;

// A routing resource as the board's reserved-resources list names it: the
// block or bus holding it (the empty location for a resource of the device
// itself) and its own name there.
struct KvRoutingResourceId
{
    fitter::fitlib::KvFitChipLocation location;
    QString name;
};

// The order of a set of reserved routing resources: by location text, then
// by name, both ignoring case, so that ids differing only in the case of
// their letters are one element and a lookup ignores case.
inline bool operator<(const KvRoutingResourceId &a, const KvRoutingResourceId &b)
{
    if (a.location.text() == b.location.text() && a.name == b.name)
        return false;
    const int byLocation =
        QString::compare(a.location.text(), b.location.text(), Qt::CaseInsensitive);
    if (byLocation != 0)
        return byLocation < 0;
    return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
}

// The hardware that the board support package keeps for itself: whole
// blocks and single routing resources per device, as the reserved-resources
// list beside the design file names them. Device ids compare ignoring case.
class IKvLockedResourcesManager
{
public:
    IKvLockedResourcesManager() = default;
    IKvLockedResourcesManager(const IKvLockedResourcesManager &) = delete;
    IKvLockedResourcesManager &operator=(const IKvLockedResourcesManager &) = delete;
    virtual ~IKvLockedResourcesManager() = default;

    // The reservation text of the device's block, or the empty text when
    // the block is not reserved.
    virtual QString
    blockReservationReason(const QString &deviceId,
                           const fitter::fitlib::KvFitChipLocation &block) const = 0;
    // False when the block is reserved, else empty; never true.
    virtual boost::optional<bool>
    blockAvailability(const QString &deviceId,
                      const fitter::fitlib::KvFitChipLocation &block) const = 0;
    // Appends the notices the list gives rise to in the design: its read
    // errors, reserved blocks that a personality occupies, and, when any
    // routing resource is reserved, a pointer to the routing editor for
    // every device. The designs are the design's devices in its order.
    virtual void addNotices(std::vector<KvDesignNotice> &notices,
                            const std::vector<KvDeviceDesign *> &deviceDesigns) const = 0;
    // {owner, reason} of the device's routing resource; two empty texts
    // when it is not reserved.
    virtual std::pair<QString, QString>
    routingResourceReservation(const QString &deviceId,
                               const KvRoutingResourceId &resource) const = 0;
    // The device's reserved routing resources (an empty set for a device
    // without any); the reference stays valid while the manager lives.
    virtual const std::set<KvRoutingResourceId> &
    reservedRoutingResources(const QString &deviceId) const = 0;

    // Whether the device's block is reserved: blockAvailability answering
    // false.
    bool isBlockReserved(const QString &deviceId,
                         const fitter::fitlib::KvFitChipLocation &block) const
    {
        const boost::optional<bool> available = blockAvailability(deviceId, block);
        return available && !*available;
    }
};

// The per-device lookup object the per-device design hands to the
// connection queries. None of their operations reads it, so it holds
// nothing; it keeps the queries' constructor as the device design calls it.
class KvDeviceDesignLookups
{
};
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
