#include "KvModelRevision.h"

#include <atomic>

namespace orvo {
namespace palpix {
namespace common {

// Models live in the thread of their application object, but a test or a
// tool may build one elsewhere: the counter itself must not tear.
static std::atomic<quint64> modelRevision { 0 };

quint64 KvModelRevision::current() { return modelRevision.load(std::memory_order_relaxed); }

void KvModelRevision::advance() { modelRevision.fetch_add(1, std::memory_order_relaxed); }

} // namespace common
} // namespace palpix
} // namespace orvo
