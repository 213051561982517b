/*
 * Supplies the QMetaEnum of each Q_ENUM in the pin records, each cached in a function-local
 * static, and prints a pad function type through writeEnumKey using that cached meta-enum.
 */
#include "KvHwPins.h"

#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// Each looked up once; read-only afterwards, from any thread.
const QMetaEnum &KvHwPadFunction::functionTypeMetaEnum()
{
    static const QMetaEnum metaEnum = QMetaEnum::fromType<FunctionType>();
    return metaEnum;
}

const QMetaEnum &KvHwPad::padTypeMetaEnum()
{
    static const QMetaEnum metaEnum = QMetaEnum::fromType<PadType>();
    return metaEnum;
}

const QMetaEnum &KvHwPinPackage::layoutTypeMetaEnum()
{
    static const QMetaEnum metaEnum = QMetaEnum::fromType<LayoutType>();
    return metaEnum;
}

std::ostream &operator<<(std::ostream &out, KvHwPadFunction::FunctionType type)
{
    // Reuses the cached meta-enum instead of calling QMetaEnum::fromType on every print.
    return fitter::fitlib::writeEnumKey(out, KvHwPadFunction::functionTypeMetaEnum(), int(type));
}

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
