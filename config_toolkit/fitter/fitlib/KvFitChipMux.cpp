/*
 * Builds the multiplexer: the base derives the full name and owner location from the owner text,
 * and the flags, capacity and wire pointer lists are stored unchanged.
 */
#include "KvFitChipMux.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

KvFitChipMux::KvFitChipMux(const QString &name, const QString &ownerText, bool physical,
                           bool directional, int capacity,
                           const std::vector<KvFitChipWire *> &inputs,
                           const std::vector<KvFitChipWire *> &outputs)
    : KvFitChipRoutingResource(name, ownerText), m_physical(physical), m_directional(directional),
      m_capacity(capacity), m_inputs(inputs), m_outputs(outputs)
{ }

bool KvFitChipMux::isPhysical() const { return m_physical; }

QString KvFitChipMux::toString() const
{
    // Built on the first call and shared by later ones; %1 takes the bare name, not the full name.
    static const QString format = QStringLiteral("Mux: %1");
    return format.arg(name());
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
