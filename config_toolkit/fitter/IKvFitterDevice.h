#pragma once

#include "IKvFitterConnectivity.h"

#include <QString>

#include <string>

namespace orvo {
namespace config_toolkit {
namespace personalities {
class IKvPersonalityEvaluator;
}
namespace validation {
class IKvDesignValidator;
}
namespace fitter {
namespace fitlib {
class KvResourceHierarchy;
}
namespace router {
class KvRoutingGraph;
}

// The chip of a device as the fitter sees it, kept for the design's lifetime.
struct KvFitterChipData
{
    QString deviceId;
    QString partNumber;
    fitlib::KvResourceHierarchy *chip = nullptr;
    router::KvRoutingGraph *routingGraph = nullptr;
};

// What the fitter reads of a per-device design. The device design
// implements it above the fitter and outlives it.
class IKvFitterDevice
{
public:
    virtual ~IKvFitterDevice() = default;

    // The key of every per-device map.
    virtual const std::string &deviceId() const = 0;
    virtual const KvFitterChipData &chipData() const = 0;
    virtual const IKvFitterConnectivity &connectivity() const = 0;
    // A QObject whose markedDirty() signal tells the fitter to forget the
    // device's route result.
    virtual personalities::IKvPersonalityEvaluator &evaluator() = 0;
    virtual validation::IKvDesignValidator &validator() = 0;
};

} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
