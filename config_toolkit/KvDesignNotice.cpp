#include "KvDesignNotice.h"

#include "KvHashCombine.h"

#include <QHash>

#include <algorithm>
#include <cstdint>

#include <utility>

namespace orvo {
namespace config_toolkit {

KvDesignNotice::KvDesignNotice(std::vector<QString> ownerPath, QString ownerPathDisplay,
                               int severity, const QString &message,
                               std::vector<validation::KvFixupSpec> fixups)
    : ownerPath(std::move(ownerPath)), ownerPathDisplay(std::move(ownerPathDisplay)),
      severity(severity), message(message), fixups(std::move(fixups)), isRootCause(true)
{ }

bool operator==(const KvDesignNotice &a, const KvDesignNotice &b)
{
    const auto sameDescription = [](const validation::KvFixupSpec &x,
                                    const validation::KvFixupSpec &y) {
        return x.description == y.description;
    };
    return a.ownerPath == b.ownerPath && a.ownerPathDisplay == b.ownerPathDisplay
        && a.severity == b.severity && a.message == b.message && a.isRootCause == b.isRootCause
        && a.fixups.size() == b.fixups.size()
        && std::equal(a.fixups.begin(), a.fixups.end(), b.fixups.begin(), sameDescription);
}

bool operator!=(const KvDesignNotice &a, const KvDesignNotice &b) { return !(a == b); }

std::size_t KvDesignNoticeHash::operator()(const KvDesignNotice &notice) const
{
    std::uint64_t h = 0;
    for (const QString &part : notice.ownerPath)
        hashCombine(h, std::uint64_t(qHash(part, 0)));
    hashCombine(h, std::uint64_t(qHash(notice.ownerPathDisplay, 0)));
    hashCombine(h, hashWidened(notice.severity));
    hashCombine(h, notice.isRootCause ? 1U : 0U);
    hashCombine(h, std::uint64_t(qHash(notice.message, 0)));
    // Used as a 32-bit value, as the notice sets were sized for.
    return std::size_t(std::uint32_t(h));
}

} // namespace config_toolkit
} // namespace orvo
