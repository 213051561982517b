#pragma once

#include <QtGlobal>

namespace orvo {
namespace palpix {
namespace common {

// A number that moves on whenever anything a configuration file holds may
// have changed in any sensing model of the process: the value of a
// property (signalled or set silently, as register read-backs and resets
// do), a name, an object added to or taken from a set. Whoever notes the
// number when it serialises a model knows, while the number stays the same,
// that serialising it again would give the same text. A change in another
// model of the process moves it too: that costs one serialisation more,
// never a wrong answer.
class KvModelRevision
{
public:
    static quint64 current();
    static void advance();
};

} // namespace common
} // namespace palpix
} // namespace orvo
