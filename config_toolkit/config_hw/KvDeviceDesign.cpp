#include "KvDeviceDesign.h"

#include <stdexcept>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

KvDeviceDesign::KvDeviceDesign(std::string deviceId, const QString &partNumber,
                               std::unique_ptr<fitter::fitlib::KvResourceHierarchy> hierarchy,
                               std::unique_ptr<personalities::IKvPersonalityEvaluator> evaluator,
                               std::unique_ptr<validation::IKvDesignValidator> validator)
    : m_deviceId(std::move(deviceId)),
      m_hierarchy(hierarchy ? std::move(hierarchy)
                            : std::make_unique<fitter::fitlib::KvResourceHierarchy>(
                                QStringLiteral("empty"))),
      m_routingGraph(std::make_unique<fitter::router::KvRoutingGraph>(m_hierarchy->root())),
      m_evaluator(std::move(evaluator)), m_validator(std::move(validator))
{
    if (!m_evaluator || !m_validator)
        throw std::invalid_argument("a device design needs an evaluator and a validator");
    // Over the chip and the personalities, with a Netlist section of its own
    // until the design file hands the device's section in.
    m_connectivity =
        std::make_unique<KvDesignConnectivity>(m_hierarchy.get(), m_evaluator.get(), nullptr);
    m_chipData.deviceId = QString::fromStdString(m_deviceId);
    m_chipData.partNumber = partNumber;
    m_chipData.chip = m_hierarchy.get();
    m_chipData.routingGraph = m_routingGraph.get();
}

KvDeviceDesign::~KvDeviceDesign() = default;

const fitter::IKvFitterConnectivity &KvDeviceDesign::connectivity() const
{
    return *m_connectivity;
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
