/*
 * Builds and looks up personality template records. The full constructor moves every part in and
 * derives the key from the id and the full version text. The short constructor delegates to it
 * with empty parts, so a template can be filled in through the adders. The lookup searches a list
 * of records by key first, then by id.
 */
#include "KvPersonalityTemplateData.h"

namespace orvo {
namespace config_toolkit {
namespace personalities {

// The key joins the id and the version's toString(true) text, so id "counter" with version text
// "2.0" gives "counter-2.0". The collections are moved in, leaving the caller's containers in a
// moved-from state.
KvPersonalityTemplateData::KvPersonalityTemplateData(
    const QString &id, const QString &name, const QString &path, const KvVersion &version,
    const QString &documentation, QHash<QString, KvVersion> &&libraryRequirements,
    KvPersonalityDependencies &&dependencies, QHash<QString, QString> &&exposedMembers,
    std::vector<std::unique_ptr<parameters::KvParamTemplate>> &&paramTemplates,
    std::vector<KvPersonalityDrc> &&drcs, KvPersonalityFirmware &&firmware, const QFileInfo &file)
    : m_key(QStringLiteral("%1-%2").arg(id, version.toString(true))), m_id(id), m_name(name),
      m_path(path), m_version(version), m_documentation(documentation),
      m_libraryRequirements(std::move(libraryRequirements)),
      m_dependencies(std::move(dependencies)), m_exposedMembers(std::move(exposedMembers)),
      m_paramTemplates(std::move(paramTemplates)), m_drcs(std::move(drcs)),
      m_firmware(std::move(firmware)), m_file(file)
{ }

// Delegates with empty documentation, requirements, dependencies, members, parameters, checks and
// firmware, and a default QFileInfo, so file() has no path until setFile is called.
KvPersonalityTemplateData::KvPersonalityTemplateData(const QString &id, const QString &name,
                                                     const QString &path, const KvVersion &version)
    : KvPersonalityTemplateData(id, name, path, version, QString(), {}, {}, {}, {}, {}, {},
                                QFileInfo())
{ }

void KvPersonalityTemplateData::addParamTemplate(
    std::unique_ptr<parameters::KvParamTemplate> paramTemplate)
{
    // Appended after any parameters given at construction; the template takes ownership.
    m_paramTemplates.push_back(std::move(paramTemplate));
}

void KvPersonalityTemplateData::addDrc(const KvPersonalityDrc &drc) { m_drcs.push_back(drc); }

const KvPersonalityTemplateData *
findTemplateByKeyOrId(const std::vector<const KvPersonalityTemplateData *> &templates,
                      const QString &keyOrId)
{
    // Checked first so that an empty text cannot match a record whose key or id is empty.
    if (keyOrId.isEmpty())
        return nullptr;
    // Two passes rather than one, so a key match anywhere in the list beats an id match earlier in
    // it. Null entries are skipped in both passes.
    for (const KvPersonalityTemplateData *personalityTemplate : templates) {
        if (personalityTemplate && personalityTemplate->key() == keyOrId)
            return personalityTemplate;
    }
    for (const KvPersonalityTemplateData *personalityTemplate : templates) {
        if (personalityTemplate && personalityTemplate->id() == keyOrId)
            return personalityTemplate;
    }
    return nullptr;
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
