#pragma once

#include "palpix/properties/KvEnum.h"
#include "palpix/common/KvPropertyEnum.h"

namespace orvo {
namespace palpix {

// The clock-source choice. While it is set to the automatic source, a
// register value read back from the device does not replace the choice: the
// source the hardware resolved to is shown as the read-only text instead.
class KvPropertyClockSource : public common::KvPropertyEnum<KvEnum::ClockSource>
{
    Q_OBJECT

public:
    KvPropertyClockSource(const QString &name, const QString &displayName, int defaultValue,
                          const common::KvEnumTable<KvEnum::ClockSource> *table, QObject *parent);

    void setIntValue(int value) override;
};

} // namespace palpix
} // namespace orvo
