#pragma once

#include "KvFixupSpec.h"

#include <QString>

#include <cstddef>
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

// The identity under which duplicate notices are removed: owner path,
// display path, severity, message, root-cause flag, and the fix-ups by their
// descriptions only (what they do is not compared).
bool operator==(const KvDesignNotice &a, const KvDesignNotice &b);
bool operator!=(const KvDesignNotice &a, const KvDesignNotice &b);

// The hash of that identity: the fix-ups do not enter it, so notices that
// differ only in their fix-ups meet in one bucket.
struct KvDesignNoticeHash
{
    std::size_t operator()(const KvDesignNotice &notice) const;
};

} // namespace config_toolkit
} // namespace orvo
