#pragma once

// The firmware text helpers of hardware code generation: the header and
// source of one generated pair (one block per personality instance), the
// required-version macros of the libraries its personalities need, the code
// preview of one personality and the external tool commands of a set of
// personalities. Nothing here touches the file system; every operation
// appends to texts or lists that the caller owns.

#include "KvPersonalityFirmwareEntry.h"
#include "KvToolCommand.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/KvVersion.h"
#include "config_toolkit/personalities/KvPersonalityFirmware.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {
class IKvExprContext;
}
namespace config_hw {
namespace codegen {

// Library id to the lowest version that the personalities of one generated
// pair accept, in QString order of the ids.
using KvLibraryRequirements = std::map<QString, KvVersion>;
// Takes the name of an init function that a generated source defines.
using KvInitFunctionRegistration = std::function<void(const QString &)>;

// The complete header and source texts of one generated pair named
// `baseName` (appended to `header` and `source`, which the caller passes
// empty). The first failure of an item is returned and the texts are then
// partial; the caller writes nothing. The init function is registered when
// the instructions give a body, even when they fail after giving it.
KvError writePersonalitySources(const std::vector<personalities::KvPersonalityFirmwareEntry> &blocks,
                                const KvLibraryRequirements &requirements,
                                const QString &baseName, const QString &description,
                                const KvInitFunctionRegistration &registerInitFunction,
                                QString &header, QString &source, const KvGeneratorInfo &info);

// "#define <ID>_REQUIRED_MAJOR 2" and the MINOR, PATCH and BUILD lines whose
// part is above 0, per library in key order. <ID> is the upper-cased id made
// a C identifier; ids that meet on one <ID> are written once, with the
// highest of their versions.
KvResultOrError<QString> requiredVersionMacros(const KvLibraryRequirements &requirements);

// The code preview of one personality: its includes, defines, variable and
// function definitions and init function in one text under the preview
// note. The base name is that of the personality's generated pair, so the
// init function carries the generated one's name.
KvResultOrError<QString>
personalityPreviewText(const personalities::KvPersonalityFirmware &firmware,
                       const QStringList &aliases, expressions::IKvExprContext &context,
                       const QString &baseName);

// Appends, block by block and item by item, one command per tool item whose
// include condition holds in the block's context, substituted there. The
// first failure ends the run and is returned; what was appended stays.
KvError collectToolCommands(const std::vector<personalities::KvPersonalityFirmwareEntry> &blocks,
                            std::vector<KvToolCommand> &commands);

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
