#include "KvGeneratorUtils.h"

#include "KvAtomicWriter.h"
#include "KvResources.h"
#include "KvToolVersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>

namespace orvo {
namespace config_toolkit {

static QString trGeneratorUtils(const char *text)
{
    return QCoreApplication::translate("KvGeneratorUtils", text);
}

QString KvGeneratorInfo::toolLines(const QString &prefix) const
{
    QString result;
    if (!toolName.isEmpty() && !toolVersion.isEmpty())
        result += trGeneratorUtils("%1%2: %3\n").arg(prefix, toolName, toolVersion);
    if (!libraryLocation.isEmpty() && !libraryVersion.isEmpty())
        result += trGeneratorUtils("%1Device Support Library (%2): %3\n")
                      .arg(prefix, libraryLocation, libraryVersion);
    return result;
}

// "/*" and "*/" split by a blank.
static QString commentDelimitersBroken(const QString &text)
{
    QString safe = text;
    safe.replace(QLatin1String("/*"), QLatin1String("/ *"));
    safe.replace(QLatin1String("*/"), QLatin1String("* /"));
    return safe;
}

void licenseHeader(QString &text, const QString &fileName, const QString &description,
                   const KvGeneratorInfo &info)
{
    const QString wrapped = wrapText(description, 75, QStringLiteral("\n* "));
    const KvToolVersionInfo versionInfo = readToolVersionInfo();
    initToolkitResources();
    QString banner;
    QFile file(QStringLiteral(":/resources/license"));
    if (file.open(QIODevice::ReadOnly))
        banner = QString::fromUtf8(file.readAll());
    static const QString prefix = QStringLiteral("* ");
    const QString lines = info.toolLines(prefix);
    // The fills are sequential on purpose: a placeholder that a value brings
    // in is filled by the later arguments.
    banner = banner.arg(fileName)
                 .arg(wrapped)
                 .arg(versionInfo.copyrightFirstYear())
                 .arg(versionInfo.copyrightLastYear())
                 .arg(QStringLiteral("\n"))
                 .arg(lines);
    // File name, description and tool texts come from outside, and the
    // sequential fills can join two of them: whatever they brought, the
    // banner's comment opens once at its start and closes once at its end.
    const int close = banner.lastIndexOf(QLatin1String("*/"));
    if (banner.startsWith(QLatin1String("/*")) && close >= 2)
        banner =
            banner.left(2) + commentDelimitersBroken(banner.mid(2, close - 2)) + banner.mid(close);
    text = banner + text;
}

QString wrapText(const QString &text, int width, const QString &breakText)
{
    QString result = text;
    int column = 0;
    int lastSpace = -1;
    const int length = text.length();
    for (int i = 0; i < length; ++i) {
        if (column > width && lastSpace > 0) {
            result.replace(lastSpace, 1, breakText);
            column = i - lastSpace - 1;
            lastSpace = -1;
        }
        const QChar c = result.at(i);
        if (c == QLatin1Char(' ')) {
            lastSpace = i;
            ++column;
        } else if (c == QLatin1Char('\n')) {
            lastSpace = -1;
            column = 0;
        } else {
            ++column;
        }
    }
    return result;
}

void wrapIncludeGuard(QString &text, const QString &name)
{
    const QString guard = toCIdentifier(name).toUpper();
    text = QStringLiteral("#if !defined(%1_H)\n#define %1_H\n\n").arg(guard) + text
        + QStringLiteral("\n#endif /* %1_H */\n").arg(guard);
}

void wrapExternC(QString &text)
{
    text = QStringLiteral("#if defined(__cplusplus)\nextern \"C\" {\n#endif\n\n") + text
        + QStringLiteral("\n#if defined(__cplusplus)\n}\n#endif\n\n");
}

void wrapConditional(QString &text, const QString &condition)
{
    if (condition.isEmpty())
        return;
    QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part.prepend(QLatin1Char('\t'));
    text = QStringLiteral("#if %1\n").arg(condition) + parts.join(QLatin1Char('\n'))
        + QStringLiteral("\n#endif //%1\n").arg(condition);
}

KvError createDirectory(const QString &path)
{
    if (!QDir().mkpath(path))
        return KvError(trGeneratorUtils("Unable to create directory."));
    return KvError::success();
}

KvError writeSentinelFile(const QString &directory, const KvGeneratorInfo &info,
                          const QString &baseName)
{
    const KvError created = createDirectory(directory);
    if (created.isError())
        return created;
    const QString path = QDir(directory).filePath(baseName + QStringLiteral(".timestamp"));
    QString content;
    licenseHeader(
        content, QFileInfo(path).fileName(),
        trGeneratorUtils("Sentinel file for determining if generated source is up to date."), info);
    const KvAtomicWriter::Status written = KvAtomicWriter::write(path, content);
    if (written.isError())
        return KvError(written.errorText);
    return KvError::success();
}

QString readFileText(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool writeFileIfChanged(const QString &path, const QString &text)
{
    bool written = false;
    writeFileIfChanged(path, text, written);
    return written;
}

KvError writeFileIfChanged(const QString &path, const QString &text, bool &written)
{
    written = false;
    if (readFileText(path) == text)
        return KvError::success();
    const KvError error = KvAtomicWriter::write(path, text).toError();
    written = !error.isError();
    return error;
}

KvError writeFilesIfChanged(const std::vector<std::pair<QString, QString>> &files)
{
    KvAtomicWriter writer;
    bool changed = false;
    for (const auto &file : files) {
        if (readFileText(file.first) == file.second)
            continue;
        writer.add(file.first, file.second);
        changed = true;
    }
    if (!changed)
        return KvError::success();
    return writer.commit().toError();
}

const QString &boolToString(bool value)
{
    static const QString trueText = QStringLiteral("true");
    static const QString falseText = QStringLiteral("false");
    return value ? trueText : falseText;
}

bool stringToBool(const QString &text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString toCIdentifier(const QString &text)
{
    QString result;
    // Every number character is kept (isLetterOrNumber below), so every one
    // of them, not only the decimal digits, must not start the identifier:
    // "\u00b2x" gives "_\u00b2x".
    bool pending = text.isEmpty() || text.at(0).isNumber();
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            if (pending)
                result += QLatin1Char('_');
            result += c;
            pending = false;
        } else {
            pending = true;
        }
    }
    return result;
}

QString nameVersionString(const QString &name, const QString &version)
{
    static const QString pattern = QStringLiteral("%1-%2");
    return pattern.arg(name, version);
}

KvResultOrError<KvNameVersion> parseNameVersion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return KvError(trGeneratorUtils("Exactly 1 dash should be in the string."));
    auto version = KvVersion::fromString(parts.at(1));
    if (!version.hasValue())
        return KvError(version.error());
    return KvNameVersion { parts.at(0), version.value() };
}

static bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text).hasMatch();
}

