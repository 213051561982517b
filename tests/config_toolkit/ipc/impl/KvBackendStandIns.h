/*
 * Supplies test doubles for the backend handler's dependencies. KvStandInManagerFactory is passed
 * to the handler; when the handler opens a design, the factory drops the file, builds a fresh
 * KvStandInDesignManager, remembers it in last and runs the optional prepare hook, so a test can
 * reach the manager the handler now owns and fill its public fields. Every manager method that
 * reads or records one of its fields for a device calls check() first, so an unknown id throws
 * before anything is read or recorded, and the recording fields show only what valid calls asked
 * for. KvStandInLockedResources answers block reservations from a hash the test fills, keyed by
 * device id and location.
 */
#pragma once

// Stand-ins the backend's query tests serve through a handler: a design
// manager whose answers a test fills in, a factory that hands it to the
// handler when the handler opens any readable design file, and reserved
// resources that reserve the blocks a test names. Like the real manager,
// the stand-in throws std::out_of_range for a device id it does not hold.

#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/schematic/KvSchematicContent.h"

#include <QHash>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kvtest {

namespace hw = orvo::config_toolkit::config_hw;
namespace tk = orvo::config_toolkit;

// Only block reservations carry data; availability, notices and routing reservations all answer
// empty.
class KvStandInLockedResources : public hw::IKvLockedResourcesManager
{
public:
    QString
    blockReservationReason(const QString &deviceId,
                           const tk::fitter::fitlib::KvFitChipLocation &block) const override
    {
        // QHash::value gives an empty QString for a missing key, so an unreserved block reads as
        // having no reason.
        return reasons.value(deviceId + QLatin1Char('/') + block.text());
    }
    boost::optional<bool>
    blockAvailability(const QString &, const tk::fitter::fitlib::KvFitChipLocation &) const override
    {
        // none leaves availability undecided, neither available nor unavailable.
        return boost::none;
    }
    void addNotices(std::vector<tk::KvDesignNotice> &,
                    const std::vector<hw::KvDeviceDesign *> &) const override
    { }
    std::pair<QString, QString>
    routingResourceReservation(const QString &, const hw::KvRoutingResourceId &) const override
    {
        return {};
    }
    const std::set<hw::KvRoutingResourceId> &
    reservedRoutingResources(const QString &) const override
    {
        // The interface returns a reference, so it must point at a member that lives with the
        // object; a local would be gone once the call returns.
        return none;
    }

    // "<device id>/<location>" -> reservation text.
    QHash<QString, QString> reasons;
    // Never filled, so every device's routing reservations read as empty.
    std::set<hw::KvRoutingResourceId> none;
};

