// The conversions behind the backend's personality, parameter, constraint,
// category, location and route records.

#include "KvBackendRecordText.h"
#include "KvBackendStandIns.h"

#include "config_toolkit/config_hw/KvDesignManagerTestSupport.h"

#include "config_toolkit/ipc/impl/KvBackendDeviceRecords.h"
#include "config_toolkit/ipc/impl/KvBackendLocationRecords.h"
#include "config_toolkit/ipc/impl/KvBackendPersonalityRecords.h"
#include "config_toolkit/ipc/impl/KvBackendResults.h"
#include "config_toolkit/ipc/impl/KvBackendRouteRecords.h"
#include "config_toolkit/parameters/KvConstraintChoice.h"
#include "config_toolkit/parameters/KvConstraintRange.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <gtest/gtest.h>

namespace ipc = orvo::config::ipc;
namespace config_hw = orvo::config_toolkit::config_hw;
namespace devicedb = orvo::config_toolkit::devicedb;
namespace fitter = orvo::config_toolkit::fitter;
namespace parameters = orvo::config_toolkit::parameters;
namespace personalities = orvo::config_toolkit::personalities;
namespace validation = orvo::config_toolkit::validation;
using orvo::config_toolkit::KvError;
using orvo::config_toolkit::KvVersion;
using namespace orvo::config_toolkit::ipc::impl;

