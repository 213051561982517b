/*
 * Prunes a freshly read diagram of what draws only wounded resources, in three passes run by
 * apply. First, components whose every resource location is wounded go, with their shapes. Second,
 * components and shapes whose tag text resolves to locations that are all wounded go; a tagged
 * wire shape takes the wire and its solder dots with it. Tag text is lower-cased, split on ", ",
 * and each entry is either looked up by name ("w:") or taken as a location ("wl:"). Last, the
 * remaining wires' dots are grouped by junction and those where fewer than three dots meet are
 * removed, so this pass sees only what the earlier ones left.
 */
#include "config_toolkit/schematic/KvSchematicWoundingFilter.h"

#include "config_toolkit/schematic/KvSchematicText.h"

#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>

namespace orvo::config_toolkit::schematic {

namespace {

// "a, b" is two entries; "a,b" stays one, which must then carry a prefix itself.
const std::string kDelimiter = ", ";
const std::string kNamePrefix = "w:";
// Not a match for "w:", since its second character is 'l', so each entry takes at most one branch
// of resolveTag.
const std::string kLocationPrefix = "wl:";

bool startsWith(const std::string &text, const std::string &prefix)
{
    // A text shorter than the prefix compares unequal rather than reading past its end.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Solder dots whose centres lie within this distance in both coordinates
// mark one junction.
constexpr double kDotTolerance = 0.1;

bool sameJunction(const KvPoint &a, const KvPoint &b)
{
    // The test is strict: centres exactly 0.1 apart in either coordinate are different junctions,
    // while (0, 0) and (0.05, 0.09) are one.
    return std::abs(a.x - b.x) < kDotTolerance && std::abs(a.y - b.y) < kDotTolerance;
}

// Groups dots by junction: a dot joins the first group (in order of creation)
// whose first centre lies within the tolerance, else it starts a new one. A
// grid of cells twice the tolerance wide finds the candidates: a group's
// first centre within the tolerance lies in one of the nine cells around the
// dot's own. The grouping is the same as a walk over all groups, without its
// quadratic cost. A centre that is not finite matches nothing.
class KvDotGroups
{
public:
    void add(const KvPoint &centre, const std::string &name)
    {
        // Such a group is never entered in a cell, so no later dot can join it.
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) {
            groups.push_back({ centre, { name } });
            return;
        }
        const Cell cell = cellOf(centre);
        // groups.size() stands for no match; the search keeps the lowest matching index, so the
        // oldest group wins when several are in reach.
        std::size_t best = groups.size();
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const auto found = cells.find(Cell { cell.x + dx, cell.y + dy });
                if (found == cells.end())
                    continue;
                for (const std::size_t index : found->second) {
                    // Each cell's list is appended in creation order, so once an index reaches
                    // best nothing later in that cell can beat it.
                    if (index >= best)
                        break;
                    if (sameJunction(groups[index].first, centre))
                        best = index;
                }
            }
        }
        if (best < groups.size()) {
            groups[best].names.push_back(name);
            return;
        }
        // Only a group's first centre is indexed; members joining later neither move it nor widen
        // its reach.
        cells[cell].push_back(groups.size());
        groups.push_back({ centre, { name } });
    }

    struct Group
    {
        KvPoint first;
        std::vector<std::string> names;
    };
    std::vector<Group> groups;

private:
    struct Cell
    {
        double x;
        double y;
        bool operator<(const Cell &other) const
        {
            // Lexicographic on x then y; cells are finite, so this stays a strict weak ordering
            // for the map.
            return x < other.x || (x == other.x && y < other.y);
        }
    };
    // Cells are whole numbers kept as doubles, so that coordinates of any
    // finite size have one (neighbours of very large cells coincide, and so
    // do the coordinates within the tolerance there).
    static Cell cellOf(const KvPoint &p)
    {
        constexpr double scale = 1 / (2 * kDotTolerance);
        // The scale is 5: a centre at (0.37, -0.02) falls in cell (1, -1). Coordinates within 0.1
        // differ by under 0.5 after scaling, so their cells differ by at most one.
        return { std::floor(p.x * scale), std::floor(p.y * scale) };
    }
    std::map<Cell, std::vector<std::size_t>> cells;
};

} // namespace