bool isDecimalText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A(?:[0-9]+)\\z"));
    return matchesWhole(pattern, text);
}

bool isDecimalNumberText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A(?:([0-9]*[.])?[0-9]+)\\z"));
    return matchesWhole(pattern, text);
}

bool isHexNumberText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A(?:0[xX][0-9a-fA-F]+)\\z"));
    return matchesWhole(pattern, text);
}

QString formatNumber(unsigned value, int base, int width)
{
    QString prefix;
    if (base == 8)
        prefix = QStringLiteral("0");
    else if (base == 16)
        prefix = QStringLiteral("0x");
    return prefix + QStringLiteral("%1").arg(value, width, base, QLatin1Char('0')).toUpper();
}

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case '\v':
    case '\f':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString withoutLineBreaks(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text)
        line.append(isLineBreak(c) ? QLatin1Char(' ') : c);
    return line;
}

} // namespace

QString commentSafeText(const QString &text)
{
    return commentDelimitersBroken(withoutLineBreaks(text));
}

QString directiveSafeText(const QString &text)
{
    QString line = commentSafeText(text);
    // A backslash (or its trigraph) at the end, even with blanks after it,
    // would join the following line to the directive.
    for (;;) {
        int end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        if (end > 0 && line.at(end - 1) == QLatin1Char('\\')) {
            line.truncate(end - 1);
        } else if (end >= 3 && line.midRef(end - 3, 3) == QLatin1String("?\?/")) {
            line.truncate(end - 3);
        } else {
            break;
        }
    }
    return line;
}

QString directiveStringText(const QString &text)
{
    const QString line = withoutLineBreaks(text);
    QString quoted;
    quoted.reserve(line.size() + line.size() / 8);
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            quoted.append(QLatin1Char('\\'));
        quoted.append(c);
        // Every "??" pair is broken, so "???" and "??=" alike lose their
        // trigraph; the escaped "?" is the same character to the compiler.
        if (c == QLatin1Char('?') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('?'))
            quoted.append(QLatin1Char('\\'));
    }
    return quoted;
}

void escapeForComment(QString &text)
{
    text.replace(QLatin1Char('*'), QStringLiteral("&#x2A;"));
    QSet<QChar> done;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() > 127 && !done.contains(c)) {
            done.insert(c);
            text.replace(c,
                         QStringLiteral("&#x") + QString::number(c.unicode(), 16).toUpper()
                             + QLatin1Char(';'));
        }
    }
}

void replaceMarker(const char *name, const QString &replacement, QString &text)
{
    const QString marker =
        QStringLiteral("${KvMark") + QLatin1String(name ? name : "") + QLatin1Char('}');
    text.replace(marker, replacement, Qt::CaseSensitive);
}

void replaceMarkers(const std::vector<std::pair<const char *, QString>> &markers, QString &text)
{
    for (const auto &marker : markers)
        replaceMarker(marker.first, marker.second, text);
}

} // namespace config_toolkit
} // namespace orvo
