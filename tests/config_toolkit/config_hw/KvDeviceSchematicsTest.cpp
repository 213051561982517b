// The diagrams of a device: which kinds get a generator and which results
// are kept, the drawing files' load (which reader's error is named), and the
// pin-name, port-name and wounded-location functions handed to the
// generators.
#include "common/KvTestUtil.h"

#include "config_toolkit/config_hw/KvDeviceSchematics.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/devicedb/KvWoundedResources.h"
#include "config_toolkit/schematic/KvSchematicContent.h"
#include "config_toolkit/schematic/KvSchematicGenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::KvSchematicGeneratorTable;
using devicedb::KvSchematicPaths;
using schematic::IKvSchematicGenerator;

namespace {

// SYN2-BAD's clock diagram is the schematic diagram fixture
// (tests/data/schematic/diagram).
const QString deviceSchematicsClocksDir = QStringLiteral("schematic/diagram/");

QString deviceSchematicsFile(const char *name)
{
    return kvtest::dataPath(deviceSchematicsClocksDir + QString::fromLatin1(name));
}

KvSchematicPaths deviceSchematicsClockPaths()
{
    return { deviceSchematicsFile("shapes.xml"), deviceSchematicsFile("instances.xml"),
             deviceSchematicsFile("table.txt") };
}

class DeviceSchematics : public ::testing::Test
{
protected:
    std::unique_ptr<devicedb::KvDcDevice> open(const char *relative)
    {
        auto created =
            devicedb::createDcDevice(QDir(kvtest::dataPath(QStringLiteral("chip_builder/devices/")
                                                           + QString::fromLatin1(relative))),
                                     &cache);
        EXPECT_TRUE(created.hasValue()) << created.error().message().toStdString();
        return created.hasValue() ? std::move(created.value()) : nullptr;
    }

    IKvSchematicGenerator *ask(int kind)
    {
        return config_hw::schematicGenerator(kind, *device, wounded, table);
    }

    devicedb::KvDeviceDataCache cache;
    std::unique_ptr<devicedb::KvDcDevice> device;
    devicedb::KvWoundedResources wounded;
    KvSchematicGeneratorTable table;
};

// SYN2-BAD's die view has a clock diagram and no analog one; its package
// QFN4 is in the pins file.
TEST_F(DeviceSchematics, EachKindIsBuiltOnceAndKept)
{
    device = open("synth2/dies2b/SYN2-BAD");
    ASSERT_TRUE(device);

    IKvSchematicGenerator *clocks = ask(2);
    ASSERT_NE(clocks, nullptr);
    // The fixture's drawing; the port pin P0_1 (port 0, index 1) is named
    // by SYN2-BAD's pin pattern, and nothing is wounded.
    std::vector<std::vector<std::string>> resources;
    for (const schematic::KvSchematicComponent &component : clocks->schematicData().components)
        resources.push_back(component.resources);
    EXPECT_EQ(resources,
              (std::vector<std::vector<std::string>> {
                  { "clkdiv[1]" }, { "pll[0]" }, { "sw1" }, { "io[0].p[1]" }, {} }));
    IKvSchematicGenerator *package = ask(1);
    ASSERT_NE(package, nullptr);
    EXPECT_NE(package, clocks);
    // The package is drawn: one component per pin of QFN4, named by the
    // same pin pattern where the pin has a port pin.
    std::vector<std::vector<std::string>> pinResources;
    for (const schematic::KvSchematicComponent &component : package->schematicData().components)
        pinResources.push_back(component.resources);
    ASSERT_EQ(pinResources.size(), 6u);
    EXPECT_FALSE(package->styles().empty());
    EXPECT_EQ(ask(0), nullptr);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.count(0), 1u);
    EXPECT_EQ(table.at(0), nullptr);

    // Asked again, the kept results come back; nothing is read, so even a
    // cache that has lost every file answers.
    device->cache = nullptr;
    EXPECT_EQ(ask(2), clocks);
    EXPECT_EQ(ask(1), package);
    EXPECT_EQ(ask(0), nullptr);
    EXPECT_EQ(table.size(), 3u);
}

