#pragma once

#include <QDateTime>

namespace orvo {
namespace config_toolkit {

// The current local time for texts that carry a date. Generated files must
// be reproducible in tests, so the time can be fixed: in process with
// setFixed, or for a whole run with the environment variable
// KV_FIXED_DATETIME (ISO 8601, local time).
class KvClock
{
public:
    static QDateTime now();
    static void setFixed(const QDateTime &time);
    static void clearFixed();
};

} // namespace config_toolkit
} // namespace orvo
