// Reading and writing the backend records through Thrift's binary protocol:
// round trips of every record kind, byte forms worked out by hand, skipping
// of what a record does not declare, the recursion limit, and the equality
// and swap that callers rely on.

#include "KvIpcSamples.h"

#include <thrift/protocol/TProtocolException.h>

#include <gtest/gtest.h>

using namespace kvipctest;

namespace {

// --- Round trips of every record ---------------------------------------------

template<typename T>
class RecordRoundTrip : public ::testing::Test
{
};

using AllRecords =
    ::testing::Types<KvErr, KvVersion, KvDcDevice, KvNotice, KvFixup, KvLocationInfo,
                     KvHwResourceCategory, KvHwReference, KvTypedValue, KvPersonality,
                     KvPersonalityTemplate, KvPersonalityResult, KvPersonalityUpdateItem,
                     KvPersonalityUpdateReport, KvParam, KvParamChoice, KvParamRange,
                     KvCustomToolInfo, KvConstraint, KvRangeConstraint, KvRoute, KvRouteResources,
                     KvDynamicSwitchInfo, KvDynamicSwitchGroupInfo, KvRouteResult, KvRouteUpdate>;
TYPED_TEST_SUITE(RecordRoundTrip, AllRecords);

TYPED_TEST(RecordRoundTrip, defaultConstructionClearsEveryFlag)
{
    for (bool flag : flags(TypeParam()))
        EXPECT_FALSE(flag);
}

// Read from the wire, every field is there: each flag is set, and writing
// the record again gives the same bytes.
TYPED_TEST(RecordRoundTrip, filledRecordWithOptionalFlagsSet)
{
    const TypeParam original = filled<TypeParam>(true);
    const std::string bytes = toBytes(original);
    const TypeParam back = fromBytes<TypeParam>(bytes);
    EXPECT_EQ(back, original);
    EXPECT_EQ(text(back), text(original));
    EXPECT_EQ(toBytes(back), bytes);
    for (bool flag : flags(back))
        EXPECT_TRUE(flag);
}

// The optional fields hold values but their flags are clear: they are not
// written, so the reader leaves them default with their flags clear, while
// every default field arrives and is flagged.
TYPED_TEST(RecordRoundTrip, filledRecordWithOptionalFlagsClear)
{
    // Only the setters of optional fields set flags.
    const std::vector<bool> optional = flags(filled<TypeParam>(true));
    const TypeParam original = filled<TypeParam>(false);
    const TypeParam back = fromBytes<TypeParam>(toBytes(original));
    EXPECT_EQ(back, original);
    EXPECT_EQ(text(back), text(original));
    const std::vector<bool> read = flags(back);
    ASSERT_EQ(read.size(), optional.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], !optional[i]) << "flag " << i;
    EXPECT_EQ(toBytes(back), toBytes(original));
}

TEST(RecordRoundTripDetails, optionalValuesAreLeftOutNotSentEmpty)
{
    const KvParam back = fromBytes<KvParam>(toBytes(filled<KvParam>(false)));
    EXPECT_EQ(back.range.increment, 0);
    EXPECT_TRUE(back.customTool.path.empty());
    EXPECT_TRUE(back.linkText.empty());
    EXPECT_TRUE(back.choices.at(0).__isset.visible);
    EXPECT_FALSE(back.choices.at(0).__isset.guidance);

    const KvPersonalityResult result =
        fromBytes<KvPersonalityResult>(toBytes(filled<KvPersonalityResult>(false)));
    EXPECT_FALSE(result.__isset.personality);
    EXPECT_EQ(result.personality, KvPersonality());
}

// A false set through its setter is written and read back as present.
TEST(RecordRoundTripDetails, falseOptionalBoolIsStillSent)
{
    KvParam param;
    param.__set_multiSelect(false);
    const KvParam back = fromBytes<KvParam>(toBytes(param));
    EXPECT_TRUE(back.__isset.multiSelect);
    EXPECT_FALSE(back.__isset.emptyAllowed);
}

// --- Byte forms ----------------------------------------------------------------------

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TEST(RecordBytes, hwResourceCategory)
{
    KvHwResourceCategory category;
    // Field 1: string, id 1, length 0; then the stop byte.
    EXPECT_EQ(toBytes(category), bytes({ 0x0B, 0x00, 0x01, 0, 0, 0, 0, 0x00 }));
    category.__set_diagramType(KvDiagramType::CLOCKS);
    EXPECT_EQ(toBytes(category),
              bytes({ 0x0B, 0x00, 0x01, 0, 0, 0, 0, //
                      0x08, 0x00, 0x02, 0, 0, 0, 2, 0x00 }));
}

