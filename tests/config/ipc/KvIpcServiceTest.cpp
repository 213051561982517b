// The backend's service interface: a hand-written handler that records every
// call with its arguments, driven through the interface in the order of the
// operations; the result form of each operation; the slot order of the
// interface; and a hand-written factory handing the handler out and back.

#include "KvIpcSamples.h"

#include "config/ipc/ConfiguratorBackend.h"

#include <thrift/TToString.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <type_traits>

using namespace kvipctest;

namespace {

using If = ConfiguratorBackendIf;
using Strings = std::vector<std::string>;
using StringMap = std::map<std::string, std::string>;

// --- Result forms and argument types, operation by operation ------------------

#define KV_SIGNATURE(op, ...) static_assert(std::is_same_v<decltype(&If::op), __VA_ARGS__>, #op);
using S = const std::string &;
using DiagramType = const KvDiagramType::type;
// Each assertion compares the exact member-pointer type, so a changed result form, argument type,
// argument order or reference kind breaks the build, with the operation's name as the message.
// Top-level const on a by-value parameter is not part of a function type, so const bool and
// DiagramType match the declaration with or without const.
KV_SIGNATURE(shutdown, void (If::*)())
KV_SIGNATURE(ping, void (If::*)())
KV_SIGNATURE(getVersion, void (If::*)(KvVersion &))
KV_SIGNATURE(openDesignFile, void (If::*)(KvErr &, S))
KV_SIGNATURE(createDesignFile, void (If::*)(KvErr &, const Strings &, S))
KV_SIGNATURE(saveDesignFile, void (If::*)(KvErr &, S))
KV_SIGNATURE(closeDesignFile, void (If::*)(KvErr &))
KV_SIGNATURE(setCodeGenOverride, void (If::*)(KvErr &, S))
KV_SIGNATURE(isModified, bool (If::*)())
KV_SIGNATURE(getDeviceSupportLibraryHintPath, void (If::*)(std::string &))
KV_SIGNATURE(setDeviceSupportLibraryHintPath, bool (If::*)(S))
KV_SIGNATURE(getResourceCategories, void (If::*)(std::vector<KvHwResourceCategory> &, S))
KV_SIGNATURE(getDeviceNames, void (If::*)(Strings &, const KvDeviceType::type))
KV_SIGNATURE(getDesignDevices, void (If::*)(std::vector<KvDcDevice> &))
KV_SIGNATURE(setDevices, void (If::*)(KvErr &, const Strings &))
KV_SIGNATURE(setExpectedDevices, void (If::*)(KvErr &, const Strings &))
KV_SIGNATURE(verifyDeviceSet, void (If::*)(KvErr &))
KV_SIGNATURE(getSchematicJson, void (If::*)(std::string &, DiagramType, S))
KV_SIGNATURE(getSchematicStylesJson, void (If::*)(std::string &, DiagramType, S))
KV_SIGNATURE(getSchematicView, void (If::*)(StringMap &, DiagramType, S))
KV_SIGNATURE(getLocationItems, void (If::*)(Strings &, const bool, const bool, S, S))
KV_SIGNATURE(getLocations, void (If::*)(std::vector<KvLocationInfo> &, S))
KV_SIGNATURE(getPersonalityLocations, void (If::*)(std::set<std::string> &, S))
KV_SIGNATURE(getAvailableTemplates, void (If::*)(std::vector<KvPersonalityTemplate> &, S, S))
KV_SIGNATURE(getDefaultName, void (If::*)(std::string &, S, S))
KV_SIGNATURE(updatePersonality,
             void (If::*)(KvPersonalityResult &, S, S, S, S, const StringMap &, S))
KV_SIGNATURE(removePersonality, void (If::*)(KvErr &, S, S))
KV_SIGNATURE(getPersonality, void (If::*)(KvPersonalityResult &, S, S))
KV_SIGNATURE(getPersonalityInfo, void (If::*)(KvPersonalityResult &, S, S))
KV_SIGNATURE(setParamValue, void (If::*)(KvErr &, S, S, S, S))
KV_SIGNATURE(getConstraints, void (If::*)(std::vector<KvConstraint> &, S, S))
KV_SIGNATURE(getConfiguratorSettings, void (If::*)(std::map<std::string, KvTypedValue> &, S))
KV_SIGNATURE(setConfiguratorSetting, void (If::*)(KvErr &, S, S, S, S))
KV_SIGNATURE(getConfiguratorCustomData, void (If::*)(StringMap &, S))
KV_SIGNATURE(setConfiguratorCustomData, void (If::*)(KvErr &, S, S, S))
KV_SIGNATURE(getNotices, void (If::*)(std::vector<KvNotice> &))
KV_SIGNATURE(getCodePreview, void (If::*)(std::string &, S, S))
KV_SIGNATURE(generateCode, void (If::*)(KvErr &, const bool))
KV_SIGNATURE(getGeneratedFilePath, void (If::*)(std::string &, S, S))
KV_SIGNATURE(getRoutes, void (If::*)(KvRouteResult &, S))
KV_SIGNATURE(updateRoute, void (If::*)(KvErr &, const KvRouteUpdate &, S))
KV_SIGNATURE(moveResourcesFromDesign, void (If::*)(KvErr &, S))
KV_SIGNATURE(migrateDesign, void (If::*)(KvPersonalityUpdateReport &, const bool))
KV_SIGNATURE(setAliases, void (If::*)(KvErr &, S, S, const Strings &))
KV_SIGNATURE(getAliases, void (If::*)(Strings &, S, S))
#undef KV_SIGNATURE
static_assert(std::has_virtual_destructor_v<If>);
// releaseHandler deletes through an If pointer, which the virtual destructor asserted above makes
// well defined; being abstract, the interface cannot be instantiated without a handler that
// overrides it.
static_assert(std::is_abstract_v<If>);

// --- The recording handler ------------------------------------------------------

std::string joined() { return {}; }
// Joins the arguments' to_string forms with ", ". The ternary is decided at run time, so
// joined(rest...) is still compiled when rest is empty; that needs the zero-argument overload
// above, which is never reached. Example: joined(true, false, std::string("loc")) gives 1, 0, loc.
// Enumerations come out by name, lists in brackets and maps in braces, as the logged texts below
// show.
template<typename First, typename... Rest>
std::string joined(const First &first, const Rest &...rest)
{
    const std::string head = apache::thrift::to_string(first);
    return sizeof...(rest) ? head + ", " + joined(rest...) : head;
}

// Records each call as "name(arguments)" and answers with a result that
// names the operation, so that a test sees which slot a call reached.
class RecordingBackend : public If
{
public:
    // Counts live handlers across all instances; the factory test compares it with its value at
    // the start, not with zero.
    static int alive;
    // One entry per call in arrival order, in the form name(arguments).
    Strings calls;

