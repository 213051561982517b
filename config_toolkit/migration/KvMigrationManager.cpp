/*
 * Moves the personalities of a design to newer templates, following migration description files
 * read once from the content libraries. migrateDesign and migratePersonalityAt both load the
 * descriptions, snapshot each personality's non-connection values and pass each one to
 * migratePersonality. That method picks a destination by evaluating conditions against the
 * snapshot and evaluates the parameter mapping and message. It then either reports a preview or
 * replaces the personality and assigns the mapped values. Failures are thrown as
 * KvMigrationException and turned into the report item's status and message inside
 * migratePersonality. setServices must be called first: servicePaths throws otherwise, and several
 * steps dereference m_services directly.
 */
#include "KvMigrationManager.h"

#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "KvMigrationEvalContext.h"
#include "KvMigrationException.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/devicedb/IKvLocalPathUtils.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/personalities/IKvPersonalityTemplateMgr.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLocale>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace migration {

using parameters::KvParamType;
using personalities::KvPersonality;

namespace {

QString trMigrationManager(const char *text)
{
    return QCoreApplication::translate("KvMigrationManager", text);
}

QString evaluationError(const KvError &error)
{
    return trMigrationManager("An error occurred while evaluating the migration description: %1")
        .arg(error.message());
}

QString instantiationError(const QString &message)
{
    return trMigrationManager("An error occurred while instantiating the migrated personality: %1")
        .arg(message);
}

QString noPersonalityAt(const QString &location)
{
    return trMigrationManager("No personality at location %1").arg(location);
}

// Signals and multiplexers hold connections rather than plain values, so they are left out of the
// old values and are never assigned during migration.
bool isConnection(const parameters::KvParam &param)
{
    const KvParamType type = param.type();
    return type == KvParamType::SIGNAL || type == KvParamType::MUX;
}

// Walks paramOrder and keeps the value text of each id. Ids whose lookup returns null are skipped,
// and an id listed twice keeps its later value because QHash::insert overwrites.
QHash<QString, QString> oldValuesOf(const KvPersonality &personality)
{
    QHash<QString, QString> values;
    for (const QString &id : personality.paramOrder()) {
        const parameters::KvParam *param = personality.param(id);
        if (param && !isConnection(*param))
            values.insert(id, param->value());
    }
    return values;
}

// The first folder of the template file's folder below the libraries root.
// A template read from no file (a placeholder for a missing one) lies in no
// library.
QString contentLibraryName(const personalities::KvPersonalityTemplateData *personalityTemplate,
                           const content::IKvLocalPathUtils *paths)
{
    // With no template, no path service, or a template whose file path is empty, the library name
    // is empty.
    if (!personalityTemplate || !paths || personalityTemplate->file().filePath().isEmpty())
        return QString();
    const QString folder = personalityTemplate->file().absolutePath();
    // The path relative to the libraries root is split on '/' and its first part kept. For
    // example, libA/personalities/x relative to the root gives libA.
    return paths->librariesDir().relativeFilePath(folder).split(QLatin1Char('/')).first();
}

// What the report and the replacement need of the old personality, taken
// before the personality is replaced (which destroys it).
struct OldPersonality
{
    QString templateKey;
    QString storedLocation;
    QString lockReason;
};

} // namespace

KvMigrationManager::KvMigrationManager() = default;
KvMigrationManager::~KvMigrationManager() = default;

void KvMigrationManager::setServices(KvDesignFileContext *services) { m_services = services; }

// Both services are checked even though only the path utilities are returned, because
// migrateDesign also uses personalityTemplateManager directly after this call.
content::IKvLocalPathUtils &KvMigrationManager::servicePaths() const
{
    // A programming error of the caller, not a report.
    if (!m_services || !m_services->localPathUtils || !m_services->personalityTemplateManager)
        throw std::logic_error("KvMigrationManager: setServices was not called");
    return *m_services->localPathUtils;
}

