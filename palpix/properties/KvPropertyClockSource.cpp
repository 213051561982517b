/*
 * Subclasses the enum property so that setIntValue checks the stored value for the AUTO bit before
 * taking a new value; everything else comes from the enum property.
 */
#include "palpix/properties/KvPropertyClockSource.h"

namespace orvo {
namespace palpix {

namespace {
// AUTO is used as a bit mask: it is tested on the current value and cleared from incoming values.
const int autoBit = static_cast<int>(KvEnum::ClockSource::AUTO);
}

KvPropertyClockSource::KvPropertyClockSource(const QString &name, const QString &displayName,
                                             int defaultValue,
                                             const common::KvEnumTable<KvEnum::ClockSource> *table,
                                             QObject *parent)
    : common::KvPropertyEnum<KvEnum::ClockSource>(name, displayName, defaultValue, table, parent)
{ }

void KvPropertyClockSource::setIntValue(int value)
{
    // The test is on the current value, not the incoming one: while the stored value has the AUTO
    // bit, an incoming value only picks the table text (with its own AUTO bit cleared) and the
    // typed value stays.
    if (toInt() & autoBit) {
        setReadOnlyText(table()->text(static_cast<KvEnum::ClockSource>(value & ~autoBit)));
        return;
    }
    setTypedValue(static_cast<KvEnum::ClockSource>(value));
}

} // namespace palpix
} // namespace orvo
