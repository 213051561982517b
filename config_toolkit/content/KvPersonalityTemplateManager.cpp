/*
 * Keeps the personality templates read from the libraries and decides which of them may be placed
 * at a chip location of a device. Templates come from scanTemplates or addTemplate. A template is
 * available where its dependencies match the hierarchy and the device's IP blocks, and each of its
 * parameter templates accepts the location, with the connection finder acting as resource checker.
 * availableTemplates and newestAvailableTemplates cache their lists by device name and location
 * text. instantiate and createPersonalityFromTemplate build personalities from real templates,
 * while createMissingPersonality builds one from a template made up from the stored values, with
 * the "missing" path that isMissingValue tests.
 */
#include "KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/IKvLocalPathUtils.h"

#include "config_toolkit/connections/KvConnectionCandidateFinder.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvIpBlocksReader.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"

#include <QCoreApplication>
#include <QSet>
#include <QtDebug>

#include <map>

namespace orvo {
namespace config_toolkit {
namespace content {

using personalities::KvPersonality;
using personalities::KvPersonalityTemplateData;

namespace {
const QString &missingPath()
{
    static const QString path = QStringLiteral("missing");
    return path;
}
} // namespace

KvPersonalityTemplateManager::KvPersonalityTemplateManager(QHash<QString, QString> &&updates,
                                                           IpBlocksLookup ipBlocks)
    : m_updates(std::move(updates)), m_ipBlocks(std::move(ipBlocks))
{
    // An empty lookup falls back to the device database's loader, so m_ipBlocks can always be
    // called later.
    if (!m_ipBlocks)
        m_ipBlocks = devicedb::getOrLoadIpBlocks;
}

KvPersonalityTemplateManager::~KvPersonalityTemplateManager() = default;

void KvPersonalityTemplateManager::scanTemplates(IKvLocalPathUtils &paths,
                                                 const KvDesignFileContext &context)
{
    // Every "kvpersonality" file of the "personalities" content is read, in the order
    // forEachContentFile yields them.
    paths.forEachContentFile(QStringLiteral("personalities"), QStringLiteral("kvpersonality"),
                             [&](const QFileInfo &file) {
                                 auto read = personalities::readPersonalityTemplate(file, context);
                                 // A file that cannot be read, or whose read reports an error, is
                                 // logged as a warning and skipped, so one bad file does not stop
                                 // the scan.
                                 if (!read.hasValue() || read.error().isError()) {
                                     qWarning().noquote() << read.error().message();
                                     return;
                                 }
                                 // The manager owns each template through m_templates. The lists
                                 // handed out hold raw pointers to these templates, which stay in
                                 // place when the vector grows.
                                 m_templates.push_back(std::move(read.value()));
                             });
}

void KvPersonalityTemplateManager::addTemplate(
    std::unique_ptr<KvPersonalityTemplateData> personalityTemplate)
{
    m_templates.push_back(std::move(personalityTemplate));
}

bool KvPersonalityTemplateManager::isTemplateAvailable(
    const KvPersonalityTemplateData &personalityTemplate,
    const devicedb::KvConnectionCandidateFinder &finder,
    const fitter::fitlib::KvResourceHierarchy &hierarchy, const zuv_arch::KvHwIpBlocks &ipBlocks,
    const fitter::fitlib::KvFitChipLocation &location) const
{
    // The cheaper dependency match runs first. The parameter checks after it may search the
    // routing graph through the finder.
    if (!personalities::personalityTemplateMatches(personalityTemplate.dependencies(), hierarchy,
                                                   ipBlocks, location))
        return false;
    // This can run from inside the finder's own constructor, while its terminals are still being
    // collected.
    const parameters::IKvResourceChecker &checker = finder;
    for (const auto &paramTemplate : personalityTemplate.paramTemplates()) {
        if (!paramTemplate->isAvailable(checker, location))
            return false;
    }
    return true;
}

const personalities::KvTemplateList &KvPersonalityTemplateManager::availableTemplates(
    const devicedb::KvConnectionCandidateFinder &finder,
    const fitter::fitlib::KvResourceHierarchy &hierarchy, const devicedb::KvDcDevice &device,
    const fitter::fitlib::KvFitChipLocation &location)
{
    // The key holds neither the finder nor the hierarchy, so the list cached by the first call for
    // a device name and location is returned to every later caller.
    AvailabilityKey key(device.name, location.text());
    const auto cached = m_available.find(key);
    if (cached != m_available.end())
        return cached->second;
    personalities::KvTemplateList available;
    // A device whose die data cannot be read offers nothing, now and later.
    const KvResultOrError<const zuv_arch::KvHwIpBlocks *> ipBlocks = m_ipBlocks(device);
    // An error or a null pointer from the lookup leaves the list empty, and that empty list is
    // cached too.
    if (ipBlocks.hasValue() && ipBlocks.value()) {
        for (const auto &t : m_templates) {
            if (isTemplateAvailable(*t, finder, hierarchy, *ipBlocks.value(), location))
                available.push_back(t.get());
        }
    }
    return m_available.emplace(std::move(key), std::move(available)).first->second;
}

const personalities::KvTemplateList &KvPersonalityTemplateManager::newestAvailableTemplates(
    const devicedb::KvConnectionCandidateFinder &finder,
    const fitter::fitlib::KvResourceHierarchy &hierarchy, const devicedb::KvDcDevice &device,
    const fitter::fitlib::KvFitChipLocation &location)
{
    AvailabilityKey key(device.name, location.text());
    const auto cached = m_newestAvailable.find(key);
    if (cached != m_newestAvailable.end())
        return cached->second;
    // Keyed by id, so the result is ordered by id text. For each id the highest version wins, and
    // an equal version keeps the template seen first. E.g. "b" v1, "a" v2, "a" v3 gives ["a" v3,
    // "b" v1].
    std::map<QString, const KvPersonalityTemplateData *> newest;
    for (const KvPersonalityTemplateData *t :
         availableTemplates(finder, hierarchy, device, location)) {
        auto entered = newest.find(t->id());
        if (entered == newest.end())
            newest.emplace(t->id(), t);
        else if (t->version() > entered->second->version())
            entered->second = t;
    }
    personalities::KvTemplateList result;
    result.reserve(newest.size());
    for (const auto &entry : newest)
        result.push_back(entry.second);
    return m_newestAvailable.emplace(std::move(key), std::move(result)).first->second;
}

// Compares key(), not id(); a linear scan over every template.
bool KvPersonalityTemplateManager::hasTemplate(const QString &key) const
{
    for (const auto &t : m_templates) {
        if (t->key() == key)
            return true;
    }
    return false;
}

personalities::KvTemplateList KvPersonalityTemplateManager::allTemplates() const
{
    personalities::KvTemplateList all;
    all.reserve(m_templates.size());
    for (const auto &t : m_templates)
        all.push_back(t.get());
    return all;
}

KvResultOrError<std::shared_ptr<KvPersonality>>
KvPersonalityTemplateManager::instantiate(const devicedb::KvConnectionCandidateFinder &finder,
                                          const fitter::fitlib::KvResourceHierarchy &hierarchy,
                                          const devicedb::KvDcDevice &device,
                                          const fitter::fitlib::KvFitChipLocation &location,
                                          const KvPersonalityTemplateData *personalityTemplate)
{
    // The caller's earlier filtering is not trusted: the test runs again.
    if (personalityTemplate) {
        const KvResultOrError<const zuv_arch::KvHwIpBlocks *> ipBlocks = m_ipBlocks(device);
        if (ipBlocks.hasValue() && ipBlocks.value()
            && isTemplateAvailable(*personalityTemplate, finder, hierarchy, *ipBlocks.value(),
                                   location))
            return std::make_shared<KvPersonality>(*personalityTemplate, location);
    }
    // A null template yields an empty name in the message.
    return KvError(
        -1,
        QCoreApplication::translate("KvPersonalityTemplateManager",
                                    "Unable to instantiate template %1 at the location %2")
            .arg(personalityTemplate ? personalityTemplate->name() : QString(), location.text()));
}

// Only an exact id and version match is accepted, and the first such template wins. Unlike
// instantiate, availability is not checked, and a malformed location text can throw from
// fromString.
KvResultOrError<std::shared_ptr<KvPersonality>>
KvPersonalityTemplateManager::createPersonalityFromTemplate(
    const QString &id, const KvVersion &version, const personalities::KvParamValues &values,
    const QString &location, const QString &lockReason)
{
    const KvPersonalityTemplateData *found = nullptr;
    for (const auto &t : m_templates) {
        if (t->id() == id && t->version() == version) {
            found = t.get();
            break;
        }
    }
    if (!found) {
        return KvError(-1,
                       QCoreApplication::translate("KvPersonalityTemplateManager",
                                                   "Unable to find template '%1' version '%2'")
                           .arg(id, version.toString(true)));
    }
    auto personality = std::make_shared<KvPersonality>(
        *found, fitter::fitlib::KvFitChipLocation::fromString(location));
    personality->setLockReason(lockReason);
    // Values are set in the given order through setParamValue, unlike createMissingPersonality,
    // which assigns the stored text directly.
    for (const auto &value : values)
        personality->setParamValue(value.first, value.second);
    return personality;
}

std::shared_ptr<KvPersonality> KvPersonalityTemplateManager::createMissingPersonality(
    const QString &id, const KvVersion &version, const personalities::KvParamValues &values,
    const QString &location, const QString &lockReason, const KvError &reason)
{
    // The display name comes from any template with the same id, whatever its version; without
    // one, the id itself is the name.
    QString name = id;
    for (const auto &t : m_templates) {
        if (t->id() == id) {
            name = t->name();
            break;
        }
    }
    // The "missing" path marks the template for isMissingValue, and every stored value becomes a
    // string parameter named by its id.
    auto placeholder =
        std::make_unique<KvPersonalityTemplateData>(id, name, missingPath(), version);
    const QString missing = QStringLiteral("missing");
    for (const auto &value : values) {
        placeholder->addParamTemplate(std::make_unique<parameters::KvParamTemplateString>(
            value.first, value.first, missing, missing, value.second, QStringLiteral("false"),
            QStringLiteral("true"), QStringLiteral("false")));
    }
    // The condition is always true, so the personality carries the reason's message as a design
    // rule check at its location.
    personalities::KvPersonalityDrc check;
    check.severity = 0;
    check.condition = QStringLiteral("true");
    check.text = reason.message();
    check.location = location;
    placeholder->addDrc(check);

    auto personality = std::make_shared<KvPersonality>(
        *placeholder, fitter::fitlib::KvFitChipLocation::fromString(location));
    // The manager keeps the made-up template alive for its own lifetime, alongside the personality
    // built from it.
    m_placeholders.push_back(std::move(placeholder));
    personality->setLockReason(lockReason);
    // Nothing can evaluate a stored value whose template is gone: a default
    // holding an expression mark would start out blank and be saved blank.
    // The stored text is assigned as it is, so a save keeps it byte for byte.
    // A repeated id keeps its first value, as the placeholder's template does.
    QSet<QString> assigned;
    for (const auto &value : values) {
        if (assigned.contains(value.first))
            continue;
        assigned.insert(value.first);
        if (parameters::KvParam *param = personality->param(value.first))
            param->assignValue(value.second);
    }
    return personality;
}

// Compares the template's path with the one given to templates made by createMissingPersonality; a
// personality without a template gives false.
bool isMissingValue(const KvPersonality &personality)
{
    const KvPersonalityTemplateData *t = personality.personalityTemplate();
    return t && t->path() == missingPath();
}

} // namespace content
} // namespace config_toolkit
} // namespace orvo
