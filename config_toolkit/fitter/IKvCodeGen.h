#pragma once

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"
#include "config_toolkit/fitter/router/KvRoutingNet.h"

#include <QFileInfo>

#include <string>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// One routed net as a tree of routing resources: each resource of the route
// with the resources that follow it towards the sinks.
using KvRouteResourceTree =
    std::unordered_map<const fitter::fitlib::KvFitChipRoutingResource *,
                       std::vector<const fitter::fitlib::KvFitChipRoutingResource *>>;
// The routes of every device: device id, then net, then the net's tree.
using KvRoutesByDevice =
    std::unordered_map<std::string,
                       std::unordered_map<const fitter::KvRoutingNet *, KvRouteResourceTree>>;

// The hardware code generator as the fitter owns and calls it. Declared with
// the fitter, the lowest library that calls it; the generator itself reads
// the per-device designs and lives above them.
class IKvCodeGen
{
public:
    // Writes the design's generated sources, the notices header included;
    // the written files, or code -1 with the generator's own message.
    virtual KvResultOrError<std::vector<QFileInfo>>
    generate(const KvRoutesByDevice &routes, const std::vector<KvDesignNotice> &notices) = 0;
    // Removes the generated-source directory.
    virtual KvError clean() = 0;
    virtual ~IKvCodeGen() = default;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
