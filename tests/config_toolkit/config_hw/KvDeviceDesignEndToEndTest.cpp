// One device of a design file, end to end: the design file of
// tests/data/device_design/ is read (with its templates) into a temporary
// directory, the device design of its SYN-1 device is built from the real
// device files, its instantiator binds and creates personalities over the
// real template manager, and the preplaced fitter routes its nets. Every
// expectation is derived by hand in tests/data/device_design/README.md.
#include "config_toolkit/config_hw/KvDeviceDesign.h"

#include "config_toolkit/fitter/KvFitterTestFakes.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/KvVersion.h"
#include "config_toolkit/config_hw/KvLockedResourcesManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/connections/IKvGlobalDesignContext.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/fitter/KvPreplacedFitter.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v2.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace orvo::config_toolkit;

// Once for the whole kv_config_hw_tests program: the device files and
// templates are validated against embedded schemas, and the schema
// processor's own unfreed objects are not ours to report.
KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipRoutingResource;

// Path of a file in the device_design fixture under the test data directory.
QString deviceDesignE2eData(const QString &name)
{
    return kvtest::dataPath(QStringLiteral("device_design/") + name);
}

// The design seen from the whole design: a design of this one device,
// answering from its personalities, and remembering which constraints the
// instantiator asked for.
class DeviceDesignE2eGlobal : public config_hw::IKvGlobalDesignContext
{
public:
    // The pattern is wrapped as ^(?:pattern)$, so it must match a whole location. For example,
    // "peri\[0\]" matches "peri[0]" but not "xperi[0]". With no design set (before SetUp binds one
    // or after TearDown) the result is empty, and null personality slots are skipped.
    std::vector<config_hw::KvPersonalityInfo>
    findPersonalities(const QString &pattern) const override
    {
        std::vector<config_hw::KvPersonalityInfo> found;
        if (!design)
            return found;
        const QRegularExpression matcher(QStringLiteral("^(?:%1)$").arg(pattern));
        for (const personalities::KvPersonality *personality :
             design->evaluator().personalitiesByLocation()) {
            if (personality && matcher.match(personality->location()).hasMatch())
                found.push_back(infoOf(*personality));
        }
        return found;
    }

    // Looks for an exact identifier-name match over the design's personalities. When none matches,
    // or no design is set, the base interface's answer is returned instead.
    KvResultOrError<config_hw::KvPersonalityInfo>
    personalityByName(const QString &name) const override
    {
        if (design) {
            for (const personalities::KvPersonality *personality :
                 design->evaluator().personalitiesByLocation()) {
                if (personality && personality->identifierName() == name)
                    return infoOf(*personality);
            }
        }
        return IKvGlobalDesignContext::personalityByName(name);
    }

    // Each query is recorded in asked before anything else, even when no design is set; repeated
    // queries collapse into one set entry. The result is every constraint of any personality whose
    // device id and target location both equal the query.
    std::vector<std::shared_ptr<validation::KvConstraintBase>>
    constraints(const QString &deviceId, const QString &location) const override
    {
        asked.emplace(deviceId, location);
        std::vector<std::shared_ptr<validation::KvConstraintBase>> found;
        if (!design)
            return found;
        for (const personalities::KvPersonality *personality :
             design->evaluator().personalitiesByLocation()) {
            if (!personality)
                continue;
            for (const auto &constraint : personality->paramConstraints()) {
                if (constraint->deviceId() == deviceId && constraint->targetLocation() == location)
                    found.push_back(constraint);
            }
        }
        return found;
    }

    // Set only while the device design exists. It is cleared in TearDown and before the design is
    // replaced, so the overrides never reach a destroyed design.
    config_hw::KvDeviceDesign *design = nullptr;
    // Mutable because the recording happens inside the const constraints override.
    mutable std::set<std::pair<QString, QString>> asked;

private:
    // Fills only location, device id and identifier name. The device id is converted from the
    // design's std::string id, so design must be non-null here; both callers check that first.
    config_hw::KvPersonalityInfo infoOf(const personalities::KvPersonality &personality) const
    {
        config_hw::KvPersonalityInfo info;
        info.location = personality.chipLocation();
        info.deviceId = QString::fromStdString(design->deviceId());
        info.identifierName = personality.identifierName();
        return info;
    }
};

