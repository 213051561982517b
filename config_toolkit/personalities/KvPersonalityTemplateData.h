#pragma once

#include "KvPersonalityDependencies.h"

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

// One design-rule check of a template.
struct KvPersonalityDrc
{
    int severity = 0;
    QString condition;
    QString text;
    QString paramId;
    QString location;
    std::vector<KvPersonalityFixIt> fixIts;
};

// A personality template. Stand-in: the fields the design file, the
// template manager and the connection queries use; the firmware items are
// an empty record.
class KvPersonalityTemplateData
{
public:
    KvPersonalityTemplateData(const QString &id, const QString &name, const QString &path,
                              const KvVersion &version);

    // "%1-%2": the id and the version in full.
    const QString &key() const { return m_key; }
    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QString &path() const { return m_path; }
    const KvVersion &version() const { return m_version; }
    const QString &documentation() const { return m_documentation; }
    const QHash<QString, KvVersion> &libraryRequirements() const { return m_libraryRequirements; }
    const KvPersonalityDependencies &dependencies() const { return m_dependencies; }
    const QHash<QString, QString> &exposedMembers() const { return m_exposedMembers; }
    const KvPersonalityFirmware &firmware() const { return m_firmware; }
    const std::vector<std::unique_ptr<parameters::KvParamTemplate>> &paramTemplates() const
    {
        return m_paramTemplates;
    }
    const std::vector<KvPersonalityDrc> &drcs() const { return m_drcs; }
    const QFileInfo &file() const { return m_file; }

    void addParamTemplate(std::unique_ptr<parameters::KvParamTemplate> paramTemplate);
    void addDrc(const KvPersonalityDrc &drc);
    void setFile(const QFileInfo &file) { m_file = file; }
    void setDocumentation(const QString &text) { m_documentation = text; }
    void setLibraryRequirements(QHash<QString, KvVersion> &&requirements)
    {
        m_libraryRequirements = std::move(requirements);
    }
    void setDependencies(KvPersonalityDependencies &&dependencies)
    {
        m_dependencies = std::move(dependencies);
    }
    void setExposedMembers(QHash<QString, QString> &&members)
    {
        m_exposedMembers = std::move(members);
    }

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

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
