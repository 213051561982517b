#pragma once

#include "config_toolkit/KvFixupSpec.h"
#include "config_toolkit/config_hw/IKvDesignWideValidator.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <boost/optional.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace content {
class IKvLocalPathUtils;
}
namespace config_hw {
class IKvLockedResourcesManager;
class KvDeviceDesign;
} // namespace config_hw
namespace parameters {
class KvParam;
}
namespace personalities {
class KvPersonality;
}
namespace validation {

class KvConstraintBase;

// The validator of a whole open design: it gathers the notices of every
// device and adds the checks of the design as a whole (names, constraints,
// the device-support library, the device set, library versions and the
// reserved resources). Notices are computed on demand and kept until any
// device's evaluator announces a change.
class KvDesignValidator : public IKvDesignWideValidator
{
    Q_OBJECT

public:
    // None of the pointers is owned; the devices are kept in the given
    // order. Every device's evaluator resets the validator when it marks
    // itself dirty. The path utilities and the locked-resources manager may
    // be null.
    KvDesignValidator(std::vector<config_hw::KvDeviceDesign *> devices,
                      content::IKvLocalPathUtils *pathUtils,
                      config_hw::IKvLockedResourcesManager *lockedResources);

    std::vector<KvDesignNotice> &notices() override;
    void reset() override;

    std::vector<std::shared_ptr<KvConstraintBase>> constraintsFor(const QString &deviceId,
                                                                  const QString &location) override;
    void setExpectedDevices(const std::vector<QString> &deviceIds) override;
    void verifyDeviceSet(std::vector<KvDesignNotice> &notices) override;

    // The stored expected devices: absent until set, an empty list is a
    // present list.
    const boost::optional<QStringList> &expectedDevices() const { return m_expectedDevices; }

    void checkLibraryVersions(std::vector<KvDesignNotice> &notices);
    void checkDeviceSupport(std::vector<KvDesignNotice> &notices);
    void checkUniqueNames(std::vector<KvDesignNotice> &notices);
    void checkConstraints(std::vector<KvDesignNotice> &notices);
    // Appends at most one notice: the constraint unmet by the personality at
    // its target, or the target without a personality.
    void checkConstraint(personalities::KvPersonality *personality, parameters::KvParam *param,
                         const std::shared_ptr<KvConstraintBase> &constraint,
                         std::vector<KvFixupSpec> &extraFixups,
                         std::vector<KvDesignNotice> &notices);

private:
    struct TextHash
    {
        std::size_t operator()(const QString &text) const { return qHash(text); }
    };
    using ConstraintIndex = std::unordered_map<
        QString,
        std::unordered_map<QString, std::vector<std::shared_ptr<KvConstraintBase>>, TextHash>,
        TextHash>;

    config_hw::KvDeviceDesign *deviceOf(const QString &deviceId) const;

    std::vector<config_hw::KvDeviceDesign *> m_devices;
    content::IKvLocalPathUtils *m_pathUtils;
    config_hw::IKvLockedResourcesManager *m_lockedResources;
    boost::optional<QStringList> m_expectedDevices;
    std::vector<KvDesignNotice> m_notices;
    bool m_dirty = true;
    ConstraintIndex m_constraintIndex;
    // Counts resets: a reset while the notices are computed leaves the
    // validator dirty.
    unsigned m_resets = 0;
};

// The maker the toolkit services hand the design manager: a new
// KvDesignValidator over the arguments.
std::unique_ptr<IKvDesignWideValidator>
makeDesignValidator(std::vector<config_hw::KvDeviceDesign *> devices,
                    content::IKvLocalPathUtils *pathUtils,
                    config_hw::IKvLockedResourcesManager *lockedResources);

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
