// The parameter, alias, route, resource-search and reset operations of the
// device modifier.

#include "KvDesignFileDeviceModifier.h"

#include "KvDesignFileManager.h"
#include "KvDesignFileUserPrompts.h"

#include <thrift/Thrift.h>

namespace orvo {
namespace config_toolkit {

KvDeviceChangeSet KvDesignFileDeviceModifier::setParamValue(const std::string &, const std::string &,
                                                            const std::string &, const std::string &,
                                                            const std::string &)
{
    KvDeviceChangeSet changes;
    changes.deviceId = device.id;
    return changes;
}

KvDeviceChangeSet KvDesignFileDeviceModifier::setAliases(const std::string &, const std::string &,
                                                         const QStringList &)
{
    KvDeviceChangeSet changes;
    changes.deviceId = device.id;
    return changes;
}

KvDeviceChangeSet KvDesignFileDeviceModifier::applyFixup(const config::ipc::KvFixup &)
{
    return KvDeviceChangeSet();
}

void KvDesignFileDeviceModifier::emitChanges(const KvDeviceChangeSet &changes)
{
    if (!changes.locations.empty())
        emit locationChanged(changes.locations);
    if (!changes.paramIds.empty())
        emit paramValueChanged(changes.paramIds);
}

void KvDesignFileDeviceModifier::updateAliases(std::function<void()>, const QString &, const QString &,
                                               QStringList)
{
}

void KvDesignFileDeviceModifier::resetParameters(std::function<void()>, const QString &,
                                                 const QString &)
{
}

bool KvDesignFileDeviceModifier::updateRoute(std::function<void()>, const config::ipc::KvRouteUpdate &,
                                             bool)
{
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

QString KvDesignFileDeviceModifier::templateId(const QString &)
{
    return QString();
}

config::ipc::KvRouteResult KvDesignFileDeviceModifier::routes()
{
    return config::ipc::KvRouteResult();
}

KvDesignFileDeviceModifier::LockReasons
KvDesignFileDeviceModifier::lockReasons(const config::ipc::KvLocationInfo &)
{
    return LockReasons();
}

KvDesignFileDeviceModifier::LockReasons KvDesignFileDeviceModifier::lockReasons(const QString &)
{
    return LockReasons();
}

QString KvDesignFileDeviceModifier::joinedMessages(const LockReasons &, int)
{
    return QString();
}

void KvDesignFileDeviceModifier::resourcesForFeature(const QString &,
                                                     std::vector<config::ipc::KvLocationInfo> &, bool)
{
}

std::vector<KvNotice> KvDesignFileDeviceModifier::featureNotices(const QString &)
{
    return {};
}

} // namespace config_toolkit
} // namespace orvo
