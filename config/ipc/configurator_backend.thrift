// Records, enumerations and the service through which the editor talks to
// the configurator backend. C++ is generated from this file at build time
// (config/ipc/CMakeLists.txt); nothing generated is kept in the tree.
//
// Field ids, types, names and requiredness are part of the wire form: never
// renumber a field or change its type. No field is required, so that a
// reader accepts a structure from an older or newer writer.

namespace cpp orvo.config.ipc

// --- Enumerations -------------------------------------------------------------

enum KvErrType {
    UNSPECIFIED = 0,
    FILE_LOCKED = 1,
    INVALID_DESIGN_FILE = 2,
    ANOTHER_FILE_OPEN = 3
}

enum KvNoticeSeverity {
    ERROR = 0,
    WARNING = 1,
    INFO = 2
}

enum KvFixupAction {
    ENABLE_BLOCK = 0,
    DISABLE_BLOCK = 1,
    PARAMETER_VALUE = 2,
    REMOVE_HW_REFERENCE = 3
}

// The value 6 is retired and has no key; a fix-up that carries it keeps it.
enum KvFixupDataKey {
    LOCATION = 0,
    LOCATION_DISPLAY_NAME = 1,
    PARAM_ID = 2,
    PARAM_VALUE = 3,
    PARAM_DISPLAY_NAME = 4,
    TEMPLATE_ID = 5,
    KIT_ID = 7,
    PERFORM_MERGE = 8,
    HW_REFERENCE_TYPE = 9,
    DEVICE_ID = 10
}

// GATEIO: the programmable pin-logic block.
enum KvDiagramType {
    ANALOG = 0,
    PACKAGE = 1,
    CLOCKS = 2,
    GATEIO = 3
}

enum KvHwReferenceType {
    PLATFORM = 0,
    KIT = 1
}

// MCU: the main microcontroller; COMPANION: a companion device.
enum KvDeviceType {
    MCU = 0,
    COMPANION = 1
}

enum KvParamType {
    BOOLEAN = 0,
    NUMERIC = 1,
    CHOICE = 2,
    SIGNAL = 3,
    MUX = 4,
    CUSTOM_TOOL = 5,
    STRING = 6,
    DOC = 7,
    BLOCK = 8
}

enum KvParamChoiceGuidance {
    PREFERRED = 0,
    VALID = 1,
    CONSTRAINED = 2
}

enum KvPersonalityUpdateStatus {
    PREVIEW = 0,
    NOT_SUPPORTED = 1,
    NO_CHANGE_REQUIRED = 2,
    FAILED = 3,
    PARTIAL = 4,
    COMPLETE = 5
}

enum KvConstraintType {
    UNRESTRICTED = 0,
    RANGE = 1,
    CHOICE = 2
}

// --- Results, versions, devices ---------------------------------------------

// `type` is meaningful only when `success` is false.
struct KvErr {
    1: bool success,
    2: string message,
    3: KvErrType type
}

// An absent patch or build part is -1.
struct KvVersion {
    1: i32 majorVersion,
    2: i32 minorVersion,
    3: i32 patchVersion,
    4: i32 buildVersion
}

struct KvDcDevice {
    1: string mpn,
    2: list<string> cores,
    3: string id,
    4: string displayName
}

// --- Notices and fix-ups --------------------------------------------------------

// The data keys travel as i32; typed as the enumeration so that the text
// form prints their names.
struct KvFixup {
    1: KvFixupAction action,
    2: map<KvFixupDataKey, string> fixupData,
    3: string description
}

struct KvNotice {
    1: list<string> ownerPath,
    2: KvNoticeSeverity severity,
    3: string message,
    4: list<KvFixup> fixups,
    5: bool isRootCause,
    6: string ownerPathDisplay
}

// --- Locations and categories -------------------------------------------------

// Set `diagramType` only for a category that has a diagram.
struct KvHwResourceCategory {
    1: string displayName,
    2: optional KvDiagramType diagramType
}

// One node of a device's location tree; `lockReason` is empty when the
// location is not locked.
struct KvLocationInfo {
    1: string id,
    2: string displayName,
    3: list<KvLocationInfo> children,
    4: string displayPath,
    5: KvHwResourceCategory category,
    6: string lockReason
}

struct KvHwReference {
    1: string id,
    2: string name,
    3: KvHwReferenceType hwType
}

struct KvTypedValue {
    1: string value,
    2: string type
}

// --- Personalities and templates ----------------------------------------------

struct KvPersonalityTemplate {
    1: string id,
    2: string displayName,
    3: string version,
    4: string displayPath
}

struct KvParamRange {
    1: double minimum,
    2: double maximum,
    3: double increment
}

struct KvCustomToolInfo {
    1: string path,
    2: bool modal,
    3: list<string> cmdArgs
}

// `guidance` stays unset when the engine has none for the choice.
struct KvParamChoice {
    1: string id,
    2: string displayName,
    3: bool visible,
    4: optional KvParamChoiceGuidance guidance
}

// `value` joins several values with ";".
struct KvParam {
    1: string id,
    2: string displayName,
    3: string group,
    4: string desc,
    5: string value,
    6: bool visible,
    7: bool editable,
    8: bool inSummary,
    9: KvParamType type,
    10: optional KvParamRange range,
    11: list<KvParamChoice> choices,
    12: optional KvCustomToolInfo customTool,
    13: optional bool multiSelect,
    14: optional bool emptyAllowed,
    15: optional string linkText
}

