#include "KvPersonalityTemplateManager.h"

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <QCoreApplication>
#include <QSet>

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

KvPersonalityTemplateManager::KvPersonalityTemplateManager(QHash<QString, QString> &&updates)
    : m_updates(std::move(updates))
{ }

KvPersonalityTemplateManager::~KvPersonalityTemplateManager() = default;

void KvPersonalityTemplateManager::addTemplate(
    std::unique_ptr<KvPersonalityTemplateData> personalityTemplate)
{
    m_templates.push_back(std::move(personalityTemplate));
}

const personalities::KvTemplateList &KvPersonalityTemplateManager::availableTemplates(
    const devicedb::KvConnectionCandidateFinder &, const personalities::KvResourceHierarchy &,
    const devicedb::KvDcDevice &, const fitter::fitlib::KvFitChipLocation &)
{
    return m_noTemplates;
}

const personalities::KvTemplateList &KvPersonalityTemplateManager::newestAvailableTemplates(
    const devicedb::KvConnectionCandidateFinder &, const personalities::KvResourceHierarchy &,
    const devicedb::KvDcDevice &, const fitter::fitlib::KvFitChipLocation &)
{
    return m_noTemplates;
}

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

KvResultOrError<std::shared_ptr<KvPersonality>> KvPersonalityTemplateManager::instantiate(
    const devicedb::KvConnectionCandidateFinder &, const personalities::KvResourceHierarchy &,
    const devicedb::KvDcDevice &, const fitter::fitlib::KvFitChipLocation &location,
    const KvPersonalityTemplateData *personalityTemplate)
{
    return KvError(
        -1,
        QCoreApplication::translate("KvPersonalityTemplateManager",
                                    "Unable to instantiate template %1 at the location %2")
            .arg(personalityTemplate ? personalityTemplate->name() : QString(), location.text()));
}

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
    for (const auto &value : values)
        personality->setParamValue(value.first, value.second);
    return personality;
}

std::shared_ptr<KvPersonality> KvPersonalityTemplateManager::createMissingPersonality(
    const QString &id, const KvVersion &version, const personalities::KvParamValues &values,
    const QString &location, const QString &lockReason, const KvError &reason)
{
    QString name = id;
    for (const auto &t : m_templates) {
        if (t->id() == id) {
            name = t->name();
            break;
        }
    }
    auto placeholder =
        std::make_unique<KvPersonalityTemplateData>(id, name, missingPath(), version);
    const QString missing = QStringLiteral("missing");
    for (const auto &value : values) {
        placeholder->addParamTemplate(std::make_unique<parameters::KvParamTemplateString>(
            value.first, value.first, missing, missing, value.second, QStringLiteral("false"),
            QStringLiteral("true"), QStringLiteral("false")));
    }
    personalities::KvPersonalityDrc check;
    check.severity = 0;
    check.condition = QStringLiteral("true");
    check.text = reason.message();
    check.location = location;
    placeholder->addDrc(check);

    auto personality = std::make_shared<KvPersonality>(
        *placeholder, fitter::fitlib::KvFitChipLocation::fromString(location));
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

bool isMissingValue(const KvPersonality &personality)
{
    const KvPersonalityTemplateData *t = personality.personalityTemplate();
    return t && t->path() == missingPath();
}

} // namespace content
} // namespace config_toolkit
} // namespace orvo
