#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/parameters/KvPersonalityInfo.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <boost/noncopyable.hpp>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {
class IKvExprContext;
}
namespace validation {
class KvConstraintBase;
}
namespace config_hw {

// What personalities and expressions may ask of the whole design across its
// devices. The design manager implements it; it is declared here, below the
// connection queries and the per-device design records that hand it on.
// The bodies answer as a design without devices, so that a device examined
// on its own (tests, tools) can be given a context that knows nothing more.
class IKvGlobalDesignContext : private boost::noncopyable
{
public:
    virtual ~IKvGlobalDesignContext() = default;

    // The personalities, across the devices, whose location the pattern
    // matches.
    virtual std::vector<KvPersonalityInfo> findPersonalities(const QString &pattern) const
    {
        Q_UNUSED(pattern)
        return {};
    }

    // The first personality, across the devices, whose identifier name is
    // the text.
    virtual KvResultOrError<KvPersonalityInfo> personalityByName(const QString &name) const
    {
        return KvError(-1,
                       QCoreApplication::translate("KvDesignManager",
                                                   "No personality with the name '%1' was found.")
                           .arg(name));
    }

    // The constraints that personalities of the design impose on the block
    // at the location of the device, in the design's order.
    virtual std::vector<std::shared_ptr<validation::KvConstraintBase>>
    constraints(const QString &deviceId, const QString &location) const
    {
        Q_UNUSED(deviceId)
        Q_UNUSED(location)
        return {};
    }

    // Every Block parameter, in every device, whose value is the old text
    // gets the new one (a block's identifier name changed).
    virtual void replaceBlockReferences(const QString &oldText, const QString &newText)
    {
        Q_UNUSED(oldText)
        Q_UNUSED(newText)
    }

    // The expression context over the members that personalities expose to
    // the whole design (borrowed; null without a design).
    virtual expressions::IKvExprContext *globallyExposedMembersContext() const { return nullptr; }
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo

Q_DECLARE_INTERFACE(orvo::config_toolkit::config_hw::IKvGlobalDesignContext,
                    "orvo::config_toolkit::config_hw::IKvGlobalDesignContext")
