#pragma once

#include "KvFixupSpec.h"

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {

// One message of the engine about a design: whom it concerns (a path of
// texts, outermost first, and how that is shown), its severity (0 error,
// 1 warning, 2 information; anything else reads as information), the text,
// the fix-ups offered and whether it is a root cause. Every notice is born a
// root cause; only a validator sorting its notices clears the flag. A plain
// value: copies share nothing.
struct KvDesignNotice
{
    KvDesignNotice(
        std::vector<QString> ownerPath, QString ownerPathDisplay, int severity,
        const QString &message,
        std::vector<validation::KvFixupSpec> fixups = std::vector<validation::KvFixupSpec>());

    std::vector<QString> ownerPath;
    QString ownerPathDisplay;
    int severity;
    QString message;
    std::vector<validation::KvFixupSpec> fixups;
    bool isRootCause;
};

// Two notices are the same notice when owner path, owner display path,
// severity, message and root-cause flag are equal and their fix-ups offer
// the same descriptions in the same order: a repair is told apart by what
// the user is offered, not by the data behind it.
bool operator==(const KvDesignNotice &a, const KvDesignNotice &b);
bool operator!=(const KvDesignNotice &a, const KvDesignNotice &b);

} // namespace config_toolkit
} // namespace orvo
