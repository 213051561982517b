#include "IKvPersonalityEvaluator.h"

namespace orvo {
namespace config_toolkit {
namespace personalities {

namespace {
// Known at run time under the name the signal's signature uses, so that
// personalityChanged can be queued and spied on; linked in with the
// interface's destructor.
[[maybe_unused]] const int personalityEvaluatorArgumentType =
    qRegisterMetaType<const KvPersonality *>("const KvPersonality*");
} // namespace

IKvPersonalityEvaluator::~IKvPersonalityEvaluator() = default;

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