    RecordingBackend() { ++alive; }
    ~RecordingBackend() override { --alive; }

    void shutdown() override { log("shutdown"); }
    void ping() override { log("ping"); }
    void getVersion(KvVersion &_return) override
    {
        log("getVersion");
        // Only the build number is set, so the other three parts stay 0 in the expected text.
        _return.__set_buildVersion(3);
    }
    void openDesignFile(KvErr &_return, S path) override { fail(_return, "openDesignFile", path); }
    void createDesignFile(KvErr &_return, const Strings &deviceIds, S path) override
    {
        fail(_return, "createDesignFile", deviceIds, path);
    }
    void saveDesignFile(KvErr &_return, S path) override { fail(_return, "saveDesignFile", path); }
    void closeDesignFile(KvErr &_return) override { fail(_return, "closeDesignFile"); }
    void setCodeGenOverride(KvErr &_return, S directory) override
    {
        fail(_return, "setCodeGenOverride", directory);
    }
    bool isModified() override
    {
        log("isModified");
        // true here and false from setDeviceSupportLibraryHintPath, so the two bool results differ
        // and each shows which slot answered.
        return true;
    }
    void getDeviceSupportLibraryHintPath(std::string &_return) override
    {
        // log returns the operation name, so the string result is just that name.
        _return = log("getDeviceSupportLibraryHintPath");
    }
    bool setDeviceSupportLibraryHintPath(S path) override
    {
        log("setDeviceSupportLibraryHintPath", path);
        return false;
    }
    void getResourceCategories(std::vector<KvHwResourceCategory> &_return, S deviceId) override
    {
        // Appends one default element and names it; its diagram type stays unflagged and prints
        // <null>.
        _return.emplace_back();
        _return.back().__set_displayName(log("getResourceCategories", deviceId));
    }
    void getDeviceNames(Strings &_return, const KvDeviceType::type deviceType) override
    {
        // The enumeration argument is logged by its name, for example COMPANION.
        _return.push_back(log("getDeviceNames", deviceType));
    }
    void getDesignDevices(std::vector<KvDcDevice> &_return) override
    {
        _return.emplace_back();
        _return.back().__set_id(log("getDesignDevices"));
    }
    void setDevices(KvErr &_return, const Strings &deviceIds) override
    {
        fail(_return, "setDevices", deviceIds);
    }
    void setExpectedDevices(KvErr &_return, const Strings &deviceIds) override
    {
        fail(_return, "setExpectedDevices", deviceIds);
    }
    void verifyDeviceSet(KvErr &_return) override { fail(_return, "verifyDeviceSet"); }
    void getSchematicJson(std::string &_return, DiagramType diagramType, S deviceId) override
    {
        _return = log("getSchematicJson", diagramType, deviceId);
    }
    void getSchematicStylesJson(std::string &_return, DiagramType diagramType, S deviceId) override
    {
        _return = log("getSchematicStylesJson", diagramType, deviceId);
    }
    void getSchematicView(StringMap &_return, DiagramType diagramType, S deviceId) override
    {
        _return["call"] = log("getSchematicView", diagramType, deviceId);
    }
    void getLocationItems(Strings &_return, const bool first, const bool second, S location,
                          S deviceId) override
    {
        _return.push_back(log("getLocationItems", first, second, location, deviceId));
    }
    void getLocations(std::vector<KvLocationInfo> &_return, S deviceId) override
    {
        _return.emplace_back();
        _return.back().__set_id(log("getLocations", deviceId));
    }
    void getPersonalityLocations(std::set<std::string> &_return, S deviceId) override
    {
        _return.insert(log("getPersonalityLocations", deviceId));
    }
    void getAvailableTemplates(std::vector<KvPersonalityTemplate> &_return, S location,
                               S deviceId) override
    {
        _return.emplace_back();
        _return.back().__set_id(log("getAvailableTemplates", location, deviceId));
    }
    void getDefaultName(std::string &_return, S deviceId, S location) override
    {
        _return = log("getDefaultName", deviceId, location);
    }
    void updatePersonality(KvPersonalityResult &_return, S location, S ignored, S lockReason,
                           S templateId, const StringMap &paramValues, S deviceId) override
    {
        // Only the error member is filled; personality keeps its flag clear and prints <null>.
        fail(_return.error, "updatePersonality", location, ignored, lockReason, templateId,
             paramValues, deviceId);
    }
    void removePersonality(KvErr &_return, S location, S deviceId) override
    {
        fail(_return, "removePersonality", location, deviceId);
    }
    void getPersonality(KvPersonalityResult &_return, S location, S deviceId) override
    {
        fail(_return.error, "getPersonality", location, deviceId);
    }
    void getPersonalityInfo(KvPersonalityResult &_return, S location, S deviceId) override
    {
        fail(_return.error, "getPersonalityInfo", location, deviceId);
    }
    void setParamValue(KvErr &_return, S location, S paramId, S value, S deviceId) override
    {
        fail(_return, "setParamValue", location, paramId, value, deviceId);
    }
    void getConstraints(std::vector<KvConstraint> &_return, S targetLocation, S deviceId) override
    {
        _return.emplace_back();
        _return.back().__set_paramName(log("getConstraints", targetLocation, deviceId));
    }
    void getConfiguratorSettings(std::map<std::string, KvTypedValue> &_return,
                                 S configuratorName) override
    {
        // operator[] creates the entry under the key call, then the setter fills only its value;
        // its type stays empty.
        _return["call"].__set_value(log("getConfiguratorSettings", configuratorName));
    }
    void setConfiguratorSetting(KvErr &_return, S configuratorName, S settingName, S value,
                                S type) override
    {
        fail(_return, "setConfiguratorSetting", configuratorName, settingName, value, type);
    }
    void getConfiguratorCustomData(StringMap &_return, S configuratorName) override
    {
        _return["call"] = log("getConfiguratorCustomData", configuratorName);
    }
    void setConfiguratorCustomData(KvErr &_return, S configuratorName, S blockName, S data) override
    {
        fail(_return, "setConfiguratorCustomData", configuratorName, blockName, data);
    }
    void getNotices(std::vector<KvNotice> &_return) override
    {
        _return.emplace_back();
        _return.back().__set_message(log("getNotices"));
    }
    void getCodePreview(std::string &_return, S location, S deviceId) override
    {
        _return = log("getCodePreview", location, deviceId);
    }
    void generateCode(KvErr &_return, const bool waitForTools) override
    {
        fail(_return, "generateCode", waitForTools);
    }
    void getGeneratedFilePath(std::string &_return, S baseName, S extension) override
    {
        _return = log("getGeneratedFilePath", baseName, extension);
    }
    void getRoutes(KvRouteResult &_return, S deviceId) override
    {
        // routes is left empty, so the result prints routes=[] beside the error.
        fail(_return.error, "getRoutes", deviceId);
    }
    void updateRoute(KvErr &_return, const KvRouteUpdate &update, S deviceId) override
    {
        fail(_return, "updateRoute", update, deviceId);
    }
    void moveResourcesFromDesign(KvErr &_return, S path) override
    {
        fail(_return, "moveResourcesFromDesign", path);
    }
    void migrateDesign(KvPersonalityUpdateReport &_return, const bool preview) override
    {
        _return.items.emplace_back();
        // The appended item keeps its default status, which prints PREVIEW.
        _return.items.back().__set_message(log("migrateDesign", preview));
    }
    void setAliases(KvErr &_return, S location, S deviceId, const Strings &aliases) override
    {
        fail(_return, "setAliases", location, deviceId, aliases);
    }
    void getAliases(Strings &_return, S location, S deviceId) override
    {
        _return.push_back(log("getAliases", location, deviceId));
    }

private:
    // Appends the formatted call and returns the bare name, which each operation stores in its
    // result so the test can tell which slot answered.
    template<typename... Args>
    std::string log(const char *name, const Args &...args)
    {
        calls.push_back(std::string(name) + "(" + joined(args...) + ")");
        return name;
    }
    template<typename... Args>
    void fail(KvErr &error, const char *name, const Args &...args)
    {
        error.__set_success(false);
        error.__set_message(log(name, args...));
        error.__set_type(KvErrType::INVALID_DESIGN_FILE);
    }
};
int RecordingBackend::alive = 0;

// Hands each connection a new handler, which the caller owns until it passes it back to
// releaseHandler.
class RecordingFactory : public ConfiguratorBackendIfFactory
{
public:
    int handedOut = 0;

