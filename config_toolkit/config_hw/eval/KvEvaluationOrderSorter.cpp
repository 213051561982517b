/*
 * Sorts personalities into evaluation order using a (dependency depth, level) key for each chip
 * element. sort finds each personality's element through the hierarchy, keys it with depthOf and
 * levelOf, stable-sorts the pairs and writes the personalities back in place. depthOf walks the
 * hierarchy's dependency lists recursively through computeDepth. That walk fills m_depths, which
 * later calls reuse, and uses a per-query in-progress set that cuts cycles; levelOf fills m_levels
 * the same way.
 */
#include "KvEvaluationOrderSorter.h"

#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <algorithm>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace personalities {

using fitter::fitlib::KvChipElementSpec;

// The hierarchy may be null; sort then leaves every order as it was given.
KvEvaluationOrderSorter::KvEvaluationOrderSorter(
    const fitter::fitlib::KvResourceHierarchy *hierarchy)
    : m_hierarchy(hierarchy)
{ }

void KvEvaluationOrderSorter::sort(std::vector<KvPersonality *> &personalities)
{
    // Without a hierarchy nothing can be keyed, and zero or one personality is already in order.
    if (!m_hierarchy || personalities.size() < 2)
        return;
    // Per call, location text -> element found for it (null when none), so personalities sharing a
    // location cost one findNode.
    QHash<QString, const KvChipElementSpec *> elements;
    std::vector<std::pair<std::pair<int, int>, KvPersonality *>> keyed;
    keyed.reserve(personalities.size());
    for (KvPersonality *personality : personalities) {
        const fitter::fitlib::KvFitChipLocation location = personality->chipLocation();
        auto found = elements.constFind(location.text());
        if (found == elements.constEnd())
            found = elements.insert(location.text(), m_hierarchy->findNode(location));
        const KvChipElementSpec *element = found.value();
        // A location with no element gets (0, 0), the smallest possible key, so it sorts ahead of
        // every element that has a dependency or a non-empty location.
        keyed.emplace_back(element ? std::make_pair(depthOf(element), levelOf(element))
                                   : std::make_pair(0, 0),
                           personality);
    }
    // Stable: personalities on equal footing keep the section's order, so a
    // pass over the same design always reports in the same order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // keyed has exactly one entry per input, so every slot is overwritten and none is left over.
    for (std::size_t i = 0; i < keyed.size(); ++i)
        personalities[i] = keyed[i].second;
}

int KvEvaluationOrderSorter::depthOf(const KvChipElementSpec *element)
{
    // Each top-level query gets a fresh cycle guard, while the depths it finds stay in m_depths
    // for later queries.
    QHash<const KvChipElementSpec *, bool> inProgress;
    return computeDepth(element, inProgress);
}

int KvEvaluationOrderSorter::computeDepth(const KvChipElementSpec *element,
                                          QHash<const KvChipElementSpec *, bool> &inProgress)
{
    const auto known = m_depths.constFind(element);
    if (known != m_depths.constEnd())
        return known.value();
    // A cycle. For example, A depends on B and B on A: computing A visits B, B finds A in progress
    // and counts it 0, so B is stored as 1 and A as 2.
    if (inProgress.contains(element))
        return 0;
    int depth = 0;
    if (m_hierarchy) {
        const auto &dependencies = m_hierarchy->dependencies();
        // The map's keys are the model's own (mutable) elements; looking one
        // up changes nothing.
        const auto listed = dependencies.find(const_cast<KvChipElementSpec *>(element));
        // Only an element listed with a non-empty dependency list recurses; every other element
        // keeps depth 0.
        if (listed != dependencies.end() && !listed->second.empty()) {
            inProgress.insert(element, true);
            for (const KvChipElementSpec *dependency : listed->second)
                depth = std::max(depth, computeDepth(dependency, inProgress) + 1);
            // Removed after its dependencies so that another branch reaching this element by a
            // different path is not taken for a cycle.
            inProgress.remove(element);
        }
    }
    // Stored even when the value was found inside a cycle, so later queries return it as is.
    m_depths.insert(element, depth);
    return depth;
}

int KvEvaluationOrderSorter::levelOf(const KvChipElementSpec *element)
{
    const auto known = m_levels.constFind(element);
    if (known != m_levels.constEnd())
        return known.value();
    // The number of name parts, e.g. a location of three names gives 3; sort only passes elements
    // that were found, never null.
    const int level = static_cast<int>(element->location.names().size());
    m_levels.insert(element, level);
    return level;
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
