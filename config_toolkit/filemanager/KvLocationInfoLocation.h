#pragma once

#include "config_toolkit/KvLocation.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace orvo {
namespace config_toolkit {

// Where in a design a notice belongs: the device, the hardware location
// (block) in it, the personality concerned and an item below that. Empty
// texts stand for "the whole": no device id is the whole design, no
// location id the whole device.
class KvLocationInfoLocation : public KvLocation
{
public:
    KvLocationInfoLocation(QString deviceId, QString locationId, QString templateId,
                           QString detailId, QString displayText);

    QString displayName() const override;
    // Always four entries: device, location, template, detail.
    QStringList path() const override;
    std::unique_ptr<KvLocation> clone() const override;

    QString deviceId;
    QString locationId;
    QString templateId;
    QString detailId;
    QString displayText;
};

} // namespace config_toolkit
} // namespace orvo
