// The device operations: the catalogue's devices of a kind (with and
// without a design), and changes to the devices of the open design.

#include "config_toolkit/config_hw/KvDesignManagerTestSupport.h"

#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/ipc/impl/KvConfiguratorBackendImpl.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ipc = orvo::config::ipc;
namespace config_hw = orvo::config_toolkit::config_hw;
namespace devicedb = orvo::config_toolkit::devicedb;
using orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl;

namespace {

// Passes the kind as a plain int cast to the ipc enum, so a test can also ask for a value with no
// named kind (2 below); sorting makes the comparison independent of the order the handler returns
// names in.
std::vector<std::string> namesOf(KvConfiguratorBackendImpl &handler, int type)
{
    std::vector<std::string> names;
    handler.getDeviceNames(names, static_cast<ipc::KvDeviceType::type>(type));
    std::sort(names.begin(), names.end());
    return names;
}

// tests/data/design_manager/BK/devices: the family's architecture says the
// processor is not the user's; BK-MCU's die view says it is, BK-COMP's says
// nothing, and BK-NODIE's die has no nabro view.
TEST(BackendDevices, DeviceNamesByKindTheDieViewWinning)
{
    // The catalogue is a local owned by the test and the context only points at it, so the handler
    // must not outlive this scope; with no factory the handler cannot open a design, so everything
    // below runs without one.
    kvtest::KvDesignManagerWorld world;
    devicedb::KvDeviceCatalogue catalogue(QDir(kvtest::dataPath("design_manager/BK/devices")));
    ASSERT_EQ(catalogue.supportedDevices().size(), 3);
    world.context.deviceCatalogue = &catalogue;
    KvConfiguratorBackendImpl handler(&world.context, nullptr, nullptr, false);

    // BK-NODIE shows up in neither list, and kind 2 yields no names at all.
    EXPECT_EQ(namesOf(handler, ipc::KvDeviceType::MCU), std::vector<std::string> { "BK-MCU" });
    EXPECT_EQ(namesOf(handler, ipc::KvDeviceType::COMPANION),
              std::vector<std::string> { "BK-COMP" });
    EXPECT_TRUE(namesOf(handler, 2).empty());

    // The ids are looked up without a design; nothing else happens.
    ipc::KvErr err;
    // Only the first unknown id ("x") is named in the message, not "y"; once every id is known the
    // list is taken even without a design, including BK-NODIE.
    handler.setDevices(err, { "BK-MCU", "x", "y" });
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.message, "Invalid device: x");
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);
    handler.setDevices(err, { "BK-MCU", "BK-NODIE" });
    EXPECT_TRUE(err.success) << err.message;
    // Neither call checks the ids against the catalogue when no design is open, so an unknown id
    // still succeeds.
    handler.setExpectedDevices(err, { "whatever" });
    EXPECT_TRUE(err.success);
    handler.verifyDeviceSet(err);
    EXPECT_TRUE(err.success);
}

// Copies the design_manager data into a temporary directory, so opening the design (and any lock
// or save) touches only the copy; the templates are registered before the design is opened. The
// members are built in declaration order: the factory needs world.services, and the handler needs
// both the context and the factory.
class BackendDesignDevices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(kvtest::copyDirectory(kvtest::dataPath("design_manager"), dir.path()));
        ASSERT_NO_FATAL_FAILURE(world.addTemplates(dir.filePath("templates")));
        ipc::KvErr opened;
        handler.openDesignFile(opened, dir.filePath("design.orvo").toStdString());
        ASSERT_TRUE(opened.success) << opened.message;
    }

    // Flattens each device to "id|mpn|displayName" for whole-list comparison, and also checks on
    // the way that no device reports cores.
    std::vector<std::string> deviceTexts()
    {
        std::vector<ipc::KvDcDevice> devices;
        handler.getDesignDevices(devices);
        std::vector<std::string> texts;
        for (const ipc::KvDcDevice &device : devices) {
            EXPECT_TRUE(device.cores.empty());
            texts.push_back(device.id + "|" + device.mpn + "|" + device.displayName);
        }
        return texts;
    }

    kvtest::KvDesignManagerWorld world;
    config_hw::KvDesignManagerFactory factory { &world.services };
    QTemporaryDir dir;
    KvConfiguratorBackendImpl handler { &world.context, &factory, nullptr, false };
};

