#pragma once

#include "KvFitChipLocation.h"
#include "KvFitChipMux.h"
#include "KvFitChipWire.h"

#include <QString>

#include <unordered_map>

namespace orvo {
namespace config_toolkit {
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

// Side tables built with the chip and kept beside it. The connectors that
// fill further tables add them here when they are built.
struct KvFitChipAnnotations
{
    // Every element built from an IP block instance -> the IP block's type.
    std::unordered_map<KvFitChipLocation, QString, KvFitChipLocationHash> ipBlockOfLocation;
    // IP multiplexers that have both input values and output registers.
    std::unordered_map<const KvFitChipMux *, KvFitChipMuxSettings> muxSettings;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
