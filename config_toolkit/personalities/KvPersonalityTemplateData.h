#pragma once

#include "KvPersonalityDependencies.h"
#include "KvPersonalityFirmware.h"

#include "config_toolkit/KvVersion.h"
#include "config_toolkit/parameters/KvParamTemplate.h"

#include <QFileInfo>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {

// A fix-up a design-rule check offers: enable a block (0) or set a
// parameter (1) of the target to the value, offered while "valid" holds.
struct KvPersonalityFixIt
{
    int action = 0;
    QString target;
    QString value;
    QString valid;
};

// One design-rule check of a template: severity (0 error, 1 warning,
// 2 info), the condition under which it reports, its message text, the
// parameter and location it names, and its fix-ups.
struct KvPersonalityDrc
{
    int severity = 0;
    QString condition;
    QString text;
    QString paramId;
    QString location;
    std::vector<KvPersonalityFixIt> fixIts;
};

// A personality template as read from its file. It outlives every
// personality made from it (they point at it and at its parameter
// templates) and never changes once built.
class KvPersonalityTemplateData
{
public:
    KvPersonalityTemplateData(
        const QString &id, const QString &name, const QString &path, const KvVersion &version,
        const QString &documentation, QHash<QString, KvVersion> &&libraryRequirements,
        KvPersonalityDependencies &&dependencies, QHash<QString, QString> &&exposedMembers,
        std::vector<std::unique_ptr<parameters::KvParamTemplate>> &&paramTemplates,
        std::vector<KvPersonalityDrc> &&drcs, KvPersonalityFirmware &&firmware,
        const QFileInfo &file);
    // A template with its identity only, filled in afterwards through the
    // adders below: placeholders for missing templates and templates put
    // together in code.
    KvPersonalityTemplateData(const QString &id, const QString &name, const QString &path,
                              const KvVersion &version);
    KvPersonalityTemplateData(const KvPersonalityTemplateData &) = delete;
    KvPersonalityTemplateData &operator=(const KvPersonalityTemplateData &) = delete;

    // "%1-%2": the id and the version in full.
    const QString &key() const { return m_key; }
    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    // "missing" for a placeholder.
    const QString &path() const { return m_path; }
    const KvVersion &version() const { return m_version; }
    const QString &documentation() const { return m_documentation; }
    // Library id -> the lowest version the template works with.
    const QHash<QString, KvVersion> &libraryRequirements() const { return m_libraryRequirements; }
    const KvPersonalityDependencies &dependencies() const { return m_dependencies; }
    // Member key -> parameter id.
    const QHash<QString, QString> &exposedMembers() const { return m_exposedMembers; }
    const std::vector<std::unique_ptr<parameters::KvParamTemplate>> &paramTemplates() const
    {
        return m_paramTemplates;
    }
    const std::vector<KvPersonalityDrc> &drcs() const { return m_drcs; }
    const KvPersonalityFirmware &firmware() const { return m_firmware; }
    // The template's file; its directory is where the template's tools run.
    const QFileInfo &file() const { return m_file; }

    void addParamTemplate(std::unique_ptr<parameters::KvParamTemplate> paramTemplate);
    void addDrc(const KvPersonalityDrc &drc);
    void setDependencies(KvPersonalityDependencies &&dependencies)
    {
        m_dependencies = std::move(dependencies);
    }
    void setFile(const QFileInfo &file) { m_file = file; }

private:
    QString m_key;
    QString m_id;
    QString m_name;
    QString m_path;
    KvVersion m_version;
    QString m_documentation;
    QHash<QString, KvVersion> m_libraryRequirements;
    KvPersonalityDependencies m_dependencies;
    QHash<QString, QString> m_exposedMembers;
    std::vector<std::unique_ptr<parameters::KvParamTemplate>> m_paramTemplates;
    std::vector<KvPersonalityDrc> m_drcs;
    KvPersonalityFirmware m_firmware;
    QFileInfo m_file;
};

// The template a caller's text names among the records: the first whose key
// ("counter-2.0") equals the text, and only when none does, the first whose
// bare id ("counter") equals it. A key picks one version among several that
// are offered; an id keeps working for callers that name no version and gets
// the first record of that id. Null when nothing matches (an empty text names
// no template). Every lookup of a template by a caller's text goes through
// here, so a key and an id mean the same wherever they are handed over.
const KvPersonalityTemplateData *
findTemplateByKeyOrId(const std::vector<const KvPersonalityTemplateData *> &templates,
                      const QString &keyOrId);

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
