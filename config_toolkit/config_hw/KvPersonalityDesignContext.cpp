/*
 * Implements the per-personality design context by passing each query on to the device's shared
 * design data, its evaluator or the design-wide context. When the resource hierarchy, the design
 * personalities section or the global context is absent, it falls back to the plain location text,
 * an empty list or an error. Text references from parameters are first resolved under the
 * personality's own chip location. Connection and mux-arm writes go to the device connectivity and
 * then through afterPortsChanged, which hands each touched port's block to the instantiator and
 * marks the evaluation dirty.
 */
#include "KvPersonalityDesignContext.h"

#include "KvDeviceDesignData.h"
#include "KvPersonalityInstantiator.h"

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QCoreApplication>
#include <QDebug>

namespace orvo {
namespace config_toolkit {
namespace parameters {

using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipLocationParseException;
using fitter::fitlib::KvFitDirection;

namespace {

// The parsable texts as an ordered set (duplicates collapse); the others
// are logged and left out.
config_hw::KvLocationSet designContextParsePorts(const QStringList &ports)
{
    // An ordered set, so a port given twice is connected once and the set's order, not the
    // caller's, decides later iteration.
    config_hw::KvLocationSet parsed;
    for (const QString &text : ports) {
        try {
            parsed.insert(KvFitChipLocation::fromString(text));
        } catch (const KvFitChipLocationParseException &) {
            // A bad text is skipped without stopping the loop: for "a[0].b[1]" and "junk" only the
            // first is inserted.
            qDebug().noquote() << "Unable to parse connected port: " + text;
        }
    }
    return parsed;
}

// Texts come out in the set's order, so muxArmPorts answers ports sorted as KvLocationSet orders
// them, not in the order they were set.
QStringList designContextTexts(const config_hw::KvLocationSet &locations)
{
    QStringList texts;
    for (const KvFitChipLocation &location : locations)
        texts.append(location.text());
    return texts;
}

} // namespace

KvPersonalityDesignContext::KvPersonalityDesignContext(
    personalities::KvPersonality *personality, config_hw::KvDeviceDesignData *designData,
    personalities::IKvPersonalityEvaluator *evaluator,
    config_hw::KvPersonalityInstantiator *instantiator)
    : m_personality(personality), m_designData(designData), m_evaluator(evaluator),
      m_instantiator(instantiator)
{ }

QString KvPersonalityDesignContext::location() const { return m_personality->location(); }

QString KvPersonalityDesignContext::displayNameOf(const QString &location) const
{
    const fitter::fitlib::KvResourceHierarchy *hierarchy = m_designData->resourceHierarchy;
    // Without a resource hierarchy the location text itself stands in as its display name.
    return hierarchy ? hierarchy->displayNameOf(location) : location;
}

QString KvPersonalityDesignContext::pinDisplayNameOf(const QString &location) const
{
    const fitter::fitlib::KvResourceHierarchy *hierarchy = m_designData->resourceHierarchy;
    return hierarchy ? hierarchy->pinDisplayNameOf(location) : location;
}

QStringList KvPersonalityDesignContext::aliasesOf(const KvFitChipLocation &location) const
{
    const projmgmt::KvDesignFileElementPersonalities *section = m_evaluator->designPersonalities();
    // Aliases come from the evaluator's design-file section; with no section the location has
    // none.
    return section ? section->aliases(location.text()) : QStringList();
}

QString KvPersonalityDesignContext::deviceId() const { return m_designData->deviceId; }

QString KvPersonalityDesignContext::identifierNameAt(const KvFitChipLocation &location) const
{
    const personalities::KvPersonality *found = m_evaluator->personalityAt(location.text());
    return found ? found->identifierName() : QString();
}

bool KvPersonalityDesignContext::hasPersonalityAt(const KvFitChipLocation &location) const
{
    return m_evaluator->personalityAt(location.text()) != nullptr;
}

std::vector<config_hw::KvPersonalityInfo>
KvPersonalityDesignContext::findPersonalities(const QString &pattern) const
{
    const config_hw::IKvGlobalDesignContext *global = m_designData->globalDesignContext;
    return global ? global->findPersonalities(pattern) : std::vector<config_hw::KvPersonalityInfo>();
}

KvResultOrError<config_hw::KvPersonalityInfo>
KvPersonalityDesignContext::personalityByName(const QString &name) const
{
    const config_hw::IKvGlobalDesignContext *global = m_designData->globalDesignContext;
    if (global)
        return global->personalityByName(name);
    // Without a design-wide context no name can be looked up, so every name is answered as not
    // found.
    return KvError(-1,
                   QCoreApplication::translate("KvDesignManager",
                                               "No personality with the name '%1' was found.")
                       .arg(name));
}

KvResultOrError<KvFitChipLocation>
KvPersonalityDesignContext::resolveLocation(const QString &location) const
{
    try {
        const KvFitChipLocation parsed = KvFitChipLocation::fromString(location);
        // A parsed text always has at least one part.
        return KvFitChipLocation(parsed.names().back(), parsed.indices().back(),
                                 m_personality->chipLocation());
    } catch (const KvFitChipLocationParseException &e) {
        // The parser's message becomes the error text, which connectionOptions and
        // setConnectionsOf put into their debug lines.
        return KvError(-1, QString::fromStdString(e.what()));
    }
}

const KvConnectionOptions &
KvPersonalityDesignContext::connectionOptions(const QString &reference, const QString &filter) const
{
    // A function-local static keeps the returned reference valid after the call; every
    // unresolvable reference gets this same empty record.
    static const KvConnectionOptions none;
    const KvResultOrError<KvFitChipLocation> resolved = resolveLocation(reference);
    if (!resolved.hasValue()) {
        qDebug().noquote() << "No connection options for unresolvable reference " + reference + ": "
                + resolved.error().message();
        return none;
    }
    // Looked up by the resolved text, so pin[2] and x[5].pin[2] under the same personality yield
    // the same options.
    return devicedb::connectionOptionsOf(*m_designData, resolved.value().text(), filter);
}

QStringList KvPersonalityDesignContext::connectionsOf(const KvFitChipLocation &location) const
{
    // The net may contain the location itself, which the loop below skips.
    const config_hw::KvLocationSet net = m_designData->connectivity->connectionsOf(location);
    const fitter::fitlib::KvResourceHierarchy *hierarchy = m_designData->resourceHierarchy;
    const auto directionOf = [hierarchy](const KvFitChipLocation &port) {
        const fitter::fitlib::KvFitChipPort *node =
            hierarchy ? hierarchy->findNodeOfLocation(port) : nullptr;
        return node ? node->direction() : KvFitDirection::IN_OUT;
    };
    // Example: in a net of a (IN), b (IN) and c (OUT), a lists only c. A port of the net with no
    // known direction counts as IN_OUT and is therefore kept against an IN or OUT own direction.
    const KvFitDirection own = directionOf(location);
    QStringList connected;
    for (const KvFitChipLocation &other : net) {
        if (other == location)
            continue;
        if (own == KvFitDirection::IN_OUT || directionOf(other) != own)
            connected.append(other.text());
    }
    return connected;
}

void KvPersonalityDesignContext::setConnectionsOf(const QString &reference,
                                                  const QStringList &ports)
{
    const KvResultOrError<KvFitChipLocation> resolved = resolveLocation(reference);
    if (!resolved.hasValue()) {
        qDebug().noquote() << "Connections of unresolvable reference " + reference
                + " not changed: " + resolved.error().message();
        return;
    }
    // If every text fails to parse, the reference is connected to an empty set. setPersonality
    // uses that same call to clear a port's connections.
    const config_hw::KvLocationSet parsed = designContextParsePorts(ports);
    m_designData->connectivity->connectPorts(resolved.value(), parsed);
    // The reference itself is not passed on, so only the listed ports' blocks are offered to the
    // instantiator.
    afterPortsChanged(parsed);
}

QString KvPersonalityDesignContext::muxKey(const QString &muxId) const
{
    // The personality location keeps equal mux ids of different personalities apart: mux sel at
    // ovak[0] is keyed "ovak[0]:sel".
    return QStringLiteral("%1:%2").arg(m_personality->location(), muxId);
}

QStringList KvPersonalityDesignContext::muxArmPorts(const QString &muxId, int arm) const
{
    return designContextTexts(m_designData->connectivity->muxArmPorts(muxKey(muxId), arm));
}

void KvPersonalityDesignContext::setMuxArmPorts(const QString &muxId, int arm,
                                                const QStringList &ports)
{
    // Unlike setConnectionsOf, the port texts are taken as full locations and are not resolved
    // under the personality.
    const config_hw::KvLocationSet parsed = designContextParsePorts(ports);
    m_designData->connectivity->setMuxArmPorts(muxKey(muxId), arm, parsed);
    afterPortsChanged(parsed);
}

void KvPersonalityDesignContext::afterPortsChanged(const config_hw::KvLocationSet &ports)
{
    // A port's block may now need the one personality that fits it; every
    // connected port changes what the device's evaluation saw.
    for (const KvFitChipLocation &port : ports) {
        // parent() is the port's block. autoInstantiate returns at once when that block already
        // has a personality, so repeated edits create nothing twice.
        m_instantiator->autoInstantiate(port.parent().text());
        // Marked once per port, so an empty port set leaves the evaluation untouched.
        m_evaluator->markDirty();
    }
}

void KvPersonalityDesignContext::parameterChanged()
{
    // false, as for any personality still in the design; setPersonality passes true when one is
    // removed.
    m_evaluator->personalityModified(m_personality, false);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
