#pragma once

#include "KvDesignManagerTypes.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/config_hw/KvDeviceBlockCategories.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/personalities/IKvPersonalityTemplateMgr.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>

#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
}
namespace personalities {
class KvPersonality;
}
namespace projmgmt {
class KvDesignFile;
}
namespace schematic {
struct KvSchematicData;
}
namespace validation {
class KvConstraintBase;
}
namespace config_hw {

class IKvLockedResourcesManager;

// One open hardware design as the backend reaches it. Operations that take
// a device id and lock throw std::out_of_range for an id the design does not
// hold. Any pointer to a device design, a personality or a device's records
// kept from before a reload (setDevices, saveAs, setGeneratedSourceDir,
// moveResources) is invalid afterwards.
class IKvDesignManager : private boost::noncopyable
{
public:
    // The reserved resources beside the design file (borrowed, may be null).
    virtual IKvLockedResourcesManager *lockedResourcesManager() = 0;
    // Writes the design file when it is modified; else writes nothing.
    virtual KvError save() = 0;
    // Writes the design under the new name, then reloads the devices beside
    // it; a failed write leaves the design on its old file, not reloaded.
    virtual KvError saveAs(const QFileInfo &fileInfo) = 0;
    virtual bool isModified() = 0;
    // The file's time on disk differs from the one recorded at load or save.
    virtual bool isChangedOnDisk() = 0;
    // The device ids ("MPN[n]") in design-file order.
    virtual std::vector<QString> deviceIds() = 0;
    // Empty for a design of one device; else the MPN, or "MPN (n)" when two
    // devices share the MPN.
    virtual QString deviceDisplayName(const QString &deviceId) = 0;
    virtual const devicedb::KvDcDevice *device(const QString &deviceId) = 0;
    // Rewrites the Devices section and rebuilds every device design; when
    // the build fails the manager and the section stay as they were. More
    // devices than a design holds (KvDesignFileElementDevices::maxDevices)
    // throw std::runtime_error before anything is built.
    virtual void setDevices(const std::vector<const devicedb::KvDcDevice *> &devices) = 0;
    virtual void setExpectedDevices(const boost::optional<std::vector<QString>> &deviceIds) = 0;
    // Code -1 with "Mismatches found:" and the notices when the devices
    // differ from the expected ones.
    virtual KvError verifyDeviceSet() = 0;
    // Diagram kind: 0 analog, 1 package, 2 clocks.
    virtual std::shared_ptr<schematic::KvSchematicData> schematicData(const QString &deviceId,
                                                                      int diagramKind) = 0;
    // Always empty; the arguments are the backend's and are not looked at.
    virtual std::vector<QString> emptyList(const QString &first, const QString &second, bool flag,
                                           int number) = 0;
    virtual KvDesignRouteResult routes(const QString &deviceId) = 0;
    virtual KvError updateRoute(const QString &deviceId, const KvDesignRouteUpdate &update) = 0;
    virtual std::vector<KvBlockLocationInfo> &
    categoryBlocks(const QString &deviceId, const devicedb::KvResourceCategory &category) = 0;
    virtual const KvAliasTable &aliasTable(const QString &deviceId) = 0;
    virtual QStringList aliases(const QString &deviceId, const QString &location) = 0;
    virtual void setAliases(const QString &deviceId, const QString &location,
                            const QStringList &aliases) = 0;
    // The locations of the device's personalities in location order.
    virtual std::vector<QString> personalities(const QString &deviceId) = 0;
    // The templates that may stand at the location (borrowed).
    virtual personalities::KvTemplateList availableTemplates(const QString &deviceId,
                                                             const QString &location) = 0;
    // The personality at the location (borrowed), null when there is none;
    // with reEvaluate the device's personalities are evaluated first.
    virtual KvResultOrError<personalities::KvPersonality *>
    personalityAt(const QString &deviceId, const QString &location, bool reEvaluate) = 0;
    // Keeps a personality of the same template at the location (its lock
    // reason set and the values applied); otherwise replaces whatever stands
    // there by a new one of the template with the values. The template is
    // named by its key ("counter-2.0", as migration descriptions and the
    // backend hand it over) or by its bare id (the first applicable version);
    // a key is tried first (KvPersonalityInstantiator::createAt).
    virtual KvError setPersonality(const QString &deviceId, const QString &location,
                                   const QString &lockReason, const QString &templateId,
                                   const KvParamValueMap &values) = 0;
    // Sets one parameter of the personality at the location; code -1 with
    // "Unable to find personality for location: %1" when there is none, or
    // the parameter's own refusal.
    virtual KvError setParamValue(const QString &deviceId, const QString &location,
                                  const QString &paramReference, const QString &value) = 0;
    virtual KvConfiguratorSettingsMap configuratorSettings(const QString &configurator) = 0;
    virtual KvError setConfiguratorSetting(const QString &configurator, const QString &name,
                                           const QString &value, const QString &type) = 0;
    virtual KvConfiguratorCustomDataMap configuratorCustomData(const QString &configurator) = 0;
    virtual KvError setConfiguratorCustomData(const QString &configurator, const QString &blockName,
                                              const QString &content) = 0;
    // The constraints the design's personalities impose on the block at the
    // location of the device.
    virtual std::vector<std::shared_ptr<validation::KvConstraintBase>>
    constraints(const QString &deviceId, const QString &location) = 0;
    virtual std::vector<KvDesignNotice> notices() = 0;
    virtual QString codePreview(const QString &deviceId, const QString &location) = 0;
    virtual std::vector<devicedb::KvResourceCategory>
    resourceCategories(const QString &deviceId) = 0;
    // Routes, writes the generated sources and runs the tools personalities
    // ask for (waiting for them when wait is true).
    virtual KvError generate(bool wait) = 0;
    // Moves aliased personalities to other locations; the design is
    // restored when a move fails part-way.
    virtual KvError moveResources(const std::vector<KvDeviceResourceMoves> &moves) = 0;
    // An engaged directory replaces the default "GeneratedSource" beside the
    // design file; an empty one returns to it. Reloads the devices.
    virtual void setGeneratedSourceDir(const boost::optional<QDir> &directory) = 0;
    // Where the generated sources go: the override, else "GeneratedSource"
    // beside the design file.
    virtual QDir generatedSourceDir() = 0;
    // The stored device-library hint resolved against the design file.
    virtual QString deviceLibraryHintPath() = 0;
    // Stores the path relative to the design's directory; false when that is
    // already stored. Writes nothing to disk.
    virtual bool setDeviceLibraryHintPath(const QString &path) = 0;
    virtual ~IKvDesignManager();
};

// Makes the design manager of a design file that the backend opens or
// creates.
class IKvDesignManagerFactory : private boost::noncopyable
{
public:
    virtual ~IKvDesignManagerFactory();
    // Exceptions of the manager's construction (an unsupported device) pass
    // through.
    virtual std::unique_ptr<IKvDesignManager>
    create(std::unique_ptr<projmgmt::KvDesignFile> designFile) = 0;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo

Q_DECLARE_INTERFACE(orvo::config_toolkit::config_hw::IKvDesignManager,
                    "orvo::config_toolkit::config_hw::IKvDesignManager")
