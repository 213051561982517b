// The design manager's notices, device-set check and design queries, on
// temporary copies of the shared design fixture with the design validator
// of the validation library. Expected notices are derived in
// tests/data/design_manager/BH/README.md.

#include "KvDesignManagerTestSupport.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/schematic/IKvSchematicGenerator.h"
#include "config_toolkit/schematic/KvSchematicContent.h"
#include "config_toolkit/schematic/KvSchematicStyle.h"
#include "config_toolkit/schematic/KvShape.h"
#include "config_toolkit/validation/KvDesignValidator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::IKvDesignManager;
using config_hw::KvDesignManager;

namespace {

const QString noticesFirst = QStringLiteral("SYN5-CAT[0]");
const QString noticesOther = QStringLiteral("SYN2-OPEN[0]");
const QString noticesSecond = QStringLiteral("SYN5-CAT[1]");

QString noticesMissingText(const QString &id)
{
    return QStringLiteral("The device '%1' is expected to be in the *.orvo file but it is not "
                          "present. There may be an inconsistency between the *.orvo file and "
                          "the makefile target configuration.")
        .arg(id);
}

QString noticesExtraText(const QString &id)
{
    return QStringLiteral("The device '%1' is present in the *.orvo file but is not expected to "
                          "be. There may be an inconsistency between the *.orvo file and the "
                          "makefile target configuration.")
        .arg(id);
}

QString noticesRoutingInfo(const QString &id, const QString &display)
{
    return QStringLiteral("2|hw/%1/|%2: Routing Resources|There are reserved routing resources. "
                          "See the Tressik for more information.||root")
        .arg(id, display);
}

class DesignManagerNoticesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        world.addTemplates(kvtest::dataPath(QStringLiteral("design_manager/BH/templates")));
        world.services.makeDesignValidator = validation::makeDesignValidator;
        // Content as one directory: the device-support library check, which
        // this fixture would fail, stays out of the lists.
        world.services.pathUtils = &oneDirectory;
    }

    void openShared()
    {
        manager = world.openFixture(dir.path());
        ASSERT_TRUE(manager);
    }

    IKvDesignManager &design() { return *manager; }

    std::vector<const devicedb::KvDcDevice *> fixtureDevices() const
    {
        return { world.device(QStringLiteral("SYN5-CAT")),
                 world.device(QStringLiteral("SYN2-OPEN")),
                 world.device(QStringLiteral("SYN5-CAT")) };
    }

    QTemporaryDir dir;
    kvtest::KvDesignManagerWorld world;
    content::KvExplicitLocationPathUtils oneDirectory {
        QDir(kvtest::dataPath(QStringLiteral("design_manager"))),
        QDir(kvtest::dataPath(QStringLiteral("design_manager/tools"))), 3
    };
    std::unique_ptr<KvDesignManager> manager;
};

// --- The device set -------------------------------------------------------------

struct NoticesDeviceSetCase
{
    const char *name;
    boost::optional<std::vector<QString>> expected;
    // The lines under "Mismatches found:", none for success.
    QStringList lines;
};

void PrintTo(const NoticesDeviceSetCase &c, std::ostream *os) { *os << c.name; }

class DesignManagerNoticesDeviceSetTest : public DesignManagerNoticesTest,
                                          public ::testing::WithParamInterface<NoticesDeviceSetCase>
{
};

