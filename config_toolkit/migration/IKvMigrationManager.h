#pragma once

#include "KvMigrationReportItem.h"

#include "config_toolkit/KvError.h"

#include <QHash>
#include <QList>
#include <QString>

#include <boost/noncopyable.hpp>

#include <utility>

namespace orvo {
namespace config_toolkit {

struct KvDesignFileContext;
namespace config_hw {
class IKvDesignManager;
}
namespace content {
class IKvLocalPathUtils;
}

namespace migration {

// Carries the personalities of an open design over to newer templates with
// the migration descriptions of the content libraries.
class IKvMigrationManager : private boost::noncopyable
{
public:
    virtual ~IKvMigrationManager();

    // The shared services; needed before migrateDesign and
    // migratePersonalityAt. Not owned.
    virtual void setServices(KvDesignFileContext *services) = 0;
    // Source template key to the key of its newest destination of the same
    // template name. The path utilities serve only to load the descriptions
    // when they are not loaded yet.
    virtual QHash<QString, QString> availableUpdates(content::IKvLocalPathUtils &paths) = 0;
    // One item per personality of the design. With a target the personalities
    // are migrated in it; without one (a preview) nothing changes.
    virtual QList<KvMigrationReportItem> migrateDesign(config_hw::IKvDesignManager &design,
                                                       config_hw::IKvDesignManager *target) = 0;
    // Migrates the personality at the location to the template: true with
    // success when done; false with success when no migration applies (or
    // nothing stands there); true with an error when it was attempted and
    // failed.
    virtual std::pair<bool, KvError> migratePersonalityAt(config_hw::IKvDesignManager &design,
                                                          const QString &deviceId,
                                                          const QString &location,
                                                          const QString &templateKey) = 0;
};

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
