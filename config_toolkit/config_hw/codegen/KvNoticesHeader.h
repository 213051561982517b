#pragma once

#include "KvCodeGenOutput.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvError.h"
#include "config_toolkit/KvGeneratorUtils.h"

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// "kvcfg_notices": the base name of the notices header (and its guard).
const QString &noticesBaseName();
// "kvcfg_notices.h".
const QString &noticesFileName();

// One "#error" (severity 0) or "#warning" (severity 1) line per root-cause
// notice, in list order: "message (owner display path)" as a string literal
// that stays on its line whatever the texts hold.
void appendNoticeDirectives(QString &text, const std::vector<KvDesignNotice> &notices);

// Writes the notices header into the output directory (made when missing)
// and registers it, so that the wrapper includes it. A directory that cannot
// be made or a file that cannot be written is an error naming the cause;
// nothing is registered then.
KvError writeNoticesHeader(KvCodeGenOutput &output, const std::vector<KvDesignNotice> &notices,
                           const QString &outputDirectory, const KvGeneratorInfo &info);

// Puts the include line of the notices header in front of a generated
// header's text (all generated files lie in one directory).
void prependNoticesInclude(QString &text);

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
