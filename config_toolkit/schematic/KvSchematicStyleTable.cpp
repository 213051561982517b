/*
 * Numbers the distinct styles of a content's listed shapes and answers which number a shape uses
 * in a state. The constructor gathers every state's KvStyle into an ordered set, so equal styles
 * share one entry and ids follow KvStyle's operator<. styleIdOf looks a shape's style up in that
 * map, so it is meant to be asked about the content the table was built from.
 */
#include "KvSchematicStyleTable.h"

#include "config_toolkit/schematic/KvSchematicContent.h"

#include <set>

namespace orvo::config_toolkit::schematic {

KvSchematicStyleTable::KvSchematicStyleTable(const KvSchematicContent &content)
{
    std::set<KvStyle> distinct;
    for (const std::string &id : content.shapeIds) {
        const auto shape = content.shapes.find(id);
        // Ids in the order list without a shape entry add no styles.
        if (shape == content.shapes.end())
            continue;
        for (const auto &state : shape->second->styles)
            distinct.insert(state.second);
    }
    // Three distinct styles get "0", "1" and "2", in set order.
    int next = 0;
    for (const KvStyle &style : distinct) {
        KvSchematicStyle numbered;
        numbered.style = style;
        numbered.id = std::to_string(next++);
        m_styles.emplace(style, std::move(numbered));
    }
}

std::vector<KvSchematicStyle> KvSchematicStyleTable::styles() const
{
    std::vector<KvSchematicStyle> list;
    list.reserve(m_styles.size());
    for (const auto &entry : m_styles)
        list.push_back(entry.second);
    return list;
}

bool KvSchematicStyleTable::styleIdOf(const KvSchematicContent &content, const std::string &shapeId,
                                      const std::string &state, std::string &id) const
{
    const auto shape = content.shapes.find(shapeId);
    if (shape == content.shapes.end())
        return false;
    const auto &states = shape->second->styles;
    const auto style = states.find(state);
    // A missing state falls back to styleSetNone, which has a number only if some listed shape
    // also uses it.
    const auto numbered = m_styles.find(style == states.end() ? styleSetNone() : style->second);
    id = numbered == m_styles.end() ? std::string() : numbered->second.id;
    return true;
}

} // namespace orvo::config_toolkit::schematic