TEST(RecordBytes, fixupWithTwoDataEntries)
{
    KvFixup fixup;
    fixup.__set_action(KvFixupAction::PARAMETER_VALUE);
    fixup.fixupData[KvFixupDataKey::PARAM_VALUE] = "5";
    fixup.fixupData[KvFixupDataKey::LOCATION] = "p0";
    fixup.__set_description("Set");
    const std::string expected =
        bytes({ 0x08, 0x00, 0x01, 0,    0,    0, 2, // action PARAMETER_VALUE
                0x0D, 0x00, 0x02, 0x08, 0x0B, 0, 0, 0,   2, // map of i32 to string, 2 entries
                0,    0,    0,    0,    0,    0, 0, 2,   'p', '0', // LOCATION: "p0"
                0,    0,    0,    3,    0,    0, 0, 1,   '5', // PARAM_VALUE: "5"
                0x0B, 0x00, 0x03, 0,    0,    0, 3, 'S', 'e', 't', // description
                0x00 });
    EXPECT_EQ(toBytes(fixup), expected);
    EXPECT_EQ(fromBytes<KvFixup>(expected), fixup);
}

// Without optional flags a parameter writes fields 1 to 9 and 11, whatever
// its optional fields hold.
TEST(RecordBytes, paramWithoutOptionalFlags)
{
    KvParam param;
    param.__set_id("p");
    param.__set_visible(true);
    param.__set_type(KvParamType::NUMERIC);
    param.range.increment = 0.1;
    param.multiSelect = true;
    param.linkText = "see";
    const std::string expected =
        bytes({ 0x0B, 0x00, 0x01, 0,    0, 0, 1, 'p', // id
                0x0B, 0x00, 0x02, 0,    0, 0, 0, // displayName
                0x0B, 0x00, 0x03, 0,    0, 0, 0, // group
                0x0B, 0x00, 0x04, 0,    0, 0, 0, // desc
                0x0B, 0x00, 0x05, 0,    0, 0, 0, // value
                0x02, 0x00, 0x06, 1, // visible
                0x02, 0x00, 0x07, 0, // editable
                0x02, 0x00, 0x08, 0, // inSummary
                0x08, 0x00, 0x09, 0,    0, 0, 1, // type NUMERIC
                0x0F, 0x00, 0x0B, 0x0C, 0, 0, 0, 0, // choices: empty list of structures
                0x00 });
    EXPECT_EQ(toBytes(param), expected);
}

TEST(RecordBytes, routeUpdateWithEmptyLockedSet)
{
    KvRouteUpdate update;
    update.__set_id("r");
    const std::string idOnly = bytes({ 0x0B, 0x00, 0x01, 0, 0, 0, 1, 'r' });
    EXPECT_EQ(toBytes(update), idOnly + bytes({ 0x00 }));
    update.__set_locked(KvRouteResources());
    EXPECT_EQ(toBytes(update), idOnly + bytes({ 0x0C, 0x00, 0x03, // locked
                                                0x0F, 0x00, 0x01, 0x0B, 0, 0, 0, 0, // switches
                                                0x0F, 0x00, 0x02, 0x0B, 0, 0, 0, 0, // wires
                                                0x00, 0x00 }));
}

// --- Reading what a record does not declare ---------------------------------

// A notice preceded by undeclared fields of every wire type and its
// severity sent as a string.
std::string noticeWithStrangers()
{
    Wire wire;
    tp::TProtocol &p = wire.protocol; // the virtual interface: texts as std::string
    p.writeStructBegin("KvNotice");
    p.writeFieldBegin("x", tp::T_BOOL, 20);
    p.writeBool(true);
    p.writeFieldBegin("x", tp::T_BYTE, 21);
    p.writeByte(7);
    p.writeFieldBegin("x", tp::T_DOUBLE, 22);
    p.writeDouble(1.5);
    p.writeFieldBegin("x", tp::T_I16, 23);
    p.writeI16(-2);
    p.writeFieldBegin("x", tp::T_I32, 24);
    p.writeI32(99);
    p.writeFieldBegin("x", tp::T_I64, 25);
    p.writeI64(1LL << 40);
    p.writeFieldBegin("x", tp::T_STRING, 26);
    p.writeString("ignored");
    p.writeFieldBegin("x", tp::T_STRUCT, 27); // a structure holding a list
    p.writeStructBegin("Other");
    p.writeFieldBegin("y", tp::T_LIST, 1);
    p.writeListBegin(tp::T_STRING, 2);
    p.writeString("a");
    p.writeString("b");
    p.writeFieldBegin("y", tp::T_I32, 3); // same id as `message`, one level down
    p.writeI32(3);
    p.writeFieldStop();
    p.writeFieldBegin("x", tp::T_MAP, 28);
    p.writeMapBegin(tp::T_I32, tp::T_STRING, 1);
    p.writeI32(1);
    p.writeString("v");
    p.writeFieldBegin("x", tp::T_SET, 29);
    p.writeSetBegin(tp::T_I64, 1);
    p.writeI64(5);
    p.writeFieldBegin("x", tp::T_LIST, 30);
    p.writeListBegin(tp::T_STRUCT, 1);
    p.writeFieldStop();
    // Declared ids with another wire type.
    p.writeFieldBegin("severity", tp::T_STRING, 2);
    p.writeString("WARNING");
    p.writeFieldBegin("ownerPath", tp::T_STRING, 1);
    p.writeString("a/b");
    // And what the record does declare.
    p.writeFieldBegin("message", tp::T_STRING, 3);
    p.writeString("read");
    p.writeFieldBegin("isRootCause", tp::T_BOOL, 5);
    p.writeBool(true);
    p.writeFieldStop();
    p.writeStructEnd();
    return wire.bytes();
}

