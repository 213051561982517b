#pragma once

#include "config_toolkit/config_hw/IKvDesignWideValidator.h"

#include <QString>
#include <QStringList>

#include <boost/optional.hpp>

#include <map>
#include <memory>
#include <utility>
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
namespace validation {

class KvConstraintBase;

// The validator of a whole open design: it gathers the notices of every
// device and adds those about the design as a whole. Notices are computed on
// demand and kept until any device's evaluator announces a change.
//
// Stand-in until the validation issue brings the design-wide checks: its
// notices are those of every device (each evaluated first), the device-set
// check and the reserved resources' notices; the constraints it answers are
// only those seeded by hand.
class KvDesignValidator : public IKvDesignWideValidator
{
    Q_OBJECT

public:
    // None of the pointers is owned; the devices are kept in the given
    // order. Every device's evaluator resets the validator when it marks
    // itself dirty. The locked-resources manager may be null.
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
    // Makes constraintsFor answer the constraints for the device's block, in
    // the given order, after any seeded earlier. Kept across resets: nothing
    // in the design recomputes them.
    void seedConstraints(const QString &deviceId, const QString &location,
                         const std::vector<std::shared_ptr<KvConstraintBase>> &constraints);

private:
    std::vector<config_hw::KvDeviceDesign *> m_devices;
    content::IKvLocalPathUtils *m_pathUtils;
    config_hw::IKvLockedResourcesManager *m_lockedResources;
    boost::optional<QStringList> m_expectedDevices;
    std::vector<KvDesignNotice> m_notices;
    bool m_dirty = true;
    std::map<std::pair<QString, QString>, std::vector<std::shared_ptr<KvConstraintBase>>>
        m_seededConstraints;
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