namespace {

// One row of the kind table: the engine's integer parameter kind and the IPC type toIpcParamType
// must give for it.
struct ParamTypeCase
{
    int engineKind;
    ipc::KvParamType::type expected;
};

class BackendParamType : public ::testing::TestWithParam<ParamTypeCase>
{
};

TEST_P(BackendParamType, MapsEachEngineKind)
{
    // Each row runs as its own test, so a wrong mapping reports the kind it came from.
    EXPECT_EQ(toIpcParamType(GetParam().engineKind), GetParam().expected);
}

// Kinds 0 to 8 each have a row; 42 lies beyond the table and falls back to STRING, as kind 0 does.
INSTANTIATE_TEST_SUITE_P(EveryKind, BackendParamType,
                         ::testing::Values(ParamTypeCase { 0, ipc::KvParamType::STRING },
                                           ParamTypeCase { 1, ipc::KvParamType::BOOLEAN },
                                           ParamTypeCase { 2, ipc::KvParamType::CHOICE },
                                           ParamTypeCase { 3, ipc::KvParamType::CUSTOM_TOOL },
                                           ParamTypeCase { 4, ipc::KvParamType::DOC },
                                           // A mux never reaches the table as itself; were it
                                           // to, it would be a plain text.
                                           ParamTypeCase { 5, ipc::KvParamType::STRING },
                                           ParamTypeCase { 6, ipc::KvParamType::NUMERIC },
                                           ParamTypeCase { 7, ipc::KvParamType::SIGNAL },
                                           ParamTypeCase { 8, ipc::KvParamType::BLOCK },
                                           ParamTypeCase { 42, ipc::KvParamType::STRING }));

TEST(BackendRecords, ChoicesKeepOptionOrderAndGuidanceOnlyWhereGiven)
{
    // Values whose hash order differs from the order they are added in.
    parameters::KvParamOptions options;
    // Five distinct values added in this order; the expected output follows this order, not the
    // table's.
    const QStringList values { "zz", "a", "m9", "q", "b" };
    // Traced through the expected text: 0 gives PREFERRED, 1 VALID, 2 and 7 CONSTRAINED, while 3
    // leaves the guidance field unset.
    const int guidance[] = { 3, 0, 1, 2, 7 };
    for (int i = 0; i < values.size(); ++i) {
        parameters::KvParamOption option;
        option.value = values[i];
        option.displayName = values[i].toUpper();
        // Even positions are visible, so zz, m9 and b print visible=1 and a and q print visible=0.
        option.visible = i % 2 == 0;
        option.guidance = guidance[i];
        // add returns true here because no value repeats.
        ASSERT_TRUE(options.add(option));
    }
    std::vector<QString> hashOrder;
    // Iterating the table gives its hash order; the check below needs this to differ from
    // insertion order, or the test could not tell kept order from hash order.
    for (const auto &entry : options.table)
        hashOrder.push_back(entry.first);
    ASSERT_NE(hashOrder, std::vector<QString>(values.begin(), values.end()))
        << "the fixture must not be in hash order";

    const std::vector<ipc::KvParamChoice> choices = toIpcParamChoices(options);
    ASSERT_EQ(choices.size(), 5u);
    std::string text;
    for (const ipc::KvParamChoice &choice : choices)
        text += kvtest::recordText(choice) + "\n";
    EXPECT_EQ(text,
              "KvParamChoice(id=zz, displayName=ZZ, visible=1, guidance=<null>)\n"
              "KvParamChoice(id=a, displayName=A, visible=0, guidance=PREFERRED)\n"
              "KvParamChoice(id=m9, displayName=M9, visible=1, guidance=VALID)\n"
              "KvParamChoice(id=q, displayName=Q, visible=0, guidance=CONSTRAINED)\n"
              "KvParamChoice(id=b, displayName=B, visible=1, guidance=CONSTRAINED)\n");
    // The first choice, with guidance 3, has the field unset rather than set to some value, while
    // the second, with guidance 0, has it set.
    EXPECT_FALSE(choices[0].__isset.guidance);
    EXPECT_TRUE(choices[1].__isset.guidance);
}

TEST(BackendRecords, TemplateKeyJoinsIdAndFullVersion)
{
    // The key joins id and version with '-': abc and 1.2.3 give abc-1.2.3, while the version field
    // alone is 1.2.3.
    const personalities::KvPersonalityTemplateData data("abc", "Alphabet", "lib/abc",
                                                        KvVersion(1, 2, 3, -1));
    EXPECT_EQ(kvtest::recordText(toIpcPersonalityTemplate(data)),
              "KvPersonalityTemplate(id=abc-1.2.3, displayName=Alphabet, version=1.2.3, "
              "displayPath=lib/abc)");
    // Parts given as -1 are left out of the version text, so 2, 0, -1, -1 gives t-2.0.
    const personalities::KvPersonalityTemplateData twoParts("t", "T", "", KvVersion(2, 0, -1, -1));
    EXPECT_EQ(toIpcPersonalityTemplate(twoParts).id, "t-2.0");
}

TEST(BackendRecords, ConstraintsOfEachKind)
{
    // The enum keeps the order given, b before a, unsorted.
    const validation::KvConstraintChoice choice("D[0]", "blk[1]", "mode", 0, "Pick one",
                                                { "b", "a" });
    EXPECT_EQ(kvtest::recordText(toIpcConstraint(choice)),
              "KvConstraint(paramName=mode, targetLocationId=blk[1], failureMessage=Pick one, "
              "type=CHOICE, constraintRange=<null>, constraintEnum=[b, a])");

    // The preferred value stays behind.
    const validation::KvConstraintRange range("D[0]", "blk[2]", "div", 1, "Too fast", 0.5, 4, 2.0);
    EXPECT_EQ(kvtest::recordText(toIpcConstraint(range)),
              "KvConstraint(paramName=div, targetLocationId=blk[2], failureMessage=Too fast, "
              "type=RANGE, constraintRange=KvRangeConstraint(minimum=0.5, maximum=4), "
              "constraintEnum=[])");

    // Without a value the base constraint becomes UNRESTRICTED, with no range and an empty enum.
    const validation::KvConstraintBase plain("D[0]", "blk[3]", "x", std::nullopt, "Any");
    const ipc::KvConstraint unrestricted = toIpcConstraint(plain);
    EXPECT_EQ(unrestricted.type, ipc::KvConstraintType::UNRESTRICTED);
    EXPECT_FALSE(unrestricted.__isset.constraintRange);
    EXPECT_TRUE(unrestricted.constraintEnum.empty());
}

TEST(BackendRecords, RouteSortedWithoutAliasOrDynamicSwitches)
{
    config_hw::KvDesignRoute route;
    // The id keeps its "b;a" order, although terminals and switches are sorted.
    route.id = "b;a";
    route.displayName = "Net";
    route.lockedSwitches = { "sw_c", "sw_a", "sw_b" };
    route.terminals = { "x[1]", "x[0]" };
    // Terminals x[1], x[0] and switches sw_c, sw_a, sw_b come out sorted; alias, unlocked
    // resources and dynamic switches are empty and reserved is 0.
    EXPECT_EQ(kvtest::recordText(toIpcRoute(route)),
              "KvRoute(id=b;a, displayName=Net, routeAlias=, terminals=[x[0], x[1]], "
              "locked=KvRouteResources(switches=[sw_a, sw_b, sw_c], wires=[]), "
              "unlocked=KvRouteResources(switches=[], wires=[]), lockedDynamicSwitches=[], "
              "reserved=0, reservedReason=)");
}

TEST(BackendRecords, RouteUpdateTakesLockedResourcesOnly)
{
    ipc::KvRouteUpdate update;
    update.id = "a;b";
    update.__set_routeAlias("renamed");
    // Only routeAlias is set, and the conversion drops it: the engine update keeps the id and has
    // empty locked sets.
    config_hw::KvDesignRouteUpdate unset = toEngineRouteUpdate(update);
    EXPECT_EQ(unset.routeId, "a;b");
    EXPECT_TRUE(unset.lockedWires.empty());
    EXPECT_TRUE(unset.lockedSwitches.empty());

    // Read whether or not the flag is set.
    update.locked.wires = { "w1", "w1", "w2" };
    update.locked.switches = { "s1" };
    const config_hw::KvDesignRouteUpdate engine = toEngineRouteUpdate(update);
    // The conversion fills unordered sets, so the repeated w1 collapses into one entry.
    EXPECT_EQ(engine.lockedWires, (std::unordered_set<QString> { "w1", "w2" }));
    EXPECT_EQ(engine.lockedSwitches, (std::unordered_set<QString> { "s1" }));
}

TEST(BackendRecords, CategoriesEqualByNameAndDiagramType)
{
    devicedb::KvResourceCategory pins;
    pins.displayName = "Pins";
    pins.fileName = "pins";
    devicedb::KvResourceCategory pinsDiagram = pins;
    pinsDiagram.diagramType = devicedb::KvDiagramType::PACKAGE;
    devicedb::KvResourceCategory otherFile = pins;
    otherFile.fileName = "other";
    // otherFile differs from pins only in fileName and displayPriority, neither of which enters
    // the IPC record or the comparison.
    otherFile.displayPriority = 9;

    const ipc::KvHwResourceCategory a = toIpcHwResourceCategory(pins);
    const ipc::KvHwResourceCategory b = toIpcHwResourceCategory(pinsDiagram);
    EXPECT_EQ(kvtest::recordText(a), "KvHwResourceCategory(displayName=Pins, diagramType=<null>)");
    EXPECT_EQ(kvtest::recordText(b), "KvHwResourceCategory(displayName=Pins, diagramType=PACKAGE)");
    // Same name, but an unset diagram type does not equal PACKAGE.
    EXPECT_FALSE(sameIpcCategory(a, b));
    EXPECT_TRUE(sameIpcCategory(a, toIpcHwResourceCategory(otherFile)));
    devicedb::KvResourceCategory clocks = pinsDiagram;
    clocks.diagramType = devicedb::KvDiagramType::CLOCKS;
    // Two set diagram types compare by value, so PACKAGE and CLOCKS differ.
    EXPECT_FALSE(sameIpcCategory(b, toIpcHwResourceCategory(clocks)));
}

TEST(BackendRecords, LocationTreeKeepsShapeCategoryAndReservations)
{
    kvtest::KvStandInLockedResources locked;
    // Keys join device and location with '/'; the second names device E[0], so it never applies to
    // the D[0] records below.
    locked.reasons.insert("D[0]/blk[1].sub[0]", "Held by the board");
    locked.reasons.insert("E[0]/blk[0]", "Other device");

    config_hw::KvBlockLocationInfo sub { "blk[1].sub[0]", "Sub 0", "Block 1/Sub 0", {} };
    // A child whose id does not parse as a location keeps its place in the tree and gets an empty
    // lock reason.
    config_hw::KvBlockLocationInfo odd { "not a location", "Odd", "Odd", {} };
    config_hw::KvBlockLocationInfo root { "blk[1]", "Block 1", "Block 1", { sub, odd } };
    config_hw::KvBlockLocationInfo other { "blk[0]", "Block 0", "Block 0", {} };
    devicedb::KvResourceCategory category;
    category.displayName = "Blocks";
    category.diagramType = devicedb::KvDiagramType::ANALOG;

    // The category is converted once and copied into every node, children included; the tree keeps
    // the shape given, and reasons are looked up under D[0].
    const std::vector<ipc::KvLocationInfo> infos =
        toIpcLocationInfos(&locked, "D[0]", toIpcHwResourceCategory(category), { root, other });
    ASSERT_EQ(infos.size(), 2u);
    const std::string cat = "category=KvHwResourceCategory(displayName=Blocks, diagramType=ANALOG)";
    EXPECT_EQ(
        kvtest::recordText(infos[0]),
        "KvLocationInfo(id=blk[1], displayName=Block 1, children=["
        "KvLocationInfo(id=blk[1].sub[0], displayName=Sub 0, children=[], "
        "displayPath=Block 1/Sub 0, "
            + cat
            + ", lockReason=Held by the board), "
              "KvLocationInfo(id=not a location, displayName=Odd, children=[], displayPath=Odd, "
            + cat + ", lockReason=)], displayPath=Block 1, " + cat + ", lockReason=)");
    // The reservation belongs to another device.
    EXPECT_EQ(infos[1].lockReason, "");
    // No reserved resources at all.
    EXPECT_EQ(toIpcLocationInfos(nullptr, "D[0]", {}, { sub })[0].lockReason, "");
}

TEST(BackendRecords, DiagramTypesOutsideTheFourAreRefused)
{
    // The four accepted types pass through as the same integer.
    for (int type : { 0, 1, 2, 3 })
        EXPECT_TRUE(toEngineDiagramType(type) == boost::optional<int>(type)) << type;
    // Anything below 0 or above 3 yields no engine type.
    for (int type : { -1, 4, 99 })
        EXPECT_FALSE(toEngineDiagramType(type)) << type;
}

TEST(BackendRecords, DesignDeviceHasNoCores)
{
    // Arguments are the id, the display name and the mpn; the record prints the mpn first, with an
    // empty core list and the empty display name passed through.
    EXPECT_EQ(kvtest::recordText(toIpcDcDevice("SYN-1[0]", "", "SYN-1")),
              "KvDcDevice(mpn=SYN-1, cores=[], id=SYN-1[0], displayName=)");
}

// The fixture personality (tests/data/design_manager/BK/README.md) placed on
// its own, without a design: every kind's record as derived by hand.
class BackendPersonalityRecords : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body, so data is never dereferenced as null there.
    void SetUp() override
    {
        world.addTemplates(kvtest::dataPath("design_manager/BK/templates"));
        // Looked up by the full key, id and version joined.
        data = personalities::findTemplateByKeyOrId(world.templates.allTemplates(), "bkall-1.2.3");
        ASSERT_NE(data, nullptr);
    }

