#pragma once

#include "KvFitChipLocation.h"
#include "KvFitChipRoutingResource.h"
#include "KvFitEnums.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// One bit of a block's port. Its name and full name are its whole location
// text (block, ".", port name and bit index); the inherited owner location
// stays empty, so code that needs the block reads blockLocation().
class KvFitChipPort : public KvFitChipRoutingResource
{
public:
    KvFitChipPort(const KvFitChipLocation &blockLocation, const QString &portName, int index,
                  const QString &displayName, int signalType, int direction, bool routable);

    const QString &name() const override;
    const QString &fullName() const override;
    bool isPhysical() const override;
    QString toString() const override;

    const KvFitChipLocation &blockLocation() const { return m_blockLocation; }
    const KvFitChipLocation &portLocation() const { return m_portLocation; }
    const QString &displayName() const { return m_displayName; }
    // ANALOG or DIGITAL; the device data may carry other numbers, which no
    // key names.
    KvFitSignalType signalType() const { return KvFitSignalType(m_signalType); }
    KvFitDirection direction() const { return KvFitDirection(m_direction); }
    bool routable() const { return m_routable; }
    const QString &portName() const { return m_portName; }

private:
    KvFitChipLocation m_blockLocation;
    KvFitChipLocation m_portLocation;
    QString m_displayName;
    int m_signalType;
    int m_direction;
    bool m_routable;
    QString m_portName;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
