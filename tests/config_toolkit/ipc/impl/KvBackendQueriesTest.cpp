// The backend's query and edit operations through a handler whose open
// design is a stand-in manager: what each operation makes of the manager's
// answers, and how a device id the design does not hold ends an operation.

#include "KvBackendRecordText.h"
#include "KvBackendStandIns.h"

#include "config_toolkit/config_hw/KvDesignManagerTestSupport.h"

#include "config_toolkit/ipc/impl/KvConfiguratorBackendImpl.h"
#include "config_toolkit/parameters/KvConstraintChoice.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/schematic/KvSchematicContent.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace ipc = orvo::config::ipc;
namespace config_hw = orvo::config_toolkit::config_hw;
namespace devicedb = orvo::config_toolkit::devicedb;
namespace fitter = orvo::config_toolkit::fitter;
namespace personalities = orvo::config_toolkit::personalities;
namespace validation = orvo::config_toolkit::validation;
using orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl;

namespace {

// Each test gets its own copy of the fixture design in a fresh temporary directory and a handler
// built on the shared test world and the factory, so opening the design makes the factory produce
// a KvStandInDesignManager that the test fills in after the open.
class BackendQueries : public ::testing::Test
{
protected:
    // A fatal assertion here ends SetUp, and gtest then skips the test body, so no test runs
    // without the copied design and the handler.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The copy goes into the temporary directory so edits made through the handler never touch
        // the shared fixture file; QFile::copy fails if the target already exists, which a fresh
        // directory rules out.
        ASSERT_TRUE(QFile::copy(kvtest::dataPath("design_manager/design.orvo"),
                                QString::fromStdString(designPath())));
        // The factory is handed over by address, so the handler's open calls create on this very
        // object, and factory.last then reaches the manager the handler keeps.
        handler =
            std::make_unique<KvConfiguratorBackendImpl>(&world.context, &factory, nullptr, false);
    }

    // Rebuilt on each call from the same directory, so SetUp and open() name one file.
    std::string designPath() const { return dir.filePath("design.orvo").toStdString(); }

    // Opens the design; the handler's manager is then the stand-in.
    kvtest::KvStandInDesignManager &open()
    {
        ipc::KvErr opened;
        // The handler reads the copied file and hands it to factory.create, which returns a new
        // manager for the handler to keep.
        handler->openDesignFile(opened, designPath());
        EXPECT_TRUE(opened.success) << opened.message;
        // factory.last is set only inside create, so a non-null value shows that the open went
        // through this factory.
        EXPECT_NE(factory.last, nullptr);
        // The manager is owned by the handler; this reference points at it only while the handler
        // keeps this design open.
        return *factory.last;
    }

    // The handler holds the addresses of world.context and the factory, and members are destroyed
    // in reverse order, so declaring these before the handler makes the handler go first while
    // what it points at still lives.
    kvtest::KvDesignManagerWorld world;
    QTemporaryDir dir;
    kvtest::KvStandInManagerFactory factory;
    std::unique_ptr<KvConfiguratorBackendImpl> handler;
};

TEST_F(BackendQueries, PersonalityPrintsAsDerivedByHand)
{
    // Templates are loaded before the lookup, which searches only what the world holds.
    world.addTemplates(kvtest::dataPath("design_manager/BK/templates"));
    // Looked up by the bare "bkall"; the records fixture looks up "bkall-1.2.3", and both
    // personalities print to the same golden file.
    const personalities::KvPersonalityTemplateData *data =
        personalities::findTemplateByKeyOrId(world.templates.allTemplates(), "bkall");
    ASSERT_NE(data, nullptr);
    personalities::KvPersonality personality(
        *data, fitter::fitlib::KvFitChipLocation::fromString("blk[0]"));
    personality.setLockReason("Held by the board");

    kvtest::KvStandInDesignManager &design = open();
    // The manager keeps only the pointer, so the personality must outlive every handler call that
    // reads it; as a local of the test body it does.
    design.personalitiesByLocation.insert("blk[0]", &personality);

    ipc::KvPersonalityResult full;
    // The full query asks the manager to re-evaluate first, which lastReEvaluate records; the
    // golden file ends with a newline that recordText does not give, hence the added "\n".
    handler->getPersonality(full, "blk[0]", "DEV[0]");
    EXPECT_TRUE(design.lastReEvaluate);
    EXPECT_EQ(kvtest::recordText(full) + "\n",
              kvtest::readAll(kvtest::dataPath("design_manager/BK/golden/personality_blk0.txt"))
                  .toStdString());

    ipc::KvPersonalityResult info;
    // The info query skips re-evaluation and leaves the parameter list empty, yet keeps the lock
    // reason set above.
    handler->getPersonalityInfo(info, "blk[0]", "DEV[0]");
    EXPECT_FALSE(design.lastReEvaluate);
    ASSERT_TRUE(info.__isset.personality);
    EXPECT_TRUE(info.personality.parameters.empty());
    EXPECT_EQ(info.personality.lockReason, "Held by the board");

    // No personality there: success and no record.
    ipc::KvPersonalityResult none;
    // personalityAt answers nullptr for a location missing from personalitiesByLocation, and the
    // handler turns that into success with the personality field left unset.
    handler->getPersonality(none, "blk[1]", "DEV[0]");
    EXPECT_TRUE(none.error.success);
    EXPECT_FALSE(none.__isset.personality);
}