KvSchematicWoundingFilter::KvSchematicWoundingFilter(KvWoundedPredicate isWounded,
                                                     KvSchematicNameMap names)
    : m_isWounded(std::move(isWounded)), m_names(std::move(names))
{ }

void KvSchematicWoundingFilter::apply(KvSchematicContent &content)
{
    // Dot pruning must come last so junctions are judged on the wires the two removal passes
    // leave.
    removeWoundedComponents(content);
    removeWoundedTaggedItems(content);
    removeLoneSolderDots(content);
}

bool KvSchematicWoundingFilter::isWounded(const std::string &location) const
{
    return m_isWounded ? m_isWounded(location) : false;
}

void KvSchematicWoundingFilter::removeWoundedComponents(KvSchematicContent &content)
{
    std::vector<KvSchematicComponent> removed;
    std::vector<std::string> removedShapes;
    for (const KvSchematicComponent &component : content.components) {
        // With no resources, "all wounded" would hold vacuously, so such components are kept.
        if (component.resources.empty())
            continue;
        bool allWounded = true;
        for (const std::string &location : component.resources)
            allWounded = isWounded(location) && allWounded; // asks for every location
        if (allWounded) {
            removed.push_back(component);
            removedShapes.insert(removedShapes.end(), component.shapeIds.begin(),
                                 component.shapeIds.end());
        }
    }
    // Removing first matches commutes, so the shapes of all noted components
    // go in one pass.
    content.removeShapes(removedShapes);
    content.removeComponents(removed);
}

void KvSchematicWoundingFilter::removeWoundedTaggedItems(KvSchematicContent &content)
{
    std::vector<KvSchematicComponent> removedComponents;
    std::vector<std::string> removedShapes;
    for (const KvSchematicComponent &component : content.components) {
        // Tags that resolve to nothing count as not wounded, so untagged components stay.
        if (areTagsWounded(component.tags)) {
            removedComponents.push_back(component);
            removedShapes.insert(removedShapes.end(), component.shapeIds.begin(),
                                 component.shapeIds.end());
        }
    }
    content.removeShapes(removedShapes);
    content.removeComponents(removedComponents);

    // Keyed by the wire's own shape id; if two wires share one, the later wire is the one found.
    std::unordered_map<std::string, const KvSchematicWire *> wireByShape;
    for (const KvSchematicWire &wire : content.wires)
        wireByShape[wire.shapeId] = &wire;

    removedShapes.clear();
    std::vector<KvSchematicWire> removedWires;
    for (const std::string &id : content.shapeIds) {
        const auto shape = content.shapes.find(id);
        // Missing and null shapes are skipped, as are shapes whose tags resolve to nothing.
        if (shape == content.shapes.end() || !shape->second || !areTagsWounded(shape->second->tags))
            continue;
        removedShapes.push_back(id);
        const auto wire = wireByShape.find(id);
        if (wire != wireByShape.end()) {
            removedWires.push_back(*wire->second);
            removedShapes.push_back(wire->second->shapeId);
            // A removed wire's solder dots go with it, so they cannot count toward a junction
            // later.
            removedShapes.insert(removedShapes.end(), wire->second->dotShapeIds.begin(),
                                 wire->second->dotShapeIds.end());
        }
    }
    // The wire map points into the wire list: it is changed only after the
    // walk, in one pass.
    content.removeWires(std::move(removedWires));
    content.removeShapes(removedShapes);
}

