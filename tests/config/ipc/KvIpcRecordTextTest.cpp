// Text form of every backend record: the default-constructed record, the
// filled one with its optional flags set and the same with them clear. The
// expected texts are written out by hand from the record layouts.

#include "KvIpcSamples.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kvipctest;

namespace {

// Texts of the member records, reused where a record holds another.
const std::string kErrDefault = "KvErr(success=0, message=, type=UNSPECIFIED)";
// The filled error: the setter stores true, which the text form writes as 1. It is reused inside
// the personality-result and route-result texts, because their fillers call the same KvErr filler.
const std::string kErr = "KvErr(success=1, message=m, type=FILE_LOCKED)";
// The filler inserts PARAM_VALUE before LOCATION, yet LOCATION comes first here, so this text also
// pins that the data map prints in key order, not insertion order.
const std::string kFixup =
    "KvFixup(action=PARAMETER_VALUE, fixupData={LOCATION: loc, PARAM_VALUE: 5}, description=Set)";
// diagramType prints <null> although nothing was assigned: the default record leaves its flag
// clear, while displayName has no such check and prints empty. The same text appears for the pin
// child of a location, because that child is built by hand, not by the filler.
const std::string kCategoryDefault = "KvHwResourceCategory(displayName=, diagramType=<null>)";
const std::string kTemplate =
    "KvPersonalityTemplate(id=t1, displayName=Timer, version=1.0, displayPath=/Digital)";
// The filler sets 0.1, which has no exact binary value. Printed with 17 significant digits it
// becomes 0.10000000000000001, while the whole-number bounds print as 0 and 1.
const std::string kRange = "KvParamRange(minimum=0, maximum=1, increment=0.10000000000000001)";
const std::string kTool = "KvCustomToolInfo(path=/bin/tool, modal=1, cmdArgs=[-a, x])";
// The set and clear choices hold the same values and differ only in guidance, whose flag the
// filler clears when it is asked for the clear form.
const std::string kChoiceSet = "KvParamChoice(id=c1, displayName=One, visible=1, guidance=VALID)";
const std::string kChoiceClear =
    "KvParamChoice(id=c1, displayName=One, visible=1, guidance=<null>)";
// Every field up to type is the same in the set and clear parameter. The prefix ends in a
// separator so that each tail starts at range. The value 1;2 shows that a semicolon inside a
// string is written as it is.
const std::string kParamHead =
    "KvParam(id=p, displayName=P, group=g, desc=d, value=1;2, visible=1, editable=0, inSummary=1, "
    "type=NUMERIC, ";
// Builds the set parameter from the member texts, so a change to the range, choice or tool text
// carries into every record that nests them.
const std::string kParamSet = kParamHead + "range=" + kRange + ", choices=[" + kChoiceSet
    + "], customTool=" + kTool + ", multiSelect=0, emptyAllowed=1, linkText=see)";
// In the clear form the optional range, tool, two flags and link print <null>, but choices still
// lists its element, because the filler clears those five flags and not the list's. The nested
// choice is clear too, since the filler passes the same flag down.
const std::string kParamClear = kParamHead + "range=<null>, choices=[" + kChoiceClear
    + "], customTool=<null>, multiSelect=<null>, emptyAllowed=<null>, linkText=<null>)";
// Ends after the opening bracket of parameters, so the set or clear parameter text can be spliced
// in before kPersonalityTail closes the list. The template text is the same in both forms because
// its filler ignores the flag.
const std::string kPersonalityHead = "KvPersonality(id=pers, locationId=p0, owningCore=core0, "
                                     "templateData="
    + kTemplate + ", parameters=[";
const std::string kPersonalityTail = "], defaultName=P0, identifierName=P0_TIMER, lockReason=held)";
// Unlike 0.1, both -1.5 and 2.5 are exact doubles and print without extra digits.
const std::string kRangeConstraint = "KvRangeConstraint(minimum=-1.5, maximum=2.5)";
const std::string kResources = "KvRouteResources(switches=[s1, s2], wires=[w1])";
// This is the text of any resources record whose lists were never filled, for example the locked
// and unlocked members of a default route.
const std::string kResourcesEmpty = "KvRouteResources(switches=[], wires=[])";
const std::string kGroup =
    "KvDynamicSwitchGroupInfo(groupAlias=ga, switches=[KvDynamicSwitchInfo(switchAlias=sa, "
    "id=sw1)])";
// The route filler builds the unlocked member inline with only its switches set, so its wires list
// is empty, while locked comes from the full resources filler.
const std::string kRoute = "KvRoute(id=r1, displayName=Route 1, routeAlias=fast, terminals=[t1, "
                           "t2], locked="
    + kResources + ", unlocked=KvRouteResources(switches=[s3], wires=[]), lockedDynamicSwitches=["
    + kGroup + "], reserved=1, reservedReason=kept)";
// Stops at category=, the only part that differs between the set and clear locations. The child is
// built by hand with only an id and a name, so its path, lock reason and category print empty or
// default whichever flag is passed.
const std::string kLocationHead =
    "KvLocationInfo(id=p0, displayName=Port 0, children=[KvLocationInfo(id=p0.1, displayName=Pin "
    "1, children=[], displayPath=, category="
    + kCategoryDefault + ", lockReason=)], displayPath=/p0, category=";

// One parameterised case: a test name, a builder for the text under test, and the text written out
// by hand.
struct TextCase
{
    // Becomes the suffix of the test name through each instantiation's name generator, so it must
    // be unique within that instantiation and use only letters, digits and underscores.
    const char *name;
    // Runs inside the test body, so each record is built and printed only when its own case runs.
    std::function<std::string()> make;
    std::string expected;
};

// Case for a default-constructed record; T is given explicitly because no argument names it.
template<typename T>
TextCase defaults(const char *name, std::string expected)
{
    return { name, [] { return text(T()); }, std::move(expected) };
}

// Case for the filled record with every flag left as the setters set it.
template<typename T>
TextCase withFlags(const char *name, std::string expected)
{
    return { name, [] { return text(filled<T>(true)); }, std::move(expected) };
}

// Case for the same filled values with the filler's optional flags cleared, so the text shows
// which fields the printer checks against their flag.
template<typename T>
TextCase withoutFlags(const char *name, std::string expected)
{
    return { name, [] { return text(filled<T>(false)); }, std::move(expected) };
}

// Empty fixture; the single parameterised test below runs once for each case in every
// instantiation.
class RecordText : public ::testing::TestWithParam<TextCase>
{
};

// Whole strings are compared, so a field out of order, a changed separator or an extra field fails
// the case.
TEST_P(RecordText, printsEveryFieldInIdOrder) { EXPECT_EQ(GetParam().make(), GetParam().expected); }

// Records that print every field even when all their flags are clear, so only the default and
// filled forms are checked. The patch number -1 shows that signed fields print with their sign,
// and each default shows the enumeration its constructor leaves, such as UNSPECIFIED or PLATFORM.
INSTANTIATE_TEST_SUITE_P(
    Results, RecordText,
    ::testing::Values(
        defaults<KvErr>("ErrDefault", kErrDefault), withFlags<KvErr>("Err", kErr),
        defaults<KvVersion>("VersionDefault",
                            "KvVersion(majorVersion=0, minorVersion=0, patchVersion=0, "
                            "buildVersion=0)"),
        withFlags<KvVersion>("Version",
                             "KvVersion(majorVersion=2, minorVersion=0, "
                             "patchVersion=-1, buildVersion=1483)"),
        defaults<KvDcDevice>("DcDeviceDefault", "KvDcDevice(mpn=, cores=[], id=, displayName=)"),
        withFlags<KvDcDevice>("DcDevice",
                              "KvDcDevice(mpn=MPN1, cores=[c0, c1], id=d1, displayName=Dev)"),
        defaults<KvHwReference>("HwReferenceDefault", "KvHwReference(id=, name=, hwType=PLATFORM)"),
        withFlags<KvHwReference>("HwReference", "KvHwReference(id=k1, name=Kit, hwType=KIT)"),
        defaults<KvTypedValue>("TypedValueDefault", "KvTypedValue(value=, type=)"),
        withFlags<KvTypedValue>("TypedValue", "KvTypedValue(value=3, type=int)")),
    [](const auto &info) { return std::string(info.param.name); });

// Notices nest fixups and locations nest categories, so a clear location differs from a set one
// only inside its category.
INSTANTIATE_TEST_SUITE_P(
    NoticesAndLocations, RecordText,
    ::testing::Values(
        defaults<KvFixup>("FixupDefault",
                          "KvFixup(action=ENABLE_BLOCK, fixupData={}, description=)"),
        withFlags<KvFixup>("Fixup", kFixup),
        defaults<KvNotice>("NoticeDefault",
                           "KvNotice(ownerPath=[], severity=ERROR, message=, "
                           "fixups=[], isRootCause=0, ownerPathDisplay=)"),
        withFlags<KvNotice>("Notice",
                            "KvNotice(ownerPath=[a, b], severity=WARNING, message=msg, "
                            "fixups=["
                                + kFixup + "], isRootCause=1, ownerPathDisplay=a/b)"),
        defaults<KvHwResourceCategory>("CategoryDefault", kCategoryDefault),
        withFlags<KvHwResourceCategory>(
            "CategorySet", "KvHwResourceCategory(displayName=Clocks, diagramType=CLOCKS)"),
        withoutFlags<KvHwResourceCategory>(
            "CategoryClear", "KvHwResourceCategory(displayName=Clocks, diagramType=<null>)"),
        defaults<KvLocationInfo>("LocationDefault",
                                 "KvLocationInfo(id=, displayName=, children=[], displayPath=, "
                                 "category="
                                     + kCategoryDefault + ", lockReason=)"),
        withFlags<KvLocationInfo>("LocationSet",
                                  kLocationHead
                                      + "KvHwResourceCategory(displayName=Clocks, "
                                        "diagramType=CLOCKS), lockReason=held)"),
        withoutFlags<KvLocationInfo>("LocationClear",
                                     kLocationHead
                                         + "KvHwResourceCategory(displayName=Clocks, "
                                           "diagramType=<null>), lockReason=held)")),
    [](const auto &info) { return std::string(info.param.name); });

// In PersonalityResultClear the personality values are still in the record, yet it prints <null>
// because only its flag was cleared. The error prints in full in every form.
INSTANTIATE_TEST_SUITE_P(
    Personalities, RecordText,
    ::testing::Values(
        defaults<KvPersonalityTemplate>(
            "TemplateDefault", "KvPersonalityTemplate(id=, displayName=, version=, displayPath=)"),
        withFlags<KvPersonalityTemplate>("Template", kTemplate),
        defaults<KvPersonality>("PersonalityDefault",
                                "KvPersonality(id=, locationId=, owningCore=, "
                                "templateData=KvPersonalityTemplate(id=, displayName=, version=, "
                                "displayPath=), parameters=[], defaultName=, identifierName=, "
                                "lockReason=)"),
        withFlags<KvPersonality>("PersonalitySet", kPersonalityHead + kParamSet + kPersonalityTail),
        withoutFlags<KvPersonality>("PersonalityClear",
                                    kPersonalityHead + kParamClear + kPersonalityTail),
        defaults<KvPersonalityResult>("PersonalityResultDefault",
                                      "KvPersonalityResult(error=" + kErrDefault
                                          + ", personality=<null>)"),
        withFlags<KvPersonalityResult>("PersonalityResultSet",
                                       "KvPersonalityResult(error=" + kErr + ", personality="
                                           + kPersonalityHead + kParamSet + kPersonalityTail + ")"),
        withoutFlags<KvPersonalityResult>("PersonalityResultClear",
                                          "KvPersonalityResult(error=" + kErr
                                              + ", personality=<null>)"),
        defaults<KvPersonalityUpdateItem>(
            "UpdateItemDefault", "KvPersonalityUpdateItem(displayName=, message=, status=PREVIEW)"),
        withFlags<KvPersonalityUpdateItem>(
            "UpdateItem", "KvPersonalityUpdateItem(displayName=T0, message=done, status=COMPLETE)"),
        defaults<KvPersonalityUpdateReport>("UpdateReportDefault",
                                            "KvPersonalityUpdateReport(items=[])"),
        withFlags<KvPersonalityUpdateReport>(
            "UpdateReport",
            "KvPersonalityUpdateReport(items=[KvPersonalityUpdateItem(displayName=T0, "
            "message=done, status=COMPLETE)])")),
    [](const auto &info) { return std::string(info.param.name); });

// A default parameter shows its choices as [], not <null>: the list is printed without a flag
// check, while its optional members print <null>.
INSTANTIATE_TEST_SUITE_P(
    Parameters, RecordText,
    ::testing::Values(
        defaults<KvParam>(
            "ParamDefault",
            "KvParam(id=, displayName=, group=, desc=, value=, visible=0, editable=0, "
            "inSummary=0, type=BOOLEAN, range=<null>, choices=[], customTool=<null>, "
            "multiSelect=<null>, emptyAllowed=<null>, linkText=<null>)"),
        withFlags<KvParam>("ParamSet", kParamSet), withoutFlags<KvParam>("ParamClear", kParamClear),
        defaults<KvParamChoice>("ChoiceDefault",
                                "KvParamChoice(id=, displayName=, visible=0, guidance=<null>)"),
        withFlags<KvParamChoice>("ChoiceSet", kChoiceSet),
        withoutFlags<KvParamChoice>("ChoiceClear", kChoiceClear),
        defaults<KvParamRange>("RangeDefault", "KvParamRange(minimum=0, maximum=0, increment=0)"),
        withFlags<KvParamRange>("Range", kRange),
        defaults<KvCustomToolInfo>("ToolDefault", "KvCustomToolInfo(path=, modal=0, cmdArgs=[])"),
        withFlags<KvCustomToolInfo>("Tool", kTool)),
    [](const auto &info) { return std::string(info.param.name); });

// Clearing the constraint's flag hides only constraintRange; constraintEnum still prints [a, b].
INSTANTIATE_TEST_SUITE_P(
    Constraints, RecordText,
    ::testing::Values(
        defaults<KvRangeConstraint>("RangeConstraintDefault",
                                    "KvRangeConstraint(minimum=0, maximum=0)"),
        withFlags<KvRangeConstraint>("RangeConstraint", kRangeConstraint),
        defaults<KvConstraint>("ConstraintDefault",
                               "KvConstraint(paramName=, targetLocationId=, failureMessage=, "
                               "type=UNRESTRICTED, constraintRange=<null>, constraintEnum=[])"),
        withFlags<KvConstraint>(
            "ConstraintSet",
            "KvConstraint(paramName=freq, targetLocationId=p1, failureMessage=too "
            "fast, type=RANGE, constraintRange="
                + kRangeConstraint + ", constraintEnum=[a, b])"),
        withoutFlags<KvConstraint>("ConstraintClear",
                                   "KvConstraint(paramName=freq, targetLocationId=p1, "
                                   "failureMessage=too fast, type=RANGE, constraintRange=<null>, "
                                   "constraintEnum=[a, b])")),
    [](const auto &info) { return std::string(info.param.name); });

// A default route update prints <null> for all three optional members and an empty id. The clear
// form keeps id r1, the one member whose flag the filler leaves set.
INSTANTIATE_TEST_SUITE_P(
    Routes, RecordText,
    ::testing::Values(
        defaults<KvRouteResources>("ResourcesDefault", kResourcesEmpty),
        withFlags<KvRouteResources>("Resources", kResources),
        defaults<KvDynamicSwitchInfo>("SwitchDefault", "KvDynamicSwitchInfo(switchAlias=, id=)"),
        withFlags<KvDynamicSwitchInfo>("Switch", "KvDynamicSwitchInfo(switchAlias=sa, id=sw1)"),
        defaults<KvDynamicSwitchGroupInfo>("GroupDefault",
                                           "KvDynamicSwitchGroupInfo(groupAlias=, switches=[])"),
        withFlags<KvDynamicSwitchGroupInfo>("Group", kGroup),
        defaults<KvRoute>("RouteDefault",
                          "KvRoute(id=, displayName=, routeAlias=, terminals=[], "
                          "locked="
                              + kResourcesEmpty + ", unlocked=" + kResourcesEmpty
                              + ", lockedDynamicSwitches=[], reserved=0, "
                                "reservedReason=)"),
        withFlags<KvRoute>("Route", kRoute),
        defaults<KvRouteResult>("RouteResultDefault",
                                "KvRouteResult(routes=[], error=" + kErrDefault + ")"),
        withFlags<KvRouteResult>("RouteResult",
                                 "KvRouteResult(routes=[" + kRoute + "], error=" + kErr + ")"),
        defaults<KvRouteUpdate>("RouteUpdateDefault",
                                "KvRouteUpdate(id=, routeAlias=<null>, "
                                "locked=<null>, lockedDynamicSwitches=<null>)"),
        withFlags<KvRouteUpdate>("RouteUpdateSet",
                                 "KvRouteUpdate(id=r1, routeAlias=fast, locked=" + kResources
                                     + ", lockedDynamicSwitches=[" + kGroup + "])"),
        withoutFlags<KvRouteUpdate>("RouteUpdateClear",
                                    "KvRouteUpdate(id=r1, routeAlias=<null>, locked=<null>, "
                                    "lockedDynamicSwitches=<null>)")),
    [](const auto &info) { return std::string(info.param.name); });

// The stream output and printTo write the same text, and a value without a
// key prints as its number wherever it stands.
TEST(RecordTextForms, unknownEnumerationValuesPrintAsNumbers)
{
    // Covers each place an enumeration is printed: a plain field of the notice, a field of a
    // nested fixup and a key of the fixup's data map.
    KvNotice notice;
    notice.severity = static_cast<KvNoticeSeverity::type>(7);
    KvFixup fixup;
    fixup.action = static_cast<KvFixupAction::type>(9);
    // operator[] inserts the unnamed key with its text. The named key added next puts both forms
    // side by side in one map.
    fixup.fixupData[static_cast<KvFixupDataKey::type>(6)] = "x";
    fixup.fixupData[KvFixupDataKey::DEVICE_ID] = "dev";
    notice.fixups.push_back(fixup);
    // Checked against text() first, so the literal below covers both output paths at once.
    std::ostringstream printed;
    notice.printTo(printed);
    EXPECT_EQ(printed.str(), text(notice));
    EXPECT_EQ(text(notice),
              "KvNotice(ownerPath=[], severity=7, message=, fixups=[KvFixup(action=9, "
              "fixupData={6: x, DEVICE_ID: dev}, description=)], isRootCause=0, "
              "ownerPathDisplay=)");
}

// Texts are written unchanged: no quotes, no escapes.
TEST(RecordTextForms, textsArePrintedVerbatim)
{
    KvErr error;
    // The value mixes the text form's own separators (comma, equals sign, parentheses) with a
    // newline and double quotes, each a character a printer might be expected to escape.
    error.__set_message("a, b=(c)\n\"d\"");
    EXPECT_EQ(text(error), "KvErr(success=0, message=a, b=(c)\n\"d\", type=UNSPECIFIED)");
}

} // namespace