TEST_F(BackendQueries, CategoriesDeduplicatedAlsoAgainstThoseHeld)
{
    kvtest::KvStandInDesignManager &design = open();
    devicedb::KvResourceCategory pins;
    pins.displayName = "Pins";
    devicedb::KvResourceCategory pinsDiagram = pins;
    pinsDiagram.diagramType = devicedb::KvDiagramType::PACKAGE;
    devicedb::KvResourceCategory pinsAgain = pins;
    pinsAgain.fileName = "more_pins";
    devicedb::KvResourceCategory clocks;
    clocks.displayName = "Clocks";
    // pinsAgain differs from pins only in fileName, which category equality ignores, so it is
    // dropped; pinsDiagram differs in diagram type and stays: four categories in, three out.
    design.categories = { pins, pinsDiagram, pinsAgain, clocks };

    std::vector<ipc::KvHwResourceCategory> result;
    // The result starts empty here, so only deduplication among the manager's own categories
    // shapes it.
    handler->getResourceCategories(result, "DEV[0]");
    std::string text;
    for (const auto &category : result)
        text += kvtest::recordText(category) + "\n";
    EXPECT_EQ(text,
              "KvHwResourceCategory(displayName=Pins, diagramType=<null>)\n"
              "KvHwResourceCategory(displayName=Pins, diagramType=PACKAGE)\n"
              "KvHwResourceCategory(displayName=Clocks, diagramType=<null>)\n");

    // Held ones stay first and are not added again.
    std::vector<ipc::KvHwResourceCategory> held(1);
    held[0].displayName = "Clocks";
    // The output vector is appended to, not replaced: the held Clocks, with no diagram type,
    // matches the manager's clocks and keeps it out, so one held plus Pins plus Pins with PACKAGE
    // gives three.
    handler->getResourceCategories(held, "DEV[0]");
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].displayName, "Clocks");
    EXPECT_EQ(held[1].displayName, "Pins");
    EXPECT_EQ(held[2].displayName, "Pins");
}

TEST_F(BackendQueries, LocationsOfAllCategoriesWithReservations)
{
    // The key joins device id and location with '/', as KvStandInLockedResources looks it up, so
    // it applies to the nested sub location of the first tree only.
    kvtest::KvStandInLockedResources locked;
    locked.reasons.insert("DEV[0]/blk[0].sub[1]", "Held by the board");
    kvtest::KvStandInDesignManager &design = open();
    // Without this the manager hands the handler a null reserved-resources manager.
    design.locked = &locked;
    devicedb::KvResourceCategory blocks;
    blocks.displayName = "Blocks";
    devicedb::KvResourceCategory pins;
    pins.displayName = "Pins";
    pins.diagramType = devicedb::KvDiagramType::PACKAGE;
    design.categories = { blocks, pins };
    // The key "Blocks0" follows categoryBlocks: display name plus 0 when the category has no
    // diagram type and 1 when it has one, hence "Pins1" for the PACKAGE category below.
    design.blocks["Blocks0"] = {
        { "blk[0]", "Block", "Block", { { "blk[0].sub[1]", "Sub 1", "Block/Sub 1", {} } } }
    };
    design.blocks["Pins1"] = { { "pin[0]", "P0", "P0", {} }, { "pin[1]", "P1", "P1", {} } };

    std::vector<ipc::KvLocationInfo> result;
    // One call covers both categories, each tree's records carrying their own category and any
    // reservation; the golden file holds the whole expected text.
    handler->getLocations(result, "DEV[0]");
    std::string text;
    for (const ipc::KvLocationInfo &info : result)
        text += kvtest::recordText(info) + "\n";
    EXPECT_EQ(text,
              kvtest::readAll(kvtest::dataPath("design_manager/BK/golden/locations_standin.txt"))
                  .toStdString());
}

