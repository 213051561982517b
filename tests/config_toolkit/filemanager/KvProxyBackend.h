/*
 * Wraps a ConfiguratorBackendIf in a proxy that records calls and can intercept them, and wraps a
 * server so that its backend() returns that proxy. Each interface method first calls enter. enter
 * bumps a per-operation counter, appends the name to the call log and throws if the operation is
 * armed, so a call that throws is still counted. Only after that does the method forward to the
 * target, or, for the personality and template queries, answer from maps of canned results keyed
 * by location. Controls and canned answers stay in place until they are cleared. The proxy holds a
 * raw, non-owning target pointer, and KvProxyServer keeps the real server alive beside it.
 */
#pragma once

// A pass-through backend for the design-file manager's tests: it forwards
// every operation to a real handler, counts the calls per operation, can
// serve canned personalities (for getPersonality and getPersonalityInfo) and
// can throw a Thrift exception from chosen operations; it can also serve
// canned template lists for getAvailableTemplates. KvProxyServer wraps a
// real server so that a manager subclass can hand it out from
// createBackendAdapter.

#include "config_toolkit/ipc/IKvBackendServer.h"

#include "config/ipc/ConfiguratorBackend.h"

#include <thrift/Thrift.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// Sets the value of every parameter of that id in a kept personality's list;
// a list without one gains the parameter at its end.
inline void storeParamValue(std::vector<orvo::config::ipc::KvParam> &params, const std::string &id,
                            const std::string &value)
{
    // Every entry with a matching id is overwritten, not just the first, so duplicate ids all end
    // up with the new value; the flag only decides whether to append.
    bool found = false;
    for (orvo::config::ipc::KvParam &param : params) {
        if (param.id == id) {
            param.value = value;
            found = true;
        }
    }
    // An empty list, or one with no entry of that id, gains exactly one new parameter with only
    // its id and value set.
    if (!found) {
        orvo::config::ipc::KvParam added;
        added.id = id;
        added.value = value;
        params.push_back(added);
    }
}

// Implements the whole backend interface so it can stand wherever the real handler is expected; it
// does not own target, which must stay alive for as long as the proxy is called.
class KvProxyBackend : public orvo::config::ipc::ConfiguratorBackendIf
{
public:
    explicit KvProxyBackend(orvo::config::ipc::ConfiguratorBackendIf *target) : target(target) { }

    // --- Test controls ---------------------------------------------------------
    int calls(const std::string &operation) const
    {
        // An operation never entered, or last entered before resetCounts, reads as 0 without
        // inserting a map entry, which lets calls stay const.
        const auto found = counts.find(operation);
        return found == counts.end() ? 0 : found->second;
    }
    // Counts every entered call, including calls that then threw, because enter logs before it
    // checks the throwing rules.
    int totalCalls() const { return int(callLog.size()); }
    const std::vector<std::string> &log() const { return callLog; }
    // Clears only counts and log; throwing rules, canned answers and lastUpdate are kept, so a
    // test can count one phase of a flow without re-arming failures.
    void resetCounts()
    {
        counts.clear();
        callLog.clear();
    }
    // Every later call of the operation throws a TException with the text.
    void throwOn(const std::string &operation, const std::string &text = "proxy: connection lost")
    {
        // A second call for the same operation replaces the text; the name must match the string
        // passed to enter exactly, for example "getPersonality", or nothing is thrown.
        throwing[operation] = text;
    }
    void stopThrowing(const std::string &operation) { throwing.erase(operation); }
    void stopThrowingAll() { throwing.clear(); }
    // getPersonality and getPersonalityInfo answer this result for the location.
    void servePersonality(const std::string &location,
                          const orvo::config::ipc::KvPersonalityResult &result)
    {
        // Holds one result per location, so a later call for the same location replaces it; both
        // queries read the same map, so they cannot be given different answers.
        canned[location] = result;
    }
    // getAvailableTemplates answers this list for the location.
    void serveTemplates(const std::string &location,
                        const std::vector<orvo::config::ipc::KvPersonalityTemplate> &templates)
    {
        cannedTemplates[location] = templates;
    }
    // Drops both canned maps together, after which those queries forward to the target again;
    // throwing rules are left as they are.
    void stopServing()
    {
        canned.clear();
        cannedTemplates.clear();
    }

