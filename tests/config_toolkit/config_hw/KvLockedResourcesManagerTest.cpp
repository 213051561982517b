// The board's reserved-resources list: what each kind of line reserves, the
// errors it gives (with the list's path), the lookups by device id ignoring
// case, and the notices it adds to a design.
#include "config_toolkit/config_hw/KvLockedResourcesManager.h"

#include "KvDesignContextTestSupport.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvFixupSpec.h"
#include "config_toolkit/KvVersion.h"
#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::KvLockedResourcesManager;
using config_hw::KvRoutingResourceId;
using fitter::fitlib::KvFitChipLocation;

namespace {

// Each parameter row names its own folder under the reserved_resources test data. That folder
// holds the kvreservedresources.list file for the case.
QDir lockedResourcesCaseDir(const char *name)
{
    return QDir(QStringLiteral(KV_TEST_DATA_DIR "/reserved_resources/") + QString::fromUtf8(name));
}

// This is the reason the manager is expected to give for every reserved block and routing
// resource: a fixed sentence, a newline, then the list's absolute path.
QString lockedResourcesText(const QString &listPath)
{
    return QStringLiteral("This resource is being managed by the BSP using the HAL. To modify, "
                          "edit the reservation file and corresponding source code.\n")
        + listPath;
}

// An empty location leaves id.location default-constructed. That is how a routing resource without
// a location is asked for, and such entries appear as "|name" in the sets.
KvRoutingResourceId lockedResourcesId(const char *location, const char *name)
{
    KvRoutingResourceId id;
    if (*location)
        id.location = KvFitChipLocation(QString::fromUtf8(location));
    id.name = QString::fromUtf8(name);
    return id;
}

struct LockedResourcesBlock
{
    // The device id is deliberately written in mixed case in some rows, because lookups by device
    // id must ignore case.
    const char *device; // as asked, in any case
    const char *location;
};

struct LockedResourcesRouting
{
    const char *device;
    const char *location;
    const char *name;
};

// Each row is one case folder with its expected reservations, routing sets, routing lookups and
// read errors. Empty vectors mean there is nothing of that kind to check.
struct LockedResourcesCaseRow
{
    const char *name;
    std::vector<LockedResourcesBlock> reserved;
    std::vector<LockedResourcesBlock> notReserved;
    // Device id and its whole set, as "location|name" in set order.
    std::vector<std::pair<const char *, std::vector<const char *>>> routingSets;
    std::vector<LockedResourcesRouting> routingReserved;
    std::vector<LockedResourcesRouting> routingNotReserved;
    // "%P" stands for the list's absolute path.
    std::vector<const char *> errors;
};

// This makes gtest print the case name instead of the raw bytes of the row.
void PrintTo(const LockedResourcesCaseRow &row, std::ostream *out) { *out << row.name; }

class LockedResourcesCaseTest : public ::testing::TestWithParam<LockedResourcesCaseRow>
{
};

// Every part of the manager is checked against a single list: block lookups, routing sets and
// lookups, read errors, and the notices given when there are no devices.
TEST_P(LockedResourcesCaseTest, ReservesWhatTheListNames)
{
    const LockedResourcesCaseRow &row = GetParam();
    const QDir dir = lockedResourcesCaseDir(row.name);
    ASSERT_TRUE(dir.exists()) << dir.path().toStdString();
    const KvLockedResourcesManager manager(dir);
    const QString path = dir.absoluteFilePath(QStringLiteral("kvreservedresources.list"));
    // The list path is the folder's absolute path joined with the fixed file name. The
    // missing-list test shows it is set even when no such file exists.
    ASSERT_EQ(manager.listPath(), path);

    for (const LockedResourcesBlock &block : row.reserved) {
        const QString device = QString::fromUtf8(block.device);
        const KvFitChipLocation location(QString::fromUtf8(block.location));
        // A reserved block must agree across all three queries: the reason text, an engaged
        // optional holding false, and isBlockReserved returning true.
        EXPECT_EQ(manager.blockReservationReason(device, location), lockedResourcesText(path))
            << block.device << " " << block.location;
        const boost::optional<bool> available = manager.blockAvailability(device, location);
        ASSERT_TRUE(bool(available)) << block.device << " " << block.location;
        EXPECT_FALSE(*available);
        EXPECT_TRUE(manager.isBlockReserved(device, location));
    }
    for (const LockedResourcesBlock &block : row.notReserved) {
        const QString device = QString::fromUtf8(block.device);
        const KvFitChipLocation location(QString::fromUtf8(block.location));
        EXPECT_EQ(manager.blockReservationReason(device, location), QString())
            << block.device << " " << block.location;
        // An unreserved block gives a disengaged optional, meaning the list has no say, rather
        // than "available". In one_block, "BLK[2]" and the child "blk[2].x[0]" are not matched,
        // although "dev1[0]" matches DEV1[0].
        EXPECT_FALSE(manager.blockAvailability(device, location))
            << block.device << " " << block.location;
    }

    for (const auto &set : row.routingSets) {
        QStringList actual;
        // Each id is flattened to "location|name" so that the whole set can be compared in the
        // manager's order with a single comparison.
        for (const KvRoutingResourceId &id :
             manager.reservedRoutingResources(QString::fromUtf8(set.first)))
            actual << id.location.text() + QLatin1Char('|') + id.name;
        QStringList expected;
        for (const char *entry : set.second)
            expected << QString::fromUtf8(entry);
        EXPECT_EQ(actual, expected) << set.first;
    }
    for (const LockedResourcesRouting &entry : row.routingReserved) {
        const auto reservation = manager.routingResourceReservation(
            QString::fromUtf8(entry.device), lockedResourcesId(entry.location, entry.name));
        // The first element of the pair is the fixed owner string and the second is the same
        // reason text the blocks give.
        EXPECT_EQ(reservation.first, QStringLiteral("BSP")) << entry.location << "|" << entry.name;
        EXPECT_EQ(reservation.second, lockedResourcesText(path));
    }
    for (const LockedResourcesRouting &entry : row.routingNotReserved) {
        const auto reservation = manager.routingResourceReservation(
            QString::fromUtf8(entry.device), lockedResourcesId(entry.location, entry.name));
        // Unreserved routing resources give two empty strings, not a default owner.
        EXPECT_EQ(reservation.first, QString()) << entry.location << "|" << entry.name;
        EXPECT_EQ(reservation.second, QString());
    }

    QStringList expectedErrors;
    for (const char *error : row.errors)
        expectedErrors << QString::fromUtf8(error).replace(QStringLiteral("%P"), path);
    QStringList actualErrors;
    for (const KvError &error : manager.readErrors()) {
        // Every read error carries code -1, whatever the cause.
        EXPECT_EQ(error.code, -1);
        actualErrors << error.message();
    }
    EXPECT_EQ(actualErrors, expectedErrors);

    // Without devices the notices are the read errors alone, owned by the
    // list file.
    std::vector<KvDesignNotice> notices;
    // With an empty design list, only the read errors become notices, one per error and in the
    // same order.
    manager.addNotices(notices, {});
    ASSERT_EQ(notices.size(), expectedErrors.size());
    for (std::size_t i = 0; i < notices.size(); ++i) {
        const KvDesignNotice &notice = notices[i];
        // The owner is the hw root with two empty parts, and the notice is displayed under the
        // list file's name alone.
        EXPECT_EQ(notice.ownerPath, (std::vector<QString> { "hw", "", "" }));
        EXPECT_EQ(notice.ownerPathDisplay, QStringLiteral("kvreservedresources.list"));
        EXPECT_EQ(notice.severity, 0);
        EXPECT_EQ(notice.message, expectedErrors[int(i)]);
        EXPECT_TRUE(notice.fixups.empty());
        EXPECT_TRUE(notice.isRootCause);
    }
}

// The row name serves both as the case folder and as the generated test name. For example,
// "routing_resources" expects four set entries for dev1[0] and one parse error for the line
// "bad.wire_0".
INSTANTIATE_TEST_SUITE_P(
    Lists, LockedResourcesCaseTest,
    ::testing::Values(
        LockedResourcesCaseRow { "one_block",
                                 { { "DEV1[0]", "blk[2]" }, { "dev1[0]", "blk[2]" } },
                                 { { "DEV1[0]", "blk[3]" },
                                   { "DEV1[0]", "BLK[2]" },
                                   { "DEV1[0]", "blk[2].x[0]" },
                                   { "DEV1[1]", "blk[2]" },
                                   { "DEV2[0]", "blk[2]" } },
                                 { { "DEV1[0]", {} } },
                                 {},
                                 { { "DEV1[0]", "", "blk[2]" } },
                                 {} },
        // [device=DEV1] is the second header of DEV1; [Device=dev1] is the
        // first of another part number, whose id folds onto dev1[0]. A device
        // header keeps the section.
        LockedResourcesCaseRow {
            "repeated_part_number",
            { { "DEV1[0]", "tmr[0]" }, { "DEV1[1]", "tmr[1]" }, { "DEV1[0]", "spi[0]" } },
            { { "DEV1[0]", "tmr[1]" },
              { "DEV1[1]", "tmr[0]" },
              { "DEV1[1]", "spi[0]" },
              { "DEV1[2]", "spi[0]" } },
            {},
            {},
            {},
            {} },
        LockedResourcesCaseRow { "header_comments",
                                 { { "DEV1[0]", "blk[0]" } },
                                 { { "DEV1[0]", "blk[1]" } },
                                 {},
                                 {},
                                 {},
                                 {} },
        LockedResourcesCaseRow { "unclosed_device_header",
                                 { { "DEV[0]", "blk[0]" } },
                                 { { "DEV1[0]", "blk[0]" } },
                                 {},
                                 {},
                                 {},
                                 {} },
        LockedResourcesCaseRow { "section_headers",
                                 { { "DEV1[0]", "a[0]" }, { "DEV1[0]", "d[0]" } },
                                 { { "DEV1[0]", "b[0]" }, { "DEV1[0]", "c[0]" } },
                                 { { "DEV1[0]", { "|sw_1" } } },
                                 {},
                                 {},
                                 {} },
        LockedResourcesCaseRow { "indented_entry",
                                 { { "DEV1[0]", "blk[3]" } },
                                 { { "DEV1[0]", "kept[0]" } },
                                 {},
                                 {},
                                 {},
                                 {} },
        LockedResourcesCaseRow {
            "block_without_index",
            { { "DEV1[0]", "blk[4]" } },
            {},
            {},
            {},
            {},
            { "Invalid resource entry.\nText:   blk  # no index\nFile: %P\nError: Failed to parse "
              "location 'blk'. symbol '[' is expected but was not found." } },
        // amux[0].SW_3 is the entry above it in other letters; "bus[0]."
        // names the empty name; "bad" is no location.
        LockedResourcesCaseRow {
            "routing_resources",
            {},
            { { "DEV1[0]", "amux[0]" } },
            { { "dev1[0]", { "|SW_3", "|wire_9", "amux[0]|sw_3", "bus[0]|" } }, { "DEV1[1]", {} } },
            { { "DEV1[0]", "amux[0]", "sw_3" },
              { "DEV1[0]", "", "sw_3" },
              { "DEV1[0]", "AMUX[0]", "Sw_3" },
              { "DEV1[0]", "bus[0]", "" } },
            { { "DEV1[0]", "amux[1]", "sw_3" },
              { "DEV1[0]", "", "wire_0" },
              { "DEV1[0]", "bus[0]", "wire_9" },
              { "DEV1[1]", "amux[0]", "sw_3" } },
            { "Invalid resource entry.\nText: bad.wire_0\nFile: %P\nError: Failed to parse "
              "location 'bad'. symbol '[' is expected but was not found." } },
        LockedResourcesCaseRow { "entry_before_device",
                                 { { "DEV1[0]", "blk[1]" } },
                                 { { "DEV1[0]", "blk[0]" } },
                                 {},
                                 {},
                                 {},
                                 { "Resource is not under a device entry.\n  blk[0] kept\n%P" } },
        LockedResourcesCaseRow {
            "empty", {}, { { "DEV1[0]", "blk[0]" } }, { { "DEV1[0]", {} } }, {}, {}, {} },
        LockedResourcesCaseRow {
            "comments_only", {}, { { "DEV1[0]", "blk[0]" } }, { { "DEV1[0]", {} } }, {}, {}, {} }),
    [](const auto &info) { return std::string(info.param.name); });

// An absent list is not an error: there are no read errors, no notices, and no opinion on any
// block.
TEST(LockedResourcesReadTest, MissingListReservesNothingAndSaysNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const KvLockedResourcesManager manager(QDir(dir.path()));
    EXPECT_EQ(manager.listPath(), QDir(dir.path()).absoluteFilePath("kvreservedresources.list"));
    EXPECT_TRUE(manager.readErrors().empty());
    EXPECT_FALSE(manager.blockAvailability("DEV1[0]", KvFitChipLocation("blk[0]")));
    std::vector<KvDesignNotice> notices;
    manager.addNotices(notices, {});
    EXPECT_TRUE(notices.empty());
}

// Something of the list's name that cannot be read as a file (a directory
// here; a pipe would block the load) is one read error and nothing else.
TEST(LockedResourcesReadTest, UnreadableListIsOneReadError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A directory is created under the list's name, so that the path exists but cannot be opened
    // as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("kvreservedresources.list"));
    const KvLockedResourcesManager manager(QDir(dir.path()));
    // Exactly one error is expected, and its message names the list path.
    ASSERT_EQ(manager.readErrors().size(), 1u);
    EXPECT_EQ(manager.readErrors()[0].message(),
              QStringLiteral("Failed to open file '%1'.").arg(manager.listPath()));
    EXPECT_TRUE(manager.reservedRoutingResources("DEV1[0]").empty());
}

// --- notices over device designs ----------------------------------------------------

// Devices of a design: each a device design of the synthetic device without
// a die view (it loads without a chip of its own), given a chip with
// blk[0..5], blk[2] shown "Serial 2", a recording evaluator, and the
// display name the design manager would give it.
class LockedResourcesNoticeTest : public ::testing::Test
{
protected:
    // If the device fails to load, device stays null and every later addDevice reports a test
    // failure instead of crashing.
    LockedResourcesNoticeTest()
        : uart(std::make_unique<personalities::KvPersonalityTemplateData>(
            "uart", "UART", "uart.xml", KvVersion(1, 2, 0, 0)))
    {
        auto created = devicedb::createDcDevice(
            QDir(QStringLiteral(KV_TEST_DATA_DIR
                                "/chip_builder/devices/synth2/dies2a/SYN2-NONABRO")),
            &cache);
        if (created.hasValue())
            device = std::move(created.value());
    }

