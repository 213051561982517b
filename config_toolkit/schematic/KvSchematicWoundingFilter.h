#pragma once

#include "config_toolkit/schematic/KvSchematicContent.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::config_toolkit::schematic {

// True when the resource at the location text is wounded on the device.
using KvWoundedPredicate = std::function<bool(std::string)>;
// Lower-case names to lower-case location texts.
using KvSchematicNameMap = std::unordered_map<std::string, std::string>;

// Removes from a freshly read content what draws only wounded resources, then
// the solder dots where fewer than three wires meet. Made for one run.
class KvSchematicWoundingFilter
{
public:
    // An empty predicate counts every location as not wounded.
    KvSchematicWoundingFilter(KvWoundedPredicate isWounded, KvSchematicNameMap names);

    void apply(KvSchematicContent &content);

    void removeWoundedComponents(KvSchematicContent &content);
    void removeWoundedTaggedItems(KvSchematicContent &content);
    void removeLoneSolderDots(KvSchematicContent &content);

    // Location texts of a tag text; empty when any entry is no reference.
    std::vector<std::string> resolveTags(const std::string &tags) const;
    // One entry's location, or empty.
    std::string resolveTag(const std::string &entry) const;
    // At least one location, and every one wounded.
    bool areTagsWounded(const std::string &tags) const;

private:
    bool isWounded(const std::string &location) const;

    KvWoundedPredicate m_isWounded;
    KvSchematicNameMap m_names;
};

// Runs a filter over the content once.
void pruneWoundedResources(KvSchematicContent &content, KvWoundedPredicate isWounded,
                           KvSchematicNameMap names);

// Every entry starts with "w:" or "wl:".
bool hasOnlyReferenceTags(const std::vector<std::string> &entries);
// Pieces between occurrences of the delimiter, empty pieces dropped.
std::vector<std::string> splitString(const std::string &text, const std::string &delimiter);

} // namespace orvo::config_toolkit::schematic
