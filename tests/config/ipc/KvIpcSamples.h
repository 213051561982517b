/*
 * Provides what the record tests share: text() prints a record through its stream operator,
 * toBytes and fromBytes pass it through a binary protocol over an in-memory buffer, and flags()
 * lists its __isset bits. The fill overloads give each record kind fixed small values through the
 * generated setters, which set a field's flag along with its value. When passed false, the fillers
 * of records with optional members then clear those flags again, and fillers of nesting records
 * hand the same bool down to their members. filled<T> default-constructs a T and picks the
 * matching overload.
 */
#pragma once

// Sample records of the backend interface and the wire helpers the tests
// share: every record kind filled with small distinct values, once with its
// optional fields set through their setters and once with the same values
// but every optional flag clear (the values are still in the fields).

#include "config/ipc/configurator_backend_types.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kvipctest {

using namespace orvo::config::ipc;
namespace tp = apache::thrift::protocol;
namespace tt = apache::thrift::transport;

template<typename T>
std::string text(const T &record)
{
    // Works for any type with an operator<< in scope, which includes the enumerations and records
    // these tests print.
    std::ostringstream out;
    out << record;
    return out.str();
}

// A binary protocol over a fresh memory buffer.
struct Wire
{
    // Declared before protocol, so it is initialised first in both constructors and protocol's
    // constructor receives a live buffer.
    std::shared_ptr<tt::TMemoryBuffer> buffer = std::make_shared<tt::TMemoryBuffer>();
    tp::TBinaryProtocol protocol { buffer };

    Wire() = default;
    // With COPY the buffer takes its own copy of the bytes, so the string need not outlive the
    // Wire; the cast only meets the constructor's signature.
    explicit Wire(const std::string &bytes)
        : buffer(std::make_shared<tt::TMemoryBuffer>(
            reinterpret_cast<uint8_t *>(const_cast<char *>(bytes.data())),
            static_cast<uint32_t>(bytes.size()), tt::TMemoryBuffer::COPY)),
          protocol(buffer)
    { }
    // Returns the bytes from the read position to the write position; for a Wire that has only
    // been written to, that is the whole encoding.
    std::string bytes() const { return buffer->getBufferAsString(); }
};

template<typename T>
std::string toBytes(const T &record)
{
    // A fresh Wire per call, so each encoding starts from an empty buffer.
    Wire wire;
    record.write(&wire.protocol);
    return wire.bytes();
}

template<typename T>
T fromBytes(const std::string &bytes)
{
    // Decodes into a default-constructed record, so any field the bytes do not carry keeps its
    // constructor value.
    Wire wire(bytes);
    T record;
    record.read(&wire.protocol);
    return record;
}

// --- Fillers ---------------------------------------------------------------------

