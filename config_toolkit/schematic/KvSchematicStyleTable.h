#pragma once

#include "config_toolkit/schematic/KvSchematicStyle.h"

#include <map>
#include <string>
#include <vector>

namespace orvo::config_toolkit::schematic {

struct KvSchematicContent;

// The distinct styles of a drawing's listed shapes, numbered "0", "1", ... in
// KvStyle order: what a generator hands out as its style list and refers to
// from each shape's style.
class KvSchematicStyleTable
{
public:
    KvSchematicStyleTable() = default;
    explicit KvSchematicStyleTable(const KvSchematicContent &content);

    std::vector<KvSchematicStyle> styles() const;
    // False when the content has no such shape; otherwise true with the id of
    // the shape's style in the state (its None style where it has none for
    // the state), "" when that style is not numbered.
    bool styleIdOf(const KvSchematicContent &content, const std::string &shapeId,
                   const std::string &state, std::string &id) const;

private:
    std::map<KvStyle, KvSchematicStyle> m_styles;
};

} // namespace orvo::config_toolkit::schematic
