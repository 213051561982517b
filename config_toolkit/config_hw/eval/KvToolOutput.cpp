#include "KvToolOutput.h"

#include <QRegularExpression>
#include <QVector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {
namespace impl {

QHash<QString, QString> parseToolOutputParams(const QByteArray &standardOutput)
{
    // The name is the longest run without white space that is followed by
    // an equals sign, so "param:a=b=c" names "a=b".
    static const QRegularExpression paramLine(QStringLiteral("\\Aparam:(\\S+)=(.*)\\z"),
                                              QRegularExpression::DotMatchesEverythingOption);
    QHash<QString, QString> params;
    const QString text = QString::fromLocal8Bit(standardOutput);
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    for (QStringRef line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.startsWith(QLatin1String("param:")))
            continue;
        const QRegularExpressionMatch match = paramLine.match(line.toString());
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1);
        if (!params.contains(name))
            params.insert(name, match.captured(2));
    }
    return params;
}

} // namespace impl
} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
