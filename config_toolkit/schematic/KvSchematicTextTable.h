#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <string>
#include <unordered_map>
#include <vector>

class QIODevice;

namespace orvo::config_toolkit::schematic {

// The text table of a clock or analog diagram: the resource name of each
// block, by its FFB type and instance index. Keys compare exactly.
class KvSchematicTextTable
{
public:
    using Names = std::unordered_map<std::string, std::unordered_map<int, std::string>>;

    // Adds the entry of one trimmed line: type, decimal index and name,
    // separated by spaces; later fields are ignored. Throws std::out_of_range
    // ("invalid vector<T> subscript") for a missing field, and for an index
    // that is no number or does not fit an int std::invalid_argument
    // ("invalid stoi argument") or std::out_of_range ("stoi argument out of
    // range"). The texts are part of what the user sees.
    void parseLine(const std::string &line);

    // "" when the type or the index is not in the table.
    std::string name(const std::string &type, int index) const;

    const Names &names() const { return m_names; }

private:
    Names m_names;
};

// Reads a text table: "Cannot open file. " and the path when it cannot be
// opened, the message of the first malformed line otherwise. A failure
// returns no part of the table.
KvResultOrError<KvSchematicTextTable> readSchematicTextTable(const QString &path);

// The same over a device that is open for reading; the file reader's body,
// also fed directly by the fuzz target.
KvResultOrError<KvSchematicTextTable> readSchematicTextTableData(QIODevice &device);

// The non-empty runs of characters between any of `separators`, in order.
std::vector<std::string> splitTokens(const std::string &text, const std::string &separators);

} // namespace orvo::config_toolkit::schematic