class DeviceDesignEndToEnd : public ::testing::Test
{
protected:
    // The device is loaded once for the whole suite, with every block category, through the fitter
    // test helper. The suite owns the heap-allocated cache and device.
    static void SetUpTestSuite()
    {
        cache = new devicedb::KvDeviceDataCache;
        device = fittertest::fitterLoadSyn1WithEveryBlockCategory(*cache);
        ASSERT_NE(device, nullptr);
    }

    // Deletes the device, then the cache, and resets both pointers so no later use sees freed
    // objects.
    static void TearDownTestSuite()
    {
        delete device;
        delete cache;
        device = nullptr;
        cache = nullptr;
    }

    void SetUp() override
    {
        // Repeats the suite-level check, so each test stops here if loading the device failed.
        ASSERT_NE(device, nullptr);
        // The three templates are added before the design file is opened through the context that
        // refers to this manager, and before the device design's instantiator uses it.
        for (const char *file : { "dd_clock.kvpersonality", "dd_source.kvpersonality",
                                  "dd_source_alt.kvpersonality" }) {
            auto read = personalities::readPersonalityTemplate(
                QFileInfo(deviceDesignE2eData(QStringLiteral("templates/") + file)), context);
            ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
            templates.addTemplate(std::move(read.value()));
        }
        // Only the template manager and tool version are set on services; its other members keep
        // their defaults.
        services.templateManager = &templates;
        services.toolVersion = toolVersion;

        ASSERT_TRUE(dir.isValid());
        // The design is copied into the temporary directory, so the test can write beside it (the
        // reserved-resources list) and changes never reach the fixture.
        const QString path = dir.filePath(QStringLiteral("syn1_design.orvo"));
        ASSERT_TRUE(QFile::copy(deviceDesignE2eData(QStringLiteral("syn1_design.orvo")), path));
        auto opened = projmgmt::KvDesignFile::open(QFileInfo(path), context);
        ASSERT_TRUE(opened.hasValue()) << opened.error().message().toStdString();
        designFile = std::move(opened.value());

        // A one-entry catalogue maps "SYN-1" to the shared device. The design file's entries are
        // resolved against it, and the pointer check below confirms the entry found this device.
        devicedb::KvDeviceMap catalogue;
        catalogue.insert(QStringLiteral("SYN-1"), device);
        const std::vector<projmgmt::KvDeviceEntry> entries =
            designFile->devices()->deviceEntries(catalogue);
        ASSERT_EQ(entries.size(), 1u);
        const projmgmt::KvDeviceEntry &entry = entries[0];
        ASSERT_EQ(entry.device, device);
        // The last argument is null, so there is no reserved-resources manager and no
        // reservations. global.design is set only after construction, so the context has no design
        // during it.
        design = std::make_unique<config_hw::KvDeviceDesign>(
            *entry.device, entry.deviceId, entry.displayName, designFile->fileInfo(),
            entry.entry->netlist(), entry.entry->blockConfig(), &services, &global, nullptr);
        global.design = design.get();
    }

    // Only the raw pointer is cleared; the design, the file and the directory are destroyed with
    // the fixture.
    void TearDown() override { global.design = nullptr; }

    // Returns null when no personality sits at the location.
    personalities::KvPersonality *at(const char *location)
    {
        return design->evaluator().personalityAt(QString::fromUtf8(location));
    }

    // Returns the ids of the templates the manager offers at the location for this device and
    // hierarchy. They are sorted so comparisons do not depend on the manager's order.
    QStringList templatesAt(const char *location)
    {
        QStringList ids;
        for (const personalities::KvPersonalityTemplateData *t : templates.availableTemplates(
                 *design->deviceContext().candidateFinder, design->resourceHierarchy(), *device,
                 KvFitChipLocation(QString::fromUtf8(location))))
            ids << t->id();
        ids.sort();
        return ids;
    }

    static devicedb::KvDeviceDataCache *cache;
    static devicedb::KvDcDevice *device;

    // toolVersion, schemas and templates are declared before context, so they are constructed
    // before its initializer takes their addresses.
    KvToolVersionInfo toolVersion = readToolVersionInfo();
    xml_utils::KvXmlSchemaCache schemas { KvVersion(1, 0, -1, -1) };
    content::KvPersonalityTemplateManager templates;
    // The first argument is null, so the context has no path utilities.
    KvDesignFileContext context { nullptr, &templates, &toolVersion, nullptr, &schemas };
    config_hw::KvToolkitServices services;
    DeviceDesignE2eGlobal global;
    // Declared before designFile and design, so both are destroyed before the temporary directory
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<projmgmt::KvDesignFile> designFile;
    std::unique_ptr<config_hw::KvDeviceDesign> design;
};