    kvtest::KvDesignManagerWorld world;
    // Points into world.templates, so it stays valid only as long as the fixture's world.
    const personalities::KvPersonalityTemplateData *data = nullptr;
};

TEST_F(BackendPersonalityRecords, EveryKindAsDerivedByHand)
{
    personalities::KvPersonality personality(
        *data, fitter::fitlib::KvFitChipLocation::fromString("blk[0]"));
    personality.setLockReason("Held by the board");
    ipc::KvPersonalityResult result;
    // Built by hand from the record conversions; it must match the same golden file as the
    // handler's full personality query in KvBackendQueriesTest.
    result.error = toKvErr(KvError::success(), ipc::KvErrType::UNSPECIFIED);
    result.__set_personality(toIpcPersonality(personality, true));
    EXPECT_EQ(kvtest::recordText(result) + "\n",
              kvtest::readAll(kvtest::dataPath("design_manager/BK/golden/personality_blk0.txt"))
                  .toStdString());

    // Optional fields set through their setters where the kind carries them.
    const std::vector<ipc::KvParam> &params = result.personality.parameters;
    // The fixture personality has 11 parameters, and every one has both multiSelect and
    // emptyAllowed marked as set.
    ASSERT_EQ(params.size(), 11u);
    for (const ipc::KvParam &param : params) {
        EXPECT_TRUE(param.__isset.multiSelect) << param.id;
        EXPECT_TRUE(param.__isset.emptyAllowed) << param.id;
    }

    // false asks for the short form: no parameters, but the lock reason and the template's full
    // key stay.
    const ipc::KvPersonality info = toIpcPersonality(personality, false);
    EXPECT_TRUE(info.parameters.empty());
    EXPECT_EQ(info.lockReason, "Held by the board");
    EXPECT_EQ(info.templateData.id, "bkall-1.2.3");
}

} // namespace
