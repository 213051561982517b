#include "KvConnectionOptions.h"

#include <QCollator>
#include <QLocale>

namespace orvo {
namespace config_toolkit {
namespace parameters {

bool naturalOrderLess(const KvConnectionCandidate &a, const KvConnectionCandidate &b)
{
    if (a.state != b.state)
        return a.state < b.state;
    // One collator for every call, on the default locale of its first use.
    static QCollator collator { QLocale() };
    collator.setNumericMode(true);
    return collator.compare(a.displayName, b.displayName) < 0;
}

bool KvConnectionCandidateLess::operator()(const KvConnectionCandidate &a,
                                           const KvConnectionCandidate &b) const
{
    if (naturalOrderLess(a, b))
        return true;
    if (naturalOrderLess(b, a))
        return false;
    return a.location < b.location;
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
