#pragma once

#include <QString>
#include <QStringRef>

class QIODevice;
class QXmlStreamAttributes;
class QXmlStreamReader;

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

// The file name of a file device, the object name of any other device.
QString deviceName(const QIODevice *device);

// Attribute texts read as booleans: "true" in any case, or "1".
bool isTrueText(const QString &text);
bool isTrueText(const QStringRef &text);

// An attribute's text as it stands; empty when the attribute is missing.
QString textAttribute(const QXmlStreamAttributes &attributes, const char *name);
// The same, of the reader's current element.
QString textAttribute(const QXmlStreamReader &reader, const char *name);

// An attribute read as a decimal number; `fallback` when it is missing or is
// no number.
int numberAttribute(const QXmlStreamAttributes &attributes, const char *name, int fallback = 0);

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
