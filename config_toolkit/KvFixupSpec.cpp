/*
 * Builds fix-up specifications for design notices. Each builder starts from the three texts that
 * locate a block (device, location and its display text), adds the keys its action needs, and
 * pairs that map with an action number and the text offered to the user. The resulting value holds
 * its own copy of the map.
 */
#include "KvFixupSpec.h"

#include <QObject>

#include <utility>

namespace orvo {
namespace config_toolkit {
namespace validation {

// The map is copied into the member, while the description is moved in.
KvFixupSpec::KvFixupSpec(int action, const std::unordered_map<int, QString> &data,
                         QString description)
    : action(action), data(data), description(std::move(description))
{ }

namespace {

std::unordered_map<int, QString>
fixupSpecBlockData(const QString &deviceId, const QString &location, const QString &locationDisplay)
{
    // The three keys differ, so each appears exactly once; emplace would keep an earlier text if a
    // key repeated.
    std::unordered_map<int, QString> data;
    data.emplace(KvFixupDataKey::DEVICE_ID, deviceId);
    data.emplace(KvFixupDataKey::LOCATION, location);
    data.emplace(KvFixupDataKey::LOCATION_DISPLAY_NAME, locationDisplay);
    return data;
}

} // namespace

KvFixupSpec makeEnableBlockFixup(const QString &deviceId, const QString &location,
                                 const QString &locationDisplay, const QString &templateKey,
                                 const QString &description)
{
    std::unordered_map<int, QString> data = fixupSpecBlockData(deviceId, location, locationDisplay);
    // The enable fix-up ends with four keys: device, location, location display and template.
    data.emplace(KvFixupDataKey::TEMPLATE_ID, templateKey);
    return KvFixupSpec(KvFixupAction::ENABLE_BLOCK, data, description);
}

KvFixupSpec makeDisableBlockFixup(const QString &deviceId, const QString &location,
                                  const QString &locationDisplay, const QString &blockDisplay)
{
    // The offered text is built here through translation, so a block display "Timer 2" gives
    // "Disable Timer 2".
    return KvFixupSpec(KvFixupAction::DISABLE_BLOCK,
                       fixupSpecBlockData(deviceId, location, locationDisplay),
                       QObject::tr("Disable %1").arg(blockDisplay));
}

KvFixupSpec makeSetParamFixup(const QString &deviceId, const QString &location,
                              const QString &locationDisplay, const QString &paramId,
                              const QString &paramValue, const QString &paramDisplayName,
                              const QString &description)
{
    std::unordered_map<int, QString> data = fixupSpecBlockData(deviceId, location, locationDisplay);
    // The parameter keys join the three block keys, giving six entries in all.
    data.emplace(KvFixupDataKey::PARAM_ID, paramId);
    data.emplace(KvFixupDataKey::PARAM_VALUE, paramValue);
    data.emplace(KvFixupDataKey::PARAM_DISPLAY_NAME, paramDisplayName);
    return KvFixupSpec(KvFixupAction::PARAMETER_VALUE, data, description);
}

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
