#pragma once

#include "IKvConnectivityGenContributor.h"
#include "KvArchIpCodeGen.h"
#include "KvMuxCodeGen.h"
#include "KvPinCodeGen.h"
#include "KvSwitchCodeGen.h"
#include "KvTriggerMuxCodeGen.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/config_hw/codegen/KvCodeGenOutput.h"
#include "config_toolkit/fitter/IKvCodeGen.h"

#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

class KvDeviceDesign;

namespace codegen {

// The connectivity generators of a code generator, one of each kind per
// device, built once with the generator over its device list
// (KvCodeGen::makeConnectivityGenerators) and kept as long as it lives.
struct KvConnectivityGenerators
{
    template<typename T>
    using Table = std::unordered_map<std::string, std::unique_ptr<T>>;

    // Not owned; the order of every per-device loop.
    std::vector<KvDeviceDesign *> devices;
    // Each device's generator of each kind, by device id.
    Table<KvPinCodeGen> pins;
    Table<KvTriggerMuxCodeGen> triggerMuxes;
    Table<KvSwitchCodeGen> switches;
    Table<KvMuxCodeGen> muxes;
    Table<KvArchIpCodeGen> archIps;
    // Per device id its five generators, not owned, in the order their
    // texts go into the files: pins, trigger multiplexers, switches,
    // multiplexers, route-enable registers.
    std::unordered_map<std::string, std::vector<IKvConnectivityGenContributor *>> contributors;
};

// Writes the connectivity header and source "kvcfg_" + name from the routes
// of every device and registers them with their init function. Without any
// routed net nothing is written or registered (files of an earlier run
// stay). Routes a generator cannot write code for, a directory that cannot
// be made or a file that cannot be written are an error naming the cause;
// nothing is registered then, and the pair on disk is either both new or
// both as it was.
KvError writeConnectivityFiles(KvConnectivityGenerators &generators, const QString &name,
                               const QString &description, KvCodeGenOutput &output,
                               const KvRoutesByDevice &routes, const KvGeneratorInfo &info);

// Device ids with their generators, in the order the files list them.
using KvConnectivityDeviceList =
    std::vector<std::pair<std::string, std::vector<IKvConnectivityGenContributor *>>>;
// The same over a device list given directly (the set's devices resolve to
// one).
KvError writeConnectivityFiles(const KvConnectivityDeviceList &devices, const QString &name,
                               const QString &description, KvCodeGenOutput &output,
                               const KvRoutesByDevice &routes, const KvGeneratorInfo &info);

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
