// The design manager's operations on the personalities of a device (the
// personality at a location, placing and replacing one, its parameters, the
// aliases of a location, the templates offered there, the constraints other
// personalities impose) and the design-wide questions personalities ask
// through the global design context.

#include "KvDesignManager.h"

#include "IKvDesignWideValidator.h"
#include "KvDeviceDesign.h"
#include "KvPersonalityInstantiator.h"

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v2.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QDebug>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipLocationParseException;
using personalities::KvPersonality;

namespace {

// The device's BlockConfig section, as its evaluator holds it.
projmgmt::KvDesignFileElementPersonalities &personalitiesSectionOf(KvDeviceDesign &deviceDesign)
{
    return *deviceDesign.evaluator().designPersonalities();
}

// The identifier name of the personality a lookup found; empty when the
// lookup failed or found nothing.
QString identifierNameOfFound(const KvResultOrError<KvPersonality *> &found)
{
    if (!found.hasValue() || !found.value())
        return QString();
    return found.value()->identifierName();
}

} // namespace

const KvAliasTable &KvDesignManager::aliasTable(const QString &deviceId)
{
    QMutexLocker locker(&m_mutex);
    KvDeviceDesign &design = deviceDesign(deviceId);
    return personalitiesSectionOf(design).aliasTable();
}

QStringList KvDesignManager::aliases(const QString &deviceId, const QString &location)
{
    QMutexLocker locker(&m_mutex);
    KvDeviceDesign &design = deviceDesign(deviceId);
    return personalitiesSectionOf(design).aliases(location);
}

void KvDesignManager::setAliases(const QString &deviceId, const QString &location,
                                 const QStringList &aliases)
{
    QMutexLocker locker(&m_mutex);
    KvDeviceDesign &design = deviceDesign(deviceId);
    const KvResultOrError<KvPersonality *> found =
        static_cast<IKvDesignManager *>(this)->personalityAt(deviceId, location, false);
    const QString before = identifierNameOfFound(found);
    personalitiesSectionOf(design).setAliases(location, aliases);
    const QString after = identifierNameOfFound(found);

    if (found.hasValue() && found.value())
        design.evaluator().personalityModified(found.value(), false);
    // Block parameters name other blocks by identifier name: the name the
    // aliases changed is renamed wherever it is used, on every device.
    if (before != after && !before.isEmpty() && !after.isEmpty())
        design.deviceContext().globalDesignContext->replaceBlockReferences(before, after);
}

std::vector<QString> KvDesignManager::personalities(const QString &deviceId)
{
    // Read from the design file itself: no device design is consulted, so
    // the answer holds even before the designs are rebuilt. An id that
    // names no Device entry has no personalities.
    std::vector<QString> locations;
    const projmgmt::KvDesignFileElementDevice_v2 *entry =
        m_designFile->devices()->findDevice(deviceId);
    if (!entry || !entry->blockConfig())
        return locations;
    entry->blockConfig()->forEachPersonality([&locations](KvPersonality *personality) {
        locations.push_back(personality->location());
        return true;
    });
    return locations;
}

personalities::KvTemplateList KvDesignManager::availableTemplates(const QString &deviceId,
                                                                  const QString &location)
{
    QMutexLocker locker(&m_mutex);
    KvDeviceDesign &design = deviceDesign(deviceId);
    KvFitChipLocation parsed;
    try {
        parsed = KvFitChipLocation::fromString(location);
    } catch (const KvFitChipLocationParseException &e) {
        qDebug().noquote()
            << QStringLiteral("Error parsing %1: %2").arg(location, QString::fromLatin1(e.what()));
        return {};
    }

    const KvDeviceDesignData &context = design.deviceContext();
    personalities::KvTemplateList list;
    if (m_services && m_services->templateManager && context.candidateFinder) {
        list = m_services->templateManager->availableTemplates(
            *context.candidateFinder, design.resourceHierarchy(), design.device(), parsed);
    }
    // The personality in place stays selectable even when its template is
    // no longer offered there.
    const KvPersonality *existing = design.evaluator().personalityAt(parsed.text());
    if (existing && existing->personalityTemplate()
        && std::find(list.begin(), list.end(), existing->personalityTemplate()) == list.end())
        list.push_back(existing->personalityTemplate());
    return list;
}

