#pragma once

#include "IKvPersonalityDesignContext.h"

#include <QHash>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// The design context of a parameter that belongs to no placed personality:
// it answers neutrally and keeps the connections and mux-arm ports set on it
// in memory, so that a parameter behaves the same without a design.
class KvEmptyDesignContext : public IKvPersonalityDesignContext
{
public:
    QString location() const override;
    QString displayNameOf(const QString &location) const override;
    QString pinDisplayNameOf(const QString &location) const override;
    QStringList aliasesOf(const fitter::fitlib::KvFitChipLocation &location) const override;
    QString deviceId() const override;
    QString identifierNameAt(const fitter::fitlib::KvFitChipLocation &location) const override;
    bool hasPersonalityAt(const fitter::fitlib::KvFitChipLocation &location) const override;
    std::vector<config_hw::KvPersonalityInfo>
    findPersonalities(const QString &pattern) const override;
    KvResultOrError<config_hw::KvPersonalityInfo>
    personalityByName(const QString &name) const override;
    KvResultOrError<fitter::fitlib::KvFitChipLocation>
    resolveLocation(const QString &location) const override;
    const KvConnectionOptions &connectionOptions(const QString &reference,
                                                 const QString &filter) const override;
    // The connections last set, whatever the location: without a design
    // there is one signal to remember.
    QStringList connectionsOf(const fitter::fitlib::KvFitChipLocation &location) const override;
    void setConnectionsOf(const QString &reference, const QStringList &ports) override;
    // Per arm index; the mux id is not looked at.
    QStringList muxArmPorts(const QString &muxId, int arm) const override;
    void setMuxArmPorts(const QString &muxId, int arm, const QStringList &ports) override;
    void parameterChanged() override;

private:
    QHash<int, QStringList> m_armPorts;
    QStringList m_connections;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
