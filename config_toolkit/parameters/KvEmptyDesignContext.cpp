/*
 * Answers every design question without a design: names are the location texts themselves, lookups
 * find nothing, and only the connections and mux-arm ports set on it are remembered, in memory,
 * until replaced.
 */
#include "KvEmptyDesignContext.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

using fitter::fitlib::KvFitChipLocation;

QString KvEmptyDesignContext::location() const { return QString(); }

QString KvEmptyDesignContext::displayNameOf(const QString &location) const { return location; }

QString KvEmptyDesignContext::pinDisplayNameOf(const QString &location) const { return location; }

QStringList KvEmptyDesignContext::aliasesOf(const KvFitChipLocation &) const
{
    return QStringList();
}

QString KvEmptyDesignContext::deviceId() const { return QString(); }

QString KvEmptyDesignContext::identifierNameAt(const KvFitChipLocation &) const
{
    return QString();
}

bool KvEmptyDesignContext::hasPersonalityAt(const KvFitChipLocation &) const { return false; }

std::vector<config_hw::KvPersonalityInfo>
KvEmptyDesignContext::findPersonalities(const QString &) const
{
    return {};
}

KvResultOrError<config_hw::KvPersonalityInfo>
KvEmptyDesignContext::personalityByName(const QString &) const
{
    // A name never resolves here, so callers always take the error branch.
    return KvResultOrError<config_hw::KvPersonalityInfo>(KvError(-1, QStringLiteral("not found")));
}

KvResultOrError<KvFitChipLocation>
KvEmptyDesignContext::resolveLocation(const QString &location) const
{
    // Location texts are still parsed, so a malformed one is reported as an error carrying the
    // parser's message rather than thrown.
    try {
        return KvResultOrError<KvFitChipLocation>(KvFitChipLocation::fromString(location));
    } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
        return KvResultOrError<KvFitChipLocation>(KvError(-1, QString::fromUtf8(e.what())));
    }
}

const KvConnectionOptions &KvEmptyDesignContext::connectionOptions(const QString &,
                                                                   const QString &) const
{
    // One shared empty set with static lifetime, so the returned reference stays valid after the
    // call; it allows no multiple connections and offers no candidates.
    static const KvConnectionOptions none;
    return none;
}

QStringList KvEmptyDesignContext::connectionsOf(const KvFitChipLocation &) const
{
    return m_connections;
}

void KvEmptyDesignContext::setConnectionsOf(const QString &, const QStringList &ports)
{
    m_connections = ports;
}

QStringList KvEmptyDesignContext::muxArmPorts(const QString &, int arm) const
{
    // An arm never set yields an empty list.
    return m_armPorts.value(arm);
}

void KvEmptyDesignContext::setMuxArmPorts(const QString &, int arm, const QStringList &ports)
{
    // Setting an arm again replaces its ports.
    m_armPorts.insert(arm, ports);
}

void KvEmptyDesignContext::parameterChanged() { }

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
