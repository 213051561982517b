/*
 * Creates, replaces and removes the personalities of one device and brings their parameters to a
 * settled state. setPersonality, addNewPersonality and autoInstantiate all create through
 * createAt, which looks up the template, instantiates it and attaches the lock reason and design
 * context. Placement goes through placeNew, which adds the personality to the section and tells
 * the evaluator. It then applies the given values, clears the previous personality's dropped
 * connections, applies constraints and auto-connects, evaluating between steps. Each design
 * context made here points back to this instantiator, so connection edits through a context can
 * call autoInstantiate while another operation is still running.
 */
#include "KvPersonalityInstantiator.h"

#include "KvDesignConnectivity.h"
#include "KvDeviceDesignData.h"
#include "KvPersonalityDesignContext.h"

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamMuxArm.h"
#include "config_toolkit/parameters/KvParamSignal.h"
#include "config_toolkit/personalities/IKvPersonalityTemplateMgr.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QObject>

#include <map>
#include <set>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipLocationParseException;
using parameters::KvParam;
using parameters::KvParamType;
using personalities::KvPersonality;

namespace {

// Signals and muxes are the parameters that hold connections; clearDroppedConnections matches them
// between personalities by id.
bool instantiatorIsConnectionKind(const KvParam &param)
{
    return param.type() == KvParamType::SIGNAL || param.type() == KvParamType::MUX;
}

} // namespace

KvPersonalityInstantiator::KvPersonalityInstantiator(
    personalities::IKvPersonalityTemplateMgr *templateManager, KvDeviceDesignData *deviceContext,
    projmgmt::KvDesignFileElementPersonalities *section,
    personalities::IKvPersonalityEvaluator *evaluator)
    : m_deviceContext(deviceContext), m_section(section), m_evaluator(evaluator),
      m_templateManager(templateManager)
{
    // With no section there are no stored personalities to equip.
    if (m_section) {
        m_section->forEachPersonality([this](KvPersonality *personality) {
            attachDesignContext(*personality);
            return true;
        });
    }
    // The connectivity resolves each stored port through the personality's
    // design context, so it is built only now.
    if (m_deviceContext->connectivity)
        m_deviceContext->connectivity->build();
    evaluateAll();
}

std::unique_ptr<parameters::KvPersonalityDesignContext>
KvPersonalityInstantiator::makeDesignContext(KvPersonality &personality)
{
    return std::make_unique<parameters::KvPersonalityDesignContext>(&personality, m_deviceContext,
                                                                    m_evaluator, this);
}

void KvPersonalityInstantiator::attachDesignContext(KvPersonality &personality)
{
    personality.setDesignContext(makeDesignContext(personality));
}

void KvPersonalityInstantiator::evaluateAll()
{
    // The notices are the validator's business; here only the evaluated
    // state (editable flags, options) matters.
    m_evaluator->evaluateAll();
}

KvResultOrError<std::shared_ptr<KvPersonality>>
KvPersonalityInstantiator::createAt(const QString &location, const QString &templateId,
                                    const QString &lockReason)
{
    // Built up front, so every missing-dependency and missing-template path returns the same
    // message.
    const KvError notFound(
        -1,
        QObject::tr("Unable to create personality at '%1'. Could not find the resource or "
                    "personality template.")
            .arg(location));
    KvFitChipLocation parsed;
    try {
        parsed = KvFitChipLocation::fromString(location);
    } catch (const KvFitChipLocationParseException &e) {
        return KvError::fromException(e);
    }
    const KvDeviceDesignData &device = *m_deviceContext;
    if (!m_templateManager || !m_section || !device.candidateFinder || !device.resourceHierarchy
        || !device.device)
        return notFound;

    // Only templates offered for this exact location count; a template valid at another location
    // finds nothing here.
    const personalities::KvTemplateList &applicable = m_templateManager->availableTemplates(
        *device.candidateFinder, *device.resourceHierarchy, *device.device, parsed);
    const personalities::KvPersonalityTemplateData *chosen =
        personalities::findTemplateByKeyOrId(applicable, templateId);
    if (!chosen)
        return notFound;

    KvResultOrError<std::shared_ptr<KvPersonality>> made = m_templateManager->instantiate(
        *device.candidateFinder, *device.resourceHierarchy, *device.device, parsed, chosen);
    // An instantiation error is returned unchanged, and no lock reason or context is set.
    if (!made.hasValue())
        return made;
    KvPersonality &personality = *made.value();
    personality.setLockReason(lockReason);
    attachDesignContext(personality);
    return made;
}

KvError KvPersonalityInstantiator::addNewPersonality(const QString &lockReason,
                                                     const QString &templateId,
                                                     const QString &location,
                                                     KvPersonality *previous,
                                                     const KvParamValueMap &values)
{
    KvResultOrError<std::shared_ptr<KvPersonality>> made =
        createAt(location, templateId, lockReason);
    if (!made.hasValue())
        return made.error();
    return placeNew(made.value(), previous, values);
}

