/*
 * Holds the four ids that place a notice in a design, plus its display text, and exposes them
 * through the KvLocation interface.
 */
#include "KvLocationInfoLocation.h"

namespace orvo {
namespace config_toolkit {

KvLocationInfoLocation::KvLocationInfoLocation(QString deviceId, QString locationId,
                                               QString templateId, QString detailId,
                                               QString displayText)
    : deviceId(std::move(deviceId)),
      locationId(std::move(locationId)),
      templateId(std::move(templateId)),
      detailId(std::move(detailId)),
      displayText(std::move(displayText))
{
}

QString KvLocationInfoLocation::displayName() const
{
    return displayText;
}

QStringList KvLocationInfoLocation::path() const
{
    // Empty ids stay in place, so each id keeps its fixed index; a design-wide location is four
    // empty strings.
    return { deviceId, locationId, templateId, detailId };
}

std::unique_ptr<KvLocation> KvLocationInfoLocation::clone() const
{
    return std::make_unique<KvLocationInfoLocation>(*this);
}

} // namespace config_toolkit
} // namespace orvo
