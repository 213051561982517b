// A tool run from an expression prints what it likes: whatever its standard
// output holds, reading its "param:" lines gives exactly the values a plain
// scan of the lines finds (first line per name wins), never a crash.
#include "config_toolkit/config_hw/eval/KvToolOutput.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>
#include <cstdlib>

using orvo::config_toolkit::config_hw::eval::impl::parseToolOutputParams;

namespace {

bool isAsciiSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// The same rule written without a regular expression: after "param:", the
// name ends at the last '=' before the first white space (the name needs at
// least one character); the value is the rest of the line.
QHash<QString, QString> scanLines(const QByteArray &bytes)
{
    QHash<QString, QString> found;
    const QString text = QString::fromLocal8Bit(bytes);
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.startsWith(QLatin1String("param:")))
            continue;
        const QString rest = line.mid(6);
        int end = 0;
        while (end < rest.size() && !isAsciiSpace(rest.at(end)))
            ++end;
        const int equals = rest.leftRef(end).lastIndexOf(QLatin1Char('='));
        if (equals < 1)
            continue;
        const QString name = rest.left(equals);
        if (!found.contains(name))
            found.insert(name, rest.mid(equals + 1));
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QHash<QString, QString> params = parseToolOutputParams(bytes);
    if (params != scanLines(bytes))
        abort();
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.key().isEmpty())
            abort();
        for (QChar c : it.key()) {
            if (isAsciiSpace(c))
                abort();
        }
    }
    return 0;
}