KvError KvPersonalityInstantiator::placeNew(const std::shared_ptr<KvPersonality> &created,
                                            KvPersonality *previous, const KvParamValueMap &values)
{
    // A refused personality never reaches the evaluator: settling its
    // parameters would write connections for a personality the design does
    // not hold.
    const KvError added = m_section->addPersonality(created);
    if (added.isError())
        return added;
    // Reported before the first evaluation, so the evaluation that follows covers the new
    // personality.
    m_evaluator->personalityModified(created.get(), false);
    evaluateAll();
    // Values come first so constraints move only what the given values left unmet, and
    // auto-connect runs last on the options the final values produce.
    applyParamValues(*created, values);
    if (previous)
        clearDroppedConnections(*previous, created.get());
    applyConstraints(*created);
    autoConnect(*created);
    return KvError::success();
}

void KvPersonalityInstantiator::autoInstantiate(const QString &location)
{
    // A block that already has a personality is left alone.
    if (m_evaluator->personalityAt(location))
        return;
    const KvDeviceDesignData &device = *m_deviceContext;
    if (!m_templateManager || !device.candidateFinder || !device.resourceHierarchy
        || !device.device)
        return;
    KvFitChipLocation parsed;
    try {
        parsed = KvFitChipLocation::fromString(location);
    } catch (const KvFitChipLocationParseException &) {
        return;
    }
    const personalities::KvTemplateList &newest = m_templateManager->newestAvailableTemplates(
        *device.candidateFinder, *device.resourceHierarchy, *device.device, parsed);
    // Zero or several candidates both mean nothing is created, since no single choice exists.
    if (newest.size() != 1)
        return;
    // Copied: creating the personality may refill the manager's cache that
    // the list lives in.
    const QString templateId = newest.front()->id();
    // No lock reason, no previous personality and no values, so the new one keeps template
    // defaults before constraints and single-option connections. Any error is dropped.
    addNewPersonality(QString(), templateId, location, nullptr, KvParamValueMap());
}

KvError KvPersonalityInstantiator::setPersonality(const QString &location,
                                                  const QString &lockReason,
                                                  const QString &templateId,
                                                  const KvParamValueMap &values)
{
    try {
        // Parsed only to reject a bad text early; the lookups below use the text itself.
        KvFitChipLocation::fromString(location);
    } catch (const KvFitChipLocationParseException &e) {
        return KvError::fromException(e);
    }

    KvPersonality *existingRaw = m_evaluator->personalityAt(location);
    if (!existingRaw) {
        // Removing where nothing is placed succeeds without change.
        if (templateId.isEmpty())
            return KvError::success();
        return addNewPersonality(lockReason, templateId, location, nullptr, values);
    }

    // Kept when the text names its template: its key, or its id whatever
    // the version (a key of another version of the same id replaces it).
    if (personalities::findTemplateByKeyOrId({ existingRaw->personalityTemplate() }, templateId)) {
        existingRaw->setLockReason(lockReason);
        // Reported as modified so the new lock reason and values are evaluated.
        m_evaluator->personalityModified(existingRaw, false);
        applyParamValues(*existingRaw, values);
        return KvError::success();
    }

    if (!templateId.isEmpty()) {
        // The replacement is made before the old personality goes, so a
        // failure leaves the design as it was (old personality and its
        // connections in place).
        KvResultOrError<std::shared_ptr<KvPersonality>> made =
            createAt(location, templateId, lockReason);
        if (!made.hasValue())
            return made.error();
        const std::shared_ptr<KvPersonality> existing =
            m_section->removePersonality(existingRaw->id());
        // true reports it removed before placeNew evaluates the replacement at the same location.
        m_evaluator->personalityModified(existingRaw, true);
        // existing keeps the old one alive while its connections are
        // compared with the new one's.
        const KvError placed = placeNew(made.value(), existingRaw, values);
        if (placed.isError() && existing) {
            // The section refused the new one before anything else ran: the
            // old one goes back.
            m_section->addPersonality(existing);
            m_evaluator->personalityModified(existingRaw, false);
        }
        return placed;
    }

    // With no section nothing is taken out, but the evaluator is still told and the connections
    // are still cleared.
    const std::shared_ptr<KvPersonality> existing =
        m_section ? m_section->removePersonality(existingRaw->id()) : nullptr;
    m_evaluator->personalityModified(existingRaw, true);
    // Null other: every signal and mux arm of the removed personality is cleared.
    clearDroppedConnections(*existingRaw, nullptr);

    const fitter::fitlib::KvResourceHierarchy *hierarchy = m_deviceContext->resourceHierarchy;
    KvDesignConnectivity *connectivity = m_deviceContext->connectivity.get();
    const fitter::fitlib::KvChipElementSpec *block =
        hierarchy ? hierarchy->findNode(existingRaw->chipLocation()) : nullptr;
    // Each port of the removed block that still belongs to a net is connected to an empty set;
    // ports with no connections are left untouched.
    if (block && connectivity) {
        for (const auto &named : block->ports) {
            for (const auto &port : named.second) {
                if (!connectivity->connectionsOf(port->portLocation()).empty())
                    connectivity->connectPorts(port->portLocation(), KvLocationSet());
            }
        }
    }
    return KvError::success();
}

