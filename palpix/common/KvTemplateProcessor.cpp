#include "KvTemplateProcessor.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvClock.h"

#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <stdexcept>

namespace orvo {
namespace palpix {
namespace common {

void KvTemplateProcessor::setVariable(const QByteArray &name, const QString &value)
{
    m_variables[QString::fromLatin1(name)] = value;
}

QString KvTemplateProcessor::variable(const QByteArray &name) const
{
    const auto it = m_variables.find(QString::fromLatin1(name));
    return it == m_variables.end() ? QString() : it->second;
}

void KvTemplateProcessor::prepare(const QString &fileBase)
{
    m_variables.clear();
    const QDateTime now = config_toolkit::KvClock::now();
    setVariable("GENERATOR", config_toolkit::generatorName());
    setVariable("DATE", QString::number(now.date().year()));
    // In the C locale: generated sources carry ASCII digits whatever the
    // user's locale, and the run need not build the system locale (which
    // QDateTime::toString does) for one line of a comment.
    setVariable("FULL_DATE", QLocale::c().toString(now, QStringLiteral("MM/dd/yyyy HH:mm:ss")));
    QString user = QString::fromLatin1(qgetenv("USER"));
    if (user.isEmpty())
        user = QString::fromLatin1(qgetenv("USERNAME"));
    setVariable("USER", user);
    setVariable("FILE_BASE", fileBase);
    setVariable("FILE_BASE_UPPER", fileBase.toUpper());
}

void KvTemplateProcessor::expandLine(QString &line) const
{
    // A marker is "`$" and a name up to the next "`". Most lines have none,
    // and a plain search finds them without running a pattern over every
    // line. Markers are taken from the line as read: a marker brought in by
    // a value is not searched for itself.
    const QLatin1String open("`$");
    const QLatin1Char close('`');
    int start = line.indexOf(open);
    if (start < 0)
        return;
    const QString original = line;
    while (start >= 0) {
        const int end = original.indexOf(close, start + open.size());
        if (end < 0)
            break;
        const QString name = original.mid(start + open.size(), end - start - open.size());
        start = original.indexOf(open, end + 1);
        const auto it = m_variables.find(name);
        if (it == m_variables.end())
            throw std::runtime_error("Replacement string was not processed");
        line.replace(QStringLiteral("`$") + name + QLatin1Char('`'), it->second, Qt::CaseSensitive);
    }
}

QString KvTemplateProcessor::processTemplate(const QString &resourcePath) const
{
    QString result;
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    QTextStream in(&file);
    while (!in.atEnd()) {
        QString line = in.readLine();
        expandLine(line);
        result += line;
        result += QLatin1Char('\n');
    }
    return result;
}

} // namespace common
} // namespace palpix
} // namespace orvo
