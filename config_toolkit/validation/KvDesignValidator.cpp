/*
 * Validates a whole open design: it evaluates every device, gathers each device validator's
 * notices, then appends the design-wide checks and drops duplicate notices. The result is cached
 * until reset() runs, which any device evaluator's markedDirty signal triggers. reset() also
 * clears the cached constraint index and resets every device validator. The index is rebuilt
 * lazily on the next constraintsFor(). A reset counter lets a reset that arrives while notices are
 * being computed keep the validator dirty, so the next call recomputes.
 */
#include "KvDesignValidator.h"

#include "KvValidationHelpers.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/devicedb/IKvLocalPathUtils.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryVersion.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/parameters/KvParamChoice.h"
#include "config_toolkit/parameters/KvParamOption.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QDebug>
#include <QObject>

#include <functional>
#include <map>
#include <set>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace validation {

using config_hw::KvDeviceDesign;
using personalities::KvPersonality;

namespace {

// The search mode of content given as one explicit directory: nothing to
// check the device-support library against.
constexpr int designValidatorOneDirectory = 3;

// The device id as a QString. Constraint device ids and expected device ids are matched against
// this text.
QString designValidatorIdOf(KvDeviceDesign *device)
{
    return QString::fromStdString(device->deviceId());
}

// A device-set notice: a warning about the design as a whole, shown under
// the device id.
KvDesignNotice designValidatorDeviceSetNotice(const QString &deviceId, const QString &message)
{
    // The owner path is "hw" with two empty parts, and the severity is 1. Every device-set notice
    // is built here, so missing and unexpected devices look alike apart from their message.
    return KvDesignNotice({ QStringLiteral("hw"), QString(), QString() },
                          personalities::formatOwnerDisplay(
                              deviceId, QObject::tr("Device set verification"), QString()),
                          1, message);
}

// Visits every personality of the device in location order.
void designValidatorVisit(KvDeviceDesign *device, const std::function<void(KvPersonality *)> &visit)
{
    projmgmt::KvDesignFileElementPersonalities *section = device->evaluator().designPersonalities();
    // A device whose evaluator has no personalities section is skipped without any visit.
    if (!section)
        return;
    section->forEachPersonality([&visit](KvPersonality *personality) {
        visit(personality);
        return true;
    });
}

// Who uses a name at one location.
struct DesignNameUse
{
    QString location;
    QString locationDisplay;
    QString deviceId;
    QString mpn;
    // Left empty for a use that comes from the alias table; the name notice then shows the
    // location's display name instead.
    QString personalityDisplay;
};

// A personality whose C names the generated code defines, by device.
struct DesignNameOwner
{
    // Not owned. It is read only while the name notices are built.
    KvPersonality *personality;
    QString deviceId;
    QString mpn;
};

} // namespace

KvDesignValidator::KvDesignValidator(std::vector<KvDeviceDesign *> devices,
                                     content::IKvLocalPathUtils *pathUtils,
                                     config_hw::IKvLockedResourcesManager *lockedResources)
    : m_devices(std::move(devices)), m_pathUtils(pathUtils), m_lockedResources(lockedResources)
{
    // Every evaluator is connected, so a change on any one device invalidates the notices for the
    // whole design.
    for (KvDeviceDesign *device : m_devices) {
        connect(&device->evaluator(), &personalities::IKvPersonalityEvaluator::markedDirty, this,
                &KvDesignValidator::reset);
    }
}