    If *getHandler(const apache::thrift::TConnectionInfo &) override
    {
        // Counts hand-outs only; releases do not lower it.
        ++handedOut;
        return new RecordingBackend;
    }
    // Deletes through the interface pointer; deleting a null pointer does nothing.
    void releaseHandler(If *handler) override { delete handler; }
};

// --- Every operation through the interface, in table order ---------------------

struct Call
{
    std::function<std::string(If &)> call; // returns the result as text
    // The entry the handler is expected to log for this call.
    std::string logged;
    // The expected result text; empty for shutdown and ping, which return nothing.
    std::string result;
};

// Wraps a call that fills an out-parameter: it default-constructs R, lets the call fill it and
// prints it with to_string. R is named at each use because a lambda is not deduced into a
// std::function parameter.
template<typename R>
std::function<std::string(If &)> returning(std::function<void(If &, R &)> call)
{
    return [call](If &backend) {
        R result;
        call(backend, result);
        return apache::thrift::to_string(result);
    };
}

std::string failed(const std::string &name)
{
    // The error text that fail() produces for the named operation.
    return "KvErr(success=0, message=" + name + ", type=INVALID_DESIGN_FILE)";
}
std::string failedResult(const std::string &name)
{
    // A personality result whose personality flag stays clear.
    return "KvPersonalityResult(error=" + failed(name) + ", personality=<null>)";
}

// std::map keeps keys sorted, so the map logs as {freq: 10, mode: fast}.
const StringMap kValues { { "freq", "10" }, { "mode", "fast" } };

std::vector<Call> tableOrder()
{
    // Only id and routeAlias are set, so locked and lockedDynamicSwitches print <null> in the
    // logged argument.
    KvRouteUpdate update;
    update.__set_id("r1");
    update.__set_routeAlias("a");
    const std::string updateText =
        "KvRouteUpdate(id=r1, routeAlias=a, locked=<null>, lockedDynamicSwitches=<null>)";
    // One entry per operation, in the order of the signature block and the slot list below.
    return {
        { [](If &b) {
             b.shutdown();
             // Operations without a result give an empty string, matching their empty expected
             // result.
             return std::string();
         },
          "shutdown()", "" },
        { [](If &b) {
             b.ping();
             return std::string();
         },
          "ping()", "" },
        { returning<KvVersion>([](If &b, KvVersion &r) { b.getVersion(r); }), "getVersion()",
          "KvVersion(majorVersion=0, minorVersion=0, patchVersion=0, buildVersion=3)" },
        { returning<KvErr>([](If &b, KvErr &r) { b.openDesignFile(r, "/d/a.orvo"); }),
          "openDesignFile(/d/a.orvo)", failed("openDesignFile") },
        { returning<KvErr>([](If &b, KvErr &r) {
              // The braced list converts to the const Strings reference and is logged as [dev1,
              // dev2].
              b.createDesignFile(r, { "dev1", "dev2" }, "/d/b");
          }),
          "createDesignFile([dev1, dev2], /d/b)", failed("createDesignFile") },
        { returning<KvErr>([](If &b, KvErr &r) { b.saveDesignFile(r, "/d/c"); }),
          "saveDesignFile(/d/c)", failed("saveDesignFile") },
        { returning<KvErr>([](If &b, KvErr &r) { b.closeDesignFile(r); }), "closeDesignFile()",
          failed("closeDesignFile") },
        { returning<KvErr>([](If &b, KvErr &r) { b.setCodeGenOverride(r, "/gen"); }),
          "setCodeGenOverride(/gen)", failed("setCodeGenOverride") },
        { [](If &b) { return std::to_string(b.isModified()); }, "isModified()", "1" },
        { returning<std::string>(
              [](If &b, std::string &r) { b.getDeviceSupportLibraryHintPath(r); }),
          "getDeviceSupportLibraryHintPath()", "getDeviceSupportLibraryHintPath" },
        { [](If &b) { return std::to_string(b.setDeviceSupportLibraryHintPath("/lib")); },
          "setDeviceSupportLibraryHintPath(/lib)", "0" },
        { returning<std::vector<KvHwResourceCategory>>(
              [](If &b, std::vector<KvHwResourceCategory> &r) {
                  b.getResourceCategories(r, "dev");
              }),
          "getResourceCategories(dev)",
          "[KvHwResourceCategory(displayName=getResourceCategories, diagramType=<null>)]" },
        { returning<Strings>(
              [](If &b, Strings &r) { b.getDeviceNames(r, KvDeviceType::COMPANION); }),
          "getDeviceNames(COMPANION)", "[getDeviceNames]" },
        { returning<std::vector<KvDcDevice>>(
              [](If &b, std::vector<KvDcDevice> &r) { b.getDesignDevices(r); }),
          "getDesignDevices()", "[KvDcDevice(mpn=, cores=[], id=getDesignDevices, displayName=)]" },
        { returning<KvErr>([](If &b, KvErr &r) { b.setDevices(r, { "d1" }); }), "setDevices([d1])",
          failed("setDevices") },
        { returning<KvErr>([](If &b, KvErr &r) { b.setExpectedDevices(r, {}); }),
          "setExpectedDevices([])", failed("setExpectedDevices") },
        { returning<KvErr>([](If &b, KvErr &r) { b.verifyDeviceSet(r); }), "verifyDeviceSet()",
          failed("verifyDeviceSet") },
        { returning<std::string>(
              [](If &b, std::string &r) { b.getSchematicJson(r, KvDiagramType::PACKAGE, "dev"); }),
          "getSchematicJson(PACKAGE, dev)", "getSchematicJson" },
        { returning<std::string>([](If &b, std::string &r) {
              b.getSchematicStylesJson(r, KvDiagramType::GATEIO, "dev");
          }),
          "getSchematicStylesJson(GATEIO, dev)", "getSchematicStylesJson" },
        { returning<StringMap>(
              [](If &b, StringMap &r) { b.getSchematicView(r, KvDiagramType::ANALOG, "dev"); }),
          "getSchematicView(ANALOG, dev)", "{call: getSchematicView}" },
        { returning<Strings>(
              [](If &b, Strings &r) { b.getLocationItems(r, true, false, "loc", "dev"); }),
          "getLocationItems(1, 0, loc, dev)", "[getLocationItems]" },
        { returning<std::vector<KvLocationInfo>>(
              [](If &b, std::vector<KvLocationInfo> &r) { b.getLocations(r, "dev"); }),
          "getLocations(dev)",
          "[KvLocationInfo(id=getLocations, displayName=, children=[], displayPath=, "
          "category=KvHwResourceCategory(displayName=, diagramType=<null>), lockReason=)]" },
        { returning<std::set<std::string>>(
              [](If &b, std::set<std::string> &r) { b.getPersonalityLocations(r, "dev"); }),
          "getPersonalityLocations(dev)", "{getPersonalityLocations}" },
        { returning<std::vector<KvPersonalityTemplate>>(
              [](If &b, std::vector<KvPersonalityTemplate> &r) {
                  // Arguments are logged in parameter order, location before device;
                  // getDefaultName below takes the two the other way round.
                  b.getAvailableTemplates(r, "loc", "dev");
              }),
          "getAvailableTemplates(loc, dev)",
          "[KvPersonalityTemplate(id=getAvailableTemplates, displayName=, version=, "
          "displayPath=)]" },
        { returning<std::string>([](If &b, std::string &r) { b.getDefaultName(r, "dev", "loc"); }),
          "getDefaultName(dev, loc)", "getDefaultName" },
        { returning<KvPersonalityResult>([](If &b, KvPersonalityResult &r) {
              // The map is logged through joined, so it appears in braces inside the argument
              // list.
              b.updatePersonality(r, "loc", "ignored", "why", "tmpl", kValues, "dev");
          }),
          "updatePersonality(loc, ignored, why, tmpl, {freq: 10, mode: fast}, dev)",
          failedResult("updatePersonality") },
        { returning<KvErr>([](If &b, KvErr &r) { b.removePersonality(r, "loc", "dev"); }),
          "removePersonality(loc, dev)", failed("removePersonality") },
        { returning<KvPersonalityResult>(
              [](If &b, KvPersonalityResult &r) { b.getPersonality(r, "loc", "dev"); }),
          "getPersonality(loc, dev)", failedResult("getPersonality") },
        { returning<KvPersonalityResult>(
              [](If &b, KvPersonalityResult &r) { b.getPersonalityInfo(r, "loc", "dev"); }),
          "getPersonalityInfo(loc, dev)", failedResult("getPersonalityInfo") },
        { returning<KvErr>([](If &b, KvErr &r) { b.setParamValue(r, "loc", "freq", "12", "dev"); }),
          "setParamValue(loc, freq, 12, dev)", failed("setParamValue") },
        { returning<std::vector<KvConstraint>>(
              [](If &b, std::vector<KvConstraint> &r) { b.getConstraints(r, "target", "dev"); }),
          "getConstraints(target, dev)",
          "[KvConstraint(paramName=getConstraints, targetLocationId=, failureMessage=, "
          "type=UNRESTRICTED, constraintRange=<null>, constraintEnum=[])]" },
        { returning<std::map<std::string, KvTypedValue>>(
              [](If &b, std::map<std::string, KvTypedValue> &r) {
                  // The key call comes from the handler; the value's type stays empty.
                  b.getConfiguratorSettings(r, "cfg");
              }),
          "getConfiguratorSettings(cfg)",
          "{call: KvTypedValue(value=getConfiguratorSettings, type=)}" },
        { returning<KvErr>(
              [](If &b, KvErr &r) { b.setConfiguratorSetting(r, "cfg", "speed", "3", "int"); }),
          "setConfiguratorSetting(cfg, speed, 3, int)", failed("setConfiguratorSetting") },
        { returning<StringMap>([](If &b, StringMap &r) { b.getConfiguratorCustomData(r, "cfg"); }),
          "getConfiguratorCustomData(cfg)", "{call: getConfiguratorCustomData}" },
        { returning<KvErr>(
              [](If &b, KvErr &r) { b.setConfiguratorCustomData(r, "cfg", "block", "data"); }),
          "setConfiguratorCustomData(cfg, block, data)", failed("setConfiguratorCustomData") },
        { returning<std::vector<KvNotice>>(
              [](If &b, std::vector<KvNotice> &r) { b.getNotices(r); }),
          "getNotices()",
          "[KvNotice(ownerPath=[], severity=ERROR, message=getNotices, fixups=[], "
          "isRootCause=0, ownerPathDisplay=)]" },
        { returning<std::string>([](If &b, std::string &r) { b.getCodePreview(r, "loc", "dev"); }),
          "getCodePreview(loc, dev)", "getCodePreview" },
        { returning<KvErr>([](If &b, KvErr &r) { b.generateCode(r, true); }), "generateCode(1)",
          failed("generateCode") },
        { returning<std::string>(
              [](If &b, std::string &r) { b.getGeneratedFilePath(r, "kvcfg_base", "h"); }),
          "getGeneratedFilePath(kvcfg_base, h)", "getGeneratedFilePath" },
        { returning<KvRouteResult>([](If &b, KvRouteResult &r) { b.getRoutes(r, "dev"); }),
          "getRoutes(dev)", "KvRouteResult(routes=[], error=" + failed("getRoutes") + ")" },
        { returning<KvErr>([update](If &b, KvErr &r) { b.updateRoute(r, update, "dev"); }),
          "updateRoute(" + updateText + ", dev)", failed("updateRoute") },
        { returning<KvErr>([](If &b, KvErr &r) { b.moveResourcesFromDesign(r, "/d/other"); }),
          "moveResourcesFromDesign(/d/other)", failed("moveResourcesFromDesign") },
        { returning<KvPersonalityUpdateReport>(
              [](If &b, KvPersonalityUpdateReport &r) { b.migrateDesign(r, false); }),
          "migrateDesign(0)",
          "KvPersonalityUpdateReport(items=[KvPersonalityUpdateItem(displayName=, "
          "message=migrateDesign, status=PREVIEW)])" },
        { returning<KvErr>([](If &b, KvErr &r) {
              // Here the list is the last parameter, after location and device.
              b.setAliases(r, "loc", "dev", { "x", "y" });
          }),
          "setAliases(loc, dev, [x, y])", failed("setAliases") },
        { returning<Strings>([](If &b, Strings &r) { b.getAliases(r, "loc", "dev"); }),
          "getAliases(loc, dev)", "[getAliases]" },
    };
}

TEST(BackendInterface, everyOperationReachesItsSlotWithItsArguments)
{
    RecordingFactory factory;
    // The factory ignores the connection info, so an empty one is enough.
    If *backend = factory.getHandler(apache::thrift::TConnectionInfo());
    ASSERT_NE(backend, nullptr);
    const std::vector<Call> calls = tableOrder();
    // Keeps the table in step with the 45 signatures and slots listed in this file.
    ASSERT_EQ(calls.size(), 45u);
    Strings expectedLog;
    for (const Call &call : calls) {
        // The logged text is streamed as the failure message so that a mismatch names its row;
        // EXPECT keeps going, so one bad row does not hide the rest.
        EXPECT_EQ(call.call(*backend), call.result) << call.logged;
        expectedLog.push_back(call.logged);
    }
    // The cast holds because this factory only creates RecordingBackend. Comparing the whole log
    // checks the order and that no call was lost or logged twice.
    EXPECT_EQ(static_cast<RecordingBackend *>(backend)->calls, expectedLog);
    // Handing the handler back brings alive to its starting value for the next test.
    factory.releaseHandler(backend);
}

TEST(BackendInterface, factoryHandsOutAndTakesBackHandlers)
{
    // Taken as a baseline so that handlers left by other tests do not affect the counts.
    const int before = RecordingBackend::alive;
    RecordingFactory factory;
    // Calls go through the base reference, so the overrides are reached by virtual dispatch.
    ConfiguratorBackendIfFactory &base = factory;
    apache::thrift::TConnectionInfo info; // the in-process caller passes it empty
    If *first = base.getHandler(info);
    If *second = base.getHandler(info);
    // Each request gets its own handler.
    EXPECT_NE(first, second);
    EXPECT_EQ(RecordingBackend::alive, before + 2);
    first->ping();
    base.releaseHandler(first);
    EXPECT_EQ(RecordingBackend::alive, before + 1);
    base.releaseHandler(second);
    // Releasing null deletes nothing, so the live count stays where the second release left it.
    base.releaseHandler(nullptr);
    EXPECT_EQ(RecordingBackend::alive, before);
    // Releases do not lower the count, so it stays at 2.
    EXPECT_EQ(factory.handedOut, 2);
}

// The interface's virtual slots: the destructor first (two entries under the
// Itanium ABI), then the operations in table order, so that a handler built
// against one build of the interface fits every other.
template<typename M>
std::ptrdiff_t slot(M member)
{
    // The Itanium ABI lays out a pointer to a member function as a pointer-sized value followed by
    // a this-adjustment.
    struct Representation
    {
        std::ptrdiff_t pointer;
        std::ptrdiff_t adjustment;
    };
    // Stops the copy below from reading past the member pointer when its size differs from two
    // words.
    static_assert(sizeof(M) == sizeof(Representation));
    Representation r;
    // memcpy exposes the raw representation, which no cast to an integer would give. Example on a
    // 64-bit target: a virtual at table offset 16 is stored as 17, and (17 - 1) / 8 gives slot 2.
    std::memcpy(&r, &member, sizeof r);
    // A virtual member is its byte offset in the table plus one.
    return (r.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void *));
}