TEST_F(BackendQueries, SchematicsAnswerEmptyTextsOutsideTheFourTypes)
{
    kvtest::KvStandInDesignManager &design = open();
    std::string json;
    std::string styles;
    std::map<std::string, std::string> view;
    // No schematic of that kind.
    handler->getSchematicJson(json, ipc::KvDiagramType::CLOCKS, "DEV[0]");
    handler->getSchematicStylesJson(styles, ipc::KvDiagramType::CLOCKS, "DEV[0]");
    handler->getSchematicView(view, ipc::KvDiagramType::CLOCKS, "DEV[0]");
    // With no schematic data each query gives its empty form: "{}" for JSON, "[]" for styles and
    // an empty map for the view.
    EXPECT_EQ(json, "{}");
    EXPECT_EQ(styles, "[]");
    EXPECT_TRUE(view.empty());
    // CLOCKS is within the four accepted types, so it reaches the manager, which records it as
    // kind 2.
    EXPECT_EQ(design.lastSchematicKind, 2);

    design.schematic = std::make_shared<orvo::config_toolkit::schematic::KvSchematicData>();
    design.schematic->shapeStyles = { { "s1", "on" }, { "s2", "off" } };
    // Reset so the check after the type-4 calls can tell whether any of them reached
    // schematicData.
    design.lastSchematicKind = -1;
    // 4 lies outside the accepted 0 to 3, so toEngineDiagramType refuses it and the handler
    // answers the empty forms without asking the manager, even though a schematic now exists.
    const auto four = static_cast<ipc::KvDiagramType::type>(4);
    handler->getSchematicJson(json, four, "DEV[0]");
    handler->getSchematicStylesJson(styles, four, "DEV[0]");
    handler->getSchematicView(view, four, "DEV[0]");
    EXPECT_EQ(json, "{}");
    EXPECT_EQ(styles, "[]");
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(design.lastSchematicKind, -1) << "type 4 reached the manager";

    // A key the caller holds keeps its value.
    view = { { "s1", "mine" } };
    // getSchematicView merges the styles into the map it is given: s1, already held, keeps "mine",
    // and only s2 is added with "off".
    handler->getSchematicView(view, ipc::KvDiagramType::GATEIO, "DEV[0]");
    EXPECT_EQ(design.lastSchematicKind, 3);
    EXPECT_EQ(view, (std::map<std::string, std::string> { { "s1", "mine" }, { "s2", "off" } }));
    handler->getSchematicJson(json, ipc::KvDiagramType::GATEIO, "DEV[0]");
    // json still held "{}" from the earlier calls; a longer text starting with '{' shows the
    // handler replaced it with the schematic's own JSON.
    EXPECT_EQ(json.front(), '{');
    EXPECT_NE(json, "{}");
}

TEST_F(BackendQueries, ConstraintsRoutesAndAliases)
{
    kvtest::KvStandInDesignManager &design = open();
    // One constraint of each shape: a choice, and a bare KvConstraintBase with no value, which the
    // handler reports as UNRESTRICTED without a range.
    design.constraintList = {
        std::make_shared<validation::KvConstraintChoice>("DEV[0]", "blk[1]", "mode", 0, "Pick",
                                                         std::vector<QString> { "x" }),
        std::make_shared<validation::KvConstraintBase>("DEV[0]", "blk[1]", "any", std::nullopt,
                                                       "Free"),
    };
    std::vector<ipc::KvConstraint> constraints;
    handler->getConstraints(constraints, "blk[1]", "DEV[0]");
    ASSERT_EQ(constraints.size(), 2u);
    EXPECT_EQ(constraints[0].type, ipc::KvConstraintType::CHOICE);
    EXPECT_EQ(constraints[1].type, ipc::KvConstraintType::UNRESTRICTED);
    EXPECT_FALSE(constraints[1].__isset.constraintRange);

    // A failed route query still brings its routes.
    config_hw::KvDesignRoute route;
    route.id = "a;b";
    route.lockedSwitches = { "s3", "s1", "s2" };
    design.routeResult.error = orvo::config_toolkit::KvError(-1, "Routing failed");
    design.routeResult.routes = { route };
    ipc::KvRouteResult routes;
    handler->getRoutes(routes, "DEV[0]");
    EXPECT_FALSE(routes.error.success);
    EXPECT_EQ(routes.error.message, "Routing failed");
    ASSERT_EQ(routes.routes.size(), 1u);
    // toIpcRoute sorts the locked switches, so the given s3, s1, s2 arrive as s1, s2, s3.
    EXPECT_EQ(routes.routes[0].locked.switches, (std::vector<std::string> { "s1", "s2", "s3" }));

    // The alias of an update changes no alias.
    design.aliasesByLocation["blk[0]"] = QStringList { "keep" };
    ipc::KvRouteUpdate update;
    update.id = "a;b";
    // toEngineRouteUpdate carries the route id and the locked resources but not routeAlias, so the
    // alias set here reaches no alias table.
    update.__set_routeAlias("renamed");
    ipc::KvErr updated;
    handler->updateRoute(updated, update, "DEV[0]");
    EXPECT_TRUE(updated.success);
    // The manager sees the update under the same id, since DEV[0] passes check().
    EXPECT_EQ(design.lastRouteUpdate.routeId, "a;b");
    EXPECT_EQ(design.aliasesByLocation["blk[0]"], QStringList { "keep" });

    ipc::KvErr set;
    handler->setAliases(set, "blk[0]", "DEV[0]", { "one", "two words" });
    // The text shows the handler's success record: flag 1, the message "Success!" and type
    // UNSPECIFIED.
    EXPECT_EQ(kvtest::recordText(set), "KvErr(success=1, message=Success!, type=UNSPECIFIED)");
    std::vector<std::string> aliases { "stale" };
    // Unlike getResourceCategories, getAliases replaces the output vector, so "stale" is gone and
    // the two aliases keep the order they were set in.
    handler->getAliases(aliases, "blk[0]", "DEV[0]");
    EXPECT_EQ(aliases, (std::vector<std::string> { "one", "two words" }));
}

