#pragma once

#include "KvDesignConnectivity.h"

#include "config_toolkit/parameters/IKvPersonalityDesignContext.h"

namespace orvo {
namespace config_toolkit {
namespace personalities {
class IKvPersonalityEvaluator;
class KvPersonality;
} // namespace personalities
namespace config_hw {
struct KvDeviceDesignData;
class KvPersonalityInstantiator;
} // namespace config_hw
namespace parameters {

// The design context of one personality placed in a device: it answers from
// the device's resource hierarchy, connectivity, evaluator, the design
// file's personalities and the design-wide context, and carries the
// connections, mux-arm choices and value changes of the personality's
// parameters back into the design.
//
// It holds pointers only (none owned, all outliving the personality) and no
// caches. A reference that cannot be resolved against the personality's
// location changes nothing: connectionOptions answers the shared empty
// record and setConnectionsOf returns unchanged, each leaving a debug line.
class KvPersonalityDesignContext : public IKvPersonalityDesignContext
{
public:
    KvPersonalityDesignContext(personalities::KvPersonality *personality,
                               config_hw::KvDeviceDesignData *designData,
                               personalities::IKvPersonalityEvaluator *evaluator,
                               config_hw::KvPersonalityInstantiator *instantiator);

    QString location() const override;
    QString displayNameOf(const QString &location) const override;
    QString pinDisplayNameOf(const QString &location) const override;
    QStringList aliasesOf(const fitter::fitlib::KvFitChipLocation &location) const override;
    QString deviceId() const override;
    // Empty when no personality is at the location.
    QString identifierNameAt(const fitter::fitlib::KvFitChipLocation &location) const override;
    bool hasPersonalityAt(const fitter::fitlib::KvFitChipLocation &location) const override;
    std::vector<config_hw::KvPersonalityInfo>
    findPersonalities(const QString &pattern) const override;
    KvResultOrError<config_hw::KvPersonalityInfo>
    personalityByName(const QString &name) const override;
    // The last part of the text (name and index) placed under the
    // personality's location: at ovak[0].port[3] both pin[2] and x[5].pin[2]
    // give ovak[0].port[3].pin[2].
    KvResultOrError<fitter::fitlib::KvFitChipLocation>
    resolveLocation(const QString &location) const override;
    const KvConnectionOptions &connectionOptions(const QString &reference,
                                                 const QString &filter) const override;
    // The other ports of the location's net that can drive or receive it: an
    // input lists no other inputs, an output no other outputs. Ports the
    // hierarchy does not know count as bidirectional.
    QStringList connectionsOf(const fitter::fitlib::KvFitChipLocation &location) const override;
    // Joins the resolved reference and the ports into one net; texts that
    // are no locations are logged and left out. Then, per port, offers its
    // block to the instantiator and marks the evaluation dirty.
    void setConnectionsOf(const QString &reference, const QStringList &ports) override;
    // Mux key "<personality location>:<mux id>".
    QStringList muxArmPorts(const QString &muxId, int arm) const override;
    void setMuxArmPorts(const QString &muxId, int arm, const QStringList &ports) override;
    void parameterChanged() override;

private:
    QString muxKey(const QString &muxId) const;
    void afterPortsChanged(const config_hw::KvLocationSet &ports);

    personalities::KvPersonality *m_personality;
    config_hw::KvDeviceDesignData *m_designData;
    personalities::IKvPersonalityEvaluator *m_evaluator;
    config_hw::KvPersonalityInstantiator *m_instantiator;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