    // --- The interface ------------------------------------------------------------
    void shutdown() override
    {
        // As in every interface method, enter runs first, so an armed operation throws before the
        // target is reached and the target sees no call.
        enter("shutdown");
        target->shutdown();
    }
    void ping() override
    {
        enter("ping");
        target->ping();
    }
    void getVersion(orvo::config::ipc::KvVersion &r) override
    {
        enter("getVersion");
        target->getVersion(r);
    }
    void openDesignFile(orvo::config::ipc::KvErr &r, const std::string &path) override
    {
        enter("openDesignFile");
        target->openDesignFile(r, path);
    }
    void createDesignFile(orvo::config::ipc::KvErr &r, const std::vector<std::string> &deviceIds,
                          const std::string &path) override
    {
        enter("createDesignFile");
        target->createDesignFile(r, deviceIds, path);
    }
    void saveDesignFile(orvo::config::ipc::KvErr &r, const std::string &path) override
    {
        enter("saveDesignFile");
        target->saveDesignFile(r, path);
    }
    void closeDesignFile(orvo::config::ipc::KvErr &r) override
    {
        enter("closeDesignFile");
        target->closeDesignFile(r);
    }
    void setCodeGenOverride(orvo::config::ipc::KvErr &r, const std::string &directory) override
    {
        enter("setCodeGenOverride");
        target->setCodeGenOverride(r, directory);
    }
    bool isModified() override
    {
        enter("isModified");
        return target->isModified();
    }
    void getDeviceSupportLibraryHintPath(std::string &r) override
    {
        enter("getDeviceSupportLibraryHintPath");
        target->getDeviceSupportLibraryHintPath(r);
    }
    bool setDeviceSupportLibraryHintPath(const std::string &path) override
    {
        enter("setDeviceSupportLibraryHintPath");
        return target->setDeviceSupportLibraryHintPath(path);
    }
    void getResourceCategories(std::vector<orvo::config::ipc::KvHwResourceCategory> &r,
                               const std::string &deviceId) override
    {
        enter("getResourceCategories");
        target->getResourceCategories(r, deviceId);
    }
    void getDeviceNames(std::vector<std::string> &r,
                        const orvo::config::ipc::KvDeviceType::type deviceType) override
    {
        enter("getDeviceNames");
        target->getDeviceNames(r, deviceType);
    }
    void getDesignDevices(std::vector<orvo::config::ipc::KvDcDevice> &r) override
    {
        enter("getDesignDevices");
        target->getDesignDevices(r);
    }
    void setDevices(orvo::config::ipc::KvErr &r, const std::vector<std::string> &deviceIds) override
    {
        enter("setDevices");
        target->setDevices(r, deviceIds);
    }
    void setExpectedDevices(orvo::config::ipc::KvErr &r,
                            const std::vector<std::string> &deviceIds) override
    {
        enter("setExpectedDevices");
        target->setExpectedDevices(r, deviceIds);
    }
    void verifyDeviceSet(orvo::config::ipc::KvErr &r) override
    {
        enter("verifyDeviceSet");
        target->verifyDeviceSet(r);
    }
    void getSchematicJson(std::string &r, const orvo::config::ipc::KvDiagramType::type diagramType,
                          const std::string &deviceId) override
    {
        enter("getSchematicJson");
        target->getSchematicJson(r, diagramType, deviceId);
    }
    void getSchematicStylesJson(std::string &r,
                                const orvo::config::ipc::KvDiagramType::type diagramType,
                                const std::string &deviceId) override
    {
        enter("getSchematicStylesJson");
        target->getSchematicStylesJson(r, diagramType, deviceId);
    }
    void getSchematicView(std::map<std::string, std::string> &r,
                          const orvo::config::ipc::KvDiagramType::type diagramType,
                          const std::string &deviceId) override
    {
        enter("getSchematicView");
        target->getSchematicView(r, diagramType, deviceId);
    }
    void getLocationItems(std::vector<std::string> &r, const bool first, const bool second,
                          const std::string &location, const std::string &deviceId) override
    {
        enter("getLocationItems");
        target->getLocationItems(r, first, second, location, deviceId);
    }
    void getLocations(std::vector<orvo::config::ipc::KvLocationInfo> &r,
                      const std::string &deviceId) override
    {
        enter("getLocations");
        target->getLocations(r, deviceId);
    }
    void getPersonalityLocations(std::set<std::string> &r, const std::string &deviceId) override
    {
        enter("getPersonalityLocations");
        target->getPersonalityLocations(r, deviceId);
    }
    void getAvailableTemplates(std::vector<orvo::config::ipc::KvPersonalityTemplate> &r,
                               const std::string &location, const std::string &deviceId) override
    {
        enter("getAvailableTemplates");
        // A canned list wins even when it is empty: the location being in the map decides, not the
        // size of the list. deviceId plays no part in choosing a canned answer.
        const auto found = cannedTemplates.find(location);
        if (found != cannedTemplates.end()) {
            r = found->second;
            return;
        }
        target->getAvailableTemplates(r, location, deviceId);
    }
    void getDefaultName(std::string &r, const std::string &deviceId,
                        const std::string &location) override
    {
        enter("getDefaultName");
        target->getDefaultName(r, deviceId, location);
    }
    void updatePersonality(orvo::config::ipc::KvPersonalityResult &r, const std::string &location,
                           const std::string &ignored, const std::string &lockReason,
                           const std::string &templateId,
                           const std::map<std::string, std::string> &paramValues,
                           const std::string &deviceId) override
    {
        enter("updatePersonality");
        // Recorded before forwarding, so lastUpdate holds these arguments even if the target then
        // throws; deviceId is not kept, and the second argument lands in the owningCore field.
        lastUpdate = { location, ignored, lockReason, templateId, paramValues };
        target->updatePersonality(r, location, ignored, lockReason, templateId, paramValues,
                                  deviceId);
    }
    void removePersonality(orvo::config::ipc::KvErr &r, const std::string &location,
                           const std::string &deviceId) override
    {
        enter("removePersonality");
        target->removePersonality(r, location, deviceId);
    }
    void getPersonality(orvo::config::ipc::KvPersonalityResult &r, const std::string &location,
                        const std::string &deviceId) override
    {
        enter("getPersonality");
        // When serve finds a canned result the target is never asked, so the real handler's state
        // is not read for that location.
        if (serve(r, location))
            return;
        target->getPersonality(r, location, deviceId);
    }
    void getPersonalityInfo(orvo::config::ipc::KvPersonalityResult &r, const std::string &location,
                            const std::string &deviceId) override
    {
        enter("getPersonalityInfo");
        if (serve(r, location))
            return;
        target->getPersonalityInfo(r, location, deviceId);
    }
    void setParamValue(orvo::config::ipc::KvErr &r, const std::string &location,
                       const std::string &paramId, const std::string &value,
                       const std::string &deviceId) override
    {
        enter("setParamValue");
        target->setParamValue(r, location, paramId, value, deviceId);
    }
    void getConstraints(std::vector<orvo::config::ipc::KvConstraint> &r,
                        const std::string &targetLocation, const std::string &deviceId) override
    {
        enter("getConstraints");
        target->getConstraints(r, targetLocation, deviceId);
    }
    void getConfiguratorSettings(std::map<std::string, orvo::config::ipc::KvTypedValue> &r,
                                 const std::string &configuratorName) override
    {
        enter("getConfiguratorSettings");
        target->getConfiguratorSettings(r, configuratorName);
    }
    void setConfiguratorSetting(orvo::config::ipc::KvErr &r, const std::string &configuratorName,
                                const std::string &settingName, const std::string &value,
                                const std::string &type) override
    {
        enter("setConfiguratorSetting");
        target->setConfiguratorSetting(r, configuratorName, settingName, value, type);
    }
    void getConfiguratorCustomData(std::map<std::string, std::string> &r,
                                   const std::string &configuratorName) override
    {
        enter("getConfiguratorCustomData");
        target->getConfiguratorCustomData(r, configuratorName);
    }
    void setConfiguratorCustomData(orvo::config::ipc::KvErr &r, const std::string &configuratorName,
                                   const std::string &blockName, const std::string &data) override
    {
        enter("setConfiguratorCustomData");
        target->setConfiguratorCustomData(r, configuratorName, blockName, data);
    }
    void getNotices(std::vector<orvo::config::ipc::KvNotice> &r) override
    {
        enter("getNotices");
        target->getNotices(r);
    }
    void getCodePreview(std::string &r, const std::string &location,
                        const std::string &deviceId) override
    {
        enter("getCodePreview");
        target->getCodePreview(r, location, deviceId);
    }
    void generateCode(orvo::config::ipc::KvErr &r, const bool waitForTools) override
    {
        enter("generateCode");
        target->generateCode(r, waitForTools);
    }
    void getGeneratedFilePath(std::string &r, const std::string &baseName,
                              const std::string &extension) override
    {
        enter("getGeneratedFilePath");
        target->getGeneratedFilePath(r, baseName, extension);
    }
    void getRoutes(orvo::config::ipc::KvRouteResult &r, const std::string &deviceId) override
    {
        enter("getRoutes");
        target->getRoutes(r, deviceId);
    }
    void updateRoute(orvo::config::ipc::KvErr &r, const orvo::config::ipc::KvRouteUpdate &update,
                     const std::string &deviceId) override
    {
        enter("updateRoute");
        target->updateRoute(r, update, deviceId);
    }
    void moveResourcesFromDesign(orvo::config::ipc::KvErr &r, const std::string &path) override
    {
        enter("moveResourcesFromDesign");
        target->moveResourcesFromDesign(r, path);
    }
    void migrateDesign(orvo::config::ipc::KvPersonalityUpdateReport &r, const bool preview) override
    {
        enter("migrateDesign");
        target->migrateDesign(r, preview);
    }
    void setAliases(orvo::config::ipc::KvErr &r, const std::string &location,
                    const std::string &deviceId, const std::vector<std::string> &aliases) override
    {
        enter("setAliases");
        target->setAliases(r, location, deviceId, aliases);
    }
    void getAliases(std::vector<std::string> &r, const std::string &location,
                    const std::string &deviceId) override
    {
        enter("getAliases");
        target->getAliases(r, location, deviceId);
    }