TEST_F(BackendDesignDevices, DesignOrderAndDisplayNames)
{
    // The devices keep their design order, not a sorted one; the two SYN5-CAT copies get indices
    // [0] and [1] and display names "(0)" and "(1)", while the single SYN2-OPEN carries its bare
    // mpn.
    const std::vector<std::string> original { "SYN5-CAT[0]|SYN5-CAT|SYN5-CAT (0)",
                                              "SYN2-OPEN[0]|SYN2-OPEN|SYN2-OPEN",
                                              "SYN5-CAT[1]|SYN5-CAT|SYN5-CAT (1)" };
    EXPECT_EQ(deviceTexts(), original);

    // One unknown id: nothing changes.
    ipc::KvErr err;
    // One unknown id refuses the whole list: the devices and the modified flag stay exactly as
    // they were.
    handler.setDevices(err, { "SYN5-CAT", "NOPE-1" });
    EXPECT_EQ(err.message, "Invalid device: NOPE-1");
    EXPECT_EQ(deviceTexts(), original);
    EXPECT_FALSE(handler.isModified());

    handler.setDevices(err, { "SYN2-OPEN" });
    EXPECT_TRUE(err.success) << err.message;
    // With SYN2-OPEN now the only device its display name becomes empty, although it was
    // "SYN2-OPEN" beside the others, so the display name depends on the whole device list.
    EXPECT_EQ(deviceTexts(), std::vector<std::string> { "SYN2-OPEN[0]|SYN2-OPEN|" });

    handler.setExpectedDevices(err, { "SYN5-CAT" });
    EXPECT_TRUE(err.success);
}

// The reserved-resources list beside the design reserves peri[0] of the
// second SYN5-CAT only (tests/data/design_manager/README.md).
TEST_F(BackendDesignDevices, LocationsCarryTheReservationOfTheirDevice)
{
    // Declared as a std::function so the lambda can call itself through its reference capture; it
    // searches depth-first through children and returns a pointer into the vector it was given, so
    // first and second must stay alive while free and reserved are used.
    const std::function<const ipc::KvLocationInfo *(const std::vector<ipc::KvLocationInfo> &)>
        findPeri =
            [&](const std::vector<ipc::KvLocationInfo> &infos) -> const ipc::KvLocationInfo * {
        for (const ipc::KvLocationInfo &info : infos) {
            if (info.id == "peri[0]")
                return &info;
            if (const ipc::KvLocationInfo *below = findPeri(info.children))
                return below;
        }
        return nullptr;
    };
    std::vector<ipc::KvLocationInfo> first;
    handler.getLocations(first, "SYN5-CAT[0]");
    std::vector<ipc::KvLocationInfo> second;
    handler.getLocations(second, "SYN5-CAT[1]");
    const ipc::KvLocationInfo *free = findPeri(first);
    const ipc::KvLocationInfo *reserved = findPeri(second);
    ASSERT_NE(free, nullptr);
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(free->lockReason, "");
    // The reason is fixed text followed by a newline and the absolute path of the reservation list
    // inside the temporary copy.
    EXPECT_EQ(QString::fromStdString(reserved->lockReason),
              "This resource is being managed by the BSP using the HAL. To modify, edit the "
              "reservation file and corresponding source code.\n"
                  + QFileInfo(dir.filePath("kvreservedresources.list")).absoluteFilePath());
    // Being reserved changes only the lock reason here, not the category.
    EXPECT_EQ(reserved->category.displayName, free->category.displayName);
}

} // namespace
