#pragma once

#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

// One block of a category tree as the editor lists it.
struct KvBlockLocationInfo
{
    QString id; // the block's location text
    QString displayName;
    QString displayPath;
    // The sub-blocks of the same category, in hierarchy order.
    std::vector<KvBlockLocationInfo> children;
};

bool operator==(const KvBlockLocationInfo &a, const KvBlockLocationInfo &b);

// Consistent with KvResourceCategory's equality: every member, the diagram
// type only when present.
struct KvResourceCategoryHash
{
    size_t operator()(const devicedb::KvResourceCategory &category) const;
};

// Category -> the roots of its block trees.
using KvBlocksByCategory =
    std::unordered_map<devicedb::KvResourceCategory, std::vector<KvBlockLocationInfo>,
                       KvResourceCategoryHash>;

// The device's blocks sorted into the categories of its architecture view.
// These are operations of the per-device design, which groups once at the
// end of its construction.

// Clears the table, then groups the root's children (the root itself is no
// block of any category).
void groupBlocksByCategory(const fitter::fitlib::KvResourceHierarchy &hierarchy,
                           const devicedb::KvResourceCategoryPatterns &categories,
                           KvBlocksByCategory &blocksByCategory);

// Each element goes into its own category: nested under its parent's record
// (returned) when the parent has the same category, else as a new tree in
// the table. A tree is entered after everything below it, so the trees its
// descendants start stand before it.
std::vector<KvBlockLocationInfo>
groupBlocks(const fitter::fitlib::KvChipElementList &elements,
            const std::optional<devicedb::KvResourceCategory> &parentCategory,
            const devicedb::KvResourceCategoryPatterns &categories,
            KvBlocksByCategory &blocksByCategory);

// The trees of one category; a category without blocks gets an empty entry,
// which stays in the table.
std::vector<KvBlockLocationInfo> &blocksOfCategory(KvBlocksByCategory &blocksByCategory,
                                                   const devicedb::KvResourceCategory &category);

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
