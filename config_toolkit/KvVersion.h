#pragma once

#include "KvResultOrError.h"

#include <QString>

namespace orvo {
namespace config_toolkit {

// A version of up to four parts; -1 marks an absent patch or build part.
class KvVersion
{
public:
    KvVersion(int major, int minor, int patch, int build)
        : major{major}, minor{minor}, patch{patch}, build{build}
    {
    }

    static KvResultOrError<KvVersion> fromString(const QString &text);
    QString toString(bool full = false) const;

    // Keeps of `version` exactly the parts that `pattern` specifies.
    static KvVersion masked(const KvVersion &pattern, const KvVersion &version);

    bool operator==(const KvVersion &o) const;
    bool operator!=(const KvVersion &o) const { return !(*this == o); }
    bool operator<(const KvVersion &o) const;
    bool operator<=(const KvVersion &o) const { return *this == o || *this < o; }
    bool operator>(const KvVersion &o) const { return !(*this <= o); }
    bool operator>=(const KvVersion &o) const { return !(*this < o); }

    int major;
    int minor;
    int patch;
    int build;
};

} // namespace config_toolkit
} // namespace orvo
