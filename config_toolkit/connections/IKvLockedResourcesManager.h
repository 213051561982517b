#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/parameters/KvPersonalityRef.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
class KvFitChipLocation;
}
} // namespace fitter
namespace config_hw {

// The design's reservations of hardware blocks. Stand-in: the one question
// the connection queries ask; the design manager's locked-resources manager
// implements it.
class IKvLockedResourcesManager
{
public:
    IKvLockedResourcesManager() = default;
    IKvLockedResourcesManager(const IKvLockedResourcesManager &) = delete;
    IKvLockedResourcesManager &operator=(const IKvLockedResourcesManager &) = delete;
    virtual ~IKvLockedResourcesManager() = default;

    // Whether the block of the device carries a reservation reason (the
    // device id compared in lower case).
    virtual bool isBlockReserved(const QString &deviceId,
                                 const fitter::fitlib::KvFitChipLocation &block) const = 0;
};

// Per-device and design-wide lookups the per-device design hands to the
// connection queries beside the ones they use. Stand-ins: empty until the
// design manager's issue fills them.
class KvDeviceDesignLookups
{
};
// What expressions may ask of the whole design across its devices.
// Stand-in: it answers as a design without devices until the design manager
// implements it.
class IKvGlobalDesignContext
{
public:
    IKvGlobalDesignContext() = default;
    IKvGlobalDesignContext(const IKvGlobalDesignContext &) = delete;
    IKvGlobalDesignContext &operator=(const IKvGlobalDesignContext &) = delete;
    virtual ~IKvGlobalDesignContext() = default;

    // The personalities, across the devices, whose location the pattern
    // matches.
    virtual std::vector<KvPersonalityRef> findPersonalities(const QString &pattern) const
    {
        Q_UNUSED(pattern)
        return {};
    }

    // The first personality, across the devices, whose identifier name is
    // the text.
    virtual KvResultOrError<KvPersonalityRef> personalityByName(const QString &name) const
    {
        return KvError(-1,
                       QCoreApplication::translate("KvDesignManager",
                                                   "No personality with the name '%1' was found.")
                           .arg(name));
    }
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