std::vector<KvDesignNotice> &KvDesignValidator::notices()
{
    // The cached list is returned as it stands; nothing is evaluated again.
    if (!m_dirty)
        return m_notices;
    // Compared with m_resets at the end: any reset() during this call, for example one caused by
    // evaluateAll() marking an evaluator dirty, changes the count.
    const unsigned resetsBefore = m_resets;
    // Built aside: an exception leaves the validator dirty with nothing
    // half-built kept for the next run.
    std::vector<KvDesignNotice> built;
    // Every device is evaluated before the first device's notices are read:
    // a personality's parameters may depend on another device's. What the
    // evaluators report reaches the list through the device validators.
    for (KvDeviceDesign *device : m_devices)
        device->evaluator().evaluateAll();
    for (KvDeviceDesign *device : m_devices) {
        // The device validator is reached through the IKvFitterDevice side of the device.
        fitter::IKvFitterDevice &fitterDevice = *device;
        const std::vector<KvDesignNotice> &deviceNotices = fitterDevice.validator().notices();
        built.insert(built.end(), deviceNotices.begin(), deviceNotices.end());
    }
    // The design-wide checks append after all device notices, in this fixed order, so the list's
    // order follows these calls until duplicates are removed.
    checkUniqueNames(built);
    checkConstraints(built);
    checkDeviceSupport(built);
    verifyDeviceSet(built);
    checkLibraryVersions(built);
    // The locked-resources notices are added only when a manager was given; a null manager simply
    // skips them.
    if (m_lockedResources)
        m_lockedResources->addNotices(built, m_devices);
    removeDuplicateNotices(built);
    m_notices = std::move(built);
    // If a reset happened while building, the list just built is still returned, but the next call
    // builds it again.
    m_dirty = m_resets != resetsBefore;
    return m_notices;
}

void KvDesignValidator::reset()
{
    // The counter is bumped before anything else so that a notices() call in progress sees the
    // change when it finishes.
    ++m_resets;
    m_notices.clear();
    // Cleared so constraintsFor() rebuilds the index from the current personalities.
    m_constraintIndex.clear();
    m_dirty = true;
    for (KvDeviceDesign *device : m_devices) {
        fitter::IKvFitterDevice &fitterDevice = *device;
        fitterDevice.validator().reset();
    }
}

KvDeviceDesign *KvDesignValidator::deviceOf(const QString &deviceId) const
{
    // A linear search that answers the first device with a matching id, or null when no device
    // matches.
    for (KvDeviceDesign *device : m_devices) {
        if (designValidatorIdOf(device) == deviceId)
            return device;
    }
    return nullptr;
}

// --- constraints --------------------------------------------------------------------------

std::vector<std::shared_ptr<KvConstraintBase>>
KvDesignValidator::constraintsFor(const QString &deviceId, const QString &location)
{
    // Built only when the index is empty. A design without any constraints therefore stays empty
    // until a lookup adds an entry.
    if (m_constraintIndex.empty()) {
        for (KvDeviceDesign *device : m_devices) {
            designValidatorVisit(device, [this](KvPersonality *personality) {
                for (const std::shared_ptr<KvConstraintBase> &constraint :
                     personality->paramConstraints()) {
                    // The index is keyed by the constraint's own device id and target location,
                    // not by the device of the personality that owns it. A constraint aimed at
                    // another device is therefore found under that other device.
                    m_constraintIndex[constraint->deviceId()][constraint->targetLocation()]
                        .push_back(constraint);
                }
            });
        }
    }
    // operator[] inserts empty entries for an unknown device or location, so the answer is then an
    // empty vector. Those entries make the index non-empty, so it is not rebuilt until reset()
    // clears it.
    return m_constraintIndex[deviceId][location];
}

void KvDesignValidator::checkConstraints(std::vector<KvDesignNotice> &notices)
{
    for (KvDeviceDesign *device : m_devices) {
        designValidatorVisit(device, [&](KvPersonality *personality) {
            // Parameters are visited in the personality's declared order; an id without a
            // parameter is skipped.
            for (const QString &id : personality->paramOrder()) {
                parameters::KvParam *param = personality->param(id);
                if (!param)
                    continue;
                for (const std::shared_ptr<KvConstraintBase> &constraint : param->constraints()) {
                    // A fresh, empty extra list is used for each constraint, so no fixups carry
                    // over between constraints.
                    std::vector<KvFixupSpec> extra;
                    checkConstraint(personality, param, constraint, extra, notices);
                }
            }
        });
    }
}

