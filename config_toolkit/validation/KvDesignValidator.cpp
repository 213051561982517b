#include "KvDesignValidator.h"

#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/personalities/KvPersonality.h"

namespace orvo {
namespace config_toolkit {
namespace validation {

namespace {

QString designValidatorIdOf(config_hw::KvDeviceDesign *device)
{
    fitter::IKvFitterDevice &fitterDevice = *device;
    return QString::fromStdString(fitterDevice.deviceId());
}

// A device-set notice: a warning about the design as a whole, shown under
// the device id.
KvDesignNotice designValidatorDeviceSetNotice(const QString &deviceId, const QString &message)
{
    return KvDesignNotice({ QStringLiteral("hw"), QString(), QString() },
                          personalities::formatOwnerDisplay(
                              deviceId, QObject::tr("Device set verification"), QString()),
                          1, message);
}

} // namespace

KvDesignValidator::KvDesignValidator(std::vector<config_hw::KvDeviceDesign *> devices,
                                     content::IKvLocalPathUtils *pathUtils,
                                     config_hw::IKvLockedResourcesManager *lockedResources)
    : m_devices(std::move(devices)), m_pathUtils(pathUtils), m_lockedResources(lockedResources)
{
    for (config_hw::KvDeviceDesign *device : m_devices) {
        fitter::IKvFitterDevice &fitterDevice = *device;
        connect(&fitterDevice.evaluator(), &personalities::IKvPersonalityEvaluator::markedDirty,
                this, &KvDesignValidator::reset);
    }
}

std::vector<KvDesignNotice> &KvDesignValidator::notices()
{
    if (!m_dirty)
        return m_notices;
    m_notices.clear();
    // Every device is evaluated before the first device's notices are read:
    // a personality's parameters may depend on another device's.
    for (config_hw::KvDeviceDesign *device : m_devices) {
        fitter::IKvFitterDevice &fitterDevice = *device;
        fitterDevice.evaluator().evaluateAll();
    }
    for (config_hw::KvDeviceDesign *device : m_devices) {
        fitter::IKvFitterDevice &fitterDevice = *device;
        const std::vector<KvDesignNotice> &deviceNotices = fitterDevice.validator().notices();
        m_notices.insert(m_notices.end(), deviceNotices.begin(), deviceNotices.end());
    }
    verifyDeviceSet(m_notices);
    if (m_lockedResources)
        m_lockedResources->addNotices(m_notices, m_devices);
    m_dirty = false;
    return m_notices;
}

void KvDesignValidator::reset()
{
    m_notices.clear();
    m_dirty = true;
}

std::vector<std::shared_ptr<KvConstraintBase>>
KvDesignValidator::constraintsFor(const QString &deviceId, const QString &location)
{
    const auto seeded = m_seededConstraints.find({ deviceId, location });
    if (seeded == m_seededConstraints.end())
        return {};
    return seeded->second;
}

void KvDesignValidator::seedConstraints(
    const QString &deviceId, const QString &location,
    const std::vector<std::shared_ptr<KvConstraintBase>> &constraints)
{
    std::vector<std::shared_ptr<KvConstraintBase>> &entry =
        m_seededConstraints[{ deviceId, location }];
    entry.insert(entry.end(), constraints.begin(), constraints.end());
}

void KvDesignValidator::setExpectedDevices(const std::vector<QString> &deviceIds)
{
    QStringList expected;
    for (const QString &id : deviceIds)
        expected.append(id);
    m_expectedDevices = expected;
}

void KvDesignValidator::verifyDeviceSet(std::vector<KvDesignNotice> &notices)
{
    if (!m_expectedDevices)
        return;
    QStringList present;
    for (config_hw::KvDeviceDesign *device : m_devices)
        present.append(designValidatorIdOf(device));

    for (const QString &expected : *m_expectedDevices) {
        if (expected.isEmpty() || present.contains(expected, Qt::CaseSensitive))
            continue;
        notices.push_back(designValidatorDeviceSetNotice(
            expected,
            QObject::tr("The device '%1' is expected to be in the *.orvo file but it is not "
                        "present. There may be an inconsistency between the *.orvo file and the "
                        "makefile target configuration.")
                .arg(expected)));
    }
    // Present ids are never empty in practice, and are not filtered: an
    // empty expected entry only stops the missing-device warning.
    for (const QString &id : present) {
        if (m_expectedDevices->contains(id, Qt::CaseSensitive))
            continue;
        notices.push_back(designValidatorDeviceSetNotice(
            id,
            QObject::tr("The device '%1' is present in the *.orvo file but is not expected to "
                        "be. There may be an inconsistency between the *.orvo file and the "
                        "makefile target configuration.")
                .arg(id)));
    }
}

std::unique_ptr<IKvDesignWideValidator>
makeDesignValidator(std::vector<config_hw::KvDeviceDesign *> devices,
                    content::IKvLocalPathUtils *pathUtils,
                    config_hw::IKvLockedResourcesManager *lockedResources)
{
    return std::make_unique<KvDesignValidator>(std::move(devices), pathUtils, lockedResources);
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
