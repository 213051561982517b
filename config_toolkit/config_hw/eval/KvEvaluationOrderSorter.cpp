#include "KvEvaluationOrderSorter.h"

namespace orvo {
namespace config_toolkit {
namespace personalities {

KvEvaluationOrderSorter::KvEvaluationOrderSorter(
    const fitter::fitlib::KvResourceHierarchy *hierarchy)
    : m_hierarchy(hierarchy)
{ }

// The given order is the section's location order, which already puts a
// block before the blocks inside it; the dependency ordering replaces this.
void KvEvaluationOrderSorter::sort(std::vector<KvPersonality *> &) { }

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