    // Each call adds one device design and returns it, or returns null when the device did not
    // load. The evaluator is moved into the design, and a raw pointer to it is kept so the test
    // can fill its table.
    config_hw::KvDeviceDesign *addDevice(const char *id, const char *displayName)
    {
        if (!device) {
            ADD_FAILURE() << "the synthetic device did not load";
            return nullptr;
        }
        auto hierarchy = std::make_unique<fitter::fitlib::KvResourceHierarchy>("chip");
        // Only blk[2] gets a display name, "Serial 2". It is used in the personality error message
        // and in the fixup data.
        for (int i = 0; i < 6; ++i)
            hierarchy->addElement(nullptr, "blk", i, i == 2 ? "Serial 2" : QString());
        auto evaluator = std::make_unique<kvtest::KvRecordingEvaluator>();
        // The pointer is taken before the move hands ownership to the design.
        evaluators.push_back(evaluator.get());
        devices.push_back(std::make_unique<config_hw::KvDeviceDesign>(
            *device, id, displayName, QFileInfo(), nullptr, nullptr, nullptr, nullptr, nullptr,
            std::move(hierarchy), std::move(evaluator)));
        designs.push_back(devices.back().get());
        return devices.back().get();
    }

    // Members are destroyed in reverse order, so the designs and the device are torn down before
    // the cache that the device was created with.
    devicedb::KvDeviceDataCache cache;
    std::unique_ptr<devicedb::KvDcDevice> device;
    std::unique_ptr<personalities::KvPersonalityTemplateData> uart;
    std::vector<std::unique_ptr<config_hw::KvDeviceDesign>> devices;
    std::vector<kvtest::KvRecordingEvaluator *> evaluators;
    // These are the non-owning pointers handed to addNotices, in the order the devices were added.
    std::vector<config_hw::KvDeviceDesign *> designs;
};

// Every routing-resource notice carries this message, whichever device it goes to.
const QString lockedResourcesRoutingMessage =
    QStringLiteral("There are reserved routing resources. See the Tressik for more information.");

// The list reserves a routing resource of PN-A[0] only; every device hears
// of it, under its display name in a design of three devices.
TEST_F(LockedResourcesNoticeTest, RoutingNoticeGoesToEveryDevice)
{
    addDevice("PN-A[0]", "PN-A (0)");
    addDevice("PN-A[1]", "PN-A (1)");
    addDevice("PN-B[0]", "PN-B");
    const KvLockedResourcesManager manager(lockedResourcesCaseDir("routing_first_device"));
    // Only PN-A[0] has a reserved routing resource, yet all three devices get a notice below, in
    // design order.
    EXPECT_EQ(manager.reservedRoutingResources("PN-A[0]").size(), 1u);
    EXPECT_TRUE(manager.reservedRoutingResources("PN-A[1]").empty());
    EXPECT_TRUE(manager.reservedRoutingResources("PN-B[0]").empty());

    std::vector<KvDesignNotice> notices;
    manager.addNotices(notices, designs);
    const std::vector<std::pair<QString, QString>> expected {
        { "PN-A[0]", "PN-A (0): Routing Resources" },
        { "PN-A[1]", "PN-A (1): Routing Resources" },
        { "PN-B[0]", "PN-B: Routing Resources" },
    };
    // There is one notice per device, owned by the device id. With more than one device, the
    // display is the device's display name followed by ": Routing Resources".
    ASSERT_EQ(notices.size(), expected.size());
    for (std::size_t i = 0; i < notices.size(); ++i) {
        EXPECT_EQ(notices[i].ownerPath, (std::vector<QString> { "hw", expected[i].first, "" }));
        EXPECT_EQ(notices[i].ownerPathDisplay, expected[i].second);
        EXPECT_EQ(notices[i].severity, 2);
        EXPECT_EQ(notices[i].message, lockedResourcesRoutingMessage);
        EXPECT_TRUE(notices[i].fixups.empty());
        EXPECT_TRUE(notices[i].isRootCause);
    }
}

// blk[2] and blk[5] are reserved; a personality sits on blk[2] only. The
// notice offers to disable it; once it is gone the notice is too.
TEST_F(LockedResourcesNoticeTest, PersonalityOnReservedBlockIsAnErrorWithDisableFixup)
{
    // An empty display name is given, and with a single device the notices show no device prefix
    // at all.
    addDevice("PN-A[0]", "");
    personalities::KvPersonality serial(*uart, KvFitChipLocation("blk[2]"));
    personalities::KvPersonality unreserved(*uart, KvFitChipLocation("blk[3]"));
    // Only the personality on blk[2] sits on a reserved block. The one on blk[3] must produce
    // nothing.
    evaluators[0]->table.insert("blk[2]", &serial);
    evaluators[0]->table.insert("blk[3]", &unreserved);
    const KvLockedResourcesManager manager(lockedResourcesCaseDir("blocks_and_routing"));

    std::vector<KvDesignNotice> notices;
    manager.addNotices(notices, designs);
    // The personality error comes before the device's routing notice.
    ASSERT_EQ(notices.size(), 2u);
    const KvDesignNotice &error = notices[0];
    EXPECT_EQ(error.ownerPath,
              (std::vector<QString> { "hw", "PN-A[0]", "blk[2]", "uart-1.2.0.0" }));
    // A single device has no display name: the personality's name alone.
    EXPECT_EQ(error.ownerPathDisplay, QStringLiteral("blk[2]"));
    EXPECT_EQ(error.severity, 0);
    EXPECT_EQ(error.message,
              QStringLiteral("The resource 'Serial 2' is being managed by the BSP using the HAL "
                             "but has also been enabled here. Either disable the resource here or "
                             "edit the reservation file and corresponding source code.\n")
                  + manager.listPath());
    EXPECT_TRUE(error.isRootCause);
    ASSERT_EQ(error.fixups.size(), 1u);
    const validation::KvFixupSpec &fixup = error.fixups[0];
    // The fixup data is keyed 0 to 2 with the device id, the location text and the block's display
    // name.
    EXPECT_EQ(fixup.action, 1);
    EXPECT_EQ(fixup.data,
              (std::unordered_map<int, QString> {
                  { 0, "PN-A[0]" }, { 1, "blk[2]" }, { 2, "Serial 2" } }));
    EXPECT_EQ(fixup.description, QStringLiteral("Disable blk[2]"));

    EXPECT_EQ(notices[1].ownerPath, (std::vector<QString> { "hw", "PN-A[0]", "" }));
    EXPECT_EQ(notices[1].ownerPathDisplay, QStringLiteral("Routing Resources"));
    EXPECT_EQ(notices[1].severity, 2);
    EXPECT_EQ(notices[1].message, lockedResourcesRoutingMessage);

    // With the personality removed from the evaluator, the next call leaves only the routing
    // notice. The list is cleared first so that the count reflects the second call alone.
    evaluators[0]->table.remove("blk[2]");
    notices.clear();
    manager.addNotices(notices, designs);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].severity, 2);
}

// Devices the list names but the design lacks, and design devices the list
// does not name, give nothing.
TEST_F(LockedResourcesNoticeTest, DevicesOutsideTheListGiveNothing)
{
    // one_block reserves blk[2] only for DEV1[0]. OTHER[0] is not named in the list, so even a
    // personality on blk[2] raises nothing.
    addDevice("OTHER[0]", "");
    personalities::KvPersonality serial(*uart, KvFitChipLocation("blk[2]"));
    evaluators[0]->table.insert("blk[2]", &serial);
    const KvLockedResourcesManager manager(lockedResourcesCaseDir("one_block"));
    std::vector<KvDesignNotice> notices;
    manager.addNotices(notices, designs);
    EXPECT_TRUE(notices.empty());
}

} // namespace
