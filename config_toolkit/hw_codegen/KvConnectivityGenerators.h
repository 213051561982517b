#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/config_hw/codegen/KvCodeGenOutput.h"
#include "config_toolkit/fitter/IKvCodeGen.h"

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

class KvDeviceDesign;

namespace codegen {

// The connectivity generators of a code generator, one of each kind per
// device, built once with the generator over its device list.
//
// Stand-in until connectivity generation lands: it keeps the device list
// only, and no device has a generator yet.
struct KvConnectivityGenerators
{
    // Not owned; the order of every per-device loop.
    std::vector<KvDeviceDesign *> devices;
};

// Writes the connectivity header and source "kvcfg_" + name from the routes
// of every device and registers them with their init function.
//
// Stand-in: writes and registers nothing and succeeds, as a design whose
// devices have no routed net does.
KvError writeConnectivityFiles(KvConnectivityGenerators &generators, const QString &name,
                               const QString &description, KvCodeGenOutput &output,
                               const KvRoutesByDevice &routes, const KvGeneratorInfo &info);

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
