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

// Orders the personalities of one resource category for evaluation, by
// values memoised per resource node (a dependency depth and a count).
//
// Until the dependency-ordered evaluation pass lands, sort() keeps the
// order it is given: the memo tables stay empty.
class KvEvaluationOrderSorter
{
public:
    explicit KvEvaluationOrderSorter(const fitter::fitlib::KvResourceHierarchy *hierarchy);

    void sort(std::vector<KvPersonality *> &personalities);

private:
    const fitter::fitlib::KvResourceHierarchy *m_hierarchy;
    QHash<const fitter::fitlib::KvChipElementSpec *, int> m_depths;
    QHash<const fitter::fitlib::KvChipElementSpec *, int> m_counts;
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
