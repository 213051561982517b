// The chip a device design starts from: the real chip of SYN-1, the empty
// chip of a device without a nabro die view (its wounded resources still
// read), and the empty chip with one info line when the builder refuses the
// device's data.
#include "common/KvTestUtil.h"
#include "config_toolkit/fitter/fitlib/KvDebugCapture.h"

#include "config_toolkit/config_hw/KvDeviceChipCreation.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using fitter::fitlib::KvChipElementSpec;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::fitchipbuilder::KvFitChipBuildResult;

namespace {

// Loads a device from the synthetic library under chip_builder/devices through the caller's data
// cache. A failed load is recorded as a non-fatal failure and returns null, so each caller follows
// with ASSERT_TRUE(device) before using it.
std::unique_ptr<devicedb::KvDcDevice> chipCreationDevice(const QString &relative,
                                                         devicedb::KvDeviceDataCache &cache)
{
    auto created = devicedb::createDcDevice(
        QDir(kvtest::dataPath(QStringLiteral("chip_builder/devices/") + relative)), &cache);
    EXPECT_TRUE(created.hasValue()) << created.error().message().toStdString();
    return created.hasValue() ? std::move(created.value()) : nullptr;
}

// True only when all seven kinds of contents are absent: children, muxes, switches, wires,
// attachments, ports and registers. This tells an empty chip from a built one by what it holds,
// not only by its root name.
bool chipCreationIsEmpty(const KvChipElementSpec &root)
{
    return root.children.empty() && root.muxes.empty() && root.switches.empty()
        && root.wires.empty() && root.attachments.empty() && root.ports.empty()
        && root.registers.empty();
}

TEST(DeviceChipCreation, EmptyHierarchyIsARootNamedEmptyWithNothingUnderIt)
{
    const auto hierarchy = config_hw::makeEmptyResourceHierarchy();
    ASSERT_TRUE(hierarchy);
    EXPECT_EQ(hierarchy->root().name, QStringLiteral("empty"));
    EXPECT_EQ(hierarchy->root().index, 0);
    EXPECT_EQ(hierarchy->root().location.text(), QStringLiteral("empty[0]"));
    EXPECT_TRUE(hierarchy->root().displayName.isEmpty());
    EXPECT_TRUE(hierarchy->root().displayPath.isEmpty());
    EXPECT_TRUE(chipCreationIsEmpty(hierarchy->root()));
    // The empty hierarchy also has no dependency links in either direction.
    EXPECT_TRUE(hierarchy->dependencies().empty());
    EXPECT_TRUE(hierarchy->dependents().empty());
}

TEST(DeviceChipCreation, RealChipIsRootedAtTheDevice)
{
    devicedb::KvDeviceDataCache cache;
    const auto device = chipCreationDevice(QStringLiteral("synth/dies1/SYN-1"), cache);
    ASSERT_TRUE(device);
    // The capture is alive across createFitChip, so infoLines() afterwards holds whatever the
    // build reported; here that is expected to be nothing.
    KvDebugCapture log;
    const KvFitChipBuildResult chip = config_hw::createFitChip(*device);
    ASSERT_TRUE(chip.chip);
    const KvChipElementSpec &root = chip.chip->root();
    EXPECT_EQ(root.name, QStringLiteral("SYN-1"));
    EXPECT_EQ(root.index, 0);
    EXPECT_EQ(root.location.text(), QStringLiteral("SYN-1[0]"));
    EXPECT_FALSE(root.children.empty());
    EXPECT_FALSE(chip.annotations.ipBlockOfLocation.empty());
    // A chip that builds still carries its wounded set; blk[1] of SYN-1 must be marked wounded.
    EXPECT_TRUE(chip.wounded.isWounded(KvFitChipLocation::fromString(QStringLiteral("blk[1]"))));
    EXPECT_TRUE(KvDebugCapture::infoLines().isEmpty());
}

// The device's die has no nabro die view: nothing to build from, nothing
// said, but the wounding map of its architecture still applies.
TEST(DeviceChipCreation, MissingDieViewGivesTheEmptyChipSilently)
{
    devicedb::KvDeviceDataCache cache;
    const auto device = chipCreationDevice(QStringLiteral("synth2/dies2a/SYN2-NONABRO"), cache);
    ASSERT_TRUE(device);
    KvDebugCapture log;
    const KvFitChipBuildResult chip = config_hw::createFitChip(*device);
    ASSERT_TRUE(chip.chip);
    EXPECT_EQ(chip.chip->root().name, QStringLiteral("empty"));
    EXPECT_EQ(chip.chip->root().index, 0);
    EXPECT_TRUE(chipCreationIsEmpty(chip.chip->root()));
    EXPECT_TRUE(chip.annotations.ipBlockOfLocation.empty());
    EXPECT_TRUE(chip.annotations.muxSettings.empty());
    // top[1] is wounded and top[0] is not, which shows the wounding map is applied per index
    // rather than marking everything.
    EXPECT_TRUE(chip.wounded.isWounded(KvFitChipLocation::fromString(QStringLiteral("top[1]"))));
    EXPECT_FALSE(chip.wounded.isWounded(KvFitChipLocation::fromString(QStringLiteral("top[0]"))));
    EXPECT_TRUE(KvDebugCapture::infoLines().isEmpty());
}

TEST(DeviceChipCreation, BuilderFailureGivesTheEmptyChipAndOneInfoLine)
{
    devicedb::KvDeviceDataCache cache;
    const auto device = chipCreationDevice(QStringLiteral("synth2/dies2b/SYN2-BAD"), cache);
    ASSERT_TRUE(device);
    KvDebugCapture log;
    const KvFitChipBuildResult chip = config_hw::createFitChip(*device);
    ASSERT_TRUE(chip.chip);
    EXPECT_EQ(chip.chip->root().name, QStringLiteral("empty"));
    EXPECT_TRUE(chipCreationIsEmpty(chip.chip->root()));
    EXPECT_TRUE(chip.wounded.isWounded(KvFitChipLocation::fromString(QStringLiteral("top[1]"))));

    // The whole list is compared, so the failed build must produce exactly one info line. The line
    // names the device and the IP connectivity name and version that were not found.
    const QStringList expected { QStringLiteral(
        "Error creating a chip for SYN2-BAD. IP Connectivity with name 'blk', "
        "version '7' not found. The installed version of the Merolith (ZUV) "
        "may be out of date.") };
    EXPECT_EQ(KvDebugCapture::infoLines(), expected);
}

// Name and index of an element come from the last level of its location.
TEST(DeviceChipCreation, ElementTakesNameAndIndexFromTheLastLevel)
{
    // The element is built from a two-level location with all contents empty. Its display name "B"
    // and path "A/B" differ from the last level "b[3]", so the checks show that name and index
    // come from the location, not from the display fields.
    const KvChipElementSpec element(
        KvFitChipLocation::fromString(QStringLiteral("a[1].b[3]")), QStringLiteral("B"),
        QStringLiteral("A/B"), fitter::fitlib::KvFitChipPortGroups(),
        fitter::fitlib::KvChipElementList(), fitter::fitlib::KvFitChipMuxList(),
        fitter::fitlib::KvFitChipSwitchList(), fitter::fitlib::KvFitChipWireList(),
        fitter::fitlib::KvFitChipAttachments(), std::vector<fitter::fitlib::KvFitChipRegister>());
    EXPECT_EQ(element.name, QStringLiteral("b"));
    EXPECT_EQ(element.index, 3);
    EXPECT_EQ(element.location.text(), QStringLiteral("a[1].b[3]"));
}

} // namespace
