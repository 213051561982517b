/*
 * Small helpers for reading XML: a device's name for messages, boolean and decimal attribute
 * texts, and attribute strings. Each returns a default (empty text, false or the fallback) instead
 * of failing.
 */
#include "KvXmlUtils.h"

#include <QFileDevice>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

QString deviceName(const QIODevice *device)
{
    if (!device)
        return QString();
    if (const auto *file = qobject_cast<const QFileDevice *>(device))
        return file->fileName();
    return device->objectName();
}

bool isTrueText(const QStringRef &text)
{
    // Only exact text counts: "TRUE" and "1" are true, but "yes", " 1" and "01" are false.
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text == QLatin1String("1");
}

bool isTrueText(const QString &text) { return isTrueText(QStringRef(&text)); }

QString textAttribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

QString textAttribute(const QXmlStreamReader &reader, const char *name)
{
    return textAttribute(reader.attributes(), name);
}

int numberAttribute(const QXmlStreamAttributes &attributes, const char *name, int fallback)
{
    bool ok = false;
    // Parsed in base 10, so "0x10" fails and gives the fallback; a missing attribute fails the
    // same way.
    const int value = attributes.value(QLatin1String(name)).toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
