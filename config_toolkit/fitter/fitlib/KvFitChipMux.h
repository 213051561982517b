#pragma once

#include "KvFitChipRoutingResource.h"
#include "KvFitChipWire.h"

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// A multiplexer: connects one of its input wires to its output wires. The
// wires belong to the element; the multiplexer only points at them.
class KvFitChipMux : public KvFitChipRoutingResource
{
public:
    KvFitChipMux(const QString &name, const QString &ownerText, bool physical, bool directional,
                 int capacity, const std::vector<KvFitChipWire *> &inputs,
                 const std::vector<KvFitChipWire *> &outputs);

    bool physical() const { return m_physical; }
    // Links run inputs -> mux -> outputs only; both ways when false.
    bool directional() const { return m_directional; }
    // Nets the multiplexer carries before it counts as overused.
    int capacity() const { return m_capacity; }
    const std::vector<KvFitChipWire *> &inputs() const { return m_inputs; }
    const std::vector<KvFitChipWire *> &outputs() const { return m_outputs; }

    bool isPhysical() const override;
    QString toString() const override;

private:
    bool m_physical;
    bool m_directional;
    int m_capacity;
    std::vector<KvFitChipWire *> m_inputs;
    std::vector<KvFitChipWire *> m_outputs;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
