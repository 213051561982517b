#pragma once

#include "config_toolkit/personalities/IKvPersonalityTemplateMgr.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {

struct KvDesignFileContext;
namespace zuv_arch {
class KvHwIpBlocks;
}

namespace content {

class IKvLocalPathUtils;

// Owns the personality templates of one device-support library and the
// placeholders made for templates a design names but the library lacks;
// answers which templates fit a location of a device (remembered per device
// and location) and creates personalities from them.
class KvPersonalityTemplateManager : public personalities::IKvPersonalityTemplateMgr
{
public:
    // Where the availability test gets a device's IP blocks (through the
    // device-data cache unless a test counts the calls).
    using IpBlocksLookup = std::function<KvResultOrError<const zuv_arch::KvHwIpBlocks *>(
        const devicedb::KvDcDevice &)>;

    explicit KvPersonalityTemplateManager(QHash<QString, QString> &&updates = {},
                                          IpBlocksLookup ipBlocks = IpBlocksLookup());
    ~KvPersonalityTemplateManager() override;

    // Reads every "kvpersonality" file of the libraries' "personalities"
    // content, library by library; a file that fails to read is left out
    // with a warning. Once, before the first query.
    void scanTemplates(IKvLocalPathUtils &paths, const KvDesignFileContext &context);
    // Appends one template as the scan does.
    void addTemplate(std::unique_ptr<personalities::KvPersonalityTemplateData> personalityTemplate);

    const personalities::KvTemplateList &
    availableTemplates(const devicedb::KvConnectionCandidateFinder &finder,
                       const fitter::fitlib::KvResourceHierarchy &hierarchy,
                       const devicedb::KvDcDevice &device,
                       const fitter::fitlib::KvFitChipLocation &location) override;
    const personalities::KvTemplateList &
    newestAvailableTemplates(const devicedb::KvConnectionCandidateFinder &finder,
                             const fitter::fitlib::KvResourceHierarchy &hierarchy,
                             const devicedb::KvDcDevice &device,
                             const fitter::fitlib::KvFitChipLocation &location) override;
    bool hasTemplate(const QString &key) const override;
    personalities::KvTemplateList allTemplates() const override;
    KvResultOrError<std::shared_ptr<personalities::KvPersonality>>
    instantiate(const devicedb::KvConnectionCandidateFinder &finder,
                const fitter::fitlib::KvResourceHierarchy &hierarchy,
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
    // Device name and location text, kept apart: joined into one text, "ab"
    // with "c[0]" and "a" with "bc[0]" would share one entry.
    using AvailabilityKey = std::pair<QString, QString>;
    struct AvailabilityKeyHash
    {
        size_t operator()(const AvailabilityKey &key) const
        {
            return qHash(key.first) ^ (qHash(key.second) * 31u);
        }
    };
    using AvailabilityCache =
        std::unordered_map<AvailabilityKey, personalities::KvTemplateList, AvailabilityKeyHash>;

    bool isTemplateAvailable(const personalities::KvPersonalityTemplateData &personalityTemplate,
                             const devicedb::KvConnectionCandidateFinder &finder,
                             const fitter::fitlib::KvResourceHierarchy &hierarchy,
                             const zuv_arch::KvHwIpBlocks &ipBlocks,
                             const fitter::fitlib::KvFitChipLocation &location) const;

    std::vector<std::unique_ptr<personalities::KvPersonalityTemplateData>> m_templates;
    std::vector<std::unique_ptr<personalities::KvPersonalityTemplateData>> m_placeholders;
    AvailabilityCache m_available;
    AvailabilityCache m_newestAvailable;
    QHash<QString, QString> m_updates;
    IpBlocksLookup m_ipBlocks;
};

// True for a personality made by createMissingPersonality.
bool isMissingValue(const personalities::KvPersonality &personality);

} // namespace content
} // namespace config_toolkit
} // namespace orvo
