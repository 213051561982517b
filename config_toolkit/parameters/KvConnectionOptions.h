#pragma once

#include <QString>

#include <set>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// One port a signal or a multiplexer arm may be connected to: its location
// text, the text shown for it and its state (0 preferred; higher states are
// offered after the lower ones).
struct KvConnectionCandidate
{
    QString location;
    QString displayName;
    int state = 0;
};

// Lower state first; equal states compare the display names with a
// numeric-mode collator of the default locale, so "P2" comes before "P10".
// Strict: two candidates of equal state and collation-equal texts are
// neither less nor greater.
bool naturalOrderLess(const KvConnectionCandidate &a, const KvConnectionCandidate &b);

// The order of a candidate set: naturalOrderLess, then the location text, so
// two ports shown alike are both kept (a set ordered by naturalOrderLess
// alone would drop one of them and then refuse it as unsupported).
struct KvConnectionCandidateLess
{
    bool operator()(const KvConnectionCandidate &a, const KvConnectionCandidate &b) const;
};

using KvConnectionCandidateSet = std::set<KvConnectionCandidate, KvConnectionCandidateLess>;

// The ports a signal or a multiplexer arm may be connected to, ordered for
// display, and whether several of them may be connected at once.
struct KvConnectionOptions
{
    bool multipleAllowed = false;
    KvConnectionCandidateSet candidates;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