class KvStandInDesignManager : public hw::IKvDesignManager
{
public:
    // locked is null unless a test sets it, so by default the handler gets no reserved-resources
    // manager.
    hw::IKvLockedResourcesManager *lockedResourcesManager() override { return locked; }
    tk::KvError save() override { return tk::KvError::success(); }
    tk::KvError saveAs(const QFileInfo &) override { return tk::KvError::success(); }
    bool isModified() override { return false; }
    bool isChangedOnDisk() override { return false; }
    std::vector<QString> deviceIds() override { return devices; }
    QString deviceDisplayName(const QString &id) override
    {
        check(id);
        // Devices without an entry get an empty display name.
        return displayNames.value(id);
    }
    const tk::devicedb::KvDcDevice *device(const QString &id) override
    {
        check(id);
        // Gives no device data even for a known id.
        return nullptr;
    }
    void setDevices(const std::vector<const tk::devicedb::KvDcDevice *> &) override { }
    void setExpectedDevices(const boost::optional<std::vector<QString>> &) override { }
    tk::KvError verifyDeviceSet() override { return tk::KvError::success(); }
    std::shared_ptr<tk::schematic::KvSchematicData> schematicData(const QString &id,
                                                                  int kind) override
    {
        check(id);
        // Recorded only after check(), so a call with an unknown id leaves lastSchematicKind as it
        // was; schematic stays null until a test sets it.
        lastSchematicKind = kind;
        return schematic;
    }
    std::vector<QString> emptyList(const QString &, const QString &, bool, int) override
    {
        return {};
    }
    hw::KvDesignRouteResult routes(const QString &id) override
    {
        check(id);
        return routeResult;
    }
    tk::KvError updateRoute(const QString &id, const hw::KvDesignRouteUpdate &update) override
    {
        check(id);
        // Stored only after check(); the route result itself is left unchanged by the update.
        lastRouteUpdate = update;
        return tk::KvError::success();
    }
    std::vector<hw::KvBlockLocationInfo> &
    categoryBlocks(const QString &id, const tk::devicedb::KvResourceCategory &category) override
    {
        check(id);
        // The key is the display name plus "1" if a diagram type is set, else "0", so Pins with
        // PACKAGE gives "Pins1"; operator[] inserts an empty list for a key no test filled, so
        // such a category has no locations.
        return blocks[category.displayName + QString::number(category.diagramType ? 1 : 0)];
    }
    const hw::KvAliasTable &aliasTable(const QString &id) override
    {
        check(id);
        // Hands out the map itself, so later setAliases calls show through the same reference.
        return aliasesByLocation;
    }
    QStringList aliases(const QString &id, const QString &location) override
    {
        check(id);
        const auto found = aliasesByLocation.find(location);
        // A location without an entry gives an empty list.
        return found == aliasesByLocation.end() ? QStringList() : found->second;
    }
    void setAliases(const QString &id, const QString &location, const QStringList &list) override
    {
        check(id);
        // Replaces the whole list for that location rather than adding to it.
        aliasesByLocation[location] = list;
    }
    std::vector<QString> personalities(const QString &id) override
    {
        check(id);
        return personalityLocations;
    }
    tk::personalities::KvTemplateList availableTemplates(const QString &id,
                                                         const QString &) override
    {
        check(id);
        return templates;
    }
    tk::KvResultOrError<tk::personalities::KvPersonality *>
    personalityAt(const QString &id, const QString &location, bool reEvaluate) override
    {
        check(id);
        lastReEvaluate = reEvaluate;
        // An absent location maps to nullptr, which reaches the handler as a successful result
        // holding no personality.
        return personalitiesByLocation.value(location, nullptr);
    }
    tk::KvError setPersonality(const QString &id, const QString &, const QString &, const QString &,
                               const hw::KvParamValueMap &) override
    {
        // Succeeds for a known id without storing anything, so a later personalityAt sees no
        // change.
        check(id);
        return tk::KvError::success();
    }
    tk::KvError setParamValue(const QString &id, const QString &, const QString &,
                              const QString &) override
    {
        check(id);
        return tk::KvError::success();
    }
    hw::KvConfiguratorSettingsMap configuratorSettings(const QString &) override { return {}; }
    tk::KvError setConfiguratorSetting(const QString &, const QString &, const QString &,
                                       const QString &) override
    {
        return tk::KvError::success();
    }
    hw::KvConfiguratorCustomDataMap configuratorCustomData(const QString &) override { return {}; }
    tk::KvError setConfiguratorCustomData(const QString &, const QString &,
                                          const QString &) override
    {
        return tk::KvError::success();
    }
    std::vector<std::shared_ptr<tk::validation::KvConstraintBase>>
    constraints(const QString &id, const QString &) override
    {
        check(id);
        return constraintList;
    }
    std::vector<tk::KvDesignNotice> notices() override { return {}; }
    QString codePreview(const QString &id, const QString &) override
    {
        check(id);
        return {};
    }
    std::vector<tk::devicedb::KvResourceCategory> resourceCategories(const QString &id) override
    {
        check(id);
        return categories;
    }
    tk::KvError generate(bool) override { return tk::KvError::success(); }
    tk::KvError moveResources(const std::vector<hw::KvDeviceResourceMoves> &) override
    {
        return tk::KvError::success();
    }
    void setGeneratedSourceDir(const boost::optional<QDir> &) override { }
    QString deviceLibraryHintPath() override { return {}; }
    bool setDeviceLibraryHintPath(const QString &) override { return false; }
    QDir generatedSourceDir() override { return QDir(); }

    void check(const QString &id) const
    {
        // A linear search through devices; the what() text is the one the bad-id tests compare.
        if (std::find(devices.begin(), devices.end(), id) == devices.end())
            throw std::out_of_range("invalid unordered_map<K, T> key");
    }

    // DEV[0] is the only id held by default, the one the query tests pass.
    std::vector<QString> devices { QStringLiteral("DEV[0]") };
    QHash<QString, QString> displayNames;
    hw::IKvLockedResourcesManager *locked = nullptr;
    std::shared_ptr<tk::schematic::KvSchematicData> schematic;
    // -1 means no schematic query has reached the manager since the last reset.
    int lastSchematicKind = -1;
    hw::KvDesignRouteResult routeResult;
    hw::KvDesignRouteUpdate lastRouteUpdate;
    std::vector<tk::devicedb::KvResourceCategory> categories;
    // Category display name and diagram presence ("Pins1") -> trees.
    std::map<QString, std::vector<hw::KvBlockLocationInfo>> blocks;
    hw::KvAliasTable aliasesByLocation;
    std::vector<QString> personalityLocations;
    tk::personalities::KvTemplateList templates;
    // The pointers are not owned; the personalities belong to whichever test inserts them.
    QHash<QString, tk::personalities::KvPersonality *> personalitiesByLocation;
    // Overwritten by each personalityAt call with a known id, so it reflects only the latest one.
    bool lastReEvaluate = false;
    std::vector<std::shared_ptr<tk::validation::KvConstraintBase>> constraintList;
};

// Hands the one stand-in manager to the handler that opens a design; the
// design file itself is dropped.
class KvStandInManagerFactory : public hw::IKvDesignManagerFactory
{
public:
    std::unique_ptr<hw::IKvDesignManager>
    create(std::unique_ptr<tk::projmgmt::KvDesignFile>) override
    {
        // last is set before prepare runs, and the returned pointer passes ownership to the
        // caller, so last stays a plain observer of the handler's manager.
        auto made = std::make_unique<KvStandInDesignManager>();
        last = made.get();
        if (prepare)
            prepare(*made);
        return made;
    }

    // Optional; when empty, a new manager keeps its defaults.
    std::function<void(KvStandInDesignManager &)> prepare;
    // Not owning; each create replaces it with the newest manager.
    KvStandInDesignManager *last = nullptr;
};

} // namespace kvtest
