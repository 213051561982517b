#pragma once

#include "IKvMigrationManager.h"
#include "KvMigrationDescription.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {
class KvPersonality;
}
namespace migration {

// Reads the libraries' migration descriptions once, on the first question,
// and keeps them for its lifetime; files added or changed later are not seen.
// Changes a design only through setPersonality and setParamValue.
class KvMigrationManager : public IKvMigrationManager
{
public:
    KvMigrationManager();
    ~KvMigrationManager() override;

    void setServices(KvDesignFileContext *services) override;
    QHash<QString, QString> availableUpdates(content::IKvLocalPathUtils &paths) override;
    QList<KvMigrationReportItem> migrateDesign(config_hw::IKvDesignManager &design,
                                               config_hw::IKvDesignManager *target) override;
    std::pair<bool, KvError> migratePersonalityAt(config_hw::IKvDesignManager &design,
                                                  const QString &deviceId, const QString &location,
                                                  const QString &templateKey) override;

private:
    // A personality's parameters other than signals and multiplexers, id to
    // value text, taken before anything changes.
    using OldValues = QHash<QString, QString>;

    void loadDescriptions(content::IKvLocalPathUtils *paths);
    content::IKvLocalPathUtils &servicePaths() const;
    KvMigrationReportItem migratePersonality(const QString &deviceId,
                                             const personalities::KvPersonality &personality,
                                             const OldValues &oldValues,
                                             config_hw::IKvDesignManager *target,
                                             const QSet<QString> &availableKeys) const;

    KvDesignFileContext *m_services = nullptr;
    std::vector<KvMigrationDescription> m_descriptions;
    bool m_loaded = false;
};

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