devicedb::KvDeviceDataCache *DeviceDesignEndToEnd::cache = nullptr;
devicedb::KvDcDevice *DeviceDesignEndToEnd::device = nullptr;

// The design's one personality is bound to the device: it sits in the
// evaluator under its location with the stored values, and the Netlist
// section's nets join their ports in the connectivity.
TEST_F(DeviceDesignEndToEnd, BindsThePersonalitiesAndNetsOfTheDesignFile)
{
    EXPECT_EQ(design->deviceId(), "SYN-1[0]");
    EXPECT_EQ(design->displayName(), "");
    EXPECT_EQ(design->resourceHierarchy().root().name, QStringLiteral("SYN-1"));
    // Only the stored source at blk[0].sub[0] is bound; peri[0] stays empty until it is
    // auto-instantiated.
    EXPECT_EQ(design->evaluator().personalitiesByLocation().size(), 1);
    personalities::KvPersonality *source = at("blk[0].sub[0]");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->personalityTemplate()->id(), QStringLiteral("ddsrc"));
    EXPECT_EQ(source->param(QStringLiteral("label"))->value(), QStringLiteral("sensor"));
    EXPECT_EQ(at("peri[0]"), nullptr);
    // No reserved-resources manager: nothing is reserved.
    EXPECT_TRUE(design->reservations().empty());

    // The connection set of analog[0] includes the queried location itself, plus the two amuxa
    // ports its net joins.
    const config_hw::KvLocationSet analog =
        design->connectivity().connectionsOf(KvFitChipLocation("ovak[0].analog[0]"));
    EXPECT_EQ(analog,
              (config_hw::KvLocationSet { KvFitChipLocation("ovak[0].amuxa[0]"),
                                          KvFitChipLocation("ovak[0].amuxa[2]"),
                                          KvFitChipLocation("ovak[0].analog[0]") }));
}

// One identifier-name case; name doubles as the test-name suffix through the lambda below.
struct DeviceDesignE2eNameRow
{
    const char *name;
    const char *location;
    const char *before; // with only the source placed
    const char *after; // once the clock sits on peri[0]
};

// Prints only the row's name, so gtest output shows it instead of the raw struct.
void PrintTo(const DeviceDesignE2eNameRow &row, std::ostream *out) { *out << row.name; }

class DeviceDesignE2eNames : public DeviceDesignEndToEnd,
                             public ::testing::WithParamInterface<DeviceDesignE2eNameRow>
{
};

// The identifier name is the personality's (its alias when the block has
// one), else the text as given.
TEST_P(DeviceDesignE2eNames, IdentifierNameAt)
{
    // Each row checks the name before and after peri[0] is filled. Only "AliasOncePlaced" changes,
    // from "peri[0]" to "main_clock"; the other rows keep the same text.
    const DeviceDesignE2eNameRow &row = GetParam();
    const QString location = QString::fromUtf8(row.location);
    EXPECT_EQ(design->identifierNameAt(location), QString::fromUtf8(row.before));
    design->instantiator().autoInstantiate(QStringLiteral("peri[0]"));
    EXPECT_EQ(design->identifierNameAt(location), QString::fromUtf8(row.after));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceDesignE2eNames,
    ::testing::Values(
        DeviceDesignE2eNameRow { "PersonalityWithoutAlias", "blk[0].sub[0]", "blk_0_sub_0",
                                 "blk_0_sub_0" },
        DeviceDesignE2eNameRow { "AliasOncePlaced", "peri[0]", "peri[0]", "main_clock" },
        DeviceDesignE2eNameRow { "NoPersonality", "zaf[0]", "zaf[0]", "zaf[0]" },
        DeviceDesignE2eNameRow { "NotALocation", "zaf[0].in_p", "zaf[0].in_p", "zaf[0].in_p" },
        DeviceDesignE2eNameRow { "NoBracketAtAll", "SYN-1", "SYN-1", "SYN-1" }),
    [](const auto &info) { return std::string(info.param.name); });