TEST(RecordReading, skipsUndeclaredIdsAndMismatchedTypes)
{
    Wire wire(noticeWithStrangers());
    KvNotice notice;
    notice.severity = KvNoticeSeverity::INFO;
    notice.ownerPath = { "kept" };
    const uint32_t consumed = notice.read(&wire.protocol);
    EXPECT_EQ(consumed, noticeWithStrangers().size());
    EXPECT_EQ(wire.buffer->available_read(), 0u);
    EXPECT_EQ(notice.severity, KvNoticeSeverity::INFO);
    EXPECT_FALSE(notice.__isset.severity);
    EXPECT_EQ(notice.ownerPath, std::vector<std::string> { "kept" });
    EXPECT_FALSE(notice.__isset.ownerPath);
    EXPECT_EQ(notice.message, "read");
    EXPECT_TRUE(notice.__isset.message);
    EXPECT_TRUE(notice.isRootCause);
    EXPECT_FALSE(notice.__isset.fixups);
}

TEST(RecordReading, repeatedFixupDataKeyKeepsTheLaterText)
{
    Wire wire;
    tp::TProtocol &p = wire.protocol; // the virtual interface: texts as std::string
    p.writeStructBegin("KvFixup");
    p.writeFieldBegin("fixupData", tp::T_MAP, 2);
    p.writeMapBegin(tp::T_I32, tp::T_STRING, 3);
    p.writeI32(KvFixupDataKey::PARAM_ID);
    p.writeString("first");
    p.writeI32(KvFixupDataKey::KIT_ID);
    p.writeString("kit");
    p.writeI32(KvFixupDataKey::PARAM_ID);
    p.writeString("second");
    p.writeFieldStop();
    Wire input(wire.bytes());
    KvFixup fixup;
    fixup.fixupData[KvFixupDataKey::LOCATION] = "cleared first";
    fixup.read(&input.protocol);
    const std::map<KvFixupDataKey::type, std::string> expected {
        { KvFixupDataKey::PARAM_ID, "second" }, { KvFixupDataKey::KIT_ID, "kit" }
    };
    EXPECT_EQ(fixup.fixupData, expected);
}

TEST(RecordReading, unknownEnumerationValuesSurviveARoundTrip)
{
    KvNotice notice;
    notice.__set_severity(static_cast<KvNoticeSeverity::type>(7));
    KvFixup fixup;
    fixup.__set_action(static_cast<KvFixupAction::type>(-3));
    fixup.fixupData[static_cast<KvFixupDataKey::type>(6)] = "six";
    notice.fixups.push_back(fixup);
    KvParamChoice choice;
    choice.__set_guidance(static_cast<KvParamChoiceGuidance::type>(1000));

    const KvNotice back = fromBytes<KvNotice>(toBytes(notice));
    EXPECT_EQ(static_cast<int>(back.severity), 7);
    EXPECT_EQ(static_cast<int>(back.fixups.at(0).action), -3);
    EXPECT_EQ(back.fixups.at(0).fixupData.count(static_cast<KvFixupDataKey::type>(6)), 1u);
    EXPECT_EQ(toBytes(back), toBytes(notice));
    EXPECT_EQ(static_cast<int>(fromBytes<KvParamChoice>(toBytes(choice)).guidance), 1000);
}

// Anything the transport throws passes out of read unchanged.
TEST(RecordReading, truncatedInputFails)
{
    const std::string whole = toBytes(filled<KvRoute>(true));
    EXPECT_THROW(fromBytes<KvRoute>(whole.substr(0, whole.size() - 1)),
                 apache::thrift::transport::TTransportException);
}

// --- Recursion limit -----------------------------------------------------------------