KvResultOrError<KvPersonality *>
KvDesignManager::personalityAt(const QString &deviceId, const QString &location, bool reEvaluate)
{
    QMutexLocker locker(&m_mutex);
    return deviceDesign(deviceId).personalityAt(location, reEvaluate);
}

KvError KvDesignManager::setPersonality(const QString &deviceId, const QString &location,
                                        const QString &lockReason, const QString &templateId,
                                        const KvParamValueMap &values)
{
    QMutexLocker locker(&m_mutex);
    return deviceDesign(deviceId).instantiator().setPersonality(location, lockReason, templateId,
                                                                values);
}

KvError KvDesignManager::setParamValue(const QString &deviceId, const QString &location,
                                       const QString &paramReference, const QString &value)
{
    QMutexLocker locker(&m_mutex);
    const KvResultOrError<KvPersonality *> found =
        static_cast<IKvDesignManager *>(this)->personalityAt(deviceId, location, true);
    if (!found.hasValue() || !found.value()) {
        return KvError(-1,
                       QObject::tr("Unable to find personality for location: %1").arg(location));
    }
    return found.value()->setParamValue(paramReference, value);
}

std::vector<std::shared_ptr<validation::KvConstraintBase>>
KvDesignManager::constraints(const QString &deviceId, const QString &location)
{
    QMutexLocker locker(&m_mutex);
    if (!m_designValidator)
        return {};
    return m_designValidator->constraintsFor(deviceId, location);
}

std::vector<std::shared_ptr<validation::KvConstraintBase>>
KvDesignManager::constraints(const QString &deviceId, const QString &location) const
{
    // The global context's query is const for its callers; answering it
    // builds the validator's constraint index on first use.
    return const_cast<KvDesignManager *>(this)->constraints(deviceId, location);
}

KvPersonalityInfo KvDesignManager::personalityInfo(KvDeviceDesign &deviceDesign,
                                                   KvPersonality &personality) const
{
    KvPersonalityInfo info;
    info.location = KvFitChipLocation::fromString(personality.location());
    info.deviceId = deviceDesign.deviceContext().deviceId;
    info.identifierName = personality.identifierName();
    const QStringList &aliases =
        personalitiesSectionOf(deviceDesign).aliases(personality.location());
    const QString detail =
        aliases.isEmpty() ? info.identifierName : aliases.join(QObject::tr(", "));
    info.displayName = deviceDesign.resourceHierarchy().displayNameOf(info.location.text())
        + QObject::tr(" (%1)").arg(detail);
    return info;
}

std::vector<KvPersonalityInfo> KvDesignManager::findPersonalities(const QString &pattern) const
{
    const QRegularExpression expression(pattern);
    std::vector<KvPersonalityInfo> found;
    for (KvDeviceDesign *design : orderedDeviceDesigns()) {
        personalitiesSectionOf(*design).forEachPersonality([&](KvPersonality *personality) {
            KvPersonalityInfo info = personalityInfo(*design, *personality);
            // Matched against the name path, indices left out: a pattern
            // naming a block type finds every instance of it.
            if (expression.match(info.location.namePath()).hasMatch())
                found.push_back(std::move(info));
            return true;
        });
    }
    return found;
}

KvResultOrError<KvPersonalityInfo> KvDesignManager::personalityByName(const QString &name) const
{
    KvResultOrError<KvPersonalityInfo> result(
        KvError(-1, tr("No personality with the name '%1' was found.").arg(name)));
    for (KvDeviceDesign *design : orderedDeviceDesigns()) {
        bool found = false;
        personalitiesSectionOf(*design).forEachPersonality([&](KvPersonality *personality) {
            if (personality->identifierName() != name)
                return true;
            result = KvResultOrError<KvPersonalityInfo>(personalityInfo(*design, *personality));
            found = true;
            return false;
        });
        if (found)
            break;
    }
    return result;
}

void KvDesignManager::replaceBlockReferences(const QString &oldText, const QString &newText)
{
    for (KvDeviceDesign *design : orderedDeviceDesigns())
        design->instantiator().replaceBlockReferences(oldText, newText);
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