inline void fill(KvErr &r, bool)
{
    r.__set_success(true);
    r.__set_message("m");
    r.__set_type(KvErrType::FILE_LOCKED);
}
inline void fill(KvVersion &r, bool)
{
    r.__set_majorVersion(2);
    r.__set_minorVersion(0);
    // A negative patch number exercises signed values; the other numbers differ from the defaults
    // so each field's position shows.
    r.__set_patchVersion(-1);
    r.__set_buildVersion(1483);
}
inline void fill(KvDcDevice &r, bool)
{
    r.__set_mpn("MPN1");
    // The braced list builds the cores vector, which prints as [c0, c1].
    r.__set_cores({ "c0", "c1" });
    r.__set_id("d1");
    r.__set_displayName("Dev");
}
inline void fill(KvFixup &r, bool)
{
    r.__set_action(KvFixupAction::PARAMETER_VALUE);
    // Inserted against key order: the map keeps key order.
    r.fixupData[KvFixupDataKey::PARAM_VALUE] = "5";
    r.fixupData[KvFixupDataKey::LOCATION] = "loc";
    r.__set_description("Set");
}
inline void fill(KvNotice &r, bool set)
{
    r.__set_ownerPath({ "a", "b" });
    r.__set_severity(KvNoticeSeverity::WARNING);
    r.__set_message("msg");
    KvFixup fixup;
    // The fixup filler ignores the flag, so passing it on changes nothing here but keeps the calls
    // uniform.
    fill(fixup, set);
    r.__set_fixups({ fixup });
    r.__set_isRootCause(true);
    r.__set_ownerPathDisplay("a/b");
}
inline void fill(KvHwResourceCategory &r, bool set)
{
    r.__set_displayName("Clocks");
    // The setter flags CLOCKS as present; for the clear form the flag is then dropped while the
    // value stays in the field.
    r.__set_diagramType(KvDiagramType::CLOCKS);
    if (!set)
        r.__isset.diagramType = false;
}
inline void fill(KvLocationInfo &r, bool set)
{
    r.__set_id("p0");
    r.__set_displayName("Port 0");
    // Built by hand rather than by this filler, so nesting stops at one level and the child's
    // category stays default whatever the flag.
    KvLocationInfo child;
    child.__set_id("p0.1");
    child.__set_displayName("Pin 1");
    r.__set_children({ child });
    r.__set_displayPath("/p0");
    KvHwResourceCategory category;
    // The category gets the caller's flag, so a clear location carries a clear diagram type inside
    // it.
    fill(category, set);
    r.__set_category(category);
    r.__set_lockReason("held");
}
inline void fill(KvHwReference &r, bool)
{
    r.__set_id("k1");
    r.__set_name("Kit");
    r.__set_hwType(KvHwReferenceType::KIT);
}
inline void fill(KvTypedValue &r, bool)
{
    r.__set_value("3");
    r.__set_type("int");
}
inline void fill(KvPersonalityTemplate &r, bool)
{
    r.__set_id("t1");
    r.__set_displayName("Timer");
    r.__set_version("1.0");
    r.__set_displayPath("/Digital");
}
inline void fill(KvParamRange &r, bool)
{
    r.__set_minimum(0);
    r.__set_maximum(1);
    // A value with no exact binary form, which shows whether a double keeps its full precision.
    r.__set_increment(0.1);
}
inline void fill(KvCustomToolInfo &r, bool)
{
    r.__set_path("/bin/tool");
    r.__set_modal(true);
    r.__set_cmdArgs({ "-a", "x" });
}
inline void fill(KvParamChoice &r, bool set)
{
    r.__set_id("c1");
    r.__set_displayName("One");
    r.__set_visible(true);
    r.__set_guidance(KvParamChoiceGuidance::VALID);
    if (!set)
        r.__isset.guidance = false;
}
inline void fill(KvParam &r, bool set)
{
    r.__set_id("p");
    r.__set_displayName("P");
    r.__set_group("g");
    r.__set_desc("d");
    r.__set_value("1;2");
    r.__set_visible(true);
    r.__set_editable(false);
    r.__set_inSummary(true);
    r.__set_type(KvParamType::NUMERIC);
    KvParamRange range;
    fill(range, set);
    r.__set_range(range);
    KvParamChoice choice;
    // The choice gets the same flag, so a clear parameter also holds a clear choice.
    fill(choice, set);
    r.__set_choices({ choice });
    KvCustomToolInfo tool;
    fill(tool, set);
    r.__set_customTool(tool);
    r.__set_multiSelect(false);
    r.__set_emptyAllowed(true);
    r.__set_linkText("see");
    // Only the five optional members lose their flags. Choices and the plain fields stay flagged,
    // and the nested range, choice and tool keep whatever their own fillers left.
    if (!set) {
        r.__isset.range = false;
        r.__isset.customTool = false;
        r.__isset.multiSelect = false;
        r.__isset.emptyAllowed = false;
        r.__isset.linkText = false;
    }
}
inline void fill(KvPersonality &r, bool set)
{
    r.__set_id("pers");
    r.__set_locationId("p0");
    r.__set_owningCore("core0");
    KvPersonalityTemplate templateData;
    fill(templateData, set);
    r.__set_templateData(templateData);
    KvParam param;
    fill(param, set);
    r.__set_parameters({ param });
    r.__set_defaultName("P0");
    r.__set_identifierName("P0_TIMER");
    r.__set_lockReason("held");
}
inline void fill(KvPersonalityResult &r, bool set)
{
    KvErr error;
    // The error filler ignores the flag, so the error is identical in both forms.
    fill(error, set);
    r.__set_error(error);
    KvPersonality personality;
    fill(personality, set);
    r.__set_personality(personality);
    // Only personality is cleared; error stays flagged in both forms.
    if (!set)
        r.__isset.personality = false;
}
inline void fill(KvPersonalityUpdateItem &r, bool)
{
    r.__set_displayName("T0");
    r.__set_message("done");
    r.__set_status(KvPersonalityUpdateStatus::COMPLETE);
}
inline void fill(KvPersonalityUpdateReport &r, bool set)
{
    KvPersonalityUpdateItem item;
    fill(item, set);
    r.__set_items({ item });
}
inline void fill(KvRangeConstraint &r, bool)
{
    // Exact doubles, so their text carries no rounding digits, unlike the parameter range's 0.1.
    r.__set_minimum(-1.5);
    r.__set_maximum(2.5);
}
inline void fill(KvConstraint &r, bool set)
{
    r.__set_paramName("freq");
    r.__set_targetLocationId("p1");
    r.__set_failureMessage("too fast");
    r.__set_type(KvConstraintType::RANGE);
    KvRangeConstraint range;
    fill(range, set);
    r.__set_constraintRange(range);
    r.__set_constraintEnum({ "a", "b" });
    if (!set)
        r.__isset.constraintRange = false;
}
inline void fill(KvRouteResources &r, bool)
{
    // These lists also fill the locked member of routes and route updates.
    r.__set_switches({ "s1", "s2" });
    r.__set_wires({ "w1" });
}
inline void fill(KvDynamicSwitchInfo &r, bool)
{
    r.__set_switchAlias("sa");
    r.__set_id("sw1");
}
inline void fill(KvDynamicSwitchGroupInfo &r, bool set)
{
    r.__set_groupAlias("ga");
    KvDynamicSwitchInfo info;
    fill(info, set);
    r.__set_switches({ info });
}
inline void fill(KvRoute &r, bool set)
{
    r.__set_id("r1");
    r.__set_displayName("Route 1");
    r.__set_routeAlias("fast");
    r.__set_terminals({ "t1", "t2" });
    KvRouteResources locked;
    fill(locked, set);
    r.__set_locked(locked);
    KvRouteResources unlocked;
    // Built inline with only switches set, so unlocked differs from locked and its wires list
    // stays empty.
    unlocked.__set_switches({ "s3" });
    r.__set_unlocked(unlocked);
    KvDynamicSwitchGroupInfo group;
    fill(group, set);
    r.__set_lockedDynamicSwitches({ group });
    r.__set_reserved(true);
    r.__set_reservedReason("kept");
}
inline void fill(KvRouteResult &r, bool set)
{
    KvRoute route;
    fill(route, set);
    r.__set_routes({ route });
    KvErr error;
    fill(error, set);
    r.__set_error(error);
}
inline void fill(KvRouteUpdate &r, bool set)
{
    r.__set_id("r1");
    r.__set_routeAlias("fast");
    KvRouteResources locked;
    fill(locked, set);
    r.__set_locked(locked);
    KvDynamicSwitchGroupInfo group;
    fill(group, set);
    r.__set_lockedDynamicSwitches({ group });
    // id keeps its flag; the three optional members keep their values but lose their flags.
    if (!set) {
        r.__isset.routeAlias = false;
        r.__isset.locked = false;
        r.__isset.lockedDynamicSwitches = false;
    }
}

