#pragma once

#include "KvFitChipRegister.h"
#include "KvFitChipRoutingResource.h"
#include "KvFitChipWire.h"

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// A switch joining exactly two wires; its registers are the settings that
// close it (none for a connection switch).
class KvFitChipSwitch : public KvFitChipRoutingResource
{
public:
    KvFitChipSwitch(const QString &name, const QString &ownerText, bool physical,
                    KvFitChipWire *inputWire, KvFitChipWire *outputWire,
                    std::vector<KvFitChipRegister> &&registers);

    bool physical() const { return m_physical; }
    KvFitChipWire *inputWire() const { return m_inputWire; }
    KvFitChipWire *outputWire() const { return m_outputWire; }
    const std::vector<KvFitChipRegister> &registers() const { return m_registers; }

    bool isPhysical() const override;
    QString toString() const override;

private:
    bool m_physical;
    KvFitChipWire *m_inputWire;
    KvFitChipWire *m_outputWire;
    std::vector<KvFitChipRegister> m_registers;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
