#pragma once

#include "KvDesignConnectivity.h"

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/fitter/IKvDesignValidator.h"
#include "config_toolkit/fitter/IKvFitterDevice.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/fitter/router/KvRoutingGraph.h"

#include <QString>

#include <memory>
#include <string>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

// One device of an open design as the fitter reads it: its id, its chip
// model with the routing graph built over it, its design connectivity, its
// personality evaluator and its device validator, all owned here.
//
// Stand-in until the per-device design issue replaces it in place: that
// design builds the chip from the device record, the evaluator, the
// validator and the other per-device engines itself. Here the caller hands
// in the chip model (none: an empty chip named "empty"), the evaluator and
// the validator; the connectivity, over the chip and the evaluator, starts
// with an empty Netlist section of its own, filled through
// designConnectivity() (its section read in and built, or edited).
class KvDeviceDesign : public fitter::IKvFitterDevice
{
public:
    KvDeviceDesign(std::string deviceId, const QString &partNumber,
                   std::unique_ptr<fitter::fitlib::KvResourceHierarchy> hierarchy,
                   std::unique_ptr<personalities::IKvPersonalityEvaluator> evaluator,
                   std::unique_ptr<validation::IKvDesignValidator> validator);
    ~KvDeviceDesign() override;
    KvDeviceDesign(const KvDeviceDesign &) = delete;
    KvDeviceDesign &operator=(const KvDeviceDesign &) = delete;

    const std::string &deviceId() const override { return m_deviceId; }
    const fitter::KvFitterChipData &chipData() const override { return m_chipData; }
    const fitter::IKvFitterConnectivity &connectivity() const override;
    personalities::IKvPersonalityEvaluator &evaluator() override { return *m_evaluator; }
    validation::IKvDesignValidator &validator() override { return *m_validator; }

    KvDesignConnectivity &designConnectivity() { return *m_connectivity; }
    fitter::fitlib::KvResourceHierarchy &resourceHierarchy() { return *m_hierarchy; }
    fitter::router::KvRoutingGraph &routingGraph() { return *m_routingGraph; }

private:
    // Destroyed in reverse: the validator before the evaluator, the routing
    // graph before the chip model its nodes point into.
    std::string m_deviceId;
    std::unique_ptr<KvDesignConnectivity> m_connectivity;
    std::unique_ptr<fitter::fitlib::KvResourceHierarchy> m_hierarchy;
    std::unique_ptr<fitter::router::KvRoutingGraph> m_routingGraph;
    std::unique_ptr<personalities::IKvPersonalityEvaluator> m_evaluator;
    std::unique_ptr<validation::IKvDesignValidator> m_validator;
    fitter::KvFitterChipData m_chipData;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
