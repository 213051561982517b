// The value-to-key tables of the eleven enumerations, and their stream
// output for values with and without a key.

#include "KvIpcSamples.h"

#include <gtest/gtest.h>

#include <map>

using namespace kvipctest;

namespace {

using Table = std::map<int, std::string>;

// name becomes the suffix of each test name; generated points at a table from KvIpcSamples.h;
// expected keeps its keys as std::string, so they are compared by text.
struct EnumCase
{
    const char *name;
    const std::map<int, const char *> *generated;
    Table expected;
};

class EnumerationTable : public ::testing::TestWithParam<EnumCase>
{
};

// The generated table is copied into a map of strings, so the check compares key texts, not
// pointers. Full map equality fails on a missing value, an extra value or a changed key.
TEST_P(EnumerationTable, holdsExactlyTheKeys)
{
    Table actual;
    for (const auto &[value, key] : *GetParam().generated)
        actual[value] = key;
    EXPECT_EQ(actual, GetParam().expected);
}

// Each case is named after its enumeration, for example
// All/EnumerationTable.holdsExactlyTheKeys/ErrType; these names must stay letters and digits only
// for gtest to accept them.
INSTANTIATE_TEST_SUITE_P(
    All, EnumerationTable,
    ::testing::Values(
        EnumCase { "ParamChoiceGuidance",
                   &_KvParamChoiceGuidance_VALUES_TO_NAMES,
                   { { 0, "PREFERRED" }, { 1, "VALID" }, { 2, "CONSTRAINED" } } },
        EnumCase {
            "DeviceType", &_KvDeviceType_VALUES_TO_NAMES, { { 0, "MCU" }, { 1, "COMPANION" } } },
        EnumCase { "ErrType",
                   &_KvErrType_VALUES_TO_NAMES,
                   { { 0, "UNSPECIFIED" },
                     { 1, "FILE_LOCKED" },
                     { 2, "INVALID_DESIGN_FILE" },
                     { 3, "ANOTHER_FILE_OPEN" } } },
        EnumCase { "FixupAction",
                   &_KvFixupAction_VALUES_TO_NAMES,
                   { { 0, "ENABLE_BLOCK" },
                     { 1, "DISABLE_BLOCK" },
                     { 2, "PARAMETER_VALUE" },
                     { 3, "REMOVE_HW_REFERENCE" } } },
        EnumCase { "FixupDataKey",
                   &_KvFixupDataKey_VALUES_TO_NAMES,
                   { { 0, "LOCATION" },
                     { 1, "LOCATION_DISPLAY_NAME" },
                     { 2, "PARAM_ID" },
                     { 3, "PARAM_VALUE" },
                     { 4, "PARAM_DISPLAY_NAME" },
                     { 5, "TEMPLATE_ID" },
                     { 7, "KIT_ID" },
                     { 8, "PERFORM_MERGE" },
                     { 9, "HW_REFERENCE_TYPE" },
                     { 10, "DEVICE_ID" } } },
        EnumCase { "DiagramType",
                   &_KvDiagramType_VALUES_TO_NAMES,
                   { { 0, "ANALOG" }, { 1, "PACKAGE" }, { 2, "CLOCKS" }, { 3, "GATEIO" } } },
        EnumCase { "HwReferenceType",
                   &_KvHwReferenceType_VALUES_TO_NAMES,
                   { { 0, "PLATFORM" }, { 1, "KIT" } } },
        EnumCase { "NoticeSeverity",
                   &_KvNoticeSeverity_VALUES_TO_NAMES,
                   { { 0, "ERROR" }, { 1, "WARNING" }, { 2, "INFO" } } },
        EnumCase { "PersonalityUpdateStatus",
                   &_KvPersonalityUpdateStatus_VALUES_TO_NAMES,
                   { { 0, "PREVIEW" },
                     { 1, "NOT_SUPPORTED" },
                     { 2, "NO_CHANGE_REQUIRED" },
                     { 3, "FAILED" },
                     { 4, "PARTIAL" },
                     { 5, "COMPLETE" } } },
        EnumCase { "ParamType",
                   &_KvParamType_VALUES_TO_NAMES,
                   { { 0, "BOOLEAN" },
                     { 1, "NUMERIC" },
                     { 2, "CHOICE" },
                     { 3, "SIGNAL" },
                     { 4, "MUX" },
                     { 5, "CUSTOM_TOOL" },
                     { 6, "STRING" },
                     { 7, "DOC" },
                     { 8, "BLOCK" } } },
        EnumCase { "ConstraintType",
                   &_KvConstraintType_VALUES_TO_NAMES,
                   { { 0, "UNRESTRICTED" }, { 1, "RANGE" }, { 2, "CHOICE" } } }),
    [](const auto &info) { return std::string(info.param.name); });

// The value is cast into the enumeration and written with that type's own operator<<, which prints
// either the key or the bare number.
template<typename E>
std::string streamed(int value)
{
    std::ostringstream out;
    out << static_cast<E>(value);
    return out.str();
}

TEST(EnumerationOutput, writesTheKeyOrTheNumber)
{
    EXPECT_EQ(streamed<KvNoticeSeverity::type>(1), "WARNING");
    // NoticeSeverity has keys only for 0 to 2, so 7 is written as its number.
    EXPECT_EQ(streamed<KvNoticeSeverity::type>(7), "7");
    EXPECT_EQ(streamed<KvFixupDataKey::type>(7), "KIT_ID");
    // FixupDataKey skips 6 (its keys are 5 and 7), so a gap inside the range also falls back to
    // the number.
    EXPECT_EQ(streamed<KvFixupDataKey::type>(6), "6");
    // A negative value is written with its sign.
    EXPECT_EQ(streamed<KvFixupDataKey::type>(-1), "-1");
    // PACKAGE is a key, not the Thrift library's configuration macro.
    EXPECT_EQ(streamed<KvDiagramType::type>(KvDiagramType::PACKAGE), "PACKAGE");
    // to_string takes the same road as the stream operator; the largest int, which has no key,
    // comes out as its full decimal text.
    EXPECT_EQ(to_string(static_cast<KvErrType::type>(2147483647)), "2147483647");
}

} // namespace
