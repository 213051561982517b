/*
 * Gives the local time unless one is fixed: a time set by setFixed wins over KV_FIXED_DATETIME,
 * which wins over the system clock.
 */
#include "KvClock.h"

namespace orvo {
namespace config_toolkit {

static QDateTime &fixedTime()
{
    static QDateTime time;
    return time;
}

QDateTime KvClock::now()
{
    if (fixedTime().isValid())
        return fixedTime();
    const QByteArray fromEnvironment = qgetenv("KV_FIXED_DATETIME");
    if (!fromEnvironment.isEmpty()) {
        const QDateTime time = QDateTime::fromString(QString::fromLatin1(fromEnvironment), Qt::ISODate);
        // An unparseable variable is ignored, and the system time is used.
        if (time.isValid())
            return time;
    }
    return QDateTime::currentDateTime();
}

void KvClock::setFixed(const QDateTime &time)
{
    fixedTime() = time;
}

void KvClock::clearFixed()
{
    fixedTime() = QDateTime();
}

} // namespace config_toolkit
} // namespace orvo
