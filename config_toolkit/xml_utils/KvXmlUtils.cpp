#include "KvXmlUtils.h"

#include <QFileDevice>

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
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text == QLatin1String("1");
}

bool isTrueText(const QString &text) { return isTrueText(QStringRef(&text)); }

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