void KvPersonalityInstantiator::applyParamValues(KvPersonality &personality,
                                                 const KvParamValueMap &values)
{
    // Evaluated first so isEditable reflects the current state before the first check.
    evaluateAll();
    // Each change is evaluated before the next parameter is looked at, so a
    // later parameter sees the editable state the earlier ones produced.
    for (KvParam *param : personality.orderedParams()) {
        if (!param->isEditable())
            continue;
        const auto given = values.find(param->id());
        // An id that is absent, or a value that is already equal, causes neither a change nor an
        // evaluation.
        if (given == values.end() || param->value() == given->second)
            continue;
        param->setValueChecked(given->second);
        m_evaluator->personalityModified(&personality, false);
        evaluateAll();
    }
}

void KvPersonalityInstantiator::clearDroppedConnections(KvPersonality &personality,
                                                        const KvPersonality *other)
{
    // Ids of other's signals and muxes; a parameter of personality with one of these ids keeps its
    // connection.
    std::set<QString> kept;
    if (other) {
        for (const KvParam *param : other->orderedParams()) {
            if (instantiatorIsConnectionKind(*param))
                kept.insert(param->id());
        }
    }
    for (KvParam *param : personality.orderedParams()) {
        if (!instantiatorIsConnectionKind(*param) || kept.count(param->id()))
            continue;
        // A mux's connections live in its arms, each cleared on its own; the mux's own value is
        // not written.
        if (auto *mux = dynamic_cast<parameters::KvParamMux *>(param)) {
            for (const auto &arm : mux->arms()) {
                if (!arm->value().isEmpty())
                    arm->setValue(QString());
            }
        } else if (!param->value().isEmpty()) {
            param->setValue(QString());
        }
    }
}

void KvPersonalityInstantiator::applyConstraints(KvPersonality &personality)
{
    // Evaluated first so the values read below reflect the placement and the given values.
    evaluateAll();
    const IKvGlobalDesignContext *global = m_deviceContext->globalDesignContext;
    if (!global)
        return;
    const auto constraints = global->constraints(m_deviceContext->deviceId, personality.location());
    for (const auto &constraint : constraints) {
        // The snapshot is rebuilt for each constraint, so a later constraint sees a value an
        // earlier one moved.
        std::map<QString, QString> current;
        for (const KvParam *param : personality.orderedParams())
            current.emplace(param->id(), param->value());
        // A constraint that is met, or one that cannot be met, is skipped; only unmet but
        // satisfiable ones move a value.
        if (constraint->isSatisfied(current) || !constraint->isSatisfiable())
            continue;
        // A constraint naming a parameter this personality lacks (a template
        // changed under a stored design) has nothing to move.
        KvParam *target = personality.param(constraint->paramId());
        // No evaluation runs between constraints; the next one runs only in autoConnect, and only
        // after a change there.
        if (target)
            target->setValue(constraint->suggestedValue());
    }
}

void KvPersonalityInstantiator::autoConnect(KvPersonality &personality)
{
    for (KvParam *param : personality.orderedParams()) {
        bool changed = false;
        if (auto *signal = dynamic_cast<parameters::KvParamSignal *>(param))
            changed = signal->autoConnectSingleOption();
        else if (auto *mux = dynamic_cast<parameters::KvParamMux *>(param))
            changed = parameters::applySingleMuxArmChoice(*mux);
        // Evaluating only after a change lets a connection made here narrow the options of later
        // parameters to one, which they then take in the same pass.
        if (changed)
            evaluateAll();
    }
}

void KvPersonalityInstantiator::autoConnectAll()
{
    if (!m_section)
        return;
    // Every personality in the section's order; returning true continues the walk.
    m_section->forEachPersonality([this](KvPersonality *personality) {
        autoConnect(*personality);
        return true;
    });
}

void KvPersonalityInstantiator::replaceBlockReferences(const QString &oldValue,
                                                       const QString &newValue)
{
    // Goes through the evaluator's section rather than m_section.
    projmgmt::KvDesignFileElementPersonalities *section = m_evaluator->designPersonalities();
    if (!section)
        return;
    section->forEachPersonality([&](KvPersonality *personality) {
        for (const KvParam *param : personality->orderedParams()) {
            // Only exact matches change: replacing "a[0]" leaves a value of "a[0].b[1]" as it is.
            if (param->type() == KvParamType::BLOCK && param->value() == oldValue)
                personality->setParamValue(param->id(), newValue);
        }
        return true;
    });
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
