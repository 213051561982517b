#pragma once

#include "KvFitChipLocation.h"
#include "KvFitChipMux.h"
#include "KvFitChipPort.h"
#include "KvFitChipWire.h"

#include <QString>

#include <unordered_map>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {
struct KvHwTriggerGroup;
struct KvHwTriggerTerminal;
} // namespace zuv_arch
namespace fitter {
namespace fitlib {

// The register that sets a multiplexer output's selection, as the device
// data spells it.
struct KvFitChipMuxOutputRegister
{
    QString registerName;
    QString shift;
    QString mask;
    QString define;
    QString generateCode;
};

// How an IP multiplexer is set: the value selecting each input wire and the
// register behind each output wire.
struct KvFitChipMuxSettings
{
    std::unordered_map<const KvFitChipWire *, QString> inputValues;
    std::unordered_map<const KvFitChipWire *, KvFitChipMuxOutputRegister> outputRegisters;
};

// The pin function a port bit selects: the define the generated code writes,
// the pin's location text and the function's type (a
// zuv_arch::KvHwPadFunction::FunctionType value).
struct KvPinMuxSelection
{
    QString define;
    QString pinLocation;
    int functionType = 0;
};

// Port bit -> (port number, pin number) of the GPIO pin it serves.
using KvPinPortBits = std::unordered_map<const KvFitChipPort *, std::pair<int, int>>;

// For each trigger multiplexer, the trigger group and the input or target
// record each of its wires stands for, on the input side and on the output
// side: how the code generator turns a routed path back into a group, an
// input and an output. The records live in the device-data cache; the map
// owns nothing. The first entry for a (multiplexer, wire) stays.
struct KvTriggerMuxMap
{
    using Selection =
        std::pair<const zuv_arch::KvHwTriggerGroup *, const zuv_arch::KvHwTriggerTerminal *>;
    using Table = std::unordered_map<const KvFitChipMux *,
                                     std::unordered_map<const KvFitChipWire *, Selection>>;

    // Enters the selection unless (mux, wire) has one already.
    static void insert(Table &table, const KvFitChipMux *mux, const KvFitChipWire *wire,
                       const Selection &selection)
    {
        table[mux].emplace(wire, selection);
    }

    Table inputs;
    Table outputs;
};

// Side tables built with the chip and kept beside it. The connectors that
// fill further tables add them here when they are built.
struct KvFitChipAnnotations
{
    // Every element built from an IP block instance -> the IP block's type.
    std::unordered_map<KvFitChipLocation, QString, KvFitChipLocationHash> ipBlockOfLocation;
    // IP multiplexers that have both input values and output registers.
    std::unordered_map<const KvFitChipMux *, KvFitChipMuxSettings> muxSettings;
    // The pin tables the code generator reads. Each is filled first entry
    // wins: a later entry for a port bit already present is dropped.
    std::unordered_map<const KvFitChipPort *, KvPinMuxSelection> pinMuxSelections;
    KvPinPortBits pinInterfaceBits;
    KvPinPortBits pinOutputEnableBits;
    // Filled by the trigger connector.
    KvTriggerMuxMap triggerMuxes;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
