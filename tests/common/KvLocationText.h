#pragma once

// The signal attributes of a device-data record as one text,
// "block,inst,signal,wire,connectionIndex": how the reader tests and fuzz
// targets write them when they turn a record into text.
#include "config_toolkit/zuv_arch/KvHwLocationName.h"

#include <QString>

namespace kvtest {

inline QString locationText(const orvo::config_toolkit::zuv_arch::KvHwLocationName &s)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(s.block)
        .arg(s.inst)
        .arg(s.signal)
        .arg(s.wire)
        .arg(s.connectionIndex);
}

} // namespace kvtest