// `parameters` is empty when the caller did not ask for them.
struct KvPersonality {
    1: string id,
    2: string locationId,
    3: string owningCore,
    4: KvPersonalityTemplate templateData,
    5: list<KvParam> parameters,
    6: string defaultName,
    7: string identifierName,
    8: string lockReason
}

// `personality` is set only when there is one.
struct KvPersonalityResult {
    1: KvErr error,
    2: optional KvPersonality personality
}

struct KvPersonalityUpdateItem {
    1: string displayName,
    2: string message,
    3: KvPersonalityUpdateStatus status
}

struct KvPersonalityUpdateReport {
    1: list<KvPersonalityUpdateItem> items
}

// --- Constraints ----------------------------------------------------------------

struct KvRangeConstraint {
    1: double minimum,
    2: double maximum
}

// `constraintRange` is set exactly when `type` is RANGE; `constraintEnum`
// holds the allowed values when it is CHOICE.
struct KvConstraint {
    1: string paramName,
    2: string targetLocationId,
    3: string failureMessage,
    4: KvConstraintType type,
    5: optional KvRangeConstraint constraintRange,
    6: list<string> constraintEnum
}

// --- Routes ---------------------------------------------------------------------

struct KvRouteResources {
    1: list<string> switches,
    2: list<string> wires
}

struct KvDynamicSwitchInfo {
    1: string switchAlias,
    2: string id
}

struct KvDynamicSwitchGroupInfo {
    1: string groupAlias,
    2: list<KvDynamicSwitchInfo> switches
}

struct KvRoute {
    1: string id,
    2: string displayName,
    3: string routeAlias,
    4: list<string> terminals,
    5: KvRouteResources locked,
    6: KvRouteResources unlocked,
    7: list<KvDynamicSwitchGroupInfo> lockedDynamicSwitches,
    8: bool reserved,
    9: string reservedReason
}

struct KvRouteResult {
    1: list<KvRoute> routes,
    2: KvErr error
}

// Only the fields whose flags are set travel; the backend changes only what
// arrived.
struct KvRouteUpdate {
    1: string id,
    2: optional string routeAlias,
    3: optional KvRouteResources locked,
    4: optional list<KvDynamicSwitchGroupInfo> lockedDynamicSwitches
}

// --- The service ------------------------------------------------------------------

// The compiler names the interface ConfiguratorBackendIf and its factory
// ConfiguratorBackendIfFactory. The order of the operations is the
// interface's slot order: append new ones at the end. Failures travel inside
// the results; no operation declares an exception.
service ConfiguratorBackend {
    void shutdown(),
    void ping(),
    KvVersion getVersion(),
    KvErr openDesignFile(1: string path),
    KvErr createDesignFile(1: list<string> deviceIds, 2: string path),
    KvErr saveDesignFile(1: string path),
    KvErr closeDesignFile(),
    KvErr setCodeGenOverride(1: string directory),
    bool isModified(),
    string getDeviceSupportLibraryHintPath(),
    bool setDeviceSupportLibraryHintPath(1: string path),
    list<KvHwResourceCategory> getResourceCategories(1: string deviceId),
    list<string> getDeviceNames(1: KvDeviceType deviceType),
    list<KvDcDevice> getDesignDevices(),
    KvErr setDevices(1: list<string> deviceIds),
    KvErr setExpectedDevices(1: list<string> deviceIds),
    KvErr verifyDeviceSet(),
    string getSchematicJson(1: KvDiagramType diagramType, 2: string deviceId),
    string getSchematicStylesJson(1: KvDiagramType diagramType, 2: string deviceId),
    map<string, string> getSchematicView(1: KvDiagramType diagramType, 2: string deviceId),
    list<string> getLocationItems(1: bool first, 2: bool second, 3: string location,
                                  4: string deviceId),
    list<KvLocationInfo> getLocations(1: string deviceId),
    set<string> getPersonalityLocations(1: string deviceId),
    list<KvPersonalityTemplate> getAvailableTemplates(1: string location, 2: string deviceId),
    string getDefaultName(1: string deviceId, 2: string location),
    KvPersonalityResult updatePersonality(1: string location, 2: string ignored,
                                          3: string lockReason, 4: string templateId,
                                          5: map<string, string> paramValues,
                                          6: string deviceId),
    KvErr removePersonality(1: string location, 2: string deviceId),
    KvPersonalityResult getPersonality(1: string location, 2: string deviceId),
    KvPersonalityResult getPersonalityInfo(1: string location, 2: string deviceId),
    KvErr setParamValue(1: string location, 2: string paramId, 3: string value,
                        4: string deviceId),
    list<KvConstraint> getConstraints(1: string targetLocation, 2: string deviceId),
    map<string, KvTypedValue> getConfiguratorSettings(1: string configuratorName),
    KvErr setConfiguratorSetting(1: string configuratorName, 2: string settingName,
                                 3: string value, 4: string type),
    map<string, string> getConfiguratorCustomData(1: string configuratorName),
    KvErr setConfiguratorCustomData(1: string configuratorName, 2: string blockName,
                                    3: string data),
    list<KvNotice> getNotices(),
    string getCodePreview(1: string location, 2: string deviceId),
    KvErr generateCode(1: bool waitForTools),
    string getGeneratedFilePath(1: string baseName, 2: string extension),
    KvRouteResult getRoutes(1: string deviceId),
    KvErr updateRoute(1: KvRouteUpdate update, 2: string deviceId),
    KvErr moveResourcesFromDesign(1: string path),
    KvPersonalityUpdateReport migrateDesign(1: bool preview),
    KvErr setAliases(1: string location, 2: string deviceId, 3: list<string> aliases),
    list<string> getAliases(1: string location, 2: string deviceId)
}