void KvDesignValidator::checkConstraint(KvPersonality *personality, parameters::KvParam *param,
                                        const std::shared_ptr<KvConstraintBase> &constraint,
                                        std::vector<KvFixupSpec> &extraFixups,
                                        std::vector<KvDesignNotice> &notices)
{
    KvDeviceDesign *target = deviceOf(constraint->deviceId());
    // An id naming no device of this design is only logged and produces no notice.
    if (!target) {
        qDebug().noquote() << QStringLiteral("Invalid device id from constraint ")
                + constraint->deviceId();
        return;
    }
    // A constraint without a severity is never reported. Later steps dereference the severity,
    // which is safe only because of this check.
    if (!constraint->severity())
        return;
    const QString location = constraint->targetLocation();
    fitter::fitlib::KvFitChipLocation parsed;
    // A target location that fails to parse is logged and skipped.
    try {
        parsed = fitter::fitlib::KvFitChipLocation::fromString(location);
    } catch (const fitter::fitlib::KvFitChipLocationParseException &) {
        qDebug().noquote() << QStringLiteral("Invalid location from constraint ") + location;
        return;
    }
    const config_hw::KvDeviceDesignData &context = target->deviceContext();
    const QString targetId = context.deviceId;
    const QString mpn = context.displayName;
    const QString locationDisplay = target->resourceHierarchy().displayNameOf(location);
    // The personality is looked up by the parsed location's text, while the notices below keep the
    // constraint's raw location text.
    KvPersonality *found = target->evaluator().personalityAt(parsed.text());
    if (found) {
        std::map<QString, QString> values;
        // The constraint is tested against the target's parameter values, gathered as a map from
        // parameter id to value.
        for (const auto &entry : found->params())
            values[entry.second->id()] = entry.second->value();
        if (constraint->isSatisfied(values))
            return;
        // The caller's extra fixups are copied. The set-parameter fixup, when offered, goes in
        // front of them.
        std::vector<KvFixupSpec> fixups = extraFixups;
        const parameters::KvParam *targetParam = found->param(constraint->paramId());
        // A value is suggested only when the target parameter exists, is editable and the
        // constraint says it can be satisfied.
        if (targetParam && targetParam->isEditable() && constraint->isSatisfiable()) {
            const QString value = constraint->suggestedValue();
            const auto *choice = dynamic_cast<const parameters::KvParamChoice *>(targetParam);
            // For a choice parameter the message shows the option's display text; for other
            // parameters it shows the raw value.
            const QString shown =
                choice ? parameters::optionDisplayText(value, choice->options()) : value;
            fixups.insert(fixups.begin(),
                          makeSetParamFixup(
                              targetId, location, locationDisplay, constraint->paramId(), value,
                              targetParam->displayName(),
                              QObject::tr("Set '%1' on personality '%2' to '%3'.")
                                  .arg(targetParam->displayName(), found->displayName(), shown)));
        }
        notices.emplace_back(
            locationOwnerPath(targetId, location),
            personalities::formatPersonalityOwnerDisplay(mpn, *found, QString()),
            *constraint->severity(),
            QObject::tr("Block '%1' does not satisfy constraint imposed by param '%2' on '%3'. %4")
                .arg(found->displayName(), param->displayName(), personality->displayName(),
                     constraint->failureMessage()),
            std::move(fixups));
        return;
    }
    // No personality sits at the target, so the fixups that enable the block come first, followed
    // by the caller's extra fixups.
    std::vector<KvFixupSpec> fixups = enableBlockFixups(&context, location, constraint->paramId());
    fixups.insert(fixups.end(), extraFixups.begin(), extraFixups.end());
    notices.emplace_back(
        locationOwnerPath(targetId, location),
        personalities::formatOwnerDisplay(mpn, locationDisplay, QString()), *constraint->severity(),
        QObject::tr("Block '%1' must be enabled to satisfy constraints imposed by '%2'.")
            .arg(location, personality->displayName()),
        std::move(fixups));
}

