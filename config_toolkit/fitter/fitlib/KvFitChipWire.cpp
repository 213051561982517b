/*
 * Builds the wire, which adds nothing to the base: all its naming and location come from the owner
 * text.
 */
#include "KvFitChipWire.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

KvFitChipWire::KvFitChipWire(const QString &name, const QString &ownerText)
    : KvFitChipRoutingResource(name, ownerText)
{ }

// Wires are never a hardware choice.
bool KvFitChipWire::isPhysical() const { return false; }

QString KvFitChipWire::toString() const
{
    static const QString format = QStringLiteral("Wire: %1");
    return format.arg(name());
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
