#pragma once

#include <QHash>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
class KvResourceHierarchy;
struct KvChipElementSpec;
} // namespace fitlib
} // namespace fitter
namespace personalities {

class KvPersonality;

// Orders the personalities of one resource category for evaluation: a block
// whose element depends on other elements comes after them (dependency
// depth), and with equal depths a shallower location comes first (level,
// the number of name parts). Both values are memoised per chip element for
// the sorter's lifetime: the chip model does not change under it.
class KvEvaluationOrderSorter
{
public:
    explicit KvEvaluationOrderSorter(const fitter::fitlib::KvResourceHierarchy *hierarchy);

    // Ascending (depth, level); a personality on no element of the chip
    // counts (0, 0). Equal pairs keep the order they were given in.
    void sort(std::vector<KvPersonality *> &personalities);

    // 0 without dependencies, else one more than the deepest dependency. An
    // element met again while its own depth is being computed (a cycle in
    // the dependency lists) counts 0 there, so the recursion always ends.
    int depthOf(const fitter::fitlib::KvChipElementSpec *element);
    int levelOf(const fitter::fitlib::KvChipElementSpec *element);

private:
    int computeDepth(const fitter::fitlib::KvChipElementSpec *element,
                     QHash<const fitter::fitlib::KvChipElementSpec *, bool> &inProgress);

    const fitter::fitlib::KvResourceHierarchy *m_hierarchy;
    QHash<const fitter::fitlib::KvChipElementSpec *, int> m_depths;
    QHash<const fitter::fitlib::KvChipElementSpec *, int> m_levels;
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
