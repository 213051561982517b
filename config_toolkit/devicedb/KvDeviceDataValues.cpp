/*
 * Recognises the value spellings used in device files: boolean words and integers, "NA",
 * semicolon-separated number lists, and file names joined to a library directory. The word tests
 * share one case-insensitive comparison over a short list of words. parseNumberList checks the
 * whole text against the list pattern before it splits, so the split never meets an empty or
 * malformed entry.
 */
#include "KvDeviceDataValues.h"

#include <QDir>

#include <QRegularExpression>
#include <QStringList>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

bool isOneOf(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const QRegularExpression &numberListPattern()
{
    // Built on first use and shared by every call. Each entry is decimal digits, or "0x"/"0X"
    // followed by hex digits: "1;0x1F" matches, while "1;", ";1", "-1" and the empty text do not.
    static const QRegularExpression pattern(
        QStringLiteral("^(([0-9]+|0[xX][0-9a-fA-F]+)(;([0-9]+|0[xX][0-9a-fA-F]+))*)$"));
    return pattern;
}

} // namespace

bool isTrueValue(const QString &text)
{
    if (isOneOf(text, { "Y", "YES", "TRUE" }))
        return true;
    bool ok = false;
    // "0" and negative integers count as boolean but not true. A number too large for 32 bits
    // fails toInt and is neither.
    const int value = text.toInt(&ok, 10);
    return ok && value > 0;
}

bool isBooleanValue(const QString &text)
{
    return isOneOf(text, { "Y", "YES", "TRUE", "N", "NO", "FALSE" }) || isIntegerValue(text);
}

bool isNaValue(const QString &text)
{
    return text.compare(QLatin1String("NA"), Qt::CaseInsensitive) == 0;
}

bool isIntegerValue(const QString &text)
{
    bool ok = false;
    text.toInt(&ok, 10);
    return ok;
}

bool isNumberList(const QString &text) { return numberListPattern().match(text).hasMatch(); }

std::vector<int> parseNumberList(const QString &text)
{
    if (!isNumberList(text))
        return {};
    std::vector<int> numbers;
    const QStringList entries = text.split(QLatin1Char(';'));
    numbers.reserve(entries.size());
    for (const QString &entry : entries) {
        // Example: "0x1F" drops its two-character prefix and reads "1F" in base 16 as 31, while
        // "10" reads as 10.
        const bool hex = entry.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        bool ok = false;
        const int value = hex ? entry.mid(2).toInt(&ok, 16) : entry.toInt(&ok, 10);
        // An entry beyond 32 bits would otherwise read as 0 and select index
        // 0 of whatever the list filters: such a list selects nothing.
        if (!ok)
            return {};
        numbers.push_back(value);
    }
    return numbers;
}

QString libraryFilePath(const QString &baseDir, const QString &name)
{
    if (name.isEmpty())
        return baseDir;
    // Example: ("lib", "../a.kvdata") gives "lib/../a.kvdata", and ("lib", ":/x") gives "lib/:/x".
    if (QDir::isAbsolutePath(name) && !name.startsWith(QLatin1Char(':')))
        return name;
    return baseDir + QLatin1Char('/') + name;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