template<typename T>
T filled(bool optionalSet)
{
    // T must have a fill overload above; a record without one fails to compile here.
    T record;
    fill(record, optionalSet);
    return record;
}

// --- Flags --------------------------------------------------------------------------

// Every `__isset` flag of a record, in field-id order (the flags are
// bit-fields, so they are listed by name).
#define KV_FLAGS(T, ...)                                                                           \
    inline std::vector<bool> flags(const T &r)                                                     \
    {                                                                                              \
        const auto &f = r.__isset;                                                                 \
        return { __VA_ARGS__ };                                                                    \
    }
// Each expansion defines one flags() overload whose vector follows the order listed. A field added
// to a record must be added here at its id position, or the list comes out short or misaligned.
KV_FLAGS(KvErr, f.success, f.message, f.type)
KV_FLAGS(KvVersion, f.majorVersion, f.minorVersion, f.patchVersion, f.buildVersion)
KV_FLAGS(KvDcDevice, f.mpn, f.cores, f.id, f.displayName)
KV_FLAGS(KvFixup, f.action, f.fixupData, f.description)
KV_FLAGS(KvNotice, f.ownerPath, f.severity, f.message, f.fixups, f.isRootCause, f.ownerPathDisplay)
KV_FLAGS(KvHwResourceCategory, f.displayName, f.diagramType)
KV_FLAGS(KvLocationInfo, f.id, f.displayName, f.children, f.displayPath, f.category, f.lockReason)
KV_FLAGS(KvHwReference, f.id, f.name, f.hwType)
KV_FLAGS(KvTypedValue, f.value, f.type)
KV_FLAGS(KvPersonalityTemplate, f.id, f.displayName, f.version, f.displayPath)
KV_FLAGS(KvParamRange, f.minimum, f.maximum, f.increment)
KV_FLAGS(KvCustomToolInfo, f.path, f.modal, f.cmdArgs)
KV_FLAGS(KvParamChoice, f.id, f.displayName, f.visible, f.guidance)
KV_FLAGS(KvParam, f.id, f.displayName, f.group, f.desc, f.value, f.visible, f.editable, f.inSummary,
         f.type, f.range, f.choices, f.customTool, f.multiSelect, f.emptyAllowed, f.linkText)
KV_FLAGS(KvPersonality, f.id, f.locationId, f.owningCore, f.templateData, f.parameters,
         f.defaultName, f.identifierName, f.lockReason)
KV_FLAGS(KvPersonalityResult, f.error, f.personality)
KV_FLAGS(KvPersonalityUpdateItem, f.displayName, f.message, f.status)
KV_FLAGS(KvPersonalityUpdateReport, f.items)
KV_FLAGS(KvRangeConstraint, f.minimum, f.maximum)
KV_FLAGS(KvConstraint, f.paramName, f.targetLocationId, f.failureMessage, f.type, f.constraintRange,
         f.constraintEnum)
KV_FLAGS(KvRouteResources, f.switches, f.wires)
KV_FLAGS(KvDynamicSwitchInfo, f.switchAlias, f.id)
KV_FLAGS(KvDynamicSwitchGroupInfo, f.groupAlias, f.switches)
KV_FLAGS(KvRoute, f.id, f.displayName, f.routeAlias, f.terminals, f.locked, f.unlocked,
         f.lockedDynamicSwitches, f.reserved, f.reservedReason)
KV_FLAGS(KvRouteResult, f.routes, f.error)
KV_FLAGS(KvRouteUpdate, f.id, f.routeAlias, f.locked, f.lockedDynamicSwitches)
#undef KV_FLAGS

} // namespace kvipctest