KvLocationInfo chain(int levels)
{
    KvLocationInfo node;
    node.__set_id("leaf");
    for (int i = 1; i < levels; ++i) {
        KvLocationInfo parent;
        parent.__set_id("level" + std::to_string(i));
        parent.children.push_back(std::move(node));
        node = std::move(parent);
    }
    return node;
}

// Each level of the chain is one record, and its category one more.
class DepthLimit : public ::testing::Test
{
protected:
    static constexpr int kLimit = 10;

    static void expectDepthLimit(const std::function<void()> &call)
    {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const tp::TProtocolException &e) {
            EXPECT_EQ(e.getType(), tp::TProtocolException::DEPTH_LIMIT);
        }
    }
};

TEST_F(DepthLimit, writeFailsOneLevelTooDeep)
{
    // The innermost category is one level below the innermost location.
    Wire atLimit;
    atLimit.protocol.setRecurisionLimit(kLimit);
    EXPECT_NO_THROW(chain(kLimit - 1).write(&atLimit.protocol));
    Wire tooDeep;
    tooDeep.protocol.setRecurisionLimit(kLimit);
    expectDepthLimit([&] { chain(kLimit).write(&tooDeep.protocol); });
    // The depth came back down: the same protocol writes a shallow record.
    EXPECT_NO_THROW(chain(1).write(&tooDeep.protocol));
}

TEST_F(DepthLimit, readFailsOneLevelTooDeep)
{
    Wire atLimit(toBytes(chain(kLimit - 1)));
    atLimit.protocol.setRecurisionLimit(kLimit);
    KvLocationInfo read;
    EXPECT_NO_THROW(read.read(&atLimit.protocol));
    EXPECT_EQ(read, chain(kLimit - 1));

    Wire tooDeep(toBytes(chain(kLimit)));
    tooDeep.protocol.setRecurisionLimit(kLimit);
    expectDepthLimit([&] {
        KvLocationInfo node;
        node.read(&tooDeep.protocol);
    });
}

// --- Equality and swap --------------------------------------------------------------

TEST(RecordEquality, fixupFromTheWireEqualsOneBuiltInCode)
{
    const KvFixup built = filled<KvFixup>(true);
    const KvFixup read = fromBytes<KvFixup>(toBytes(built));
    EXPECT_TRUE(read.__isset.fixupData);
    EXPECT_FALSE(built.__isset.fixupData);
    EXPECT_TRUE(read == built);

    KvFixup reordered;
    reordered.action = KvFixupAction::PARAMETER_VALUE;
    reordered.fixupData[KvFixupDataKey::LOCATION] = "loc";
    reordered.fixupData[KvFixupDataKey::PARAM_VALUE] = "5";
    reordered.description = "Set";
    EXPECT_TRUE(reordered == built);

    KvFixup changed = built;
    changed.fixupData[KvFixupDataKey::LOCATION] = "lod";
    EXPECT_FALSE(changed == built);
    changed = built;
    changed.fixupData[KvFixupDataKey::KIT_ID] = "";
    EXPECT_FALSE(changed == built);
    changed = built;
    changed.action = KvFixupAction::DISABLE_BLOCK;
    EXPECT_FALSE(changed == built);
}

TEST(RecordEquality, noticeComparesEveryFieldButNoFlag)
{
    const KvNotice built = filled<KvNotice>(true);
    const KvNotice read = fromBytes<KvNotice>(toBytes(built));
    EXPECT_TRUE(read == built);
    EXPECT_FALSE(read != built);

    KvNotice changed = built;
    changed.fixups.at(0).description = "Sat";
    EXPECT_FALSE(changed == built);
    changed = built;
    changed.ownerPath.push_back("c");
    EXPECT_FALSE(changed == built);
    changed = built;
    changed.isRootCause = false;
    EXPECT_FALSE(changed == built);
    changed = built;
    changed.ownerPathDisplay = "a/c";
    EXPECT_FALSE(changed == built);
}

TEST(RecordSwap, exchangesFieldsAndFlags)
{
    KvParam withRange = filled<KvParam>(true);
    KvParam plain;
    plain.__set_id("q");
    swap(withRange, plain);
    EXPECT_EQ(withRange.id, "q");
    EXPECT_FALSE(withRange.__isset.range);
    EXPECT_EQ(plain.id, "p");
    EXPECT_TRUE(plain.__isset.range);
    EXPECT_EQ(text(plain), text(filled<KvParam>(true)));

    KvNotice read = fromBytes<KvNotice>(toBytes(filled<KvNotice>(true)));
    KvNotice fresh;
    swap(read, fresh);
    EXPECT_TRUE(fresh.__isset.message);
    EXPECT_FALSE(read.__isset.message);
}

} // namespace