    // The arguments of the last updatePersonality call.
    struct UpdateCall
    {
        std::string location;
        std::string owningCore;
        std::string lockReason;
        std::string templateId;
        std::map<std::string, std::string> paramValues;
    };
    UpdateCall lastUpdate;

private:
    // Counting and logging happen before the throw check, so a failed call still shows in calls()
    // and log(); the throw then stands in for the forwarded call.
    void enter(const std::string &operation)
    {
        ++counts[operation];
        callLog.push_back(operation);
        const auto found = throwing.find(operation);
        if (found != throwing.end())
            throw apache::thrift::TException(found->second);
    }
    // Matches by location alone, whatever the device; when nothing is canned it returns false and
    // leaves r untouched for the target to fill.
    bool serve(orvo::config::ipc::KvPersonalityResult &r, const std::string &location)
    {
        const auto found = canned.find(location);
        if (found == canned.end())
            return false;
        r = found->second;
        return true;
    }

    // Not owned; set once at construction and never changed.
    orvo::config::ipc::ConfiguratorBackendIf *target;
    std::map<std::string, int> counts;
    std::vector<std::string> callLog;
    // Maps an operation name to its exception text; the presence of a key alone arms the throw.
    std::map<std::string, std::string> throwing;
    std::map<std::string, orvo::config::ipc::KvPersonalityResult> canned;
    // Canned template lists by location, kept apart from canned personalities so stopServing has
    // to clear both.
    std::map<std::string, std::vector<orvo::config::ipc::KvPersonalityTemplate>> cannedTemplates;
};

