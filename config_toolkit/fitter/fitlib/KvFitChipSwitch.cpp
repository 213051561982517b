/*
 * Builds the switch: the base derives the full name and owner location, the two wire pointers are
 * stored, and the register list is moved in, so the caller gives up its vector.
 */
#include "KvFitChipSwitch.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

KvFitChipSwitch::KvFitChipSwitch(const QString &name, const QString &ownerText, bool physical,
                                 KvFitChipWire *inputWire, KvFitChipWire *outputWire,
                                 std::vector<KvFitChipRegister> &&registers)
    : KvFitChipRoutingResource(name, ownerText), m_physical(physical), m_inputWire(inputWire),
      m_outputWire(outputWire), m_registers(std::move(registers))
{ }

bool KvFitChipSwitch::isPhysical() const { return m_physical; }

QString KvFitChipSwitch::toString() const
{
    // Built once per process; uses the bare name.
    static const QString format = QStringLiteral("Switch: %1");
    return format.arg(name());
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
