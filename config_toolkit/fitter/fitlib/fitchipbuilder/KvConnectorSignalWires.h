#pragma once

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWireTable.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

class KvFitChipBuildContext;

namespace fitchipbuilder {

// What the connectors share beyond their base: the block instance they work
// on, the bits of its port lists, the pins' location texts and the wires
// they make under fixed names.

// Instance 0 of the block, the one a connector adds its resources to. Null
// when the chip has no such block (the connector then adds nothing); also
// null when the block has no instance at all and `noInstancesIsMissing` is
// set. Otherwise a block without instance 0 throws std::out_of_range.
KvChipElementSpec *connectorTargetInstance(const KvFitChipBuildContext &context,
                                           const QString &block, bool noInstancesIsMissing = false);

// Bit `index` of the instance's port list; std::out_of_range naming the port
// when the list is missing or the index lies outside it (negative included).
KvFitChipPort *portBitAt(const KvChipElementSpec &instance, const QString &portName,
                         std::int64_t index);
// The same bit, or null where portBitAt throws.
KvFitChipPort *portBitOrNull(const KvChipElementSpec &instance, const QString &portName,
                             std::int64_t index);

// Bit index of a GPIO pin in the one-bit-per-pin port lists: port × 8 + pin.
// Kept wide, so that the numbers of a broken pins file cannot overflow.
inline std::int64_t pinBitIndex(int port, int pin) { return std::int64_t(port) * 8 + pin; }

// The architecture's pin location template with %1 the port number and %2
// the pin, both in decimal (-1 stays -1).
QString pinLocationText(const QString &pinTemplate, int port, int pin);

// A wire made under a fixed name must not meet a name the table already
// holds: the table would keep its own wire and destroy the new one while
// switches, multiplexers and attachments still point at it. Throws
// KvFitChipBuilderException naming the wire when the name is taken.
void requireFreeWireName(const KvFitChipWireTable &wires, const QString &name);
// Stores a wire made under a fixed name; the name must be free (checked as
// requireFreeWireName does). Returns the stored wire.
KvFitChipWire *storeFixedNameWire(KvFitChipWireTable &wires, std::unique_ptr<KvFitChipWire> wire);

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
