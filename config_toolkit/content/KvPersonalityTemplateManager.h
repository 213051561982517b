#pragma once

#include "config_toolkit/personalities/IKvPersonalityTemplateMgr.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QHash>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace content {

// Owns the personality templates of one device-support library and the
// placeholders made for templates a design names but the library lacks.
// Built so far: restoring personalities stored in a design file. The
// availability queries answer "nothing available" until the device data
// they need can be read.
class KvPersonalityTemplateManager : public personalities::IKvPersonalityTemplateMgr
{
public:
    explicit KvPersonalityTemplateManager(QHash<QString, QString> &&updates = {});
    ~KvPersonalityTemplateManager() override;

    // The template scan appends what it reads through here.
    void addTemplate(std::unique_ptr<personalities::KvPersonalityTemplateData> personalityTemplate);

    const personalities::KvTemplateList &
    availableTemplates(const devicedb::KvConnectionCandidateFinder &finder,
                       const personalities::KvResourceHierarchy &hierarchy,
                       const devicedb::KvDcDevice &device,
                       const fitter::fitlib::KvFitChipLocation &location) override;
    const personalities::KvTemplateList &
    newestAvailableTemplates(const devicedb::KvConnectionCandidateFinder &finder,
                             const personalities::KvResourceHierarchy &hierarchy,
                             const devicedb::KvDcDevice &device,
                             const fitter::fitlib::KvFitChipLocation &location) override;
    bool hasTemplate(const QString &key) const override;
    personalities::KvTemplateList allTemplates() const override;
    KvResultOrError<std::shared_ptr<personalities::KvPersonality>>
    instantiate(const devicedb::KvConnectionCandidateFinder &finder,
                const personalities::KvResourceHierarchy &hierarchy,
                const devicedb::KvDcDevice &device,
                const fitter::fitlib::KvFitChipLocation &location,
                const personalities::KvPersonalityTemplateData *personalityTemplate) override;
    KvResultOrError<std::shared_ptr<personalities::KvPersonality>>
    createPersonalityFromTemplate(const QString &id, const KvVersion &version,
                                  const personalities::KvParamValues &values,
                                  const QString &location, const QString &lockReason) override;
    std::shared_ptr<personalities::KvPersonality>
    createMissingPersonality(const QString &id, const KvVersion &version,
                             const personalities::KvParamValues &values, const QString &location,
                             const QString &lockReason, const KvError &reason) override;
    const QHash<QString, QString> &templateUpdates() const override { return m_updates; }

private:
    std::vector<std::unique_ptr<personalities::KvPersonalityTemplateData>> m_templates;
    std::vector<std::unique_ptr<personalities::KvPersonalityTemplateData>> m_placeholders;
    personalities::KvTemplateList m_noTemplates;
    QHash<QString, QString> m_updates;
};

// True for a personality made by createMissingPersonality.
bool isMissingValue(const personalities::KvPersonality &personality);

} // namespace content
} // namespace config_toolkit
} // namespace orvo
