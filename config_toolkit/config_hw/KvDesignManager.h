#pragma once

#include "IKvDesignManager.h"
#include "KvDesignManagerTypes.h"

#include "config_toolkit/connections/IKvGlobalDesignContext.h"
#include "config_toolkit/devicedb/KvDcDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <boost/optional.hpp>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {
class IKvExprContext;
}
namespace fitter {
class KvPreplacedFitter;
}
namespace validation {
class IKvDesignWideValidator;
}
namespace config_hw {
namespace eval {
class KvExprContextPersonalityGloballyExposedMembers;
}

class KvDeviceDesign;
class KvLockedResourcesManager;
struct KvToolkitServices;

// The engine object behind one open hardware design: the design file, one
// device design per device it names, the fitter with the code generator,
// the design validator, the expression context over the whole design and
// the reserved resources beside the file. One recursive mutex serialises
// the locking operations, which call one another through the interface.
// The operations are defined in several sources, one per concern; each
// block below names its file.
class KvDesignManager : public QObject, public IKvDesignManager, public IKvGlobalDesignContext
{
    Q_OBJECT
    Q_INTERFACES(orvo::config_toolkit::config_hw::IKvDesignManager
                     orvo::config_toolkit::config_hw::IKvGlobalDesignContext)

public:
    // --- KvDesignManager.cpp ---

    // Loads the devices; an unsupported device leaves the constructor as
    // std::runtime_error. The services are borrowed and outlive the manager;
    // null services support no device and make no code generator or
    // validator, so only a design without devices opens.
    KvDesignManager(std::unique_ptr<projmgmt::KvDesignFile> designFile,
                    KvToolkitServices *services);
    // Destroys the members in reverse order: the validator and the fitter go
    // before the device designs they point to.
    ~KvDesignManager() override;

    IKvLockedResourcesManager *lockedResourcesManager() override;
    KvError save() override;
    KvError saveAs(const QFileInfo &fileInfo) override;
    bool isModified() override;
    bool isChangedOnDisk() override;
    std::vector<QString> deviceIds() override;
    QString deviceDisplayName(const QString &deviceId) override;
    const devicedb::KvDcDevice *device(const QString &deviceId) override;
    void setDevices(const std::vector<const devicedb::KvDcDevice *> &devices) override;
    void setGeneratedSourceDir(const boost::optional<QDir> &directory) override;
    QDir generatedSourceDir() override;
    QString deviceLibraryHintPath() override;
    bool setDeviceLibraryHintPath(const QString &path) override;
    expressions::IKvExprContext *globallyExposedMembersContext() const override;

    // The device's design; std::out_of_range "invalid unordered_map<K, T>
    // key" for an id the design does not hold. No lock of its own.
    KvDeviceDesign &deviceDesign(const QString &deviceId) const;
    // The device designs in design-file order (the order of deviceIds);
    // every visit of all devices goes this way, never in hash-map order.
    // No lock of its own.
    std::vector<KvDeviceDesign *> orderedDeviceDesigns() const;
    // Replaces the reserved resources by those beside the design file, then
    // rebuilds the devices the file names; std::runtime_error "Device '%1'
    // is not supported" for one the catalogue lacks. No lock of its own.
    // Like setDevices, refuses more devices than a design holds
    // (KvDesignFileElementDevices::maxDevices) with std::runtime_error
    // before anything changes.
    void loadDevices();
    // The devices the catalogue offers for a design; none without services
    // or without a catalogue.
    const devicedb::KvDeviceMap &supportedDevices() const;

    // --- KvDesignManagerPersonalities.cpp ---

    const KvAliasTable &aliasTable(const QString &deviceId) override;
    QStringList aliases(const QString &deviceId, const QString &location) override;
    void setAliases(const QString &deviceId, const QString &location,
                    const QStringList &aliases) override;
    std::vector<QString> personalities(const QString &deviceId) override;
    personalities::KvTemplateList availableTemplates(const QString &deviceId,
                                                     const QString &location) override;
    KvResultOrError<personalities::KvPersonality *>
    personalityAt(const QString &deviceId, const QString &location, bool reEvaluate) override;
    KvError setPersonality(const QString &deviceId, const QString &location,
                           const QString &lockReason, const QString &templateId,
                           const KvParamValueMap &values) override;
    KvError setParamValue(const QString &deviceId, const QString &location,
                          const QString &paramReference, const QString &value) override;
    // IKvDesignManager's (locks) and IKvGlobalDesignContext's, which
    // forwards to it.
    std::vector<std::shared_ptr<validation::KvConstraintBase>>
    constraints(const QString &deviceId, const QString &location) override;
    std::vector<std::shared_ptr<validation::KvConstraintBase>>
    constraints(const QString &deviceId, const QString &location) const override;
    std::vector<KvPersonalityInfo> findPersonalities(const QString &pattern) const override;
    KvResultOrError<KvPersonalityInfo> personalityByName(const QString &name) const override;
    void replaceBlockReferences(const QString &oldText, const QString &newText) override;

