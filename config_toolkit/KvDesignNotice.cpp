/*
 * Builds design notices and decides when two notices are the same one, comparing fix-ups by their
 * offered descriptions only.
 */
#include "KvDesignNotice.h"

#include <utility>

namespace orvo {
namespace config_toolkit {

// The message is copied while the other arguments are moved in; the root-cause flag always starts
// set.
KvDesignNotice::KvDesignNotice(std::vector<QString> ownerPath, QString ownerPathDisplay,
                               int severity, const QString &message,
                               std::vector<validation::KvFixupSpec> fixups)
    : ownerPath(std::move(ownerPath)), ownerPathDisplay(std::move(ownerPathDisplay)),
      severity(severity), message(message), fixups(std::move(fixups)), isRootCause(true)
{ }

bool operator==(const KvDesignNotice &a, const KvDesignNotice &b)
{
    // The size check comes first so that the loop below can index both fix-up lists with the same
    // bound.
    if (a.ownerPath != b.ownerPath || a.ownerPathDisplay != b.ownerPathDisplay
        || a.severity != b.severity || a.message != b.message || a.isRootCause != b.isRootCause
        || a.fixups.size() != b.fixups.size())
        return false;
    for (std::size_t i = 0; i < a.fixups.size(); ++i) {
        // Action and data are not compared, so fix-ups with equal descriptions but different data
        // count as equal.
        if (a.fixups[i].description != b.fixups[i].description)
            return false;
    }
    return true;
}

bool operator!=(const KvDesignNotice &a, const KvDesignNotice &b) { return !(a == b); }

} // namespace config_toolkit
} // namespace orvo