TEST(BackendInterface, slotsFollowTheTableOrder)
{
#if !(defined(__x86_64__) || defined(__i386__))
    // Other targets can place the virtual flag elsewhere in the pointer, and the decoding above
    // would then give wrong slot numbers.
    GTEST_SKIP() << "slot numbers are read in the x86 form of member pointers";
#else
    // Listed in the same order as the signature block and the call table.
    const std::vector<std::ptrdiff_t> slots {
        slot(&If::shutdown),
        slot(&If::ping),
        slot(&If::getVersion),
        slot(&If::openDesignFile),
        slot(&If::createDesignFile),
        slot(&If::saveDesignFile),
        slot(&If::closeDesignFile),
        slot(&If::setCodeGenOverride),
        slot(&If::isModified),
        slot(&If::getDeviceSupportLibraryHintPath),
        slot(&If::setDeviceSupportLibraryHintPath),
        slot(&If::getResourceCategories),
        slot(&If::getDeviceNames),
        slot(&If::getDesignDevices),
        slot(&If::setDevices),
        slot(&If::setExpectedDevices),
        slot(&If::verifyDeviceSet),
        slot(&If::getSchematicJson),
        slot(&If::getSchematicStylesJson),
        slot(&If::getSchematicView),
        slot(&If::getLocationItems),
        slot(&If::getLocations),
        slot(&If::getPersonalityLocations),
        slot(&If::getAvailableTemplates),
        slot(&If::getDefaultName),
        slot(&If::updatePersonality),
        slot(&If::removePersonality),
        slot(&If::getPersonality),
        slot(&If::getPersonalityInfo),
        slot(&If::setParamValue),
        slot(&If::getConstraints),
        slot(&If::getConfiguratorSettings),
        slot(&If::setConfiguratorSetting),
        slot(&If::getConfiguratorCustomData),
        slot(&If::setConfiguratorCustomData),
        slot(&If::getNotices),
        slot(&If::getCodePreview),
        slot(&If::generateCode),
        slot(&If::getGeneratedFilePath),
        slot(&If::getRoutes),
        slot(&If::updateRoute),
        slot(&If::moveResourcesFromDesign),
        slot(&If::migrateDesign),
        slot(&If::setAliases),
        slot(&If::getAliases),
    };
    ASSERT_EQ(slots.size(), 45u);
    // Operation i is expected at slot i + 2 because the destructor's two entries come first, so
    // shutdown is at 2 and getAliases at 46. The message numbers operations from 1.
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], static_cast<std::ptrdiff_t>(i) + 2) << "operation " << i + 1;
    // The factory's table also starts two entries in, with getHandler before releaseHandler.
    EXPECT_EQ(slot(&ConfiguratorBackendIfFactory::getHandler), 2);
    EXPECT_EQ(slot(&ConfiguratorBackendIfFactory::releaseHandler), 3);
#endif
}

} // namespace