    KvPersonalityInfo personalityInfo(KvDeviceDesign &deviceDesign,
                                      personalities::KvPersonality &personality) const;

    // --- KvDesignManagerNotices.cpp ---

    void setExpectedDevices(const boost::optional<std::vector<QString>> &deviceIds) override;
    KvError verifyDeviceSet() override;
    std::shared_ptr<schematic::KvSchematicData> schematicData(const QString &deviceId,
                                                              int diagramKind) override;
    std::vector<QString> emptyList(const QString &first, const QString &second, bool flag,
                                   int number) override;
    std::vector<KvBlockLocationInfo> &
    categoryBlocks(const QString &deviceId, const devicedb::KvResourceCategory &category) override;
    KvConfiguratorSettingsMap configuratorSettings(const QString &configurator) override;
    KvError setConfiguratorSetting(const QString &configurator, const QString &name,
                                   const QString &value, const QString &type) override;
    KvConfiguratorCustomDataMap configuratorCustomData(const QString &configurator) override;
    KvError setConfiguratorCustomData(const QString &configurator, const QString &blockName,
                                      const QString &content) override;
    std::vector<KvDesignNotice> notices() override;
    QString codePreview(const QString &deviceId, const QString &location) override;
    std::vector<devicedb::KvResourceCategory> resourceCategories(const QString &deviceId) override;

    // The lower-case names a device's diagram shows as in use: the
    // personalities' locations and, withRoutes, every resource and terminal
    // of the device's routes.
    std::unordered_set<std::string> usedResourceNames(const QString &deviceId, bool withRoutes);
    // The first personality, in location order, at the location text whose
    // resource category the device's architecture gives, with that category.
    boost::optional<std::pair<devicedb::KvResourceCategory, personalities::KvPersonality *>>
    previewTarget(const QString &deviceId, const QString &location);

    // --- KvDesignManagerRoutes.cpp ---

    KvDesignRouteResult routes(const QString &deviceId) override;
    KvError updateRoute(const QString &deviceId, const KvDesignRouteUpdate &update) override;
    KvError moveResources(const std::vector<KvDeviceResourceMoves> &moves) override;

    // --- KvDesignManagerGenerate.cpp ---

    // Routes and writes the sources, then starts each distinct tool run the
    // personalities ask for. With wait, every tool is waited for up to the
    // tool wait in turn, and a tool that could not start, failed, crashed
    // or was stopped makes the result code -1 naming it; without wait the
    // tools run on detached and only a start failure is reported.
    KvError generate(bool wait) override;

    // How long generate waits for each tool (30000 ms unless a test
    // shortens it).
    void setToolWaitMilliseconds(int milliseconds) { m_toolWaitMs = milliseconds; }
    static constexpr int defaultToolWaitMs = 30000;

public slots:
    // --- KvDesignManager.cpp ---

    // Marks every device's evaluator dirty once; the evaluators' signals
    // that lead back here are no-ops while it runs.
    void markAllEvalsDirty();

private:
    // --- KvDesignManager.cpp ---

