#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

class QIODevice;

namespace orvo::config_toolkit::schematic {

// What the instance file of a clock or analog diagram says of its named
// instances: the block (FFB type and index) or port pin (port number and
// index) each stands for, which are switches, and their tooltips. Names are
// UTF-8 as written in the file, except the tooltip keys, whose ASCII letters
// are lower-cased (as every name the diagram's maps are keyed by).
struct KvSchematicInstanceData
{
    std::unordered_map<std::string, std::pair<std::string, int>> ffbInstances;
    std::unordered_map<std::string, std::pair<int, int>> portInstances;
    std::unordered_map<std::string, std::string> toolTips;
    std::unordered_set<std::string> switchInstances;

    // Ordered, so that whoever walks them does so in the same order on every
    // platform.
    std::set<std::string> ffbInstanceNames() const;
    std::set<std::string> portInstanceNames() const;
    // "" or -1 for a name that is absent.
    std::string ffbType(const std::string &name) const;
    int ffbIndex(const std::string &name) const;
    int portNumber(const std::string &name) const;
    int portIndex(const std::string &name) const;
};

// Reads an instance file: "Could not open file: %1" or "Error encountered
// during parsing: %1" on failure. A document that merely ends early gives
// the instances completed before the end.
KvResultOrError<KvSchematicInstanceData> readSchematicInstanceFile(const QString &path);

// The same over a device that is open for reading; the file reader's body,
// also fed directly by the fuzz target.
KvResultOrError<KvSchematicInstanceData> readSchematicInstanceData(QIODevice &device);

} // namespace orvo::config_toolkit::schematic
