// The personality operations: where personalities stand, the templates a
// location offers, placing, migrating, updating, reading and removing a
// personality, its parameter values and the constraints on a location.

#include "KvConfiguratorBackendImpl.h"

#include "KvBackendPersonalityRecords.h"
#include "KvBackendResults.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/migration/IKvMigrationManager.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

namespace {

// The personality at the location as getPersonality and getPersonalityInfo
// answer it: the lookup's error, and the record when one stands there.
void fillPersonalityResult(ipc::KvPersonalityResult &result, config_hw::IKvDesignManager &design,
                           const std::string &location, const std::string &deviceId,
                           bool withParameters)
{
    // withParameters is passed to the lookup as well as to the conversion, so the two always agree
    // on whether parameters are included.
    KvResultOrError<personalities::KvPersonality *> found =
        design.personalityAt(fromUtf8(deviceId), fromUtf8(location), withParameters);
    // The error is copied even on success, which leaves result.error holding a success value.
    result.error = toKvErr(found.error(), ipc::KvErrType::UNSPECIFIED);
    // On failure the personality field stays as the caller left it, with its isset flag untouched.
    if (found.error().isError())
        return;
    // Throws the error's text when a successful answer holds no value.
    personalities::KvPersonality *personality = found.value();
    // A successful lookup may find nothing at the location. The result is then a success with no
    // personality set.
    if (personality) {
        // Moved in with its flag set: the setter would copy every parameter.
        result.personality = toIpcPersonality(*personality, withParameters);
        result.__isset.personality = true;
    }
}

} // namespace

// The std::set removes duplicate locations and returns them sorted, whatever order the engine
// gives.
void KvConfiguratorBackendImpl::getPersonalityLocations(std::set<std::string> &_return,
                                                        const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager)
            return;
        for (const QString &location : designManager->personalities(fromUtf8(deviceId)))
            _return.insert(toUtf8(location));
    });
}

void KvConfiguratorBackendImpl::getAvailableTemplates(
    std::vector<ipc::KvPersonalityTemplate> &_return, const std::string &location,
    const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager)
            return;
        // Null entries from the engine are skipped rather than reported.
        for (const personalities::KvPersonalityTemplateData *offered :
             designManager->availableTemplates(fromUtf8(deviceId), fromUtf8(location))) {
            if (offered)
                _return.push_back(toIpcPersonalityTemplate(*offered));
        }
    });
}

// The device id is unnamed and unused, so any value gives the same name.
void KvConfiguratorBackendImpl::getDefaultName(std::string &_return, const std::string &,
                                               const std::string &location)
{
    // Needs no design: the name follows from the location text alone.
    runOrThrow([&] {
        try {
            const fitter::fitlib::KvFitChipLocation parsed =
                fitter::fitlib::KvFitChipLocation::fromString(fromUtf8(location));
            // The parsed location's text becomes a C identifier. The parse therefore decides the
            // name, not the raw string given.
            _return = toUtf8(toCIdentifier(parsed.text()));
        } catch (const fitter::fitlib::KvFitChipLocationParseException &) {
            // No location, no name: the result stays as it was.
        }
    });
}

void KvConfiguratorBackendImpl::updatePersonality(
    ipc::KvPersonalityResult &_return, const std::string &location, const std::string &,
    const std::string &lockReason, const std::string &templateId,
    const std::map<std::string, std::string> &paramValues, const std::string &deviceId)
{
    // Errors go into _return.error. The personality field is filled only through the
    // getPersonality call at the end.
    runWithErr(_return.error, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager) {
            _return.error = noDesignFileOpenErr();
            return;
        }
        // The std::map keys are already unique, so each parameter is written once.
        config_hw::KvParamValueMap values;
        for (const auto &entry : paramValues)
            values[fromUtf8(entry.first)] = fromUtf8(entry.second);

        const QString device = fromUtf8(deviceId);
        const QString where = fromUtf8(location);
        const QString templateKey = fromUtf8(templateId);
        // A handler made without a migration manager has nothing to migrate
        // with: the personality is placed or updated directly.
        std::pair<bool, KvError> migrated(false, KvError::success());
        // The migration gets the first try. If it reports it handled the location, setPersonality
        // is skipped, and lockReason and the parameter values go unused.
        if (migrationManager)
            migrated =
                migrationManager->migratePersonalityAt(*designManager, device, where, templateKey);
        KvError error = migrated.second;
        // When no migration took place, its error is replaced by setPersonality's. For example, a
        // (false, error) pair still leads to a normal placement.
        if (!migrated.first)
            error = designManager->setPersonality(device, where, fromUtf8(lockReason), templateKey,
                                                  values);
        // On failure the personality field is not filled, so the caller sees only the error.
        if (error.isError()) {
            _return.error = toKvErr(error, ipc::KvErrType::UNSPECIFIED);
            return;
        }
        // Reads the result back with parameters, through the public getPersonality. This relocks
        // the recursive mutex and overwrites _return.error with the lookup's error.
        getPersonality(_return, location, deviceId);
    });
}

// Unlike setExpectedDevices, this reports an error when no design is held.
void KvConfiguratorBackendImpl::removePersonality(ipc::KvErr &_return, const std::string &location,
                                                  const std::string &deviceId)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // An empty template id places nothing: whatever stood there goes.
        _return = designManager
            ? toKvErr(designManager->setPersonality(fromUtf8(deviceId), fromUtf8(location),
                                                    QString(), QString(),
                                                    config_hw::KvParamValueMap()),
                      ipc::KvErrType::UNSPECIFIED)
            : noDesignFileOpenErr();
    });
}

// Includes the personality's parameters; getPersonalityInfo is the same lookup without them.
void KvConfiguratorBackendImpl::getPersonality(ipc::KvPersonalityResult &_return,
                                               const std::string &location,
                                               const std::string &deviceId)
{
    runWithErr(_return.error, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager) {
            _return.error = noDesignFileOpenErr();
            return;
        }
        fillPersonalityResult(_return, *designManager, location, deviceId, true);
    });
}

// The lighter form of getPersonality: the record comes without its parameters.
void KvConfiguratorBackendImpl::getPersonalityInfo(ipc::KvPersonalityResult &_return,
                                                   const std::string &location,
                                                   const std::string &deviceId)
{
    runWithErr(_return.error, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager) {
            _return.error = noDesignFileOpenErr();
            return;
        }
        fillPersonalityResult(_return, *designManager, location, deviceId, false);
    });
}

// The value is passed as text and any checking is left to the engine, whose error is returned as
// is.
void KvConfiguratorBackendImpl::setParamValue(ipc::KvErr &_return, const std::string &location,
                                              const std::string &paramId, const std::string &value,
                                              const std::string &deviceId)
{
    runWithErr(_return, [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        _return = designManager
            ? toKvErr(designManager->setParamValue(fromUtf8(deviceId), fromUtf8(location),
                                                   fromUtf8(paramId), fromUtf8(value)),
                      ipc::KvErrType::UNSPECIFIED)
            : noDesignFileOpenErr();
    });
}

// Appends the design's constraints for the target location and skips null entries. With no design
// held it leaves _return as given.
void KvConfiguratorBackendImpl::getConstraints(std::vector<ipc::KvConstraint> &_return,
                                               const std::string &targetLocation,
                                               const std::string &deviceId)
{
    runOrThrow([&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!designManager)
            return;
        for (const std::shared_ptr<validation::KvConstraintBase> &constraint :
             designManager->constraints(fromUtf8(deviceId), fromUtf8(targetLocation))) {
            if (constraint)
                _return.push_back(toIpcConstraint(*constraint));
        }
    });
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
