#include "KvSchematicTextTable.h"

#include "config_toolkit/KvRegularFile.h"

#include <QCoreApplication>
#include <QIODevice>

#include <climits>
#include <cstdint>
#include <stdexcept>

namespace orvo::config_toolkit::schematic {

namespace {

// The texts of a bad line are fixed words the user sees, not whatever this
// platform's standard library says for an index out of range or a failed
// number conversion.
const char textTableMissingField[] = "invalid vector<T> subscript";
const char textTableNotANumber[] = "invalid stoi argument";
const char textTableOutOfRange[] = "stoi argument out of range";

const std::string &textTableField(const std::vector<std::string> &fields, std::size_t i)
{
    if (i >= fields.size())
        throw std::out_of_range(textTableMissingField);
    return fields[i];
}

bool textTableIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Decimal, as the C library reads an int: leading white space and a sign
// are taken, reading stops at the first non-digit, and what follows is
// ignored.
int textTableIndex(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && textTableIsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!tooLarge) {
            magnitude = magnitude * 10 + (text[i] - '0');
            tooLarge = magnitude > std::int64_t(INT_MAX) + 1;
        }
    }
    if (i == digitsStart)
        throw std::invalid_argument(textTableNotANumber);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (tooLarge || value > INT_MAX || value < INT_MIN)
        throw std::out_of_range(textTableOutOfRange);
    return int(value);
}

KvSchematicTextTable readTextTableLines(QIODevice &device)
{
    KvSchematicTextTable table;
    while (!device.atEnd()) {
        const QByteArray line = device.readLine();
        const int nul = line.indexOf('\0');
        const QString text =
            QString::fromLatin1(line.constData(), nul < 0 ? line.size() : nul).trimmed();
        table.parseLine(text.toStdString());
    }
    return table;
}

} // namespace

std::vector<std::string> splitTokens(const std::string &text, const std::string &separators)
{
    std::vector<std::string> tokens;
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(separators, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = text.find_first_not_of(separators, end);
    }
    return tokens;
}

void KvSchematicTextTable::parseLine(const std::string &line)
{
    const std::vector<std::string> fields = splitTokens(line, " ");
    const std::string &type = textTableField(fields, 0);
    const int index = textTableIndex(textTableField(fields, 1));
    m_names[type][index] = textTableField(fields, 2);
}

std::string KvSchematicTextTable::name(const std::string &type, int index) const
{
    const auto byType = m_names.find(type);
    if (byType == m_names.end())
        return std::string();
    const auto byIndex = byType->second.find(index);
    return byIndex == byType->second.end() ? std::string() : byIndex->second;
}

KvResultOrError<KvSchematicTextTable> readSchematicTextTableData(QIODevice &device)
{
    try {
        return readTextTableLines(device);
    } catch (const std::exception &e) {
        return KvError::fromException(e);
    }
}

KvResultOrError<KvSchematicTextTable> readSchematicTextTable(const QString &path)
{
    // Only a regular file is opened: a FIFO or a device named by a device
    // view would block or never end.
    KvRegularFile file(path);
    if (!file.openRegular()) {
        return KvError(
            -1, QCoreApplication::translate("KvSchematicTextTable", "Cannot open file. ") + path);
    }
    file.setTextModeEnabled(true);
    return readSchematicTextTableData(file);
}

} // namespace orvo::config_toolkit::schematic
