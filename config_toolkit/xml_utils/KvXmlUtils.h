#pragma once

#include <QString>
#include <QStringRef>

class QIODevice;

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

// The file name of a file device, the object name of any other device.
QString deviceName(const QIODevice *device);

// Attribute texts read as booleans: "true" in any case, or "1".
bool isTrueText(const QString &text);
bool isTrueText(const QStringRef &text);

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
