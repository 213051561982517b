#pragma once

#include "KvCodeGenOutput.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvGeneratorUtils.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// The base name of the wrapper files kvcfg.h and kvcfg.c.
const QString &wrapperBaseName();

// The wrapper header: includes every registered header in order and
// declares init_kvcfg_all. Written last in a run, after every other writer.
// A file that cannot be written is an error naming it and the cause; it is
// then not recorded as written.
KvError writeWrapperHeader(KvCodeGenOutput &output, const KvGeneratorInfo &info);
// The wrapper source: init_kvcfg_all calls every registered init function
// in order.
KvError writeWrapperSource(KvCodeGenOutput &output, const KvGeneratorInfo &info);

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