TEST_P(DesignManagerNoticesDeviceSetTest, MismatchesAreListedUnderOneError)
{
    openShared();
    const NoticesDeviceSetCase &c = GetParam();
    design().setExpectedDevices(c.expected);
    const KvError result = design().verifyDeviceSet();
    if (c.lines.isEmpty()) {
        EXPECT_EQ(result, KvError::success());
        return;
    }
    EXPECT_EQ(result.code, -1);
    EXPECT_EQ(result.message(),
              QStringLiteral("Mismatches found:\n    ") + c.lines.join(QStringLiteral("\n    ")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesignManagerNoticesDeviceSetTest,
    ::testing::Values(
        NoticesDeviceSetCase { "none_expected", boost::none, {} },
        NoticesDeviceSetCase {
            "all_present", std::vector<QString> { noticesSecond, noticesOther, noticesFirst }, {} },
        // Missing ones first, in the expected list's order; then the
        // unexpected ones in design order.
        NoticesDeviceSetCase {
            "one_missing_one_extra",
            std::vector<QString> { QStringLiteral("SYN-9[0]"), noticesFirst, noticesSecond },
            { noticesMissingText(QStringLiteral("SYN-9[0]")), noticesExtraText(noticesOther) } },
        NoticesDeviceSetCase { "empty_list_expects_nothing",
                               std::vector<QString>(),
                               { noticesExtraText(noticesFirst), noticesExtraText(noticesOther),
                                 noticesExtraText(noticesSecond) } },
        NoticesDeviceSetCase { "empty_id_is_never_missing",
                               std::vector<QString> { QString() },
                               { noticesExtraText(noticesFirst), noticesExtraText(noticesOther),
                                 noticesExtraText(noticesSecond) } },
        NoticesDeviceSetCase {
            "case_sensitive",
            std::vector<QString> { QStringLiteral("syn-1[0]"), noticesOther, noticesSecond },
            { noticesMissingText(QStringLiteral("syn-1[0]")), noticesExtraText(noticesFirst) } }),
    [](const ::testing::TestParamInfo<NoticesDeviceSetCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(DesignManagerNoticesTest, EmptyArgumentKeepsTheExpectedDevices)
{
    openShared();
    design().setExpectedDevices(std::vector<QString> { noticesFirst, noticesOther });
    design().setExpectedDevices(boost::none);
    EXPECT_EQ(design().verifyDeviceSet().message(),
              QStringLiteral("Mismatches found:\n    ") + noticesExtraText(noticesSecond));
}

TEST_F(DesignManagerNoticesTest, WithoutAValidatorMakerNothingMismatches)
{
    world.services.makeDesignValidator = nullptr;
    openShared();
    design().setExpectedDevices(std::vector<QString>());
    EXPECT_EQ(design().verifyDeviceSet(), KvError::success());
    EXPECT_TRUE(design().notices().empty());
}

// Every validator a reload makes gets the stored expected devices: without
// them a reload made a mismatching design pass.
struct NoticesReloadCase
{
    const char *name;
    std::function<void(DesignManagerNoticesTest &, IKvDesignManager &, const QString &)> reload;
};

void PrintTo(const NoticesReloadCase &c, std::ostream *os) { *os << c.name; }

class DesignManagerNoticesReloadTest : public DesignManagerNoticesTest,
                                       public ::testing::WithParamInterface<NoticesReloadCase>
{
public:
    std::vector<const devicedb::KvDcDevice *> devices() const { return fixtureDevices(); }
    const devicedb::KvDcDevice *broken() const { return world.brokenDevice(); }
};

TEST_P(DesignManagerNoticesReloadTest, ExpectedDevicesSurviveTheReload)
{
    openShared();
    design().setExpectedDevices(std::vector<QString> { noticesFirst, noticesSecond });
    const KvError before = design().verifyDeviceSet();
    ASSERT_EQ(before.message(),
              QStringLiteral("Mismatches found:\n    ") + noticesExtraText(noticesOther));

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    GetParam().reload(*this, design(), elsewhere.path());

    EXPECT_EQ(design().verifyDeviceSet(), before);
    // The reloaded validator's own notices carry the warning as well.
    const QStringList notices = kvtest::designNoticeTexts(design().notices());
    EXPECT_TRUE(notices.contains(QStringLiteral("1|hw//|%1: Device set verification|%2||root")
                                     .arg(noticesOther, noticesExtraText(noticesOther))))
        << notices.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesignManagerNoticesReloadTest,
    ::testing::Values(
        NoticesReloadCase {
            "save_as_elsewhere",
            [](DesignManagerNoticesTest &, IKvDesignManager &m, const QString &elsewhere) {
                ASSERT_EQ(
                    m.saveAs(QFileInfo(QDir(elsewhere).filePath(QStringLiteral("moved.orvo")))),
                    KvError::success());
            } },
        NoticesReloadCase {
            "generated_source_dir",
            [](DesignManagerNoticesTest &, IKvDesignManager &m, const QString &elsewhere) {
                m.setGeneratedSourceDir(QDir(elsewhere));
            } },
        NoticesReloadCase { "same_devices_again",
                            [](DesignManagerNoticesTest &t, IKvDesignManager &m, const QString &) {
                                m.setDevices(
                                    static_cast<DesignManagerNoticesReloadTest &>(t).devices());
                            } },
        // A rebuild that fails part-way keeps the validator it had.
        NoticesReloadCase { "failed_rebuild",
                            [](DesignManagerNoticesTest &t, IKvDesignManager &m, const QString &) {
                                auto &self = static_cast<DesignManagerNoticesReloadTest &>(t);
                                std::vector<const devicedb::KvDcDevice *> devices = self.devices();
                                devices.push_back(self.broken());
                                EXPECT_THROW(m.setDevices(devices), std::exception);
                            } }),
    [](const ::testing::TestParamInfo<NoticesReloadCase> &info) {
        return std::string(info.param.name);
    });

// --- The design's notices --------------------------------------------------------

TEST_F(DesignManagerNoticesTest, ReservedRoutingResourcesInformEveryDevice)
{
    openShared();
    EXPECT_EQ(kvtest::designNoticeTexts(design().notices()),
              (QStringList { noticesRoutingInfo(noticesFirst, QStringLiteral("SYN5-CAT (0)")),
                             noticesRoutingInfo(noticesOther, QStringLiteral("SYN2-OPEN")),
                             noticesRoutingInfo(noticesSecond, QStringLiteral("SYN5-CAT (1)")) }));
}

// The reserved/ design of tests/data/design_manager/BH: SYN5-CAT (SYN-1's
// chip with a category that takes every block, so its personalities are
// evaluated) with its block peri[0] reserved, and SYN-1. No routing
// resource is reserved and no net exists: the error is the only notice.
TEST_F(DesignManagerNoticesTest, OccupiedReservedBlockIsAnErrorWithItsFixup)
{
    ASSERT_TRUE(
        kvtest::copyDirectory(kvtest::dataPath(QStringLiteral("design_manager")), dir.path()));
    world.addTemplates(dir.filePath(QStringLiteral("templates")));
    manager = world.open(dir.filePath(QStringLiteral("BH/reserved/reserved.orvo")));
    ASSERT_TRUE(manager);
    const QString device = QStringLiteral("SYN5-CAT[0]");
    EXPECT_TRUE(design().notices().empty());

    ASSERT_EQ(design().setPersonality(device, QStringLiteral("peri[0]"), QString(),
                                      QStringLiteral("synclk"), {}),
              KvError::success());
    const QString listPath = QDir(dir.filePath(QStringLiteral("BH/reserved")))
                                 .absoluteFilePath(QStringLiteral("kvreservedresources.list"));
    // The owner path ends in the personality's template key (id and
    // version), as every personality's owner path does.
    EXPECT_EQ(
        kvtest::designNoticeTexts(design().notices()),
        QStringList {
            QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/synclk-1.0|SYN5-CAT: Peripheral clocks|The "
                           "resource 'Peripheral clocks' is being managed by the BSP using "
                           "the HAL but has also been enabled here. Either disable the "
                           "resource here or edit the reservation file and corresponding "
                           "source code.\n%1|1(0=SYN5-CAT[0],1=peri[0],2=Peripheral "
                           "clocks):Disable Peripheral clocks|root")
                .arg(listPath) });

    // Taking it away again clears the error: the validator was reset.
    ASSERT_EQ(design().setPersonality(device, QStringLiteral("peri[0]"), QString(), QString(), {}),
              KvError::success());
    EXPECT_TRUE(design().notices().empty());
}

// Validator notices come first, then each device's routing notices. The
// congested design of the routes tests (tests/data/design_manager/BI/README.md)
// has no reserved list and fails to route with one overuse notice; an empty
// expected-device list adds the validator's one warning.
TEST_F(DesignManagerNoticesTest, RoutingNoticesFollowTheValidators)
{
    ASSERT_TRUE(
        kvtest::copyDirectory(kvtest::dataPath(QStringLiteral("design_manager/BI")), dir.path()));
    world.addTemplates(dir.filePath(QStringLiteral("templates")));
    manager = world.open(dir.filePath(QStringLiteral("congested/congested.orvo")));
    ASSERT_TRUE(manager);
    design().setExpectedDevices(std::vector<QString>());

    const std::vector<KvDesignNotice> all = design().notices();
    ASSERT_EQ(all.size(), 2u) << kvtest::designNoticeTexts(all).join('\n').toStdString();
    EXPECT_EQ(kvtest::designNoticeText(all[0]),
              QStringLiteral("1|hw//|SYN-1[0]: Device set verification|%1||root")
                  .arg(noticesExtraText(QStringLiteral("SYN-1[0]"))));
    EXPECT_EQ(all[1].message,
              QStringLiteral("Resources 'AMUXBUS_B_R' are overused between nets "
                             "'blk[0].sub[0].q[0], zaf[0].out_t[1]'"));
}

// --- Configurators ------------------------------------------------------------------

TEST_F(DesignManagerNoticesTest, ConfiguratorDataIsCreatedOnFirstWrite)
{
    openShared();
    const QString configurator = QStringLiteral("sensing");
    EXPECT_TRUE(design().configuratorSettings(configurator).empty());
    EXPECT_TRUE(design().configuratorCustomData(configurator).empty());
    ASSERT_FALSE(design().isModified());

    EXPECT_EQ(design().setConfiguratorSetting(configurator, QStringLiteral("rate"),
                                              QStringLiteral("50"), QStringLiteral("int")),
              KvError::success());
    EXPECT_TRUE(design().isModified());
    EXPECT_EQ(design().setConfiguratorCustomData(configurator, QStringLiteral("notes"),
                                                 QStringLiteral("<b>kept</b>")),
              KvError::success());
    EXPECT_EQ(design().configuratorSettings(configurator),
              (config_hw::KvConfiguratorSettingsMap {
                  { QStringLiteral("rate"), { QStringLiteral("50"), QStringLiteral("int") } } }));
    EXPECT_EQ(design().configuratorCustomData(configurator),
              (config_hw::KvConfiguratorCustomDataMap {
                  { QStringLiteral("notes"), QStringLiteral("<b>kept</b>") } }));
    EXPECT_TRUE(design().configuratorSettings(QStringLiteral("other")).empty());

    // Written with the design and read back.
    ASSERT_EQ(design().save(), KvError::success());
    manager.reset();
    manager = world.open(QDir(dir.path()).filePath(QStringLiteral("design.orvo")));
    ASSERT_TRUE(manager);
    EXPECT_EQ(design().configuratorSettings(configurator).size(), 1u);
    EXPECT_EQ(design().configuratorCustomData(configurator).at(QStringLiteral("notes")),
              QStringLiteral("<b>kept</b>"));
}

// --- Queries ------------------------------------------------------------------------

TEST_F(DesignManagerNoticesTest, CodePreviewTexts)
{
    openShared();
    // No personality there: the empty text, not an error message.
    EXPECT_EQ(design().codePreview(noticesFirst, QStringLiteral("nimlo[0]")), QString());
    // A location whose text differs from the personality's normalised one.
    EXPECT_EQ(design().codePreview(noticesFirst, QStringLiteral("peri[0].x")), QString());
    // A personality without firmware items: the note and one more line break.
    EXPECT_EQ(design().codePreview(noticesFirst, QStringLiteral("peri[0]")),
              QStringLiteral("/* NOTE: This is a preview only. It combines elements of the .c "
                             "and .h files. */\n\n\n"));

    ASSERT_EQ(design().setPersonality(noticesFirst, QStringLiteral("zaf[0]"), QString(),
                                      QStringLiteral("bhbroken"), {}),
              KvError::success());
    const QString broken = design().codePreview(noticesFirst, QStringLiteral("zaf[0]"));
    EXPECT_TRUE(broken.startsWith(QStringLiteral("Unable to generate code. ")))
        << broken.toStdString();
    EXPECT_TRUE(broken.contains(QStringLiteral("bh_no_such_value"))) << broken.toStdString();
}

TEST_F(DesignManagerNoticesTest, ResourceCategoriesInDisplayOrder)
{
    openShared();
    QStringList names;
    for (const devicedb::KvResourceCategory &category : design().resourceCategories(noticesOther))
        names << category.fileName;
    // Display priorities 1, 2, 3 in the family's view.
    EXPECT_EQ(names, (QStringList { "sense", "clk", "aux" }));
}

TEST_F(DesignManagerNoticesTest, CategoryWithoutBlocksIsAddedEmptyAndKept)
{
    openShared();
    devicedb::KvResourceCategory absent;
    absent.fileName = QStringLiteral("bh_absent");
    absent.displayName = QStringLiteral("Absent");
    std::vector<config_hw::KvBlockLocationInfo> &blocks =
        design().categoryBlocks(noticesFirst, absent);
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(&design().categoryBlocks(noticesFirst, absent), &blocks);
    EXPECT_EQ(manager->deviceDesign(noticesFirst).blocksByCategory().count(absent), 1u);
}

TEST_F(DesignManagerNoticesTest, UsedNamesOfTheAnalogDiagramAddTheRoutes)
{
    openShared();
    const std::unordered_set<std::string> blocksOnly =
        manager->usedResourceNames(noticesFirst, false);
    EXPECT_EQ(blocksOnly, (std::unordered_set<std::string> { "blk[0].sub[0]", "peri[0]" }));

    const std::unordered_set<std::string> withRoutes =
        manager->usedResourceNames(noticesFirst, true);
    // Net B's route is locked to the A-bus switch pair.
    EXPECT_EQ(withRoutes.count("amuxt1_aa_sl"), 1u);
    EXPECT_EQ(withRoutes.count("amuxt1_aa_sr"), 1u);
    for (const std::string &name : blocksOnly)
        EXPECT_EQ(withRoutes.count(name), 1u) << name;
    for (const config_hw::KvDesignRoute &route : design().routes(noticesFirst).routes) {
        for (const QString &terminal : route.terminals)
            EXPECT_EQ(withRoutes.count(terminal.toStdString()), 1u) << terminal.toStdString();
    }
}

TEST_F(DesignManagerNoticesTest, SchematicDataIsEmptyWithoutAGenerator)
{
    openShared();
    // The family of SYN2-OPEN has no die view: no diagram of any kind.
    for (int kind : { 0, 1, 2 })
        EXPECT_EQ(design().schematicData(noticesOther, kind), nullptr) << kind;
    EXPECT_EQ(design().schematicData(noticesFirst, 7), nullptr);
}

// SYN5-CAT has a pin package (SYN-1's): its package diagram is the generator's content
// with its styles, the names in use being the personalities' locations.
TEST_F(DesignManagerNoticesTest, PackageDiagramCopiesTheGeneratorsContent)
{
    openShared();
    const std::shared_ptr<schematic::KvSchematicData> data =
        design().schematicData(noticesFirst, 1);
    ASSERT_NE(data, nullptr);
    const schematic::IKvSchematicGenerator *generator =
        manager->deviceDesign(noticesFirst).schematicGenerator(1);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(data->shapeIds, generator->schematicData().shapeIds);
    EXPECT_EQ(data->styles.size(), generator->styles().size());
    EXPECT_EQ(data->shapeStyles,
              generator->shapeStyles(manager->usedResourceNames(noticesFirst, false)));
}

// SYN5-CAT's package is QFN4 of synth/dies1's pins file: four-sided, leads
// outside, x = y = 2, so the body is 620 square at (100, 100). Its pads
// bring six legend entries (no pad P1.2 on pin 6: No Connect; VSS: Power;
// VREF: Dedicated; the ports: GPIO), ids 0 to 12 with a frame 110 high at
// y = 100 + 620 + 200; body 13, title 14, marker 15; then four ids per pin.
// Pin names keep the reader's form (P0.2 as P0[2]); the resource names
// come from the view's pattern gpio[0].port[%1].pin[%2].
TEST_F(DesignManagerNoticesTest, PackageDiagramDrawsTheDevicesPackage)
{
    openShared();
    const std::shared_ptr<schematic::KvSchematicData> data =
        design().schematicData(noticesFirst, 1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->shapeIds.size(), 38u);
    const auto text = [&](const std::string &id) {
        const auto *shape = dynamic_cast<const schematic::KvShapeText *>(data->shapes.at(id).get());
        return shape ? shape->text : std::string("(not a text)");
    };
    const auto polygon = [&](const std::string &id) {
        const auto *shape =
            dynamic_cast<const schematic::KvShapePolygon *>(data->shapes.at(id).get());
        return shape ? shape : nullptr;
    };
    const std::vector<std::string> legend { "No Connect", "Assigned", "Power",
                                            "Error",      "Dedicated", "GPIO" };
    for (std::size_t k = 0; k < legend.size(); ++k)
        EXPECT_EQ(text(std::to_string(2 * k + 1)), legend[k]);
    ASSERT_NE(polygon("12"), nullptr);
    EXPECT_EQ(polygon("12")->points[0].y, 920);
    EXPECT_EQ(polygon("12")->points[2].y, 1030);
    EXPECT_EQ(polygon("13")->points[2].x, 720);
    EXPECT_EQ(text("14"), "SYN5-CAT (QFN4)");

    struct Pin
    {
        const char *name;
        double x, y;
        std::string color;
        std::vector<std::string> resources;
        const char *tooltip;
    };
    const Pin pins[] = {
        { "SDA", 20, 350, "0xFFFFFF", { "gpio[0].port[0].pin[0]" },
          "SDA\nblk[0].io[0]\nblk[0].an[0]\n" },
        { "SCL", 20, 420, "0xFFA500", { "gpio[0].port[0].pin[1]" },
          "SCL\nblk[0].an[0]\nblk[0].an[0]\nblk[0].clk[0]\nblk[0].io[1]\n" },
        { "VSS", 350, 720, "0xD3D3D3", {}, "VSS\n" },
        { "P0[2]", 420, 720, "0xFFFFFF", { "gpio[0].port[0].pin[2]" },
          "P0[2]\nblk[0].io[1]:2\nnone[0].x[0]\n" },
        { "P1[0]", 720, 420, "0xFFFFFF", { "gpio[0].port[1].pin[0]" },
          "P1[0]\nblk[0].io[0]\nblk[0].an[0]\n" },
        { "P1[2]", 720, 350, "0x000000", {}, "P1[2]\n" },
    };
    ASSERT_EQ(data->components.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const int base = 16 + 4 * int(i);
        const schematic::KvSchematicComponent &component = data->components[i];
        EXPECT_EQ(component.id, std::to_string(base + 3));
        EXPECT_EQ(component.resources, pins[i].resources) << i;
        const schematic::KvShapePolygon *rect = polygon(std::to_string(base));
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->points[0].x, pins[i].x) << i;
        EXPECT_EQ(rect->points[0].y, pins[i].y) << i;
        EXPECT_EQ(rect->tooltip, pins[i].tooltip) << i;
        EXPECT_EQ(rect->styles.at("unused").normal.brush.color, pins[i].color) << i;
        EXPECT_EQ(text(std::to_string(base + 1)), std::to_string(i + 1));
        EXPECT_EQ(text(std::to_string(base + 2)), pins[i].name);
    }
    // Every shape has a style; a pin in use is green.
    EXPECT_EQ(data->shapeStyles.size(), 38u);
    std::unordered_set<std::string> everyPin;
    for (const Pin &pin : pins)
        everyPin.insert(pin.resources.begin(), pin.resources.end());
    const schematic::IKvSchematicGenerator *generator =
        manager->deviceDesign(noticesFirst).schematicGenerator(1);
    const auto green = generator->shapeStyles(everyPin);
    std::string greenId;
    for (const schematic::KvSchematicStyle &style : generator->styles())
        if (style.style.normal.brush.color == schematic::colorGreen())
            greenId = style.id;
    for (int pin : { 0, 1, 3, 4 })
        EXPECT_EQ(green.at(std::to_string(16 + 4 * pin)), greenId) << pin;
    EXPECT_NE(green.at("24"), greenId);
}

// SYN5-CAT's analog and clock diagrams are one drawing
// (tests/data/chip_builder/devices/synth5/dies5/schematics): peri[0], the
// wounded blk[1] (gone with its rectangle), net B's switches AMUXT1_AA_SL
// and amuxt1_aa_sr, a switch no route takes, and net B's wire AMUXBUS_A_L.
// Styles, from the shape reader's looks: 0 the file's own (none), 1 and 2
// a component shape used and unused, 3 and 4 a wire used and unused.
// peri[0] holds a personality; the switches and the wire are in use only
// where the routes count, in the analog diagram.
struct NoticesDiagramCase
{
    int kind;
    std::map<std::string, std::string> shapeStyles;
};

class DesignManagerDiagrams : public DesignManagerNoticesTest,
                              public ::testing::WithParamInterface<NoticesDiagramCase>
{
};

TEST_P(DesignManagerDiagrams, StyleTheResourcesInUse)
{
    openShared();
    const std::shared_ptr<schematic::KvSchematicData> data =
        design().schematicData(noticesFirst, GetParam().kind);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->shapeIds, (std::vector<std::string> { "1", "7", "10", "13", "16" }));
    std::vector<std::vector<std::string>> resources;
    for (const schematic::KvSchematicComponent &component : data->components)
        resources.push_back(component.resources);
    EXPECT_EQ(resources,
              (std::vector<std::vector<std::string>> {
                  { "peri[0]" }, { "amuxt1_aa_sl" }, { "amuxt1_aa_sr" }, { "amuxt1_ab_sl" }, {} }));
    std::vector<std::string> styleIds;
    for (const schematic::KvSchematicStyle &style : data->styles)
        styleIds.push_back(style.id);
    EXPECT_EQ(styleIds, (std::vector<std::string> { "0", "1", "2", "3", "4" }));
    const std::map<std::string, std::string> shapeStyles(data->shapeStyles.begin(),
                                                         data->shapeStyles.end());
    EXPECT_EQ(shapeStyles, GetParam().shapeStyles);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DesignManagerDiagrams,
    ::testing::Values(
        NoticesDiagramCase {
            0, { { "1", "1" }, { "7", "1" }, { "10", "1" }, { "13", "2" }, { "16", "3" } } },
        NoticesDiagramCase {
            2, { { "1", "1" }, { "7", "2" }, { "10", "2" }, { "13", "2" }, { "16", "4" } } }),
    [](const auto &info) { return "kind" + std::to_string(info.param.kind); });

TEST_F(DesignManagerNoticesTest, EmptyListIsAlwaysEmpty)
{
    openShared();
    EXPECT_TRUE(design().emptyList(QStringLiteral("a"), QStringLiteral("b"), true, 3).empty());
}

} // namespace