void KvMigrationManager::loadDescriptions(content::IKvLocalPathUtils *paths)
{
    // Descriptions are read only once per manager. Later calls, even with another path service,
    // reuse the first set.
    if (m_loaded)
        return;
    // Each kvmigration file is checked against the bundled schema while it is read.
    const xml_utils::KvXmlSchema schema(QStringLiteral(":/dtd/kvmigration_v1.xsd"));
    paths->forEachContentFile(
        QStringLiteral("personalities"), QStringLiteral("kvmigration"), [&](const QFileInfo &file) {
            KvResultOrError<KvMigrationDescription> read =
                readMigrationDescription(file.filePath(), &schema);
            // A file that fails to read is logged as a warning and skipped, so one bad file does
            // not stop the others from loading.
            if (read.hasValue())
                m_descriptions.push_back(std::move(read.value()));
            else
                qDebug().noquote() << QStringLiteral("WARNING: %1").arg(read.error().message());
        });
    m_loaded = true;
}

QHash<QString, QString> KvMigrationManager::availableUpdates(content::IKvLocalPathUtils &paths)
{
    loadDescriptions(&paths);
    QHash<QString, QString> updates;
    // For each source key, keeps the destination that has the same name and the highest version
    // above the source's own. For example, a source x at version 1 with destinations x version 2,
    // x version 3 and y version 5 maps to the x version 3 id.
    for (const KvMigrationDescription &description : m_descriptions) {
        for (auto source = description.sources.constBegin();
             source != description.sources.constEnd(); ++source) {
            const KvResultOrError<KvNameVersion> from = parseNameVersion(source.key());
            // Source keys and destination ids that do not parse as name and version are ignored.
            if (!from.hasValue())
                continue;
            KvVersion best = from.value().version;
            QString target;
            for (const KvMigrationDestination &destination : source.value()) {
                const KvResultOrError<KvNameVersion> to = parseNameVersion(destination.id);
                if (!to.hasValue())
                    continue;
                if (to.value().name == from.value().name && to.value().version > best) {
                    best = to.value().version;
                    target = destination.id;
                }
            }
            // A source with no newer same-named destination adds no entry. If several descriptions
            // give the same source a target, the one visited last overwrites the others.
            if (!target.isEmpty())
                updates.insert(source.key(), target);
        }
    }
    return updates;
}

QList<KvMigrationReportItem> KvMigrationManager::migrateDesign(config_hw::IKvDesignManager &design,
                                                               config_hw::IKvDesignManager *target)
{
    // servicePaths throws std::logic_error before anything is read if setServices was not called.
    loadDescriptions(&servicePaths());
    QList<KvMigrationReportItem> report;
    for (const QString &deviceId : design.deviceIds()) {
        // Every personality of the device with its old values, before any
        // is migrated. A location listed twice is the same personality: it
        // is migrated once (a second visit would reach the replaced one).
        std::vector<std::pair<KvPersonality *, OldValues>> recorded;
        QSet<const KvPersonality *> seen;
        for (const QString &location : design.personalities(deviceId)) {
            KvResultOrError<KvPersonality *> found = design.personalityAt(deviceId, location, true);
            // Locations that fail to resolve or that hold no personality are skipped without a
            // report item.
            if (!found.hasValue() || !found.value() || seen.contains(found.value()))
                continue;
            seen.insert(found.value());
            recorded.emplace_back(found.value(), oldValuesOf(*found.value()));
        }
        // Only templates the template manager currently knows can be destinations. The set is
        // rebuilt for each device.
        QSet<QString> availableKeys;
        for (const personalities::KvPersonalityTemplateData *t :
             m_services->personalityTemplateManager->allTemplates())
            availableKeys.insert(t->key());
        // A null target makes every item a preview, so the design is left unchanged.
        for (const auto &entry : recorded)
            report << migratePersonality(deviceId, *entry.first, entry.second, target,
                                         availableKeys);
    }
    return report;
}