// A real server whose handler is reached through a proxy.
class KvProxyServer : public orvo::config_toolkit::IKvBackendServer
{
public:
    // real is declared before proxyBackend, so it is initialised first and backend() is called on
    // a live server; this->real is used because the parameter of the same name has just been moved
    // from.
    explicit KvProxyServer(std::unique_ptr<orvo::config_toolkit::IKvBackendServer> real)
        : real(std::move(real)), proxyBackend(this->real->backend())
    { }

    // Hands out the proxy, so every backend call made through this server is counted and can be
    // made to throw; the device support library queries go straight to the real server and are
    // never counted.
    orvo::config::ipc::ConfiguratorBackendIf *backend() override { return &proxyBackend; }
    QString deviceSupportLibraryPath() override { return real->deviceSupportLibraryPath(); }
    int32_t deviceSupportLibrarySource() override { return real->deviceSupportLibrarySource(); }

    // Gives the test the controls of the very proxy that backend() hands out.
    KvProxyBackend &proxy() { return proxyBackend; }

private:
    // Owns the real server; members are destroyed in reverse order, so proxyBackend goes before
    // the handler it points at.
    std::unique_ptr<orvo::config_toolkit::IKvBackendServer> real;
    KvProxyBackend proxyBackend;
};

// A server whose handler is a backend of the test's own (Inner, built over
// the real handler: a KvProxyBackend subclass that changes some answers). A
// test may wrap it in the counting proxy: the proxy counts what is asked,
// the inner backend decides what it is told.
template<typename Inner>
class KvInnerServer : public orvo::config_toolkit::IKvBackendServer
{
public:
    // Inner must be constructible from a ConfiguratorBackendIf pointer; as in KvProxyServer, real
    // is declared first, so it exists before inner is built.
    explicit KvInnerServer(std::unique_ptr<orvo::config_toolkit::IKvBackendServer> real)
        : real(std::move(real)), inner(this->real->backend())
    { }

    // Returns the test's own backend; wrapping this server in a KvProxyServer puts the counting
    // proxy in front of it.
    orvo::config::ipc::ConfiguratorBackendIf *backend() override { return &inner; }
    QString deviceSupportLibraryPath() override { return real->deviceSupportLibraryPath(); }
    int32_t deviceSupportLibrarySource() override { return real->deviceSupportLibrarySource(); }

    // Public so a test can reach both the real server and the inner backend directly.
    std::unique_ptr<orvo::config_toolkit::IKvBackendServer> real;
    Inner inner;
};

} // namespace kvtest
