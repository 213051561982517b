#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

// A personality found across the devices of a design: where it is, on which
// device, how it is labelled for the user and its identifier name. Made by
// the design manager; kept beside the parameters, whose design context
// passes it through.
struct KvPersonalityInfo
{
    fitter::fitlib::KvFitChipLocation location;
    QString deviceId;
    QString displayName;
    QString identifierName;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
