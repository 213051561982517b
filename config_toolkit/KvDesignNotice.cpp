#include "KvDesignNotice.h"

#include <utility>

namespace orvo {
namespace config_toolkit {

KvDesignNotice::KvDesignNotice(std::vector<QString> ownerPath, QString ownerPathDisplay,
                               int severity, const QString &message,
                               std::vector<validation::KvFixupSpec> fixups)
    : ownerPath(std::move(ownerPath)), ownerPathDisplay(std::move(ownerPathDisplay)),
      severity(severity), message(message), fixups(std::move(fixups)), isRootCause(true)
{ }

} // namespace config_toolkit
} // namespace orvo
