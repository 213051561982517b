/*
 * Builds a port bit. Its base gets empty name and owner texts, and the port's name comes from its
 * own location instead.
 */
#include "KvFitChipPort.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// m_portName can read m_portLocation because that member is declared earlier in the class; block
// a[0], port p, index 3 gives a[0].p[3].
KvFitChipPort::KvFitChipPort(const KvFitChipLocation &blockLocation, const QString &portName,
                             int index, const QString &displayName, int signalType, int direction,
                             bool routable)
    : KvFitChipRoutingResource(QString(), QString()), m_blockLocation(blockLocation),
      m_portLocation(portName, index, blockLocation), m_displayName(displayName),
      m_signalType(signalType), m_direction(direction), m_routable(routable),
      m_portName(m_portLocation.text())
{ }

const QString &KvFitChipPort::name() const { return m_portName; }

const QString &KvFitChipPort::fullName() const { return m_portName; }

// A port is never a hardware choice of its own.
bool KvFitChipPort::isPhysical() const { return false; }

QString KvFitChipPort::toString() const
{
    static const QString format = QStringLiteral("Port: %1");
    return format.arg(name());
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
