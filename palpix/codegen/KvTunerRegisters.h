#pragma once

#include "palpix/codegen/KvRegGroup.h"
#include "palpix/codegen/KvRegister.h"

namespace orvo {
namespace palpix {

namespace common {
class KvProperty;
}

// Creates a register of the tuning structures and adds it to its group; the
// group owns it from then on. Callers adjust value text, access and reset
// flag on the returned register afterwards, so that a rule of the structure
// overrides the access the property alone would give.
inline KvRegister *addRegister(KvRegGroup &group, common::KvProperty *property, int byteSize,
                               const char *name)
{
    return group.addItem(
        std::make_unique<KvRegister>(property, byteSize, QString::fromLatin1(name)));
}

} // namespace palpix
} // namespace orvo
