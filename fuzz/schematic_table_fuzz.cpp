// A text table comes from the device-support library: whatever it holds,
// reading gives a table or the text of its first bad line. Each line is
// also parsed on its own and checked against the standard library's
// conversion, whose outcome (value, no number, out of range) the table's
// own conversion must match while it words its failures its own way.
#include "config_toolkit/schematic/KvSchematicTextTable.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace orvo::config_toolkit::schematic;

namespace {

enum class LineOutcome { Stored, MissingField, NotANumber, OutOfRange };

// The reference reading of one line: fields, then std::stoi.
LineOutcome referenceOutcome(const std::string &line, std::string &type, int &index,
                             std::string &name)
{
    const std::vector<std::string> fields = splitTokens(line, " ");
    if (fields.empty())
        return LineOutcome::MissingField;
    type = fields[0];
    if (fields.size() < 2)
        return LineOutcome::MissingField;
    try {
        index = std::stoi(fields[1]);
    } catch (const std::invalid_argument &) {
        return LineOutcome::NotANumber;
    } catch (const std::out_of_range &) {
        return LineOutcome::OutOfRange;
    }
    if (fields.size() < 3)
        return LineOutcome::MissingField;
    name = fields[2];
    return LineOutcome::Stored;
}

void checkOneLine(const std::string &line)
{
    std::string type, name;
    int index = 0;
    const LineOutcome expected = referenceOutcome(line, type, index, name);
    KvSchematicTextTable table;
    LineOutcome got = LineOutcome::Stored;
    try {
        table.parseLine(line);
    } catch (const std::invalid_argument &e) {
        if (std::string(e.what()) != "invalid stoi argument")
            abort();
        got = LineOutcome::NotANumber;
    } catch (const std::out_of_range &e) {
        const std::string what = e.what();
        if (what == "invalid vector<T> subscript")
            got = LineOutcome::MissingField;
        else if (what == "stoi argument out of range")
            got = LineOutcome::OutOfRange;
        else
            abort();
    }
    if (got != expected)
        abort();
    if (got == LineOutcome::Stored && table.name(type, index) != name)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly | QIODevice::Text))
        abort();
    const auto result = readSchematicTextTableData(buffer);
    if (!result.hasValue()) {
        const QString &message = result.error().message();
        if (result.error().code != -1
            || (message != QLatin1String("invalid vector<T> subscript")
                && message != QLatin1String("invalid stoi argument")
                && message != QLatin1String("stoi argument out of range")))
            abort();
    } else {
        // Every stored name is a non-empty field: no space in it.
        for (const auto &byType : result.value().names()) {
            if (byType.first.empty() || byType.first.find(' ') != std::string::npos)
                abort();
            for (const auto &byIndex : byType.second) {
                if (byIndex.second.empty() || byIndex.second.find(' ') != std::string::npos)
                    abort();
            }
        }
    }
    checkOneLine(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}
