#include "KvDesignFileDeviceModifier.h"

#include "KvDesignFileManager.h"
#include "KvDesignFileUserPrompts.h"

#include <thrift/Thrift.h>

#include <deque>

namespace orvo {
namespace config_toolkit {


KvDesignFileDeviceModifier::KvDesignFileDeviceModifier(KvDesignFileManager *manager,
                                                       config::ipc::KvDcDevice device, QObject *parent)
    : QObject(parent), manager(manager), device(std::move(device))
{
}

void KvDesignFileDeviceModifier::showException(const char *what)
{
    manager->prompts()->showError(QString::fromUtf8(what), QString(), QString());
}

config::ipc::KvPersonalityResult KvDesignFileDeviceModifier::personality(const std::string &location)
{
    config::ipc::KvPersonalityResult result;
    try {
        manager->backend()->getPersonality(result, location, device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return config::ipc::KvPersonalityResult();
    }
    return result;
}

std::vector<config::ipc::KvLocationInfo> KvDesignFileDeviceModifier::locations()
{
    std::vector<config::ipc::KvLocationInfo> trees;
    if (manager->fileName().isEmpty())
        return trees;
    try {
        manager->backend()->getLocations(trees, device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return {};
    }
    return trees;
}

std::vector<config::ipc::KvPersonalityTemplate>
KvDesignFileDeviceModifier::availableTemplates(const QString &location)
{
    std::vector<config::ipc::KvPersonalityTemplate> templates;
    try {
        manager->backend()->getAvailableTemplates(templates, location.toStdString(), device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return {};
    }
    return templates;
}

void KvDesignFileDeviceModifier::clearPlacementCache()
{
    ++cacheClears;
}

void KvDesignFileDeviceModifier::resourcesForFeature(const QString &feature,
                                                     std::vector<config::ipc::KvLocationInfo> &resources,
                                                     bool /*checkLocks*/)
{
    const std::vector<config::ipc::KvLocationInfo> trees = locations();
    std::deque<const config::ipc::KvLocationInfo *> queue;
    for (const config::ipc::KvLocationInfo &root : trees)
        queue.push_back(&root);
    while (!queue.empty()) {
        const config::ipc::KvLocationInfo *record = queue.front();
        queue.pop_front();
        for (const config::ipc::KvPersonalityTemplate &offered :
             availableTemplates(QString::fromStdString(record->id))) {
            if (QString::fromStdString(offered.id).indexOf(feature, 0, Qt::CaseInsensitive) >= 0) {
                resources.push_back(*record);
                break;
            }
        }
        for (const config::ipc::KvLocationInfo &child : record->children)
            queue.push_back(&child);
    }
}

void KvDesignFileDeviceModifier::enablePersonality(std::function<void()> callback,
                                                   const QString &location,
                                                   const QString &displayName,
                                                   const QString &templateId)
{
    edits.push_back({ QStringLiteral("enablePersonality"), { location, displayName, templateId },
                      bool(callback) });
    if (callback)
        callback();
}

void KvDesignFileDeviceModifier::disablePersonality(std::function<void()> callback,
                                                    const QString &location,
                                                    const QString &displayName)
{
    edits.push_back(
        { QStringLiteral("disablePersonality"), { location, displayName }, bool(callback) });
    if (callback)
        callback();
}

void KvDesignFileDeviceModifier::changeWithUndo(std::function<void()> callback,
                                                const QString &location,
                                                const QString &locationDisplayName,
                                                const QString &paramId,
                                                const QString &paramDisplayName,
                                                const QString &value)
{
    edits.push_back({ QStringLiteral("changeWithUndo"),
                      { location, locationDisplayName, paramId, paramDisplayName, value },
                      bool(callback) });
    if (callback)
        callback();
}

KvDeviceChangeSet KvDesignFileDeviceModifier::applyFixup(const config::ipc::KvFixup &fixup)
{
    KvDeviceChangeSet changes;
    changes.deviceId = device.id;
    const auto value = [&fixup](config::ipc::KvFixupDataKey::type key) {
        const auto found = fixup.fixupData.find(key);
        return found == fixup.fixupData.end() ? std::string() : found->second;
    };
    edits.push_back({ QStringLiteral("applyFixup"),
                      { QString::number(fixup.action),
                        QString::fromStdString(value(config::ipc::KvFixupDataKey::LOCATION)),
                        QString::fromStdString(value(config::ipc::KvFixupDataKey::PARAM_ID)),
                        QString::fromStdString(value(config::ipc::KvFixupDataKey::PARAM_VALUE)) },
                      false });
    if (fixup.action != config::ipc::KvFixupAction::PARAMETER_VALUE)
        return changes;
    config::ipc::KvErr result;
    try {
        manager->backend()->setParamValue(result, value(config::ipc::KvFixupDataKey::LOCATION),
                                          value(config::ipc::KvFixupDataKey::PARAM_ID),
                                          value(config::ipc::KvFixupDataKey::PARAM_VALUE), device.id);
    } catch (const apache::thrift::TException &e) {
        showException(e.what());
        return changes;
    }
    if (result.success)
        changes.paramIds.insert(QString::fromStdString(value(config::ipc::KvFixupDataKey::PARAM_ID)));
    else
        manager->prompts()->showError(QString::fromStdString(result.message), QString(), QString());
    return changes;
}

void KvDesignFileDeviceModifier::emitChanges(const KvDeviceChangeSet &changes)
{
    if (!changes.locations.empty())
        emit locationChanged(changes.locations);
    if (!changes.paramIds.empty())
        emit paramValueChanged(changes.paramIds);
}

} // namespace config_toolkit
} // namespace orvo
