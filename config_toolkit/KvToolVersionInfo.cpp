#include "KvToolVersionInfo.h"

#include "config_toolkit/KvBranding.h"
#include "KvResources.h"

#include <QFile>
#include <QTextStream>

namespace orvo {
namespace config_toolkit {

int KvToolVersionInfo::copyrightFirstYear() const
{
    return branding::copyrightFirstYear;
}

int KvToolVersionInfo::copyrightLastYear() const
{
    return branding::copyrightLastYear;
}

KvToolVersionInfo readKeyValueFile(const QString &path)
{
    KvToolVersionInfo info;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // Splits at every '=': a value holding '=' is cut at it, and a line without '='
            // becomes a key with an empty value.
            const QStringList parts = line.split(QLatin1Char('='));
            const QString key = parts.value(0);
            // The first line with a key wins over later duplicates.
            if (!info.entries.contains(key))
                info.entries.insert(key, parts.value(1));
        }
    }
    const auto it = info.entries.constFind(QStringLiteral("Version"));
    if (it != info.entries.constEnd()) {
        const auto parsed = KvVersion::fromString(it.value());
        // An unreadable file or an unparsable Version leaves the default version 0.0.0.0.
        if (parsed.hasValue())
            info.version = parsed.value();
    }
    return info;
}

KvToolVersionInfo readToolVersionInfo()
{
    initToolkitResources();
    return readKeyValueFile(QStringLiteral(":/resources/version.txt"));
}

QString productName()
{
    return QStringLiteral("OrvoSuite");
}

QString productIdeName()
{
    return productName() + QStringLiteral(" IDE");
}

} // namespace config_toolkit
} // namespace orvo
