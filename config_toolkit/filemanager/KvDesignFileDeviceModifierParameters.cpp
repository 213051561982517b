// The device modifier's parameters, aliases, routes, lock reasons and
// resource search: the direct edits the undo commands replay, the edits with
// undo that push those commands, and the queries they are built on.

#include "KvDesignFileDeviceModifier.h"

#include "KvDesignFileManager.h"
#include "KvDesignFileUserPrompts.h"
#include "KvResetUndoCommand.h"
#include "KvRouteUndoCommand.h"
#include "KvUpdateAliasesUndoCommand.h"

#include <QUndoStack>

#include <thrift/Thrift.h>

#include <deque>
#include <utility>

namespace orvo {
namespace config_toolkit {

namespace {

// A backend edit that reports in its result starts as a failure with no
// message, so that an answer the backend never filled counts as failed.
config::ipc::KvErr unansweredBackendEdit()
{
    config::ipc::KvErr result;
    result.success = false;
    result.message.clear();
    return result;
}

std::string fixupEntryText(const config::ipc::KvFixup &fixup, config::ipc::KvFixupDataKey::type key)
{
    const auto found = fixup.fixupData.find(key);
    return found == fixup.fixupData.end() ? std::string() : found->second;
}

// The texts in their first order, each once.
QStringList distinctReasonTexts(const QStringList &texts)
{
    QStringList kept;
    for (const QString &text : texts) {
        if (!kept.contains(text))
            kept << text;
    }
    return kept;
}

void addLockReasonText(KvDesignFileDeviceModifier::LockReasons &reasons, int key,
                       const std::string &reason)
{
    if (!reason.empty())
        reasons[key] << QString::fromStdString(reason);
}

} // namespace

KvDeviceChangeSet KvDesignFileDeviceModifier::setParamValue(const std::string &location,
                                                            const std::string &locationDisplayName,
                                                            const std::string &paramId,
                                                            const std::string &paramDisplayName,
                                                            const std::string &value)
{
    KvDeviceChangeSet changes;
    changes.deviceId = device.id;
    const std::set<std::string> before = personalityLocations();
    config::ipc::KvErr result = unansweredBackendEdit();
    try {
        manager->backend()->setParamValue(result, location, paramId, value, device.id);
    } catch (const apache::thrift::TException &e) {
        result.success = false;
        result.message = e.what();
    }
    // Only what the engine added or removed elsewhere: the edited location
    // keeps its personality, its parameter is named below.
    addPersonalityDifference(before, personalityLocations(), changes);
    changes.paramIds.insert(QString::fromStdString(paramId));
    if (!result.success) {
        manager->prompts()->showError(tr("Error setting parameter.\n[%1, %2]")
                                          .arg(QString::fromStdString(locationDisplayName),
                                               QString::fromStdString(paramDisplayName)),
                                      QString::fromStdString(result.message), QString());
    }
    return changes;
}

KvDeviceChangeSet KvDesignFileDeviceModifier::setAliases(const std::string &location,
                                                         const std::string &displayName,
                                                         const QStringList &aliases)
{
    KvDeviceChangeSet changes;
    changes.deviceId = device.id;
    const std::set<std::string> before = personalityLocations();
    std::vector<std::string> texts;
    texts.reserve(size_t(aliases.size()));
    for (const QString &alias : aliases)
        texts.push_back(alias.toStdString());
    config::ipc::KvErr result = unansweredBackendEdit();
    try {
        manager->backend()->setAliases(result, location, device.id, texts);
    } catch (const apache::thrift::TException &e) {
        result.success = false;
        result.message = e.what();
    }
    // Named also when the backend refused: views show again what it holds.
    changes.locations.insert(QString::fromStdString(location));
    addPersonalityDifference(before, personalityLocations(), changes);
    if (!result.success) {
        manager->prompts()->showError(
            tr("Error setting aliases.\n%1").arg(QString::fromStdString(displayName)),
            QString::fromStdString(result.message), QString());
    }
    return changes;
}

KvDeviceChangeSet KvDesignFileDeviceModifier::applyFixup(const config::ipc::KvFixup &fixup)
{
    using Key = config::ipc::KvFixupDataKey;
    const std::string location = fixupEntryText(fixup, Key::LOCATION);
    const std::string displayName = fixupEntryText(fixup, Key::LOCATION_DISPLAY_NAME);
    switch (fixup.action) {
    case config::ipc::KvFixupAction::ENABLE_BLOCK: {
        KvPersonalityState state;
        state.templateId = fixupEntryText(fixup, Key::TEMPLATE_ID);
        // A fix-up that names no template has nothing to enable. Applied as
        // it stands, its empty state would remove the location's personality:
        // the opposite of what it asks for.
        if (state.templateId.empty()) {
            KvDeviceChangeSet unchanged;
            unchanged.deviceId = device.id;
            return unchanged;
        }
        return applyPersonalityState(location, displayName, state);
    }
    case config::ipc::KvFixupAction::DISABLE_BLOCK:
        return applyPersonalityState(location, displayName, KvPersonalityState());
    case config::ipc::KvFixupAction::PARAMETER_VALUE:
        return setParamValue(location, displayName, fixupEntryText(fixup, Key::PARAM_ID),
                             fixupEntryText(fixup, Key::PARAM_DISPLAY_NAME),
                             fixupEntryText(fixup, Key::PARAM_VALUE));
    default:
        return KvDeviceChangeSet();
    }
}

void KvDesignFileDeviceModifier::emitChanges(const KvDeviceChangeSet &changes)
{
    if (!changes.locations.empty())
        emit locationChanged(changes.locations);
    if (!changes.paramIds.empty())
        emit paramValueChanged(changes.paramIds);
}

void KvDesignFileDeviceModifier::updateAliases(std::function<void()> callback,
                                               const QString &location, const QString &displayName,
                                               QStringList newAliases)
{
    // Not compared with the current aliases: the same list is still an edit
    // the user made, and its command refreshes the views of the location.
    QStringList current = aliases(location);
    manager->undoStack()->push(new KvUpdateAliasesUndoCommand(this, std::move(callback), location,
                                                              displayName, std::move(newAliases),
                                                              std::move(current)));
}

void KvDesignFileDeviceModifier::resetParameters(std::function<void()> callback,
                                                 const QString &location,
                                                 const QString &displayName)
{
    manager->undoStack()->push(new KvResetUndoCommand(
        this, tr("Reset '%1' Parameters").arg(displayName), callback, location, displayName));
}

bool KvDesignFileDeviceModifier::updateRoute(std::function<void()> callback,
                                             const config::ipc::KvRouteUpdate &update,
                                             bool reportErrors)
{
    const config::ipc::KvRouteResult current = routes();
    config::ipc::KvRoute previousRoute;
    for (const config::ipc::KvRoute &route : current.routes) {
        if (route.id == update.id) {
            previousRoute = route;
            break;
        }
    }
    // Every field the update may touch is set, so that undo puts back what
    // was there, empty lists included.
    config::ipc::KvRouteUpdate previous;
    previous.id = previousRoute.id;
    previous.__set_routeAlias(previousRoute.routeAlias);
    previous.__set_locked(previousRoute.locked);
    previous.__set_lockedDynamicSwitches(previousRoute.lockedDynamicSwitches);

    auto *command = new KvRouteUndoCommand(this, std::move(callback), update, previous);
    manager->undoStack()->push(command);
    // The stack keeps the command (limit 1 drops only older ones), so its
    // outcome can still be read after the push.
    const KvError outcome = command->result();
    if (outcome.code == 0)
        return true;
    if (reportErrors)
        manager->prompts()->showError(tr("Error updating route."), outcome.message(), QString());
    return false;
}

std::vector<config::ipc::KvParam> KvDesignFileDeviceModifier::parameters(const QString &location)
{
    if (location.isEmpty() || manager->fileName().isEmpty())
        return {};
    const config::ipc::KvPersonalityResult result = personality(location.toStdString());
    if (!result.error.success || !result.__isset.personality)
        return {};
    return result.personality.parameters;
}

QString KvDesignFileDeviceModifier::templateId(const QString &location)
{
    if (manager->fileName().isEmpty())
        return QString();
    config::ipc::KvPersonalityResult result;
    try {
        manager->backend()->getPersonalityInfo(result, location.toStdString(), device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return QString();
    }
    if (!result.error.success || !result.__isset.personality)
        return QString();
    return QString::fromStdString(result.personality.templateData.id);
}

config::ipc::KvRouteResult KvDesignFileDeviceModifier::routes()
{
    config::ipc::KvRouteResult result;
    try {
        manager->backend()->getRoutes(result, device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        config::ipc::KvRouteResult failed;
        failed.error.success = false;
        return failed;
    }
    return result;
}

KvDesignFileDeviceModifier::LockReasons
KvDesignFileDeviceModifier::lockReasons(const config::ipc::KvLocationInfo &info)
{
    LockReasons reasons;
    if (manager->fileName().isEmpty())
        return reasons;
    config::ipc::KvPersonalityResult result;
    try {
        manager->backend()->getPersonalityInfo(result, info.id, device.id);
        // A locked personality makes its location read-only, and nothing
        // else may be enabled there either.
        if (result.error.success && result.__isset.personality) {
            addLockReasonText(reasons, READ_ONLY, result.personality.lockReason);
            addLockReasonText(reasons, CANNOT_ENABLE, result.personality.lockReason);
        }
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
    }
    // A locked location takes no new personality, while one already there
    // can still be configured.
    addLockReasonText(reasons, CANNOT_ENABLE, info.lockReason);
    return reasons;
}

KvDesignFileDeviceModifier::LockReasons
KvDesignFileDeviceModifier::lockReasons(const QString &location)
{
    if (manager->fileName().isEmpty())
        return LockReasons();
    const config::ipc::KvLocationInfo info = locationInfo(location.toStdString());
    if (info.id.empty())
        return LockReasons();
    return lockReasons(info);
}

QString KvDesignFileDeviceModifier::joinedMessages(const LockReasons &reasons, int key)
{
    const auto found = reasons.find(key);
    if (found == reasons.end())
        return QString();
    return distinctReasonTexts(found->second).join(QStringLiteral("\n\n"));
}

void KvDesignFileDeviceModifier::resourcesForFeature(
    const QString &feature, std::vector<config::ipc::KvLocationInfo> &resources, bool checkLocks)
{
    QStringList refusals;
    const std::vector<config::ipc::KvLocationInfo> trees = locations();
    // Breadth first over every tree: a block comes before its sub-blocks.
    std::deque<const config::ipc::KvLocationInfo *> queue;
    for (const config::ipc::KvLocationInfo &root : trees)
        queue.push_back(&root);
    while (!queue.empty()) {
        const config::ipc::KvLocationInfo &record = *queue.front();
        queue.pop_front();
        for (const config::ipc::KvLocationInfo &child : record.children)
            queue.push_back(&child);

        bool matches = false;
        for (const config::ipc::KvPersonalityTemplate &offered :
             availableTemplates(QString::fromStdString(record.id))) {
            if (QString::fromStdString(offered.id).indexOf(feature, 0, Qt::CaseInsensitive) >= 0) {
                matches = true;
                break;
            }
        }
        if (!matches)
            continue;
        if (!checkLocks) {
            resources.push_back(record);
            continue;
        }
        const LockReasons reasons = lockReasons(record);
        const QString readOnly = joinedMessages(reasons, READ_ONLY);
        const QString cannotEnable = joinedMessages(reasons, CANNOT_ENABLE);
        if (!readOnly.isEmpty()) {
            refusals << readOnly;
        } else if (!cannotEnable.isEmpty() && !hasPersonality(QString::fromStdString(record.id))) {
            refusals << cannotEnable;
        } else {
            resources.push_back(record);
        }
    }
    // When something was accepted the refusals are no news; when nothing
    // matched at all the caller says so itself.
    if (resources.empty() && !refusals.isEmpty()) {
        manager->prompts()->showError(tr("The only resources found to configure have read-only "
                                         "contents or cannot be enabled."),
                                      distinctReasonTexts(refusals).join(QStringLiteral("\n\n")),
                                      QString());
    }
}

std::vector<KvNotice> KvDesignFileDeviceModifier::featureNotices(const QString &feature)
{
    const auto grouped = noticesByOwner(manager->notices());
    std::vector<config::ipc::KvLocationInfo> found;
    resourcesForFeature(feature, found, false);
    std::vector<KvNotice> collected;
    const QString deviceId = QString::fromStdString(device.id);
    for (const config::ipc::KvLocationInfo &resource : found) {
        const auto group = grouped.find({ deviceId, QString::fromStdString(resource.id) });
        if (group != grouped.end())
            collected.insert(collected.end(), group->second.begin(), group->second.end());
    }
    return collected;
}

} // namespace config_toolkit
} // namespace orvo