    // The members, in the order of construction (destruction reverses it).
    bool m_reevaluating = false;
    // A copy of the library's services (its pointers borrowed) that only
    // this manager changes: its generated-source directory is this design's,
    // whatever other managers of the same library do.
    std::unique_ptr<KvToolkitServices> m_ownServices;
    KvToolkitServices *m_services;
    mutable QRecursiveMutex m_mutex;
    std::unique_ptr<projmgmt::KvDesignFile> m_designFile;
    boost::optional<QDir> m_generatedSourceOverride;
    std::unordered_map<std::string, std::unique_ptr<KvDeviceDesign>> m_deviceDesigns;
    boost::optional<std::vector<QString>> m_expectedDevices;
    std::unique_ptr<fitter::KvPreplacedFitter> m_fitter;
    std::unique_ptr<validation::IKvDesignWideValidator> m_designValidator;
    std::unique_ptr<eval::KvExprContextPersonalityGloballyExposedMembers> m_exposedMembers;
    std::unique_ptr<KvLockedResourcesManager> m_lockedResources;
    // The device ids in design-file order, the order every visit of all
    // devices follows.
    std::vector<std::string> m_deviceOrder;
    // While the devices are rebuilt: the exposed-members context and the
    // reserved resources the new device designs get, which become the
    // members only once every part of the new design has been built.
    eval::KvExprContextPersonalityGloballyExposedMembers *m_buildingExposedMembers = nullptr;
    KvLockedResourcesManager *m_buildingLockedResources = nullptr;

    // setDevices with, when given, new reserved resources: builds every
    // part into locals and swaps them in at the end, so that a failure
    // leaves the manager and the Devices section as they were.
    void rebuildDevices(const std::vector<const devicedb::KvDcDevice *> &devices,
                        std::unique_ptr<KvLockedResourcesManager> lockedResources);
    // The override, else "GeneratedSource" beside the design file. No lock
    // of its own.
    QDir currentGeneratedSourceDir() const;

    // --- KvDesignManagerPersonalities.cpp ---

    // --- KvDesignManagerNotices.cpp ---

    // --- KvDesignManagerRoutes.cpp ---

    // Location text to the location its personality goes to, in location
    // order.
    using KvMoveTargets = std::map<QString, QString>;
    // What a move keeps of one device until it is placed again: the
    // personalities (values, lock reason, template, aliases), the alias
    // table and the locked routes of nets and mux arms. Defined in the
    // source.
    struct KvDeviceMoveSnapshot;

    // The routes of a device whose routing succeeded: its analog nets, by
    // route id.
    std::vector<KvDesignRoute> routedRoutes(KvDeviceDesign &deviceDesign);
    // The routes the design describes (nets, then each mux's common port
    // and arm); an error naming the muxes without common ports.
    KvDesignRouteResult muxCommonPortsCheck(KvDeviceDesign &deviceDesign);
    // Cancels moves onto a target that another entry already takes; a
    // personality that stays is never the one cancelled.
    void resolveMoveCollisions(const QString &deviceId, KvMoveTargets &targets, QString &messages);
    // The editable values of a personality with its lock reason and
    // template id; signal and mux values that name a moved location name
    // its target.
    static KvParamValueMap snapshotPersonality(const personalities::KvPersonality &personality,
                                               const KvMoveTargets &targets);
    // Empties the device's alias table (the section is marked modified:
    // dropped aliases must reach the file).
    void clearAliases(const QString &deviceId);
    // Reads everything a move needs of one device; changes nothing.
    KvDeviceMoveSnapshot snapshotDevice(const QString &deviceId, const KvMoveTargets &targets,
                                        const std::map<QString, QString> &lockReasons);
    // Creates the snapshot's personalities, gives them their aliases and
    // puts the locked routes back; errors are appended to messages. False
    // when a personality could not be created.
    bool placeSnapshot(const KvDeviceMoveSnapshot &snapshot, QString &messages);
    // Brings back the devices and the content they had before a move.
    void restoreAfterFailedMove(const std::vector<const devicedb::KvDcDevice *> &devices,
                                const std::vector<KvDeviceMoveSnapshot> &originals);

    // --- KvDesignManagerGenerate.cpp ---

    int m_toolWaitMs = defaultToolWaitMs;
};

// Makes the design managers of one device-support library's services.
class KvDesignManagerFactory : public IKvDesignManagerFactory
{
public:
    // --- KvDesignManager.cpp ---

    // The services are borrowed and outlive the factory and its managers.
    explicit KvDesignManagerFactory(KvToolkitServices *services);
    std::unique_ptr<IKvDesignManager>
    create(std::unique_ptr<projmgmt::KvDesignFile> designFile) override;

private:
    KvToolkitServices *m_services;
};

// --- KvDesignManager.cpp ---

// The factory's create without a factory.
std::unique_ptr<IKvDesignManager>
createDesignManager(std::unique_ptr<projmgmt::KvDesignFile> designFile,
                    KvToolkitServices *services);

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
