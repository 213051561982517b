#pragma once

#include "KvConnectionOptions.h"
#include "KvPersonalityInfo.h"

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// Everything a personality and its parameters know of, and change in, the
// design around them: names and aliases of resources, the personalities
// placed elsewhere, the ports a signal or multiplexer arm may reach and is
// connected to, and the note that a value changed. A parameter without a
// placed personality has an empty context (KvEmptyDesignContext).
class IKvPersonalityDesignContext
{
public:
    virtual ~IKvPersonalityDesignContext() = default;

    // The location text of the personality served.
    virtual QString location() const = 0;
    virtual QString displayNameOf(const QString &location) const = 0;
    virtual QString pinDisplayNameOf(const QString &location) const = 0;
    virtual QStringList aliasesOf(const fitter::fitlib::KvFitChipLocation &location) const = 0;
    virtual QString deviceId() const = 0;
    // The C identifier of the personality at the location.
    virtual QString identifierNameAt(const fitter::fitlib::KvFitChipLocation &location) const = 0;
    virtual bool hasPersonalityAt(const fitter::fitlib::KvFitChipLocation &location) const = 0;
    // The personalities across devices whose location matches the pattern.
    virtual std::vector<config_hw::KvPersonalityInfo>
    findPersonalities(const QString &pattern) const = 0;
    virtual KvResultOrError<config_hw::KvPersonalityInfo>
    personalityByName(const QString &name) const = 0;
    // A location text relative to the personality, made absolute.
    virtual KvResultOrError<fitter::fitlib::KvFitChipLocation>
    resolveLocation(const QString &location) const = 0;
    // The ports a signal or mux arm may be connected to; the record is kept
    // by the context.
    virtual const KvConnectionOptions &connectionOptions(const QString &reference,
                                                         const QString &filter) const = 0;
    virtual QStringList connectionsOf(const fitter::fitlib::KvFitChipLocation &location) const = 0;
    virtual void setConnectionsOf(const QString &reference, const QStringList &ports) = 0;
    virtual QStringList muxArmPorts(const QString &muxId, int arm) const = 0;
    virtual void setMuxArmPorts(const QString &muxId, int arm, const QStringList &ports) = 0;
    // A parameter of the personality accepted a new value.
    virtual void parameterChanged() = 0;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