// --- device set ---------------------------------------------------------------------------

void KvDesignValidator::setExpectedDevices(const std::vector<QString> &deviceIds)
{
    QStringList expected;
    for (const QString &id : deviceIds)
        expected.append(id);
    // Storing even an empty list makes the expected set present. verifyDeviceSet() then reports
    // every present device as unexpected.
    m_expectedDevices = expected;
}

void KvDesignValidator::verifyDeviceSet(std::vector<KvDesignNotice> &notices)
{
    // The device-set check runs only after setExpectedDevices() has been called.
    if (!m_expectedDevices)
        return;
    QStringList present;
    for (KvDeviceDesign *device : m_devices)
        present.append(designValidatorIdOf(device));

    // Example: expected {A, B} and present {B, C} give two notices: A is missing and C is
    // unexpected. All comparisons are case-sensitive.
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

// --- libraries ----------------------------------------------------------------------------

void KvDesignValidator::checkLibraryVersions(std::vector<KvDesignNotice> &notices)
{
    // Library name, then the required major version, maps to the personalities that need it.
    std::map<QString, std::map<int, std::vector<KvPersonality *>>> byLibrary;
    for (KvDeviceDesign *device : m_devices) {
        designValidatorVisit(device, [&byLibrary](KvPersonality *personality) {
            const personalities::KvPersonalityTemplateData *own =
                personality->personalityTemplate();
            // A personality without a template adds no library requirement.
            if (!own)
                return;
            for (auto it = own->libraryRequirements().constBegin();
                 it != own->libraryRequirements().constEnd(); ++it)
                byLibrary[it.key()][it.value().major].push_back(personality);
        });
    }
    for (const auto &library : byLibrary) {
        // Only a library required at two or more different major versions is reported. Example:
        // personality P needs "abc" 1 and Q needs "abc" 2, which gives one notice with the lines
        // "ABC 1: …" and "ABC 2: …".
        if (library.second.size() < 2)
            continue;
        const QString upper = library.first.toUpper();
        QStringList lines;
        for (const auto &major : library.second) {
            // A std::set, so each line lists its template name-versions once, in sorted order.
            std::set<QString> names;
            for (KvPersonality *personality : major.second)
                names.insert(templateNameVersion(*personality->personalityTemplate()));
            lines << QObject::tr("%1 %2: %3")
                         .arg(upper, QString::number(major.first),
                              joinStrings(names.begin(), names.end(), QObject::tr(", ")));
        }
        // One notice per conflicting library, with severity 1 and an empty owner display.
        notices.emplace_back(
            std::vector<QString> { QStringLiteral("hw"), QString(), QString() }, QString(), 1,
            QObject::tr("Personalities require multiple major versions of the '%1' library. "
                        "Update personality selections so only a single major version is "
                        "required.\nPersonalities by library:\n%2")
                .arg(upper, lines.join(QStringLiteral("\n"))));
    }
}

void KvDesignValidator::checkDeviceSupport(std::vector<KvDesignNotice> &notices)
{
    // There is no check without path utilities, or when the content comes from one explicit
    // directory.
    if (!m_pathUtils || m_pathUtils->deviceSupportLibrarySource() == designValidatorOneDirectory)
        return;
    const KvError checked = devicedb::checkDeviceSupportLibrary(*m_pathUtils);
    // Only an error result becomes a notice, and it carries the check's own message.
    if (!checked.isError())
        return;
    notices.emplace_back(std::vector<QString> { QStringLiteral("hw"), QString(), QString() },
                         KvDesignValidator::tr("Library"), 1, checked.message());
}

// --- names --------------------------------------------------------------------------------

void KvDesignValidator::checkUniqueNames(std::vector<KvDesignNotice> &notices)
{
    // Name, then location text, to who uses it there; a later use of the
    // same name and location replaces the earlier one.
    std::map<QString, std::map<QString, DesignNameUse>> uses;
    // Name to the personalities whose generated code defines it, by device:
    // the category files gather every device's personalities, so one name
    // on two devices defines the same C names twice.
    std::map<QString, std::map<QString, std::vector<DesignNameOwner>>> definedBy;
    for (KvDeviceDesign *device : m_devices) {
        const config_hw::KvDeviceDesignData &context = device->deviceContext();
        const QString deviceId = context.deviceId;
        const QString mpn = context.displayName;
        projmgmt::KvDesignFileElementPersonalities *section =
            device->evaluator().designPersonalities();
        if (!section)
            continue;
        for (const auto &entry : section->aliasTable()) {
            for (const QString &alias : entry.second) {
                // Every alias of a location counts as a use of that name there. Aliases are keyed
                // by location text alone, so the same location on two devices collapses into one
                // use.
                uses[alias][entry.first] = { entry.first,
                                             device->resourceHierarchy().displayNameOf(entry.first),
                                             deviceId, mpn, QString() };
            }
        }
        designValidatorVisit(device, [&](KvPersonality *personality) {
            const QString name = personality->identifierName();
            // Every personality is recorded as a definer of its identifier name, whether or not
            // its location has aliases.
            definedBy[name][deviceId].push_back({ personality, deviceId, mpn });
            // A location with aliases is named only by its aliases; the personality's own
            // identifier name is not counted as a use there.
            if (!section->aliases(personality->location()).isEmpty())
                return;
            uses[name][personality->location()] = { personality->location(),
                                                    device->resourceHierarchy().displayNameOf(
                                                        personality->location()),
                                                    deviceId, mpn, personality->displayName() };
        });
    }
    for (const auto &name : uses) {
        // A name used at fewer than two distinct location texts is fine. Otherwise every use gets
        // its own severity-1 notice: a name at gpio[1] and gpio[2] gives two notices.
        if (name.second.size() < 2)
            continue;
        for (const auto &use : name.second) {
            const DesignNameUse &record = use.second;
            notices.emplace_back(
                locationOwnerPath(record.deviceId, record.location),
                personalities::formatOwnerDisplay(record.mpn,
                                                  record.personalityDisplay.isEmpty()
                                                      ? record.locationDisplay
                                                      : record.personalityDisplay,
                                                  QString()),
                1,
                QObject::tr("The name '%1' for location '%2', is not unique.")
                    .arg(name.first, record.locationDisplay));
        }
    }
    for (const auto &name : definedBy) {
        // Only names defined on two or more devices are reported. Two personalities with one name
        // on the same device are left to the check above.
        if (name.second.size() < 2)
            continue;
        QStringList devices;
        // The devices are listed in the map's order, which is sorted by device id.
        for (const auto &device : name.second)
            devices << device.first;
        const QString message =
            QObject::tr("The name '%1' is used on more than one device (%2); the generated code "
                        "would define it once per device.")
                .arg(name.first, devices.join(QObject::tr(", ")));
        for (const auto &device : name.second) {
            for (const DesignNameOwner &owner : device.second) {
                // Every personality defining the name on any of those devices gets its own
                // severity-0 notice, and all of them share one message.
                notices.emplace_back(personalityOwnerPath(*owner.personality, owner.deviceId),
                                     personalities::formatPersonalityOwnerDisplay(
                                         owner.mpn, *owner.personality, QString()),
                                     0, message);
            }
        }
    }
}

std::unique_ptr<IKvDesignWideValidator>
makeDesignValidator(std::vector<KvDeviceDesign *> devices, content::IKvLocalPathUtils *pathUtils,
                    config_hw::IKvLockedResourcesManager *lockedResources)
{
    // The devices vector is moved into the validator; the pointers are passed through without
    // being owned.
    return std::make_unique<KvDesignValidator>(std::move(devices), pathUtils, lockedResources);
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
