#pragma once

#include "config_toolkit/devicedb/KvResourceCategory.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// "kvcfg_" followed by the category's file name, unchanged: the base name of
// the category's generated pair and of its code previews. Kept below both
// the hardware code generator and the design manager, which name the same
// files. A file name may hold blanks, "-" or ".", so every C name made from
// the base name (include guard, init function) goes through toCIdentifier.
inline QString categoryFileBaseName(const devicedb::KvResourceCategory &category)
{
    return QStringLiteral("kvcfg_") + category.fileName;
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
