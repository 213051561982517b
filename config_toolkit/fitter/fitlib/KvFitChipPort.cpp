#include "KvFitChipPort.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

KvFitChipPort::KvFitChipPort(KvFitSignalType signalType, KvFitDirection direction,
                             const KvFitChipLocation &location, const QString &displayName)
    : m_signalType(signalType), m_direction(direction), m_location(location),
      m_blockLocation(location.parent()), m_displayName(displayName)
{
    // A port always has a block: name() and index() read the last part.
    if (m_location.names().size() < 2) {
        throw KvFitChipLocationParseException(
            QStringLiteral("A port location needs a block and a port part: %1")
                .arg(location.text()));
    }
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