std::pair<bool, KvError>
KvMigrationManager::migratePersonalityAt(config_hw::IKvDesignManager &design,
                                         const QString &deviceId, const QString &location,
                                         const QString &templateKey)
{
    loadDescriptions(&servicePaths());
    KvResultOrError<KvPersonality *> found = design.personalityAt(deviceId, location, true);
    // A lookup error returns true together with the lookup's message. An empty location returns
    // false with success.
    if (!found.hasValue())
        return { true, KvError(-1, found.error().message()) };
    if (!found.value())
        return { false, KvError::success() };
    // The available keys hold only the requested template key, so only a destination with exactly
    // that id can be chosen. The design itself is the target, so this call never previews.
    const KvMigrationReportItem item = migratePersonality(
        deviceId, *found.value(), oldValuesOf(*found.value()), &design, { templateKey });
    // PARTIAL and COMPLETE give true with success. NOT_SUPPORTED and NO_CHANGE_REQUIRED give false
    // with success. Anything else, which with a target means FAILED, gives true with the item's
    // message as the error.
    switch (item.status) {
    case KvMigrationStatus::PARTIAL:
    case KvMigrationStatus::COMPLETE:
        return { true, KvError::success() };
    case KvMigrationStatus::NOT_SUPPORTED:
    case KvMigrationStatus::NO_CHANGE_REQUIRED:
        return { false, KvError::success() };
    default:
        return { true, KvError(-1, item.message) };
    }
}