class DeviceSchematicsNoKind : public DeviceSchematics, public ::testing::WithParamInterface<int>
{
};

// Kinds without a generator: nothing is kept, every time.
TEST_P(DeviceSchematicsNoKind, GivesNullAndKeepsNothing)
{
    device = open("synth2/dies2b/SYN2-BAD");
    ASSERT_TRUE(device);
    EXPECT_EQ(ask(GetParam()), nullptr);
    EXPECT_EQ(ask(GetParam()), nullptr);
    EXPECT_TRUE(table.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeviceSchematicsNoKind, ::testing::Values(3, 4, -1, 7));

// Without a vantry die view no kind gets a generator, and nothing is kept:
// the next request tries again.
TEST_F(DeviceSchematics, MissingDieViewKeepsNothing)
{
    device = open("synth2/dies2a/SYN2-NONABRO");
    ASSERT_TRUE(device);
    for (int kind : { 0, 1, 2 })
        EXPECT_EQ(ask(kind), nullptr) << kind;
    EXPECT_TRUE(table.empty());
}

// A package the pins file lacks: no package diagram, not kept; the clock
// diagram of the same die still comes.
TEST_F(DeviceSchematics, UnloadablePinPackageIsNotKept)
{
    device = open("synth2/dies2b/SYN2-NOPKG");
    ASSERT_TRUE(device);
    EXPECT_EQ(ask(1), nullptr);
    EXPECT_EQ(table.count(1), 0u);
    EXPECT_NE(ask(2), nullptr);
    EXPECT_EQ(table.size(), 1u);
}

// makeSchematicGenerator: every path must be given and every file readable.
struct DeviceSchematicsPathCase
{
    const char *name;
    int blank; // index of the path made empty, -1 none
    int missing; // index of the path made to name no file, -1 none
    bool made;
};

void PrintTo(const DeviceSchematicsPathCase &c, std::ostream *os) { *os << c.name; }

class DeviceSchematicsPaths : public DeviceSchematics,
                              public ::testing::WithParamInterface<DeviceSchematicsPathCase>
{
};

TEST_P(DeviceSchematicsPaths, GeneratorOnlyFromThreeReadableFiles)
{
    device = open("synth2/dies2b/SYN2-BAD");
    ASSERT_TRUE(device);
    KvSchematicPaths paths = deviceSchematicsClockPaths();
    QString *fields[] = { &paths.visPath, &paths.semPath, &paths.ipPath };
    if (GetParam().blank >= 0)
        fields[GetParam().blank]->clear();
    if (GetParam().missing >= 0)
        *fields[GetParam().missing] += QStringLiteral(".missing");
    const auto generator = config_hw::makeSchematicGenerator(wounded, *device, paths);
    EXPECT_EQ(generator != nullptr, GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceSchematicsPaths,
                         ::testing::Values(DeviceSchematicsPathCase { "all_readable", -1, -1,
                                                                      true },
                                           DeviceSchematicsPathCase { "no_vis", 0, -1, false },
                                           DeviceSchematicsPathCase { "no_sem", 1, -1, false },
                                           DeviceSchematicsPathCase { "no_ip", 2, -1, false },
                                           DeviceSchematicsPathCase { "vis_missing", -1, 0, false },
                                           DeviceSchematicsPathCase { "ip_missing", -1, 2, false }),
                         [](const auto &info) { return std::string(info.param.name); });

// The load reads the instance file and the text table before it looks at
// either; the instance file's error comes first, the shape file's last.
TEST(DeviceSchematicsLoad, FirstUnreadableFileIsNamed)
{
    const QString vis = deviceSchematicsFile("shapes.xml");
    const QString sem = deviceSchematicsFile("instances.xml");
    const QString ip = deviceSchematicsFile("table.txt");
    const QString gone = deviceSchematicsFile("gone");
    const auto load = [](const QString &v, const QString &s, const QString &i) {
        return schematic::KvSchematicGenerator::loadSchematicData(
            v, s, i, [](int, int) { return std::string(); }, [](std::string) { return false; });
    };
    struct
    {
        QString vis, sem, ip;
        QString message;
    } cases[] = {
        { gone, gone, gone, QStringLiteral("Could not open file: ") + gone },
        { vis, sem, gone, QStringLiteral("Cannot open file. ") + gone },
        { gone, sem, ip, QStringLiteral("Could not open file: ") + gone },
    };
    for (const auto &c : cases) {
        const auto result = load(c.vis, c.sem, c.ip);
        EXPECT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().code, -1);
        EXPECT_EQ(result.error().message(), c.message);
    }
    const auto loaded = load(vis, sem, ip);
    ASSERT_TRUE(loaded.hasValue());
    EXPECT_EQ(loaded.error().code, 0);
    ASSERT_TRUE(loaded.value());
    EXPECT_EQ(loaded.value()->schematicData().components.size(), 5u);
}

// The resource names of port pins and ports come from the architecture
// view's patterns; synth2's has no port pattern.
TEST_F(DeviceSchematics, PinAndPortNamesFollowTheArchitecturePatterns)
{
    device = open("synth/dies1/SYN-1");
    ASSERT_TRUE(device);
    const config_hw::KvPinNameFunction pin = config_hw::pinNameFunction(*device);
    const config_hw::KvPortNameFunction port = config_hw::portNameFunction(*device);
    EXPECT_EQ(pin(2, 5), "gpio[0].port[2].pin[5]");
    EXPECT_EQ(pin(12, 0), "gpio[0].port[12].pin[0]");
    EXPECT_EQ(port(3), "gpio[0].port[3]");

    const auto other = open("synth2/dies2b/SYN2-BAD");
    ASSERT_TRUE(other);
    EXPECT_EQ(config_hw::pinNameFunction(*other)(1, 4), "io[1].p[4]");
    const config_hw::KvPortNameFunction noPort = config_hw::portNameFunction(*other);
    for (int n : { 0, 1, 7 })
        EXPECT_EQ(noPort(n), "") << n;
}

// An architecture view that cannot be read: both functions throw the
// load's message when called, not when made.
TEST_F(DeviceSchematics, UnreadableArchitectureViewThrowsWhenCalled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    devicedb::KvDcDevice lost;
    lost.name = QStringLiteral("LOST");
    lost.archViewPath = dir.filePath(QStringLiteral("view.xml"));
    lost.cache = &cache;
    const config_hw::KvPinNameFunction pin = config_hw::pinNameFunction(lost);
    const config_hw::KvPortNameFunction port = config_hw::portNameFunction(lost);
    EXPECT_THROW(pin(0, 0), std::runtime_error);
    EXPECT_THROW(port(0), std::runtime_error);
}

// The wounded-location test over SYN-1's wounded resources.
struct DeviceSchematicsWoundCase
{
    const char *text;
    bool wounded;
};

void PrintTo(const DeviceSchematicsWoundCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class DeviceSchematicsWounded : public DeviceSchematics,
                                public ::testing::WithParamInterface<DeviceSchematicsWoundCase>
{
};

TEST_P(DeviceSchematicsWounded, AnswersForLocationTexts)
{
    device = open("synth/dies1/SYN-1");
    ASSERT_TRUE(device);
    const devicedb::KvWoundedResources index = devicedb::buildWoundedResources(*device);
    EXPECT_EQ(config_hw::woundedLocationTest(index)(GetParam().text), GetParam().wounded);
}

INSTANTIATE_TEST_SUITE_P(Texts, DeviceSchematicsWounded,
                         ::testing::Values(DeviceSchematicsWoundCase { "blk[1]", true },
                                           DeviceSchematicsWoundCase { "blk[0].sub[1]", true },
                                           DeviceSchematicsWoundCase { "blk[0]", false },
                                           DeviceSchematicsWoundCase { "blk[0].sub[0]", false },
                                           DeviceSchematicsWoundCase { "blk", false },
                                           DeviceSchematicsWoundCase { "blk[0].sub", false },
                                           DeviceSchematicsWoundCase { "blk[1", false },
                                           DeviceSchematicsWoundCase { "", false }));

} // namespace
