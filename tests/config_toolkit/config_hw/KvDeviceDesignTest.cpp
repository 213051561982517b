// The per-device design over the synthetic device library: a device without
// a die view loads with the empty chip, a device whose architecture view
// cannot be loaded builds nothing (and leaves its personalities no design
// context pointing into what was destroyed), a hierarchy or evaluator
// handed in replaces what the design would build, and personalityAt reports
// texts that are no locations. The devices are described in the README.txt
// of each family under tests/data/chip_builder/devices/.
#include "config_toolkit/config_hw/KvDeviceDesign.h"

#include "KvDesignContextTestSupport.h"

#include "config_toolkit/KvVersion.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementNetlist.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace orvo::config_toolkit;

// The suite's one expansion of KV_SUPPRESS_XMLPATTERNS_LEAKS (it may appear
// once per program) is in KvDeviceDesignEndToEndTest.cpp.

namespace {

using fitter::fitlib::KvFitChipLocation;

class DeviceDesignTest : public ::testing::Test
{
protected:
    std::unique_ptr<devicedb::KvDcDevice> loadDevice(const char *relative)
    {
        auto created = devicedb::createDcDevice(
            QDir(kvtest::dataPath(QStringLiteral("chip_builder/devices/") + relative)), &cache);
        EXPECT_TRUE(created.hasValue()) << created.error().message().toStdString();
        return created.hasValue() ? std::move(created.value()) : nullptr;
    }

    std::unique_ptr<config_hw::KvDeviceDesign>
    makeDesign(const devicedb::KvDcDevice &device,
               std::unique_ptr<fitter::fitlib::KvResourceHierarchy> hierarchy = nullptr,
               std::unique_ptr<personalities::IKvPersonalityEvaluator> evaluator = nullptr)
    {
        return std::make_unique<config_hw::KvDeviceDesign>(
            device, device.name.toStdString() + "[0]", std::string(), QFileInfo(), &netlist,
            &section, nullptr, nullptr, nullptr, std::move(hierarchy), std::move(evaluator));
    }

    devicedb::KvDeviceDataCache cache;
    projmgmt::KvDesignFileElementNetlist netlist;
    projmgmt::KvDesignFileElementPersonalities section { nullptr };
};

// SYN2-NONABRO has no nabro die view: the empty chip, and with it no
// blocks, no routing resources and no category groups, though its
// architecture view has three categories. The engines are all there.
TEST_F(DeviceDesignTest, DeviceWithoutDieViewLoadsWithTheEmptyChip)
{
    auto device = loadDevice("synth2/dies2a/SYN2-NONABRO");
    ASSERT_NE(device, nullptr);
    auto design = makeDesign(*device);

    const fitter::fitlib::KvChipElementSpec &root = design->resourceHierarchy().root();
    EXPECT_EQ(root.name, QStringLiteral("empty"));
    EXPECT_EQ(root.index, 0);
    EXPECT_TRUE(root.children.empty());
    EXPECT_TRUE(root.wires.empty());
    EXPECT_TRUE(root.switches.empty());
    EXPECT_TRUE(root.muxes.empty());
    EXPECT_TRUE(design->chipLookupTables().ipBlockOfLocation.empty());
    EXPECT_TRUE(design->ipBlocks().isEmpty());
    EXPECT_TRUE(design->blocksByCategory().empty());
    EXPECT_TRUE(design->reservations().empty());
    EXPECT_TRUE(design->evaluator().evaluateAll().empty());
    EXPECT_TRUE(design->validator().notices().empty());

    // The context the other engines see names this device.
    const config_hw::KvDeviceDesignData &context = design->deviceContext();
    EXPECT_EQ(context.deviceId, QStringLiteral("SYN2-NONABRO[0]"));
    EXPECT_EQ(context.device, device.get());
    EXPECT_EQ(context.resourceHierarchy, &design->resourceHierarchy());
    EXPECT_EQ(context.connectivity.get(), &design->connectivity());
    EXPECT_FALSE(context.connectivity.isOwned());
    EXPECT_EQ(context.routingGraph, &design->routingGraph());
    EXPECT_EQ(design->chipData().chip, &design->resourceHierarchy());
    EXPECT_EQ(design->chipData().partNumber, QStringLiteral("SYN2-NONABRO"));

    // Asking for a category adds its (empty) entry.
    devicedb::KvResourceCategory sense;
    sense.fileName = QStringLiteral("sense");
    EXPECT_TRUE(design->categoryBlocks(sense).empty());
    EXPECT_EQ(design->blocksByCategory().size(), 1u);
}

// SYN3-NOARCH's family has no architecture view: the design's last step
// fails with the view's load message. The personality the instantiator had
// bound is left without a design context: asking its display name reads no
// freed design (the sanitizer would tell).
TEST_F(DeviceDesignTest, ArchitectureViewThatCannotLoadBuildsNothing)
{
    auto device = loadDevice("synth3/dies3/SYN3-NOARCH");
    ASSERT_NE(device, nullptr);
    personalities::KvPersonalityTemplateData uart("uart", "UART", "uart.xml",
                                                  KvVersion(1, 0, -1, -1));
    auto placed = std::make_shared<personalities::KvPersonality>(uart, KvFitChipLocation("blk[0]"));
    ASSERT_FALSE(section.addPersonality(placed).isError());

    // The family's architecture view, which does not exist.
    EXPECT_EQ(QDir::cleanPath(device->archViewPath),
              QDir::cleanPath(
                  kvtest::dataPath(QStringLiteral("chip_builder/devices/synth3/vantry/view.xml"))));
    try {
        makeDesign(*device);
        FAIL() << "the design was built";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  device->archViewPath + ": No such file or directory");
    }
    EXPECT_EQ(placed->displayName(), QStringLiteral("blk[0]"));
    EXPECT_EQ(placed->identifierName(), QStringLiteral("blk_0"));
}

