/*
 * Gives a do-nothing IKvDesignManager for the migration tests. Each query answers an empty
 * container, an empty string, a null pointer or false, and each command answers KvError::success()
 * without recording what it was given. The two lookups that return references hand out members of
 * the stub, because a reference needs storage that outlives the call. A fake can therefore
 * override one or two methods and still satisfy the whole interface.
 */
#pragma once

#include "config_toolkit/config_hw/IKvDesignManager.h"

namespace kvtest {

// A design manager whose every operation does nothing and answers empty:
// fakes derive from it and override only what the code under test calls.
class KvDesignManagerStub : public orvo::config_toolkit::config_hw::IKvDesignManager
{
public:
    using KvError = orvo::config_toolkit::KvError;

    // Null, so a test whose code under test uses the locked-resources manager has to override this
    // in its fake.
    orvo::config_toolkit::config_hw::IKvLockedResourcesManager *lockedResourcesManager() override
    {
        return nullptr;
    }
    // Nothing is written, yet the answer is success, so a save or save-as under test goes on as if
    // the design were stored.
    KvError save() override { return KvError::success(); }
    KvError saveAs(const QFileInfo &) override { return KvError::success(); }
    // This and isChangedOnDisk both answer false, so the stub never reports unsaved edits or a
    // file changed behind its back.
    bool isModified() override { return false; }
    bool isChangedOnDisk() override { return false; }
    // No device ids, so code that loops over the devices of the stub does no work per device.
    std::vector<QString> deviceIds() override { return {}; }
    QString deviceDisplayName(const QString &) override { return QString(); }
    const orvo::config_toolkit::devicedb::KvDcDevice *device(const QString &) override
    {
        return nullptr;
    }
    void
    setDevices(const std::vector<const orvo::config_toolkit::devicedb::KvDcDevice *> &) override
    { }
    // An empty and a filled optional are dropped alike; verifyDeviceSet below succeeds whatever
    // was expected.
    void setExpectedDevices(const boost::optional<std::vector<QString>> &) override { }
    KvError verifyDeviceSet() override { return KvError::success(); }
    std::shared_ptr<orvo::config_toolkit::schematic::KvSchematicData> schematicData(const QString &,
                                                                                    int) override
    {
        return nullptr;
    }
    std::vector<QString> emptyList(const QString &, const QString &, bool, int) override
    {
        return {};
    }
    orvo::config_toolkit::config_hw::KvDesignRouteResult routes(const QString &) override
    {
        return {};
    }
    KvError updateRoute(const QString &,
                        const orvo::config_toolkit::config_hw::KvDesignRouteUpdate &) override
    {
        return KvError::success();
    }
    // Every device and category shares the one vector m_blocks; it is returned by non-const
    // reference, so anything a caller adds stays in it and shows up in every later call.
    std::vector<orvo::config_toolkit::config_hw::KvBlockLocationInfo> &
    categoryBlocks(const QString &,
                   const orvo::config_toolkit::devicedb::KvResourceCategory &) override
    {
        return m_blocks;
    }
    // The same single table for every device, returned const, so it stays empty for the life of
    // the stub.
    const orvo::config_toolkit::config_hw::KvAliasTable &aliasTable(const QString &) override
    {
        return m_aliases;
    }
    QStringList aliases(const QString &, const QString &) override { return {}; }
    void setAliases(const QString &, const QString &, const QStringList &) override { }
    std::vector<QString> personalities(const QString &) override { return {}; }
    orvo::config_toolkit::personalities::KvTemplateList availableTemplates(const QString &,
                                                                           const QString &) override
    {
        return {};
    }
    // The cast makes the null a KvPersonality pointer, the result's value type, so the null is not
    // taken as some other constructor argument.
    orvo::config_toolkit::KvResultOrError<orvo::config_toolkit::personalities::KvPersonality *>
    personalityAt(const QString &, const QString &, bool) override
    {
        return static_cast<orvo::config_toolkit::personalities::KvPersonality *>(nullptr);
    }
    KvError setPersonality(const QString &, const QString &, const QString &, const QString &,
                           const orvo::config_toolkit::config_hw::KvParamValueMap &) override
    {
        return KvError::success();
    }
    KvError setParamValue(const QString &, const QString &, const QString &,
                          const QString &) override
    {
        return KvError::success();
    }
    orvo::config_toolkit::config_hw::KvConfiguratorSettingsMap
    configuratorSettings(const QString &) override
    {
        return {};
    }
    KvError setConfiguratorSetting(const QString &, const QString &, const QString &,
                                   const QString &) override
    {
        return KvError::success();
    }
    orvo::config_toolkit::config_hw::KvConfiguratorCustomDataMap
    configuratorCustomData(const QString &) override
    {
        return {};
    }
    KvError setConfiguratorCustomData(const QString &, const QString &, const QString &) override
    {
        return KvError::success();
    }
    std::vector<std::shared_ptr<orvo::config_toolkit::validation::KvConstraintBase>>
    constraints(const QString &, const QString &) override
    {
        return {};
    }
    std::vector<orvo::config_toolkit::KvDesignNotice> notices() override { return {}; }
    QString codePreview(const QString &, const QString &) override { return QString(); }
    std::vector<orvo::config_toolkit::devicedb::KvResourceCategory>
    resourceCategories(const QString &) override
    {
        return {};
    }
    // The flag is ignored and no sources are produced.
    KvError generate(bool) override { return KvError::success(); }
    KvError moveResources(
        const std::vector<orvo::config_toolkit::config_hw::KvDeviceResourceMoves> &) override
    {
        return KvError::success();
    }
    // The directory is dropped, so generatedSourceDir answers a default QDir (the current
    // directory) whatever was set here.
    void setGeneratedSourceDir(const boost::optional<QDir> &) override { }
    QDir generatedSourceDir() override { return QDir(); }
    QString deviceLibraryHintPath() override { return QString(); }
    // Answers false and keeps nothing, so deviceLibraryHintPath stays empty afterwards.
    bool setDeviceLibraryHintPath(const QString &) override { return false; }

private:
    // Storage behind categoryBlocks; references to it stay valid as long as the stub lives.
    std::vector<orvo::config_toolkit::config_hw::KvBlockLocationInfo> m_blocks;
    // Storage behind aliasTable, default-constructed and never filled.
    orvo::config_toolkit::config_hw::KvAliasTable m_aliases;
};

} // namespace kvtest
