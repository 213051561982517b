/*
 * Caches the ConnectionType meta-enum and prints connection types by key name through it.
 */
#include "KvHwZafArray.h"

#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

const QMetaEnum &KvHwWox::connectionTypeMetaEnum()
{
    // Static local: looked up on the first call, then shared by every caller.
    static const QMetaEnum metaEnum = QMetaEnum::fromType<ConnectionType>();
    return metaEnum;
}

std::ostream &operator<<(std::ostream &out, KvHwWox::ConnectionType type)
{
    return fitter::fitlib::writeEnumKey(out, KvHwWox::connectionTypeMetaEnum(), int(type));
}

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