void KvSchematicWoundingFilter::removeLoneSolderDots(KvSchematicContent &content)
{
    KvDotGroups junctions;
    for (const KvSchematicWire &wire : content.wires) {
        for (const std::string &name : wire.dotShapeIds) {
            const auto found = content.shapes.find(name);
            // Only ellipses listed as a wire's dots count; other shapes named there are left
            // alone.
            if (found == content.shapes.end() || !found->second
                || found->second->shapeType() != KvShapeType::ELLIPSE)
                continue;
            const auto &dot = static_cast<const KvShapeEllipse &>(*found->second);
            // Top-left plus half the size: x 10 with width 2 gives a centre x of 11.
            junctions.add({ dot.x + dot.width * 0.5, dot.y + dot.height * 0.5 }, name);
        }
    }
    std::vector<std::string> lone;
    for (const auto &group : junctions.groups) {
        // A dot listed by two wires counts twice, so two wires meeting at one dot make a group of
        // two, and both entries go.
        if (group.names.size() < 3)
            lone.insert(lone.end(), group.names.begin(), group.names.end());
    }
    content.removeShapes(lone);
}

std::vector<std::string> KvSchematicWoundingFilter::resolveTags(const std::string &tags) const
{
    if (tags.empty())
        return {};
    // Lowering makes "W:Pump" match the lower-case name key "pump"; "wl:" locations come back
    // lower-cased too.
    const std::vector<std::string> entries = splitString(asciiLower(tags), kDelimiter);
    // One entry without a reference prefix voids the whole tag text, not just that entry.
    if (entries.empty() || !hasOnlyReferenceTags(entries))
        return {};
    std::vector<std::string> locations;
    for (const std::string &entry : entries) {
        std::string location = resolveTag(entry);
        // A "w:" name that is not in the map is dropped; if every entry drops, the tags count as
        // not wounded.
        if (!location.empty())
            locations.push_back(std::move(location));
    }
    return locations;
}

std::string KvSchematicWoundingFilter::resolveTag(const std::string &entry) const
{
    if (startsWith(entry, kNamePrefix)) {
        const auto found = m_names.find(entry.substr(kNamePrefix.size()));
        return found == m_names.end() ? std::string() : found->second;
    }
    if (startsWith(entry, kLocationPrefix))
        return entry.substr(kLocationPrefix.size());
    return {};
}

bool KvSchematicWoundingFilter::areTagsWounded(const std::string &tags) const
{
    const std::vector<std::string> locations = resolveTags(tags);
    if (locations.empty())
        return false;
    bool allWounded = true;
    for (const std::string &location : locations)
        allWounded = isWounded(location) && allWounded; // asks for every location
    return allWounded;
}

void pruneWoundedResources(KvSchematicContent &content, KvWoundedPredicate isWounded,
                           KvSchematicNameMap names)
{
    // A new filter per call, since a filter is built for one run.
    KvSchematicWoundingFilter filter(std::move(isWounded), std::move(names));
    filter.apply(content);
}

bool hasOnlyReferenceTags(const std::vector<std::string> &entries)
{
    for (const std::string &entry : entries) {
        // Prefixes are lower-case and matched exactly, so callers must lower entries first, as
        // resolveTags does.
        if (!startsWith(entry, kNamePrefix) && !startsWith(entry, kLocationPrefix))
            return false;
    }
    return true;
}

std::vector<std::string> splitString(const std::string &text, const std::string &delimiter)
{
    std::vector<std::string> pieces;
    // An empty delimiter would never advance the search, so the text is one piece.
    if (delimiter.empty()) {
        if (!text.empty())
            pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t next = text.find(delimiter, start);
        const std::size_t end = next == std::string::npos ? text.size() : next;
        // "a, , b" with ", " gives "a" and "b": the empty run between the two delimiters is
        // skipped.
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        if (next == std::string::npos)
            break;
        start = next + delimiter.size();
    }
    return pieces;
}

} // namespace orvo::config_toolkit::schematic