// peri[0] has one template and blk[0].sub[0] two: the block with one is
// filled by itself; a personality is replaced by one of the other template
// through the instantiator of the real design.
TEST_F(DeviceDesignEndToEnd, TemplatesOfTheDeviceCreateAndReplacePersonalities)
{
    EXPECT_EQ(templatesAt("peri[0]"), QStringList { "ddclk" });
    EXPECT_EQ(templatesAt("blk[0].sub[0]"), (QStringList { "ddalt", "ddsrc" }));
    EXPECT_TRUE(templatesAt("zaf[0]").isEmpty());

    // peri[0] has exactly one template, so auto-instantiation picks ddclk. The design file's
    // personality list grows from 1 to 2, which shows the instantiator writes through to the
    // file's block config.
    design->instantiator().autoInstantiate(QStringLiteral("peri[0]"));
    personalities::KvPersonality *clock = at("peri[0]");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->personalityTemplate()->id(), QStringLiteral("ddclk"));
    EXPECT_EQ(designFile->devices()->deviceElements()[0]->blockConfig()->personalityList().size(),
              2u);

    // Replacing the source with ddalt changes the label from the stored "sensor" to "alternative",
    // so the replacement takes ddalt's values, not the old personality's.
    const KvError replaced = design->instantiator().setPersonality(
        QStringLiteral("blk[0].sub[0]"), QString(), QStringLiteral("ddalt"),
        config_hw::KvParamValueMap());
    ASSERT_FALSE(replaced.isError()) << replaced.message().toStdString();
    personalities::KvPersonality *alternative = at("blk[0].sub[0]");
    ASSERT_NE(alternative, nullptr);
    EXPECT_EQ(alternative->personalityTemplate()->id(), QStringLiteral("ddalt"));
    EXPECT_EQ(alternative->param(QStringLiteral("label"))->value(), QStringLiteral("alternative"));
}

// The source's Block parameter names "main_clock": once peri[0] (aliased
// "main clock") holds a personality, the source constrains that
// personality's divider, and placing it asked the design for exactly the
// constraints on peri[0] of this device.
TEST_F(DeviceDesignEndToEnd, SourceConstrainsTheDividerOfTheClockItNames)
{
    personalities::KvPersonality *source = at("blk[0].sub[0]");
    ASSERT_NE(source, nullptr);
    // Before peri[0] holds a personality, evaluation gives the source no constraint.
    design->evaluator().evaluateAll();
    EXPECT_TRUE(source->paramConstraints().empty());

    design->instantiator().autoInstantiate(QStringLiteral("peri[0]"));
    ASSERT_NE(at("peri[0]"), nullptr);
    // A set's count is 0 or 1, so this checks that placing the clock asked for the pair (SYN-1[0],
    // peri[0]) at least once.
    EXPECT_EQ(global.asked.count({ QStringLiteral("SYN-1[0]"), QStringLiteral("peri[0]") }), 1u);
    design->evaluator().evaluateAll();
    const auto constraints = source->paramConstraints();
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints[0]->deviceId(), QStringLiteral("SYN-1[0]"));
    EXPECT_EQ(constraints[0]->targetLocation(), QStringLiteral("peri[0]"));
    EXPECT_EQ(constraints[0]->paramId(), QStringLiteral("divider"));
}

