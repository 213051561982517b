#pragma once

// Stand-ins of the firmware text helpers of hardware code generation, with
// the signatures that code generation will give them. They do the least the
// personality code generator needs until then: the preview is the note line
// alone, but it fails as the real one would on an include condition that
// does not evaluate; the tool commands are complete. Both are replaced in
// place when hardware code generation lands.

#include "KvPersonalityFirmwareEntry.h"
#include "KvToolCommand.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/personalities/KvPersonalityFirmware.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {
class IKvExprContext;
}
namespace config_hw {
namespace codegen {

// The code preview of one personality. Evaluates the include condition of
// every item that a preview shows (includes, defines, variables, functions,
// instructions, in that order) and returns the first failure; otherwise the
// preview note.
KvResultOrError<QString>
personalityPreviewText(const personalities::KvPersonalityFirmware &firmware,
                       const QStringList &aliases, expressions::IKvExprContext &context,
                       const QString &baseName);

// Appends, entry by entry and item by item, one command per tool item whose
// include condition holds in the entry's context, with the command and its
// arguments substituted there. The first failure ends the run and is
// returned; what was appended before it stays.
KvError collectToolCommands(const std::vector<personalities::KvPersonalityFirmwareEntry> &entries,
                            std::vector<KvToolCommand> &commands);

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