// A hierarchy handed in replaces the built chip: the lookup tables and the
// wounded resources stay empty. Built from the device, SYN-1 has its IP
// blocks by location and lacks blk[1].
TEST_F(DeviceDesignTest, HierarchyHandedInReplacesTheBuiltChip)
{
    auto device = loadDevice("synth/dies1/SYN-1");
    ASSERT_NE(device, nullptr);

    auto built = makeDesign(*device);
    EXPECT_EQ(built->resourceHierarchy().root().name, QStringLiteral("SYN-1"));
    EXPECT_FALSE(built->chipLookupTables().ipBlockOfLocation.empty());
    EXPECT_TRUE(built->woundedResources().isWounded(KvFitChipLocation("blk[1]")));
    ASSERT_TRUE(built->ipBlocks().contains(QStringLiteral("blk[0]")));
    EXPECT_EQ(built->ipBlocks().value(QStringLiteral("blk[0]"))->type, QStringLiteral("blk"));
    EXPECT_EQ(built->ipBlocks().value(QStringLiteral("blk[0]"))->parameters.value("lanes"), 2);
    EXPECT_EQ(built->ipBlocks().value(QStringLiteral("peri[0]"))->type, QStringLiteral("peri"));

    auto hierarchy = std::make_unique<fitter::fitlib::KvResourceHierarchy>(QStringLiteral("mine"));
    hierarchy->addElement(nullptr, QStringLiteral("blk"), 0, QStringLiteral("Block"));
    const fitter::fitlib::KvResourceHierarchy *handed = hierarchy.get();
    auto evaluator = std::make_unique<kvtest::KvRecordingEvaluator>();
    const personalities::IKvPersonalityEvaluator *own = evaluator.get();
    auto design = makeDesign(*device, std::move(hierarchy), std::move(evaluator));
    EXPECT_EQ(&design->resourceHierarchy(), handed);
    EXPECT_EQ(&design->evaluator(), own);
    EXPECT_TRUE(design->chipLookupTables().ipBlockOfLocation.empty());
    EXPECT_TRUE(design->ipBlocks().isEmpty());
    EXPECT_FALSE(design->woundedResources().isWounded(KvFitChipLocation("blk[1]")));
}

// A text that is no location is an error result with the parser's message,
// never an exception; a location without a personality is a success
// without one.
TEST_F(DeviceDesignTest, PersonalityAtReportsTextsThatAreNoLocations)
{
    auto device = loadDevice("synth2/dies2a/SYN2-NONABRO");
    ASSERT_NE(device, nullptr);
    auto design = makeDesign(*device);

    QString parseMessage;
    try {
        KvFitChipLocation::fromString(QStringLiteral("blk.io"));
    } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
        parseMessage = QString::fromUtf8(e.what());
    }
    ASSERT_FALSE(parseMessage.isEmpty());
    for (const bool evaluateFirst : { false, true }) {
        const auto bad = design->personalityAt(QStringLiteral("blk.io"), evaluateFirst);
        ASSERT_FALSE(bad.hasValue());
        EXPECT_EQ(bad.error().code, -1);
        EXPECT_EQ(bad.error().message(), parseMessage);

        const auto empty = design->personalityAt(QStringLiteral("blk[0]"), evaluateFirst);
        ASSERT_TRUE(empty.hasValue());
        EXPECT_EQ(empty.value(), nullptr);
    }
}

} // namespace