// The preplaced fitter over the real device design routes both nets; the
// analog net has one way only, derived in the README.
TEST_F(DeviceDesignEndToEnd, FitterRoutesTheAnalogNetAlongItsOnlyPath)
{
    // A fitter over this one device with a recording code generator; routeResult gives this
    // design's routes.
    fitter::KvPreplacedFitter fitter(std::vector<fitter::IKvFitterDevice *> { design.get() },
                                     std::make_unique<fittertest::FitterRecordingCodeGen>());
    const fitter::KvDeviceRouteResult &result = fitter.routeResult(*design);
    ASSERT_FALSE(result.error.isError()) << result.error.message().toStdString();
    EXPECT_TRUE(result.notices.empty());
    ASSERT_EQ(result.routes.size(), 2u);

    // For each net, every parent node name maps to the names of its children, and leaves map to
    // empty sets. The analog net forks at AMUXBUS_A_L: one branch passes through two switches and
    // the bridge to amuxa[2], the other through sw_a_an to analog[0].
    const std::map<QString, std::map<QString, std::set<QString>>> expected {
        { "ovak[0].amuxa[0]",
          {
              { "p:.ovak[0].amuxa[0]", { "w:SYN-1.AMUXBUS_A_L" } },
              { "w:SYN-1.AMUXBUS_A_L", { "s:SYN-1.AMUXT1_AA_SL", "s:SYN-1.sw_a_an" } },
              { "s:SYN-1.AMUXT1_AA_SL", { "w:SYN-1.AmuxA1_bridge" } },
              { "w:SYN-1.AmuxA1_bridge", { "s:SYN-1.AMUXT1_AA_SR" } },
              { "s:SYN-1.AMUXT1_AA_SR", { "w:SYN-1.AMUXBUS_A_R" } },
              { "w:SYN-1.AMUXBUS_A_R", { "p:.ovak[0].amuxa[2]" } },
              { "p:.ovak[0].amuxa[2]", {} },
              { "s:SYN-1.sw_a_an", { "w:SYN-1.blk[0].an[0]" } },
              { "w:SYN-1.blk[0].an[0]", { "p:.ovak[0].analog[0]" } },
              { "p:.ovak[0].analog[0]", {} },
          } },
        { "ovak[0].zaf_in[2]",
          {
              { "p:.ovak[0].zaf_in[2]", { "w:SYN-1.ovak[0].zaf_in[2]" } },
              { "w:SYN-1.ovak[0].zaf_in[2]", { "p:.zaf[0].in_p[25]" } },
              { "p:.zaf[0].in_p[25]", {} },
          } },
    };
    // Route resources are turned into node names through the design's routing graph, so the
    // comparison does not depend on pointers. tree[...] also creates entries for parents with no
    // children, matching the empty sets above.
    const fitter::router::KvRoutingGraph &graph = design->routingGraph();
    std::set<QString> routed;
    for (const auto &route : result.routes) {
        const QString &net = route.first->name;
        routed.insert(net);
        std::map<QString, std::set<QString>> tree;
        for (const auto &entry : route.second.resourceChildren) {
            std::set<QString> &children = tree[graph.findNode(entry.first)->name];
            for (const KvFitChipRoutingResource *child : entry.second)
                children.insert(graph.findNode(child)->name);
        }
        // An unexpected net fails here, before expected.at() could throw.
        ASSERT_EQ(expected.count(net), 1u) << net.toStdString();
        EXPECT_EQ(tree, expected.at(net)) << net.toStdString();
    }
    // Both nets were routed, and under distinct names.
    EXPECT_EQ(routed.size(), 2u);
}

// The board reserves the switch AMUXT1_AA_SL of SYN-1: the switch and the
// groups on either side (AMUXBUS_A_L's and the bridge's) leave the router's
// reach under the list's reservation, and the analog net has no way left.
TEST_F(DeviceDesignEndToEnd, ReservedSwitchLeavesTheAnalogNetNoWay)
{
    // The list is written into the design copy's directory before the manager reads that
    // directory. Any read error would make the rest meaningless.
    QFile list(dir.filePath(QStringLiteral("kvreservedresources.list")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Device=SYN-1]\n[RoutingResources]\nAMUXT1_AA_SL\n");
    list.close();
    const config_hw::KvLockedResourcesManager reserved { QDir(dir.path()) };
    ASSERT_TRUE(reserved.readErrors().empty());

    // The pointer is cleared before the old design is destroyed. The new design is built the same
    // way, but with the reserved-resources manager.
    global.design = nullptr;
    design.reset();
    const projmgmt::KvDesignFileElementDevice_v2 &entry =
        *designFile->devices()->deviceElements()[0];
    design = std::make_unique<config_hw::KvDeviceDesign>(
        *device, "SYN-1[0]", std::string(), designFile->fileInfo(), entry.netlist(),
        entry.blockConfig(), &services, &global, &reserved);
    global.design = design.get();

    // There is one reservation, keyed by ("BSP", a path ending in the list's path). It holds the
    // switch and the wires on both of its sides.
    ASSERT_EQ(design->reservations().size(), 1u);
    const auto &only = *design->reservations().begin();
    EXPECT_EQ(only.first.first, QStringLiteral("BSP"));
    EXPECT_TRUE(only.first.second.endsWith(reserved.listPath()));
    std::set<QString> names;
    for (const KvFitChipRoutingResource *resource : only.second)
        names.insert(design->routingGraph().findNode(resource)->name);
    EXPECT_EQ(names,
              (std::set<QString> { "s:SYN-1.AMUXT1_AA_SL", "w:SYN-1.AMUXBUS_A_L",
                                   "w:SYN-1.AmuxA1_bridge" }));

    fitter::KvPreplacedFitter fitter(std::vector<fitter::IKvFitterDevice *> { design.get() },
                                     std::make_unique<fittertest::FitterRecordingCodeGen>());
    const fitter::KvDeviceRouteResult &result = fitter.routeResult(*design);
    // With the switch and both wires reserved, routing fails with code -1 and a message naming the
    // analog net.
    EXPECT_EQ(result.error.code, -1);
    EXPECT_EQ(result.error.message(), QStringLiteral("Cannot route net 'ovak amuxa'"));
}

} // namespace