KvMigrationReportItem KvMigrationManager::migratePersonality(
    const QString &deviceId, const KvPersonality &personality, const OldValues &oldValues,
    config_hw::IKvDesignManager *target, const QSet<QString> &availableKeys) const
{
    // The item is filled from the old personality first, because later steps can destroy it.
    KvMigrationReportItem item;
    item.displayName = personality.displayName();
    item.deviceId = deviceId;
    item.location = personality.chipLocation().text();
    item.libraryName =
        contentLibraryName(personality.personalityTemplate(), m_services->localPathUtils);
    const OldPersonality old { personality.personalityTemplate()->key(), personality.location(),
                               personality.lockReason() };

    try {
        // The context holds its own copy of the old values, so every condition, mapping and
        // message sees the state before migration.
        KvMigrationEvalContext context(oldValues);

        // The destination: descriptions in load order; within one, the
        // destinations from the last. A condition that cannot be evaluated
        // does not hold.
        const KvMigrationDestination *destination = nullptr;
        for (const KvMigrationDescription &description : m_descriptions) {
            const auto source = description.sources.constFind(old.templateKey);
            if (source == description.sources.constEnd())
                continue;
            for (auto it = source.value().crbegin(); it != source.value().crend(); ++it) {
                // A destination whose id is not installed is skipped before its condition is
                // evaluated.
                if (!availableKeys.contains(it->id))
                    continue;
                const KvResultOrError<bool> valid = it->isValid(context);
                if (valid.hasValue() && valid.value()) {
                    destination = &*it;
                    break;
                }
            }
            if (destination)
                break;
        }
        if (!destination) {
            // Without a destination, the result depends on the current template. If it is still
            // installed the result is NO_CHANGE_REQUIRED; otherwise it is NOT_SUPPORTED, naming
            // the old key.
            if (availableKeys.contains(old.templateKey))
                throw KvMigrationException(
                    trMigrationManager("The target library still supports the current "
                                       "version"),
                    KvMigrationStatus::NO_CHANGE_REQUIRED);
            throw KvMigrationException(
                trMigrationManager("The target libraries do not specify a migration target for %1")
                    .arg(old.templateKey),
                KvMigrationStatus::NOT_SUPPORTED);
        }

        const KvResultOrError<QHash<QString, QString>> mapped =
            destination->evaluateParameters(context);
        // A mapping that fails to evaluate ends this personality as FAILED before the design is
        // touched.
        if (!mapped.hasValue())
            throw KvMigrationException(evaluationError(mapped.error()), KvMigrationStatus::FAILED);
        // The message reads only the old values: substituted before anything
        // changes, so that its failure leaves the design as it was (and a
        // preview foretells it).
        const KvResultOrError<QString> message = destination->evaluateMessage(context);
        if (!message.hasValue())
            throw KvMigrationException(evaluationError(message.error()), KvMigrationStatus::FAILED);

        // A null target makes this a preview. Both expressions have already been evaluated, so a
        // preview also reveals evaluation failures, but nothing is changed.
        if (!target) {
            item.status = KvMigrationStatus::PREVIEW;
            item.message =
                trMigrationManager("Update from %1 to %2").arg(old.templateKey, destination->id);
            return item;
        }

        // Replaces the old personality: `personality` is gone from here on.
        const KvError created = target->setPersonality(deviceId, old.storedLocation, old.lockReason,
                                                       destination->id, {});
        // A creation error is reported as FAILED with its message, and no parameter is set.
        if (created.isError())
            throw KvMigrationException(instantiationError(created.message()),
                                       KvMigrationStatus::FAILED);
        // The new personality is fetched again at the stored location, because the reference
        // passed in no longer refers to a live object.
        const KvResultOrError<KvPersonality *> fetched =
            target->personalityAt(deviceId, old.storedLocation, true);
        if (!fetched.hasValue())
            throw KvMigrationException(instantiationError(fetched.error().message()),
                                       KvMigrationStatus::FAILED);
        if (!fetched.value())
            throw KvMigrationException(instantiationError(noPersonalityAt(old.storedLocation)),
                                       KvMigrationStatus::FAILED);

        // Ids first: setting a value may re-evaluate the personality.
        struct Assignment
        {
            QString id;
            QString value;
        };
        std::vector<Assignment> assignments;
        QStringList defaulted;
        QStringList customTools;
        const KvPersonality &migrated = *fetched.value();
        // Each parameter of the new personality, in its order, takes its mapped value. Failing
        // that, it takes the old value of the same id when the destination uses default mapping.
        // Otherwise it is listed as defaulted.
        for (const QString &id : migrated.paramOrder()) {
            const parameters::KvParam *param = migrated.param(id);
            if (!param)
                continue;
            // This check comes before the editable test, so a custom tool is listed even when its
            // parameter is not editable or is a connection.
            if (param->type() == KvParamType::CUSTOM)
                customTools << param->displayName();
            if (isConnection(*param) || !param->isEditable())
                continue;
            const auto mappedValue = mapped.value().constFind(id);
            if (mappedValue != mapped.value().constEnd())
                assignments.push_back({ id, mappedValue.value() });
            else if (destination->defaultMapping && oldValues.contains(id))
                assignments.push_back({ id, oldValues.value(id) });
            else
                defaulted << id;
        }
        // A value the parameter refuses leaves its default; the report says
        // which and why instead of calling the migration complete.
        QStringList refused;
        // Values are set in the new personality's parameter order. A rejection is collected as "id
        // (reason)" and the remaining assignments still run.
        for (const Assignment &assignment : assignments) {
            const KvError set = target->setParamValue(deviceId, old.storedLocation, assignment.id,
                                                      assignment.value);
            if (set.isError())
                refused << trMigrationManager("%1 (%2)").arg(assignment.id, set.message());
        }

        // createSeparatedList joins items with the system locale's list words, for example "a, b
        // and c" in English.
        const QLocale locale = QLocale::system();
        QStringList sentences;
        if (!defaulted.isEmpty())
            sentences << trMigrationManager(
                             "The following parameters did not have migration values specified, "
                             "and were set to a default: %1")
                             .arg(locale.createSeparatedList(defaulted));
        if (!refused.isEmpty())
            sentences << trMigrationManager(
                             "The following parameters refused their migration values, and were "
                             "set to a default: %1")
                             .arg(locale.createSeparatedList(refused));
        // Defaulted or refused parameters make the result PARTIAL, with their sentences joined by
        // ". ". Custom tools alone also make it PARTIAL. Only otherwise is it COMPLETE, carrying
        // the description's evaluated message.
        if (!sentences.isEmpty()) {
            item.status = KvMigrationStatus::PARTIAL;
            item.message = sentences.join(QStringLiteral(". "));
        } else if (!customTools.isEmpty()) {
            item.status = KvMigrationStatus::PARTIAL;
            item.message =
                trMigrationManager(
                    "All personality parameters were successfully migrated, but one or more "
                    "custom configuration tools is referenced. Launch the following tool(s) to "
                    "determine if any further migration steps are required: %1")
                    .arg(locale.createSeparatedList(customTools));
        } else {
            item.status = KvMigrationStatus::COMPLETE;
            item.message = message.value();
        }
    } catch (const KvMigrationException &e) {
        item.message = e.message();
        item.status = e.status();
    }
    return item;
}

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
