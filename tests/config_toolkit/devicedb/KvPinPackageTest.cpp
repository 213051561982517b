// The pin package of a device: plain and module packages of the mini
// library's die3, how devices share them, and every way choosing one fails.
#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvModulePinPackage.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using namespace orvo::config_toolkit::zuv_arch;

namespace {

// The fam1 device fixtures; the die and device directories below it are named relative to this
// path.
const QString pinPackageFam1 =
    kvtest::dataPath(QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1"));

// Throws rather than asserting because ASSERT_* cannot be used in a function that returns a value;
// googletest reports the exception as a test failure.
std::unique_ptr<KvDcDevice> fixtureDevice(const char *relative, KvDeviceDataCache *cache)
{
    auto device = createDcDevice(QDir(pinPackageFam1 + "/" + relative), cache);
    if (!device.hasValue())
        throw std::runtime_error(device.error().message().toStdString());
    return std::move(device.value());
}

// A die3 device made in code: the fixture's views and the given attributes.
KvDcDevice die3Device(KvDcDevice::Attributes attributes, KvDeviceDataCache *cache)
{
    // Only the paths and attributes are filled in, so each test picks exactly the attributes it
    // needs, missing ones included.
    KvDcDevice device;
    device.name = QStringLiteral("made");
    device.nabroDieViewPath = pinPackageFam1 + "/die3/nabro/view.xml";
    device.vantryDieViewPath = pinPackageFam1 + "/die3/vantry/view.xml";
    device.archViewPath = pinPackageFam1 + "/vantry/view.xml";
    device.attributes = std::move(attributes);
    device.cache = cache;
    return device;
}

// Returns the first pin with that position and throws when there is none, so a missing pin fails
// the test instead of reading a dangling reference.
const KvHwPackagePin &pinAt(const KvPinPackage &package, const QString &position)
{
    for (const KvHwPackagePin &pin : package.pins()) {
        if (pin.position == position)
            return pin;
    }
    throw std::runtime_error("no pin at " + position.toStdString());
}

QStringList positions(const KvPinPackage &package)
{
    // Keeps the order of pins(), which the order tests compare against.
    QStringList list;
    for (const KvHwPackagePin &pin : package.pins())
        list << pin.position;
    return list;
}

// The display texts sort in the default locale; the tests fix it.
class PinPackage : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Restores the system locale, so the fixed locale does not carry over into other tests.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    KvDeviceDataCache cache;
};

TEST_F(PinPackage, DieWithoutPinsFileGetsTheEmptyPackage)
{
    const auto device = fixtureDevice("die4/DEV4-NOPINS", &cache);
    const auto package = loadPinPackage(*device);
    ASSERT_TRUE(package.hasValue()) << package.error().message().toStdString();
    // The result is compared by address: a die with no pins file gets the one shared empty
    // package, not a new empty object.
    EXPECT_EQ(package.value(), &emptyPinPackage());
    EXPECT_EQ(package.value()->name(), QString());
    EXPECT_EQ(package.value()->layout(), 0);
    EXPECT_EQ(package.value()->dimensions(), std::make_pair(0, 0));
    EXPECT_TRUE(package.value()->pins().empty());
    // Even a query for port 0, pin 0 gives an empty name on the empty package.
    EXPECT_EQ(package.value()->padDisplayName(0, 0), QString());
}

TEST_F(PinPackage, DevicesOfOneDieAndPackageShareOneObjectBuiltOnce)
{
    const auto first = fixtureDevice("die3/DEV3-A", &cache);
    const auto second = fixtureDevice("die3/DEV3-B", &cache);
    const auto a = loadPinPackage(*first);
    ASSERT_TRUE(a.hasValue()) << a.error().message().toStdString();
    const auto b = loadPinPackage(*second);
    ASSERT_TRUE(b.hasValue());
    // Two devices of die3 with package QFN20 receive the same pointer, so the package was built
    // once and shared.
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(a.value()->name(), "QFN20");
    EXPECT_EQ(a.value()->layout(), KvHwPinPackage::PERIMETER_4_SIDE_OUTER);
    EXPECT_EQ(a.value()->dimensions(), std::make_pair(5, 5));
    EXPECT_EQ(positions(*a.value()).size(), 12);

    // The package sits in the cache under its key: a loader asked for that
    // key now never runs.
    int loads = 0;
    // The loader counts its calls and returns an error, so running it would show as loads == 1 and
    // as a failed result.
    const auto cached = cache.getOrLoad<KvPinPackage>(
        pinPackageCacheKey("die3", "QFN20", false), false,
        [&loads](const QString &, bool) -> KvResultOrError<std::shared_ptr<KvPinPackage>> {
            ++loads;
            return KvError(-1, "loaded again");
        });
    EXPECT_EQ(loads, 0);
    ASSERT_TRUE(cached.hasValue());
    EXPECT_EQ(cached.value(), a.value());
}

TEST_F(PinPackage, PlainAndModuleOfOneDieAndPackageAreTwoObjects)
{
    // CSP6 is a package of die3's pins and, in the die view, a module.
    const KvDcDevice plain = die3Device({ { "Package", "CSP6" }, { "DeviceDie", "die3" } }, &cache);
    const KvDcDevice module =
        die3Device({ { "Package", "CSP6" }, { "DeviceDie", "die3" }, { "Module", "yes" } }, &cache);
    const auto p = loadPinPackage(plain);
    const auto m = loadPinPackage(module);
    ASSERT_TRUE(p.hasValue() && m.hasValue());
    // With no Module attribute, the result is not a module package.
    EXPECT_EQ(dynamic_cast<const KvModulePinPackage *>(p.value()), nullptr);
    EXPECT_EQ(p.value()->name(), "CSP6");
    EXPECT_NE(dynamic_cast<const KvModulePinPackage *>(m.value()), nullptr);
    // The module's name is MOD8 even though the Package attribute is CSP6, so the name does not
    // come from that attribute.
    EXPECT_EQ(m.value()->name(), "MOD8");

    // The key keeps die and package apart.
    EXPECT_NE(pinPackageCacheKey("die3", "QFN20", false),
              pinPackageCacheKey("die3Q", "FN20", false));
    // The module flag is part of the key, so plain and module packages of one die and name are
    // stored apart.
    EXPECT_NE(pinPackageCacheKey("die3", "QFN20", false),
              pinPackageCacheKey("die3", "QFN20", true));
}

struct ModuleCase
{
    const char *value;
    bool module;
};

class ModuleAttribute : public PinPackage, public ::testing::WithParamInterface<ModuleCase>
{
};

TEST_P(ModuleAttribute, ChoosesPlainOrModulePackage)
{
    // Package is MOD8 only for the module case, so loading fails whenever the Module value is read
    // the wrong way.
    const ModuleCase c = GetParam();
    // A module is looked up among the die view's modules, a plain package
    // among the packages of the pins file: the wrong choice fails.
    const KvDcDevice device = die3Device({ { "Package", c.module ? "MOD8" : "QFN20" },
                                           { "DeviceDie", "die3" },
                                           { "Module", c.value } },
                                         &cache);
    const auto package = loadPinPackage(device);
    ASSERT_TRUE(package.hasValue()) << package.error().message().toStdString();
    EXPECT_EQ(dynamic_cast<const KvModulePinPackage *>(package.value()) != nullptr, c.module);
    EXPECT_EQ(package.value()->name(), c.module ? "MOD8" : "QFN20");
}

// Read as plain: "no", "0", "-1", "" and "abc". Read as module: "yes", "True", "y" and "2".
INSTANTIATE_TEST_SUITE_P(Values, ModuleAttribute,
                         ::testing::Values(ModuleCase { "no", false }, ModuleCase { "0", false },
                                           ModuleCase { "-1", false }, ModuleCase { "", false },
                                           ModuleCase { "abc", false }, ModuleCase { "yes", true },
                                           ModuleCase { "True", true }, ModuleCase { "y", true },
                                           ModuleCase { "2", true }));

TEST_F(PinPackage, PinQueriesCombineThePadsOfAPin)
{
    const auto device = fixtureDevice("die3/DEV3-A", &cache);
    const KvPinPackage &package = *loadPinPackage(*device).value();

    // Both functions belong to pin 1's pad, in this order: P0_0_SER_RX, then P0_0_SENSE.
    const auto functions = package.fixedFunctions(pinAt(package, "1"));
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(functions[0].define, "P0_0_SER_RX");
    EXPECT_EQ(functions[1].define, "P0_0_SENSE");
    EXPECT_EQ(pinAt(package, "1").name, "P0[0]");

    // VDD and a pad name the die does not have: the unknown name adds nothing.
    const KvHwPackagePin &vdd = pinAt(package, "10");
    // Pin 10 gives only PWR, and no port or function, even though one of its pad names is unknown
    // to the die.
    EXPECT_EQ(package.padTypes(vdd), std::set<int> { KvHwPad::PWR });
    EXPECT_TRUE(package.ports(vdd).empty());
    EXPECT_TRUE(package.fixedFunctions(vdd).empty());

    // A pad with a port but no port pin; a pin carrying two port pads.
    EXPECT_EQ(package.ports(pinAt(package, "9")), (std::vector<std::pair<int, int>> { { 2, -1 } }));
    EXPECT_EQ(package.padTypes(pinAt(package, "9")), std::set<int> { KvHwPad::SENSEIO });
    // Pin 8 carries two pads of port 1, and its ports list has them in pad order.
    EXPECT_EQ(package.ports(pinAt(package, "8")),
              (std::vector<std::pair<int, int>> { { 1, 2 }, { 1, 3 } }));
}

struct DisplayCase
{
    int port;
    int portPin;
    const char *text;
};

class PadDisplayName : public PinPackage, public ::testing::WithParamInterface<DisplayCase>
{
};

TEST_P(PadDisplayName, NamesThePinsThatCarryThePortPin)
{
    const auto device = fixtureDevice("die3/DEV3-A", &cache);
    const DisplayCase c = GetParam();
    // padDisplayName takes a port and a port pin and names the package pins that carry that pad.
    EXPECT_EQ(loadPinPackage(*device).value()->padDisplayName(c.port, c.portPin),
              QString::fromUtf8(c.text));
}

// With plain string order "10" sorts before "9" because '1' < '9', so "9/10" shows that names are
// sorted as numbers.
INSTANTIATE_TEST_SUITE_P(
    QFN20, PadDisplayName,
    ::testing::Values(DisplayCase { 0, 0, "P0[0]" },
                      // on the pins named 10 and 9: numeric order
                      DisplayCase { 0, 2, "9/10" },
                      // the pin carries two port pads: the matching one is named
                      DisplayCase { 1, 2, "P1[2] (pad: P1.2)" },
                      DisplayCase { 1, 3, "P1[2] (pad: P1.3)" }, DisplayCase { 2, -1, "ADC" },
                      // a port pin of the die that the package does not bond
                      DisplayCase { 0, 4, "" }, DisplayCase { 7, 7, "" }));

struct PinPackageFailureCase
{
    const char *title;
    KvDcDevice::Attributes attributes;
    const char *message; // the failure's message contains this
};

class LoadFailure : public PinPackage, public ::testing::WithParamInterface<PinPackageFailureCase>
{
};

// Each load is run twice, so the second call must report the same failure rather than a result
// left in the cache by the first.
TEST_P(LoadFailure, IsAResultNamingWhatIsMissing)
{
    const KvDcDevice device = die3Device(GetParam().attributes, &cache);
    for (int round = 0; round < 2; ++round) {
        // Starts as an error that differs from every expected one; if the assignment did not
        // happen, the "not called" message would fail the contains check.
        KvResultOrError<const KvPinPackage *> package = KvError(-1, "not called");
        ASSERT_NO_THROW(package = loadPinPackage(device));
        ASSERT_FALSE(package.hasValue());
        EXPECT_EQ(package.error().code, -1);
        EXPECT_TRUE(package.error().message().contains(QString::fromUtf8(GetParam().message)))
            << package.error().message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    ::testing::Values(
        PinPackageFailureCase {
            "NoPackage", { { "DeviceDie", "die3" } }, "no attribute 'Package'" },
        PinPackageFailureCase {
            "NoDeviceDie", { { "Package", "QFN20" } }, "no attribute 'DeviceDie'" },
        PinPackageFailureCase { "PackageNotInPins",
                                { { "Package", "SOIC8" }, { "DeviceDie", "die3" } },
                                "The pins of the die 'die3' have no package 'SOIC8'." },
        PinPackageFailureCase {
            "ModuleNotInDieView",
            { { "Package", "QFN20" }, { "DeviceDie", "die3" }, { "Module", "1" } },
            "lists no module 'QFN20'." },
        PinPackageFailureCase {
            "InnerPackageNotInPins",
            { { "Package", "ODD" }, { "DeviceDie", "die3" }, { "Module", "1" } },
            "have no package 'TSSOP8', the inner package of the module 'ODD'." },
        PinPackageFailureCase {
            "ModuleFileMissing",
            { { "Package", "GONE" }, { "DeviceDie", "die3" }, { "Module", "1" } },
            "gone.kvdata" }),
    [](const ::testing::TestParamInfo<PinPackageFailureCase> &info) { return info.param.title; });

TEST_F(PinPackage, FixtureDevicesWithoutTheirAttributesFail)
{
    // These fixture devices each lack one of the Package or DeviceDie attributes in their own
    // files.
    for (const char *name : { "die3/DEV3-NOPKG", "die3/DEV3-NODIE" }) {
        const auto device = fixtureDevice(name, &cache);
        const auto package = loadPinPackage(*device);
        EXPECT_FALSE(package.hasValue()) << name;
        EXPECT_TRUE(package.error().message().contains("has no attribute")) << name;
    }
}

TEST_F(PinPackage, PinsFileFailureIsTheResult)
{
    QTemporaryDir dir;
    // The Pins file named 'pins' is read from pins.kvdata, whose version 7 the reader rejects; the
    // reader's error must come back as the result.
    ASSERT_TRUE(kvtest::writeAll(dir.filePath("nabro.xml"),
                                 "<Files xml_version='1'><Pins file='pins'/></Files>"));
    ASSERT_TRUE(kvtest::writeAll(dir.filePath("pins.kvdata"), "<Pins xml_version='7'/>"));
    KvDcDevice device = die3Device({ { "Package", "QFN20" }, { "DeviceDie", "die3" } }, &cache);
    // Only the nabro die view is replaced, so that view's Pins entry is what leads to the bad
    // file.
    device.nabroDieViewPath = dir.filePath("nabro.xml");
    const auto package = loadPinPackage(device);
    ASSERT_FALSE(package.hasValue());
    EXPECT_TRUE(package.error().message().contains("Unsupported version 7"))
        << package.error().message().toStdString();
}

// --- the module --------------------------------------------------------------------

class ModulePinPackage : public PinPackage
{
protected:
    // Calls the base SetUp first, so the locale is fixed before loading; if the load fails, the
    // ASSERT ends the test and package stays null.
    void SetUp() override
    {
        PinPackage::SetUp();
        device = fixtureDevice("die3/DEV3-MOD", &cache);
        const auto loaded = loadPinPackage(*device);
        ASSERT_TRUE(loaded.hasValue()) << loaded.error().message().toStdString();
        package = loaded.value();
    }
    std::unique_ptr<KvDcDevice> device;
    const KvPinPackage *package = nullptr;
};

TEST_F(ModulePinPackage, IsTheModuleFilesPackageWithItsPinsInFileOrder)
{
    EXPECT_EQ(package->name(), "MOD8");
    EXPECT_EQ(package->layout(), KvHwPinPackage::PERIMETER_2_SIDE_INNER);
    EXPECT_EQ(package->dimensions(), std::make_pair(4, 3));
    // Neither the order of positions nor of names: the file's, on every run.
    EXPECT_EQ(positions(*package), (QStringList { "8", "1", "5", "3", "2", "4" }));
    EXPECT_EQ(pinAt(*package, "1").name, "IO");
    EXPECT_EQ(pinAt(*package, "1").label, "1");
}

TEST_F(ModulePinPackage, PinCarriesThePadsOfItsInnerPinsInTheirOrder)
{
    const KvHwPackagePin &io = pinAt(*package, "1");
    // Pads follow the order of the module's inner pins, not sorted order, and ports() keeps that
    // same order.
    EXPECT_EQ(io.pads, (std::vector<QString> { "P0.5", "P0.4" }));
    EXPECT_EQ(package->ports(io), (std::vector<std::pair<int, int>> { { 0, 5 }, { 0, 4 } }));
    // Position 4 is wired to an empty inner position, so it carries no pads.
    EXPECT_TRUE(pinAt(*package, "4").pads.empty()); // an empty inner position
}

TEST_F(ModulePinPackage, PadTypesAddTheModuleConnection)
{
    // Pad types come from the die's pads joined with the module's own connection type, so a pin
    // with no pads can still report GND.
    EXPECT_EQ(package->padTypes(pinAt(*package, "8")), std::set<int> { KvHwPad::PWR });
    // Ground that reaches no pad of the die.
    const KvHwPackagePin &ground = pinAt(*package, "5");
    EXPECT_TRUE(ground.pads.empty());
    EXPECT_EQ(package->padTypes(ground), std::set<int> { KvHwPad::GND });
    EXPECT_TRUE(package->ports(ground).empty());
    EXPECT_TRUE(package->fixedFunctions(ground).empty());
    EXPECT_EQ(package->padTypes(pinAt(*package, "2")), std::set<int> { KvHwPad::GND });
    EXPECT_EQ(package->padTypes(pinAt(*package, "1")), std::set<int> { KvHwPad::GPIO });
    EXPECT_TRUE(package->padTypes(pinAt(*package, "4")).empty());
}

TEST_F(ModulePinPackage, DisplayNamesAreModulePins)
{
    // Pins IO and IO2 both reach P0.4, so both names appear before the pad name.
    EXPECT_EQ(package->padDisplayName(0, 4), "IO/IO2 (pad: P0.4)");
    EXPECT_EQ(package->padDisplayName(0, 5), "IO (pad: P0.5)");
    // Port 1, pin 0 reaches no external pin of the module, so the name is empty.
    EXPECT_EQ(package->padDisplayName(1, 0), ""); // not wired out of the module
}

} // namespace

namespace {

// A module record made without the reader lists no file order: its pins
// then follow their positions, never the hash table's per-process order.
TEST(ModulePinPackageRecord, WithoutFileOrderFollowsPositions)
{
    KvHwPinPackage inner;
    zuv_orvo::KvHwModulePinPackage module;
    for (const char *position : { "B", "C", "A" }) {
        zuv_orvo::KvHwModuleExternalPin pin;
        pin.position = pin.label = pin.name = QLatin1String(position);
        module.externalPins.insert(pin.position, pin);
    }
    // Only C is listed, so C comes first and the remaining pins follow by position: A, then B.
    module.externalPinOrder = { "C" };
    const KvModulePinPackage package(&inner, {}, &module);
    EXPECT_EQ(positions(package), (QStringList { "C", "A", "B" }));
}

} // namespace
