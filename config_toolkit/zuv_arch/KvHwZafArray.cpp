#include "KvHwZafArray.h"

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

const QMetaEnum &KvHwWox::connectionTypeMetaEnum()
{
    static const QMetaEnum metaEnum = QMetaEnum::fromType<ConnectionType>();
    return metaEnum;
}

std::ostream &operator<<(std::ostream &out, KvHwWox::ConnectionType type)
{
    const char *key = KvHwWox::connectionTypeMetaEnum().valueToKey(int(type));
    if (key)
        return out << key;
    return out << int(type);
}

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