TEST_F(BackendQueries, DefaultNameNeedsNoDesign)
{
    // No open() call: the default name comes from the location text alone, without a design.
    std::string name = "kept";
    // Traced from the expected text, each "[" and "." becomes "_" and each "]" is dropped, so
    // ovak[0].port[3] gives ovak_0_port_3; the first argument does not show in the result.
    handler->getDefaultName(name, "ignored", "ovak[0].port[3]");
    EXPECT_EQ(name, "ovak_0_port_3");
    name = "kept";
    // Text that does not parse as a location leaves the output string as it was, so the preset
    // "kept" survives.
    handler->getDefaultName(name, "", "not a location[");
    EXPECT_EQ(name, "kept");
}

// A device id the open design does not hold: the manager throws
// std::out_of_range, which ends the operation as its failure where it has an
// error record, and as a Thrift exception where it has none.
struct BadDeviceCase
{
    // The name generator uses this as each case's test name, so it must keep to letters, digits
    // and underscores as gtest requires.
    const char *operation;
    // Runs the operation with the bad id; returns the error record it gave,
    // if any.
    std::function<boost::optional<ipc::KvErr>(KvConfiguratorBackendImpl &, const std::string &)>
        run;
};

// Inherits the fixture, so each case gets its own handler, its own copied design and a fresh
// manager.
class BackendBadDeviceId : public BackendQueries,
                           public ::testing::WithParamInterface<BadDeviceCase>
{
};

TEST_P(BackendBadDeviceId, EndsTheOperationByTheExceptionRule)
{
    open();
    // Not in the manager's devices list, so check() throws std::out_of_range at the first manager
    // call that takes the id.
    const std::string bad = "NOPE[0]";
    try {
        // Operations with an error record must return a failure record with the exception's text;
        // those whose lambda returns none must throw instead, or the assertion below fails.
        const boost::optional<ipc::KvErr> error = GetParam().run(*handler, bad);
        ASSERT_TRUE(error) << "no error record and no exception";
        EXPECT_EQ(kvtest::recordText(*error),
                  "KvErr(success=0, message=invalid unordered_map<K, T> key, type=UNSPECIFIED)");
    } catch (const apache::thrift::TException &e) {
        // The TException carries the same what() text as the std::out_of_range raised by check().
        EXPECT_STREQ(e.what(), "invalid unordered_map<K, T> key");
    }
    // The handler is still usable.
    std::vector<std::string> aliases;
    // A throw from this call would fail the test, so reaching the end needs the earlier failure to
    // have left the open design in place.
    handler->getAliases(aliases, "blk[0]", "DEV[0]");
}

using Handler = KvConfiguratorBackendImpl;
using Id = const std::string &;
using Err = boost::optional<ipc::KvErr>;

