/*
 * Parses, prints, masks and compares versions of one to four dot-separated parts, where -1 marks
 * an absent patch or build part.
 */
#include "KvVersion.h"

#include <QCoreApplication>
#include <QStringList>

#include <tuple>

namespace orvo {
namespace config_toolkit {

KvResultOrError<KvVersion> KvVersion::fromString(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return KvError(QCoreApplication::translate("QApplication", "String version is empty"));

    const QStringList parts = t.split(QLatin1Char('.'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Missing parts keep these defaults: "3" gives 3.0 with patch and build -1.
    int values[4] = { 0, 0, -1, -1 };
    bool valid = parts.size() >= 1 && parts.size() <= 4;
    // Stops at the first part that is not a decimal integer, an empty one included.
    for (int i = 0; valid && i < parts.size(); ++i)
        values[i] = parts.at(i).toInt(&valid, 10);
    if (!valid)
        return KvError(
            QCoreApplication::translate("QApplication", "Invalid version number: %1").arg(t));
    return KvVersion(values[0], values[1], values[2], values[3]);
}

QString KvVersion::toString(bool full) const
{
    QString text = QStringLiteral("%1.%2").arg(major).arg(minor);
    if (full && patch != -1) {
        text += QStringLiteral(".%1").arg(patch);
        if (build != -1)
            text += QStringLiteral(".%1").arg(build);
    }
    return text;
}

KvVersion KvVersion::masked(const KvVersion &pattern, const KvVersion &version)
{
    return KvVersion(pattern.major == -1 ? -1 : version.major,
                     pattern.minor == -1 ? -1 : version.minor,
                     pattern.patch == -1 ? -1 : version.patch,
                     pattern.build == -1 ? -1 : version.build);
}

bool KvVersion::operator==(const KvVersion &o) const
{
    return major == o.major && minor == o.minor && patch == o.patch && build == o.build;
}

bool KvVersion::operator<(const KvVersion &o) const
{
    // Compared part by part, so an absent part (-1) sorts first: 1.2 is less than 1.2.0.
    return std::tie(major, minor, patch, build) < std::tie(o.major, o.minor, o.patch, o.build);
}

} // namespace config_toolkit
} // namespace orvo
