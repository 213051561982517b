/*
 * Sorts a resource hierarchy's elements into per-category block trees and supplies the equality
 * and hash those trees and their table need. groupBlocksByCategory clears the caller's table and
 * starts groupBlocks on the root's children with no parent category. groupBlocks recurses
 * depth-first: it matches each element's location text against the category patterns, then either
 * hands the block back to its caller for nesting or files it as a new tree root in the shared
 * table. KvResourceCategoryHash keys that table.
 */
#include "KvDeviceBlockCategories.h"

#include <QHash>

#include <boost/container_hash/hash.hpp>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using devicedb::KvResourceCategory;

bool operator==(const KvBlockLocationInfo &a, const KvBlockLocationInfo &b)
{
    // The children comparison is recursive, because vector equality calls this operator on each
    // sub-block.
    return a.id == b.id && a.displayName == b.displayName && a.displayPath == b.displayPath
        && a.children == b.children;
}

size_t KvResourceCategoryHash::operator()(const KvResourceCategory &category) const
{
    size_t seed = 0;
    boost::hash_combine(seed, category.purpose);
    boost::hash_combine(seed, qHash(category.fileName));
    boost::hash_combine(seed, qHash(category.displayName));
    boost::hash_combine(seed, qHash(category.description));
    boost::hash_combine(seed, category.evalPriority);
    boost::hash_combine(seed, category.displayPriority);
    // An absent diagram type adds nothing to the seed, while a present one mixes in its integer
    // value.
    if (category.diagramType)
        boost::hash_combine(seed, static_cast<int>(*category.diagramType));
    return seed;
}

std::vector<KvBlockLocationInfo>
groupBlocks(const fitter::fitlib::KvChipElementList &elements,
            const std::optional<KvResourceCategory> &parentCategory,
            const devicedb::KvResourceCategoryPatterns &categories,
            KvBlocksByCategory &blocksByCategory)
{
    std::vector<KvBlockLocationInfo> staying;
    for (const auto &element : elements) {
        const QString id = element->location.text();
        const KvResourceCategory category = devicedb::matchResourceCategory(categories, id);
        // Children are grouped before this block exists. Trees they start are therefore filed
        // first, and the same-category children they return nest under this block.
        std::vector<KvBlockLocationInfo> children =
            groupBlocks(element->children, category, categories, blocksByCategory);
        KvBlockLocationInfo block { id, element->displayName, element->displayPath,
                                    std::move(children) };
        // Example: a child "ovak0.port0" of category A under "ovak0" of A stays nested. A child of
        // category B starts a B tree, and any A-category descendant of that child starts its own A
        // tree.
        if (parentCategory && *parentCategory == category)
            staying.push_back(std::move(block));
        else
            blocksByCategory[category].push_back(std::move(block));
    }
    return staying;
}

void groupBlocksByCategory(const fitter::fitlib::KvResourceHierarchy &hierarchy,
                           const devicedb::KvResourceCategoryPatterns &categories,
                           KvBlocksByCategory &blocksByCategory)
{
    blocksByCategory.clear();
    // Without a parent category nothing stays: the top call's list is empty.
    groupBlocks(hierarchy.root().children, std::nullopt, categories, blocksByCategory);
}

// operator[] default-constructs a missing entry, so asking for an unseen category adds an empty
// list to the table.
std::vector<KvBlockLocationInfo> &blocksOfCategory(KvBlocksByCategory &blocksByCategory,
                                                   const KvResourceCategory &category)
{
    return blocksByCategory[category];
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