// One case per handler operation that takes a device id; each lambda builds a fresh output, runs
// the operation with the bad id and returns the error record only where the result type has one.
INSTANTIATE_TEST_SUITE_P(
    EveryOperationTakingOne, BackendBadDeviceId,
    ::testing::Values(BadDeviceCase { "getResourceCategories",
                                      [](Handler &h, Id id) -> Err {
                                          std::vector<ipc::KvHwResourceCategory> r;
                                          h.getResourceCategories(r, id);
                                          return boost::none;
                                      } },
                      BadDeviceCase { "getSchematicJson",
                                      [](Handler &h, Id id) -> Err {
                                          std::string r;
                                          // ANALOG is an accepted type, so the call reaches the
                                          // manager, where the id is checked; type 4 is answered
                                          // without asking the manager.
                                          h.getSchematicJson(r, ipc::KvDiagramType::ANALOG, id);
                                          return boost::none;
                                      } },
                      BadDeviceCase { "getSchematicStylesJson",
                                      [](Handler &h, Id id) -> Err {
                                          std::string r;
                                          h.getSchematicStylesJson(r, ipc::KvDiagramType::ANALOG,
                                                                   id);
                                          return boost::none;
                                      } },
                      BadDeviceCase { "getSchematicView",
                                      [](Handler &h, Id id) -> Err {
                                          std::map<std::string, std::string> r;
                                          h.getSchematicView(r, ipc::KvDiagramType::ANALOG, id);
                                          return boost::none;
                                      } },
                      BadDeviceCase { "getLocations",
                                      [](Handler &h, Id id) -> Err {
                                          std::vector<ipc::KvLocationInfo> r;
                                          h.getLocations(r, id);
                                          return boost::none;
                                      } },
                      BadDeviceCase { "getPersonalityLocations",
                                      [](Handler &h, Id id) -> Err {
                                          std::set<std::string> r;
                                          h.getPersonalityLocations(r, id);
                                          return boost::none;
                                      } },
                      BadDeviceCase { "getAvailableTemplates",
                                      [](Handler &h, Id id) -> Err {
                                          std::vector<ipc::KvPersonalityTemplate> r;
                                          h.getAvailableTemplates(r, "blk[0]", id);
                                          return boost::none;
                                      } },
                      BadDeviceCase { "updatePersonality",
                                      [](Handler &h, Id id) -> Err {
                                          ipc::KvPersonalityResult r;
                                          // On failure the result must carry no personality, only
                                          // the error record returned below.
                                          h.updatePersonality(r, "blk[0]", "", "", "bkall", {}, id);
                                          EXPECT_FALSE(r.__isset.personality);
                                          return r.error;
                                      } },
                      BadDeviceCase { "removePersonality",
                                      [](Handler &h, Id id) -> Err {
                                          ipc::KvErr r;
                                          h.removePersonality(r, "blk[0]", id);
                                          return r;
                                      } },
                      BadDeviceCase { "getPersonality",
                                      [](Handler &h, Id id) -> Err {
                                          ipc::KvPersonalityResult r;
                                          h.getPersonality(r, "blk[0]", id);
                                          return r.error;
                                      } },
                      BadDeviceCase { "getPersonalityInfo",
                                      [](Handler &h, Id id) -> Err {
                                          ipc::KvPersonalityResult r;
                                          h.getPersonalityInfo(r, "blk[0]", id);
                                          return r.error;
                                      } },
                      BadDeviceCase { "setParamValue",
                                      [](Handler &h, Id id) -> Err {
                                          ipc::KvErr r;
                                          h.setParamValue(r, "blk[0]", "label", "x", id);
                                          return r;
                                      } },
                      BadDeviceCase { "getConstraints",
                                      [](Handler &h, Id id) -> Err {
                                          std::vector<ipc::KvConstraint> r;
                                          h.getConstraints(r, "blk[0]", id);
                                          return boost::none;
                                      } },
                      BadDeviceCase { "getRoutes",
                                      [](Handler &h, Id id) -> Err {
                                          ipc::KvRouteResult r;
                                          h.getRoutes(r, id);
                                          return r.error;
                                      } },
                      BadDeviceCase { "updateRoute",
                                      [](Handler &h, Id id) -> Err {
                                          ipc::KvErr r;
                                          // check() runs before lastRouteUpdate is stored, so the
                                          // content of the default update never matters here.
                                          h.updateRoute(r, ipc::KvRouteUpdate(), id);
                                          return r;
                                      } },
                      BadDeviceCase { "setAliases",
                                      [](Handler &h, Id id) -> Err {
                                          ipc::KvErr r;
                                          h.setAliases(r, "blk[0]", id, { "a" });
                                          return r;
                                      } },
                      BadDeviceCase { "getAliases",
                                      [](Handler &h, Id id) -> Err {
                                          std::vector<std::string> r;
                                          h.getAliases(r, "blk[0]", id);
                                          return boost::none;
                                      } }),
    [](const ::testing::TestParamInfo<BadDeviceCase> &info) {
        return std::string(info.param.operation);
    });

} // namespace
