#pragma once

#include "KvFitChipLocation.h"
#include "KvFitEnums.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// A port of a block in the chip model: its signal type and direction, the
// block it belongs to, its own location (the block's location, then the
// port's name and index) and how it is shown. Stand-in: the facts that the
// connection queries read; the chip builder fills the real one.
class KvFitChipPort
{
public:
    KvFitChipPort(KvFitSignalType signalType, KvFitDirection direction,
                  const KvFitChipLocation &location, const QString &displayName);

    KvFitSignalType signalType() const { return m_signalType; }
    KvFitDirection direction() const { return m_direction; }
    const KvFitChipLocation &blockLocation() const { return m_blockLocation; }
    const KvFitChipLocation &location() const { return m_location; }
    const QString &name() const { return m_location.names().back(); }
    int index() const { return m_location.indices().back(); }
    const QString &displayName() const { return m_displayName; }
    const QString &fullLocation() const { return m_location.text(); }

private:
    KvFitSignalType m_signalType;
    KvFitDirection m_direction;
    KvFitChipLocation m_location;
    KvFitChipLocation m_blockLocation;
    QString m_displayName;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
